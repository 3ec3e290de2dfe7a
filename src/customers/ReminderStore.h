// Reminders of money to collect: one pending reminder for each customer who owes, dated a week
// ahead, kept to the customer's current balance and closed once the customer has paid; the bell
// lists them and the due ones are announced.
#pragma once

#include "app/Clock.h"
#include "app/RecordList.h"
#include "app/Store.h"
#include "customers/ReminderRecords.h"

#include <limits>

class ReminderStore : public Store
{
    Q_OBJECT

public:
    static constexpr int daysAhead = 7;

    explicit ReminderStore(Notifier &notifier, Clock &clock = Clock::system(), QObject *parent = nullptr);

    // The pending reminders, earliest date first (future ones included).
    const QList<Reminder> &reminders() const { return m_model.records(); }
    RecordList<Reminder> *model() { return &m_model; }

    // Failures are logged; the list stays as it was.
    void loadReminders();
    // Throws OperationError on failure (logged).
    void createReminder(const QString &title, const QString &description, const QString &type, const QString &date,
                        const QString &referenceType = {}, std::optional<qint64> referenceId = {});
    void markComplete(qint64 id);
    // No toast either way; a failure is logged.
    void markDismissed(qint64 id);
    void deleteReminder(qint64 id);

    // From the loaded list: pending reminders whose date has come, low-stock ones left out.
    QList<Reminder> getPendingReminders() const;
    // Stock reminders are not made by this shop's program.
    void checkLowStockReminders() {}
    // One round of the watcher: a reminder for each customer who owes and has none pending; the
    // pending ones of customers who have paid (or were deleted) completed; the others' descriptions
    // brought to the current balance. All in one write; a failure is logged and the next round tries
    // again. Reloads the list after a round that went through; says whether it did.
    // At most `createLimit` reminders are made at a time, so that a shop whose many customers owe
    // for the first time never holds the screen for long; moreToCreate() then says another call is
    // needed, and the list is reloaded only once the last is made.
    bool checkPaymentReminders(int createLimit = std::numeric_limits<int>::max());
    bool moreToCreate() const { return m_moreToCreate; }

    // "Outstanding balance: ₹2500.00": two decimals, no grouping.
    static QString balanceDescription(double balance);
    // A reminder's title and description as the bell shows them. The payment reminders this program
    // makes are stored in English ("Payment Due: {name}"); they are shown in the user's language.
    static QString shownTitle(const Reminder &reminder);
    static QString shownDescription(const Reminder &reminder);

Q_SIGNALS:
    void remindersChanged();

private:
    void reload();

    Clock &m_clock;
    bool m_moreToCreate = false;
    RecordList<Reminder> m_model;
};
