// The Clear Product Data card and its dialog through the real widgets: the size filter and what it
// does to the ticks, the header box and "Select All", the exact confirmation word, the removal of
// the ticked products with their stock and nothing else, and a failed removal that changes no row
// and keeps the dialog as it was.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ViewDriving.h"

#include "app/SettingsStore.h"
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/RecordTable.h"
#include "catalogue/ui/ProductListModel.h"
#include "catalogue/ui/ProductsView.h"
#include "main/TemporaryKeyValueStore.h"
#include "settings/ui/ClearProductDataCard.h"
#include "settings/ui/ClearProductDataDialog.h"
#include "settings/ui/ProductDeletionModel.h"
#include "settings/ui/SettingsView.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Refuses any update of products, which is how removal marks them deleted. Created as a temporary
// trigger so that a test can drop it again and carry on with the same connection.
const QString failingMark = QStringLiteral(
    "CREATE TEMP TRIGGER refuse_mark BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT, 'refused'); END");

} // namespace

// Every test gets a new database, settings store and window from init, but an empty shop: those
// that need products call fillShop before they open the dialog, which reads its list then. The
// helpers below work on m_dialog, so openDialog has to come before them.
class ClearProductDataTest : public QObject
{
    Q_OBJECT

public:
    explicit ClearProductDataTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void opensOnAllSizesWithNothingTicked();
    void confirmationWordMustBeExact_data();
    void confirmationWordMustBeExact();
    void changingTheSizeEmptiesTheTicks();
    void headerBoxAndSelectAll();
    void rowsToggleByMouseAndKeyboard();
    void removesTheTickedProductsWithTheirStockOnly();
    void failedRemovalChangesNothingAndKeepsTheDialog();
    void nothingTickedIsRefused();
    void closingResetsTheDialog_data();
    void closingResetsTheDialog();
    void noProductsSaysSo();
    void removalReachesTheOtherScreens();

private:
    void fillShop();
    // Presses the card's button and returns the dialog only if it is showing, so
    // QVERIFY(openDialog()) both opens and checks it.
    ClearProductDataDialog *openDialog();
    void tickRow(int row);
    void clickHeaderBox();
    QStringList designNumbersShown() const;

    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
    std::unique_ptr<SettingsStore> m_settings;
    // Owns the card through its layout, so resetting it ends the card as well.
    std::unique_ptr<QWidget> m_window;
    // The card and dialog pointers own nothing and are only good while the window they belong to
    // lives.
    ClearProductDataCard *m_card = nullptr;
    ClearProductDataDialog *m_dialog = nullptr;
    // The tests look ids up by design number instead of assuming which ids the database hands out.
    QMap<QString, qint64> m_ids; // design number → product id
};

void ClearProductDataTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_settings = std::make_unique<SettingsStore>(m_storage);
    m_notifier.clear();
    m_ids.clear();
    // The one temporary store serves as both of the context's stores, as nothing here depends on
    // telling them apart.
    ViewContext context{m_notifier, m_storage, m_storage};
    // Set before the card is made, because the card receives the context in its constructor.
    context.settings = m_settings.get();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 900);
    auto *layout = new QVBoxLayout(m_window.get());
    m_card = new ClearProductDataCard(context);
    layout->addWidget(m_card);
    layout->addStretch(1);
    // The window has to be shown and active, or mouse clicks would miss the widgets and the focus
    // checks could not hold.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Any dialog from the test before went with its window, so the old pointer must not be used
    // again.
    m_dialog = nullptr;
}

// Taken down in the reverse order of use: the widgets go first, while the settings and database
// they work with are still there.
void ClearProductDataTest::cleanup()
{
    m_window.reset();
    m_settings.reset();
    m_database.reset();
}

// Six products with stock in two godowns each give 12 stock rows, a figure the removal tests count
// down from. Gaps are built in on purpose: D-4 has no size, C-3 and E-5 no company, B-2 and D-4 no
// category. In the rows, 0 stands for no company or no category.
void ClearProductDataTest::fillShop()
{
    CatalogueFixture shop(m_notifier);
    const qint64 kajaria = shop.company(QStringLiteral("Kajaria"));
    const qint64 somany = shop.company(QStringLiteral("Somany"));
    const qint64 main = shop.godown(QStringLiteral("Main"));
    const qint64 yard = shop.godown(QStringLiteral("Yard"));
    struct Row
    {
        const char *designNo;
        const char *size;
        qint64 company;
        qint64 category;
    };
    // Listed by design number, so the sizes first occur as 800x800, 600x600, 300x450.
    const Row rows[] = {{"A-1", "800x800", kajaria, 1}, {"B-2", "600x600", somany, 0}, {"C-3", "800x800", 0, 2},
                        {"D-4", "", kajaria, 0},        {"E-5", "300x450", 0, 4},      {"F-6", "600x600", somany, 1}};
    for (const Row &row : rows) {
        NewProduct product;
        product.designNo = QString::fromLatin1(row.designNo);
        product.size = QString::fromLatin1(row.size);
        product.companyId = row.company;
        product.categoryId = row.category;
        const qint64 id = shop.product(product);
        m_ids.insert(product.designNo, id);
        // Both godowns get stock, so removal has to clear more than one stock row for a product.
        shop.stockIn(id, main, 30);
        shop.stockIn(id, yard, 5);
    }
    executeNonQuery(QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'Patel Tiles')"));
    executeNonQuery(QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, sale_date, total, balance, "
                                   "payment_status) VALUES (1, '1', 1, '2026-03-15T09:00:00.000Z', 900, 0, 'PAID')"));
    // A-1 is the product on a bill, 3 at 300 making 900; removing it must leave this line alone.
    executeNonQuery(QStringLiteral("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, total) "
                                   "VALUES (1, ?, 3, 300, 900)"),
                    {m_ids.value(QStringLiteral("A-1"))});
    // Drops whatever the fixture reported, so that the tests can compare the complete list of
    // notices.
    m_notifier.clear();
}

ClearProductDataDialog *ClearProductDataTest::openDialog()
{
    QTest::mouseClick(m_card->openButton(), Qt::LeftButton);
    m_dialog = m_card->dialog();
    // Shown at once: the dialog is no window of its own that the system would have to map.
    return m_dialog && m_dialog->isVisible() ? m_dialog : nullptr;
}

// Clicks the design number cell, not the check box, so each use also shows that a press elsewhere
// in the row toggles it. A second call on the same row takes the tick off again. A failed QVERIFY
// in here leaves only this helper: the test is marked failed but goes on running.
void ClearProductDataTest::tickRow(int row)
{
    RecordTable *table = m_dialog->table();
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the table itself.
    const QRect cell = table->visualRect(m_dialog->model()->index(row, ProductDeletionModel::DesignNo));
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

void ClearProductDataTest::clickHeaderBox()
{
    QHeaderView *header = m_dialog->table()->horizontalHeader();
    // Aims at the middle of the check column: with the section starting at 0 and 40 wide, x would
    // be 20. The position takes sideways scrolling into account.
    const int x = header->sectionViewportPosition(ProductDeletionModel::Check)
                  + header->sectionSize(ProductDeletionModel::Check) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// Reads the model and not the painted table, so rows scrolled out of sight are included, in the
// order the list shows them.
QStringList ClearProductDataTest::designNumbersShown() const
{
    QStringList shown;
    for (int row = 0; row < m_dialog->model()->rowCount(); ++row)
        shown.append(m_dialog->model()->index(row, ProductDeletionModel::DesignNo).data().toString());
    return shown;
}

void ClearProductDataTest::opensOnAllSizesWithNothingTicked()
{
    fillShop();
    QVERIFY(openDialog());
    QCOMPARE(m_dialog->title(), QStringLiteral("Clear Product Data"));
    QCOMPARE(m_dialog->dialogSize(), ModalDialog::Size::ExtraLarge);
    ChoiceBox *sizes = m_dialog->sizeFilter();
    QStringList entries;
    for (int index = 0; index < sizes->count(); ++index)
        entries.append(sizes->itemText(index));
    // The sizes come in the order in which the list first meets them, each once although 800x800
    // and 600x600 occur twice. The empty size of D-4 makes no entry.
    QCOMPARE(entries, (QStringList{QStringLiteral("All Sizes"), QStringLiteral("800x800"), QStringLiteral("600x600"),
                                   QStringLiteral("300x450")}));
    QCOMPARE(sizes->currentIndex(), 0);
    QCOMPARE(designNumbersShown(), (QStringList{QStringLiteral("A-1"), QStringLiteral("B-2"), QStringLiteral("C-3"),
                                                QStringLiteral("D-4"), QStringLiteral("E-5"), QStringLiteral("F-6")}));
    // Empty values read "-".
    const ProductDeletionModel *model = m_dialog->model();
    // Row 3 is D-4 without a size, row 2 is C-3 without a company and row 1 is B-2 without a
    // category. The two checks that follow them show that filled values come through as names and
    // not as ids.
    QCOMPARE(model->index(3, ProductDeletionModel::Size).data().toString(), QStringLiteral("-"));
    QCOMPARE(model->index(2, ProductDeletionModel::Company).data().toString(), QStringLiteral("-"));
    QCOMPARE(model->index(1, ProductDeletionModel::Category).data().toString(), QStringLiteral("-"));
    QCOMPARE(model->index(0, ProductDeletionModel::Company).data().toString(), QStringLiteral("Kajaria"));
    QCOMPARE(model->index(4, ProductDeletionModel::Category).data().toString(), QStringLiteral("Kota"));
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("0 of 6 products selected"));
    // With nothing ticked there is nothing to clear, so this button is hidden, while the delete
    // button stays visible but disabled.
    QVERIFY(!m_dialog->clearSelectionButton()->isVisible());
    QCOMPARE(m_dialog->selectAllButton()->text(), QStringLiteral("Select All"));
    QCOMPARE(m_dialog->confirmInput()->text(), QString());
    QCOMPARE(m_dialog->confirmInput()->lineEdit()->placeholderText(), QStringLiteral("Type DELETE here"));
    QCOMPARE(m_dialog->deleteButton()->text(), QStringLiteral("Delete 0 Product(s)"));
    QVERIFY(!m_dialog->deleteButton()->isEnabled());
    // The keyboard starts at the size filter, not at the confirmation field or the delete button.
    QVERIFY(m_dialog->sizeFilter()->hasFocus());
}

// Only the exact word enables the button: case counts, a space at the end is not trimmed away and
// a beginning of the word is not enough.
void ClearProductDataTest::confirmationWordMustBeExact_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("small letters") << QStringLiteral("delete") << false;
    QTest::newRow("first capital") << QStringLiteral("Delete") << false;
    QTest::newRow("trailing space") << QStringLiteral("DELETE ") << false;
    QTest::newRow("part of it") << QStringLiteral("DELET") << false;
    QTest::newRow("capitals") << QStringLiteral("DELETE") << true;
}

void ClearProductDataTest::confirmationWordMustBeExact()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    fillShop();
    QVERIFY(openDialog());
    // Three products are ticked first, so that from here on the typed word alone decides whether
    // the button is enabled.
    tickRow(0);
    tickRow(2);
    tickRow(4);
    QCOMPARE(m_dialog->model()->tickedCount(), 3);
    QCOMPARE(m_dialog->deleteButton()->text(), QStringLiteral("Delete 3 Product(s)"));
    QVERIFY(!m_dialog->deleteButton()->isEnabled());
    QLineEdit *field = m_dialog->confirmInput()->lineEdit();
    field->setFocus();
    // Typed key by key, as the button has to follow each change of the field.
    QTest::keyClicks(field, typed);
    QCOMPARE(m_dialog->deleteButton()->isEnabled(), enabled);
    QVERIFY(m_dialog->warningLabel()->text().contains(QStringLiteral("confirm deletion of 3 product(s).")));
    // The row with the right word ends here; the rest is about Enter with a wrong one.
    if (enabled)
        return;
    // Enter in the field does not get round the button: it says what is wrong and deletes nothing.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Please type DELETE in capital letters to confirm")});
    QVERIFY(m_dialog->isVisible());
    // The fixture's count puts its argument after FROM, so a condition can be passed along with
    // the table name.
    QCOMPARE(CatalogueFixture::count(QStringLiteral("products WHERE active = 1")), 6);
}

void ClearProductDataTest::changingTheSizeEmptiesTheTicks()
{
    fillShop();
    QVERIFY(openDialog());
    // These are A-1 and B-2. B-2 is listed under 600x600 as well, so a tick that survived the
    // filter change would show in the count below.
    tickRow(0);
    tickRow(1);
    QCOMPARE(m_dialog->model()->tickedCount(), 2);
    QVERIFY(m_dialog->clearSelectionButton()->isVisible());
    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilter(), QStringLiteral("600x600")));
    QCOMPARE(designNumbersShown(), (QStringList{QStringLiteral("B-2"), QStringLiteral("F-6")}));
    QCOMPARE(m_dialog->model()->tickedCount(), 0);
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("0 of 2 products selected"));
    QVERIFY(!m_dialog->clearSelectionButton()->isVisible());
    // The button names the chosen size, as it ticks only the products of that size.
    QCOMPARE(m_dialog->selectAllButton()->text(), QStringLiteral("Select All (600x600)"));

    // Back to all sizes: the ticks made under a size go too.
    QTest::mouseClick(m_dialog->selectAllButton(), Qt::LeftButton);
    // Both products of the size are ticked now, and both are also among all sizes, so only an
    // active reset can bring the count back to 0.
    QCOMPARE(m_dialog->model()->tickedCount(), 2);
    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilter(), QStringLiteral("All Sizes")));
    QCOMPARE(m_dialog->model()->tickedCount(), 0);
    QCOMPARE(m_dialog->model()->rowCount(), 6);
    QCOMPARE(m_dialog->selectAllButton()->text(), QStringLiteral("Select All"));
}

void ClearProductDataTest::headerBoxAndSelectAll()
{
    fillShop();
    QVERIFY(openDialog());
    const ProductDeletionModel *model = m_dialog->model();
    // Reads the header box the way the view does, through the model's check state role. It is
    // worked out afresh at each call, so the same lambda serves before and after every change.
    const auto headerTicked = [model] {
        return model->headerData(ProductDeletionModel::Check, Qt::Horizontal, Qt::CheckStateRole).toInt()
               == Qt::Checked;
    };
    QVERIFY(!headerTicked());

    // Some ticked: the header box is not, and pressing it ticks every shown product.
    tickRow(1);
    QVERIFY(!headerTicked());
    clickHeaderBox();
    // All six, including the one already ticked: the header box sets the ticks and does not invert
    // them row by row.
    QCOMPARE(model->tickedCount(), 6);
    QVERIFY(headerTicked());
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("6 of 6 products selected"));
    // All ticked: pressing it empties the ticks.
    clickHeaderBox();
    QCOMPARE(model->tickedCount(), 0);
    QVERIFY(!headerTicked());

    // Ticking the shown rows one by one ticks the header box as well.
    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilter(), QStringLiteral("800x800")));
    // Only A-1 and C-3 are listed under 800x800, so the second tick completes the list and the
    // third press, on a ticked row, breaks it again.
    tickRow(0);
    QVERIFY(!headerTicked());
    tickRow(1);
    QVERIFY(headerTicked());
    tickRow(1);
    QVERIFY(!headerTicked());

    // "Select All" ticks only what the filter shows.
    QTest::mouseClick(m_dialog->selectAllButton(), Qt::LeftButton);
    // Compared as ids and in list order, which proves that the four products hidden by the filter
    // were not ticked along with the two shown.
    QCOMPARE(model->tickedIds(),
             (QList<qint64>{m_ids.value(QStringLiteral("A-1")), m_ids.value(QStringLiteral("C-3"))}));
    QVERIFY(headerTicked());
    QTest::mouseClick(m_dialog->clearSelectionButton(), Qt::LeftButton);
    QCOMPARE(model->tickedCount(), 0);
}

void ClearProductDataTest::rowsToggleByMouseAndKeyboard()
{
    fillShop();
    QVERIFY(openDialog());
    const ProductDeletionModel *model = m_dialog->model();
    tickRow(3);
    QVERIFY(model->isTicked(3));
    QCOMPARE(model->index(3, ProductDeletionModel::Check).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The background is read in the company column, away from the box, to show that a ticked row
    // is marked beyond its check cell. An unticked row gives no background at all, so the view's
    // own colours apply.
    QVERIFY(model->index(3, ProductDeletionModel::Company).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model->index(2, ProductDeletionModel::Company).data(Qt::BackgroundRole).isValid());
    tickRow(3);
    QVERIFY(!model->isTicked(3));
    QVERIFY(!model->index(3, ProductDeletionModel::Company).data(Qt::BackgroundRole).isValid());

    // From the keyboard: Tab into the table, arrows to a row, Space toggles it.
    QVERIFY(tabTo(m_dialog->table()));
    // Makes row 0 the current one, so Down leads to row 1. The count of 1 after Space shows that
    // moving through the rows ticks none of them.
    m_dialog->table()->setCurrentIndex(model->index(0, ProductDeletionModel::DesignNo));
    QTest::keyClick(m_dialog->table(), Qt::Key_Down);
    QTest::keyClick(m_dialog->table(), Qt::Key_Space);
    QVERIFY(model->isTicked(1));
    QCOMPARE(model->tickedCount(), 1);
    QTest::keyClick(m_dialog->table(), Qt::Key_Space);
    QCOMPARE(model->tickedCount(), 0);
    // Ctrl+A ticks all the shown products, which is more than the table's usual selecting of rows.
    QTest::keyClick(m_dialog->table(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(model->tickedCount(), 6);
}

// Follows one removal through the dialog from ticks to notice, then compares the tables and opens
// the dialog a second time. The rows ticked are 0, 2 and 4, so the products to keep lie between
// those to remove.
void ClearProductDataTest::removesTheTickedProductsWithTheirStockOnly()
{
    fillShop();
    // Taken after fillShop and before the dialog opens, so a table that merely opening the dialog
    // had changed would be noticed too.
    const auto before = ScratchDatabase::snapshot();
    QVERIFY(openDialog());
    tickRow(0); // A-1, also on a bill
    tickRow(2); // C-3
    tickRow(4); // E-5
    QTest::keyClicks(m_dialog->confirmInput()->lineEdit(), QStringLiteral("DELETE"));
    QVERIFY(m_dialog->deleteButton()->isEnabled());
    QTest::mouseClick(m_dialog->deleteButton(), Qt::LeftButton);

    // Checked before the success notice, so that a failed removal is reported by its error text.
    QCOMPARE(m_notifier.errors(), QStringList());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("3 product(s) and their stock deleted successfully")});
    QVERIFY(!m_dialog->isVisible());

    const QList<qint64> removed{m_ids.value(QStringLiteral("A-1")), m_ids.value(QStringLiteral("C-3")),
                                m_ids.value(QStringLiteral("E-5"))};
    const auto after = ScratchDatabase::snapshot();
    for (const QString &table :
         {QStringLiteral("godowns"), QStringLiteral("companies"), QStringLiteral("customers"), QStringLiteral("sales"),
          QStringLiteral("sale_items"), QStringLiteral("product_categories")})
        QVERIFY2(after.value(table) == before.value(table), qPrintable(table));
    // No stock or history row may still point at a removed product, in either godown.
    for (const QString &table : {QStringLiteral("stock"), QStringLiteral("stock_transactions")}) {
        for (const DatabaseRow &row : after.value(table))
            QVERIFY2(!removed.contains(row.value(QStringLiteral("product_id")).toLongLong()), qPrintable(table));
    }
    QCOMPARE(after.value(QStringLiteral("stock")).size(), 6); // three products left, two godowns each
    for (const DatabaseRow &row : after.value(QStringLiteral("products"))) {
        // Removed products stay in the table with active set to 0, while the three others must
        // still have 1; this catches both a missing mark and one too many.
        const bool gone = removed.contains(row.value(QStringLiteral("id")).toLongLong());
        QCOMPARE(row.value(QStringLiteral("active")).toInt(), gone ? 0 : 1);
    }

    // Opened again, it lists what is left, fresh.
    QVERIFY(openDialog());
    // The list is read anew on opening and leaves the removed products out. The sizes follow it:
    // B-2 and F-6 share 600x600 and D-4 has none, so 800x800 and 300x450 are gone.
    QCOMPARE(designNumbersShown(), (QStringList{QStringLiteral("B-2"), QStringLiteral("D-4"), QStringLiteral("F-6")}));
    QCOMPARE(m_dialog->model()->tickedCount(), 0);
    QCOMPARE(m_dialog->confirmInput()->text(), QString());
    QCOMPARE(m_dialog->sizeFilter()->count(), 2); // All Sizes, 600x600
}

void ClearProductDataTest::failedRemovalChangesNothingAndKeepsTheDialog()
{
    fillShop();
    QVERIFY(openDialog());
    // A filter is set as well, so the test can tell that a failure keeps the filter along with the
    // ticks and the typed word.
    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilter(), QStringLiteral("800x800")));
    tickRow(0);
    tickRow(1);
    QTest::keyClicks(m_dialog->confirmInput()->lineEdit(), QStringLiteral("DELETE"));
    // Marking the products fails after their stock and history were removed in the same transaction.
    executeNonQuery(failingMark);
    // Taken once the trigger exists and just before the press, so that any difference found later
    // comes from the failed removal.
    const auto before = ScratchDatabase::snapshot();
    QTest::mouseClick(m_dialog->deleteButton(), Qt::LeftButton);

    // The user gets one general message; the database's own text, "refused", is not passed on.
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Failed to delete products")});
    QCOMPARE(m_notifier.successes(), QStringList());
    QVERIFY(ScratchDatabase::snapshot() == before);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->model()->tickedCount(), 2);
    QCOMPARE(m_dialog->model()->sizeFilter(), QStringLiteral("800x800"));
    QCOMPARE(m_dialog->confirmInput()->text(), QStringLiteral("DELETE"));
    // The dialog must leave its busy state after a failure too, or the button would stay disabled
    // and a second try would be impossible.
    QVERIFY(!m_dialog->isDeleting());
    QVERIFY(m_dialog->deleteButton()->isEnabled());
    QCOMPARE(m_dialog->deleteButton()->text(), QStringLiteral("Delete 2 Product(s)"));

    // The same press works once the database takes it.
    executeNonQuery(QStringLiteral("DROP TRIGGER temp.refuse_mark"));
    // Drops the first attempt's notice before the second one.
    m_notifier.clear();
    QTest::mouseClick(m_dialog->deleteButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("2 product(s) and their stock deleted successfully")});
    // Two of six products are gone, and with them four of the 12 stock rows, which leaves 8. Had
    // the failed attempt already removed anything, the retry could hardly end on these figures.
    QCOMPARE(CatalogueFixture::count(QStringLiteral("products WHERE active = 1")), 4);
    QCOMPARE(CatalogueFixture::count(QStringLiteral("stock")), 8);
}

// The counterpart of confirmationWordMustBeExact: here the word is right and the ticks are
// missing. The button stays disabled, and Enter in the field answers with the message about the
// selection, not the one about the word.
void ClearProductDataTest::nothingTickedIsRefused()
{
    fillShop();
    QVERIFY(openDialog());
    QLineEdit *field = m_dialog->confirmInput()->lineEdit();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("DELETE"));
    QVERIFY(!m_dialog->deleteButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Please select at least one product to delete")});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(CatalogueFixture::count(QStringLiteral("products WHERE active = 1")), 6);
}

// Both ways out without deleting have to leave the dialog in the same state, so the test is run
// once for each.
void ClearProductDataTest::closingResetsTheDialog_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void ClearProductDataTest::closingResetsTheDialog()
{
    QFETCH(bool, byEscape);
    fillShop();
    QVERIFY(openDialog());
    // Filter, tick and word are all changed from their starting values, so each of the checks
    // after reopening has something to detect.
    QVERIFY(chooseByArrowKeys(m_dialog->sizeFilter(), QStringLiteral("600x600")));
    tickRow(0);
    QTest::keyClicks(m_dialog->confirmInput()->lineEdit(), QStringLiteral("DELETE"));
    // Escape is sent to the field that was typed in, so it has to close the dialog from there and
    // not merely be taken as an editing key.
    if (byEscape)
        QTest::keyClick(m_dialog->confirmInput()->lineEdit(), Qt::Key_Escape);
    else
        QTest::mouseClick(m_dialog->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(CatalogueFixture::count(QStringLiteral("products WHERE active = 1")), 6);
    // Leaving without deleting is silent: neither an error nor a success is raised.
    QVERIFY(m_notifier.all().isEmpty());

    QVERIFY(openDialog());
    // The filter is back on "All Sizes", and the six rows show that the list was refilled to match
    // it and not left on the two rows of 600x600.
    QCOMPARE(m_dialog->sizeFilter()->currentIndex(), 0);
    QCOMPARE(m_dialog->model()->rowCount(), 6);
    QCOMPARE(m_dialog->model()->tickedCount(), 0);
    QCOMPARE(m_dialog->confirmInput()->text(), QString());
}

// The one test that leaves out fillShop, so the dialog opens on a shop without products. The
// message takes the place of the table.
void ClearProductDataTest::noProductsSaysSo()
{
    QVERIFY(openDialog());
    QVERIFY(m_dialog->emptyLabel()->isVisible());
    QCOMPARE(m_dialog->emptyLabel()->text(), QStringLiteral("No products found"));
    QVERIFY(!m_dialog->table()->isVisible());
    QCOMPARE(m_dialog->countLabel()->text(), QStringLiteral("0 of 0 products selected"));
    // Only "All Sizes" is left, as the size entries come from the products.
    QCOMPARE(m_dialog->sizeFilter()->count(), 1);
    // Nothing shown: the header box is not ticked, whatever "all" would mean.
    QVERIFY(!m_dialog->model()->allShownTicked());
    QCOMPARE(m_dialog->model()->headerData(ProductDeletionModel::Check, Qt::Horizontal, Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
}

// Runs the removal inside the whole program to check two things the card's own window cannot show:
// where the dialog is placed, and that another screen takes the removed products off its list.
void ClearProductDataTest::removalReachesTheOtherScreens()
{
    fillShop();
    // The card goes with this window, so m_card must not be used in the rest of the test. The
    // products stay, as they are in the scratch database.
    m_window.reset(); // the whole program's window instead of the card's own
    TemporaryKeyValueStore persistent;
    TemporaryKeyValueStore temporary;
    // Set before the program starts, so that business setup counts as done and its dialog does not
    // stand in front of the screens.
    persistent.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    QWidget window;
    window.resize(1400, 900);
    // Declared after the window and the two stores it works with, so it is destroyed before them.
    ApplicationRoot root(&window, persistent, temporary);
    root.start();
    window.show();
    QApplication::setActiveWindow(&window);
    root.layout()->navigate(QStringLiteral("/products"));
    // The view is looked up after the first visit and the pointer used again at the end, so this
    // test also needs the screen to stay alive while another one is shown.
    auto *products = window.findChild<ProductsView *>();
    QVERIFY(products);
    QCOMPARE(products->model()->rowCount(), 6);

    root.layout()->navigate(QStringLiteral("/settings"));
    auto *settings = window.findChild<SettingsView *>();
    QVERIFY(settings);
    auto *card = settings->card<ClearProductDataCard>();
    QVERIFY(card);
    QTest::mouseClick(card->openButton(), Qt::LeftButton);
    // Set by hand because openDialog would press the button of the card that is gone; tickRow
    // works on whatever m_dialog points to.
    m_dialog = card->dialog();
    QVERIFY(m_dialog && m_dialog->isVisible());
    QCOMPARE(m_dialog->parentWidget(), &window); // over the whole window, not inside the card
    tickRow(0);
    tickRow(1);
    QTest::keyClicks(m_dialog->confirmInput()->lineEdit(), QStringLiteral("DELETE"));
    QTest::mouseClick(m_dialog->deleteButton(), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());

    // The products screen hears of it and no longer lists them.
    root.layout()->navigate(QStringLiteral("/products"));
    // Six less the two ticked. The change reaches the view through the event loop, so the
    // comparison waits for it.
    QTRY_COMPARE(products->model()->rowCount(), 4);
    // This dialog ends with the local window, so the member must not keep pointing at it.
    m_dialog = nullptr;
}

STONEWICK_GUI_TEST_MAIN(ClearProductDataTest)
#include "tst_ClearProductData.moc"
