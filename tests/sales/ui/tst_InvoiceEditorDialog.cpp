// One editing session of a stored invoice through the real widgets, with the keyboard and the mouse,
// and what the database holds after it is saved: the lines, the stock taken and the customer's balance.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/TextArea.h"
#include "catalogue/ProductStore.h"
#include "customers/CustomerStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"
#include "sales/LinePricing.h"
#include "sales/SalesStore.h"
#include "sales/ui/InvoiceEditorDialog.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/DeliverySection.h"
#include "sales/ui/SlabEditorDialog.h"
#include "sales/ui/StateSelect.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Adds one product to the shop and returns its id, which the sale items, the stock calls and the
// queries use from then on. The name must be plain Latin-1 text, because it is widened with
// QLatin1String.
qint64 productOf(CatalogueFixture &shop, const char *designNo, qint64 category, double price)
{
    NewProduct product;
    product.designNo = QLatin1String(designNo);
    product.categoryId = category;
    product.price = price;
    product.quantityPerBox = 1;
    return shop.product(product);
}

// Replaces a field's text the way a user would. Selecting the old text first matters, because
// otherwise "4" typed into a field holding 10 would be inserted beside the old digits. Key events
// also make the line edit emit textEdited, which setText() does not.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Flattens a stored line into one string, so that a whole list of lines is compared in one step
// and a mismatch shows the values side by side. A NULL column comes out as nothing after its "=",
// as in "area=" for tiles.
QString itemRow(const DatabaseRow &row)
{
    // The values go into a single arg() call, which substitutes them in one pass. With chained
    // calls a "%1" inside a stored text would itself be taken for a placeholder.
    return QStringLiteral("%1 qty=%2 price=%3 total=%4 area=%5 sizes=%6 cut=%7")
        .arg(row.value(QStringLiteral("design_no")).toString(), row.value(QStringLiteral("quantity")).toString(),
             row.value(QStringLiteral("unit_price")).toString(), row.value(QStringLiteral("total")).toString(),
             row.value(QStringLiteral("area")).toString(), row.value(QStringLiteral("slab_sizes")).toString(),
             row.value(QStringLiteral("cutting_type")).toString());
}

} // namespace

class InvoiceEditorDialogTest : public QObject
{
    Q_OBJECT

public:
    explicit InvoiceEditorDialogTest(TestEnvironment &) {}

private Q_SLOTS:
    void editingSessionIsWrittenToTheBooks();
    // Qt Test pairs this slot with the test by its name plus "_data", so the two must be renamed
    // together.
    void deliveryIsKeptUnlessChanged_data();
    void deliveryIsKeptUnlessChanged();
};

// Bills an invoice through the store, edits its lines, sizes and payment in the dialog, and then
// reads the tables directly, so the final checks do not depend on what the dialog displays.
void InvoiceEditorDialogTest::editingSessionIsWrittenToTheBooks()
{
    // Comes before the fixture and the stores, which are given no database handle of their own.
    // Locals are destroyed in reverse order, so the database also outlives them.
    ScratchDatabase database;
    RecordingNotifier notifier;
    CatalogueFixture shop(notifier);
    const qint64 first = shop.godown(QStringLiteral("Main"));
    const qint64 second = shop.godown(QStringLiteral("Yard"));
    const qint64 tiles = productOf(shop, "T-100", 1, 500);
    const qint64 marble = productOf(shop, "Statuario", 2, 100);
    const qint64 otherTiles = productOf(shop, "T-200", 1, 300);
    shop.stockIn(tiles, first, 10);
    shop.stockIn(tiles, second, 10);
    shop.stockIn(otherTiles, first, 5);
    const qint64 customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Mehta Builders')")).lastInsertId;

    // The invoice as it was billed: 10 boxes from two godowns, and marble of two sizes at 18 % GST.
    SalesStore sales(notifier);
    SaleItemInput boxes;
    boxes.productId = tiles;
    boxes.quantity = 10;
    boxes.unitPrice = 500;
    // The two allocations add up to the quantity of 10. They leave 5 of the 10 boxes in each
    // godown, the starting point for the stock checks at the end.
    boxes.godownAllocations = QList<AllocationInput>{{first, 5}, {second, 5}};
    SaleItemInput slabs;
    slabs.productId = marble;
    slabs.quantity = 3;
    slabs.unitPrice = 100;
    slabs.unitType = QStringLiteral("SQFT");
    // 48 × 30 inches is 10 sq.ft, twice that is 20, and 36 × 24 adds 6, which makes 26. At 100 per
    // sq.ft the line comes to 2,600.
    slabs.area = 26;
    slabs.slabSizes = QList<SlabSize>{LinePricing::slabSize(48, 30, 2, true), LinePricing::slabSize(36, 24, 1, true)};
    SaleInput input;
    input.customerId = customer;
    input.saleDate = QStringLiteral("2025-03-10T06:30:00.000Z");
    input.items = {boxes, slabs};
    // 5,000 for tiles and 2,600 for marble make 7,600, so the tax is 1,368 and the bill 8,968. It
    // is given as an amount with no rate beside it, yet the editor has to name the 18 % rate when
    // it opens.
    input.tax = 7600 * 0.18;
    input.paid = 2000;
    const qint64 saleId = sales.createSale(input);
    QCOMPARE(CatalogueFixture::stockOf(tiles, first), 5.0);

    QWidget window;
    window.resize(1100, 700);
    window.show();
    // focusWidget() reports a widget only while its window is active, so the focus check after
    // opening relies on this.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ProductStore products(notifier);
    CustomerStore customers(notifier);
    GstRateStore gstRates(notifier);
    CuttingTypeStore cuttingTypes(notifier);
    // The stores are filled before the editor opens, since its boxes and its product list draw on
    // them.
    products.loadProducts();
    customers.loadCustomers();
    gstRates.loadGSTRates();
    cuttingTypes.loadCuttingTypes();
    auto *editor = new InvoiceEditorDialog(sales, products, customers, gstRates, cuttingTypes, &window);
    QSignalSpy saved(editor, &InvoiceEditorDialog::saved);

    // An id with no sale behind it must be refused by the return value, with the dialog left
    // hidden.
    QVERIFY(!editor->openFor(saleId + 100));
    QVERIFY(!editor->isVisible());
    QVERIFY(editor->openFor(saleId));
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(QApplication::focusWidget(), editor->customerBox());
    QCOMPARE(editor->customerBox()->currentText(), QStringLiteral("Mehta Builders"));
    QCOMPARE(editor->gstBox()->currentText(), QStringLiteral("GST 18% (18%)"));
    QCOMPARE(editor->lineRowCount(), 2);
    QCOMPARE(editor->lineWidgets(0).godowns->text(), QStringLiteral("Main: 5, Yard: 5"));
    // A line with slab sizes takes its count from those sizes, so it shows the quantity as text in
    // place of an input. isVisibleTo() asks about the widget relative to the editor, not about the
    // whole window being on screen.
    QVERIFY(!editor->lineWidgets(1).quantity->isVisibleTo(editor));
    QCOMPARE(editor->lineWidgets(1).quantityText->text(), QStringLiteral("3 slab"));
    QVERIFY(editor->lineWidgets(1).details->text().contains(QStringLiteral("26.00 sq.ft")));

    // Tiles: 4 boxes typed, then two more with "+"; the godowns follow in proportion.
    retype(editor->lineWidgets(0).quantity, QStringLiteral("4"));
    // Half from each godown before, half from each now: 4 × 5/10 = 2.
    QCOMPARE(editor->lineWidgets(0).godowns->text(), QStringLiteral("Main: 2, Yard: 2"));
    QTest::mouseClick(editor->lineWidgets(0).plus, Qt::LeftButton);
    QTest::mouseClick(editor->lineWidgets(0).plus, Qt::LeftButton);
    QCOMPARE(editor->lineWidgets(0).quantity->text(), QStringLiteral("6"));
    QCOMPARE(editor->lineWidgets(0).godowns->text(), QStringLiteral("Main: 3, Yard: 3"));
    QVERIFY(!editor->lineWidgets(0).fromOthers->isVisibleTo(editor));
    retype(editor->lineWidgets(0).price, QStringLiteral("450"));
    QCOMPARE(editor->lineWidgets(0).total->text(), QStringLiteral("₹2,700.00"));

    // Marble: the smaller size goes, a cutting type is named.
    QTest::mouseClick(editor->lineWidgets(1).editSizes, Qt::LeftButton);
    SlabEditorDialog *slab = editor->slabDialog();
    QTRY_VERIFY(slab->isVisible());
    QCOMPARE(slab->sizesTable()->rowCount(), 2);
    // Row 1 is the 36 × 24 size, the second one billed, and column 4 holds the row's remove
    // button. The table is zero-based, so the 48 × 30 row stays.
    QTest::mouseClick(qobject_cast<QToolButton *>(slab->sizesTable()->cellWidget(1, 4)), Qt::LeftButton);
    QCOMPARE(slab->sizesTable()->rowCount(), 1);
    QTest::keyClicks(slab->cuttingTypeInput()->lineEdit(), QStringLiteral("Mandir"));
    // What remains is 20 sq.ft at 100. The single slab of 6 sq.ft took its 600 with it.
    QCOMPARE(slab->calculatedTotalLabel()->text(), QStringLiteral("₹2,000.00"));
    QTest::mouseClick(slab->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!slab->isVisible());
    QCOMPARE(editor->lineWidgets(1).quantityText->text(), QStringLiteral("2 slab"));
    QVERIFY(editor->lineWidgets(1).details->text().contains(QStringLiteral("20.00 sq.ft (Mandir)")));

    // A product added from the line dialog, its boxes from the godown holding it.
    QTest::mouseClick(editor->addProductButton(), Qt::LeftButton);
    LineEntryDialog *lines = editor->lineDialog();
    QTRY_VERIFY(lines->isVisible());
    QCOMPARE(lines->variant(), LineEntryDialog::Variant::Invoice);
    chooseByKeyboard(lines->productSelect(), QStringLiteral("T-200"));
    // Lets events still queued from the product choice run, then makes the window active again,
    // before the godown fields are read and typed into.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    // T-200 was stocked in one godown, so one field is offered, where T-100 would have two.
    QCOMPARE(lines->godownFields().size(), 1);
    QTest::keyClicks(lines->godownFields().first(), QStringLiteral("3"));
    QTest::mouseClick(lines->addButton(), Qt::LeftButton);
    QTRY_VERIFY(!lines->isVisible());
    QCOMPARE(editor->lineRowCount(), 3);
    QCOMPARE(editor->lineWidgets(2).total->text(), QStringLiteral("₹900.00"));

    // 2,700 + 2,000 + 900 at 18 %, with 1,000 paid.
    retype(editor->paidInput()->lineEdit(), QStringLiteral("1000"));
    // The tax is 5,600 × 0.18 = 1,008, which gives 6,608, and 1,000 paid leaves 5,608. The labels
    // must follow the typed payment without a save.
    QCOMPARE(editor->subtotalLabel()->text(), QStringLiteral("₹5,600.00"));
    QCOMPARE(editor->totalLabel()->text(), QStringLiteral("₹6,608.00"));
    QCOMPARE(editor->balanceLabel()->text(), QStringLiteral("₹5,608.00"));
    editor->notesInput()->lineEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(editor->notesInput()->lineEdit(), QStringLiteral("Changed at the counter"));
    // Return in the notes field saves and closes the dialog. No button is pressed, and the checks
    // that follow depend on this key alone.
    QTest::keyClick(editor->notesInput()->lineEdit(), Qt::Key_Return);

    QTRY_VERIFY(!editor->isVisible());
    // One save must announce itself once, with the sale's id as the signal's first argument.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().toLongLong(), saleId);
    QVERIFY2(notifier.errors().isEmpty(), qPrintable(notifier.errors().join(QLatin1Char('|'))));

    // Ordering by the line's own id makes the result comparable with the order in the editor: the
    // two billed lines first, the added one last.
    QStringList stored;
    for (const DatabaseRow &row : executeQuery(QStringLiteral("SELECT p.design_no, si.* FROM sale_items si JOIN products p "
                                                              "ON p.id = si.product_id WHERE si.sale_id = ? ORDER BY si.id"),
                                               {saleId}))
        stored.append(itemRow(row));
    // The tile lines have neither area nor sizes. The marble keeps just the 48 × 30 entry, with
    // its area of 20 for both slabs together, and its unit price is still per sq.ft: 20 × 100 =
    // 2,000.
    QCOMPARE(stored, (QStringList{
                         QStringLiteral("T-100 qty=6 price=450 total=2700 area= sizes= cut="),
                         QStringLiteral("Statuario qty=2 price=100 total=2000 area=20 "
                                        "sizes=[{\"area\":20,\"length\":48,\"qty\":2,\"width\":30}] cut=Mandir"),
                         QStringLiteral("T-200 qty=3 price=300 total=900 area= sizes= cut="),
                     }));
    const DatabaseRow sale = executeQuery(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId}).first();
    QCOMPARE(sale.value(QStringLiteral("total")).toDouble(), 6608.0);
    QCOMPARE(sale.value(QStringLiteral("payment_status")).toString(), QStringLiteral("PARTIAL"));
    QCOMPARE(sale.value(QStringLiteral("notes")).toString(), QStringLiteral("Changed at the counter"));
    // Each godown had given 5 boxes and now gives 3, so 2 come back to each: 10 − 3 = 7. T-200
    // goes from 5 to 2 for its new line.
    QCOMPARE(CatalogueFixture::stockOf(tiles, first), 7.0);
    QCOMPARE(CatalogueFixture::stockOf(tiles, second), 7.0);
    QCOMPARE(CatalogueFixture::stockOf(otherTiles, first), 2.0);
    // The edited bill replaces the earlier debt and is not added to it: before the edit 8,968 less
    // 2,000 was owed, and now 6,608 less 1,000.
    QCOMPARE(executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer})
                 .first()
                 .first()
                 .toDouble(),
             5608.0);
    QVERIFY(cuttingTypes.suggestions(QString()).contains(QStringLiteral("Mandir")));
}

// Each row edits at most one of the two delivery fields and names what must be stored for both, so
// a change to one that wiped the other would show.
void InvoiceEditorDialogTest::deliveryIsKeptUnlessChanged_data()
{
    QTest::addColumn<QString>("address"); // typed over the issued one; empty: left alone
    QTest::addColumn<QString>("state");   // chosen instead of the issued one; empty: left alone
    QTest::addColumn<QString>("storedAddress");
    QTest::addColumn<QString>("storedState");
    QTest::addColumn<QString>("heads");
    // 24 is also the state code at the start of the seller's GSTIN, so the 18 % on 1,000 is split
    // into two halves of 90.
    QTest::newRow("left alone") << QString() << QString() << QStringLiteral("Site 4, Vapi") << QStringLiteral("24")
                                << QStringLiteral("CGST 9% ₹90.00 + SGST 9% ₹90.00 (within the state)");
    QTest::newRow("another state") << QString() << QStringLiteral("Maharashtra") << QStringLiteral("Site 4, Vapi")
                                   << QStringLiteral("27") << QStringLiteral("IGST 18% ₹180.00 (to another state)");
    QTest::newRow("another address") << QStringLiteral("Plot 9, Sachin") << QString() << QStringLiteral("Plot 9, Sachin")
                                     << QStringLiteral("24")
                                     << QStringLiteral("CGST 9% ₹90.00 + SGST 9% ₹90.00 (within the state)");
}

// The editor shows the delivery the invoice was issued with; the tax heads follow a new state at
// once, and only a changed delivery is written.
void InvoiceEditorDialogTest::deliveryIsKeptUnlessChanged()
{
    QFETCH(QString, address);
    QFETCH(QString, state);
    QFETCH(QString, storedAddress);
    QFETCH(QString, storedState);
    QFETCH(QString, heads);
    ScratchDatabase database;
    RecordingNotifier notifier;
    // The first two digits of a GSTIN are the state code, here 24. The tax heads are judged
    // against it, so another number here would turn the expected labels round.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', gstin = '24AAACC1206D1ZM'"));
    CatalogueFixture shop(notifier);
    const qint64 marble = productOf(shop, "Statuario", 2, 1000);
    SalesStore sales(notifier);
    SaleItemInput slab;
    slab.productId = marble;
    slab.quantity = 1;
    slab.unitPrice = 1000;
    // No customer is set, and the 1,180 paid covers 1,000 plus 18 %, so no debt plays a part in
    // this test.
    SaleInput input;
    input.saleDate = QStringLiteral("2025-03-10T06:30:00.000Z");
    input.items = {slab};
    input.gstRate = 18;
    input.paid = 1180;
    input.delivery = BillDelivery{QStringLiteral("Site 4, Vapi"), QStringLiteral("24")};
    const qint64 saleId = sales.createSale(input);

    QWidget window;
    window.resize(1100, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    ProductStore products(notifier);
    CustomerStore customers(notifier);
    GstRateStore gstRates(notifier);
    CuttingTypeStore cuttingTypes(notifier);
    products.loadProducts();
    gstRates.loadGSTRates();
    auto *editor = new InvoiceEditorDialog(sales, products, customers, gstRates, cuttingTypes, &window);
    QVERIFY(editor->openFor(saleId));
    DeliverySection *delivery = editor->deliverySection();
    QVERIFY(delivery->isOpen());
    QCOMPARE(delivery->addressInput()->text(), QStringLiteral("Site 4, Vapi"));
    QCOMPARE(delivery->stateSelect()->stateCode(), QStringLiteral("24"));
    // Opening must not count as a change, even though it fills the address and the state.
    QVERIFY(!editor->hasChanges());
    if (!address.isEmpty()) {
        delivery->addressInput()->setFocus();
        delivery->addressInput()->selectAll();
        QTest::keyClicks(delivery->addressInput(), address);
    }
    if (!state.isEmpty())
        chooseByKeyboard(delivery->stateSelect(), state);
    QCOMPARE(editor->taxHeadsLabel()->text(), heads);
    // The same in all three rows: a new state changes how the 180 is labelled, not how much it is.
    QCOMPARE(editor->totalLabel()->text(), QStringLiteral("₹1,180.00"));
    // These two checks have to come before the note is edited. Up to here the delivery is the one
    // thing that may differ, so "has changes" and "carries a delivery" must agree; the note would
    // make the first true in the "left alone" row as well.
    QCOMPARE(editor->hasChanges(), !address.isEmpty() || !state.isEmpty());
    QCOMPARE(editor->edit().update().delivery.has_value(), editor->hasChanges());

    // setText() does not emit textEdited, so the signal is sent by hand to make this count as a
    // user's edit. It gives the save something to write even when the delivery was left alone.
    editor->notesInput()->setText(QStringLiteral("edited"));
    Q_EMIT editor->notesInput()->textEdited(QStringLiteral("edited"));
    QVERIFY(editor->save());
    // No WHERE is needed, as the scratch database holds this one sale.
    const DatabaseRow stored =
        executeQuery(QStringLiteral("SELECT delivery_address, delivery_state_code, inter_state FROM sales")).first();
    QCOMPARE(stored.value(QStringLiteral("delivery_address")).toString(), storedAddress);
    QCOMPARE(stored.value(QStringLiteral("delivery_state_code")).toString(), storedState);
    // The flag follows the stored state: 24 matches the seller and gives 0, 27 gives 1.
    QCOMPARE(stored.value(QStringLiteral("inter_state")).toInt(), storedState == QLatin1String("24") ? 0 : 1);
}

STONEWICK_GUI_TEST_MAIN(InvoiceEditorDialogTest)
#include "tst_InvoiceEditorDialog.moc"
