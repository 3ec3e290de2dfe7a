// The payment dialog through its real widgets: the bills it lists and the preview of how an amount
// is laid over them, what a collection books, the reminders it sets, the advance taken when nothing
// is owed, the excess that a payment against one bill does not book, and a dialog that stays open
// with everything typed when nothing was booked.
#include "TestEnvironment.h"
#include "support/CustomerAccounts.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/DateField.h"
#include "app/ui/LabelledInput.h"
#include "customers/PaymentStore.h"
#include "customers/ui/BillLineList.h"
#include "customers/ui/PaymentDialog.h"
#include "sales/SalesStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// The stores and the dialog get their time from this instant. 04:00 UTC is 10 March in any zone
// from UTC-4 eastwards, and the expected payment dates, the default payment date and the earliest
// accepted reminder all depend on that day.
const QDateTime morning(QDate(2025, 3, 10), QTime(4, 0), Qt::UTC);

// Keeps the toasts, and lets a test look at the dialog at the moment the store reports.
class WatchingNotifier : public RecordingNotifier
{
public:
    // Records the toast before running the hook, so the hook finds it already in the list. The
    // hook runs inside the reporter's own call, while that caller is still at work. An empty
    // std::function throws when called, hence the test first.
    void notify(Kind kind, const QString &message) override
    {
        RecordingNotifier::notify(kind, message);
        if (onNotify)
            onNotify();
    }

    // A hook may capture a test's locals by reference, so it must not outlive that test. cleanup()
    // clears it even when a check returned early, and init() clears it again.
    std::function<void()> onNotify;
};

// Reads the lines as text in display order, so one comparison covers their wording, order and
// number. A list without rows gives an empty result.
QStringList linesOf(const BillLineList *list)
{
    QStringList lines;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        lines.append(list->lineText(row));
    return lines;
}

// A bill state reads as paid, owed, status and reminder, separated by spaces. Section 3 is the
// last of these: "100 600 PARTIAL 2025-03-20" gives "2025-03-20", and "800 0 PAID -" gives "-",
// which stands for no reminder.
QStringList reminderDates(const QList<qint64> &sales)
{
    QStringList dates;
    for (const QString &state : billStates(sales))
        dates.append(state.section(QLatin1Char(' '), 3));
    return dates;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot with the same
// name plus _data. init() and cleanup() surround every row, so rows share no database, store or
// dialog. The notifier and the counter do live on and are reset by hand.
class PaymentDialogTest : public QObject
{
    Q_OBJECT

public:
    explicit PaymentDialogTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void collectsOverTheBillsOldestFirst_data();
    void collectsOverTheBillsOldestFirst();
    void nothingOwedTakesAnAdvanceAndSaysSo();
    void oneBillPreviewSaysTheExcessIsNotBooked();
    void remindersGoToTheSalesLeftOwing_data();
    void remindersGoToTheSalesLeftOwing();
    void collectButtonFollowsTheEntries_data();
    void collectButtonFollowsTheEntries();
    void nothingBookedKeepsTheDialogOpen_data();
    void nothingBookedKeepsTheDialogOpen();
    void dustIsNeverShownAsOwed();
    void paidBillOffersNothingToCollect();
    void keyboardOnlyCollection();

private:
    // Opens the dialog for the account, counting the completion callbacks.
    void openFor(const Account &account, std::optional<qint64> saleId = std::nullopt);
    void typeAmount(const QString &text);

    // Members are destroyed in reverse order, so even without cleanup() the window goes first,
    // then the stores, the clock, the notifier and last the database. Keep anything handed to
    // another member declared above it.
    std::unique_ptr<ScratchDatabase> m_database;
    WatchingNotifier m_notifier;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<PaymentStore> m_payments;
    std::unique_ptr<SalesStore> m_sales;
    std::unique_ptr<QWidget> m_window;
    // Not owned here: the dialog is created with m_window as its parent and is deleted along with
    // it.
    PaymentDialog *m_dialog = nullptr;
    // Only init() sets this back to zero; openFor() does not. A test that opens the dialog twice
    // therefore counts the callbacks of both openings together.
    int m_completed = 0;
};

// Builds the fixture from the bottom up: the database before the stores, the clock before the
// objects that receive it, and the window before its dialog. The dialog itself stays closed until
// openFor().
void PaymentDialogTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_clock = std::make_unique<FixedClock>(morning);
    m_payments = std::make_unique<PaymentStore>(m_notifier, *m_clock);
    m_sales = std::make_unique<SalesStore>(m_notifier, *m_clock);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 900);
    m_dialog = new PaymentDialog(*m_payments, *m_sales, *m_clock, m_window.get());
    m_window->show();
    // QApplication::focusWidget() returns null while no window of the application is active, so
    // the focus checks and the keys sent to the focused widget depend on this activation.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_completed = 0;
    // The notifier is a plain member that survives from row to row. Without this, toasts of an
    // earlier row would show up in the exact list comparisons.
    m_notifier.clear();
    m_notifier.onNotify = nullptr;
}

// Takes things down in the opposite order to init(): the window and its dialog go before the
// stores they were given, and the stores before the database. The clock stays until the next
// init() replaces it, when no store is left to use it.
void PaymentDialogTest::cleanup()
{
    m_notifier.onNotify = nullptr;
    m_dialog = nullptr;
    m_window.reset();
    m_sales.reset();
    m_payments.reset();
    m_database.reset();
}

// Shows the dialog for all that the customer owes, or for a single bill when saleId is given. It
// can be called again within a test to reopen the same dialog.
void PaymentDialogTest::openFor(const Account &account, std::optional<qint64> saleId)
{
    // Handles events still queued from earlier steps before the dialog opens, so they do not
    // arrive in the middle of it.
    QCoreApplication::processEvents();
    m_dialog->open(account.customer, QStringLiteral("Mehta Builders"), saleId, [this] { ++m_completed; });
    QTRY_VERIFY(m_dialog->isVisible());
    // Drops whatever was reported up to the opening, so later checks on the toasts see only what
    // the collection itself reported.
    m_notifier.clear();
}

// Replaces the amount through key events, so the field's own input handling and the dialog's live
// updates run as they do for a user. The old text is deleted first, because an empty text sends no
// keys and would otherwise leave it standing.
void PaymentDialogTest::typeAmount(const QString &text)
{
    QLineEdit *field = m_dialog->amountInput()->lineEdit();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The customer owes 1500: 500 left on bill 1, 700 on bill 2 and 300 that belongs to no sale. Bills
// are written as paid, owed, status and reminder; payments as sale, amount, method, note and date,
// with "-" where there is no value.
void PaymentDialogTest::collectsOverTheBillsOldestFirst_data()
{
    QTest::addColumn<QString>("typed"); // empty: "Pay Full Amount" is clicked instead
    QTest::addColumn<QStringList>("preview");
    QTest::addColumn<QString>("excessLine");
    QTest::addColumn<QString>("remaining"); // empty: no reminder box
    QTest::addColumn<QStringList>("bills");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("toast");

    // 600 closes the 500 left on bill 1 and puts 100 on bill 2. Bill 1 then shows 300 + 500 = 800
    // paid, bill 2 still owes 600, and with the untouched opening balance 900 remains.
    QTest::newRow("part of the bills")
        << QStringLiteral("600") << QStringList{QStringLiteral("1 · FULL · ₹500.00"), QStringLiteral("2 · ₹100.00")}
        << QString() << QStringLiteral("Remaining balance: ₹900.00")
        << QStringList{QStringLiteral("800 0 PAID -"), QStringLiteral("100 600 PARTIAL 2025-03-20")}
        << QStringList{QStringLiteral("1 500 CASH - 2025-03-10"), QStringLiteral("2 100 CASH - 2025-03-10")} << 900.0
        << QStringLiteral("₹600.00 collected and applied to 2 item(s)");
    // 2000 covers the 1500 owed and leaves 500 over. The opening balance and the advance become
    // separate payment rows without a sale, told apart by their notes, and the customer's balance
    // ends at 1500 - 2000 = -500.
    QTest::newRow("more than owed becomes an advance")
        << QStringLiteral("2000")
        << QStringList{QStringLiteral("1 · FULL · ₹500.00"), QStringLiteral("2 · FULL · ₹700.00"),
                       QStringLiteral("Opening Balance · FULL · ₹300.00")}
        << QStringLiteral("✨ Excess: ₹500.00 (will be added as Advance Credit)") << QString()
        << QStringList{QStringLiteral("800 0 PAID -"), QStringLiteral("700 0 PAID -")}
        << QStringList{QStringLiteral("1 500 CASH - 2025-03-10"), QStringLiteral("2 700 CASH - 2025-03-10"),
                       QStringLiteral("- 300 CASH Opening Balance 2025-03-10"),
                       QStringLiteral("- 500 CASH Advance Payment 2025-03-10")}
        << -500.0 << QStringLiteral("₹2000.00 collected. ₹500.00 added as Advance.");
    // The exact amount leaves neither an excess line nor a reminder box. The toast counts the
    // opening balance as an item, which makes three for two bills.
    QTest::newRow("pay full amount") << QString()
                                     << QStringList{QStringLiteral("1 · FULL · ₹500.00"),
                                                    QStringLiteral("2 · FULL · ₹700.00"),
                                                    QStringLiteral("Opening Balance · FULL · ₹300.00")}
                                     << QString() << QString()
                                     << QStringList{QStringLiteral("800 0 PAID -"), QStringLiteral("700 0 PAID -")}
                                     << QStringList{QStringLiteral("1 500 CASH - 2025-03-10"),
                                                    QStringLiteral("2 700 CASH - 2025-03-10"),
                                                    QStringLiteral("- 300 CASH Opening Balance 2025-03-10")}
                                     << 0.0 << QStringLiteral("₹1500.00 collected and applied to 3 item(s)");
}

// Follows one collection from opening to booking: first what the dialog lists, then the preview
// for the amount, then the database, the toast and the callback.
void PaymentDialogTest::collectsOverTheBillsOldestFirst()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, preview);
    QFETCH(QString, excessLine);
    QFETCH(QString, remaining);
    QFETCH(QStringList, bills);
    QFETCH(QStringList, payments);
    QFETCH(double, balance);
    QFETCH(QString, toast);
    // The older bill was paid in part at the counter: 300 of 800.
    const Account customer = account(1500, {500, 700});
    // The sale still owes 800 - 300 = 500, so the customer's balance of 1500 stays right and needs
    // no update of its own.
    executeNonQuery(QStringLiteral("UPDATE sales SET total = 800, paid = 300, payment_status = 'PARTIAL' WHERE id = ?"),
                    {customer.bills.first()});
    openFor(customer);

    QCOMPARE(m_dialog->title(), QStringLiteral("Collect Payment - Mehta Builders"));
    QCOMPARE(m_dialog->totalPendingLabel()->text(), QStringLiteral("₹1,500.00"));
    QCOMPARE(m_dialog->pendingCountLabel()->text(), QStringLiteral("3"));
    QCOMPARE(linesOf(m_dialog->billList()), (QStringList{QStringLiteral("1 · 01 Jan 2025 · ₹500.00 · of ₹800.00"),
                                                         QStringLiteral("2 · 02 Jan 2025 · ₹700.00 · of ₹700.00"),
                                                         QStringLiteral("Opening Balance · ₹300.00")}));
    const QList<BillLine> &listed = m_dialog->billList()->lines();
    QCOMPARE(listed.at(0).highlighted, false);
    // Index 2 is the opening balance, the one entry without a sale behind it; the bill at index 0
    // must not be marked like it.
    QCOMPARE(listed.at(2).highlighted, true);
    QVERIFY(!m_dialog->emptyStateLabel()->isVisible());
    QCOMPARE(m_dialog->amountInput()->label(), QStringLiteral("Payment Amount"));
    // The focus may arrive only after open() has returned, so this polls instead of checking once.
    QTRY_COMPARE(QApplication::focusWidget(), m_dialog->amountInput()->lineEdit());
    // Both boxes must start hidden; otherwise finding them visible after the amount is entered
    // would prove nothing.
    QVERIFY(!m_dialog->previewBox()->isVisible());
    QVERIFY(!m_dialog->reminderBox()->isVisible());

    if (typed.isEmpty()) {
        QTest::mouseClick(m_dialog->payFullButton(), Qt::LeftButton);
        QCOMPARE(m_dialog->amountInput()->text(), QStringLiteral("1500"));
    } else {
        QTest::keyClicks(m_dialog->amountInput()->lineEdit(), typed);
    }
    QVERIFY(m_dialog->previewBox()->isVisible());
    QCOMPARE(linesOf(m_dialog->previewList()), preview);
    QCOMPARE(m_dialog->excessLabel()->isVisible(), !excessLine.isEmpty());
    if (!excessLine.isEmpty())
        QCOMPARE(m_dialog->excessLabel()->text(), excessLine);
    QCOMPARE(m_dialog->reminderBox()->isVisible(), !remaining.isEmpty());
    if (!remaining.isEmpty())
        QCOMPARE(m_dialog->remainingLabel()->text(), remaining);
    QVERIFY(m_dialog->collectButton()->isEnabled());

    // While the store works the button reads "Processing..." and takes no second press.
    QStringList buttonWhileBooking;
    // The booking runs inside the click, so once mouseClick() returns the button's working state
    // is over. The toast is raised while the store is still busy, which makes the hook the place
    // to catch it.
    m_notifier.onNotify = [&] {
        buttonWhileBooking.append(
            m_dialog->collectButton()->text()
            + (m_dialog->collectButton()->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled")));
    };
    QTest::mouseClick(m_dialog->collectButton(), Qt::LeftButton);

    // The single entry also shows that the store reported exactly once during the booking.
    QCOMPARE(buttonWhileBooking, QStringList{QStringLiteral("Processing... disabled")});
    QCOMPARE(billStates(customer.bills), bills);
    QCOMPARE(paymentRows(), payments);
    QCOMPARE(balanceOf(customer.customer), balance);
    QCOMPARE(m_notifier.all(), QStringList{toast});
    QCOMPARE(m_completed, 1);
    QVERIFY(!m_dialog->isVisible());
}

// The account starts with a credit of 200. The pending total shows zero and not a negative amount,
// and a further 500 takes the balance from -200 to -700.
void PaymentDialogTest::nothingOwedTakesAnAdvanceAndSaysSo()
{
    const Account customer = account(-200, {});
    openFor(customer);

    QVERIFY(m_dialog->emptyStateLabel()->isVisible());
    QCOMPARE(m_dialog->emptyStateLabel()->text(), QStringLiteral("No pending bills found"));
    QVERIFY(!m_dialog->billList()->isVisible());
    QCOMPARE(m_dialog->totalPendingLabel()->text(), QStringLiteral("₹0.00"));
    QCOMPARE(m_dialog->amountInput()->label(), QStringLiteral("Payment Amount (Advance)"));
    QVERIFY(m_dialog->methodBox()->isVisible());
    // With no bill to settle, the date, the note and the full amount button are not offered. The
    // booked row below then carries the clock's day and the note "Advance Payment".
    QVERIFY(!m_dialog->paymentDateField()->isVisible());
    QVERIFY(!m_dialog->notesInput()->isVisible());
    QVERIFY(!m_dialog->payFullButton()->isVisible());
    QVERIFY(!m_dialog->advanceNote()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), m_dialog->amountInput()->lineEdit());

    QTest::keyClicks(m_dialog->amountInput()->lineEdit(), QStringLiteral("500"));
    QVERIFY(m_dialog->advanceNote()->isVisible());
    QCOMPARE(m_dialog->advanceNote()->text(), QStringLiteral("₹500.00 received as advance"));
    QVERIFY(!m_dialog->previewBox()->isVisible());
    QCOMPARE(m_dialog->collectButton()->text(), QStringLiteral("Collect ₹500.00"));
    QVERIFY(tabTo(m_dialog->methodBox()));
    QTest::keyClick(m_dialog->methodBox(), Qt::Key_Down);
    QCOMPARE(m_dialog->methodBox()->currentText(), QStringLiteral("UPI"));
    // Return pressed on the method box must collect, not open the list of choices.
    QTest::keyClick(m_dialog->methodBox(), Qt::Key_Return);

    QCOMPARE(paymentRows(), QStringList{QStringLiteral("- 500 UPI Advance Payment 2025-03-10")});
    QCOMPARE(balanceOf(customer.customer), -700.0);
    QCOMPARE(m_notifier.all(), QStringList{QStringLiteral("₹500.00 collected. ₹500.00 added as Advance.")});
    QCOMPARE(m_completed, 1);
    QVERIFY(!m_dialog->isVisible());
}

// Opened for one bill of 500, the dialog takes 800 but books only 500. The other 300 neither moves
// on to the second bill nor becomes an advance, so the balance falls from 1200 to 700.
void PaymentDialogTest::oneBillPreviewSaysTheExcessIsNotBooked()
{
    const Account customer = account(1200, {500, 700});
    openFor(customer, customer.bills.first());

    QCOMPARE(linesOf(m_dialog->billList()), QStringList{QStringLiteral("1 · 01 Jan 2025 · ₹500.00 · of ₹500.00")});
    QCOMPARE(m_dialog->totalPendingLabel()->text(), QStringLiteral("₹500.00"));
    QCOMPARE(m_dialog->pendingCountLabel()->text(), QStringLiteral("1"));
    typeAmount(QStringLiteral("800"));

    QCOMPARE(linesOf(m_dialog->previewList()), QStringList{QStringLiteral("1 · FULL · ₹500.00")});
    QVERIFY(m_dialog->excessLabel()->isVisible());
    const QString excess = m_dialog->excessLabel()->text();
    // Only the start of the sentence is fixed, so the rest may be reworded. The next check keeps
    // out the promise of an advance that the dialog makes when it is opened for the whole account.
    QVERIFY2(excess.startsWith(QStringLiteral("Excess ₹300.00 will not be booked")), qPrintable(excess));
    QVERIFY2(!excess.contains(QStringLiteral("Advance")), qPrintable(excess));
    QVERIFY(!m_dialog->reminderBox()->isVisible());

    QTest::mouseClick(m_dialog->collectButton(), Qt::LeftButton);

    QCOMPARE(billState(customer.bills.first()), QStringLiteral("500 0 PAID -"));
    // The second bill keeps its debt, its status and its earlier reminder.
    QCOMPARE(billState(customer.bills.last()), QStringLiteral("0 700 PENDING 2025-03-20"));
    QCOMPARE(paymentRows(), QStringList{QStringLiteral("%1 500 CASH - 2025-03-10").arg(customer.bills.first())});
    QCOMPARE(balanceOf(customer.customer), 700.0);
    QCOMPARE(m_notifier.all(), (QStringList{QStringLiteral("Bill paid in full! ₹500.00 collected."),
                                            QStringLiteral("Excess ₹300.00 not applied.")}));
    QVERIFY(!m_dialog->isVisible());
}

void PaymentDialogTest::remindersGoToTheSalesLeftOwing_data()
{
    QTest::addColumn<int>("oneBill"); // index of the bill the dialog is opened for; -1: all of them
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<QStringList>("expected"); // reminder dates of the three bills afterwards

    // Bills of 500, 700 and 200 and an opening balance of 300; every bill had a reminder on the 20th.
    const QString set = QStringLiteral("2025-03-25");
    const QString kept = QStringLiteral("2025-03-20");
    const QString cleared = QStringLiteral("-");
    // 600 closes the first bill and pays 100 of the second. The third gets nothing, yet it still
    // owes 200 and so takes the new date too.
    QTest::newRow("part paid and unreached sales both get it")
        << -1 << QStringLiteral("600") << QStringLiteral("25/03/2025") << QStringList{cleared, set, set};
    QTest::newRow("only the last sale left owing")
        << -1 << QStringLiteral("1200") << QStringLiteral("25/03/2025") << QStringList{cleared, cleared, set};
    // 1450 closes the three bills, 1400 together, and 50 of the opening balance. The remaining 250
    // still brings up the reminder box, but there is no sale to hold the date.
    QTest::newRow("only the opening balance left: no sale gets it")
        << -1 << QStringLiteral("1450") << QStringLiteral("25/03/2025") << QStringList{cleared, cleared, cleared};
    QTest::newRow("today is early enough")
        << -1 << QStringLiteral("100") << QStringLiteral("10/03/2025")
        << QStringList{QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10")};
    // Without a date the unpaid bills keep their old reminder, while the bill paid in full still
    // loses its own.
    QTest::newRow("no date entered leaves reminders alone")
        << -1 << QStringLiteral("600") << QString() << QStringList{cleared, kept, kept};
    // The 400 left on the second bill takes the new date. The other bills owe money as well, but
    // the dialog was not opened for them.
    QTest::newRow("one bill paid in part")
        << 1 << QStringLiteral("300") << QStringLiteral("25/03/2025") << QStringList{kept, set, kept};
    QTest::newRow("one bill paid in full offers no reminder")
        << 1 << QStringLiteral("700") << QString() << QStringList{kept, cleared, kept};
}

// Enters an amount and perhaps a date, collects, and compares the reminders of all three bills, so
// a date written to the wrong sale is noticed as well.
void PaymentDialogTest::remindersGoToTheSalesLeftOwing()
{
    QFETCH(int, oneBill);
    QFETCH(QString, amount);
    QFETCH(QString, reminder);
    QFETCH(QStringList, expected);
    const Account customer = account(1700, {500, 700, 200});
    openFor(customer, oneBill >= 0 ? std::optional<qint64>(customer.bills.at(oneBill)) : std::nullopt);
    typeAmount(amount);
    if (!reminder.isEmpty()) {
        QVERIFY(m_dialog->reminderBox()->isVisible());
        QTest::keyClicks(m_dialog->reminderDateField()->lineEdit(), reminder);
    } else if (oneBill >= 0) {
        QVERIFY(!m_dialog->reminderBox()->isVisible());
    }

    QVERIFY(m_dialog->collect());

    QCOMPARE(reminderDates(customer.bills), expected);
    // Turns the typed day into a stored date: "25/03/2025" gives "2025-03-25". This works only
    // while the rows stay in March 2025. If no bill is expected to hold the date, as when only the
    // opening balance is left, no toast may appear.
    const bool anySet = !reminder.isEmpty() && expected.contains(QStringLiteral("2025-03-%1").arg(reminder.left(2)));
    // The count is one even when several sales received the date.
    QCOMPARE(m_notifier.all().count(QStringLiteral("Payment reminder set")), anySet ? 1 : 0);
}

void PaymentDialogTest::collectButtonFollowsTheEntries_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reminder");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reminderError");

    QTest::newRow("empty") << QString() << QString() << false << QStringLiteral("Collect ₹0.00") << QString();
    QTest::newRow("zero") << QStringLiteral("0.00") << QString() << false << QStringLiteral("Collect ₹0.00")
                          << QString();
    QTest::newRow("an amount") << QStringLiteral("600") << QString() << true << QStringLiteral("Collect ₹600.00")
                               << QString();
    QTest::newRow("grouped with paise") << QStringLiteral("1234.5") << QString() << true
                                        << QStringLiteral("Collect ₹1,234.50") << QString();
    // The whole entry is refused, not cut to 12.34, so the button falls back to zero.
    QTest::newRow("a third decimal is refused")
        << QStringLiteral("12.345") << QString() << false << QStringLiteral("Collect ₹0.00") << QString();
    QTest::newRow("Indian grouping") << QStringLiteral("1,234.5") << QString() << true
                                     << QStringLiteral("Collect ₹1,234.50") << QString();
    QTest::newRow("reminder from today") << QStringLiteral("600") << QStringLiteral("10/03/2025") << true
                                         << QStringLiteral("Collect ₹600.00") << QString();
    // 9 March is one day before the fixed clock's day. The amount on the button stays, and only
    // the date blocks the collection.
    QTest::newRow("reminder before today is refused")
        << QStringLiteral("600") << QStringLiteral("09/03/2025") << false << QStringLiteral("Collect ₹600.00")
        << QStringLiteral("Choose 10/03/2025 or later");
    // An unfinished date blocks the button too, but shows no error while it is still being typed.
    QTest::newRow("half a reminder date")
        << QStringLiteral("600") << QStringLiteral("25/03") << false << QStringLiteral("Collect ₹600.00") << QString();
}

void PaymentDialogTest::collectButtonFollowsTheEntries()
{
    QFETCH(QString, amount);
    QFETCH(QString, reminder);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    QFETCH(QString, reminderError);
    const Account customer = account(1500, {500, 700});
    openFor(customer);

    typeAmount(amount);
    if (!reminder.isEmpty())
        QTest::keyClicks(m_dialog->reminderDateField()->lineEdit(), reminder);

    QCOMPARE(m_dialog->collectButton()->isEnabled(), enabled);
    QCOMPARE(m_dialog->collectButton()->text(), text);
    QCOMPARE(m_dialog->reminderDateField()->error(), reminderError);
    // Return must obey the same rule as the button. With valid entries it books and closes; with a
    // disabled button it does neither.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_dialog->isVisible(), !enabled);
    QCOMPARE(paymentRows().isEmpty(), !enabled);
}

// The rows differ in the way the dialog was opened: for an advance, for all bills and for one
// bill. The trigger aborts every insert into payments, and the user sees the general failure toast
// instead of the database's own text.
void PaymentDialogTest::nothingBookedKeepsTheDialogOpen_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QList<double>>("bills");
    QTest::addColumn<bool>("oneBill");
    QTest::addColumn<QString>("sabotage"); // SQL run after the dialog was filled
    QTest::addColumn<QString>("toast");

    const QString failingPayments =
        QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON payments BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    QTest::newRow("advance write fails") << 0.0 << QList<double>{} << false << failingPayments
                                         << QStringLiteral("Failed to collect payment");
    QTest::newRow("bills write fails") << 1500.0 << QList<double>{500, 700} << false << failingPayments
                                       << QStringLiteral("Failed to collect payment");
    // The bill is settled after the dialog has read it, so the dialog still shows 500 owed. Only a
    // look at the stored sale at booking time can turn the payment down.
    QTest::newRow("bill paid meanwhile elsewhere")
        << 1500.0 << QList<double>{500, 700} << true
        << QStringLiteral(
               "UPDATE sales SET paid = total, balance = 0, payment_status = 'PAID' WHERE invoice_number = '1'")
        << QStringLiteral("This bill is already fully paid");
}

void PaymentDialogTest::nothingBookedKeepsTheDialogOpen()
{
    QFETCH(double, balance);
    QFETCH(QList<double>, bills);
    QFETCH(bool, oneBill);
    QFETCH(QString, sabotage);
    QFETCH(QString, toast);
    const Account customer = account(balance, bills);
    openFor(customer, oneBill ? std::optional<qint64>(customer.bills.first()) : std::nullopt);
    typeAmount(QStringLiteral("300"));
    // When nothing is owed, the note and the reminder are hidden, so the advance row fills in the
    // amount alone.
    if (m_dialog->notesInput()->isVisible())
        QTest::keyClicks(m_dialog->notesInput()->lineEdit(), QStringLiteral("Cheque 4411"));
    if (m_dialog->reminderBox()->isVisible())
        QTest::keyClicks(m_dialog->reminderDateField()->lineEdit(), QStringLiteral("25/03/2025"));
    // This has to follow the setup and the typing, so that the dialog opens on sound data and only
    // the booking meets the trouble.
    ScratchDatabase::runScript(sabotage);
    // Taken after the sabotage, so the comparison below covers the click alone. Equal snapshots
    // mean that no part of a failed collection stayed behind.
    const auto before = ScratchDatabase::snapshot();

    QTest::mouseClick(m_dialog->collectButton(), Qt::LeftButton);

    QCOMPARE(m_notifier.errors(), QStringList{toast});
    QCOMPARE(ScratchDatabase::snapshot(), before);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_completed, 0);
    QCOMPARE(m_dialog->amountInput()->text(), QStringLiteral("300"));
    // One check serves both fields: where notes are offered here, 300 is less than what is owed,
    // so the reminder was filled in as well.
    if (m_dialog->notesInput()->isVisible()) {
        QCOMPARE(m_dialog->notesInput()->text(), QStringLiteral("Cheque 4411"));
        QCOMPARE(m_dialog->reminderDateField()->date(), QDate(2025, 3, 25));
    }
    // The button must come back from its working state so that the user can try again with the
    // same entries.
    QVERIFY(m_dialog->collectButton()->isEnabled());
    QCOMPARE(m_dialog->collectButton()->text(), QStringLiteral("Collect ₹300.00"));
}

// Amounts below a paisa must not surface as a bill, an excess or a remainder. The raw balance of
// 117.9889 would round to 117.99, one paisa more than the listed bill shows, so the expected total
// is 117.98.
void PaymentDialogTest::dustIsNeverShownAsOwed()
{
    // 117.9849 owed on one bill, which the field can only take as 117.98; another bill and the
    // customer's balance differ from it by dust.
    const Account customer = account(117.9889, {117.9849, 0.004});
    openFor(customer);

    QCOMPARE(linesOf(m_dialog->billList()), QStringList{QStringLiteral("1 · 01 Jan 2025 · ₹117.98 · of ₹117.98")});
    QCOMPARE(m_dialog->totalPendingLabel()->text(), QStringLiteral("₹117.98"));
    QCOMPARE(m_dialog->pendingCountLabel()->text(), QStringLiteral("1"));
    QTest::keyClick(m_dialog->amountInput()->lineEdit(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(m_dialog->amountInput()->text(), QStringLiteral("117.98"));
    // 117.98 is 0.0049 short of the stored debt and still counts as full payment; the sale ends as
    // PAID with nothing owed.
    QCOMPARE(linesOf(m_dialog->previewList()), QStringList{QStringLiteral("1 · FULL · ₹117.98")});
    QVERIFY(!m_dialog->excessLabel()->isVisible());
    QVERIFY(!m_dialog->reminderBox()->isVisible());

    QVERIFY(m_dialog->collect());
    QCOMPARE(billState(customer.bills.first()), QStringLiteral("117.98 0 PAID -"));
}

// A settled bill opened by itself takes no money at all, not even as an advance, although the
// customer still owes 700 on another bill.
void PaymentDialogTest::paidBillOffersNothingToCollect()
{
    const Account customer = account(700, {500, 700});
    executeNonQuery(QStringLiteral("UPDATE sales SET paid = 500, balance = 0, payment_status = 'PAID' WHERE id = ?"),
                    {customer.bills.first()});
    openFor(customer, customer.bills.first());

    QVERIFY(m_dialog->emptyStateLabel()->isVisible());
    QVERIFY(m_dialog->emptyStateLabel()->text().contains(QStringLiteral("already fully paid")));
    QVERIFY(!m_dialog->amountInput()->isVisible());
    QVERIFY(!m_dialog->collectButton()->isEnabled());
    // Calling collect() directly goes past the disabled button, so the method has to refuse by
    // itself.
    QVERIFY(!m_dialog->collect());
    QVERIFY(paymentRows().isEmpty());
}

// Walks through the dialog without a mouse. The focus is checked after each Tab, which fixes the
// tab order from the amount to the collect button.
void PaymentDialogTest::keyboardOnlyCollection()
{
    const Account customer = account(1500, {500, 700});
    openFor(customer);
    QTRY_COMPARE(QApplication::focusWidget(), m_dialog->amountInput()->lineEdit());

    // Escape leaves without booking; opening again starts from empty entries.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(paymentRows().isEmpty());
    QCOMPARE(m_completed, 0);
    openFor(customer);
    QTRY_COMPARE(QApplication::focusWidget(), m_dialog->amountInput()->lineEdit());
    QCOMPARE(m_dialog->amountInput()->text(), QString());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(m_dialog->amountInput()->text(), QStringLiteral("1500"));
    // Selects the 1500 that Alt+F filled in, so the next keys replace it; otherwise they would be
    // added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->payFullButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->paymentDateField()->lineEdit());
    QCOMPARE(m_dialog->paymentDateField()->lineEdit()->text(), QStringLiteral("10/03/2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // Day and month may be typed without leading zeros. The date lies two days before the clock's
    // day, which shows that the booking uses the entered date and not today.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8/3/2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->methodBox());
    // Two steps down lead from Cash past UPI to Card, which is stored as CARD.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(m_dialog->methodBox()->currentText(), QStringLiteral("Card"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->notesInput()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Slip 77"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->reminderDateField()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("22/03/2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->cancelButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->collectButton());
    QCOMPARE(m_dialog->collectButton()->text(), QStringLiteral("Collect ₹1,000.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_completed, 1);
    // 1000 is split into 500 for each bill. Both rows carry the same method, note and date from
    // the single entry.
    QCOMPARE(paymentRows(), (QStringList{QStringLiteral("%1 500 CARD Slip 77 2025-03-08").arg(customer.bills.at(0)),
                                         QStringLiteral("%1 500 CARD Slip 77 2025-03-08").arg(customer.bills.at(1))}));
    QCOMPARE(billState(customer.bills.at(0)), QStringLiteral("500 0 PAID -"));
    QCOMPARE(billState(customer.bills.at(1)), QStringLiteral("500 200 PARTIAL 2025-03-22"));
    // What the customer still owes is what the bills and the opening balance still show.
    m_payments->loadPendingBills(customer.customer);
    // The second bill still owes 200 and the opening balance 300, together the 500 that remains of
    // 1500 after paying 1000. The sum only works out because the opening balance is in the pending
    // list like a bill.
    double stillListed = 0;
    for (const PendingBill &bill : m_payments->pendingBills())
        stillListed += bill.balance;
    QCOMPARE(balanceOf(customer.customer), 500.0);
    QCOMPARE(stillListed, 500.0);
}

STONEWICK_GUI_TEST_MAIN(PaymentDialogTest)
#include "tst_PaymentDialog.moc"
