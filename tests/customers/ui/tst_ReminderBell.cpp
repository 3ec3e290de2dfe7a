// The reminder bell through its real widgets: the watcher's first round and the badge, the notices
// of due reminders (one each, a few at most, then one for the rest), the drop-down with "Complete"
// and "Dismiss", and a payment that takes the paid-up customer's reminder off the bell at once.
#include "TestEnvironment.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "customers/ui/ReminderBell.h"
#include "data/Database.h"
#include "sales/ui/PaymentReminderPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Each test starts its clock here, so a reminder made in the first round and set a week ahead
// falls on 17 March. At 04:00 UTC the local date is also 10 March in any zone from UTC-4
// eastwards, which keeps the dates compared below stable.
const QDateTime morning(QDate(2025, 3, 10), QTime(4, 0), Qt::UTC);

// Writes straight to the table, so a running bell learns of the customer only from its next round.
// Returns the new row's id. A ScratchDatabase must already be open.
qint64 addCustomer(const QString &name, double balance, bool active = true)
{
    return executeNonQuery(QStringLiteral("INSERT INTO customers (name, balance, active) VALUES (?, ?, ?)"),
                           {name, balance, active ? 1 : 0})
        .lastInsertId;
}

// The one value a query names "v".
QVariant scalar(const QString &sql, const QVariantList &params = {})
{
    const DatabaseRows rows = executeQuery(sql, params);
    // With no row the result is an invalid QVariant, which reads as 0 or an empty string, so a
    // missing reminder fails the caller's comparison instead of crashing here.
    return rows.isEmpty() ? QVariant() : rows.first().value(QStringLiteral("v"));
}

// Reads the table rather than the bell's store, so a check on it shows that a click reached the
// database.
QString statusOf(qint64 reminder)
{
    return scalar(QStringLiteral("SELECT status AS v FROM reminders WHERE id = ?"), {reminder}).toString();
}

// The first round runs on the first turn of the event loop.
void waitForFirstRound(ReminderBell &bell)
{
    // Call this straight after startWatcher(), before anything turns the event loop, or the spy is
    // set up too late and the wait runs out. The signal is expected even when the round finds
    // nobody who owes. A failed QVERIFY here leaves only this helper: the failure is recorded, but
    // the calling test runs on.
    QSignalSpy loaded(&bell.store(), &ReminderStore::remindersChanged);
    QVERIFY(loaded.wait(2000));
}

} // namespace

// Each test builds its own database, notifier, clock and bell, so none depends on another's rows.
// The bell comes after the notifier and clock it is given and is therefore destroyed before them;
// keep that order, since it goes on using both after construction.
class ReminderBellTest : public QObject
{
    Q_OBJECT

public:
    explicit ReminderBellTest(TestEnvironment &) {}

private Q_SLOTS:
    void firstRound_data();
    void firstRound();
    void dueRemindersAreAnnounced_data();
    void dueRemindersAreAnnounced();
    void manyCustomersAreRemindedOverSeveralTurns();
    void dropDownCompletesAndDismisses();
    void paymentTakesTheReminderOffAtOnce();
    void bellAndPanelSayWhatTheyCount();
};

void ReminderBellTest::firstRound_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("badge");

    // Only an active customer with a balance above zero gets a reminder: 0 and an advance of -500
    // give none, and neither does 2,500 owed by an inactive customer.
    QTest::newRow("owes 2,500") << 2500.0 << true << 1;
    QTest::newRow("settled") << 0.0 << true << 0;
    QTest::newRow("advance") << -500.0 << true << 0;
    QTest::newRow("deleted, owing") << 2500.0 << false << 0;
}

void ReminderBellTest::firstRound()
{
    QFETCH(double, balance);
    QFETCH(bool, active);
    QFETCH(int, badge);
    ScratchDatabase database;
    addCustomer(QStringLiteral("Mehta Builders"), balance, active);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderBell bell(notifier, clock);
    bell.startWatcher();
    waitForFirstRound(bell);

    QCOMPARE(bell.badgeCount(), badge);
    // The same number is expected from the table as from the badge, so a badge that drifts from
    // the stored rows fails.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM reminders WHERE status = 'PENDING'")).toInt(), badge);
    // A week ahead: counted on the badge, not announced yet.
    QVERIFY(notifier.all().isEmpty());
    if (badge > 0)
        QCOMPARE(bell.accessibleName(), QStringLiteral("Reminders (1)"));
}

void ReminderBellTest::dueRemindersAreAnnounced_data()
{
    // "owing" is how many customers to create. Customer n owes n × 100, so each expected text
    // names both the customer and an amount that belongs to no one else.
    QTest::addColumn<int>("owing");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one") << 1 << QStringLiteral("en")
                         << QStringList{QStringLiteral("Payment Due: Customer 1\nOutstanding balance: ₹100.00")};
    // Stored in English, shown in the user's language.
    QTest::newRow("one, in Gujarati") << 1 << QStringLiteral("gu")
                                      << QStringList{QStringLiteral("ચુકવણી બાકી: Customer 1\nબાકી રકમ: ₹100.00")};
    QTest::newRow("one, in Hindi") << 1 << QStringLiteral("hi")
                                   << QStringList{QStringLiteral("भुगतान देय: Customer 1\nबकाया राशि: ₹100.00")};
    QTest::newRow("four, all named") << 4 << QStringLiteral("en")
                                     << QStringList{QStringLiteral("Payment Due: Customer 1\nOutstanding balance: ₹100.00"),
                                                    QStringLiteral("Payment Due: Customer 2\nOutstanding balance: ₹200.00"),
                                                    QStringLiteral("Payment Due: Customer 3\nOutstanding balance: ₹300.00"),
                                                    QStringLiteral("Payment Due: Customer 4\nOutstanding balance: ₹400.00")};
    // A round gives four notices here too: three by name and one for the other 40 - 3 = 37. With
    // exactly four due, the fourth is named instead of being summed up.
    QTest::newRow("forty, three and the rest")
        << 40 << QStringLiteral("en")
        << QStringList{QStringLiteral("Payment Due: Customer 1\nOutstanding balance: ₹100.00"),
                       QStringLiteral("Payment Due: Customer 2\nOutstanding balance: ₹200.00"),
                       QStringLiteral("Payment Due: Customer 3\nOutstanding balance: ₹300.00"),
                       QStringLiteral("37 more reminders are due\nOpen the bell to see them all.")};
}

void ReminderBellTest::dueRemindersAreAnnounced()
{
    QFETCH(int, owing);
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    ScratchDatabase database;
    for (int number = 1; number <= owing; ++number)
        addCustomer(QStringLiteral("Customer %1").arg(number), number * 100.0);
    Localisation::instance().setLanguage(language);
    // The language is shared by the whole process, and a failing QCOMPARE returns early, so a
    // guard sets it back. It is declared before the bell, which is thus gone before the language
    // changes.
    const auto backToEnglish = qScopeGuard([] { Localisation::instance().setLanguage(QStringLiteral("en")); });
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderBell bell(notifier, clock);
    bell.startWatcher();
    waitForFirstRound(bell);
    QVERIFY(notifier.all().isEmpty());

    // A week later the watcher's round finds them due.
    clock.set(morning.addDays(7).addSecs(60));
    // The extra minute puts the clock past a full week from the first round. The notices are
    // compared with no event-loop turn in between, so this call has to finish its work before it
    // returns.
    bell.runWatcherRound();
    QCOMPARE(notifier.all(), expected);
    // Announcing a reminder does not take it off the bell, and the badge counts those the notices
    // only sum up: 40, not 4.
    QCOMPARE(bell.badgeCount(), owing);

    // Still unpaid and not acted on, they are announced again at the next round.
    notifier.clear();
    // The clock has not moved since the last round, so the repeat depends on the reminders still
    // being pending, not on time passing.
    bell.runWatcherRound();
    QCOMPARE(notifier.all(), expected);
}

void ReminderBellTest::manyCustomersAreRemindedOverSeveralTurns()
{
    ScratchDatabase database;
    // Two full batches and one customer over, so the round cannot end in one turn or in two.
    const int owing = 2 * ReminderBell::createdAtOnce + 1;
    for (int number = 1; number <= owing; ++number)
        addCustomer(QStringLiteral("Customer %1").arg(number), 100);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderBell bell(notifier, clock);
    bell.startWatcher();
    // The first turn makes only the first few hundred; the screen is free between turns.
    QVERIFY(QTest::qWaitFor([&bell] { return bell.roundRunning(); }, 2000));
    // Exact only while the round is still between its first and second batch, which is why this
    // test waits for roundRunning() and not for the finished round.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) AS v FROM reminders")).toInt(), ReminderBell::createdAtOnce);
    QTRY_VERIFY(!bell.roundRunning());
    QCOMPARE(bell.badgeCount(), owing);
    // Together with the badge count this shows one reminder each: a skipped customer would lower
    // the distinct count, and a second reminder for someone would raise the badge.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT reference_id) AS v FROM reminders")).toInt(), owing);
    QVERIFY(notifier.all().isEmpty());
}

void ReminderBellTest::dropDownCompletesAndDismisses()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderBell bell(notifier, clock);
    bell.startWatcher();
    waitForFirstRound(bell);

    bell.click();
    QVERIFY(bell.dropDown());
    QCOMPARE(bell.dropDown()->heading(), QStringLiteral("Reminders (0)"));
    auto *none = bell.dropDown()->findChild<QLabel *>(QStringLiteral("noReminders"));
    QVERIFY(none);
    QCOMPARE(none->text(), QStringLiteral("No pending reminders"));
    QTest::keyClick(bell.dropDown(), Qt::Key_Escape);
    // The drop-down may go away only on a later turn of the loop, so its end is waited for.
    QTRY_VERIFY(!bell.dropDown());

    addCustomer(QStringLiteral("Mehta Builders"), 2500);
    addCustomer(QStringLiteral("Shah Interiors"), 300);
    bell.runWatcherRound();
    QCOMPARE(bell.badgeCount(), 2);
    bell.click();
    // This pointer is used until the end of the test: the drop-down has to stay open through both
    // clicks and update its heading in place.
    ReminderDropDown *dropDown = bell.dropDown();
    QVERIFY(dropDown);
    QCOMPARE(dropDown->heading(), QStringLiteral("Reminders (2)"));
    QStringList titles;
    for (auto *label : dropDown->findChildren<QLabel *>(QStringLiteral("reminderTitle")))
        titles.append(label->text());
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as separating macro arguments.
    QCOMPARE(titles, (QStringList{QStringLiteral("Payment Due: Mehta Builders"),
                                  QStringLiteral("Payment Due: Shah Interiors")}));
    QCOMPARE(dropDown->findChildren<QLabel *>(QStringLiteral("reminderDate")).first()->text(),
             QStringLiteral("17 Mar 2025"));

    // Both ids are read before the first click, because a completed reminder leaves the pending
    // ones and the second would no longer be at index 1.
    const qint64 first = bell.store().reminders().at(0).id;
    const qint64 second = bell.store().reminders().at(1).id;
    dropDown->findChildren<QPushButton *>(QStringLiteral("completeReminder")).first()->click();
    QCOMPARE(statusOf(first), QStringLiteral("COMPLETED"));
    QCOMPARE(notifier.successes(), QStringList{QStringLiteral("Reminder marked as completed")});
    QCOMPARE(bell.badgeCount(), 1);
    QCOMPARE(dropDown->heading(), QStringLiteral("Reminders (1)"));

    // The buttons are looked up afresh: with the completed row gone, the first "Dismiss" belongs
    // to the second reminder.
    dropDown->findChildren<QPushButton *>(QStringLiteral("dismissReminder")).first()->click();
    QCOMPARE(statusOf(second), QStringLiteral("DISMISSED"));
    QCOMPARE(bell.badgeCount(), 0);
    QCOMPARE(dropDown->heading(), QStringLiteral("Reminders (0)"));
}

void ReminderBellTest::paymentTakesTheReminderOffAtOnce()
{
    ScratchDatabase database;
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 2500);
    addCustomer(QStringLiteral("Shah Interiors"), 300);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderBell bell(notifier, clock);
    bell.startWatcher();
    waitForFirstRound(bell);
    QCOMPARE(bell.badgeCount(), 2);

    // Mehta pays in full; the payment's announcement reaches the bell on the next turn of the loop.
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = 0 WHERE id = ?"), {mehta});
    // The UPDATE alone tells the bell nothing; this record stands for what saving a payment
    // announces. No watcher round is run here, so the badge can drop only through the
    // announcement.
    ChangeHub::instance().record(DataKind::Payments);
    QTRY_COMPARE(bell.badgeCount(), 1);
    QCOMPARE(bell.store().reminders().first().title, QStringLiteral("Payment Due: Shah Interiors"));
    // A week on, only the one still owing is announced.
    clock.set(morning.addDays(8));
    // Eight days is past the week, so Mehta's reminder would be due as well had the payment not
    // removed it.
    bell.runWatcherRound();
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Payment Due: Shah Interiors\nOutstanding balance: ₹300.00")});
}

// The bell counts customers who owe (one reminder each, future ones included) and the panel the
// unpaid invoices whose reminder date has come: on a shop where the two differ, each says which.
void ReminderBellTest::bellAndPanelSayWhatTheyCount()
{
    ScratchDatabase database;
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 2500);
    addCustomer(QStringLiteral("Shah Tiles"), 800);
    addCustomer(QStringLiteral("Patel Homes"), 1200);
    // The local date, not the UTC one, so that the invoices' reminder date has just come by the
    // panel's clock.
    const QString today = morning.toLocalTime().date().toString(Qt::ISODate);
    for (const QString &number : {QStringLiteral("7"), QStringLiteral("8")}) {
        // Each invoice leaves 2000 - 750 = 1250 unpaid, and the two together make up Mehta's
        // balance of 2500. One customer with two invoices beside two customers with none gives the
        // bell 3 and the panel 2.
        executeNonQuery(
            QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, total, paid, balance, "
                           "payment_status, reminder_date) VALUES (?, ?, ?, 2000, 750, 1250, 'PARTIAL', ?)"),
            {number, mehta, QStringLiteral("2025-03-01T10:00:00.000Z"), today});
    }
    RecordingNotifier notifier;
    FixedClock clock(morning);
    ReminderBell bell(notifier, clock);
    bell.startWatcher();
    waitForFirstRound(bell);
    // Declared before the panel that is given its address, so it outlives the panel.
    QWidget window;
    window.resize(1200, 800);
    PaymentReminderPanel panel(notifier, &window, clock);
    panel.reload();

    QCOMPARE(bell.badgeCount(), 3);
    QCOMPARE(bell.toolTip(), QStringLiteral("Reminders\n3 pending, one for each customer who owes"));
    QCOMPARE(panel.countLine(), QStringLiteral("2 pending collections"));
    const auto *count = panel.findChild<QLabel *>(QStringLiteral("paymentReminderCount"));
    QVERIFY(count);
    QCOMPARE(count->toolTip(), QStringLiteral("Unpaid invoices whose reminder date has come: 2"));
    bell.openDropDown();
    QVERIFY(bell.dropDown());
    QCOMPARE(bell.dropDown()->heading(), QStringLiteral("Reminders (3)"));
    QCOMPARE(bell.dropDown()->findChild<QLabel *>(QStringLiteral("reminderHeading"))->toolTip(),
             QStringLiteral("3 pending, one for each customer who owes"));
    bell.dropDown()->close();
}

// The test class is defined in this .cpp, so its moc output is included below, after the class.
STONEWICK_GUI_TEST_MAIN(ReminderBellTest)
#include "tst_ReminderBell.moc"
