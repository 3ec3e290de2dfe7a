// The invoices screen through its real widgets: search, the date and customer-type filters and the
// headings' sort order with the count and the total under the table; what each row offers by its
// status; reminders; deleting with and without the stock and what becomes of the money paid; and
// viewing, printing, saving, editing and collecting from a row.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/LedgerChecks.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/ui/ViewDriving.h"

#include "app/ChangeHub.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/DateField.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ViewHeader.h"
#include "customers/ui/PaymentDialog.h"
#include "documents/ui/InvoicePreview.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/SalesStore.h"
#include "sales/ui/DocumentSummaryDialog.h"
#include "sales/ui/InvoiceCancelDialog.h"
#include "sales/ui/InvoiceDeleteDialog.h"
#include "sales/ui/InvoiceEditorDialog.h"
#include "sales/ui/InvoicesView.h"

#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

// Carries database ids alone, so it can be copied freely, but the ids mean something just in the
// database that makeShop() filled. Zero stands for a record not yet made.
struct Shop
{
    qint64 tile = 0;
    qint64 main = 0;
    qint64 annex = 0;
    qint64 mehta = 0;  // owes on invoice "2"
    qint64 patel = 0;  // paid invoice "9" from an advance of 800
    qint64 shah = 0;   // invoice "10", part paid in cash
    qint64 two = 0;    // Mehta, 2 boxes from Main, unpaid
    qint64 nine = 0;   // Patel, 1 box from Annex, paid from credit
    qint64 ten = 0;    // Shah, 3 boxes from Main, 500 paid in cash
    // 1 box from Main, its 500 paid at the sale.
    qint64 walkInPaid = 0;
    // 1 box from Annex, nothing paid. With the other four sales of 1,000, 500, 1,500 and 500 this
    // brings the total to 4,000.
    qint64 walkInOwing = 0;
};

// One line at 500 a box, taken whole from a single godown, so the allocation equals the quantity
// and the bill is simply quantity × 500.
SaleItemInput boxes(qint64 product, double quantity, qint64 godown)
{
    SaleItemInput item;
    item.productId = product;
    item.quantity = quantity;
    item.unitPrice = 500;
    item.godownAllocations = QList<AllocationInput>{{godown, quantity}};
    return item;
}

// Stores a sale with one line and returns its id. Without a customer it becomes a walk-in sale.
// The date decides the place in the list, so the order of the calls need not follow it.
qint64 sell(SalesStore &sales, std::optional<qint64> customer, const QString &date, SaleItemInput item, double paid,
            const QString &number = {})
{
    SaleInput input;
    input.customerId = customer;
    input.saleDate = date;
    input.items = {std::move(item)};
    input.paid = paid;
    const qint64 id = sales.createSale(input);
    // The number is written over the one the store gave, which keeps the tests free of generated
    // numbers. This touches the sale alone: the series' own counter stays where the store left it,
    // and makeLatest() moves it when a test needs that.
    if (!number.isEmpty())
        executeNonQuery(QStringLiteral("UPDATE sales SET invoice_number = ? WHERE id = ?"), {number, id});
    return id;
}

// Builds the five invoices that the tests count on. The stock has to be in before the sales draw
// on it; afterwards Main holds 20 − 2 − 3 − 1 = 14 and Annex 10 − 1 − 1 = 8. Changing a quantity,
// a date or a payment here shifts the expected values in several tests.
Shop makeShop(Notifier &notifier)
{
    CatalogueFixture catalogue(notifier);
    Shop shop;
    NewProduct tile;
    tile.designNo = QStringLiteral("T-100");
    tile.categoryId = 1;
    tile.price = 500;
    shop.tile = catalogue.product(tile);
    shop.main = catalogue.godown(QStringLiteral("Main"));
    shop.annex = catalogue.godown(QStringLiteral("Annex"));
    catalogue.stockIn(shop.tile, shop.main, 20);
    catalogue.stockIn(shop.tile, shop.annex, 10);
    // A negative balance is money held for the customer, a positive one is money owed. Patel's
    // −800 is therefore an advance.
    const auto customer = [](const QString &name, double balance) {
        return executeNonQuery(QStringLiteral("INSERT INTO customers (name, balance) VALUES (?, ?)"), {name, balance})
            .lastInsertId;
    };
    shop.mehta = customer(QStringLiteral("Mehta Builders"), 0);
    shop.patel = customer(QStringLiteral("Patel Contractors"), -800);
    shop.shah = customer(QStringLiteral("Shah Interiors"), 0);
    SalesStore sales(notifier);
    shop.two = sell(sales, shop.mehta, QStringLiteral("2025-03-10T06:30:00.000Z"), boxes(shop.tile, 2, shop.main), 0,
                    QStringLiteral("2"));
    // Nothing is paid at the sale, yet it ends up PAID: the 500 comes out of the advance, which
    // moves the balance from −800 to −300.
    shop.nine = sell(sales, shop.patel, QStringLiteral("2025-03-11T06:30:00.000Z"), boxes(shop.tile, 1, shop.annex), 0,
                     QStringLiteral("9"));
    shop.ten = sell(sales, shop.shah, QStringLiteral("2025-03-12T06:30:00.000Z"), boxes(shop.tile, 3, shop.main), 500,
                    QStringLiteral("10"));
    // On the same day as invoice "2" but at a later hour, so the newest-first order between the
    // two depends on the time and not just the date.
    shop.walkInPaid = sell(sales, std::nullopt, QStringLiteral("2025-03-10T09:00:00.000Z"),
                           boxes(shop.tile, 1, shop.main), 500, QStringLiteral("walking-11111"));
    shop.walkInOwing = sell(sales, std::nullopt, QStringLiteral("2025-03-09T09:00:00.000Z"),
                            boxes(shop.tile, 1, shop.annex), 0, QStringLiteral("walking-22222"));
    return shop;
}

// The listed invoice numbers, top to bottom.
QStringList numbers(InvoicesView *view)
{
    QStringList listed;
    for (int row = 0; row < view->invoiceRegister().rowCount(); ++row)
        listed.append(view->saleAt(row)->invoiceNumber);
    return listed;
}

// Finds the row that shows a sale now, or −1 when the sale is not listed, for instance because a
// filter hides it. Rows move with sorting, filtering and reloading, so the tests look them up
// afresh instead of keeping a number.
int rowOf(InvoicesView *view, qint64 saleId)
{
    for (int row = 0; row < view->invoiceRegister().rowCount(); ++row) {
        if (view->saleAt(row)->id == saleId)
            return row;
    }
    return -1;
}

// Clicks in the header's viewport, because that is the widget that receives the mouse. The section
// position already allows for scrolling, and a few pixels inwards the click falls on the heading
// and not on the border that resizes it.
void clickHeading(InvoicesView *view, int column)
{
    QHeaderView *header = view->table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// Makes the sale's row current and gives the table the keyboard, so that the next key acts on that
// row. The window must be active first, or the focus check fails. A failed check here returns from
// this helper only, not from the calling test.
void focusRow(InvoicesView *view, qint64 saleId)
{
    view->table()->setFocus();
    view->table()->setCurrentIndex(view->table()->model()->index(rowOf(view, saleId), 0));
    QCOMPARE(QApplication::focusWidget(), view->table());
}

// Reads the stored date past the view, so a test can tell what was saved from what is displayed.
// No reminder gives an empty string.
QString reminderOf(qint64 saleId)
{
    return executeQuery(QStringLiteral("SELECT reminder_date FROM sales WHERE id = ?"), {saleId})
        .first()
        .first()
        .toString();
}

// Makes the invoice the latest of the plain series: the one a same-day mistake may delete.
void makeLatest(qint64 saleId)
{
    // The number is cast because it is stored as text while the counter is numeric: for invoice
    // "10" the counter becomes 10. It suits the plain numbers "2", "9" and "10", not the
    // "walking-" ones.
    executeNonQuery(
        QStringLiteral("UPDATE invoice_series SET last_number = "
                       "(SELECT CAST(invoice_number AS INTEGER) FROM sales WHERE id = ?) WHERE prefix = ''"),
        {saleId});
}

// Above zero the customer owes, below zero they have an advance.
double balanceOf(qint64 customer)
{
    return executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer})
        .first()
        .first()
        .toDouble();
}

} // namespace

class InvoicesViewTest : public QObject
{
    Q_OBJECT

public:
    explicit InvoicesViewTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test calls init() and cleanup() by name around every test function, and around each data
    // row, so no test sees another's invoices.
    void init();
    void cleanup();
    void searchAndFiltersWithCountAndTotal();
    void headingsSortAsClicked();
    void rowsOfferWhatTheirStatusAllows();
    void remindersAreSetAndClearedFromTheRow();
    void deleteWithOrWithoutTheStock_data();
    void deleteWithOrWithoutTheStock();
    void deleteSaysWhatBecomesOfTheMoney();
    void cancelAsksForAReasonAndMarksTheRow();
    void rowActionsOpenTheirDialogs();
    void deletedCustomerShowsAsUnknown();
    void editorAsksBeforeChangesGo();

private:
    // The view belongs to the calling test and is destroyed when that function returns, before
    // cleanup() takes the database away.
    std::unique_ptr<InvoicesView> makeView();

    std::unique_ptr<ScratchDatabase> m_database;
    // One object serves the whole run, so messages would pile up from test to test if init() did
    // not clear them.
    RecordingNotifier m_notifier;
    // Unlike the database it is not renewed between tests, so whatever a view stores in it is
    // there for the next one.
    TemporaryKeyValueStore m_storage;
    Shop m_shop;
};

// The order matters: the shop needs the database, and the messages are cleared last so that those
// from building the shop do not count. Tests compare the success messages with an exact list.
void InvoicesViewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_shop = makeShop(m_notifier);
    m_notifier.clear();
}

void InvoicesViewTest::cleanup()
{
    m_database.reset();
}

// Makes a view on the present state of the database, so SQL meant to be seen from the start has to
// run before it. The window is activated because the focus checks and the key presses depend on
// that, and the same storage fills both storage places of the context.
std::unique_ptr<InvoicesView> InvoicesViewTest::makeView()
{
    auto view = std::make_unique<InvoicesView>(ViewContext{m_notifier, m_storage, m_storage});
    view->resize(1400, 800);
    view->show();
    QApplication::setActiveWindow(view.get());
    return view;
}

void InvoicesViewTest::searchAndFiltersWithCountAndTotal()
{
    auto view = makeView();
    QCOMPARE(view->header()->title(), QStringLiteral("Invoices"));
    QCOMPARE(view->header()->subtitle(), QStringLiteral("View, edit, print, and manage all invoices"));
    // Newest first; every invoice counted and summed.
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("10"), QStringLiteral("9"),
                                                QStringLiteral("walking-11111"), QStringLiteral("2"),
                                                QStringLiteral("walking-22222")}));
    QCOMPARE(view->showingLabel()->text(), QStringLiteral("Showing 5 of 5 Invoices"));
    // 1,000 + 500 + 1,500 + 500 + 500, paid or not: the label sums what was billed, not what is
    // owed.
    QCOMPARE(view->totalValueLabel()->text(), QStringLiteral("Total Value: ₹4,000.00"));
    // The test has not set the focus itself. The view must place it in the search field, which may
    // happen a little after showing, hence the wait.
    QTRY_COMPARE(QApplication::focusWidget(), view->searchInput()->lineEdit());

    // "walk" finds the walk-in invoices, by their buyer's name and by their numbers.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("WALK"));
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("walking-11111"), QStringLiteral("walking-22222")}));
    QCOMPARE(view->table()->model()->index(0, InvoicesView::CustomerName).data().toString(),
             QStringLiteral("Walk-in Customer"));
    // The second number stays at the 5 invoices on record, while the first number and the value
    // follow the search: two walk-in bills of 500.
    QCOMPARE(view->showingLabel()->text(), QStringLiteral("Showing 2 of 5 Invoices"));
    QCOMPARE(view->totalValueLabel()->text(), QStringLiteral("Total Value: ₹1,000.00"));

    // A customer's name in part, any case.
    view->searchInput()->lineEdit()->clear();
    // The text begins inside "Shah" and runs over the space into "Interiors", so the search has to
    // match anywhere in the name and treat the words as one text.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("hah int"));
    QCOMPARE(numbers(view.get()), QStringList{QStringLiteral("10")});
    // Adds to what is already typed, making "hah intx", which matches nothing.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("x"));
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), QStringLiteral("No invoices found"));
    QCOMPARE(view->showingLabel()->text(), QStringLiteral("Showing 0 of 5 Invoices"));
    QCOMPARE(view->totalValueLabel()->text(), QStringLiteral("Total Value: ₹0.00"));
    // The search has to go before the customer type is tried, since the filters narrow the list
    // together.
    view->searchInput()->lineEdit()->clear();

    // Registered customers only, chosen with the arrow keys.
    QVERIFY(chooseByArrowKeys(view->customerTypeBox(), QStringLiteral("Registered")));
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("2")}));
    QVERIFY(chooseByArrowKeys(view->customerTypeBox(), QStringLiteral("Walk-in")));
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("walking-11111"), QStringLiteral("walking-22222")}));
    QVERIFY(chooseByArrowKeys(view->customerTypeBox(), QStringLiteral("All Customers")));

    // A day typed in the date field: the sales stored with that date; "Clear Date" lifts it.
    QVERIFY(!view->clearDateButton()->isVisible());
    view->dateField()->lineEdit()->setFocus();
    QTest::keyClicks(view->dateField()->lineEdit(), QStringLiteral("10/03/2025"));
    // Both sales of 10 March are found, at 06:30 and at 09:00, so the time of day plays no part in
    // the match.
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("walking-11111"), QStringLiteral("2")}));
    QVERIFY(view->clearDateButton()->isVisible());
    QCOMPARE(view->showingLabel()->text(), QStringLiteral("Showing 2 of 5 Invoices"));
    // The button is reached and pressed with the keyboard alone: Tab leaves the date field, and
    // Space presses the button once it has the focus.
    QTest::keyClick(view->dateField()->lineEdit(), Qt::Key_Tab);
    QVERIFY(tabTo(view->clearDateButton()));
    QTest::keyClick(view->clearDateButton(), Qt::Key_Space);
    QCOMPARE(numbers(view.get()).size(), 5);
    QVERIFY(!view->clearDateButton()->isVisible());
    QVERIFY(view->dateField()->isEmpty());
}

// Each click goes on from the sorting the previous one left, so the steps cannot be reordered
// freely. A new column starts ascending, and a second click on the same one reverses it.
void InvoicesViewTest::headingsSortAsClicked()
{
    auto view = makeView();
    // Invoice numbers in natural order, walk-in numbers after the numeric ones; again: descending.
    clickHeading(view.get(), InvoicesView::InvoiceNo);
    // As plain text "10" would come before "2" and "9"; natural order compares the numbers by
    // value.
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10"),
                                                QStringLiteral("walking-11111"), QStringLiteral("walking-22222")}));
    QCOMPARE(view->table()->horizontalHeader()->sortIndicatorSection(), int(InvoicesView::InvoiceNo));
    QCOMPARE(view->table()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeading(view.get(), InvoicesView::InvoiceNo);
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("walking-22222"), QStringLiteral("walking-11111"),
                                                QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("2")}));
    QCOMPARE(view->table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Totals ascending (ties newest first is the descending rule; ascending puts the older first).
    clickHeading(view.get(), InvoicesView::Total);
    // Three bills of 500 come first, by date: 9, 10 and 11 March. Then follow 1,000 and 1,500.
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("walking-22222"), QStringLiteral("walking-11111"),
                                                QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("10")}));
    // Customer names, the walk-in buyer among them by the name shown.
    clickHeading(view.get(), InvoicesView::CustomerName);
    // Mehta, Patel, Shah, then "Walk-in Customer" twice, the sale of 9 March ahead of the one of
    // 10 March.
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("10"),
                                                QStringLiteral("walking-22222"), QStringLiteral("walking-11111")}));
    // Status words in text order: PAID, PARTIAL, PENDING.
    clickHeading(view.get(), InvoicesView::Status);
    // Equal statuses again put the older first: PAID has 10 and 11 March, PENDING has 9 and 10
    // March.
    QCOMPARE(numbers(view.get()), (QStringList{QStringLiteral("walking-11111"), QStringLiteral("9"),
                                                QStringLiteral("10"), QStringLiteral("walking-22222"),
                                                QStringLiteral("2")}));
    // The reference does not sort: the order stays.
    const QStringList before = numbers(view.get());
    clickHeading(view.get(), InvoicesView::Reference);
    QCOMPARE(numbers(view.get()), before);
    // The arrow must stay on the Status heading too, or it would claim an order the rows do not
    // have.
    QCOMPARE(view->table()->horizontalHeader()->sortIndicatorSection(), int(InvoicesView::Status));
}

// Compares what the two delegates offer for all five invoices. Offering is what decides whether a
// button or a key acts on a row.
void InvoicesViewTest::rowsOfferWhatTheirStatusAllows()
{
    auto view = makeView();
    struct Expected
    {
        qint64 sale;
        QString status;
        bool collect;
        bool reminder;
    };
    // The last entry is the special case: an unpaid walk-in sale can have a reminder but offers no
    // collecting, although its status is the same as that of invoice "2".
    const QList<Expected> expected{
        {m_shop.two, QStringLiteral("PENDING"), true, true},
        {m_shop.nine, QStringLiteral("PAID"), false, false},
        {m_shop.ten, QStringLiteral("PARTIAL"), true, true},
        {m_shop.walkInPaid, QStringLiteral("PAID"), false, false},
        {m_shop.walkInOwing, QStringLiteral("PENDING"), false, true},
    };
    for (const Expected &row : expected) {
        const QModelIndex index = view->table()->model()->index(rowOf(view.get(), row.sale), 0);
        QCOMPARE(view->saleAt(index.row())->paymentStatus, row.status);
        QCOMPARE(view->actionsDelegate()->offers(InvoicesView::CollectAction, index), row.collect);
        QCOMPARE(view->reminderDelegate()->offers(InvoicesView::SetReminderAction, index), row.reminder);
        // The cell is blank where a reminder could still be set and shows a dash where it could
        // not, so the two cases can be told apart.
        QCOMPARE(view->table()->model()->index(index.row(), InvoicesView::Reminder).data().toString(),
                 row.reminder ? QString() : QStringLiteral("-"));
        // None is today's latest: each is cancelled, not deleted.
        QVERIFY(!view->actionsDelegate()->offers(InvoicesView::DeleteAction, index));
        QVERIFY(view->actionsDelegate()->offers(InvoicesView::CancelAction, index));
    }
    // Collect on a row that does not offer it does nothing.
    focusRow(view.get(), m_shop.walkInOwing);
    // The same key opens the payment dialog on invoice "10", so this shows that a shortcut obeys
    // the same rule as the button.
    QTest::keyClick(view->table(), Qt::Key_F6);
    QVERIFY(!view->paymentDialog()->isVisible());
}

void InvoicesViewTest::remindersAreSetAndClearedFromTheRow()
{
    auto view = makeView();
    focusRow(view.get(), m_shop.two);
    QTest::keyClick(view->table(), Qt::Key_R, Qt::ControlModifier);
    QTRY_VERIFY(view->reminderPopup()->isVisible());
    QCalendarWidget *calendar = view->reminderCalendar();
    // The expected date is counted from the calendar's own starting day, so the test does not
    // depend on the day it is run.
    const QDate start = calendar->selectedDate();
    // Three days on with the arrow keys, taken with Enter.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Right);
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Return);
    QTRY_VERIFY(!view->reminderPopup()->isVisible());
    const QString chosen = start.addDays(3).toString(Qt::ISODate);
    // The database is checked first, then the row with a wait, since the list may catch up with
    // the write a little later.
    QCOMPARE(reminderOf(m_shop.two), chosen);
    QTRY_COMPARE(view->saleAt(rowOf(view.get(), m_shop.two))->reminderDate, chosen);
    const QModelIndex row = view->table()->model()->index(rowOf(view.get(), m_shop.two), 0);
    QVERIFY(view->reminderDelegate()->offers(InvoicesView::ClearReminderAction, row));

    // Cleared with the keys shown in the "×" tooltip.
    QApplication::setActiveWindow(view.get());
    focusRow(view.get(), m_shop.two);
    QTest::keyClick(view->table(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(reminderOf(m_shop.two).isEmpty());
    QTRY_VERIFY(view->saleAt(rowOf(view.get(), m_shop.two))->reminderDate.isEmpty());
    QVERIFY(!view->reminderDelegate()->offers(InvoicesView::ClearReminderAction,
                                              view->table()->model()->index(rowOf(view.get(), m_shop.two), 0)));
}

void InvoicesViewTest::deleteWithOrWithoutTheStock_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<double>("mainAfter");
    QTest::addColumn<QString>("toast");

    // Main held 20, gave 2 to invoice "2", 3 to "10" and 1 to a walk-in: 14 left.
    QTest::newRow("restore") << true << 16.0 << QStringLiteral("Invoice deleted and stock restored");
    QTest::newRow("keep") << false << 14.0 << QStringLiteral("Invoice deleted");
}

void InvoicesViewTest::deleteWithOrWithoutTheStock()
{
    QFETCH(bool, restore);
    QFETCH(double, mainAfter);
    QFETCH(QString, toast);
    // Done before the view is made, so that its rows are judged by the new counter. A sale that is
    // not the latest offers cancelling instead, and the Delete key would open the other dialog.
    makeLatest(m_shop.two);
    auto view = makeView();
    // Deleting and cancelling exclude each other on this row: the latest invoice may be deleted,
    // so cancelling is not offered.
    QVERIFY(!view->actionsDelegate()->offers(InvoicesView::CancelAction,
                                             view->table()->model()->index(rowOf(view.get(), m_shop.two), 0)));
    QCOMPARE(CatalogueFixture::stockOf(m_shop.tile, m_shop.main), 14.0);
    focusRow(view.get(), m_shop.two);
    QTest::keyClick(view->table(), Qt::Key_Delete);
    InvoiceDeleteDialog *dialog = view->deleteDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->title(), QStringLiteral("🗑️ Delete Invoice"));
    QCOMPARE(dialog->questionLabel()->text(),
             QStringLiteral("Are you sure you want to delete this invoice? Please choose how you'd like to handle "
                            "the stock:"));
    // Nothing was paid on it: nothing to say about money.
    QVERIFY(!dialog->paymentsLabel()->isVisible());
    // Restoring the stock is the choice that has the focus at first, so Return alone restores it,
    // and one Tab moves to keeping the stock as it is.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->restoreChoice());
    if (!restore)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), restore ? dialog->restoreChoice() : dialog->keepChoice());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QVERIFY(!dialog->isVisible());
    // Exactly one message, whose wording depends on the choice made.
    QCOMPARE(m_notifier.successes(), QStringList{toast});
    QCOMPARE(CatalogueFixture::count(QStringLiteral("sales")), 4);
    QCOMPARE(CatalogueFixture::stockOf(m_shop.tile, m_shop.main), mainAfter);
    // The choice concerns the stock alone. Mehta's debt of 1,000 disappears in both rows.
    QCOMPARE(balanceOf(m_shop.mehta), 0.0);
    verifyLedgerBalances();
    QTRY_COMPARE(view->invoiceRegister().rowCount(), 4);
    QCOMPARE(view->showingLabel()->text(), QStringLiteral("Showing 4 of 4 Invoices"));

    // The key offers to cancel an invoice that is not the latest; keeping it leaves it as it was.
    QApplication::setActiveWindow(view.get());
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_Delete);
    // The same key on the same table now leads to the other dialog, because it follows what the
    // row offers.
    QVERIFY(!dialog->isVisible());
    InvoiceCancelDialog *cancel = view->cancelDialog();
    QVERIFY(cancel->isVisible());
    QTest::keyClick(cancel, Qt::Key_Escape);
    QVERIFY(!cancel->isVisible());
    QCOMPARE(CatalogueFixture::count(QStringLiteral("sales")), 4);
    QVERIFY(!view->saleAt(rowOf(view.get(), m_shop.ten))->isCancelled());
}

// Covers the two ways money can have reached an invoice, by advance and by cash. They end
// differently on deletion, and the dialog has to say so before the user chooses.
void InvoicesViewTest::deleteSaysWhatBecomesOfTheMoney()
{
    auto view = makeView();
    // "9" was paid from Patel's advance of 800, which stands at 300 now.
    QCOMPARE(balanceOf(m_shop.patel), -300.0);
    makeLatest(m_shop.nine);
    // The counter was changed by SQL behind the open view, so the search is set again before the
    // row is used.
    view->setSearch(QString());
    view->deleteRow(rowOf(view.get(), m_shop.nine));
    InvoiceDeleteDialog *dialog = view->deleteDialog();
    QVERIFY(dialog->paymentsLabel()->isVisible());
    QCOMPARE(dialog->paymentsLabel()->text(),
             QStringLiteral("₹500.00 paid from the customer's advance credit goes back to their advance."));
    QVERIFY(dialog->choose(true));
    // The 500 taken from the advance is given back: −300 − 500 = −800, the balance Patel started
    // with.
    QCOMPARE(balanceOf(m_shop.patel), -800.0);

    // "10": 500 received in cash, which is not given back; the 1,000 still owed leaves the balance.
    QCOMPARE(balanceOf(m_shop.shah), 1000.0);
    makeLatest(m_shop.ten);
    view->setSearch(QString());
    view->deleteRow(rowOf(view.get(), m_shop.ten));
    QCOMPARE(dialog->paymentsLabel()->text(),
             QStringLiteral("₹500.00 received for this invoice is not given back; its payment records are deleted "
                            "with the invoice."));
    QVERIFY(dialog->choose(false));
    // The balance ends at 0 and not at −500: the cash received does not turn into an advance.
    // Passing false also leaves the 3 boxes out of the stock.
    QCOMPARE(balanceOf(m_shop.shah), 0.0);
    verifyLedgerBalances();
}

void InvoicesViewTest::cancelAsksForAReasonAndMarksTheRow()
{
    auto view = makeView();
    QCOMPARE(view->totalValueLabel()->text(), QStringLiteral("Total Value: ₹4,000.00"));
    // "10": 1,500 billed to Shah, 500 of it received in cash.
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_Delete);
    InvoiceCancelDialog *dialog = view->cancelDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->title(), QStringLiteral("Cancel Invoice"));
    QVERIFY(dialog->subjectLabel()->text().startsWith(QStringLiteral("Invoice 10 stays in the records")));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->reasonInput()->lineEdit());

    // No reason, no cancelling: said at the field.
    QTest::keyClick(dialog->reasonInput()->lineEdit(), Qt::Key_Return);
    // Return without a reason must change nothing: the dialog stays, the message stands at the
    // field and the row is not cancelled.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->reasonInput()->error(), QStringLiteral("Give the reason for cancelling the invoice"));
    QVERIFY(!view->saleAt(rowOf(view.get(), m_shop.ten))->isCancelled());

    QTest::keyClicks(dialog->reasonInput()->lineEdit(), QStringLiteral("Order withdrawn"));
    QTest::keyClick(dialog->reasonInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Invoice 10 cancelled")});
    // Just the 1,000 still owed is taken off. As with deleting, the 500 in cash does not become
    // credit.
    QCOMPARE(balanceOf(m_shop.shah), 0.0);
    // Cancelling has no choice about the stock: the 3 boxes go back to Main, 14 + 3 = 17.
    QCOMPARE(CatalogueFixture::stockOf(m_shop.tile, m_shop.main), 17.0);
    verifyLedgerBalances();

    // Still listed, marked, and neither edited, paid, deleted nor cancelled again; its value left the total.
    QTRY_VERIFY(view->saleAt(rowOf(view.get(), m_shop.ten))->isCancelled());
    const QModelIndex row = view->table()->model()->index(rowOf(view.get(), m_shop.ten), 0);
    QCOMPARE(view->table()->model()->index(row.row(), InvoicesView::Status).data().toString(),
             QStringLiteral("CANCELLED"));
    for (const int action : {InvoicesView::EditAction, InvoicesView::CollectAction, InvoicesView::DeleteAction,
                             InvoicesView::CancelAction})
        QVERIFY2(!view->actionsDelegate()->offers(action, row), qPrintable(QString::number(action)));
    QVERIFY(view->actionsDelegate()->offers(InvoicesView::ViewAction, row));
    QVERIFY(!view->reminderDelegate()->offers(InvoicesView::SetReminderAction, row));
    QCOMPARE(view->showingLabel()->text(), QStringLiteral("Showing 5 of 5 Invoices"));
    // 4,000 − 1,500. The count above still includes the cancelled invoice, so count and value
    // deliberately follow different rules.
    QCOMPARE(view->totalValueLabel()->text(), QStringLiteral("Total Value: ₹2,500.00"));
    // Clears the message about the cancelling, so that what follows belongs to the attempt to
    // edit.
    m_notifier.clear();
    // Called directly, past the delegate that no longer offers editing, to show that the refusal
    // does not rest on the hidden button alone.
    view->editRow(row.row());
    // The editor may not exist yet, since this test has not opened it, so a null pointer counts as
    // not shown.
    QVERIFY(!view->editor() || !view->editor()->isVisible());
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("A cancelled invoice cannot be changed")});

    // Its bill says so at the top and asks for no payment.
    view->viewRow(row.row());
    QVERIFY(view->preview() && view->preview()->isVisible());
    QVERIFY(view->preview()->document().html().contains(QStringLiteral("CANCELLED")));
    view->preview()->requestClose();

    // The document summary counts it as issued and cancelled; its number stays in the series.
    QTest::mouseClick(view->summaryButton(), Qt::LeftButton);
    DocumentSummaryDialog *summary = view->summaryDialog();
    QVERIFY(summary->isVisible());
    // March 2025 contains all five sales of the shop.
    summary->setPeriod(QDate(2025, 3, 1), QDate(2025, 3, 31));
    QTableWidget *table = summary->table();
    QCOMPARE(table->rowCount(), 2);
    // Reads a whole row as text. The table pointer is captured by value, and a cell without an
    // item would crash here, so each column must be filled.
    const auto rowText = [table](int row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells.append(table->item(row, column)->text());
        return cells;
    };
    // The series with its first and last number, then 3 issued, 1 cancelled and 2 left. Invoice
    // "10" is still the last number although it is cancelled.
    QCOMPARE(rowText(0), (QStringList{QStringLiteral("Numbers without prefix"), QStringLiteral("2"),
                                      QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("1"),
                                      QStringLiteral("2")}));
    QCOMPARE(rowText(1), (QStringList{QStringLiteral("walking-"), QStringLiteral("walking-11111"),
                                      QStringLiteral("walking-22222"), QStringLiteral("2"), QStringLiteral("0"),
                                      QStringLiteral("2")}));
    // A period that ends before it begins empties the table and explains why, instead of leaving
    // the earlier figures standing.
    summary->setPeriod(QDate(2025, 3, 31), QDate(2025, 3, 1));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(summary->message()->text(), QStringLiteral("Choose a period whose last day is not before its first."));
}

// Goes through the row's keys one after another on a single view. Each dialog is hidden and the
// window made active again before the next key, because focusRow() needs the activation.
void InvoicesViewTest::rowActionsOpenTheirDialogs()
{
    auto view = makeView();
    // Enter shows the invoice.
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_Return);
    QVERIFY(view->preview() && view->preview()->isVisible());
    QCOMPARE(view->preview()->document().data().sale.invoiceNumber, QStringLiteral("10"));
    QCOMPARE(view->preview()->document().data().lines.size(), 1);
    view->preview()->hide();

    // Ctrl+D: the bill is saved as a PDF by itself in the download folder.
    QApplication::setActiveWindow(view.get());
    focusRow(view.get(), m_shop.two);
    QTest::keyClick(view->table(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(view->preview() && view->preview()->isVisible());
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The file name is taken from the preview itself, so the test follows whatever naming rule the
    // bill uses.
    const QString bill = QDir(downloads).filePath(view->preview()->billFileName());
    // Writing the PDF does not finish within the key press, hence the wait of up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(bill), 10000);
    view->preview()->hide();

    // Ctrl+E opens the editor on the row's invoice.
    QApplication::setActiveWindow(view.get());
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(view->editor()->isVisible());
    // The editor must hold the sale of the focused row, and not merely be open.
    QCOMPARE(view->editor()->edit().saleId(), m_shop.ten);
    view->editor()->hide();

    // F6 collects the rest of "10" (1,000) through the payment dialog, for that bill alone.
    QApplication::setActiveWindow(view.get());
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_F6);
    PaymentDialog *dialog = view->paymentDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->bills().size(), 1);
    // 1,500 billed less 500 paid at the sale.
    QCOMPARE(dialog->totalPending(), 1000.0);
    QTRY_COMPARE(QApplication::focusWidget(), dialog->amountInput()->lineEdit());
    // No amount is typed. Alt+F followed by Return pays the whole 1,000, which the balance of 0
    // and the PAID status confirm.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(dialog->amountInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(balanceOf(m_shop.shah), 0.0);
    QTRY_COMPARE(view->saleAt(rowOf(view.get(), m_shop.ten))->paymentStatus, QStringLiteral("PAID"));
    QVERIFY(!view->actionsDelegate()->offers(InvoicesView::CollectAction,
                                             view->table()->model()->index(rowOf(view.get(), m_shop.ten), 0)));
}

void InvoicesViewTest::deletedCustomerShowsAsUnknown()
{
    // Deleting a customer who has invoices keeps the record, marked inactive.
    executeNonQuery(QStringLiteral("UPDATE customers SET active = 0 WHERE id = ?"), {m_shop.mehta});
    auto view = makeView();
    const int row = rowOf(view.get(), m_shop.two);
    QCOMPARE(view->table()->model()->index(row, InvoicesView::CustomerName).data().toString(),
             QStringLiteral("Unknown"));
    // The search works on the name shown: "unk" finds the invoice although the customer's record
    // still says Mehta Builders.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("unk"));
    QCOMPARE(numbers(view.get()), QStringList{QStringLiteral("2")});
    // Collecting is still offered: the customer still owes it.
    QVERIFY(view->actionsDelegate()->offers(InvoicesView::CollectAction, view->table()->model()->index(0, 0)));

    // The editor shows the invoice's customer as such and keeps it on saving.
    view->editRow(0);
    InvoiceEditorDialog *editor = view->editor();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->customerBox()->currentText(), QStringLiteral("Unknown"));
    // Nothing was edited, and saving must still succeed. The danger tested is that the placeholder
    // name replaces the link, which would leave the sale without its customer.
    QVERIFY(editor->save());
    QCOMPARE(executeQuery(QStringLiteral("SELECT customer_id FROM sales WHERE id = ?"), {m_shop.two})
                 .first()
                 .first()
                 .toLongLong(),
             m_shop.mehta);
}

void InvoicesViewTest::editorAsksBeforeChangesGo()
{
    auto view = makeView();
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_E, Qt::ControlModifier);
    InvoiceEditorDialog *editor = view->editor();
    QVERIFY(editor->isVisible());
    // Stands ready to answer "no" to a message box and keeps the texts it was shown. It is set up
    // before the first Escape, so that an unexpected question would be recorded.
    MessageBoxAnswer answer(MessageBoxAnswer::No);

    // Nothing changed: Escape closes without a question.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(answer.texts().isEmpty());

    // A new price: Escape asks; "no" keeps the editor and the price, "yes" lets both go.
    QApplication::setActiveWindow(view.get());
    focusRow(view.get(), m_shop.ten);
    QTest::keyClick(view->table(), Qt::Key_E, Qt::ControlModifier);
    // Fetched after the editor was opened again, so the pointer belongs to the line widgets now on
    // display.
    QLineEdit *price = editor->lineWidgets(0).price;
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("450"));
    QVERIFY(editor->hasChanges());
    QTest::keyClick(price, Qt::Key_Escape);
    // Exactly one question is on record, which also shows that the first closing asked nothing.
    QTRY_COMPARE(answer.texts(), QStringList{QStringLiteral("Discard your changes to this invoice?")});
    QVERIFY(editor->isVisible());
    QCOMPARE(price->text(), QStringLiteral("450"));
    answer.setAnswer(MessageBoxAnswer::Yes);
    // The answer is switched first. cancel() reports by its result whether the editor was allowed
    // to close.
    QVERIFY(editor->cancel());
    QVERIFY(!editor->isVisible());
    // The typed 450 must not have reached the database: the line still has the 500 it was billed
    // at.
    QCOMPARE(executeQuery(QStringLiteral("SELECT unit_price FROM sale_items WHERE sale_id = ?"), {m_shop.ten})
                 .first()
                 .first()
                 .toDouble(),
             500.0);
}

STONEWICK_GUI_TEST_MAIN(InvoicesViewTest)
#include "tst_InvoicesView.moc"
