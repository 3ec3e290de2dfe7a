// Reminders of money to collect.
#include "customers/ReminderStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/Money.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "data/TransactionGuard.h"

#include <QHash>
#include <QTimeZone>

namespace {

// The date of a reminder as a moment: ISO 8601, or the database's own "yyyy-MM-dd HH:mm:ss" in UTC.
QDateTime momentOf(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        moment.setTimeZone(QTimeZone::utc());
    }
    // Invalid when the text fits neither form; callers must test for that.
    return moment;
}

// Takes the columns in the order reload() selects them; change both together.
Reminder readReminder(const SqliteStatement &row)
{
    ColumnReader reader(row);
    Reminder reminder;
    reminder.id = reader.integer();
    reminder.title = reader.text();
    reminder.description = reader.text();
    reminder.reminderType = reader.text();
    reminder.referenceType = reader.text();
    reminder.referenceId = reader.optionalInteger();
    reminder.reminderDate = reader.text();
    reminder.status = reader.text();
    reminder.createdAt = reader.text();
    reminder.updatedAt = reader.text();
    return reminder;
}

} // namespace

ReminderStore::ReminderStore(Notifier &notifier, Clock &clock, QObject *parent)
    : Store(notifier, parent), m_clock(clock)
{}

namespace {
// These prefixes are stored in the rows and later recognised by shownTitle() and
// shownDescription(), so they stay untranslated. If one is changed, rows already stored no longer
// match and are shown as they were saved.
const QString paymentDuePrefix = QStringLiteral("Payment Due: ");
const QString outstandingPrefix = QStringLiteral("Outstanding balance: ₹");

// Tests only the kind of reminder. One created through createReminder() can be of the same kind,
// so the callers also look for the prefix.
bool madeHere(const Reminder &reminder)
{
    return reminder.reminderType == ReminderType::payment && reminder.referenceType == ReminderReference::customer;
}
} // namespace

// The stored form of the text. checkPaymentReminders() compares it with what a row holds, so a
// change of format makes the next check rewrite the pending payment reminders.
QString ReminderStore::balanceDescription(double balance)
{
    return outstandingPrefix + Money::plain(balance);
}

// Swaps the stored prefix for the translated wording and keeps what follows it, the customer's
// name. A title without the prefix is returned untouched.
QString ReminderStore::shownTitle(const Reminder &reminder)
{
    if (!madeHere(reminder) || !reminder.title.startsWith(paymentDuePrefix))
        return reminder.title;
    return t(QStringLiteral("reminderPaymentDue"), QStringLiteral("Payment Due: %1"))
        .arg(reminder.title.mid(paymentDuePrefix.size()));
}

// The amount is cut out of the stored text, not read from the customer, so it is the balance as of
// the last check.
QString ReminderStore::shownDescription(const Reminder &reminder)
{
    if (!madeHere(reminder) || !reminder.description.startsWith(outstandingPrefix))
        return reminder.description;
    return t(QStringLiteral("reminderOutstanding"), QStringLiteral("Outstanding balance: ₹%1"))
        .arg(reminder.description.mid(outstandingPrefix.size()));
}

// Handles no errors itself; loadReminders() wraps it in read(). The list is complete before it
// goes to the model, so a failing query leaves the model as it was.
void ReminderStore::reload()
{
    QList<Reminder> pending;
    executeQueryEach(QStringLiteral("SELECT id, title, description, reminder_type, reference_type, reference_id, "
                                    "reminder_date, status, created_at, updated_at FROM reminders "
                                    "WHERE status = ? ORDER BY reminder_date, id"),
                     {ReminderStatus::pending},
                     [&pending](const SqliteStatement &row) { pending.append(readReminder(row)); });
    m_model.setRecords(std::move(pending));
    Q_EMIT remindersChanged();
}

void ReminderStore::loadReminders()
{
    LoadingScope loading(*this);
    read(QString(), [this] { reload(); });
}

// Logs a failure and passes it on to the caller, so the list is reloaded only after a successful
// insert. The status is not given and is left to the table's default.
void ReminderStore::createReminder(const QString &title, const QString &description, const QString &type,
                                   const QString &date, const QString &referenceType, std::optional<qint64> referenceId)
{
    try {
        executeNonQuery(QStringLiteral("INSERT INTO reminders (title, description, reminder_type, reference_type, "
                                       "reference_id, reminder_date) VALUES (?, ?, ?, ?, ?, ?)"),
                        {title, textOrNull(description), type, textOrNull(referenceType),
                         referenceId ? QVariant(*referenceId) : QVariant(), date});
        ChangeHub::instance().record(DataKind::Reminders);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Creating a reminder failed:" << error.message();
        throw;
    }
    loadReminders();
}

// The row stays in the table but drops out of the pending list on reload. A failed write raises,
// so the success message is not shown for it.
void ReminderStore::markComplete(qint64 id)
{
    write(t(QStringLiteral("reminderUpdateFailed"), QStringLiteral("Failed to update reminder")), [&] {
        executeNonQuery(QStringLiteral("UPDATE reminders SET status = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?"),
                        {ReminderStatus::completed, id});
        ChangeHub::instance().record(DataKind::Reminders);
    });
    notifier().success(t(QStringLiteral("reminderCompleted"), QStringLiteral("Reminder marked as completed")));
    loadReminders();
}

// Runs through read() and not write(): the result decides whether to reload, and no success
// message is shown.
void ReminderStore::markDismissed(qint64 id)
{
    if (read(QString(), [&] {
            executeNonQuery(
                QStringLiteral("UPDATE reminders SET status = ?, updated_at = CURRENT_TIMESTAMP WHERE id = ?"),
                {ReminderStatus::dismissed, id});
            ChangeHub::instance().record(DataKind::Reminders);
        }))
        loadReminders();
}

// Removes the row itself, where completing or dismissing only changes its status.
void ReminderStore::deleteReminder(qint64 id)
{
    write(t(QStringLiteral("reminderDeleteFailed"), QStringLiteral("Failed to delete reminder")), [&] {
        executeNonQuery(QStringLiteral("DELETE FROM reminders WHERE id = ?"), {id});
        ChangeHub::instance().record(DataKind::Reminders);
    });
    notifier().success(t(QStringLiteral("reminderDeleted"), QStringLiteral("Reminder deleted")));
    loadReminders();
}

// Picks from the reminders already loaded, not from the database, so loadReminders() must have
// run. Low-stock reminders are left out, and so is a date that cannot be read; a reminder due
// exactly now is included.
QList<Reminder> ReminderStore::getPendingReminders() const
{
    const QDateTime now = m_clock.now();
    QList<Reminder> due;
    for (const Reminder &reminder : reminders()) {
        if (reminder.status != ReminderStatus::pending || reminder.reminderType == ReminderType::lowStock)
            continue;
        const QDateTime moment = momentOf(reminder.reminderDate);
        if (moment.isValid() && moment <= now)
            due.append(reminder);
    }
    return due;
}

// Brings payment reminders in line with customer balances: closes the settled ones, refreshes the
// amounts and creates at most `createLimit` new ones. With a limit of 2 and five customers lacking
// one, three calls create 2, 2 and 1. m_moreToCreate tells the caller to call again. Returns false
// when the check failed.
bool ReminderStore::checkPaymentReminders(int createLimit)
{
    bool more = false;
    const bool checked = read(QString(), [this, createLimit, &more] {
        int left = createLimit;
        TransactionGuard transaction;
        // A reminder follows the customer's balance: paid up, deleted or gone, it is done; still
        // owing, it says what is owed now.
        const ExecuteResult closed = executeNonQuery(
            QStringLiteral("UPDATE reminders SET status = ?, updated_at = CURRENT_TIMESTAMP "
                           "WHERE status = ? AND reminder_type = ? AND reference_type = ? AND NOT EXISTS "
                           "(SELECT 1 FROM customers c WHERE c.id = reminders.reference_id AND c.active = 1 "
                           "AND c.balance >= ?)"),
            {ReminderStatus::completed, ReminderStatus::pending, ReminderType::payment, ReminderReference::customer,
             Money::settledTolerance});
        // Set by each step that touches a row, so that a check which finds everything up to date
        // announces no change.
        bool changed = closed.rowsAffected > 0;

        // The pending reminders and the customers who owe, each read once and matched here: a join
        // of the two would search the reminders once for every customer.
        QHash<qint64, QList<QPair<qint64, QString>>> pendingOf; // customer → (reminder id, description)
        // Read after the closing step, so only reminders of customers who still owe remain. A
        // customer can have several, hence a list for each.
        executeQueryEach(QStringLiteral("SELECT id, reference_id, description FROM reminders WHERE status = ? "
                                        "AND reminder_type = ? AND reference_type = ? ORDER BY id"),
                         {ReminderStatus::pending, ReminderType::payment, ReminderReference::customer},
                         [&pendingOf](const SqliteStatement &row) {
                             pendingOf[row.integer(1)].append({row.integer(0), row.text(2)});
                         });
        struct Owing
        {
            qint64 id = 0;
            QString name;
            double balance = 0;
        };
        QList<Owing> owing;
        executeQueryEach(QStringLiteral("SELECT id, name, balance FROM customers WHERE active = 1 AND balance >= ? "
                                        "ORDER BY id"),
                         {Money::settledTolerance}, [&owing](const SqliteStatement &row) {
                             owing.append({row.integer(0), row.text(1), row.real(2)});
                         });

        // Worked out once, so the reminders created in one call share the same due moment,
        // daysAhead days from now in UTC.
        const QString due = m_clock.now().toUTC().addDays(daysAhead).toString(Qt::ISODateWithMs);
        for (const Owing &customer : std::as_const(owing)) {
            const QString description = balanceDescription(customer.balance);
            const QList<QPair<qint64, QString>> pending = pendingOf.value(customer.id);
            // Only pending reminders count, so a customer who still owes after a reminder was
            // completed, dismissed or deleted gets a new one at the next check.
            if (pending.isEmpty()) {
                // Past the limit the loop goes on instead of stopping, because later customers may
                // have reminders whose amount needs refreshing.
                if (left-- <= 0) {
                    more = true;
                    continue;
                }
                executeNonQuery(QStringLiteral("INSERT INTO reminders (title, description, reminder_type, "
                                               "reference_type, reference_id, reminder_date) VALUES (?, ?, ?, ?, ?, ?)"),
                                {QString(paymentDuePrefix + customer.name), description,
                                 ReminderType::payment, ReminderReference::customer, QVariant(customer.id), due});
                changed = true;
                continue;
            }
            for (const auto &[reminderId, was] : pending) {
                // Skipping equal texts keeps `updated_at` unchanged and avoids a needless write.
                // An update changes only the amount; the due date stays.
                if (was == description)
                    continue;
                executeNonQuery(QStringLiteral("UPDATE reminders SET description = ?, updated_at = CURRENT_TIMESTAMP "
                                               "WHERE id = ?"),
                                {description, reminderId});
                changed = true;
            }
        }
        if (changed)
            ChangeHub::instance().record(DataKind::Reminders);
        transaction.commit();
    });
    // Stays false after a failed check, so a caller that repeats while it is true does not go on
    // after an error.
    m_moreToCreate = checked && more;
    // The list is reloaded only after the last batch, not once for each.
    if (checked && !more)
        loadReminders();
    return checked;
}
