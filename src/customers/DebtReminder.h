// The WhatsApp reminder of money owed, sent from the pending-debts screen: its message in Gujarati or
// Hindi and its click-to-chat link.
#pragma once

#include <QString>

namespace DebtReminder {

enum class Language { Gujarati, Hindi };

// The shop's name as the message names it: the settings' business name, or "અમારો વ્યવસાય".
QString businessName(const QString &settingsName);

// The reminder for a customer who owes `balance`, in six lines: the name, the reminder, the request,
// the thanks (an empty line between each), then the greeting directly followed by the business name.
// Asterisks mark bold text for WhatsApp.
QString message(Language language, const QString &customerName, const QString &business, double balance);

// The click-to-chat link: the phone as the path (digits with the country code, by the same rule as
// an invoice's share), the message as the `text` query value, encoded as a URI component.
QString link(const QString &phone, const QString &message);

} // namespace DebtReminder
