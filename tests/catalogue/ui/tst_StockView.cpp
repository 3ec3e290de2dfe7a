// The stock view: a product's godowns (a deleted godown still holding stock included), the stock of
// a size with its company filter, the mode switch that clears, and the spreadsheet export.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ViewDriving.h"
#include "support/XlsxReader.h"

#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "catalogue/ui/SizeStockList.h"
#include "app/ui/ChoiceBox.h"
#include "catalogue/ui/StockView.h"
#include "main/TemporaryKeyValueStore.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTableView>

// Drives a real StockView over a scratch database and compares what its widgets show with totals
// worked out from known stock. Qt Test runs init() before each test to lay down the same products
// and godowns, then cleanup() after it to drop the database and empty the download folder. In
// between, a test builds its own view with makeView(), acts on it by keys, clicks or accessors,
// and reads labels, models, recorded messages or the exported file. The product ids stay in
// members so that a test can move stock while a view is open.
class StockViewTest : public QObject
{
    Q_OBJECT

public:
    explicit StockViewTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void byProductListsEveryGodownHoldingStock();
    void bySizeGroupsProductsAndFiltersByCompany();
    void switchingModeClearsChoicesAndResults();
    void failedReadsKeepTheLastResult();
    void exportWritesTheSpreadsheetIntoDownloads();
    void exportWithoutRowsOrWithoutAPlaceToWriteSaysSo();

private:
    std::unique_ptr<StockView> makeView();
    static QStringList godownsShown(const StockView &view);
    static void chooseSize(StockView &view, const QString &size);
    QString downloadPath(const QString &fileName) const;

    TestEnvironment &m_environment;
    // Replaced for every test. The views are locals of the test functions, so each is destroyed
    // before cleanup() drops the database.
    std::unique_ptr<ScratchDatabase> m_database;
    // Shared by the fixture, the stores and the view, so init() has to empty it after its own
    // work.
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
    qint64 m_kajaria = 0;
    qint64 m_somany = 0;
    qint64 m_tile = 0;   // D-101, 60x60: Yard 30, Main 12, Annex 4 (deleted godown), Shed 0
    qint64 m_other = 0;  // D-20, 60x60: Main 7, Yard 3
    qint64 m_large = 0;  // K-1, 80x120: no stock
    qint64 m_nosize = 0; // D-5 without a size: no stock
    // Kept because byProductListsEveryGodownHoldingStock() puts stock back into this godown after
    // the view is open.
    qint64 m_shed = 0;
};

void StockViewTest::init()
{
    // The database must stand before the fixture is used: the fixture is handed the notifier
    // alone, no database.
    m_database = std::make_unique<ScratchDatabase>();
    CatalogueFixture shop(m_notifier);
    m_kajaria = shop.company(QStringLiteral("Kajaria"));
    m_somany = shop.company(QStringLiteral("Somany"));
    m_tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50, m_kajaria);
    m_other = shop.product(QStringLiteral("D-20"), QStringLiteral("60x60"), 42.5, m_somany);
    m_large = shop.product(QStringLiteral("K-1"), QStringLiteral("80x120"), 90, m_somany);
    // Created last and without a size. The product list must still place it before K-1, and the
    // size list must gain no entry from it.
    m_nosize = shop.product(QStringLiteral("D-5"));
    const qint64 yard = shop.godown(QStringLiteral("Yard"));
    const qint64 main = shop.godown(QStringLiteral("Main"));
    const qint64 annex = shop.godown(QStringLiteral("Annex"));
    const qint64 shed = m_shed = shop.godown(QStringLiteral("Shed"));
    // Main, Yard, Annex is neither the name order expected by product (Annex, Main, Yard) nor the
    // falling quantity expected by size (30, 12, 4), so order of entry cannot pass for sorting.
    shop.stockIn(m_tile, main, 12);
    shop.stockIn(m_tile, yard, 30);
    shop.stockIn(m_tile, annex, 4);
    shop.stockIn(m_tile, shed, 2);
    GodownStockStore(m_notifier).stockOut({m_tile, shed, 2, QString()}); // a row at 0 is no stock
    shop.stockIn(m_other, main, 7);
    shop.stockIn(m_other, yard, 3);
    // Deleted only after its 4 units are in, so they still count: 30 + 12 + 4 = 46.
    GodownStockStore(m_notifier).deleteGodown(annex);
    // Tests compare whole lists of messages, so anything recorded during the setup has to go
    // first.
    m_notifier.clear();
}

void StockViewTest::cleanup()
{
    m_database.reset();
    // Recursive because a test may leave a folder here named like a spreadsheet. The whole
    // download folder goes, so the location must lie inside the test's home, which the export test
    // checks.
    QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).removeRecursively();
    // Put back at once, so that the next test finds an empty but existing folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

std::unique_ptr<StockView> StockViewTest::makeView()
{
    auto view = std::make_unique<StockView>(ViewContext{m_notifier, m_storage, m_storage});
    // A fixed size keeps the layout the same from run to run; one test compares the heights of
    // list blocks.
    view->resize(1000, 800);
    view->show();
    // Keyboard focus needs an active window, and the tests compare QApplication::focusWidget()
    // with the view's fields.
    QApplication::setActiveWindow(view.get());
    return view;
}

// Reads the table's model in row order and joins the first two columns, as in "Yard 30", so
// comparing the result checks the sorting as well as the figures.
QStringList StockViewTest::godownsShown(const StockView &view)
{
    QStringList lines;
    const QAbstractItemModel *model = view.productTable()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        lines.append(model->index(row, 0).data().toString() + QLatin1Char(' ')
                     + model->index(row, 1).data().toString());
    return lines;
}

// Confirms at once that the view took the size. On a mismatch QCOMPARE marks the test as failed
// but returns from this helper alone, and the calling test goes on.
void StockViewTest::chooseSize(StockView &view, const QString &size)
{
    chooseByKeyboard(view.sizeSelect(), size);
    QCOMPARE(view.chosenSize(), size);
}

// Only builds the path inside the folder that cleanup() empties; nothing needs to exist there yet.
QString StockViewTest::downloadPath(const QString &fileName) const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(fileName);
}

void StockViewTest::byProductListsEveryGodownHoldingStock()
{
    auto view = makeView();
    QCOMPARE(view->mode(), StockView::Mode::ByProduct);
    // Focus may arrive only once events have run, so the comparison is retried for a while.
    QTRY_COMPARE(QApplication::focusWidget(), view->productSelect());
    QStringList labels;
    for (const SearchableSelect::Option &option : view->productSelect()->options())
        labels.append(option.label);
    // Plain text order, not number order: D-101 comes before D-20, and D-20 before D-5. The
    // brackets appear only for a product with a size.
    QCOMPARE(labels, (QStringList{QStringLiteral("D-101 (60x60)"), QStringLiteral("D-20 (60x60)"),
                                  QStringLiteral("D-5"), QStringLiteral("K-1 (80x120)")}));
    QVERIFY(view->productCard()->isHidden());

    chooseByKeyboard(view->productSelect(), QStringLiteral("D-101"));
    // By godown name; the deleted Annex still holds 4 and is listed, the empty Shed row is not.
    QCOMPARE(godownsShown(*view),
             (QStringList{QStringLiteral("Annex 4"), QStringLiteral("Main 12"), QStringLiteral("Yard 30")}));
    QVERIFY(view->productCard()->isVisible());
    QCOMPARE(view->productCard()->title(), QStringLiteral("Stock Details"));
    QCOMPARE(view->productTotalLabel()->text(), QStringLiteral("Total: 46 units"));
    QVERIFY(view->productTable()->isVisible());
    QVERIFY(view->productEmptyLabel()->isHidden());

    // Stock that moves while the screen is open shows at once.
    CatalogueFixture(m_notifier).stockIn(m_tile, m_shed, 1.5);
    // 46 + 1.5 = 47.5. The refresh may need the event loop, hence the retry; once the total is
    // right, the rows are expected to be right without further waiting.
    QTRY_COMPARE(view->productTotalLabel()->text(), QStringLiteral("Total: 47.5 units"));
    QCOMPARE(godownsShown(*view), (QStringList{QStringLiteral("Annex 4"), QStringLiteral("Main 12"),
                                               QStringLiteral("Shed 1.5"), QStringLiteral("Yard 30")}));

    chooseByKeyboard(view->productSelect(), QStringLiteral("D-5"));
    // A product without stock is still a result: the card stays with a total of 0, and the message
    // takes the table's place.
    QCOMPARE(view->productTotalLabel()->text(), QStringLiteral("Total: 0 units"));
    QVERIFY(view->productEmptyLabel()->isVisible());
    QCOMPARE(view->productEmptyLabel()->text(), QStringLiteral("No stock found for this product"));
    QVERIFY(view->productTable()->isHidden());
}

void StockViewTest::bySizeGroupsProductsAndFiltersByCompany()
{
    auto view = makeView();
    // The mode buttons are reached with Tab and pressed with Space, like every other button.
    QVERIFY(tabTo(view->bySizeButton()));
    QTest::keyClick(view->bySizeButton(), Qt::Key_Space);
    QCOMPARE(view->mode(), StockView::Mode::BySize);
    QVERIFY(view->sizeCard()->isHidden());
    QStringList sizes;
    for (const SearchableSelect::Option &option : view->sizeSelect()->options())
        sizes.append(option.label);
    // A size is offered once however many products share it, and K-1's size is offered although
    // nothing is in stock.
    QCOMPARE(sizes, (QStringList{QStringLiteral("60x60"), QStringLiteral("80x120")}));
    QCOMPARE(view->sizeSelect()->placeholderText(), QStringLiteral("Select a size..."));
    // The entry for all companies plus the two from init().
    QCOMPARE(view->companyBox()->count(), 3);
    QCOMPARE(view->companyBox()->itemText(0), QStringLiteral("All Companies"));

    chooseSize(*view, QStringLiteral("60x60"));
    QCOMPARE(view->sizeCard()->title(), QStringLiteral("All Products with Size: 60x60"));
    // 46 for D-101 and 10 for D-20. The count in brackets is of products, not of the five godown
    // rows behind them.
    QCOMPARE(view->sizeTotalLabel()->text(), QStringLiteral("Total: 56 units (2 products)"));
    QVERIFY(view->filterLine()->isHidden()); // no company chosen
    const SizeStockList *list = view->sizeList();
    QCOMPARE(list->model()->rowCount(), 2);
    // Inside a block the godowns run from the largest quantity down, unlike the product table,
    // which goes by name.
    QCOMPARE(list->blockText(0), QStringLiteral("D-101 · Total: 46 · Yard 30 · Main 12 · Annex 4"));
    QCOMPARE(list->blockText(1), QStringLiteral("D-20 · Total: 10 · Main 7 · Yard 3"));
    // Block heights follow their contents: two godowns must take less room than three.
    QVERIFY(list->visualRect(list->model()->index(1, 0)).height()
            < list->visualRect(list->model()->index(0, 0)).height());

    // The company is chosen from the keyboard: Tab to it and step down to Somany.
    QTest::keyClick(view->sizeSelect(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->companyBox());
    // The first step reaches Kajaria, the second Somany.
    QTest::keyClick(view->companyBox(), Qt::Key_Down);
    QTest::keyClick(view->companyBox(), Qt::Key_Down);
    QCOMPARE(view->companyBox()->currentText(), QStringLiteral("Somany"));
    QVERIFY(view->filterLine()->isVisible());
    QCOMPARE(view->filterLine()->text(), QStringLiteral("Showing stock for size \"60x60\" from Somany"));
    // 7 + 3 = 10, and a single product takes the singular word.
    QCOMPARE(view->sizeTotalLabel()->text(), QStringLiteral("Total: 10 units (1 product)"));
    QCOMPARE(list->model()->rowCount(), 1);
    QCOMPARE(list->blockText(0), QStringLiteral("D-20 · Total: 10 · Main 7 · Yard 3"));

    // A size nobody holds.
    QTest::keyClick(view->companyBox(), Qt::Key_Up);
    // Back on the first entry, so the next size is read without a company filter.
    QTest::keyClick(view->companyBox(), Qt::Key_Up);
    QVERIFY(view->filterLine()->isHidden());
    chooseSize(*view, QStringLiteral("80x120"));
    QVERIFY(view->sizeEmptyLabel()->isVisible());
    QCOMPARE(view->sizeEmptyLabel()->text(), QStringLiteral("No stock found for this size"));
    QVERIFY(view->sizeList()->isHidden());
    QCOMPARE(view->sizeTotalLabel()->text(), QStringLiteral("Total: 0 units (0 products)"));
}

void StockViewTest::switchingModeClearsChoicesAndResults()
{
    auto view = makeView();
    chooseByKeyboard(view->productSelect(), QStringLiteral("D-101"));
    // Annex, Main and Yard; the Shed row at 0 is left out here too.
    QCOMPARE(view->productStock().size(), 3);

    // Ctrl+2 and Ctrl+1 switch too, and put the focus in the mode's first field.
    QTest::keyClick(view->productSelect(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(view->mode(), StockView::Mode::BySize);
    QCOMPARE(QApplication::focusWidget(), view->sizeSelect());
    chooseSize(*view, QStringLiteral("60x60"));
    view->companyBox()->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so the test
    // emits it itself.
    Q_EMIT view->companyBox()->activated(1);
    QVERIFY(view->filterLine()->isVisible());
    // One row per product and godown: Kajaria leaves D-101 with its three.
    QCOMPARE(view->sizeRows().size(), 3);

    QTest::mouseClick(view->byProductButton(), Qt::LeftButton);
    QCOMPARE(view->mode(), StockView::Mode::ByProduct);
    // 0 stands for no choice.
    QCOMPARE(view->productSelect()->value(), 0);
    QVERIFY(view->productStock().isEmpty());
    QVERIFY(view->productCard()->isHidden());
    // The size side can be seen again only after switching back; its size, company and rows must
    // have been cleared as well.
    QTest::keyClick(view->productSelect(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(view->sizeSelect()->value(), 0);
    QCOMPARE(view->companyBox()->currentIndex(), 0);
    QVERIFY(view->sizeRows().isEmpty());
    QVERIFY(view->sizeCard()->isHidden());
    QVERIFY(view->filterLine()->isHidden());

    // Pressing the mode already shown changes nothing.
    chooseSize(*view, QStringLiteral("60x60"));
    QTest::mouseClick(view->bySizeButton(), Qt::LeftButton);
    QCOMPARE(view->chosenSize(), QStringLiteral("60x60"));
    // All five rows, 3 for D-101 and 2 for D-20, since the company filter was cleared by the
    // earlier switch.
    QCOMPARE(view->sizeRows().size(), 5);
}

void StockViewTest::failedReadsKeepTheLastResult()
{
    auto view = makeView();
    chooseByKeyboard(view->productSelect(), QStringLiteral("D-101"));
    // With the table renamed, reading stock fails, while the products already offered can still be
    // chosen.
    executeNonQuery(QStringLiteral("ALTER TABLE stock RENAME TO stock_away"));
    chooseByKeyboard(view->productSelect(), QStringLiteral("D-20"));
    // 46 belongs to D-101. A successful read for D-20 would have given 10.
    QCOMPARE(view->productTotalLabel()->text(), QStringLiteral("Total: 46 units"));
    QCOMPARE(godownsShown(*view).size(), 3);

    // The size mode needs one good result first, so that there is something to keep.
    executeNonQuery(QStringLiteral("ALTER TABLE stock_away RENAME TO stock"));
    view->setMode(StockView::Mode::BySize);
    chooseSize(*view, QStringLiteral("60x60"));
    executeNonQuery(QStringLiteral("ALTER TABLE stock RENAME TO stock_away"));
    chooseSize(*view, QStringLiteral("80x120"));
    // Two blocks and five rows belong to 60x60; 80x120 has no stock and would have shown none. The
    // choice itself has moved on, as chooseSize() checked.
    QCOMPARE(view->sizeList()->model()->rowCount(), 2);
    QCOMPARE(view->sizeRows().size(), 5);
    // Silently: no toast.
    QVERIFY(m_notifier.all().isEmpty());
    executeNonQuery(QStringLiteral("ALTER TABLE stock_away RENAME TO stock"));
}

void StockViewTest::exportWritesTheSpreadsheetIntoDownloads()
{
    // The test's home holds the download folder, so nothing lands in a real user's folder.
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).startsWith(m_environment.home()));
    auto view = makeView();
    view->setMode(StockView::Mode::BySize);
    chooseSize(*view, QStringLiteral("60x60"));
    QTest::keyClick(view->sizeSelect(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Stock exported successfully!")});
    QVERIFY(m_notifier.errors().isEmpty());

    // The size goes into the file name with its "x" turned into an underscore: 60x60 gives 60_60.
    QFile file(downloadPath(QStringLiteral("stock_60_60.xlsx")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const XlsxReader book(file.readAll());
    QVERIFY(book.isValid());
    QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Stock")});
    QCOMPARE(book.cell(QStringLiteral("A1")).toString(), QStringLiteral("SR NO"));
    QCOMPARE(book.cell(QStringLiteral("G1")).toString(), QStringLiteral("PRICE"));
    // One row per godown, numbered on, each repeating the product's size, company and price.
    const QStringList godowns{QStringLiteral("Yard"), QStringLiteral("Main"), QStringLiteral("Annex"),
                              QStringLiteral("Main"), QStringLiteral("Yard")};
    // The same order as the blocks on screen: 30, 12, 4 for D-101, then 7, 3 for D-20.
    const QList<double> quantities{30, 12, 4, 7, 3};
    for (int line = 0; line < godowns.size(); ++line) {
        const QString row = QString::number(line + 2);
        QCOMPARE(book.cell(QStringLiteral("A") + row).toDouble(), double(line + 1));
        QCOMPARE(book.cell(QStringLiteral("B") + row).toString(), QStringLiteral("60x60"));
        QCOMPARE(book.cell(QStringLiteral("D") + row).toDouble(), quantities.at(line));
        QCOMPARE(book.cell(QStringLiteral("E") + row).toString(), godowns.at(line));
    }
    // Row 4 is the third line of D-101, which shows that the product's details are repeated down
    // to its last godown. Row 5 starts D-20.
    QCOMPARE(book.cell(QStringLiteral("C4")).toString(), QStringLiteral("D-101"));
    QCOMPARE(book.cell(QStringLiteral("F4")).toString(), QStringLiteral("Kajaria"));
    QCOMPARE(book.cell(QStringLiteral("G4")).toDouble(), 50.0);
    QCOMPARE(book.cell(QStringLiteral("C5")).toString(), QStringLiteral("D-20"));
    QCOMPARE(book.cell(QStringLiteral("G6")).toDouble(), 42.5);
    // Five lines end in row 6, so row 7 must be empty.
    QVERIFY(!book.cell(QStringLiteral("A7")).isValid());

    // With a company chosen only its rows go out, under the same name.
    view->companyBox()->setCurrentIndex(view->companyBox()->findText(QStringLiteral("Somany")));
    Q_EMIT view->companyBox()->activated(view->companyBox()->currentIndex());
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    QFile again(downloadPath(QStringLiteral("stock_60_60.xlsx")));
    QVERIFY(again.open(QIODevice::ReadOnly));
    const XlsxReader filtered(again.readAll());
    QCOMPARE(filtered.cell(QStringLiteral("C2")).toString(), QStringLiteral("D-20"));
    // Two lines end in row 3. An empty A4 also shows that nothing of the earlier five-line export
    // is left in the file.
    QVERIFY(!filtered.cell(QStringLiteral("A4")).isValid());
}

void StockViewTest::exportWithoutRowsOrWithoutAPlaceToWriteSaysSo()
{
    auto view = makeView();
    view->setMode(StockView::Mode::BySize);
    chooseSize(*view, QStringLiteral("80x120"));
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("No data to export")});
    // An empty result is refused before any file appears.
    QVERIFY(!QFile::exists(downloadPath(QStringLiteral("stock_80_120.xlsx"))));

    // A folder where the file should go: the write fails, and the user is told, not congratulated.
    m_notifier.clear();
    // The folder has to be there before the export is pressed, under the very name the export will
    // use. cleanup() removes it again.
    QVERIFY(QDir().mkpath(downloadPath(QStringLiteral("stock_60_60.xlsx"))));
    chooseSize(*view, QStringLiteral("60x60"));
    QTest::mouseClick(view->exportButton(), Qt::LeftButton);
    QVERIFY(m_notifier.successes().isEmpty());
    QCOMPARE(m_notifier.errors().size(), 1);
    // Only the start of the message is fixed; the whole of it is printed if the check fails.
    QVERIFY2(m_notifier.errors().first().startsWith(QStringLiteral("stock_60_60.xlsx could not be saved")),
             qPrintable(m_notifier.errors().first()));
}

// The class is defined in this source file, not in a header, so the moc output for its Q_OBJECT is
// included right here.
STONEWICK_GUI_TEST_MAIN(StockViewTest)
#include "tst_StockView.moc"
