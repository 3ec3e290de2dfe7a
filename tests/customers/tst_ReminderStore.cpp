// Reminders of money to collect: the watcher's round (one reminder a week ahead for each customer
// who owes, none for the settled, the advanced or the deleted, closed once paid, kept to the current
// balance, back after a dismissal), which ones are due, and the bell's actions with their messages.
#include "TestEnvironment.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "customers/ReminderStore.h"
#include "data/Database.h"

#include <QSignalSpy>

namespace {

// Starting point of the fixed clock. The tests move the clock forward from here with set() instead
// of waiting.
const QDateTime morning(QDate(2025, 3, 10), QTime(4, 0), Qt::UTC);

// A deleted customer is a row with active = 0, so passing false makes one without going through a
// delete.
qint64 addCustomer(const QString &name, double balance, bool active = true)
{
    return executeNonQuery(QStringLiteral("INSERT INTO customers (name, balance, active) VALUES (?, ?, ?)"),
                           {name, balance, active ? 1 : 0})
        .lastInsertId;
}

// Writes straight to the table, so the reminders learn of the new balance in the next round and
// not before.
void setBalance(qint64 customer, double balance)
{
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = ? WHERE id = ?"), {balance, customer});
}

// Every payment reminder of the customer as "STATUS | title | description | date".
QStringList remindersOf(qint64 customer)
{
    // Ordered by id, so first() is the oldest reminder of the customer and last() the newest.
    // Closed and dismissed ones are included, unlike in the store's own list.
    QStringList rows;
    for (const DatabaseRow &row : executeQuery(
             QStringLiteral("SELECT status, title, description, reminder_date FROM reminders WHERE reference_id = ? "
                            "AND reference_type = 'CUSTOMER' AND reminder_type = 'PAYMENT' ORDER BY id"),
             {customer}))
        rows.append(QStringList{row.value(QStringLiteral("status")).toString(),
                                row.value(QStringLiteral("title")).toString(),
                                row.value(QStringLiteral("description")).toString(),
                                row.value(QStringLiteral("reminder_date")).toString()}
                        .join(QStringLiteral(" | ")));
    return rows;
}

QString weekAhead(const QDateTime &from)
{
    // Has to match the stored text character for character: for the fixed morning it gives
    // 2025-03-17T04:00:00.000Z.
    return from.toUTC().addDays(7).toString(Qt::ISODateWithMs);
}

} // namespace

// The store keeps two views that these tests hold apart: reminders() is the open list behind the
// bell, getPendingReminders() the part of it that is due by the clock.
class ReminderStoreTest : public QObject
{
    Q_OBJECT

public:
    explicit ReminderStoreTest(TestEnvironment &) {}

private Q_SLOTS:
    void roundRemindsWhoOwes_data();
    void roundRemindsWhoOwes();
    void reminderFollowsTheBalance();
    void dismissedReminderComesBackNextRound();
    void manyNewRemindersAreMadeAFewAtATime();
    void dueRemindersLeaveOutStockAndFuture();
    void bellActionsAndTheirMessages();
};

void ReminderStoreTest::roundRemindsWhoOwes_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("expected"); // empty: no reminder

    QTest::newRow("owes 2,500") << 2500.0 << true << QStringLiteral("Outstanding balance: ₹2500.00");
    // The smallest amount that still counts; the next row, 0.004, rounds to nothing and makes no
    // reminder.
    QTest::newRow("owes a paisa") << 0.01 << true << QStringLiteral("Outstanding balance: ₹0.01");
    QTest::newRow("owes dust") << 0.004 << true << QString();
    QTest::newRow("settled") << 0.0 << true << QString();
    QTest::newRow("advance") << -500.0 << true << QString();
    // Owes as much as the first row, so the missing reminder is due to the deletion alone.
    QTest::newRow("deleted, owing") << 2500.0 << false << QString();
}

void ReminderStoreTest::roundRemindsWhoOwes()
{
    QFETCH(double, balance);
    QFETCH(bool, active);
    QFETCH(QString, expected);
    ScratchDatabase database;
    const qint64 customer = addCustomer(QStringLiteral("Mehta Builders"), balance, active);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderStore store(notifier, clock);

    store.checkPaymentReminders();

    // Both the table and the store's list must be empty; the checks after this need a reminder to
    // look at.
    if (expected.isEmpty()) {
        QVERIFY(remindersOf(customer).isEmpty());
        QVERIFY(store.reminders().isEmpty());
        return;
    }
    QCOMPARE(remindersOf(customer), QStringList{QStringLiteral("PENDING | Payment Due: Mehta Builders | %1 | %2")
                                                    .arg(expected, weekAhead(morning))});
    // The bell counts it at once; it is not due for a week.
    QCOMPARE(store.reminders().size(), 1);
    // The list is already loaded by the round, but the date lies seven days on.
    QVERIFY(store.getPendingReminders().isEmpty());
    QVERIFY(notifier.all().isEmpty());
    // A second round makes no second reminder.
    store.checkPaymentReminders();
    QCOMPARE(remindersOf(customer).size(), 1);
    // Exactly seven days later, to the millisecond: a reminder is due from its own moment, not
    // after it.
    clock.set(morning.addDays(7));
    QCOMPARE(store.getPendingReminders().size(), 1);
}

void ReminderStoreTest::reminderFollowsTheBalance()
{
    ScratchDatabase database;
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 2500);
    const qint64 shah = addCustomer(QStringLiteral("Shah Interiors"), 1200);
    const qint64 patel = addCustomer(QStringLiteral("Patel Tiles"), 800);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderStore store(notifier, clock);
    store.checkPaymentReminders();
    QCOMPARE(store.reminders().size(), 3);

    // Mehta pays part, Shah pays all, Patel is deleted.
    setBalance(mehta, 1000.5);
    // A remainder of 0.001 counts as paid, so the reminder closes just as it would at zero.
    setBalance(shah, 0.001);
    executeNonQuery(QStringLiteral("UPDATE customers SET active = 0 WHERE id = ?"), {patel});
    clock.set(morning.addSecs(180));
    store.checkPaymentReminders();

    // The amount in the text changed from 2500 to 1000.50, but the date is still a week from the
    // first round, not from this one three minutes later. Moving it each round would keep the
    // reminder from ever falling due.
    QCOMPARE(remindersOf(mehta), QStringList{QStringLiteral("PENDING | Payment Due: Mehta Builders | "
                                                            "Outstanding balance: ₹1000.50 | %1")
                                                 .arg(weekAhead(morning))});
    // Still one row: closing changes the existing reminder instead of adding another.
    QCOMPARE(remindersOf(shah).size(), 1);
    QVERIFY(remindersOf(shah).first().startsWith(QLatin1String("COMPLETED | ")));
    QVERIFY(remindersOf(patel).first().startsWith(QLatin1String("COMPLETED | ")));
    QCOMPARE(store.reminders().size(), 1);
    QCOMPARE(store.reminders().first().referenceId, mehta);

    // A week on, the one still owing is due; the paid-up customer is never announced again.
    clock.set(morning.addDays(8));
    // Day 8 is past the due date of day 7, and the two closed reminders share that date, so they
    // are held back by their status.
    QCOMPARE(store.getPendingReminders().size(), 1);
    QCOMPARE(store.getPendingReminders().first().title, QStringLiteral("Payment Due: Mehta Builders"));
}

void ReminderStoreTest::dismissedReminderComesBackNextRound()
{
    ScratchDatabase database;
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 2500);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderStore store(notifier, clock);
    store.checkPaymentReminders();
    clock.set(morning.addDays(8));
    QCOMPARE(store.getPendingReminders().size(), 1);

    // Dismissing reloads the list but sends no message, while completing and deleting do.
    store.markDismissed(store.reminders().first().id);
    QVERIFY(store.reminders().isEmpty());
    QVERIFY(notifier.all().isEmpty());

    // The debt still stands and no open reminder covers it, so the round makes a new row and
    // leaves the dismissed one as it was.
    store.checkPaymentReminders();
    const QStringList rows = remindersOf(mehta);
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows.first().startsWith(QLatin1String("DISMISSED | ")));
    // The new week counts from this round: 10 March + 8 days + 7 days = 25 March. Hence nothing is
    // due right after it.
    QCOMPARE(rows.last(), QStringLiteral("PENDING | Payment Due: Mehta Builders | Outstanding balance: ₹2500.00 | %1")
                              .arg(weekAhead(morning.addDays(8))));
    QVERIFY(store.getPendingReminders().isEmpty());
}

void ReminderStoreTest::manyNewRemindersAreMadeAFewAtATime()
{
    ScratchDatabase database;
    for (int number = 1; number <= 5; ++number)
        addCustomer(QStringLiteral("Customer %1").arg(number), 100.0 * number);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderStore store(notifier, clock);
    // Connected before the first round, so a reload in any of the calls is counted.
    QSignalSpy reloaded(&store, &ReminderStore::remindersChanged);

    // The argument limits how many reminders one call makes: five customers take calls of 2, 2 and
    // 1. The return value is true in every call here, so whether to call again must be read from
    // moreToCreate().
    QVERIFY(store.checkPaymentReminders(2));
    QVERIFY(store.moreToCreate());
    QCOMPARE(executeQuery(QStringLiteral("SELECT id FROM reminders")).size(), 2);
    // The list is read once, after the last of them.
    QCOMPARE(reloaded.count(), 0);
    QVERIFY(store.checkPaymentReminders(2));
    QVERIFY(store.moreToCreate());
    QVERIFY(store.checkPaymentReminders(2));
    QVERIFY(!store.moreToCreate());
    // The third call makes the last one and reloads the list, so the bell is refreshed once and
    // not three times.
    QCOMPARE(reloaded.count(), 1);
    QCOMPARE(store.reminders().size(), 5);
    // Nothing is left to make: the next round makes none and reads the list again.
    QVERIFY(store.checkPaymentReminders(2));
    QVERIFY(!store.moreToCreate());
    QCOMPARE(executeQuery(QStringLiteral("SELECT id FROM reminders")).size(), 5);
}

void ReminderStoreTest::dueRemindersLeaveOutStockAndFuture()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderStore store(notifier, clock);
    // Due a minute before the clock's time, at 03:59 UTC.
    store.createReminder(QStringLiteral("Call the tiler"), QString(), ReminderType::general,
                         morning.addSecs(-60).toString(Qt::ISODateWithMs));
    // Its date is a day past, so only its type keeps it out of the due list.
    store.createReminder(QStringLiteral("Low stock"), QString(), ReminderType::lowStock,
                         morning.addDays(-1).toString(Qt::ISODateWithMs));
    store.createReminder(QStringLiteral("Next week"), QString(), ReminderType::general, weekAhead(morning));
    // The database's own stamp, in UTC without a zone.
    store.createReminder(QStringLiteral("Stamped"), QStringLiteral("by the database"), ReminderType::payment,
                         QStringLiteral("2025-03-10 03:00:00"));

    // The open list holds all four, whatever their type or date.
    QCOMPARE(store.reminders().size(), 4);
    QStringList due;
    for (const Reminder &reminder : store.getPendingReminders())
        due.append(reminder.title);
    // Ordered by time: the stamp of 03:00 comes before 03:59. Both text forms, with and without a
    // zone, must be read as UTC for this to hold on a machine in another time zone.
    QCOMPARE(due, (QStringList{QStringLiteral("Stamped"), QStringLiteral("Call the tiler")}));
}

void ReminderStoreTest::bellActionsAndTheirMessages()
{
    ScratchDatabase database;
    addCustomer(QStringLiteral("Mehta Builders"), 2500);
    addCustomer(QStringLiteral("Shah Interiors"), 300);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderStore store(notifier, clock);
    store.checkPaymentReminders();
    QCOMPARE(store.reminders().size(), 2);

    store.markComplete(store.reminders().first().id);
    QCOMPARE(notifier.successes(), QStringList{QStringLiteral("Reminder marked as completed")});
    QCOMPARE(store.reminders().size(), 1);

    store.deleteReminder(store.reminders().first().id);
    QCOMPARE(notifier.successes().last(), QStringLiteral("Reminder deleted"));
    QVERIFY(store.reminders().isEmpty());
    // Of two rows one is left: completing keeps the row with a new status, deleting removes it.
    QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(*) FROM reminders")).first().first().toInt(), 1);

    // The next round reminds both again: one reminder was completed, the other deleted.
    store.checkPaymentReminders();
    QCOMPARE(store.reminders().size(), 2);

    // A failing write says so and leaves the list.
    executeNonQuery(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON reminders "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Drops the earlier successes, so the error list below belongs to the refused write.
    notifier.clear();
    // A failed completion both reports and throws. QFAIL is reached only if nothing was thrown,
    // and it leaves the test at once.
    try {
        store.markComplete(store.reminders().first().id);
        QFAIL("the refused write passed");
    } catch (const OperationError &) {
    }
    QCOMPARE(notifier.errors(), QStringList{QStringLiteral("Failed to update reminder")});
    QCOMPARE(store.reminders().size(), 2);
    // The trigger refuses this write as well, but dismissing neither throws nor reports: the one
    // error counted next is still that of markComplete(). The reminder stays in the list.
    store.markDismissed(store.reminders().first().id);
    QCOMPARE(notifier.errors().size(), 1);
    QCOMPARE(store.reminders().size(), 2);
}

STONEWICK_TEST_MAIN(ReminderStoreTest)
#include "tst_ReminderStore.moc"
