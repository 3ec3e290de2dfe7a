// The companies and godowns screens: cards, the add/edit dialog, delete, and a record's stock screen
// with its filters, totals and add-stock form.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/LedgerChecks.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/CardGrid.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/TextArea.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/RecordStockScreen.h"
#include "catalogue/ui/StockInForm.h"
#include "main/TemporaryKeyValueStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Titles are read from the model in its own column order, so a comparison against this list checks
// the order of the columns as well as their words.
QStringList headers(const QTableView *table)
{
    QStringList texts;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        texts.append(table->model()->headerData(column, Qt::Horizontal).toString());
    return texts;
}

// The table's rows as "design | size | godown-or-date | quantity" texts.
QStringList rows(const QTableView *table)
{
    QStringList texts;
    // The model is taken from the view, so the texts come in the order the table is set to show
    // them. An empty cell still adds an empty text to the join, which keeps each later value in
    // its place in the row.
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        texts.append(cells.join(QStringLiteral(" | ")));
    }
    return texts;
}

// The order of the options is kept, so comparing the result also pins how the drop-down is sorted.
QStringList optionLabels(const SearchableSelect *select)
{
    QStringList labels;
    for (const SearchableSelect::Option &option : select->options())
        labels.append(option.label);
    return labels;
}

// Titles come in grid order, which lets the tests check sorting. Every widget the grid returns has
// to be a Card, because the result of the cast is used without a check.
QStringList cardTitles(const RecordCardsView *view)
{
    QStringList titles;
    for (QWidget *card : view->cardGrid()->cards())
        titles.append(qobject_cast<Card *>(card)->title());
    return titles;
}

QString cardText(const Card *card)
{
    QStringList texts;
    // The search goes through the whole body, however deep a label sits. Labels without text are
    // skipped, so a sign such as "placeSign" leaves no blank line: a godown with a location gives
    // exactly its location and the "Click to view stock" line.
    for (const QLabel *label : card->body()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts.append(label->text());
    }
    return texts.join(QLatin1Char('\n'));
}

// Reads one column of one record as text. The row is found by id alone, whatever its "active"
// value, which is how the tests can still read "0" from a record that has been deleted. A missing
// row gives an empty string, and so does a NULL value.
QString activeValue(const QString &table, qint64 id, const QString &column)
{
    // Only the tests' fixed table and column names reach this.
    const DatabaseRows found = executeQuery(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id});
    return found.isEmpty() ? QString() : found.first().first().toString();
}

} // namespace

// Qt Test runs the private slots in turn on one object of this class. The database is made anew
// for each run, while the notifier and the key-value store are plain members that live on between
// tests; init() clears the notifier but leaves the store as it is.
class RecordViewsTest : public QObject
{
    Q_OBJECT

public:
    explicit RecordViewsTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test calls these two around each test function and also around each row of a data-driven
    // one, so one row's records cannot reach the next.
    void init();
    void cleanup();
    void companyFromAddToDelete();
    void godownFromAddToDelete();
    void stockScreenFiltersAndTotals_data();
    void stockScreenFiltersAndTotals();
    void formRefusals_data();
    void formRefusals();
    void companySearchMatchesPartOfTheName();
    void cardButtonsDoNotOpenTheStockScreen();
    void newRecordByKey_data();
    void newRecordByKey();

private:
    // The caller owns the view. Held in a local variable, it is destroyed when the test function
    // returns, which is before cleanup() takes the database away.
    template<typename View>
    std::unique_ptr<View> makeView();

    // Held by pointer so that init() can build a new database for each run and cleanup() can drop
    // it.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
};

void RecordViewsTest::init()
{
    // cleanup() has already emptied the pointer by now. Without that, the new database would be
    // constructed while the previous one still existed, since make_unique finishes before the
    // assignment releases the old object.
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
}

// Runs after a failed test too: a failing QCOMPARE returns from the test function, its local view
// and fixture are destroyed, and then the database goes.
void RecordViewsTest::cleanup()
{
    m_database.reset();
}

template<typename View>
std::unique_ptr<View> RecordViewsTest::makeView()
{
    // The same store is passed for both storage members of the context, so whatever a view writes
    // through one can be read through the other.
    auto view = std::make_unique<View>(ViewContext{m_notifier, m_storage, m_storage});
    view->resize(1100, 800);
    view->show();
    // Keyboard focus belongs to the active window. Without this step QApplication::focusWidget()
    // could stay null and the focus checks in the tests would fail.
    QApplication::setActiveWindow(view.get());
    return view;
}

void RecordViewsTest::companyFromAddToDelete()
{
    CatalogueFixture shop(m_notifier);
    const qint64 main = shop.godown(QStringLiteral("Main"), QStringLiteral("City Centre"));
    const qint64 yard = shop.godown(QStringLiteral("Yard"));
    // The fixture works with the same notifier. Clearing it here lets the exact comparison of
    // successes further down count just what the dialog reports.
    m_notifier.clear();
    auto view = makeView<CompaniesView>();
    QCOMPARE(view->header()->title(), QStringLiteral("Companies"));
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), QStringLiteral("No companies found"));
    // Waits until the focus has really arrived, because the Backtab that follows moves on from the
    // focused widget and has to start in the search field to reach the add button.
    QTRY_COMPARE(QApplication::focusWidget(), view->searchInput()->lineEdit());

    // Add: the dialog opens with the name field ready; Enter creates.
    QTest::keyClick(view->searchInput()->lineEdit(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), view->addButton());
    QTest::keyClick(view->addButton(), Qt::Key_Space);
    QVERIFY(view->formDialog()->isVisible());
    QCOMPARE(view->formDialog()->title(), QStringLiteral("Add New Company"));
    QCOMPARE(view->submitButton()->text(), QStringLiteral("Create Company"));
    QCOMPARE(view->nameInput()->lineEdit()->placeholderText(), QStringLiteral("Enter company name"));
    QTRY_COMPARE(QApplication::focusWidget(), view->nameInput()->lineEdit());
    QTest::keyClicks(view->nameInput()->lineEdit(), QStringLiteral("Kajaria"));
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Company created successfully")});
    QVERIFY(!view->formDialog()->isVisible());
    // The form is emptied on success, so the next opening does not start with the name just saved.
    QVERIFY(view->nameInput()->text().isEmpty());
    // The dialog does not hand back the new id, so it is read from the table. One active row in
    // all also shows that Enter created the company once and not twice.
    const DatabaseRows created = executeQuery(QStringLiteral("SELECT id, name FROM companies WHERE active = 1"));
    QCOMPARE(created.size(), 1);
    const qint64 company = created.first().value(QStringLiteral("id")).toLongLong();
    // QTRY_COMPARE runs the event loop while it waits, so the check holds whether the cards are
    // rebuilt at once or a little later.
    QTRY_COMPARE(cardTitles(view.get()), QStringList{QStringLiteral("Kajaria")});
    // Just the two ends of the text are checked; what stands between "Added " and the last line is
    // left open.
    const QString card = cardText(view->cardFor(company));
    QVERIFY2(card.startsWith(QStringLiteral("Added ")), qPrintable(card));
    QVERIFY2(card.endsWith(QStringLiteral("Click to view stock")), qPrintable(card));

    // Its products and stock arrive from elsewhere; a product of another company stays out.
    const qint64 tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50, company);
    // This product has no size and no stock yet. The stock screen opened below must therefore show
    // one row although the company has two products, and the product gets its row once 2.5 is
    // booked into the yard.
    const qint64 plain = shop.product(QStringLiteral("D-7"), QString(), 40, company);
    shop.product(QStringLiteral("Other-1"), QStringLiteral("60x60"), 40, shop.company(QStringLiteral("Somany")));
    shop.stockIn(tile, main, 10);
    // Nothing here tells the open view to reload: the second company's card has to appear by
    // itself after the fixture has added it, in name order.
    QTRY_COMPARE(cardTitles(view.get()), (QStringList{QStringLiteral("Kajaria"), QStringLiteral("Somany")}));

    // Its stock screen, opened from the keyboard.
    QVERIFY(tabTo(view->cardFor(company)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    RecordStockScreen *screen = view->stockScreen();
    QVERIFY(view->isStockScreenShown());
    QCOMPARE(screen->header()->title(), QStringLiteral("Kajaria"));
    QCOMPARE(screen->header()->subtitle(), QStringLiteral("Stock Details"));
    QCOMPARE(headers(screen->table()), (QStringList{QStringLiteral("Product Name"), QStringLiteral("Size"),
                                                    QStringLiteral("Godown"), QStringLiteral("Quantity")}));
    QCOMPARE(rows(screen->table()), QStringList{QStringLiteral("D-101 | 60x60 | Main | 10")});
    QCOMPARE(screen->totalProducts()->text(), QStringLiteral("1"));
    // The total is written with two decimals while a row shows the plain number, so the same stock
    // reads "10.00" here and "10" in the table.
    QCOMPARE(screen->totalQuantity()->text(), QStringLiteral("10.00"));
    QCOMPARE(screen->toggleButton()->text(), QStringLiteral("Add Stock"));
    QCOMPARE(screen->backButton()->toolTip(), QStringLiteral("Back (Esc)"));

    // Add stock: the company's products only, the godown chosen in the form.
    screen->toggleButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->toggleButton(), Qt::Key_Space);
    QVERIFY(screen->isFormShown());
    QCOMPARE(screen->toggleButton()->text(), QStringLiteral("Stock List"));
    StockInForm *form = screen->form();
    // The size follows in brackets when there is one; a product without a size is listed by its
    // design number alone. The other company's product must be missing from the list.
    QCOMPARE(optionLabels(form->productSelect()),
             (QStringList{QStringLiteral("D-101 (60x60)"), QStringLiteral("D-7")}));
    // The location is joined on with a dash, and a godown without one is listed by name alone.
    QCOMPARE(optionLabels(form->godownSelect()),
             (QStringList{QStringLiteral("Main - City Centre"), QStringLiteral("Yard")}));
    QVERIFY(form->godownSelect()->isVisibleTo(screen));
    QTRY_COMPARE(QApplication::focusWidget(), form->productSelect());
    chooseByKeyboard(form->productSelect(), QStringLiteral("D-7"));
    chooseByKeyboard(form->godownSelect(), QStringLiteral("Yard"));
    QTest::keyClick(form->godownSelect(), Qt::Key_Tab);
    QTest::keyClicks(form->quantityInput()->lineEdit(), QStringLiteral("2.5"));
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Return);
    // Read from the database and not from the screen, so this shows that Enter in the quantity
    // field really booked the stock, and into the chosen godown.
    QCOMPARE(CatalogueFixture::stockOf(plain, yard), 2.5);
    verifyLedgerBalances();
    QVERIFY(!screen->isFormShown());
    // A value of 0 means that no product is chosen: the form forgets the last booking before it is
    // opened again.
    QCOMPARE(form->productSelect()->value(), 0);
    QTRY_COMPARE(rows(screen->table()),
                 (QStringList{QStringLiteral("D-101 | 60x60 | Main | 10"), QStringLiteral("D-7 | - | Yard | 2.5")}));
    // Two rows now, and 10 + 2.5 gives "12.50".
    QCOMPARE(screen->totalProducts()->text(), QStringLiteral("2"));
    QCOMPARE(screen->totalQuantity()->text(), QStringLiteral("12.50"));

    // Escape goes back to the cards, onto the card just seen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!view->isStockScreenShown());
    QCOMPARE(QApplication::focusWidget(), view->cardFor(company));

    // Edit from the keyboard: the dialog comes filled, Enter saves the new name.
    QTest::keyClick(view->cardFor(company), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->editButtonFor(company));
    QTest::keyClick(view->editButtonFor(company), Qt::Key_Space);
    QCOMPARE(view->formDialog()->title(), QStringLiteral("Edit Company"));
    QCOMPARE(view->submitButton()->text(), QStringLiteral("Update Company"));
    QCOMPARE(view->nameInput()->text(), QStringLiteral("Kajaria"));
    QTRY_COMPARE(QApplication::focusWidget(), view->nameInput()->lineEdit());
    // The field's text is selected as the focus arrives: typing replaces it.
    QTest::keyClicks(view->nameInput()->lineEdit(), QStringLiteral("Kajaria Ceramics"));
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_Enter);
    QVERIFY(!view->formDialog()->isVisible());
    // Looking the name up by the same id shows that the record was changed in place and not
    // replaced by a new one.
    QCOMPARE(activeValue(QStringLiteral("companies"), company, QStringLiteral("name")),
             QStringLiteral("Kajaria Ceramics"));
    QTRY_COMPARE(cardTitles(view.get()), (QStringList{QStringLiteral("Kajaria Ceramics"), QStringLiteral("Somany")}));

    // Delete asks first; no keeps the company, yes removes it.
    MessageBoxAnswer answer(MessageBoxAnswer::No);
    // The answer object has to exist before the click, because the question is put while the click
    // is being handled and the test gets no chance to reply in between.
    QTest::mouseClick(view->deleteButtonFor(company), Qt::LeftButton);
    QCOMPARE(answer.texts(), QStringList{QStringLiteral("Are you sure you want to delete this company?")});
    QCOMPARE(activeValue(QStringLiteral("companies"), company, QStringLiteral("active")), QStringLiteral("1"));
    answer.setAnswer(MessageBoxAnswer::Yes);
    QTest::mouseClick(view->deleteButtonFor(company), Qt::LeftButton);
    // Deleting keeps the row and sets "active" to 0. The company still has 12.5 in stock at this
    // point, and that does not stop the deletion; the ledger check below covers this state.
    QCOMPARE(activeValue(QStringLiteral("companies"), company, QStringLiteral("active")), QStringLiteral("0"));
    QTRY_COMPARE(cardTitles(view.get()), QStringList{QStringLiteral("Somany")});
    // The click on the delete button must not also count as a click on the card, which would open
    // the stock screen.
    QVERIFY(!view->isStockScreenShown());
    verifyLedgerBalances();
}

void RecordViewsTest::godownFromAddToDelete()
{
    CatalogueFixture shop(m_notifier);
    const qint64 tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50);
    // A product of a second company, so that the add-stock form can be seen to offer products of
    // every company and not of one.
    shop.product(QStringLiteral("G-5"), QString(), 50, shop.company(QStringLiteral("Somany")));
    const qint64 other = shop.godown(QStringLiteral("Annex"));
    // Stock in another godown. It must not appear on the new godown's screen, which has to start
    // empty with a total of "0.00".
    shop.stockIn(tile, other, 4);
    m_notifier.clear();
    auto view = makeView<GodownsView>();
    // The godowns screen has no search field and returns null for it, so code shared by both views
    // has to check before using it.
    QVERIFY(!view->searchInput());
    QCOMPARE(view->header()->subtitle(), QStringLiteral("Manage your storage locations"));

    // Add with both fields from the keyboard.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    QCOMPARE(view->formDialog()->title(), QStringLiteral("Add New Godown"));
    QCOMPARE(view->nameInput()->lineEdit()->placeholderText(), QStringLiteral("e.g., Main Warehouse"));
    QCOMPARE(view->locationInput()->lineEdit()->placeholderText(), QStringLiteral("e.g., City Center, Building A"));
    QTRY_COMPARE(QApplication::focusWidget(), view->nameInput()->lineEdit());
    QTest::keyClicks(view->nameInput()->lineEdit(), QStringLiteral("Main"));
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->locationInput()->lineEdit());
    QTest::keyClicks(view->locationInput()->lineEdit(), QStringLiteral("Ring Road"));
    QTest::keyClick(view->locationInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!view->formDialog()->isVisible());
    const DatabaseRows created =
        executeQuery(QStringLiteral("SELECT id, location FROM godowns WHERE name = ?"), {QStringLiteral("Main")});
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().value(QStringLiteral("location")).toString(), QStringLiteral("Ring Road"));
    const qint64 main = created.first().value(QStringLiteral("id")).toLongLong();
    QTRY_COMPARE(cardTitles(view.get()), (QStringList{QStringLiteral("Annex"), QStringLiteral("Main")}));
    // The whole text can be compared here, since a godown's card carries no "Added" line.
    QCOMPARE(cardText(view->cardFor(main)), QStringLiteral("Ring Road\nClick to view stock"));
    QVERIFY(view->cardFor(main)->findChild<QLabel *>(QStringLiteral("placeSign")));
    // The second godown was made without a location, so its card has no sign.
    QVERIFY(!view->cardFor(other)->findChild<QLabel *>(QStringLiteral("placeSign")));

    // Its stock screen: its own rows only, the location under its name.
    QVERIFY(tabTo(view->cardFor(main)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    RecordStockScreen *screen = view->stockScreen();
    QCOMPARE(screen->header()->title(), QStringLiteral("Main"));
    QCOMPARE(screen->header()->subtitle(), QStringLiteral("Ring Road"));
    QCOMPARE(headers(screen->table()), (QStringList{QStringLiteral("Product Name"), QStringLiteral("Size"),
                                                    QStringLiteral("Quantity"), QStringLiteral("Last Updated")}));
    QVERIFY(screen->emptyLabel()->isVisible());
    QCOMPARE(screen->emptyLabel()->text(), QStringLiteral("No stock found for this product"));
    QCOMPARE(screen->totalQuantity()->text(), QStringLiteral("0.00"));

    // Add stock: every product, into this godown without asking.
    QTest::mouseClick(screen->toggleButton(), Qt::LeftButton);
    StockInForm *form = screen->form();
    // isVisibleTo() asks whether the field itself is hidden within the screen, whether or not the
    // window is showing. The godown is already settled by the screen the form belongs to.
    QVERIFY(!form->godownSelect()->isVisibleTo(screen));
    QCOMPARE(optionLabels(form->productSelect()),
             (QStringList{QStringLiteral("D-101 (60x60)"), QStringLiteral("G-5")}));
    // The text "60x60" occurs in one of the two labels, so a product can be chosen by its size as
    // well as by its design number.
    chooseByKeyboard(form->productSelect(), QStringLiteral("60x60"));
    QTest::keyClick(form->productSelect(), Qt::Key_Tab);
    // With the godown field hidden, Tab goes from the product straight to the quantity.
    QCOMPARE(QApplication::focusWidget(), form->quantityInput()->lineEdit());
    QTest::keyClicks(form->quantityInput()->lineEdit(), QStringLiteral("7"));
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Tab);
    QTest::keyClicks(form->notesInput(), QStringLiteral("Lorry 4"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // The 7 is booked to this godown alone; the 4 in the other one is not added to it.
    QCOMPARE(CatalogueFixture::stockOf(tile, main), 7.0);
    // This is the first booking into the new godown, so the first row found is the one just made.
    QCOMPARE(executeQuery(QStringLiteral("SELECT notes FROM stock_transactions WHERE godown_id = ?"), {main})
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("Lorry 4"));
    verifyLedgerBalances();
    QVERIFY(!screen->isFormShown());
    QTRY_COMPARE(screen->model()->shownCount(), 1);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd MMM yyyy"));
    QCOMPARE(rows(screen->table()), QStringList{QStringLiteral("D-101 | 60x60 | 7 | %1").arg(today)});
    QCOMPARE(screen->totalQuantity()->text(), QStringLiteral("7.00"));

    // Cancel on the form goes back to the list without booking.
    QTest::mouseClick(screen->toggleButton(), Qt::LeftButton);
    form->quantityInput()->setText(QStringLiteral("3"));
    QTest::mouseClick(form->secondaryButton(), Qt::LeftButton);
    QVERIFY(!screen->isFormShown());
    // The stock is still 7 and not 10, so the 3 typed before cancelling was not booked.
    QCOMPARE(CatalogueFixture::stockOf(tile, main), 7.0);

    // Back, then a location edited away turns the subtitle into the generic words.
    QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    QVERIFY(!view->isStockScreenShown());
    QTest::mouseClick(view->editButtonFor(main), Qt::LeftButton);
    QCOMPARE(view->formDialog()->title(), QStringLiteral("Edit Godown"));
    QCOMPARE(view->locationInput()->text(), QStringLiteral("Ring Road"));
    view->locationInput()->lineEdit()->selectAll();
    QTest::keyClick(view->locationInput()->lineEdit(), Qt::Key_Delete);
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    // A cleared location is stored as NULL and not as an empty text. The sign then goes from the
    // card, and the subtitle falls back to "Godown Details".
    QVERIFY(executeQuery(QStringLiteral("SELECT location FROM godowns WHERE id = ?"), {main}).first().first().isNull());
    QTRY_VERIFY(!view->cardFor(main)->findChild<QLabel *>(QStringLiteral("placeSign")));
    view->openStockScreen(main);
    // The pointer fetched at the first opening is used again: the view keeps one stock screen and
    // fills it anew for each record.
    QCOMPARE(screen->header()->subtitle(), QStringLiteral("Godown Details"));
    // Escape has to work from inside a filter field too, not just from the table or the buttons.
    QTest::keyClick(screen->productFilter()->lineEdit(), Qt::Key_Escape);
    QVERIFY(!view->isStockScreenShown());

    MessageBoxAnswer answer(MessageBoxAnswer::Yes);
    QTest::mouseClick(view->deleteButtonFor(main), Qt::LeftButton);
    QCOMPARE(answer.texts(), QStringList{QStringLiteral("Are you sure you want to delete this godown?")});
    // The godown goes although it still holds 7; as with companies, the row stays with "active"
    // set to 0.
    QCOMPARE(activeValue(QStringLiteral("godowns"), main, QStringLiteral("active")), QStringLiteral("0"));
    QTRY_COMPARE(cardTitles(view.get()), QStringList{QStringLiteral("Annex")});
    verifyLedgerBalances();
}

void RecordViewsTest::stockScreenFiltersAndTotals_data()
{
    // The column names have to match the QFETCH variables in the test. The first two are what is
    // typed into the filters, and the last two are the rows and the total that must then be shown.
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("totalQuantity");

    // These texts have the form that rows() builds, one per stock row of the company, with " | "
    // between the cells and "-" for a missing size.
    const QString main101 = QStringLiteral("D-101 | 60x60 | Main | 10");
    const QString yard101 = QStringLiteral("D-101 | 60x60 | Yard | 5.5");
    const QString empty200 = QStringLiteral("d-200 | 80x80 | Main | 0");
    const QString sizeless = QStringLiteral("X-9 | - | Main | 3");
    // A product held in two godowns is two rows; a row emptied to 0 still shows; the order is the
    // stock list's (binary design number, so "X-9" before "d-200", then godown).
    QTest::newRow("no filter") << QString() << QString() << QStringList{main101, yard101, sizeless, empty200}
                               << QStringLiteral("18.50");
    // "d-1" is found in "D-101" but not in "d-200", which leaves the rows of 10 and 5.5 and a
    // total of 15.50.
    QTest::newRow("design part, any case")
        << QStringLiteral("d-1") << QString() << QStringList{main101, yard101} << QStringLiteral("15.50");
    QTest::newRow("zero quantity row") << QStringLiteral("200") << QString() << QStringList{empty200}
                                       << QStringLiteral("0.00");
    QTest::newRow("size part") << QString() << QStringLiteral("60") << QStringList{main101, yard101}
                               << QStringLiteral("15.50");
    // The "X" matches the "x" inside "60x60" and "80x80". "X-9" has the letter in its design
    // number but no size, so its 3 drops out and 10 + 5.5 + 0 remains.
    QTest::newRow("size ignoring case, sizeless row out")
        << QString() << QStringLiteral("X") << QStringList{main101, yard101, empty200} << QStringLiteral("15.50");
    // The dash is drawn for the reader and is not part of the data, so searching for it must find
    // nothing.
    QTest::newRow("the dash shown for no size is no size")
        << QString() << QStringLiteral("-") << QStringList{} << QStringLiteral("0.00");
    // Both filters have to match: "D" alone lets three rows through, and "80" then leaves one.
    QTest::newRow("both filters") << QStringLiteral("D") << QStringLiteral("80") << QStringList{empty200}
                                  << QStringLiteral("0.00");
    QTest::newRow("no match") << QStringLiteral("zzz") << QString() << QStringList{} << QStringLiteral("0.00");
}

void RecordViewsTest::stockScreenFiltersAndTotals()
{
    QFETCH(QString, product);
    QFETCH(QString, size);
    QFETCH(QStringList, expected);
    QFETCH(QString, totalQuantity);

    CatalogueFixture shop(m_notifier);
    const qint64 company = shop.company(QStringLiteral("Kajaria"));
    const qint64 main = shop.godown(QStringLiteral("Main"));
    const qint64 yard = shop.godown(QStringLiteral("Yard"));
    const qint64 tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50, company);
    const qint64 emptied = shop.product(QStringLiteral("d-200"), QStringLiteral("80x80"), 50, company);
    const qint64 sizeless = shop.product(QStringLiteral("X-9"), QString(), 50, company);
    // A decoy belonging to another company. "D-1010" would pass the "d-1" and "60" filters, so if
    // it leaked in, those totals would read 22.50 instead of 15.50.
    const qint64 foreign = shop.product(QStringLiteral("D-1010"), QStringLiteral("60x60"), 50);
    // The yard is stocked before the main godown, so the expected order cannot come about merely
    // from the order of booking.
    shop.stockIn(tile, yard, 5.5);
    shop.stockIn(tile, main, 10);
    shop.stockIn(emptied, main, 4);
    // Taking out the same 4 that came in leaves a stock row at 0, which is what the zero quantity
    // case needs; a product without any stock row would not be listed.
    GodownStockStore(m_notifier).stockOut({emptied, main, 4, QString()});
    shop.stockIn(sizeless, main, 3);
    shop.stockIn(foreign, main, 7);

    auto view = makeView<CompaniesView>();
    view->openStockScreen(company);
    RecordStockScreen *screen = view->stockScreen();
    // An empty text types nothing, so in those cases the filter stays untouched.
    QTest::keyClicks(screen->productFilter()->lineEdit(), product);
    QTest::keyClicks(screen->sizeFilter()->lineEdit(), size);
    QCOMPARE(rows(screen->table()), expected);
    // The figure counts the rows shown and not the different products: without filters it is 4,
    // although the company has three products.
    QCOMPARE(screen->totalProducts()->text(), QString::number(expected.size()));
    QCOMPARE(screen->totalQuantity()->text(), totalQuantity);
    // The empty message and the table take each other's place, so exactly one of them is shown in
    // every case.
    QCOMPARE(screen->emptyLabel()->isVisibleTo(screen), expected.isEmpty());
    QCOMPARE(screen->table()->isVisibleTo(screen), !expected.isEmpty());

    // Opening the screen again starts without filters.
    view->showList();
    view->openStockScreen(company);
    QVERIFY(screen->productFilter()->text().isEmpty());
    // All four rows are back, so the filters were really lifted and not just blanked in the
    // fields.
    QCOMPARE(screen->totalProducts()->text(), QStringLiteral("4"));
}

void RecordViewsTest::formRefusals_data()
{
    QTest::addColumn<bool>("godowns");
    QTest::addColumn<QString>("typed");
    // A refusal shows up in one of two places: a missing name is marked at the field and raises no
    // message, while a taken name raises a message and leaves the field unmarked.
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QStringList>("toasts");

    const QString required = QStringLiteral("Please fill all required fields");
    QTest::newRow("company, empty") << false << QString() << required << QStringList{};
    // Blanks alone count as an empty name.
    QTest::newRow("company, blanks") << false << QStringLiteral("   ") << required << QStringList{};
    QTest::newRow("company, taken name") << false << QStringLiteral("Kajaria") << QString()
                                         << QStringList{QStringLiteral("A company with this name already exists")};
    QTest::newRow("godown, empty") << true << QString() << required << QStringList{};
    QTest::newRow("godown, taken name") << true << QStringLiteral("Main") << QString()
                                        << QStringList{QStringLiteral("A godown with this name already exists")};
}

void RecordViewsTest::formRefusals()
{
    QFETCH(bool, godowns);
    QFETCH(QString, typed);
    QFETCH(QString, fieldError);
    QFETCH(QStringList, toasts);

    CatalogueFixture shop(m_notifier);
    shop.company(QStringLiteral("Kajaria"));
    shop.godown(QStringLiteral("Main"));
    m_notifier.clear();
    // The base class pointer lets the same steps run against either view.
    std::unique_ptr<RecordCardsView> view;
    if (godowns)
        view = makeView<GodownsView>();
    else
        view = makeView<CompaniesView>();
    const QString table = godowns ? QStringLiteral("godowns") : QStringLiteral("companies");
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), view->nameInput()->lineEdit());
    QTest::keyClicks(view->nameInput()->lineEdit(), typed);
    // A second value in the form, to show further down that a refusal does not wipe the other
    // field.
    if (godowns)
        view->locationInput()->setText(QStringLiteral("Station Road"));
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_Return);

    QCOMPARE(m_notifier.errors(), toasts);
    QCOMPARE(view->nameInput()->error(), fieldError);
    // The fixture made one company and one godown, so a count of 1 in either table means that
    // nothing was added.
    QCOMPARE(CatalogueFixture::count(table), 1);
    // The dialog stays with what was typed.
    QVERIFY(view->formDialog()->isVisible());
    // What was typed is kept to the letter: three blanks are still three blanks.
    QCOMPARE(view->nameInput()->text(), typed);
    if (godowns)
        QCOMPARE(view->locationInput()->text(), QStringLiteral("Station Road"));

    // Typing clears the error; Escape closes and empties the dialog.
    QTest::keyClicks(view->nameInput()->lineEdit(), QStringLiteral("x"));
    QVERIFY(!view->nameInput()->hasError());
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_Escape);
    QVERIFY(!view->formDialog()->isVisible());
    QVERIFY(view->nameInput()->text().isEmpty());
    QCOMPARE(CatalogueFixture::count(table), 1);
    // Opened again after Escape, the form must not bring back the refused name.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    QVERIFY(view->nameInput()->text().isEmpty());
}

void RecordViewsTest::companySearchMatchesPartOfTheName()
{
    CatalogueFixture shop(m_notifier);
    for (const char *name : {"Kajaria", "Somany", "Nitco", "Asian Granito"})
        shop.company(QString::fromLatin1(name));
    auto view = makeView<CompaniesView>();
    QCOMPARE(view->searchInput()->lineEdit()->placeholderText(), QStringLiteral("Search companies..."));
    // Typed in capitals, yet it has to match "an" in the middle of a name. Two of the four names
    // contain it, and they come back in name order, not in the order they were added.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("AN"));
    QCOMPARE(cardTitles(view.get()), (QStringList{QStringLiteral("Asian Granito"), QStringLiteral("Somany")}));
    // Keys are added to what the field already holds, so the search is now for "ANq", which no
    // name contains.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("q"));
    QVERIFY(cardTitles(view.get()).isEmpty());
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), QStringLiteral("No companies found"));
}

void RecordViewsTest::cardButtonsDoNotOpenTheStockScreen()
{
    CatalogueFixture shop(m_notifier);
    const qint64 main = shop.godown(QStringLiteral("Main"));
    auto view = makeView<GodownsView>();
    // Enter on a card's button is the button's, not the card's.
    view->editButtonFor(main)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->editButtonFor(main), Qt::Key_Return);
    // Return on the card itself opens the stock screen, so the button has to keep the key from
    // travelling up to the card it sits on.
    QVERIFY(!view->isStockScreenShown());
    QTest::mouseClick(view->editButtonFor(main), Qt::LeftButton);
    QVERIFY(view->formDialog()->isVisible());
    QVERIFY(!view->isStockScreenShown());
    // While the dialog is open, Escape closes it and nothing else.
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_Escape);
    QVERIFY(!view->formDialog()->isVisible());
    QVERIFY(!view->isStockScreenShown());
    // A click on the card itself opens it.
    QTest::mouseClick(view->cardFor(main), Qt::LeftButton);
    QVERIFY(view->isStockScreenShown());
}

void RecordViewsTest::newRecordByKey_data()
{
    QTest::addColumn<bool>("godowns");
    QTest::newRow("companies") << false;
    QTest::newRow("godowns") << true;
}

// Ctrl+N opens the add form from anywhere on the list, as on the products screen, and does nothing
// while a dialog is open over the screen.
void RecordViewsTest::newRecordByKey()
{
    QFETCH(bool, godowns);
    CatalogueFixture shop(m_notifier);
    shop.company(QStringLiteral("Kajaria"));
    shop.godown(QStringLiteral("Main"));
    std::unique_ptr<RecordCardsView> view;
    if (godowns)
        view = makeView<GodownsView>();
    else
        view = makeView<CompaniesView>();
    // The hint shows the platform's own way of writing the shortcut, so the expected text is asked
    // from Qt and not written out here.
    const QString key = QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText);
    QVERIFY2(view->addButton()->toolTip().contains(key), qPrintable(view->addButton()->toolTip()));

    // Another dialog over the screen keeps the key to itself.
    auto *other = new ModalDialog(QStringLiteral("Other"), view.get());
    // The dialog needs a field that can take the focus, so that the key is pressed inside it. The
    // view is the dialog's parent and deletes it along with itself.
    auto *otherField = new QLineEdit(other->body());
    (new QVBoxLayout(other->body()))->addWidget(otherField);
    other->open();
    QTRY_COMPARE(QApplication::focusWidget(), otherField);
    QTest::keyClick(otherField, Qt::Key_N, Qt::ControlModifier);
    // No form dialog at all is as good as a hidden one here, since nothing has asked for the form
    // yet.
    QVERIFY(!view->formDialog() || !view->formDialog()->isVisible());
    // The dialog has to be out of the way before the key is tried again, or it would go on holding
    // the key back.
    other->hide();

    // Companies start from the search field; godowns have none and start from the add button. The
    // cast gives both branches one common pointer type.
    QWidget *start = view->searchInput() ? static_cast<QWidget *>(view->searchInput()->lineEdit()) : view->addButton();
    start->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(view->formDialog() && view->formDialog()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), view->nameInput()->lineEdit());
    // An edited record of 0 means that the form will create a new record and not change an
    // existing one.
    QCOMPARE(view->editedRecord(), 0);
    // Under its own form the key does not start the form again over what was typed.
    QTest::keyClicks(view->nameInput()->lineEdit(), QStringLiteral("Somany"));
    QTest::keyClick(view->nameInput()->lineEdit(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(view->nameInput()->text(), QStringLiteral("Somany"));
    view->formDialog()->hide();
}

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// below, after the class has been declared.
STONEWICK_GUI_TEST_MAIN(RecordViewsTest)
#include "tst_RecordViews.moc"
