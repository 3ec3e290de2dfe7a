// The products screen through its real widgets: a product added with its opening stock, found,
// edited and deleted from the keyboard; the draft of an unfinished new product; a failed opening
// stock that must never make a second product; the HSN code a product is given; the sorted columns.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/LedgerChecks.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/TextArea.h"
#include "catalogue/ProductDraft.h"
#include "catalogue/ui/ProductFormDialog.h"
#include "catalogue/ui/ProductListModel.h"
#include "catalogue/ui/ProductsView.h"
#include "main/TemporaryKeyValueStore.h"

#include <QFrame>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace {

// Taken from the keeper's own constant, so the tests look at the very entry that the screen reads
// and writes.
const QString draftKey = QString::fromLatin1(ProductDraftKeeper::storageKey);

// Every product row as stored.
DatabaseRows storedProducts()
{
    // All columns in a fixed order, so that two snapshots can be compared as a whole and a change
    // in any field of any product shows.
    return executeQuery(QStringLiteral("SELECT * FROM products ORDER BY id"));
}

} // namespace

// init() prepares the database, the storage and three products, but the screen is opened by each
// test through openView(), because some tests must leave a draft in the storage beforehand. Most
// checks compare three things after a keystroke or click: what the form shows, what the database
// holds and whether the draft entry exists. The draft is written with a delay and left alone for a
// quiet period after a restore or cancel, so the waits are taken from the keeper's constants plus
// a margin.
class ProductsViewTest : public QObject
{
    Q_OBJECT

public:
    explicit ProductsViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void addFindEditDeleteFromTheKeyboard();
    void draftWhatIsKept_data();
    void draftWhatIsKept();
    void draftComesBackAfterCancelAndLeaving();
    void clearingARestoredDraftRemovesIt();
    void draftOfferedWhenTheFormOpensAgain();
    void editingNeverTouchesTheDraft();
    void failedOpeningStockTurnsTheFormIntoEditing();
    void requiredFieldsAreMarkedAndNothingIsSaved();
    void hsnCodeIsSavedAndShownForEditing_data();
    void hsnCodeIsSavedAndShownForEditing();
    void hsnCodeThatIsNoCodeIsRefused_data();
    void hsnCodeThatIsNoCodeIsRefused();
    void headersSortAndSearchFilters();

private:
    // The screen in a window of its own, as the main layout shows it.
    void openView();
    QStringList designNumbersShown() const;
    std::optional<QJsonObject> storedDraft() const;
    // A draft left by an earlier visit, written as the keeper writes it.
    void storeDraft(const ProductForm &form);

    std::unique_ptr<ScratchDatabase> m_database;
    // Held by value and shared by all tests of the run, so init() has to clear it.
    RecordingNotifier m_notifier;
    // Replaced in init(), so a draft left by one test cannot open the form in the next.
    std::unique_ptr<TemporaryKeyValueStore> m_storage;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its parent, so it is not deleted by hand and is valid only as long as
    // the window exists.
    ProductsView *m_view = nullptr;
    // Ids of "Orbit Ceramics" and the two godowns, to compare stored rows with and to set the
    // godown box by value.
    qint64 m_company = 0;
    qint64 m_main = 0;
    qint64 m_yard = 0;
};

void ProductsViewTest::init()
{
    // Comes before the fixture, whose calls insert into it.
    m_database = std::make_unique<ScratchDatabase>();
    m_storage = std::make_unique<TemporaryKeyValueStore>();
    CatalogueFixture shop(m_notifier);
    m_company = shop.company(QStringLiteral("Orbit Ceramics"));
    const qint64 sunrise = shop.company(QStringLiteral("Sunrise Tiles"));
    m_main = shop.godown(QStringLiteral("Main"));
    m_yard = shop.godown(QStringLiteral("Yard"));
    // The three differ in ways the sorting test needs: by design number they run B-7, D-2, D-10,
    // but by price D-2 (90), D-10 (120), B-7 (300). B-7 has neither a size nor a company. No stock
    // is booked here, so any stock transaction found later comes from the test itself.
    shop.product(QStringLiteral("D-10"), QStringLiteral("60x60"), 120, m_company);
    shop.product(QStringLiteral("D-2"), QStringLiteral("80x80"), 90, sunrise);
    shop.product(QStringLiteral("B-7"), QString(), 300);
    // Drops whatever the fixture reported, so that the tests count their own messages alone.
    m_notifier.clear();
}

void ProductsViewTest::cleanup()
{
    // Cleared before the window is destroyed, since the window takes the view with it.
    m_view = nullptr;
    // The window goes before the database, so the view is torn down while its data is still there.
    m_window.reset();
    m_database.reset();
}

void ProductsViewTest::openView()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    // The view is given one store for both kinds of storage, so the draft is found in m_storage
    // whichever of the two the screen uses for it.
    m_view = new ProductsView(ViewContext{m_notifier, *m_storage, *m_storage}, m_window.get());
    // The window has no layout, so the view is sized to fill it by hand.
    m_view->resize(m_window->size());
    m_window->show();
    // Focus is reported only for an active window, and the tests send many keys to
    // QApplication::focusWidget().
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Reads the model from top to bottom, so the result shows both the current order and what the
// search has filtered out.
QStringList ProductsViewTest::designNumbersShown() const
{
    QStringList shown;
    for (int row = 0; row < m_view->model()->rowCount(); ++row)
        shown.append(m_view->model()->index(row, ProductListModel::DesignNo).data().toString());
    return shown;
}

// No value means that nothing is stored. Text that is not valid JSON would come back as an empty
// object, not as a missing draft.
std::optional<QJsonObject> ProductsViewTest::storedDraft() const
{
    const std::optional<QString> text = m_storage->getItem(draftKey);
    if (!text)
        return std::nullopt;
    return QJsonDocument::fromJson(text->toUtf8()).object();
}

// Uses a keeper of its own, apart from the one behind the screen, and so has to be called before
// openView() for the screen to find the draft when it appears.
void ProductsViewTest::storeDraft(const ProductForm &form)
{
    ProductDraftKeeper keeper(*m_storage);
    keeper.formChanged(form, {}, true);
    // The keeper writes after a delay, so the function waits for the entry while the local keeper
    // is still alive.
    QTRY_VERIFY(m_storage->getItem(draftKey));
}

void ProductsViewTest::addFindEditDeleteFromTheKeyboard()
{
    openView();
    QTRY_COMPARE(QApplication::focusWidget(), m_view->searchInput()->lineEdit());
    QTest::keyClick(m_view->searchInput()->lineEdit(), Qt::Key_N, Qt::ControlModifier);
    ProductFormDialog *form = m_view->form();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->title(), QStringLiteral("Add New Product"));
    QTRY_COMPARE(QApplication::focusWidget(), form->designNoInput()->lineEdit());

    // From here on the keys go to whatever has the focus. A field out of its place in the tab
    // order would receive another field's value, and the stored row compared below would differ.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Statuario 8012"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("80x120"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->sizeUnitBox()); // left to read from the size
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Removes the value the field starts with, so that the stored box quantity is 2 and not a
    // longer number ending in 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->companyBox());
    QTest::keyClick(form->companyBox(), Qt::Key_Down); // "Orbit Ceramics", the first by name
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // no category
    QCOMPARE(QApplication::focusWidget(), form->priceInput()->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1450.50"));
    // Two Tabs, because one more field lies between the price and the HSN code.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->hsnCodeInput()->lineEdit()); // left blank
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->openingGodownBox());
    QTest::keyClick(form->openingGodownBox(), Qt::Key_Down);
    QTest::keyClick(form->openingGodownBox(), Qt::Key_Down); // "Yard"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    // Checked without waiting: Return saves the product and its stock and closes the form before
    // the key press comes back.
    QVERIFY(!form->isVisible());
    const DatabaseRows created =
        executeQuery(QStringLiteral("SELECT id, size, quantity_per_box, company_id, price, hsn_code FROM products "
                                    "WHERE design_no = 'Statuario 8012'"));
    QCOMPARE(created.size(), 1);
    const qint64 id = created.first().value(QStringLiteral("id")).toLongLong();
    QCOMPARE(created.first().value(QStringLiteral("size")).toString(), QStringLiteral("80x120"));
    QCOMPARE(created.first().value(QStringLiteral("quantity_per_box")).toInt(), 2);
    QCOMPARE(created.first().value(QStringLiteral("company_id")).toLongLong(), m_company);
    // Typed as "1450.50" and stored as a number, which is why the edit form later shows "1450.5".
    QCOMPARE(created.first().value(QStringLiteral("price")).toDouble(), 1450.5);
    QVERIFY(created.first().value(QStringLiteral("hsn_code")).isNull()); // the category's code applies
    QCOMPARE(CatalogueFixture::stockOf(id, m_yard), 20.0);
    // Reads the whole table, since the opening stock is the one booking made so far.
    const DatabaseRows history = executeQuery(QStringLiteral("SELECT transaction_type, notes FROM stock_transactions"));
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().value(QStringLiteral("transaction_type")).toString(), QStringLiteral("IN"));
    QCOMPARE(history.first().value(QStringLiteral("notes")).toString(), QStringLiteral("Opening stock"));
    QCOMPARE(m_notifier.successes().size(), 2); // the product, then its stock
    QVERIFY(!m_storage->getItem(draftKey));
    verifyLedgerBalances();

    // Found by company name, then opened from the list with Enter.
    QTRY_COMPARE(m_view->model()->rowCount(), 4);
    m_view->searchInput()->setFocus();
    // Upper case on purpose: the search ignores case and also looks at the company, and both
    // products found belong to "Orbit Ceramics".
    QTest::keyClicks(m_view->searchInput()->lineEdit(), QStringLiteral("ORBIT"));
    QCOMPARE(designNumbersShown(), (QStringList{QStringLiteral("D-10"), QStringLiteral("Statuario 8012")}));
    // The first Down takes the focus from the search field into the table; the second moves from
    // D-10 to Statuario 8012, which Return then opens.
    QTest::keyClick(m_view->searchInput()->lineEdit(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_view->table());
    QTest::keyClick(m_view->table(), Qt::Key_Down);
    QTest::keyClick(m_view->table(), Qt::Key_Return);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->title(), QStringLiteral("Edit Product"));
    // Opening stock belongs to a new product, so the section is hidden when an existing one is
    // edited.
    QVERIFY(!form->openingStockSection()->isVisible());
    QCOMPARE(form->designNoInput()->text(), QStringLiteral("Statuario 8012"));
    QCOMPARE(form->priceInput()->text(), QStringLiteral("1450.5"));
    form->priceInput()->lineEdit()->selectAll();
    QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("1500"));
    form->sizeInput()->lineEdit()->clear();
    // Return submits from the price field too, not just from the last field of the form.
    QTest::keyClick(form->priceInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!form->isVisible());
    const DatabaseRows edited =
        executeQuery(QStringLiteral("SELECT size, price FROM products WHERE id = ?"), {id});
    QCOMPARE(edited.first().value(QStringLiteral("price")).toDouble(), 1500.0);
    QVERIFY(edited.first().value(QStringLiteral("size")).isNull()); // an emptied size is no size
    // Still the opening booking alone: changing a product's data books no stock.
    QCOMPARE(CatalogueFixture::count(QStringLiteral("stock_transactions")), 1);

    // Delete asks first; No keeps the product, Yes deletes it.
    QTRY_COMPARE(m_view->model()->rowCount(), 2);
    m_view->table()->setFocus();
    // The row is looked up by id, so the test does not depend on where the edited product is
    // listed.
    m_view->table()->setCurrentIndex(m_view->model()->index(m_view->model()->rowOf(id), 0));
    // Has to exist before Delete is pressed, because the question is asked and answered within
    // that key press.
    MessageBoxAnswer answer(MessageBoxAnswer::No);
    QTest::keyClick(m_view->table(), Qt::Key_Delete);
    QCOMPARE(answer.texts(), QStringList{QStringLiteral("Are you sure you want to delete this product?")});
    QCOMPARE(executeQuery(QStringLiteral("SELECT active FROM products WHERE id = ?"), {id}).first().first().toInt(), 1);
    answer.setAnswer(MessageBoxAnswer::Yes);
    // The offscreen platform gives the window no activation back after the box.
    QApplication::setActiveWindow(m_window.get());
    m_view->table()->setFocus();
    QTest::keyClick(m_view->table(), Qt::Key_Delete);
    // The product's row stays in the table and is merely marked inactive, which also takes it out
    // of the list.
    QCOMPARE(executeQuery(QStringLiteral("SELECT active FROM products WHERE id = ?"), {id}).first().first().toInt(), 0);
    QTRY_COMPARE(designNumbersShown(), QStringList{QStringLiteral("D-10")});
}

// Each row types into a single field of an otherwise untouched form. The last column says whether
// that field alone is content enough for a draft to be stored.
void ProductsViewTest::draftWhatIsKept_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    QTest::newRow("design number") << "designNo" << "D-77" << true;
    QTest::newRow("size") << "size" << "60x60" << true;
    QTest::newRow("price 1") << "price" << "1" << true;
    QTest::newRow("description") << "description" << "Glossy" << true;
    QTest::newRow("HSN code") << "hsnCode"
                              << "6907" << true;
    // This and the next two rows type a value that makes no draft by itself, so a form with
    // nothing else in it leaves the storage empty.
    QTest::newRow("box quantity 5 alone") << "quantityPerBox" << "5" << false;
    QTest::newRow("low-stock alert alone") << "lowStockAlert" << "3" << false;
    QTest::newRow("opening quantity alone") << "openingQuantity" << "20" << false;
}

void ProductsViewTest::draftWhatIsKept()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    openView();
    ProductFormDialog *form = m_view->form();
    QTest::mouseClick(m_view->addButton(), Qt::LeftButton);
    QTRY_VERIFY(form->isVisible());
    // The keys have to match the names in the data rows: an unknown name would give a null widget,
    // which is used straight away.
    const QHash<QString, QWidget *> fields{
        {QStringLiteral("designNo"), form->designNoInput()->lineEdit()},
        {QStringLiteral("size"), form->sizeInput()->lineEdit()},
        {QStringLiteral("price"), form->priceInput()->lineEdit()},
        {QStringLiteral("description"), form->descriptionInput()},
        {QStringLiteral("hsnCode"), form->hsnCodeInput()->lineEdit()},
        {QStringLiteral("quantityPerBox"), form->quantityPerBoxInput()->lineEdit()},
        {QStringLiteral("lowStockAlert"), form->lowStockAlertInput()->lineEdit()},
        {QStringLiteral("openingQuantity"), form->openingQuantityInput()->lineEdit()},
    };
    QWidget *target = fields.value(field);
    target->setFocus();
    // The description is a multi-line field and fails this cast. In the line edits the selection
    // makes the typed text replace a value that is already there.
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    QTest::keyClicks(target, typed);
    // Nothing is written while the user is still typing; the save comes 300 ms after the last key.
    QVERIFY(!m_storage->getItem(draftKey));
    // Waits 150 ms longer than the save delay, so that a missing entry means "not kept" and not
    // "not yet written".
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 150);
    QCOMPARE(m_storage->getItem(draftKey).has_value(), kept);
    // The note follows the storage: it appears when a draft was saved and stays hidden when the
    // typed value is not kept.
    QCOMPARE(form->autoSavedNote()->isVisible(), kept);
    if (kept) {
        // May be dereferenced here, since the comparison above has already shown that the entry
        // exists.
        const QJsonObject draft = *storedDraft();
        QVERIFY(draft.value(QStringLiteral("modalOpen")).toBool());
        QVERIFY(!draft.value(QStringLiteral("savedAt")).toString().isEmpty());
    }
}

void ProductsViewTest::draftComesBackAfterCancelAndLeaving()
{
    openView();
    ProductFormDialog *form = m_view->form();
    form->openForAdd();
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("Onyx 12"));
    // An opening quantity alone makes no draft, but together with a design number the godown and
    // the quantity are stored too, as the restored form shows further down.
    form->openingGodownBox()->setValue(m_main);
    QTest::keyClicks(form->openingQuantityInput()->lineEdit(), QStringLiteral("6"));
    QTRY_VERIFY(m_storage->getItem(draftKey));
    QVERIFY(!form->restoreBanner()->isVisible());

    // Escape is Cancel: the form empties and closes, the stored draft stays.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QVERIFY(form->designNoInput()->text().isEmpty());
    // Waits out the quiet period after the cancel, so that a wipe set off by the emptied fields
    // would have shown by now.
    QTest::qWait(ProductDraftKeeper::quietMs + 100);
    QVERIFY(m_storage->getItem(draftKey));

    // Leaving the screen and coming back opens the form by itself, filled, with the banner.
    m_view->hide();
    // It is the same view object as before; being shown again is what makes it look for a draft
    // and open the form.
    m_view->show();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->title(), QStringLiteral("Add New Product"));
    QCOMPARE(form->designNoInput()->text(), QStringLiteral("Onyx 12"));
    QCOMPARE(form->openingGodownBox()->value(), m_main);
    QCOMPARE(form->openingQuantityInput()->text(), QStringLiteral("6"));
    QVERIFY(form->restoreBanner()->isVisible());
    // The banner's close hides the banner only.
    QTest::mouseClick(form->restoreBannerClose(), Qt::LeftButton);
    QVERIFY(!form->restoreBanner()->isVisible());
    QVERIFY(form->isVisible());

    // Creating the product removes the draft for good.
    QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("75"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QVERIFY(!m_storage->getItem(draftKey));
    // The price was typed a moment ago and may have started a delayed save. After the delay the
    // entry must still be gone, or the finished product would be offered again as a draft.
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QVERIFY(!m_storage->getItem(draftKey));
    verifyLedgerBalances();
}

void ProductsViewTest::draftOfferedWhenTheFormOpensAgain()
{
    openView();
    ProductFormDialog *form = m_view->form();
    form->openForAdd();
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("Onyx 12"));
    QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("75"));
    QTRY_VERIFY(m_storage->getItem(draftKey));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    // Lets the quiet period of the cancel pass, so the form is opened again in the keeper's
    // ordinary state.
    QTest::qWait(ProductDraftKeeper::quietMs + 100);

    // "Add Product" again: the half-typed product is back, with the way to start afresh.
    form->openForAdd();
    QVERIFY(form->isVisible());
    QCOMPARE(form->designNoInput()->text(), QStringLiteral("Onyx 12"));
    QCOMPARE(form->priceInput()->text(), QStringLiteral("75"));
    QVERIFY(form->restoreBanner()->isVisible());
    // Filling the form from the draft must neither remove the entry nor lose it to a delayed save,
    // so it is looked for again after the delay.
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QVERIFY(m_storage->getItem(draftKey));

    // Discard does more than the banner's close: it empties the fields and deletes the stored
    // draft, yet leaves the form open for a new product.
    QTest::mouseClick(form->restoreBannerDiscard(), Qt::LeftButton);
    QVERIFY(form->isVisible());
    QVERIFY(form->designNoInput()->text().isEmpty());
    QVERIFY(!form->restoreBanner()->isVisible());
    QVERIFY(!m_storage->getItem(draftKey));
    // Emptying the fields counts as a change too; the wait shows that no delayed save follows from
    // it.
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QVERIFY(!m_storage->getItem(draftKey));
}

void ProductsViewTest::clearingARestoredDraftRemovesIt()
{
    ProductForm draft;
    draft.designNo = QStringLiteral("Kota 5");
    draft.price = 30;
    // Stored before the screen is opened, so that the form comes up by itself with these values.
    storeDraft(draft);

    openView();
    ProductFormDialog *form = m_view->form();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->designNoInput()->text(), QStringLiteral("Kota 5"));
    // The restore is quiet: for 500 ms nothing is written back or wiped.
    form->priceInput()->lineEdit()->clear();
    // With the design number gone as well, the form has no content left. Outside the quiet period
    // this would remove the draft, but here the entry must survive.
    form->designNoInput()->lineEdit()->clear();
    QVERIFY(m_storage->getItem(draftKey));
    QTest::qWait(ProductDraftKeeper::quietMs + 100);
    // After that, a form left without content removes the draft at once.
    QTest::keyClicks(form->sizeInput()->lineEdit(), QStringLiteral("x"));
    // The "x" and its removal leave the form as empty as before, but they are a change after the
    // quiet period. The entry is gone without any wait: a removal is not delayed as a save is.
    QTest::keyClick(form->sizeInput()->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!m_storage->getItem(draftKey));
}

void ProductsViewTest::editingNeverTouchesTheDraft()
{
    ProductForm draft;
    draft.designNo = QStringLiteral("Half typed");
    storeDraft(draft);
    // Compared below as raw text, so even a rewrite with the same fields and a new "savedAt" would
    // be noticed.
    const QString stored = *m_storage->getItem(draftKey);

    openView();
    ProductFormDialog *form = m_view->form();
    QTRY_VERIFY(form->isVisible());
    form->cancel();
    // Past the quiet period, so that from here on an untouched draft is due to the form being in
    // editing and not to the pause.
    QTest::qWait(ProductDraftKeeper::quietMs + 100);

    // Row 0 is B-7, the first by design number.
    m_view->editRow(0);
    QCOMPARE(form->title(), QStringLiteral("Edit Product"));
    form->designNoInput()->lineEdit()->clear();
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("B-8"));
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QCOMPARE(*m_storage->getItem(draftKey), stored);
    // A new product's form without content removes the draft at once; the same state while editing
    // must leave it alone.
    form->designNoInput()->lineEdit()->clear();
    form->priceInput()->lineEdit()->clear();
    QCOMPARE(*m_storage->getItem(draftKey), stored);
    // The refused submit goes through validation, not the cancel path, and must not touch the
    // draft either.
    QVERIFY(!form->submit()); // required fields are empty
    form->cancel();
    QTest::qWait(ProductDraftKeeper::quietMs + 100);
    QCOMPARE(*m_storage->getItem(draftKey), stored);
}

void ProductsViewTest::failedOpeningStockTurnsTheFormIntoEditing()
{
    openView();
    ProductFormDialog *form = m_view->form();
    form->openForAdd();
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("Galaxy Black"));
    QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("210"));
    form->openingGodownBox()->setValue(m_main);
    QTest::keyClicks(form->openingQuantityInput()->lineEdit(), QStringLiteral("15"));
    // The trigger aborts each insert into stock_transactions, so the product itself is saved and
    // its opening stock then fails. It stays in force until it is dropped below.
    ScratchDatabase::runScript(QStringLiteral("CREATE TEMP TRIGGER no_stock BEFORE INSERT ON stock_transactions "
                                              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"));

    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Failed to add stock")});
    QVERIFY(form->isVisible());
    // The product exists by now. The form switches to editing it, so that pressing the button
    // again updates that product instead of creating a second one.
    QCOMPARE(form->title(), QStringLiteral("Edit Product"));
    QCOMPARE(form->submitButton()->text(), QStringLiteral("Update Product"));
    // Unlike an ordinary edit, the section stays visible, because the stock still has to be
    // booked.
    QVERIFY(form->openingStockSection()->isVisible());
    QCOMPARE(form->designNoInput()->text(), QStringLiteral("Galaxy Black"));
    // The product is saved, so its draft must not be offered for another new product.
    QVERIFY(!m_storage->getItem(draftKey));

    // Pressing again while the stock still fails, then once it works: one product throughout.
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QVERIFY(form->isVisible());
    ScratchDatabase::runScript(QStringLiteral("DROP TRIGGER no_stock"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    const DatabaseRows products =
        executeQuery(QStringLiteral("SELECT id FROM products WHERE design_no = 'Galaxy Black'"));
    QCOMPARE(products.size(), 1);
    // 15 and not 30 or 45: the two failed attempts left no stock behind.
    QCOMPARE(CatalogueFixture::stockOf(products.first().first().toLongLong(), m_main), 15.0);
    verifyLedgerBalances();
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QVERIFY(!m_storage->getItem(draftKey));
}

void ProductsViewTest::requiredFieldsAreMarkedAndNothingIsSaved()
{
    openView();
    ProductFormDialog *form = m_view->form();
    form->openForAdd();
    // Filled in so that the refused submit can be shown to keep what was typed.
    QTest::keyClicks(form->sizeInput()->lineEdit(), QStringLiteral("60x60"));
    QTest::keyClick(form->sizeInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(form->isVisible());
    QVERIFY(form->designNoInput()->hasError());
    QVERIFY(form->priceInput()->hasError());
    // The focus goes to the first of the two marked fields.
    QCOMPARE(QApplication::focusWidget(), form->designNoInput()->lineEdit());
    // Still the three products from init().
    QCOMPARE(CatalogueFixture::count(QStringLiteral("products")), 3);
    QCOMPARE(form->sizeInput()->text(), QStringLiteral("60x60"));
    // Typing into a marked field clears its mark.
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("T"));
    QVERIFY(!form->designNoInput()->hasError());

    // Empty box quantity and low-stock alert read as 1 and 10, and show so once left.
    form->quantityPerBoxInput()->setFocus();
    form->quantityPerBoxInput()->lineEdit()->selectAll();
    QTest::keyClick(form->quantityPerBoxInput()->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(form->quantityPerBoxInput()->lineEdit(), Qt::Key_Tab);
    // Leaving the field is what fills in the number; it is the Tab before this line that does it.
    QCOMPARE(form->quantityPerBoxInput()->text(), QStringLiteral("1"));
    form->lowStockAlertInput()->setFocus();
    form->lowStockAlertInput()->lineEdit()->selectAll();
    // A typed 0 is handled like an empty field here: it turns into 10 when the field is left.
    QTest::keyClicks(form->lowStockAlertInput()->lineEdit(), QStringLiteral("0"));
    QTest::keyClick(form->lowStockAlertInput()->lineEdit(), Qt::Key_Tab);
    QCOMPARE(form->lowStockAlertInput()->text(), QStringLiteral("10"));
}

void ProductsViewTest::hsnCodeIsSavedAndShownForEditing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("4 digits") << QStringLiteral("6907") << QVariant(QStringLiteral("6907"));
    // Surrounding spaces are dropped before the code is stored, leaving the eight digits.
    QTest::newRow("8 digits, spaces around") << QStringLiteral(" 69072100 ") << QVariant(QStringLiteral("69072100"));
    // An empty field is stored as NULL, not as an empty text.
    QTest::newRow("blank") << QString() << QVariant();
}

void ProductsViewTest::hsnCodeIsSavedAndShownForEditing()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    openView();
    ProductFormDialog *form = m_view->form();
    QTest::mouseClick(m_view->addButton(), Qt::LeftButton);
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->hsnCodeInput()->label(), QStringLiteral("HSN/SAC Code"));
    QCOMPARE(form->hsnCodeInput()->lineEdit()->placeholderText(),
             QStringLiteral("e.g. 6907 — blank uses the category's code"));
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("Onyx 12"));
    QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("95"));
    form->hsnCodeInput()->lineEdit()->setFocus();
    // For the blank row this sends no keys, and Return then submits the field as it was.
    QTest::keyClicks(form->hsnCodeInput()->lineEdit(), typed);
    QTest::keyClick(form->hsnCodeInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!form->isVisible());
    const DatabaseRows created =
        executeQuery(QStringLiteral("SELECT id, hsn_code FROM products WHERE design_no = 'Onyx 12'"));
    QCOMPARE(created.size(), 1);
    const qint64 id = created.first().value(QStringLiteral("id")).toLongLong();
    QCOMPARE(created.first().value(QStringLiteral("hsn_code")), stored);

    // Editing shows the stored code; a new one replaces it, and clearing it leaves none.
    const auto storedCode = [id] {
        return executeQuery(QStringLiteral("SELECT hsn_code FROM products WHERE id = ?"), {id}).first().first();
    };
    // The list is reloaded after the save, and until then rowOf() finds no row for the new id.
    QTRY_VERIFY(m_view->model()->rowOf(id) >= 0);
    m_view->editRow(m_view->model()->rowOf(id));
    QTRY_VERIFY(form->isVisible());
    // A missing code turns into an empty string here, which is what the field should show.
    QCOMPARE(form->hsnCodeInput()->text(), stored.toString());
    form->hsnCodeInput()->lineEdit()->setFocus();
    form->hsnCodeInput()->lineEdit()->selectAll();
    QTest::keyClicks(form->hsnCodeInput()->lineEdit(), QStringLiteral("680291"));
    QTest::keyClick(form->hsnCodeInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!form->isVisible());
    QCOMPARE(storedCode(), QVariant(QStringLiteral("680291")));

    // The list takes the change when the screen is told of it.
    QTRY_COMPARE(m_view->model()->productAt(m_view->model()->rowOf(id))->hsnCode, QStringLiteral("680291"));
    // The row is asked for again instead of being remembered, since the list has been refreshed in
    // between.
    m_view->editRow(m_view->model()->rowOf(id));
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->hsnCodeInput()->text(), QStringLiteral("680291"));
    form->hsnCodeInput()->lineEdit()->clear();
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QVERIFY(storedCode().isNull());
    // Covers the whole test: creating, replacing and clearing the code raised no error message.
    QCOMPARE(m_notifier.errors(), QStringList());
}

void ProductsViewTest::hsnCodeThatIsNoCodeIsRefused_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("typed");

    QTest::newRow("new product, 3 digits") << false << QStringLiteral("690");
    QTest::newRow("new product, letter O for zero") << false << QStringLiteral("69O7");
    // Seven digits lie between two accepted lengths, so a check of the range from 4 to 8 alone
    // would let this through.
    QTest::newRow("new product, 7 digits") << false << QStringLiteral("6907100");
    QTest::newRow("edited product, 9 digits") << true << QStringLiteral("690710000");
    // Spaces are dropped at the ends but not inside: without its space this would be a valid code
    // of six digits.
    QTest::newRow("edited product, a space inside") << true << QStringLiteral("6907 10");
}

void ProductsViewTest::hsnCodeThatIsNoCodeIsRefused()
{
    QFETCH(bool, editing);
    QFETCH(QString, typed);
    const QString message = QStringLiteral("HSN/SAC code must be 4, 6 or 8 digits");
    // Taken before the screen is opened, as the state every refused submit has to leave behind.
    const DatabaseRows before = storedProducts();
    openView();
    ProductFormDialog *form = m_view->form();
    if (editing) {
        m_view->editRow(0);
        QTRY_VERIFY(form->isVisible());
        QCOMPARE(form->title(), QStringLiteral("Edit Product"));
        // A valid change next to the invalid code: had the product been saved in part, the price
        // of 777 would show in the comparison of the stored rows.
        form->priceInput()->lineEdit()->selectAll();
        QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("777"));
    } else {
        form->openForAdd();
        QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("Onyx 12"));
        QTest::keyClicks(form->priceInput()->lineEdit(), QStringLiteral("95"));
    }
    // Types the code and returns the form's values in one step, so the snapshot is taken after the
    // last key and before the submit.
    const ProductForm typedForm = [&] {
        form->hsnCodeInput()->lineEdit()->setFocus();
        QTest::keyClicks(form->hsnCodeInput()->lineEdit(), typed);
        return form->form();
    }();

    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QVERIFY(form->isVisible());
    QCOMPARE(form->hsnCodeInput()->error(), message);
    // The refusal puts the focus in the field at fault, so that it can be corrected at once.
    QCOMPARE(QApplication::focusWidget(), form->hsnCodeInput()->lineEdit());
    QCOMPARE(form->form(), typedForm); // every typed value stays
    QCOMPARE(storedProducts(), before);
    QCOMPARE(m_notifier.successes(), QStringList());

    // Enter in the field refuses the same way; typing clears the mark.
    QTest::keyClick(form->hsnCodeInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(form->isVisible());
    QCOMPARE(storedProducts(), before);
    // Any change clears the mark, even if the rest is still no code: "690" becomes "69". The value
    // is judged again at the next submit.
    QTest::keyClick(form->hsnCodeInput()->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!form->hsnCodeInput()->hasError());
}

void ProductsViewTest::headersSortAndSearchFilters()
{
    openView();
    // The list starts sorted by design number with the digits read as numbers, so D-2 comes before
    // D-10. Plain character order would put D-10 first.
    QCOMPARE(designNumbersShown(),
             (QStringList{QStringLiteral("B-7"), QStringLiteral("D-2"), QStringLiteral("D-10")}));
    QHeaderView *header = m_view->table()->horizontalHeader();
    // Clicks the middle of a column's header: a section that starts at 200 and is 100 wide is hit
    // at x = 250. The event goes to the viewport, because a header view, like any scroll area,
    // takes its mouse input there.
    const auto click = [header](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
    };
    // The first click on a column sorts it upwards: 90, 120, 300.
    click(ProductListModel::Price);
    QCOMPARE(designNumbersShown(),
             (QStringList{QStringLiteral("D-2"), QStringLiteral("D-10"), QStringLiteral("B-7")}));
    QCOMPARE(header->sortIndicatorSection(), int(ProductListModel::Price));
    // A second click on the same column turns the order round, to 300, 120, 90.
    click(ProductListModel::Price);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(designNumbersShown(),
             (QStringList{QStringLiteral("B-7"), QStringLiteral("D-10"), QStringLiteral("D-2")}));
    // The actions column sorts nothing.
    click(ProductListModel::Actions);
    // The indicator stays on the price, although the click landed on another column.
    QCOMPARE(header->sortIndicatorSection(), int(ProductListModel::Price));
    // A missing company sorts as empty, first; and shows as "-".
    click(ProductListModel::Company);
    // B-7 is the one product without a company. The "-" it shows is for display; its place in the
    // order comes from the empty name.
    QCOMPARE(designNumbersShown().first(), QStringLiteral("B-7"));
    QCOMPARE(m_view->model()->index(0, ProductListModel::Company).data().toString(), QStringLiteral("-"));

    // Matches no design number or company, so the table runs empty and the label takes over.
    QTest::keyClicks(m_view->searchInput()->lineEdit(), QStringLiteral("zz"));
    QCOMPARE(m_view->model()->rowCount(), 0);
    QVERIFY(m_view->emptyLabel()->isVisible());
    QCOMPARE(m_view->emptyLabel()->text(), QStringLiteral("No products found"));
}

STONEWICK_GUI_TEST_MAIN(ProductsViewTest)
#include "tst_ProductsView.moc"
