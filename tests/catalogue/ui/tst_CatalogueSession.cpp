// A new shop's first session through the real window: godowns added, a product created with its
// opening stock, some of it moved to another godown, the count corrected, and the size's stock
// exported; every screen reached from the sidebar, and the books checked after every step.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/LedgerChecks.h"
#include "support/ScratchDatabase.h"
#include "support/XlsxReader.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/NavigationList.h"
#include "app/ui/NavigationRow.h"
#include "app/ui/ToastArea.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/ProductFormDialog.h"
#include "catalogue/ui/ProductsView.h"
#include "catalogue/ui/StockAdjustView.h"
#include "catalogue/ui/StockView.h"
#include "catalogue/ui/TransferView.h"
#include "main/TemporaryKeyValueStore.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTableView>

// Drives a whole ApplicationRoot in one window by mouse and keyboard and compares the database
// with what was typed after each stock booking. open() reaches a screen by clicking its sidebar
// row and returns the typed view, whose widgets the test then operates. The steps build on one
// another: the godowns must exist before the opening stock, the 20 boxes before 7 of them move,
// and both stock rows before the correction and the export. The window, the stores and the
// database are locals of the test, so the root is released at its end while they still exist.
class CatalogueSessionTest : public QObject
{
    Q_OBJECT

public:
    explicit CatalogueSessionTest(TestEnvironment &) {}

private Q_SLOTS:
    void firstSessionOfANewShop();

private:
    // Clicks the sidebar's row of the path and returns the screen it opened.
    template<typename View>
    View *open(const QString &path);

    // A member so that open() can reach the layout, although it is filled and emptied inside the
    // one test.
    std::unique_ptr<ApplicationRoot> m_root;
};

// Returns null if the path did not become the current one, if the current view is no scroll area,
// or if the widget inside is not a View. Callers therefore check the pointer before using it.
template<typename View>
View *CatalogueSessionTest::open(const QString &path)
{
    MainLayout *layout = m_root->layout();
    for (NavigationRow *row : layout->navigation()->rows()) {
        if (row->item().path == path) {
            // Aims three quarters of the way across the row, at its middle height: in a row 200
            // wide, at about x = 150.
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center() + QPoint(row->width() / 4, 0));
            break;
        }
    }
    if (layout->currentPath() != path)
        return nullptr;
    // The layout shows a screen inside a scroll area, so the view itself is one level further
    // down.
    auto *area = qobject_cast<QScrollArea *>(layout->currentView());
    return area ? qobject_cast<View *>(area->widget()) : nullptr;
}

void CatalogueSessionTest::firstSessionOfANewShop()
{
    // Declared first and so destroyed last, after the window and the stores.
    ScratchDatabase database;
    // The flag has to be in the store before the root is built and started, or the setup would
    // still count as not done.
    TemporaryKeyValueStore persistent;
    // The shop's own details are not what this session is about: the first-run setup is behind it.
    persistent.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    TemporaryKeyValueStore temporary;
    QWidget window;
    window.resize(1400, 900);
    m_root = std::make_unique<ApplicationRoot>(&window, persistent, temporary);
    m_root->start();
    window.show();
    // Without an active window QApplication::focusWidget() is null, and the focus checks below
    // depend on it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Two godowns, from the godowns screen's form.
    auto *godowns = open<GodownsView>(QStringLiteral("/godowns"));
    QVERIFY(godowns);
    for (const QString &name : {QStringLiteral("Main"), QStringLiteral("Yard")}) {
        QTest::mouseClick(godowns->addButton(), Qt::LeftButton);
        // Polled, since the form may take the focus only after the click has returned.
        QTRY_COMPARE(QApplication::focusWidget(), godowns->nameInput()->lineEdit());
        QTest::keyClicks(godowns->nameInput()->lineEdit(), name);
        QTest::keyClick(godowns->nameInput()->lineEdit(), Qt::Key_Return);
        // The next pass clicks the add button again, so the form has to be gone first.
        QTRY_VERIFY(!godowns->formDialog()->isVisible());
    }
    QCOMPARE(CatalogueFixture::count(QStringLiteral("godowns")), 2);
    // The form hands back no id, so both godowns are looked up by the name typed.
    const qint64 main = executeQuery(QStringLiteral("SELECT id FROM godowns WHERE name = 'Main'")).first().first().toLongLong();
    const qint64 yard = executeQuery(QStringLiteral("SELECT id FROM godowns WHERE name = 'Yard'")).first().first().toLongLong();

    // A product with 20 boxes of opening stock in Main.
    auto *products = open<ProductsView>(QStringLiteral("/products"));
    QVERIFY(products);
    // The shortcut in the next step goes to the focused widget, so the focus must have arrived in
    // this screen first.
    QTRY_COMPARE(QApplication::focusWidget(), products->searchInput()->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    ProductFormDialog *form = products->form();
    QTRY_COMPARE(QApplication::focusWidget(), form->designNoInput()->lineEdit());
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("Onyx 8012"));
    QTest::keyClicks(form->sizeInput()->lineEdit(), QStringLiteral("80*120"));
    QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("1450"));
    // The box starts without a choice, so one Down selects the first godown by name.
    form->openingGodownBox()->setFocus();
    QTest::keyClick(form->openingGodownBox(), Qt::Key_Down); // Main
    QTest::keyClicks(form->openingQuantityInput()->lineEdit(), QStringLiteral("20"));
    QTest::keyClick(form->openingQuantityInput()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!form->isVisible());
    const qint64 onyx =
        executeQuery(QStringLiteral("SELECT id FROM products WHERE design_no = 'Onyx 8012'")).first().first().toLongLong();
    QCOMPARE(CatalogueFixture::stockOf(onyx, main), 20.0);
    verifyLedgerBalances();

    // Seven boxes move to the yard.
    auto *transfer = open<TransferView>(QStringLiteral("/transfer-stock"));
    QVERIFY(transfer);
    transfer->productBox()->setFocus();
    QTest::keyClick(transfer->productBox(), Qt::Key_Down);
    transfer->fromBox()->setFocus();
    QTest::keyClick(transfer->fromBox(), Qt::Key_Down); // Main
    transfer->toBox()->setFocus();
    QTest::keyClick(transfer->toBox(), Qt::Key_Down);
    QTest::keyClick(transfer->toBox(), Qt::Key_Down); // Yard
    QTest::keyClicks(transfer->quantityInput()->lineEdit(), QStringLiteral("7"));
    // Return in the quantity field books the transfer before the call comes back, so the stock is
    // compared at once: 20 - 7 = 13 in Main and 7 in Yard.
    QTest::keyClick(transfer->quantityInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(CatalogueFixture::stockOf(onyx, main), 13.0);
    QCOMPARE(CatalogueFixture::stockOf(onyx, yard), 7.0);
    verifyLedgerBalances();

    // The count finds 12 in Main: the difference is booked as an adjustment.
    auto *adjust = open<StockAdjustView>(QStringLiteral("/stock-adjust"));
    QVERIFY(adjust);
    QTRY_COMPARE(QApplication::focusWidget(), adjust->searchInput()->lineEdit());
    // Typed in lower case to find "Onyx 8012". Down then moves from the search field to the list,
    // and Return there picks the product.
    QTest::keyClicks(adjust->searchInput()->lineEdit(), QStringLiteral("onyx"));
    QTest::keyClick(adjust->searchInput()->lineEdit(), Qt::Key_Down);
    QTest::keyClick(adjust->productList(), Qt::Key_Return);
    // One row for each godown, Main and Yard.
    QCOMPARE(adjust->gridModel()->rowCount(), 2);
    QTableView *grid = adjust->grid();
    grid->setFocus();
    // Making the cell current is enough to open its editor; no click or key is sent for it.
    grid->setCurrentIndex(adjust->gridModel()->index(0, AdjustGridModel::NewStock));
    QLineEdit *editor = nullptr;
    // The grid does not hand out its editor, so it is searched for among the line edits in the
    // viewport, passing over hidden ones.
    for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>()) {
        if (candidate->isVisible())
            editor = candidate;
    }
    QVERIFY(editor);
    // Selected first, so that 12 replaces the number in the cell instead of being added to its
    // digits.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    // Sent while the cell is still being edited, so saving has to take the value from the open
    // editor. The stock goes from 13 to 12.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(CatalogueFixture::stockOf(onyx, main), 12.0);
    // One godown, although the grid has two rows: Yard was left as it was and is not counted.
    QVERIFY(m_root->toasts()->visibleMessages().contains(QStringLiteral("Updated stock for 1 godown(s)")));
    verifyLedgerBalances();

    // The size's stock goes to a spreadsheet in the download folder: one row per godown.
    auto *stock = open<StockView>(QStringLiteral("/stock-view"));
    QVERIFY(stock);
    QTest::mouseClick(stock->bySizeButton(), Qt::LeftButton);
    chooseByKeyboard(stock->sizeSelect(), QStringLiteral("80*120"));
    QCOMPARE(stock->sizeRows().size(), 2);
    QTest::mouseClick(stock->exportButton(), Qt::LeftButton);
    // The name follows from the size, with the star turned into an underscore.
    const QString file = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                             .filePath(QStringLiteral("stock_80_120.xlsx"));
    QFile written(file);
    QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(file));
    const XlsxReader sheet(written.readAll());
    QVERIFY(sheet.isValid());
    QCOMPARE(sheet.sheetNames(), QStringList{QStringLiteral("Stock")});
    // Row 1 holds the headings. C is the design number, D the quantity, E the godown and G the
    // price, which is repeated on Yard's row 3.
    QCOMPARE(sheet.cell(QStringLiteral("C2")).toString(), QStringLiteral("Onyx 8012"));
    QCOMPARE(sheet.cell(QStringLiteral("D2")).toDouble(), 12.0); // the larger quantity first
    QCOMPARE(sheet.cell(QStringLiteral("E2")).toString(), QStringLiteral("Main"));
    QCOMPARE(sheet.cell(QStringLiteral("D3")).toDouble(), 7.0);
    QCOMPARE(sheet.cell(QStringLiteral("G3")).toDouble(), 1450.0);
    QVERIFY(m_root->toasts()->visibleMessages().contains(QStringLiteral("Stock exported successfully!")));

    // Everything booked is in the history: opening stock, the move, the correction.
    const DatabaseRows kinds = executeQuery(
        QStringLiteral("SELECT transaction_type, COUNT(*) AS n FROM stock_transactions GROUP BY 1 ORDER BY 1"));
    QStringList seen;
    for (const DatabaseRow &row : kinds)
        seen.append(row.value(QStringLiteral("transaction_type")).toString());
    // Just the distinct kinds are compared, in alphabetical order, not their counts. There is no
    // "OUT" among them: neither the move nor the lowered count is booked as one.
    QCOMPARE(seen, (QStringList{QStringLiteral("ADJUSTMENT"), QStringLiteral("IN"), QStringLiteral("TRANSFER")}));
    // Released by hand because the member would otherwise outlive the window and the stores it was
    // built with.
    m_root.reset();
}

STONEWICK_GUI_TEST_MAIN(CatalogueSessionTest)
#include "tst_CatalogueSession.moc"
