// The stock-adjustment screen through its real widgets: finding a product, typing the counts of
// its godowns, and booking the differences with the screen's messages.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/LedgerChecks.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "catalogue/ui/StockAdjustView.h"
#include "main/TemporaryKeyValueStore.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>

// Drives the stock-adjustment screen with real key presses and clicks, then checks both what the
// widgets show and what the database holds. Each test starts from the shop that init() seeds and
// opens the screen itself with openView(), so the data is in place before the screen loads. Counts
// go in through typeCount(), saving is by shortcut or button, and the outcome is read back from
// the grid model, the recorded messages and the stock tables. cleanup() then takes the screen down
// before its database.
class StockAdjustViewTest : public QObject
{
    Q_OBJECT

public:
    explicit StockAdjustViewTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so no test sees
    // stock booked by another.
    void init();
    void cleanup();
    void countsTypedAreBookedAsAdjustments();
    void valuesTypedBackWriteNothing();
    void oneFailingWriteDoesNotStopTheOther();
    void listFiltersBySearchAndExactSize_data();
    void listFiltersBySearchAndExactSize();

private:
    void openView();
    // Types a count into a row's "New Stock" cell from the keyboard.
    void typeCount(int row, const QString &count);
    // Reads the model the list is showing, so the result is already filtered and in display order.
    QStringList designNumbersShown() const;

    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
    // Declared after the database, notifier and storage, so it is also destroyed before them
    // should the test object go without cleanup().
    std::unique_ptr<StockAdjustView> m_view;
    // Ids handed out by the scratch database, fetched afresh in every init().
    qint64 m_tile = 0;
    qint64 m_g1 = 0;
    qint64 m_g2 = 0;
};

// Leaves the tile with 10 in G1 and 5 in G2, plus 3 in a godown that is then deleted. That makes
// three stock transactions, a number valuesTypedBackWriteNothing() relies on.
void StockAdjustViewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    CatalogueFixture shop(m_notifier);
    const qint64 orbit = shop.company(QStringLiteral("Orbit Ceramics"));
    // The one product with a company, so that a search for "orbit" can match nothing else.
    m_tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50, orbit);
    // This size contains "60x60" as a fragment, which would expose a size filter that matched
    // loosely.
    shop.product(QStringLiteral("D-102"), QStringLiteral("60x60 mm"), 50);
    shop.product(QStringLiteral("K-1"), QString(), 20);
    m_g1 = shop.godown(QStringLiteral("G1"));
    m_g2 = shop.godown(QStringLiteral("G2"));
    const qint64 closed = shop.godown(QStringLiteral("Old shed"));
    shop.stockIn(m_tile, m_g1, 10);
    shop.stockIn(m_tile, m_g2, 5);
    shop.stockIn(m_tile, closed, 3);
    GodownStockStore(m_notifier).deleteGodown(closed);
    // The fixture's change announcements are delivered before the screen opens.
    QCoreApplication::processEvents();
    // Tests compare the whole error list or require no successes, so messages left from seeding
    // would upset them.
    m_notifier.clear();
}

// The screen goes first so that it never outlives the database it reads.
void StockAdjustViewTest::cleanup()
{
    m_view.reset();
    m_database.reset();
}

void StockAdjustViewTest::openView()
{
    m_view = std::make_unique<StockAdjustView>(ViewContext{m_notifier, m_storage, m_storage});
    m_view->resize(1200, 800);
    m_view->show();
    // Qt reports a focus widget only for the active window, and the keyboard checks depend on
    // QApplication::focusWidget().
    QApplication::setActiveWindow(m_view.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void StockAdjustViewTest::typeCount(int row, const QString &count)
{
    QTableView *grid = m_view->grid();
    grid->setFocus();
    const QModelIndex cell = m_view->gridModel()->index(row, AdjustGridModel::NewStock);
    grid->setCurrentIndex(cell);
    // Looks the editor up anew at each call, because it may not exist before F2 is pressed. Item
    // views parent their cell editors to the viewport, hence the search there.
    const auto openEditor = [grid]() -> QLineEdit * {
        for (QLineEdit *candidate : grid->viewport()->findChildren<QLineEdit *>()) {
            if (candidate->isVisible())
                return candidate; // a closed editor is hidden until it is deleted
        }
        return nullptr;
    };
    // Moving onto the cell opens its editor; F2 does when the cell was already the current one.
    if (!openEditor())
        QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit *editor = openEditor();
    QVERIFY(editor);
    // Typing then replaces the old count; otherwise the digits could join it, 10 and 12 giving
    // 1012.
    editor->selectAll();
    QTest::keyClicks(editor, count);
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter hands the count to the model on the next turn of the event loop.
    QTRY_COMPARE(m_view->gridModel()->index(row, AdjustGridModel::NewStock).data().toString(), count);
}

QStringList StockAdjustViewTest::designNumbersShown() const
{
    QStringList shown;
    for (int row = 0; row < m_view->productModel()->rowCount(); ++row)
        shown.append(m_view->productModel()->index(row).data().toString());
    return shown;
}

// Follows one adjustment from search to booking by keyboard, then checks that cancelling a later
// count restores the booked one.
void StockAdjustViewTest::countsTypedAreBookedAsAdjustments()
{
    openView();
    QCOMPARE(m_view->detailsCard()->title(), QStringLiteral("Select Product"));
    QTRY_COMPARE(QApplication::focusWidget(), m_view->searchInput()->lineEdit());
    QTest::keyClicks(m_view->searchInput()->lineEdit(), QStringLiteral("orbit"));
    QCOMPARE(designNumbersShown(), QStringList{QStringLiteral("D-101")});
    // Down moves from the search box into the list, where Return opens the product.
    QTest::keyClick(m_view->searchInput()->lineEdit(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_view->productList());
    QTest::keyClick(m_view->productList(), Qt::Key_Return);
    QCOMPARE(m_view->detailsCard()->title(), QStringLiteral("Stock Details: D-101"));

    // Active godowns by name; the closed one that still holds 3 is not offered.
    QCOMPARE(m_view->gridModel()->rowCount(), 2);
    QCOMPARE(m_view->gridModel()->index(0, AdjustGridModel::Godown).data().toString(), QStringLiteral("G1"));
    QCOMPARE(m_view->gridModel()->index(0, AdjustGridModel::Current).data().toString(), QStringLiteral("10"));
    // 10 + 5, without the 3 in the deleted godown.
    QCOMPARE(m_view->totalLabel()->text(), QStringLiteral("15"));
    QVERIFY(!m_view->unsavedBar()->isVisible());

    typeCount(0, QStringLiteral("12"));
    typeCount(1, QStringLiteral("0"));
    // The change is the new count less the current one: 12 - 10 gives +2, and 0 - 5 gives -5. A
    // typed 0 is a real count, not an empty cell.
    QCOMPARE(m_view->gridModel()->index(0, AdjustGridModel::Change).data().toString(), QStringLiteral("+2"));
    QCOMPARE(m_view->gridModel()->index(1, AdjustGridModel::Change).data().toString(), QStringLiteral("-5"));
    QVERIFY(m_view->unsavedBar()->isVisible());
    QCOMPARE(m_view->unsavedSummary()->text(), QStringLiteral("1 increase(s), 1 decrease(s)"));
    // The total follows the typed counts before anything is saved: 12 + 0.
    QCOMPARE(m_view->totalLabel()->text(), QStringLiteral("12"));

    QTest::keyClick(m_view->grid(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_g1), 12.0);
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_g2), 0.0);
    // Filtering on the type leaves out the stock-ins from init(). Ordering by id gives the order
    // of writing, which is the order of the grid rows.
    const DatabaseRows history = executeQuery(QStringLiteral(
        "SELECT quantity, notes FROM stock_transactions WHERE transaction_type = 'ADJUSTMENT' ORDER BY id"));
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).value(QStringLiteral("quantity")).toDouble(), 2.0);
    QCOMPARE(history.at(0).value(QStringLiteral("notes")).toString(), QStringLiteral("Stock adjusted from 10 to 12"));
    QCOMPARE(history.at(1).value(QStringLiteral("quantity")).toDouble(), -5.0);
    QCOMPARE(history.at(1).value(QStringLiteral("notes")).toString(), QStringLiteral("Stock adjusted from 5 to 0"));
    QVERIFY(m_notifier.successes().contains(QStringLiteral("Updated stock for 2 godown(s)")));
    QVERIFY(m_notifier.errors().isEmpty());
    QVERIFY(!m_view->unsavedBar()->isVisible());
    // After saving, the booked count has become the current one, so later changes are measured
    // from 12.
    QCOMPARE(m_view->gridModel()->index(0, AdjustGridModel::Current).data().toString(), QStringLiteral("12"));
    QCOMPARE(m_view->updateButton()->text(), QStringLiteral("Update Stock"));
    verifyLedgerBalances();

    // Cancel puts every count back.
    typeCount(0, QStringLiteral("7"));
    QVERIFY(m_view->unsavedBar()->isVisible());
    QTest::mouseClick(m_view->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_view->unsavedBar()->isVisible());
    // Back to the 12 just saved, not to the 10 the screen opened with.
    QCOMPARE(m_view->gridModel()->index(0, AdjustGridModel::NewStock).data().toString(), QStringLiteral("12"));
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_g1), 12.0);
}

// Typing 11 and then the booked 10 leaves a row that was edited but has no difference to book.
void StockAdjustViewTest::valuesTypedBackWriteNothing()
{
    openView();
    m_view->selectRow(m_view->productModel()->rowOf(m_tile));
    typeCount(0, QStringLiteral("11"));
    typeCount(0, QStringLiteral("10"));
    // The bar stays, counting nothing, and saving writes nothing and says nothing of success.
    QVERIFY(m_view->unsavedBar()->isVisible());
    // With a difference of 0 the row is neither an increase nor a decrease, so the summary has
    // nothing to list.
    QCOMPARE(m_view->unsavedSummary()->text(), QString());
    QTest::mouseClick(m_view->updateButton(), Qt::LeftButton);
    // Still just the three stock-ins from init().
    QCOMPARE(CatalogueFixture::count(QStringLiteral("stock_transactions")), 3);
    QVERIFY(m_notifier.successes().isEmpty());
    QVERIFY(!m_view->unsavedBar()->isVisible());
}

// Each godown is written on its own: G1 goes from 10 to 12 while the write for G2 is made to fail.
void StockAdjustViewTest::oneFailingWriteDoesNotStopTheOther()
{
    openView();
    m_view->selectRow(m_view->productModel()->rowOf(m_tile));
    typeCount(0, QStringLiteral("12"));
    typeCount(1, QStringLiteral("0"));
    // The trigger aborts inserts for G2 alone. SQLite keeps a TEMP trigger private to the
    // connection that created it, so it takes effect only while the screen writes through that
    // same connection.
    ScratchDatabase::runScript(QStringLiteral("CREATE TEMP TRIGGER no_g2 BEFORE INSERT ON stock_transactions "
                                              "WHEN NEW.godown_id = %1 BEGIN SELECT RAISE(ABORT, 'locked'); END;")
                                   .arg(m_g2));
    QTest::mouseClick(m_view->updateButton(), Qt::LeftButton);
    QVERIFY(m_notifier.successes().contains(QStringLiteral("Updated stock for 1 godown(s)")));
    // The failed write reports first, then the summary of the whole save; the comparison fixes
    // both the order and the number of messages.
    QCOMPARE(m_notifier.errors(),
             (QStringList{QStringLiteral("Failed to adjust stock"), QStringLiteral("Failed to update 1 godown(s)")}));
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_g1), 12.0);
    // The refused transaction must leave the stock figure alone too, or stock and history would
    // disagree.
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_g2), 5.0);
    // The failed row shows what the books hold.
    QCOMPARE(m_view->gridModel()->index(1, AdjustGridModel::NewStock).data().toString(), QStringLiteral("5"));
    verifyLedgerBalances();
}

// Each row gives the search text, the size to pick and the design numbers expected in list order.
// An empty search or size means that filter is left alone.
void StockAdjustViewTest::listFiltersBySearchAndExactSize_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("everything") << QString() << QString()
                                << QStringList{QStringLiteral("D-101"), QStringLiteral("D-102"), QStringLiteral("K-1")};
    QTest::newRow("size matches exactly") << QString() << QStringLiteral("60x60") << QStringList{QStringLiteral("D-101")};
    // A fragment is enough: "d-10" finds D-101 and D-102 but not K-1.
    QTest::newRow("design number, any case") << QStringLiteral("d-10") << QString()
                                             << QStringList{QStringLiteral("D-101"), QStringLiteral("D-102")};
    QTest::newRow("search and size") << QStringLiteral("d-10") << QStringLiteral("60x60 mm")
                                     << QStringList{QStringLiteral("D-102")};
    QTest::newRow("nothing") << QStringLiteral("zz") << QString() << QStringList{};
}

void StockAdjustViewTest::listFiltersBySearchAndExactSize()
{
    QFETCH(QString, search);
    QFETCH(QString, size);
    QFETCH(QStringList, shown);
    openView();
    // The sizes in the order they first occur, after "All Sizes".
    QCOMPARE(m_view->sizeBox()->count(), 3);
    // The three entries are "All Sizes", "60x60" and "60x60 mm"; K-1 has no size and adds none.
    QCOMPARE(m_view->sizeBox()->itemText(0), QStringLiteral("All Sizes"));
    QCOMPARE(m_view->sizeBox()->itemText(1), QStringLiteral("60x60"));
    QTest::keyClicks(m_view->searchInput()->lineEdit(), search);
    if (!size.isEmpty())
        m_view->sizeBox()->setCurrentIndex(m_view->sizeBox()->findText(size));
    QCOMPARE(designNumbersShown(), shown);
    QCOMPARE(m_view->foundLabel()->text(), QStringLiteral("%1 product(s) found").arg(shown.size()));
    // An empty result hides the list altogether, as in the "zz" row.
    QCOMPARE(m_view->productList()->isVisible(), !shown.isEmpty());
    // rowOf() gives a negative row for a product that is filtered out. K-1 survives only in the
    // "everything" row, so its second line is checked there alone.
    const int kota = m_view->productModel()->rowOf(
        executeQuery(QStringLiteral("SELECT id FROM products WHERE design_no = 'K-1'")).first().first().toLongLong());
    if (kota >= 0)
        QCOMPARE(m_view->productModel()->index(kota).data(AdjustProductModel::SecondLineRole).toString(),
                 QStringLiteral("No size • No company"));
}

STONEWICK_GUI_TEST_MAIN(StockAdjustViewTest)
#include "tst_StockAdjustView.moc"
