// The panel of invoices whose payment reminder has come, through its real widgets: which invoices it
// lists and how, its count line, "Later" and the close button (until the next start), "Done", the
// header folding the list, and an invoice paid on another screen leaving it.
#include "TestEnvironment.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ChangeHub.h"
#include "app/ui/PagedBlockList.h"
#include "data/Database.h"
#include "sales/ui/PaymentReminderPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QToolButton>

#include <memory>

namespace {

// 10 March 2025, mid-morning in India.
const QDateTime morning(QDate(2025, 3, 10), QTime(4, 0), Qt::UTC);

// Returns the new row's id, which addSale takes as its customer. The customer's own balance stays
// 0 whatever sales are added later, so in these tests the debt stands in the sales rows alone.
qint64 addCustomer(const QString &name)
{
    return executeNonQuery(QStringLiteral("INSERT INTO customers (name, balance) VALUES (?, 0)"), {name}).lastInsertId;
}

qint64 addSale(const QString &number, std::optional<qint64> customer, const QString &status, double balance,
               const QVariant &reminderDate)
{
    return executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, total, paid, "
                                          "balance, payment_status, reminder_date) VALUES (?, ?, ?, 2000, ?, ?, ?, ?)"),
                           {number, customer ? QVariant(*customer) : QVariant(), QStringLiteral("2025-03-01T10:00:00.000Z"),
                            2000 - balance, balance, status, reminderDate})
        .lastInsertId;
}

// Counts days from the fixed clock's local date, not from today, so the tests give the same result
// on any date. With 04:00 UTC being 09:30 in India, offset 0 is 2025-03-10 and -2 is 2025-03-08.
// The due texts expected below, such as "10 Mar", rest on that local date.
QString localDay(int offset)
{
    return morning.toLocalTime().date().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// The rows as "customer | invoice | balance line | due".
QStringList rowsOf(const PaymentReminderPanel &panel)
{
    QStringList rows;
    // Finds row widgets, not invoices: a long list yields only the rows made so far. They come in
    // the order findChildren meets them, and the tests that compare whole lists need that to be
    // the order on screen.
    for (auto *row : panel.findChildren<QFrame *>(QStringLiteral("paymentReminderRow"))) {
        QStringList texts;
        // A row must hold all four labels under these object names, since findChild gives null for
        // a name it does not find.
        for (const char *name : {"reminderCustomer", "reminderInvoice", "reminderBalance", "reminderDue"})
            texts.append(row->findChild<QLabel *>(QLatin1String(name))->text());
        rows.append(texts.join(QStringLiteral(" | ")));
    }
    return rows;
}

// The row is a position among the row widgets that exist at this moment, so once an invoice leaves
// the list the same number means another one. Look the button up again after each change instead
// of keeping the pointer.
QPushButton *buttonOfRow(const PaymentReminderPanel &panel, int row, const char *name)
{
    return panel.findChildren<QFrame *>(QStringLiteral("paymentReminderRow"))
        .at(row)
        ->findChild<QPushButton *>(QLatin1String(name));
}

// A scratch shop on the morning above and a window for the panel to float over.
struct Shop
{
    // The geometry checks in rowsAndCountLine measure against this width.
    Shop() { window.resize(1200, 800); }

    // The panel as the program starts it, its list read.
    std::unique_ptr<PaymentReminderPanel> openPanel()
    {
        // The caller owns the panel, which works with this Shop's notifier, window and clock and
        // so has to be destroyed before them. The tests get this by declaring the panel after the
        // shop, as locals are destroyed in reverse order.
        auto panel = std::make_unique<PaymentReminderPanel>(notifier, &window, clock);
        panel->reload();
        return panel;
    }

    // Declared first so that it is opened before the other members are built and closed after the
    // window is gone.
    ScratchDatabase database;
    RecordingNotifier notifier;
    FixedClock clock{morning};
    QWidget window;
};

} // namespace

// Each test builds its own Shop, so no invoice, notice or put-aside reminder carries over from one
// to the next, and the tests can run singly or in any order.
class PaymentReminderPanelTest : public QObject
{
    Q_OBJECT

public:
    explicit PaymentReminderPanelTest(TestEnvironment &) {}

private Q_SLOTS:
    void listsUnpaidInvoicesWhoseDayHasCome_data();
    void listsUnpaidInvoicesWhoseDayHasCome();
    void rowsAndCountLine();
    void longListIsMadeAsItScrolls();
    void laterAndCloseLastUntilTheNextStart();
    void doneClearsTheReminder();
    void headerFoldsTheList();
    void invoicePaidElsewhereLeaves();
};

// Both conditions are tried from each side: an unpaid status with a day that has come, is still
// ahead or is missing, and a day that has come with a paid status. The boundary is inclusive, as a
// reminder for today is already listed.
void PaymentReminderPanelTest::listsUnpaidInvoicesWhoseDayHasCome_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QVariant>("reminderDate");
    QTest::addColumn<bool>("listed");

    QTest::newRow("partial, today") << QStringLiteral("PARTIAL") << QVariant(localDay(0)) << true;
    QTest::newRow("pending, last week") << QStringLiteral("PENDING") << QVariant(localDay(-7)) << true;
    QTest::newRow("paid, today") << QStringLiteral("PAID") << QVariant(localDay(0)) << false;
    QTest::newRow("partial, tomorrow") << QStringLiteral("PARTIAL") << QVariant(localDay(1)) << false;
    // A null QVariant is stored as NULL, the same state that "Done" leaves behind.
    QTest::newRow("pending, no reminder") << QStringLiteral("PENDING") << QVariant() << false;
}

void PaymentReminderPanelTest::listsUnpaidInvoicesWhoseDayHasCome()
{
    QFETCH(QString, status);
    QFETCH(QVariant, reminderDate);
    QFETCH(bool, listed);
    Shop shop;
    // The PAID row gets balance 0 so that status and balance agree, as they do on a settled
    // invoice; the others owe 1500 of 2000.
    addSale(QStringLiteral("INV-1"), addCustomer(QStringLiteral("Mehta Builders")), status,
            status == QLatin1String("PAID") ? 0 : 1500, reminderDate);
    const auto panel = shop.openPanel();

    QCOMPARE(panel->shown().size(), listed ? 1 : 0);
    // With nothing to show the panel is not there at all.
    QCOMPARE(panel->isHidden(), !listed);
}

void PaymentReminderPanelTest::rowsAndCountLine()
{
    Shop shop;
    // The half rupee and the four-digit amount show the formatting at work: 1500.5 has to read
    // ₹1,500.50, with a separator and two decimals.
    addSale(QStringLiteral("INV-7"), addCustomer(QStringLiteral("Mehta Builders")), QStringLiteral("PARTIAL"), 1500.5,
            localDay(-2));
    const auto panel = shop.openPanel();
    QCOMPARE(panel->countLine(), QStringLiteral("1 pending collection"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("paymentReminderCount"))->text(),
             QStringLiteral("1 pending collection"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("paymentReminderTitle"))->text(),
             QStringLiteral("Payment Reminders"));

    // Added behind the panel's back, so it appears only after the reload that follows. The second
    // invoice also moves the count line from singular to plural.
    addSale(QStringLiteral("W-3"), std::nullopt, QStringLiteral("PENDING"), 800, localDay(0));
    panel->reload();
    QCOMPARE(panel->countLine(), QStringLiteral("2 pending collections"));
    QCOMPARE(rowsOf(*panel), (QStringList{QStringLiteral("Mehta Builders | INV-7 | ₹1,500.50 pending | 08 Mar"),
                                         QStringLiteral("Walk-in Customer | W-3 | ₹800.00 pending | 10 Mar")}));
    // Top right of the window it floats over.
    QVERIFY(panel->geometry().right() < shop.window.width());
    // The right edge must fall between 1100 and 1200 in a window 1200 wide, which leaves room for
    // a margin without fixing its exact size.
    QVERIFY(panel->geometry().right() > shop.window.width() - 100);
    QVERIFY(panel->geometry().top() < 50);
}

void PaymentReminderPanelTest::longListIsMadeAsItScrolls()
{
    Shop shop;
    // One full page and a second, shorter one of 15, so a single scroll to the end is enough to
    // make the remaining rows.
    const int due = PagedBlockList::blocksPerPage + 15;
    for (int number = 1; number <= due; ++number)
        addSale(QStringLiteral("INV-%1").arg(number), std::nullopt, QStringLiteral("PENDING"), 100, localDay(0));
    // Shown before the panel is opened, because the scroll bar gets a range only once the list is
    // laid out on screen.
    shop.window.show();
    const auto panel = shop.openPanel();
    // The count line covers every due invoice, including those that have no row widget yet.
    QCOMPARE(panel->countLine(), QStringLiteral("%1 pending collections").arg(due));
    QCOMPARE(rowsOf(*panel).size(), PagedBlockList::blocksPerPage);

    auto *list = panel->findChild<PagedBlockList *>();
    // The layout may settle only after some turns of the event loop, so this waits; scrolling
    // while the maximum is still 0 would not move the bar and no further rows would be made.
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCOMPARE(rowsOf(*panel).size(), due);
    QCOMPARE(rowsOf(*panel).last(), QStringLiteral("Walk-in Customer | INV-%1 | ₹100.00 pending | 10 Mar").arg(due));
}

void PaymentReminderPanelTest::laterAndCloseLastUntilTheNextStart()
{
    Shop shop;
    const qint64 customer = addCustomer(QStringLiteral("Mehta Builders"));
    addSale(QStringLiteral("INV-1"), customer, QStringLiteral("PARTIAL"), 500, localDay(0));
    addSale(QStringLiteral("INV-2"), customer, QStringLiteral("PENDING"), 900, localDay(0));
    addSale(QStringLiteral("INV-3"), customer, QStringLiteral("PENDING"), 700, localDay(0));
    {
        const auto panel = shop.openPanel();
        QCOMPARE(panel->shown().size(), 3);

        // "Later" on one row puts only that invoice aside; the other two stay listed and counted.
        buttonOfRow(*panel, 0, "reminderLater")->click();
        QCOMPARE(panel->shown().size(), 2);
        QCOMPARE(panel->countLine(), QStringLiteral("2 pending collections"));
        QCOMPARE(rowsOf(*panel).size(), 2);
        // Put aside, it stays aside when the list is read again.
        panel->reload();
        QCOMPARE(panel->shown().size(), 2);
        QVERIFY(!panel->isHidden());

        // The close button puts aside everything still listed, and the reload after it must not
        // bring the panel back.
        panel->findChild<QToolButton *>(QStringLiteral("paymentReminderClose"))->click();
        QVERIFY(panel->shown().isEmpty());
        QVERIFY(panel->isHidden());
        panel->reload();
        QVERIFY(panel->isHidden());
    }
    // Nothing was written: after a restart they are all back.
    const auto restarted = shop.openPanel();
    // A new panel on the same database stands for a restart. What was put aside lived in the first
    // panel object, which the inner block has destroyed.
    QCOMPARE(restarted->shown().size(), 3);
    QVERIFY(shop.notifier.all().isEmpty());
}

void PaymentReminderPanelTest::doneClearsTheReminder()
{
    Shop shop;
    const qint64 first = addSale(QStringLiteral("INV-1"), std::nullopt, QStringLiteral("PARTIAL"), 500, localDay(0));
    addSale(QStringLiteral("INV-2"), std::nullopt, QStringLiteral("PENDING"), 900, localDay(0));
    const auto panel = shop.openPanel();

    buttonOfRow(*panel, 0, "reminderDone")->click();
    // "Done", unlike "Later", writes to the database: the reminder date becomes NULL, so the
    // invoice would stay away after a restart too.
    QVERIFY(executeQuery(QStringLiteral("SELECT reminder_date FROM sales WHERE id = ?"), {first})
                .first()
                .value(QStringLiteral("reminder_date"))
                .isNull());
    QCOMPARE(panel->shown().size(), 1);
    QCOMPARE(panel->shown().first().sale.invoiceNumber, QStringLiteral("INV-2"));
    QCOMPARE(shop.notifier.successes(), QStringList{QStringLiteral("Payment reminder cleared")});
}

void PaymentReminderPanelTest::headerFoldsTheList()
{
    Shop shop;
    addSale(QStringLiteral("INV-1"), std::nullopt, QStringLiteral("PARTIAL"), 500, localDay(0));
    // isVisible() is true only when every ancestor is shown as well, so without this the checks on
    // the list would fail even when it is unfolded.
    shop.window.show();
    const auto panel = shop.openPanel();
    QVERIFY(panel->expanded());
    auto *list = panel->findChild<QScrollArea *>();
    QVERIFY(list->isVisible());

    auto *header = panel->findChild<QFrame *>(QStringLiteral("paymentReminderHeader"));
    QTest::mouseClick(header, Qt::LeftButton);
    QVERIFY(!panel->expanded());
    QVERIFY(!list->isVisible());
    // The header has to work without a mouse too: Space on it unfolds what the click folded.
    header->setFocus();
    QTest::keyClick(header, Qt::Key_Space);
    QVERIFY(panel->expanded());
    QVERIFY(list->isVisible());
}

void PaymentReminderPanelTest::invoicePaidElsewhereLeaves()
{
    Shop shop;
    const qint64 sale = addSale(QStringLiteral("INV-1"), std::nullopt, QStringLiteral("PARTIAL"), 500, localDay(0));
    const auto panel = shop.openPanel();
    QCOMPARE(panel->shown().size(), 1);

    // Part paid: the row shows what is still owed.
    executeNonQuery(QStringLiteral("UPDATE sales SET paid = paid + 200, balance = 300 WHERE id = ?"), {sale});
    // The plain SQL above bypasses the program's own code, so the change has to be announced by
    // hand. The panel hears of it through the event loop, hence the waiting comparison. Paid goes
    // from 1500 to 1700 and leaves 300 of 2000.
    ChangeHub::instance().record(DataKind::Payments);
    QTRY_COMPARE(rowsOf(*panel), QStringList{QStringLiteral("Walk-in Customer | INV-1 | ₹300.00 pending | 10 Mar")});

    // The reminder date is left in place, so the invoice leaves the list because it is paid and
    // not because its reminder is gone.
    executeNonQuery(QStringLiteral("UPDATE sales SET paid = total, balance = 0, payment_status = 'PAID' WHERE id = ?"),
                    {sale});
    ChangeHub::instance().record(DataKind::Payments);
    QTRY_VERIFY(panel->shown().isEmpty());
    QVERIFY(panel->isHidden());
}

STONEWICK_GUI_TEST_MAIN(PaymentReminderPanelTest)
#include "tst_PaymentReminderPanel.moc"
