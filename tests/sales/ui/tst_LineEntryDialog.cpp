// The line entry dialog through its real widgets: the lines it builds for tiles, Kota and marble, the
// godown quantities it offers after what the other lines take, the refusals it shows, the size filter
// and default sizes, its footers, "Complete Sale" from inside it, and a line entered by keyboard alone.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "catalogue/ProductStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/ui/LineEntryDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

// Each test builds products and stock in a scratch database, loads them into a LineEntryDialog
// inside a shown window, and drives the dialog with key presses and mouse clicks. Results are read
// back from the dialog's labels and fields and from its signals, where an added line arrives as a
// SaleLine. init() gives each run, and so each data row, a new database, window and Sale dialog,
// and cleanup() takes them down in reverse. Within a test the order matters: makeDialog() for
// another variant first, then products, stock and existing lines, then open(), then choose(), and
// only then the fields of the chosen product.
Q_DECLARE_METATYPE(LineEntryDialog::Variant)

namespace {

// Category ids put on the products. The dialog picks its sections by them: boxes and "bill by
// sq.ft" for tiles, a list of cut sizes for marble, one length and width with a piece count for
// Kota. The marble test also uses 3, which the dialog labels Granite.
constexpr qint64 tiles = 1;
constexpr qint64 marble = 2;
constexpr qint64 kota = 4;

// Replaces what a field holds with what the user types.
void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // What was typed shows or hides parts of the dialog: let them be laid out as they would be.
    QCoreApplication::processEvents();
}

// Keeps the order of the labels, so a comparison with a list checks the order on screen as well as
// the names.
QStringList texts(const QList<QLabel *> &labels)
{
    QStringList shown;
    for (const QLabel *label : labels)
        shown.append(label->text());
    return shown;
}

} // namespace

// QtTest finds the tests through the meta-object, so each one has to be a private slot. As the
// class with Q_OBJECT lives in a source file, the moc output is included at the end of it. Helpers
// stay outside the slots section, or QtTest would run those without arguments as tests.
class LineEntryDialogTest : public QObject
{
    Q_OBJECT

public:
    explicit LineEntryDialogTest(TestEnvironment &) {}

private Q_SLOTS:
    // QtTest calls init() and cleanup() around each test function and around each row of its data.
    // A slot ending in _data runs before its namesake and supplies those rows, so renaming one of
    // a pair means renaming both.
    void init();
    void cleanup();
    void addsTheLineItWasGiven_data();
    void addsTheLineItWasGiven();
    void godownQuantityIsCutToWhatIsLeft_data();
    void godownQuantityIsCutToWhatIsLeft();
    void slabQtyIsAtLeastOne_data();
    void slabQtyIsAtLeastOne();
    void sizeOfTheProductPrefillsOnlyTheSale_data();
    void sizeOfTheProductPrefillsOnlyTheSale();
    void marbleTakesSizesAndWholeSlabsFromGodowns();
    void tileSizeReadInItsUnit_data();
    void tileSizeReadInItsUnit();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void sizeFilterNarrowsTheProducts();
    void addAndContinueStartsTheNextProductAfresh();
    void completeSaleFromTheDialog_data();
    void completeSaleFromTheDialog();
    void paymentFooterFollowsTheView();
    void invoiceFooter();
    void keyboardOnlyTilesLine();

private:
    // Replaces the Sale dialog that init() made. Whatever was set on the old dialog goes with it,
    // so it is called before products, existing lines or held stock are handed over.
    void makeDialog(LineEntryDialog::Variant variant);
    qint64 addProduct(const QString &designNo, const QString &size, double price, qint64 category, int perBox = 1);
    void loadProducts();
    void open();
    void choose(const QString &designNo);

    // Declared in the order of creation, so that destruction in reverse also takes the window and
    // its dialog before the stores, and the stores before the notifier and the database.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    std::unique_ptr<CatalogueFixture> m_shop;
    std::unique_ptr<CuttingTypeStore> m_cuttingTypes;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child; this is a plain pointer for the tests to work through and
    // must not outlive the window.
    LineEntryDialog *m_dialog = nullptr;
};

// The database comes first, as the fixture and stores work on it. The window is shown, activated
// and waited for before any test sends keys, because focus and visibility checks mean nothing in a
// window that is not up. The size leaves room for the whole dialog, so that its widgets can be
// clicked.
void LineEntryDialogTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_shop = std::make_unique<CatalogueFixture>(m_notifier);
    m_cuttingTypes = std::make_unique<CuttingTypeStore>(m_notifier);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 1000);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    makeDialog(LineEntryDialog::Variant::Sale);
}

// The pointer is cleared first because resetting the window deletes the dialog with it. The
// cutting types follow only after that, as the dialog was built on that store. Resetting an empty
// pointer does nothing, so this also works after an init() that stopped half way.
void LineEntryDialogTest::cleanup()
{
    m_dialog = nullptr;
    m_window.reset();
    m_cuttingTypes.reset();
    m_shop.reset();
    m_database.reset();
}

void LineEntryDialogTest::makeDialog(LineEntryDialog::Variant variant)
{
    // Deleting a child takes it off its parent's list, so the window will not delete it a second
    // time. On the first call from init() the pointer is null and the delete does nothing.
    delete m_dialog;
    m_dialog = new LineEntryDialog(variant, *m_cuttingTypes, m_window.get());
}

// Returns the new product's id, which tests need for stock and for comparing lines. A perBox of 1,
// the default, makes a box and a piece the same number; the sq.ft tests for tiles pass 4 to tell
// them apart.
qint64 LineEntryDialogTest::addProduct(const QString &designNo, const QString &size, double price, qint64 category,
                                       int perBox)
{
    NewProduct product;
    product.designNo = designNo;
    product.size = size;
    product.price = price;
    product.categoryId = category;
    product.quantityPerBox = perBox;
    return m_shop->product(product);
}

// Reads the products from the database through a store of its own and hands them to the dialog.
// Products added after this call are unknown to the dialog until it is called again.
void LineEntryDialogTest::loadProducts()
{
    QCoreApplication::processEvents();
    ProductStore products(m_notifier);
    products.loadProducts();
    m_dialog->setProducts(products.products());
}

// Called once products and stock are in the database. The window is made active again before the
// dialog opens, so that the dialog can take the keyboard focus, and the wait covers a dialog that
// becomes visible a little later.
void LineEntryDialogTest::open()
{
    loadProducts();
    QApplication::setActiveWindow(m_window.get());
    m_dialog->openDialog();
    QTRY_VERIFY(m_dialog->isVisible());
}

// Picks a product by typing in the selector, so part of a name will do when it matches one
// product: "Kota" finds "Kota Brown". A size filter set before narrows what can be found.
void LineEntryDialogTest::choose(const QString &designNo)
{
    chooseByKeyboard(m_dialog->productSelect(), designNo);
    QVERIFY(m_dialog->chosenProductId() != 0);
    // The sections of the product are laid out before anything is clicked in them; offscreen, the
    // closed popup stays the active window until told otherwise.
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(m_window.get());
}

void LineEntryDialogTest::addsTheLineItWasGiven_data()
{
    // Column names and types are a contract with the test: QFETCH and QTEST look a column up by
    // its name, and the type has to be the one declared here. Values go into a row in the order of
    // the columns, so a new column needs a value at the same place in each row.
    QTest::addColumn<qint64>("category");
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("perBox");
    QTest::addColumn<QStringList>("typed"); // per godown, G1 holding 6 and G2 holding 4
    QTest::addColumn<bool>("bySqFt");
    QTest::addColumn<bool>("roundFigure");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("area"); // 0: none
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("unitType");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("itemTotal");

    // With rounding on, 23 inches is billed as 24: 24 × 24 / 144 = 4 sq.ft a piece, times 10
    // pieces = 40 sq.ft, and 40 × 45 = 1800. The line still keeps 23 as its length and width,
    // which the test checks further down.
    QTest::newRow("kota 23x23, 6 + 4 pieces at 45")
        << kota << "23x23" << 30.0 << 1 << QStringList{"6", "4"} << false << true << "45" << 10.0 << 40.0 << 1800.0
        << "SQFT" << "24\"×24\"×10: 40.00 sq.ft" << "Total: ₹1,800.00";
    // 23 × 23 / 144 is 3.6736 sq.ft a piece, 36.7361 for ten. The line keeps that area unrounded,
    // while the total comes from the two decimals shown: 36.74 × 45 = 1653.30, not 1653.13.
    QTest::newRow("kota 23x23 without rounding")
        << kota << "23x23" << 30.0 << 1 << QStringList{"6", "4"} << false << false << "45" << 10.0
        << 23.0 * 23.0 / 144.0 * 10 << 36.74 * 45 << "SQFT" << "23\"×23\"×10: 36.74 sq.ft"
        << "Total: ₹1,653.30"; // billed on the 36.74 sq.ft shown
    // The rate is left blank here, which counts as 0, and the product's own price steps in: 5 + 3
    // = 8 boxes at 850 = 6800. Billed by the box, the line has no area, written as 0 in this
    // table.
    QTest::newRow("tiles at rate 0 take the price")
        << tiles << "600x600" << 850.0 << 4 << QStringList{"5", "3"} << false << true << "" << 8.0 << 0.0 << 6800.0
        << "BOX" << "8 × ₹850.00" << "Item Total: ₹6,800.00";
    // A piece of 24 × 24 is 4 sq.ft, a box holds 4 pieces and 6 + 4 = 10 boxes are taken, which
    // gives 160 sq.ft. At 50 a sq.ft that is 8000; the product's price of 60 plays no part once a
    // rate is typed. The quantity stays in boxes although the unit becomes SQFT.
    QTest::newRow("tiles by sq.ft, 24x24, 4 a box, 10 boxes at 50")
        << tiles << "24x24" << 60.0 << 4 << QStringList{"6", "4"} << true << true << "50" << 10.0 << 160.0 << 8000.0
        << "SQFT" << "4.00×4×10 = 160.00 sq.ft × ₹50.00/sq.ft" << "Item Total: ₹8,000.00";
}

// One path for tiles and Kota: stock in two godowns, quantities typed per godown, the options of
// the row, then the rate. The preview is checked before the line is added and the SaleLine after
// it, so a row shows that both come to the same figures.
void LineEntryDialogTest::addsTheLineItWasGiven()
{
    QFETCH(qint64, category);
    QFETCH(QString, size);
    QFETCH(double, price);
    QFETCH(int, perBox);
    QFETCH(QStringList, typed);
    QFETCH(bool, bySqFt);
    QFETCH(bool, roundFigure);
    QFETCH(QString, rate);

    const qint64 product = addProduct(QStringLiteral("D-101"), size, price, category, perBox);
    const qint64 first = m_shop->godown(QStringLiteral("G1"));
    const qint64 second = m_shop->godown(QStringLiteral("G2"));
    // The stock equals the largest quantities in the table, 6 and 4, so nothing typed is cut down
    // here. Cutting has a test of its own.
    m_shop->stockIn(product, first, 6);
    m_shop->stockIn(product, second, 4);
    open();
    choose(QStringLiteral("D-101"));

    const QList<QLineEdit *> fields = m_dialog->godownFields();
    QCOMPARE(fields.size(), 2);
    for (int i = 0; i < typed.size(); ++i)
        retype(fields.at(i), typed.at(i));
    // The label text is fixed to the one row that bills by sq.ft. Another such row with a
    // different size or number of boxes needs its expected text as a column.
    if (bySqFt) {
        QTest::mouseClick(m_dialog->billBySqFtCheck(), Qt::LeftButton);
        QVERIFY(m_dialog->sqftLengthInput()->isVisible());
        QCOMPARE(m_dialog->perPieceLabel()->text(), QStringLiteral("24\"×24\"/144 = 4.00 sq.ft/pc = 160.00 sq.ft"));
    }
    // The piece count of Kota is not typed: it is the sum of the godown quantities, 6 + 4 = 10.
    // The cutting type is typed with blanks around it to show that the line and the store of
    // cutting types both get it trimmed.
    if (category == kota) {
        QCOMPARE(m_dialog->kotaQtyInput()->text(), QStringLiteral("10"));
        QCOMPARE(m_dialog->slabKindLabel()->text(), QStringLiteral("Kota - Stock deducted"));
        QVERIFY(m_dialog->stoneRateInput()->isVisible());
        QVERIFY(m_dialog->unitPriceField()->isVisible());
        retype(m_dialog->cuttingTypeInput()->lineEdit(), QStringLiteral("  Mandir "));
    }
    // Rounding is on when a product is chosen, so a click is needed only to turn it off.
    if (!roundFigure)
        QTest::mouseClick(m_dialog->roundFigureCheck(), Qt::LeftButton);
    // Both rate fields of Kota are one rate: typing in the slab calculator's moves the unit price.
    retype(category == kota ? m_dialog->stoneRateInput()->lineEdit() : m_dialog->unitPriceField(), rate);
    QCOMPARE(m_dialog->unitPriceField()->text(), rate);

    QTEST(m_dialog->previewCalculationLabel()->text(), "preview");
    QTEST(m_dialog->previewTotalLabel()->text(), "itemTotal");

    // The spy has to exist before the click, as it records only what is emitted after it is made.
    QSignalSpy added(m_dialog, &LineEntryDialog::lineAdded);
    QVERIFY(m_dialog->addButton()->isEnabled());
    QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
    QCOMPARE(added.size(), 1);
    const SaleLine line = added.first().first().value<SaleLine>();
    QCOMPARE(line.productId, product);
    QCOMPARE(line.productName, QStringLiteral("D-101"));
    QCOMPARE(line.size, size);
    QCOMPARE(line.categoryId, std::optional<qint64>(category));
    QTEST(line.quantity, "quantity");
    // An area of 0 in the table asks for an empty optional, not for a stored 0. For the other rows
    // value_or(0) makes a missing area fail the comparison.
    QFETCH(double, area);
    if (area > 0)
        QVERIFY(qFuzzyCompare(line.area.value_or(0), area));
    else
        QVERIFY(!line.area);
    QFETCH(double, total);
    QVERIFY2(qFuzzyCompare(line.total, total), qPrintable(QString::number(line.total)));
    QTEST(line.unitType, "unitType");
    QCOMPARE(line.godownAllocations.size(), 2);
    QCOMPARE(line.godownAllocations.at(0).godownId, first);
    QCOMPARE(line.godownAllocations.at(0).allocated, typed.at(0).toDouble());
    QCOMPARE(line.godownAllocations.at(1).godownId, second);
    if (category == kota) {
        QCOMPARE(line.length, std::optional<double>(23));
        QCOMPARE(line.width, std::optional<double>(23));
        QCOMPARE(line.cuttingType, QStringLiteral("Mandir"));
        // Adding the line also saved its cutting type, so it is offered as a suggestion from then
        // on. An empty search text lists it.
        QCOMPARE(m_cuttingTypes->suggestions(QString()), QStringList{QStringLiteral("Mandir")});
    } else {
        QVERIFY(line.cuttingType.isEmpty());
    }
    // "Add to Sale" closes.
    QVERIFY(!m_dialog->isVisible());
}

void LineEntryDialogTest::godownQuantityIsCutToWhatIsLeft_data()
{
    // Variant can be used as a column type because it is declared as a metatype at the top, before
    // its first use in a template here.
    QTest::addColumn<LineEntryDialog::Variant>("variant");
    QTest::addColumn<double>("stock");        // in Main
    QTest::addColumn<double>("takenByOthers"); // by a line already on the sale or invoice
    QTest::addColumn<double>("held");          // what the invoice being edited had taken from Main
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("kept");

    const auto sale = LineEntryDialog::Variant::Sale;
    const auto invoice = LineEntryDialog::Variant::Invoice;
    // Each row follows the same sum: available = stock + held by the invoice − taken by other
    // lines. What is typed above that is cut to it, so here 12 typed against 8 + 0 − 0 leaves 8.
    QTest::newRow("12 typed, 8 held") << sale << 8.0 << 0.0 << 0.0 << "12" << "Available: 8" << "8";
    QTest::newRow("within stock") << sale << 8.0 << 0.0 << 0.0 << "5" << "Available: 8" << "5";
    QTest::newRow("another line took 6 of 8") << sale << 8.0 << 6.0 << 0.0 << "5" << "Available: 2" << "2";
    // With 8 − 8 = 0 left nothing can be typed: the field is disabled and stays empty. The empty
    // "typed" column is what sends the test down that branch.
    QTest::newRow("another line took all") << sale << 8.0 << 8.0 << 0.0 << "" << "Available: 0" << "";
    // The edited invoice had already taken 6 from stock, leaving 2. These 6 count as free again
    // while it is being edited, so 2 + 6 − 0 = 8 can be taken, and 12 is cut to 8.
    QTest::newRow("invoice gives back what it took")
        << invoice << 2.0 << 0.0 << 6.0 << "12" << "Available: 8" << "8";
    // The invoice still has its line for the 6 it took, so they are given back and taken again: 2
    // + 6 − 6 = 2. Counting the held stock without the line would offer 8 and promise the same
    // pieces twice.
    QTest::newRow("invoice line still holding its share")
        << invoice << 2.0 << 6.0 << 6.0 << "5" << "Available: 2" << "2";
}

void LineEntryDialogTest::godownQuantityIsCutToWhatIsLeft()
{
    QFETCH(LineEntryDialog::Variant, variant);
    QFETCH(double, stock);
    QFETCH(double, takenByOthers);
    QFETCH(double, held);
    QFETCH(QString, typed);

    makeDialog(variant);
    const qint64 product = addProduct(QStringLiteral("T-8"), QStringLiteral("600x600"), 500, tiles);
    const qint64 main = m_shop->godown(QStringLiteral("Main"));
    const qint64 annex = m_shop->godown(QStringLiteral("Annex"));
    const qint64 empty = m_shop->godown(QStringLiteral("Back Yard"));
    m_shop->stockIn(product, main, stock);
    m_shop->stockIn(product, annex, 3);
    // A godown whose stock of the product went to 0 is not offered.
    m_shop->stockIn(product, empty, 2);
    // Setting the row to 0 afterwards leaves a stock row with quantity 0, which is not the same
    // case as a godown that never held the product.
    executeNonQuery(QStringLiteral("UPDATE stock SET quantity = 0 WHERE product_id = ? AND godown_id = ?"), {product, empty});

    if (takenByOthers > 0) {
        SaleLine other;
        other.productId = product;
        other.quantity = takenByOthers;
        other.godownAllocations = {{main, QStringLiteral("Main"), stock + held, takenByOthers}};
        // A line of another product from the same godown takes nothing of this one.
        SaleLine unrelated;
        // The id lies well away from the one product made here. Its 50 pieces exceed the stock of
        // Main in each row, so counting them by godown alone would leave nothing available.
        unrelated.productId = product + 1000;
        unrelated.godownAllocations = {{main, QStringLiteral("Main"), 50, 50}};
        m_dialog->setExistingLines({other, unrelated});
    }
    // Held stock is keyed by product and godown together, so an invoice gives back only to the
    // godown it took from.
    if (held > 0)
        m_dialog->setStockHeldByInvoice({{{product, main}, held}});
    open();
    choose(QStringLiteral("T-8"));

    // Ordered by the godown's name.
    QCOMPARE(texts(m_dialog->godownNameLabels()), (QStringList{QStringLiteral("Annex"), QStringLiteral("Main")}));
    // Index 1 is Main and index 0 Annex, because of the order by name checked just above. Annex
    // keeps its 3 whatever other lines or the invoice do in Main.
    QTEST(m_dialog->availableLabels().at(1)->text(), "available");
    QCOMPARE(m_dialog->availableLabels().at(0)->text(), QStringLiteral("Available: 3"));
    QLineEdit *field = m_dialog->godownFields().at(1);
    if (!typed.isEmpty()) {
        retype(field, typed);
    } else {
        QVERIFY(!field->isEnabled());
    }
    QTEST(field->text(), "kept");
    QFETCH(QString, kept);
    QCOMPARE(m_dialog->totalQuantityLabel()->text(), QStringLiteral("Total Quantity: %1").arg(kept.isEmpty() ? "0" : kept));
    // allocations() has an entry for each godown offered, including those with nothing typed: Main
    // is at index 1 although Annex is empty, and an empty field counts as 0.
    QCOMPARE(m_dialog->allocations().at(1).allocated, kept.toDouble());
}

void LineEntryDialogTest::slabQtyIsAtLeastOne_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("area"); // of a 36 × 24 size

    // The area of one piece is 36 × 24 / 144 = 6 sq.ft, and 0 or an empty quantity is taken as 1
    // piece. Three pieces make 18.
    QTest::newRow("0") << "0" << "1" << 6.0;
    QTest::newRow("nothing") << "" << "1" << 6.0;
    QTest::newRow("letters stay, saying why, and add nothing") << "ab"
                                                               << "ab" << 0.0;
    QTest::newRow("3") << "3" << "3" << 18.0;
}

// No stock is added, as a cut size can be entered without any. The quantity is settled when the
// field is left, which is why Tab is pressed before the text is read.
void LineEntryDialogTest::slabQtyIsAtLeastOne()
{
    QFETCH(QString, typed);
    addProduct(QStringLiteral("Makrana"), QString(), 100, marble);
    open();
    choose(QStringLiteral("Makrana"));
    retype(m_dialog->slabLengthInput()->lineEdit(), QStringLiteral("36"));

    retype(m_dialog->slabWidthInput()->lineEdit(), QStringLiteral("24"));
    retype(m_dialog->slabQtyInput()->lineEdit(), typed);
    QTest::keyClick(m_dialog->slabQtyInput()->lineEdit(), Qt::Key_Tab);
    QTEST(m_dialog->slabQtyInput()->text(), "shown");
    QVERIFY(m_dialog->addSizeButton()->isEnabled());
    QTest::mouseClick(m_dialog->addSizeButton(), Qt::LeftButton);
    QFETCH(QString, shown);
    // Letters are not replaced by 1. They stay in the field with the reason shown, and although
    // the button can be clicked, no size is added. The row has no size to compare, so the test
    // ends here.
    if (shown == typed && typed == QLatin1String("ab")) {
        QVERIFY(m_dialog->slabSizes().isEmpty());
        QCOMPARE(m_dialog->slabQtyInput()->shownError(), QStringLiteral("Only digits here, like 1,50,000"));
        return;
    }
    QCOMPARE(m_dialog->slabSizes().size(), 1);
    QCOMPARE(m_dialog->slabSizes().first().qty, shown.toDouble());
    QTEST(m_dialog->slabSizes().first().area, "area");
    // The row starts again at 0, 0 and 1.
    QCOMPARE(m_dialog->slabLengthInput()->text(), QString());
    QCOMPARE(m_dialog->slabWidthInput()->text(), QString());
    QCOMPARE(m_dialog->slabQtyInput()->text(), QStringLiteral("1"));
}

// The numbers are the inches expected in the entry; 0 means the fields stay empty. On a sale the
// product's size fills them, on an invoice they are left for the user.
void LineEntryDialogTest::sizeOfTheProductPrefillsOnlyTheSale_data()
{
    QTest::addColumn<LineEntryDialog::Variant>("variant");
    QTest::addColumn<qint64>("category");
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");

    const auto sale = LineEntryDialog::Variant::Sale;
    const auto invoice = LineEntryDialog::Variant::Invoice;
    QTest::newRow("sale, tiles 12x18 in inches") << sale << tiles << "12x18" << 12.0 << 18.0;
    // The size's unit, written or read from its magnitude, is turned into the inch fields.
    QTest::newRow("sale, tiles 60x60 in cm") << sale << tiles << "60x60" << 23.62 << 23.62;
    QTest::newRow("sale, tiles 800x800 mm") << sale << tiles << "800x800 mm" << 31.5 << 31.5;
    QTest::newRow("sale, tiles 2x2 ft") << sale << tiles << "2x2 ft" << 24.0 << 24.0;
    QTest::newRow("sale, kota 2x2 ft") << sale << kota << "2x2 ft" << 24.0 << 24.0;
    QTest::newRow("sale, marble 12*18.5") << sale << marble << "12*18.5" << 12.0 << 18.5;
    // For marble, 96x48 stays 96 by 48 inches, a plain slab size, and is not turned into
    // centimetres.
    QTest::newRow("sale, marble 96x48 in inches") << sale << marble << "96x48" << 96.0 << 48.0;
    // A size that is not a pair of numbers fills nothing in, and the user has to type both sides.
    QTest::newRow("sale, kota without a pair") << sale << kota << "Natural" << 0.0 << 0.0;
    QTest::newRow("invoice, tiles 24x36") << invoice << tiles << "24x36" << 0.0 << 0.0;
    QTest::newRow("invoice, marble 24x36") << invoice << marble << "24x36" << 0.0 << 0.0;
}

void LineEntryDialogTest::sizeOfTheProductPrefillsOnlyTheSale()
{
    QFETCH(LineEntryDialog::Variant, variant);
    QFETCH(qint64, category);
    QFETCH(QString, size);
    QFETCH(double, length);
    QFETCH(double, width);

    makeDialog(variant);
    addProduct(QStringLiteral("P-1"), size, 10, category);
    open();
    choose(QStringLiteral("P-1"));
    // Tiles show their length and width only when billed by sq.ft, so the box is ticked before the
    // entry is read. Marble and Kota show theirs as soon as the product is chosen.
    if (category == tiles)
        QTest::mouseClick(m_dialog->billBySqFtCheck(), Qt::LeftButton);
    const LineEntry entry = m_dialog->entry();
    QCOMPARE(entry.length, length);
    QCOMPARE(entry.width, width);
    // Each category has length fields of its own, while entry() reports one length and width
    // whichever of them is in use. Comparing both shows that the field and the entry agree.
    LabelledInput *lengthInput = category == tiles    ? m_dialog->sqftLengthInput()
                                 : category == marble ? m_dialog->slabLengthInput()
                                                      : m_dialog->kotaLengthInput();
    QCOMPARE(lengthInput->text(), length > 0 ? QString::number(length) : QString());
}

// Marble keeps two counts apart: the pieces that are billed by area, and the whole slabs that
// leave a godown. The test goes from a cut piece without stock, through adding and removing sizes
// and changing product, to a line that has both.
void LineEntryDialogTest::marbleTakesSizesAndWholeSlabsFromGodowns()
{
    // "Slab" is not a pair of numbers, so the size row starts empty and the add button stays off
    // until a size is typed.
    const qint64 makrana = addProduct(QStringLiteral("Makrana"), QStringLiteral("Slab"), 100, marble);
    addProduct(QStringLiteral("Black Galaxy"), QStringLiteral("Slab"), 150, 3);
    const qint64 main = m_shop->godown(QStringLiteral("Main"));
    m_shop->stockIn(makrana, main, 20);
    open();
    choose(QStringLiteral("Makrana"));

    // The slabs in stock are offered; none taken means a piece cut from a slab, and the dialog says so.
    QVERIFY(m_dialog->godownSection()->isVisible());
    QCOMPARE(m_dialog->godownFields().size(), 1);
    QVERIFY(m_dialog->slabStockHintLabel()->isVisible());
    QVERIFY(!m_dialog->unitPriceField()->isVisible());
    QVERIFY(!m_dialog->addAndContinueButton()->isVisible());
    QCOMPARE(m_dialog->slabKindLabel()->text(), QStringLiteral("Marble - Cut piece: no stock deducted"));
    QVERIFY(!m_dialog->addButton()->isEnabled());

    // Types a whole size row and adds it. The row empties itself after each add, so calls can
    // follow each other directly.
    const auto addSize = [this](const QString &length, const QString &width, const QString &qty) {
        retype(m_dialog->slabLengthInput()->lineEdit(), length);
        retype(m_dialog->slabWidthInput()->lineEdit(), width);
        retype(m_dialog->slabQtyInput()->lineEdit(), qty);
        QTest::mouseClick(m_dialog->addSizeButton(), Qt::LeftButton);
    };
    retype(m_dialog->slabLengthInput()->lineEdit(), QStringLiteral("47"));
    retype(m_dialog->slabWidthInput()->lineEdit(), QStringLiteral("29"));
    retype(m_dialog->slabQtyInput()->lineEdit(), QStringLiteral("2"));
    // Rounded, 47 × 29 is billed as 48 × 30: 1440 / 144 = 10 sq.ft, and two pieces make 20.
    // Without rounding it is 1363 / 144 × 2 = 18.93, which the label shows after the click on the
    // box below.
    QCOMPARE(m_dialog->slabRowAreaLabel()->text(), QStringLiteral("(48×30) = 20.00 sq.ft"));
    // The complete input row already counts as a size.
    QVERIFY(m_dialog->addButton()->isEnabled());
    QCOMPARE(m_dialog->previewCalculationLabel()->text(), QStringLiteral("1 size(s): 20.00 sq.ft"));
    QTest::mouseClick(m_dialog->roundFigureCheck(), Qt::LeftButton);
    QCOMPARE(m_dialog->slabRowAreaLabel()->text(), QStringLiteral("= 18.93 sq.ft"));
    // Rounding is turned on again before the size is added, so the table gets 20.00 and not 18.93.
    QTest::mouseClick(m_dialog->roundFigureCheck(), Qt::LeftButton);
    QTest::mouseClick(m_dialog->addSizeButton(), Qt::LeftButton);
    addSize(QStringLiteral("36"), QStringLiteral("24"), QStringLiteral("1"));
    addSize(QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("1"));

    QCOMPARE(m_dialog->sizesTable()->rowCount(), 3);
    // The table shows the length as typed, 47, next to an area worked out from the rounded 48 ×
    // 30. Column 4 holds the area and column 5 the remove button.
    QCOMPARE(m_dialog->sizesTable()->item(0, 1)->text(), QStringLiteral("47\""));
    QCOMPARE(m_dialog->sizesTable()->item(0, 4)->text(), QStringLiteral("20.00"));
    // The last size goes again with its remove button.
    auto *remove = qobject_cast<QAbstractButton *>(m_dialog->sizesTable()->cellWidget(2, 5));
    QVERIFY(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(m_dialog->sizesTable()->rowCount(), 2);
    // With the 10 × 10 piece gone, 20 + 6 = 26 sq.ft remain, and at the product's price of 100
    // that is 2600.
    QCOMPARE(m_dialog->sizesTotalLabel()->text(), QStringLiteral("Total Area: 26.00 sq.ft"));
    QCOMPARE(m_dialog->previewCalculationLabel()->text(), QStringLiteral("2 size(s): 26.00 sq.ft"));
    QCOMPARE(m_dialog->previewAreaRateLabel()->text(), QStringLiteral("Area × Rate: ₹2,600.00"));
    QCOMPARE(m_dialog->previewTotalLabel()->text(), QStringLiteral("Total: ₹2,600.00"));

    // Another product empties the size list.
    choose(QStringLiteral("Black Galaxy"));
    QVERIFY(m_dialog->slabSizes().isEmpty());
    QCOMPARE(m_dialog->sizesTable()->rowCount(), 0);
    QVERIFY(!m_dialog->sizesTable()->isVisible());
    QCOMPARE(m_dialog->slabKindLabel()->text(), QStringLiteral("Granite - Cut piece: no stock deducted"));
    QVERIFY(m_dialog->noStockLabel()->isVisible());

    choose(QStringLiteral("Makrana"));
    addSize(QStringLiteral("48"), QStringLiteral("30"), QStringLiteral("2"));
    addSize(QStringLiteral("36"), QStringLiteral("24"), QStringLiteral("1"));
    // Two whole slabs leave the godown; the three pieces billed are cut from them.
    retype(m_dialog->godownFields().at(0), QStringLiteral("2"));
    QCOMPARE(m_dialog->slabKindLabel()->text(), QStringLiteral("Marble - 2 slab(s) deducted from stock"));
    QSignalSpy added(m_dialog, &LineEntryDialog::lineAdded);
    QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
    QCOMPARE(added.size(), 1);
    const SaleLine line = added.first().first().value<SaleLine>();
    // The quantity counts the pieces billed, 2 + 1 = 3, while the allocation holds the 2 slabs
    // taken from stock. The two need not match for marble, and code that lowers stock has to go by
    // the allocation.
    QCOMPARE(line.quantity, 3.0);
    QCOMPARE(line.area, std::optional<double>(26));
    QCOMPARE(line.total, 2600.0);
    QCOMPARE(line.unitType, QStringLiteral("SQFT"));
    QCOMPARE(line.godownAllocations.size(), 1);
    QCOMPARE(line.godownAllocations.first().godownId, main);
    QCOMPARE(line.godownAllocations.first().allocated, 2.0);
    // value_or() turns missing sizes into an empty list, so a line without them fails on the
    // count.
    QCOMPARE(line.slabSizes.value_or(QList<SlabSize>()).size(), 2);
}

void LineEntryDialogTest::tileSizeReadInItsUnit_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("length"); // typed over the prefilled inches; empty: as prefilled
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<double>("total"); // 0: no line added

    // 10 boxes of 4 tiles at ₹50 a sq.ft.
    QTest::newRow("60x60 read as cm") << "60x60"
                                      << ""
                                      << "Size 60x60 read as 60 × 60 cm = 23.62\" × 23.62\" a piece" << false << false
                                      << 154.97 * 50; // 154.9734 sq.ft, billed as shown
    QTest::newRow("800x800 mm as written") << "800x800 mm"
                                           << ""
                                           << "Size 800x800 mm read as 800 × 800 mm = 31.50\" × 31.50\" a piece"
                                           << false << false << 275.63 * 50; // 275.625 sq.ft
    // 80" × 80" is 44 sq.ft a piece.
    QTest::newRow("sides typed as 80 inches: asked, and kept out") << "60x60"
                                                                   << "80"
                                                                   << "" << true << false << 0.0;
    // After "Yes" the line is added as typed: 6400 / 144 × 40 = 1777.78 sq.ft, times 50 = 88,889.
    QTest::newRow("sides typed as 80 inches: asked, and added") << "60x60"
                                                                << "80"
                                                                << "" << true << true << 1777.78 * 50; // 1777.7778 sq.ft
}

// Goes through the prefilled sides or typed ones, then adds the line with an answer ready for the
// question. Ten boxes of four against a stock of 20 keep the godown limit out of the way.
void LineEntryDialogTest::tileSizeReadInItsUnit()
{
    QFETCH(QString, size);
    QFETCH(QString, length);
    QFETCH(QString, reading);
    QFETCH(bool, asked);
    QFETCH(bool, answerYes);
    QFETCH(double, total);

    const qint64 product = addProduct(QStringLiteral("Sugar 600"), size, 850, tiles, 4);
    m_shop->stockIn(product, m_shop->godown(QStringLiteral("Main")), 20);
    open();
    choose(QStringLiteral("Sugar 600"));
    retype(m_dialog->godownFields().at(0), QStringLiteral("10"));
    QTest::mouseClick(m_dialog->billBySqFtCheck(), Qt::LeftButton);
    retype(m_dialog->unitPriceField(), QStringLiteral("50"));
    if (!length.isEmpty()) {
        retype(m_dialog->sqftLengthInput()->lineEdit(), length);
        retype(m_dialog->sqftWidthInput()->lineEdit(), length);
    } else {
        // How the size was read is checked only while the prefilled sides stand. The label may go
        // on after the expected text, so just its beginning is compared.
        QVERIFY(m_dialog->sizeReadingLabel()->isVisible());
        QVERIFY2(m_dialog->sizeReadingLabel()->text().startsWith(reading),
                 qPrintable(m_dialog->sizeReadingLabel()->text()));
    }
    // The area of a piece and the line's total show before the line is added.
    QVERIFY(m_dialog->perPieceLabel()->isVisible());
    QVERIFY(m_dialog->previewTotalLabel()->isVisible());

    // In place before the click, because the question, if there is one, comes up while the click
    // is being handled and has to be answered for the click to return.
    MessageBoxAnswer boxes(answerYes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No);
    QSignalSpy added(m_dialog, &LineEntryDialog::lineAdded);
    QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
    QCOMPARE(boxes.texts().size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("larger than any tile")),
                 qPrintable(boxes.texts().first()));
    QCOMPARE(added.size(), total > 0 ? 1 : 0);
    if (total > 0)
        QVERIFY(qAbs(added.first().first().value<SaleLine>().total - total) < 0.01);
}

// The Kota and tiles rows each leave out one thing the line needs and supply the rest, so the
// message can be traced to that one gap. Marble needs no godown quantity, so its row lacks just
// the size.
void LineEntryDialogTest::refusalsChangeNothing_data()
{
    QTest::addColumn<qint64>("category"); // 0: no product chosen
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("allocate");
    QTest::addColumn<bool>("bySqFt");
    QTest::addColumn<QString>("message");

    QTest::newRow("no product") << qint64(0) << "" << "" << false << "Please select a product";
    QTest::newRow("marble without a size") << marble << "" << "" << false << "Please enter dimensions for marble/granite";
    QTest::newRow("kota without length and width")
        << kota << "" << "3" << false << "Please enter length and width for Kota";
    QTest::newRow("kota without pieces") << kota << "23x23" << "" << false << "Please allocate quantity from godowns";
    QTest::newRow("tiles without boxes") << tiles << "600x600" << "" << false << "Please allocate quantity from godowns";
    QTest::newRow("tiles by sq.ft without length and width")
        << tiles << "" << "3" << true << "Please enter length and width for sq.ft calculation";
}

void LineEntryDialogTest::refusalsChangeNothing()
{
    QFETCH(qint64, category);
    QFETCH(QString, size);
    QFETCH(QString, allocate);
    QFETCH(bool, bySqFt);

    // In the row without a product the tile is still in the list; it is simply not chosen. That
    // way the refusal is about the missing choice and not about an empty catalogue.
    const qint64 product = addProduct(QStringLiteral("R-1"), size, 40, category ? category : tiles);
    m_shop->stockIn(product, m_shop->godown(QStringLiteral("Main")), 10);
    open();
    if (category)
        choose(QStringLiteral("R-1"));
    if (!allocate.isEmpty())
        retype(m_dialog->godownFields().first(), allocate);
    if (bySqFt)
        QTest::mouseClick(m_dialog->billBySqFtCheck(), Qt::LeftButton);

    // Both are set up before Enter is pressed: the spy to show that no line goes out, the other to
    // record and close the message.
    QSignalSpy added(m_dialog, &LineEntryDialog::lineAdded);
    MessageBoxAnswer answer;
    // Enter asks for the line wherever the focus is, so the refusal is heard even with the button off.
    QWidget *field = category == 0 ? static_cast<QWidget *>(m_dialog->sizeFilterBox()) : m_dialog->cuttingTypeInput()->lineEdit();
    if (category == tiles)
        field = m_dialog->unitPriceField();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_VERIFY(!answer.texts().isEmpty());
    QFETCH(QString, message);
    QCOMPARE(answer.texts(), QStringList{message});
    QApplication::setActiveWindow(m_window.get());

    // A refusal leaves the dialog open with the product, quantities and tick box as they were, so
    // the user adds what is missing instead of starting again.
    QCOMPARE(added.size(), 0);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->chosenProductId(), category ? product : 0);
    if (!allocate.isEmpty())
        QCOMPARE(m_dialog->godownFields().first()->text(), allocate);
    QCOMPARE(m_dialog->billBySqFtCheck()->isChecked(), bySqFt);
}

// Two products share a size and one has none, which shows that each size is listed once and that
// an empty size gets no entry. C-1 still counts among the four products under "All Sizes".
void LineEntryDialogTest::sizeFilterNarrowsTheProducts()
{
    addProduct(QStringLiteral("A-1"), QStringLiteral("600x600"), 10, tiles);
    addProduct(QStringLiteral("A-2"), QStringLiteral("600x600"), 10, tiles);
    addProduct(QStringLiteral("B-1"), QStringLiteral("300x450"), 10, tiles);
    addProduct(QStringLiteral("C-1"), QString(), 10, tiles);
    open();

    ChoiceBox *filter = m_dialog->sizeFilterBox();
    QStringList entries;
    for (int i = 0; i < filter->count(); ++i)
        entries.append(filter->itemText(i));
    QCOMPARE(entries, (QStringList{QStringLiteral("All Sizes"), QStringLiteral("300x450"), QStringLiteral("600x600")}));
    QCOMPARE(m_dialog->productSelect()->options().size(), 4);
    QCOMPARE(m_dialog->productSelect()->placeholderText(), QStringLiteral("Select product..."));
    QVERIFY(!m_dialog->showingLabel()->isVisible());

    choose(QStringLiteral("B-1"));
    // B-1 is chosen first so that there is a product to clear; it is 300x450 and would not be in
    // the list for 600x600.
    QVERIFY(chooseByArrowKeys(filter, QStringLiteral("600x600")));
    // A size chosen clears the product.
    QCOMPARE(m_dialog->chosenProductId(), 0);
    QStringList labels;
    for (const SearchableSelect::Option &option : m_dialog->productSelect()->options())
        labels.append(option.label);
    QCOMPARE(labels, (QStringList{QStringLiteral("600x600 | A-1"), QStringLiteral("600x600 | A-2")}));
    QCOMPARE(m_dialog->productSelect()->placeholderText(), QStringLiteral("Select from 600x600 products..."));
    QVERIFY(m_dialog->showingLabel()->isVisible());
    QCOMPARE(m_dialog->showingLabel()->text(), QStringLiteral("Showing 2 products with size 600x600"));
}

// Checks what is kept and what is cleared between two lines: the size filter and the cart count
// stay, while the product, its quantities and its tick boxes start again.
void LineEntryDialogTest::addAndContinueStartsTheNextProductAfresh()
{
    const qint64 tile = addProduct(QStringLiteral("Glossy"), QStringLiteral("600x600"), 55, tiles, 4);
    addProduct(QStringLiteral("Kota Brown"), QStringLiteral("600x600"), 30, kota);
    addProduct(QStringLiteral("Other"), QStringLiteral("300x300"), 30, tiles);
    const qint64 main = m_shop->godown(QStringLiteral("Main"));
    m_shop->stockIn(tile, main, 8);
    open();
    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilterBox(), QStringLiteral("600x600")));
    // Glossy and Kota Brown share the size; Other is 300x300 and drops out. A tile and a Kota
    // product are both needed below, as each has a tick box to check.
    QCOMPARE(m_dialog->productSelect()->options().size(), 2);

    choose(QStringLiteral("Glossy"));
    retype(m_dialog->godownFields().first(), QStringLiteral("6"));
    QTest::mouseClick(m_dialog->billBySqFtCheck(), Qt::LeftButton);
    QSignalSpy added(m_dialog, &LineEntryDialog::lineAdded);
    QVERIFY(m_dialog->addAndContinueButton()->isEnabled());
    QTest::mouseClick(m_dialog->addAndContinueButton(), Qt::LeftButton);
    QCOMPARE(added.size(), 1);

    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->sizeFilterBox()->currentText(), QStringLiteral("600x600"));
    QCOMPARE(m_dialog->showingLabel()->text(), QStringLiteral("Showing 2 products with size 600x600"));
    QCOMPARE(m_dialog->chosenProductId(), 0);
    QCOMPARE(m_dialog->cartLabel()->text(), QStringLiteral("1 item(s) in cart"));
    QVERIFY(!m_dialog->addButton()->isEnabled());

    // Rounding is turned off here so that the last check means something: choosing Kota again
    // after another product has to turn it back on.
    choose(QStringLiteral("Kota"));
    QVERIFY(m_dialog->roundFigureCheck()->isChecked());
    QTest::mouseClick(m_dialog->roundFigureCheck(), Qt::LeftButton);
    choose(QStringLiteral("Glossy"));
    QVERIFY(!m_dialog->billBySqFtCheck()->isChecked());
    QVERIFY(m_dialog->godownFields().first()->text().isEmpty());
    // The line just added holds 6 of the 8: a second line of the product cannot take them again.
    QCOMPARE(m_dialog->availableLabels().first()->text(), QStringLiteral("Available: 2"));
    retype(m_dialog->godownFields().first(), QStringLiteral("8"));
    QCOMPARE(m_dialog->godownFields().first()->text(), QStringLiteral("2"));
    choose(QStringLiteral("Kota"));
    QVERIFY(m_dialog->roundFigureCheck()->isChecked());
}

void LineEntryDialogTest::completeSaleFromTheDialog_data()
{
    // The rows combine two questions: whether the entry is complete and whether there are lines
    // already. A complete entry goes out first and the sale follows; an incomplete one is dropped
    // if there are lines and refused if there are none.
    QTest::addColumn<bool>("earlierLine");
    QTest::addColumn<QString>("allocate"); // empty: the entry is incomplete
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("complete entry, no earlier lines")
        << false << "3" << QStringList{"line 3", "complete"} << QStringList{};
    QTest::newRow("complete entry after earlier lines")
        << true << "3" << QStringList{"line 3", "complete"} << QStringList{};
    QTest::newRow("incomplete entry is dropped when there are lines")
        << true << "" << QStringList{"complete"} << QStringList{};
    QTest::newRow("nothing at all")
        << false << "" << QStringList{} << QStringList{"Please add at least one item or fill in details to complete the sale"};
}

void LineEntryDialogTest::completeSaleFromTheDialog()
{
    QFETCH(bool, earlierLine);
    QFETCH(QString, allocate);

    const qint64 product = addProduct(QStringLiteral("Glossy"), QStringLiteral("600x600"), 55, tiles);
    m_shop->stockIn(product, m_shop->godown(QStringLiteral("Main")), 8);
    if (earlierLine) {
        SaleLine earlier;
        // An id other than Glossy's, so the earlier line fills the cart without taking any of the
        // 8 boxes.
        earlier.productId = product + 100;
        earlier.quantity = 1;
        m_dialog->setExistingLines({earlier});
    }
    open();
    choose(QStringLiteral("Glossy"));
    if (!allocate.isEmpty())
        retype(m_dialog->godownFields().first(), allocate);

    // Both signals write to one list, which keeps their order: the line has to reach the sale
    // before completion is asked for. Two separate spies would not show that.
    QStringList events;
    connect(m_dialog, &LineEntryDialog::lineAdded, this,
            [&events](const SaleLine &line) { events.append(QStringLiteral("line %1").arg(line.quantity)); });
    // Tells whether the dialog was still open when the signal came. The expected "complete" means
    // it had closed first, so whatever the receiver shows next does not open over it.
    connect(m_dialog, &LineEntryDialog::completeSaleRequested, this,
            [&events, this] { events.append(m_dialog->isVisible() ? "complete while open" : "complete"); });
    MessageBoxAnswer answer;
    QTest::mouseClick(m_dialog->completeSaleButton(), Qt::LeftButton);
    QTEST(events, "events");
    QTEST(answer.texts(), "messages");
    QFETCH(QStringList, messages);
    // The dialog stays open only in the row that shows a message, where the user still has
    // something to fill in.
    QCOMPARE(m_dialog->isVisible(), !messages.isEmpty());
}

void LineEntryDialogTest::paymentFooterFollowsTheView()
{
    // The dialog is not open yet, so isVisible() would be false for any button. isVisibleTo() asks
    // whether it would show once the dialog does.
    QVERIFY(!m_dialog->cancelButton()->isVisibleTo(m_dialog));
    const auto methods = [this] {
        QStringList shown;
        for (int i = 0; i < m_dialog->paymentMethodBox()->count(); ++i)
            shown.append(m_dialog->paymentMethodBox()->itemText(i));
        return shown;
    };
    QCOMPARE(methods(), (QStringList{"Cash", "UPI", "Card", "Cheque", "Bank Transfer"}));
    // "Advance" is offered only when the view allows it, and it goes in third place, so code must
    // not rely on the index of a method.
    m_dialog->setPaymentOptions(true);
    QCOMPARE(methods(), (QStringList{"Cash", "UPI", "Advance", "Card", "Cheque", "Bank Transfer"}));

    QSignalSpy changed(m_dialog, &LineEntryDialog::paymentChanged);
    // The view sets the payment by its code, and the dialog shows the matching name. No
    // paymentChanged comes back for it, which keeps the view and the dialog from answering each
    // other in a loop.
    m_dialog->setPayment(QStringLiteral("ADVANCE"), 500);
    QCOMPARE(m_dialog->paymentMethodBox()->currentText(), QStringLiteral("Advance"));
    QCOMPARE(m_dialog->amountPaidInput()->text(), QStringLiteral("500"));
    QCOMPARE(changed.size(), 0);
    // An amount of 0 is shown as an empty field, ready for typing.
    m_dialog->setPayment(QStringLiteral("CASH"), 0);
    QCOMPARE(m_dialog->amountPaidInput()->text(), QString());

    open();
    retype(m_dialog->amountPaidInput()->lineEdit(), QStringLiteral("250"));
    // Only the last signal is compared, since typing "250" may send one for each key. The signal
    // carries the method's code and not the name shown in the box.
    QCOMPARE(changed.last(), (QVariantList{QStringLiteral("CASH"), 250.0}));
    m_dialog->paymentMethodBox()->setFocus();
    // Down moves from Cash to UPI, the next entry, and the amount typed before goes along
    // unchanged.
    QTest::keyClick(m_dialog->paymentMethodBox(), Qt::Key_Down);
    QCOMPARE(changed.last(), (QVariantList{QStringLiteral("UPI"), 250.0}));
    // Without a line the cart says nothing; Escape closes.
    QCOMPARE(m_dialog->cartLabel()->text(), QString());
    QTest::keyClick(m_dialog->amountPaidInput()->lineEdit(), Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
}

// The invoice variant uses the same entry with its own title and buttons and without payment, cart
// or "Complete Sale". It also has two ways out, which clear different amounts.
void LineEntryDialogTest::invoiceFooter()
{
    makeDialog(LineEntryDialog::Variant::Invoice);
    const qint64 product = addProduct(QStringLiteral("Glossy"), QStringLiteral("600x600"), 55, tiles);
    addProduct(QStringLiteral("Matt"), QStringLiteral("300x300"), 55, tiles);
    m_shop->stockIn(product, m_shop->godown(QStringLiteral("Main")), 8);
    open();
    QCOMPARE(m_dialog->title(), QStringLiteral("Add Product to Invoice"));
    QCOMPARE(m_dialog->addButton()->text(), QStringLiteral("Add to Invoice"));
    // The list is typed as QWidget pointers because the widgets are of different classes. The
    // dialog is open at this point, so isVisible() says something about each of them.
    for (QWidget *saleOnly : std::initializer_list<QWidget *>{m_dialog->doneButton(), m_dialog->completeSaleButton(),
                                                              m_dialog->paymentMethodBox(), m_dialog->cartLabel()})
        QVERIFY(!saleOnly->isVisible());

    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilterBox(), QStringLiteral("600x600")));
    choose(QStringLiteral("Glossy"));
    // Cancel empties the entry; closing also forgets the size.
    QTest::mouseClick(m_dialog->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->chosenProductId(), 0);
    QCOMPARE(m_dialog->sizeFilterBox()->currentText(), QStringLiteral("600x600"));
    // Opened directly, without loading the products again: the dialog still has them, and its
    // filter is still on 600x600, which lets Glossy be found.
    m_dialog->openDialog();
    choose(QStringLiteral("Glossy"));
    // Closing by the close button clears the product as Cancel does and sets the filter back to
    // "All Sizes" as well.
    QTest::mouseClick(m_dialog->closeButton(), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->chosenProductId(), 0);
    QCOMPARE(m_dialog->sizeFilterBox()->currentText(), QStringLiteral("All Sizes"));
}

// Goes from opening the dialog to completing the sale without a mouse click. Keys are mostly sent
// to whatever has the focus, so a break in the tab order or a lost focus makes the test fail.
void LineEntryDialogTest::keyboardOnlyTilesLine()
{
    const qint64 product = addProduct(QStringLiteral("Glossy White"), QStringLiteral("600x600"), 55, tiles);
    addProduct(QStringLiteral("Matt Grey"), QStringLiteral("600x600"), 40, tiles);
    const qint64 annex = m_shop->godown(QStringLiteral("Annex"));
    const qint64 main = m_shop->godown(QStringLiteral("Main"));
    m_shop->stockIn(product, main, 8);
    m_shop->stockIn(product, annex, 5);
    open();
    QSignalSpy added(m_dialog, &LineEntryDialog::lineAdded);
    QSignalSpy completed(m_dialog, &LineEntryDialog::completeSaleRequested);

    SearchableSelect *select = m_dialog->productSelect();
    // The selector has the focus as soon as the dialog opens; without that the first letters typed
    // would go nowhere.
    QCOMPARE(QApplication::focusWidget(), select);
    // Typing on the closed selector opens its search with what was typed.
    QTest::keyClicks(select, QStringLiteral("glos"));
    QTRY_VERIFY(select->isPopupVisible());
    // Enter in the search takes the match and closes the popup. It does not reach the dialog,
    // which would otherwise refuse a line without a quantity.
    QTest::keyClick(select->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!select->isPopupVisible());
    QCOMPARE(m_dialog->chosenProductId(), product);

    // Annex is the first field because godowns are ordered by name, although Main got its stock
    // first. Tab then has to lead straight to the next godown.
    QVERIFY(tabTo(m_dialog->godownFields().at(0)));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_dialog->godownFields().at(1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    // Enter in a field adds the line and goes on to the next product, unlike the "Add to Sale"
    // button, which closes the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(added.size(), 1);
    const SaleLine line = added.first().first().value<SaleLine>();
    QCOMPARE(line.productId, product);
    // 3 + 2 = 5 boxes at the product's price of 55 make 275, as no rate was typed.
    QCOMPARE(line.quantity, 5.0);
    QCOMPARE(line.total, 275.0);
    QCOMPARE(line.unitType, QStringLiteral("BOX"));
    QCOMPARE(line.godownAllocations.size(), 2);
    QCOMPARE(line.godownAllocations.at(0).godownId, annex);
    QCOMPARE(line.godownAllocations.at(0).allocated, 3.0);
    QCOMPARE(line.godownAllocations.at(1).godownId, main);
    QCOMPARE(line.godownAllocations.at(1).allocated, 2.0);
    // Enter kept the dialog open for the next product, with the focus back in the selector.
    QVERIFY(m_dialog->isVisible());
    // Waits for the focus, which may come back a little after the line was added.
    QTRY_COMPARE(QApplication::focusWidget(), select);

    // Ctrl+Enter completes the sale with the line already in the cart.
    QTest::keyClick(select, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(completed.size(), 1);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_dialog->completeSaleButton()->toolTip().contains(QStringLiteral("Ctrl+Enter")));
}

STONEWICK_GUI_TEST_MAIN(LineEntryDialogTest)
#include "tst_LineEntryDialog.moc"
