// A row of `reminders`: a note to act on by a date (money to collect from a customer).
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ReminderType {
inline const QString payment = QStringLiteral("PAYMENT");
inline const QString lowStock = QStringLiteral("LOW_STOCK");
inline const QString general = QStringLiteral("GENERAL");
} // namespace ReminderType

namespace ReminderStatus {
inline const QString pending = QStringLiteral("PENDING");
inline const QString completed = QStringLiteral("COMPLETED");
inline const QString dismissed = QStringLiteral("DISMISSED");
} // namespace ReminderStatus

namespace ReminderReference {
inline const QString customer = QStringLiteral("CUSTOMER");
inline const QString product = QStringLiteral("PRODUCT");
inline const QString sale = QStringLiteral("SALE");
} // namespace ReminderReference

struct Reminder
{
    qint64 id = 0;
    QString title;
    QString description;
    QString reminderType;
    QString referenceType; // null when none
    std::optional<qint64> referenceId;
    QString reminderDate; // ISO 8601 date-time
    QString status;
    QString createdAt;
    QString updatedAt;
};
