// The GST rates and product categories cards through their real widgets: which entries carry a
// delete button, adding from the keyboard, the refusals with their messages, a failed addition
// that keeps what was typed, and each category's HSN code shown and changed.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/SettingsStore.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "main/TemporaryKeyValueStore.h"
#include "settings/ui/CategoriesCard.h"
#include "settings/ui/CategoryHsnDialog.h"
#include "settings/ui/GstRatesCard.h"
#include "settings/ui/RemovableItemGrid.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Compared letter for letter with the dialog's field error, so a change of wording in the program
// has to be made here too.
const QString invalidHsnCode = QStringLiteral("HSN/SAC code must be 4, 6 or 8 digits");

// Reads the column straight from the table, so a test can set what was written against what the
// tile shows. The result stays a QVariant because callers tell an emptied code from a missing one.
// The category has to exist: the first row is taken without a check.
QVariant storedHsnCode(qint64 categoryId)
{
    return executeQuery(QStringLiteral("SELECT hsn_code FROM product_categories WHERE id = ?"), {categoryId})
        .first()
        .first();
}

// An unknown id gives the same empty text as an entry without a detail, so callers compare with a
// text that is not empty, such as "HSN 6907".
QString detailOf(const RemovableItemGrid *grid, qint64 id)
{
    for (const RemovableItemGrid::Item &item : grid->items()) {
        if (item.id == id)
            return item.detail;
    }
    return QString();
}

// Keeps the grid's own order, so comparing the result with a list checks the order of the entries
// as well as their names.
QStringList titles(const RemovableItemGrid *grid)
{
    QStringList names;
    for (const RemovableItemGrid::Item &item : grid->items())
        names.append(item.title);
    return names;
}

// Returns 0 when no entry has the title. The tests use that both ways: above 0 means the entry is
// listed, 0 means it has gone. With two equal titles the first one wins.
qint64 idOf(const RemovableItemGrid *grid, const QString &title)
{
    for (const RemovableItemGrid::Item &item : grid->items()) {
        if (item.title == title)
            return item.id;
    }
    return 0;
}

// Adds no condition of its own: the caller's SQL has to say "active = 1", return a count as its
// first column and hold exactly one placeholder, which takes an id or a name.
int activeRows(const QString &sql, const QVariant &value)
{
    return executeQuery(sql, {value}).first().first().toInt();
}

// Every row of the table, deleted ones included.
int rowsIn(const QString &table)
{
    // A table name cannot be bound as an SQL parameter, so it is put into the text; pass fixed
    // names. Counting without a condition lets a refusal test notice a row that was written but is
    // not active.
    return executeQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).first().first().toInt();
}

} // namespace

// Each test builds one card with makeCard(), works it through key presses, clicks or field texts,
// then checks up to three places: the grid, the database and the messages caught by the notifier.
// Qt Test calls init() and cleanup() around every test and every data row, so the seeded four
// rates and four categories are there again each time and counts such as 4 or 6 hold in any order
// of tests.
class RatesAndCategoriesCardsTest : public QObject
{
    Q_OBJECT

public:
    // The tests make their own database and stores, so the environment is taken but not kept.
    explicit RatesAndCategoriesCardsTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void seededRatesHaveNoDeleteButton();
    void newRateIsAddedFromTheKeyboardAndDeletedAtOnce();
    // Qt Test finds a table by the _data ending and runs the slot of the same name without it once
    // per row; renaming one of a pair means renaming the other.
    void rateTextsAreRead_data();
    void rateTextsAreRead();
    void invalidRateIsRefused_data();
    void invalidRateIsRefused();
    void failedRateAdditionKeepsTheRow();
    void defaultCategoriesAndKota();
    void categoryNameIsTrimmed_data();
    void categoryNameIsTrimmed();
    void emptyCategoryNameIsRefused_data();
    void emptyCategoryNameIsRefused();
    void duplicateCategoryKeepsTheName();
    void categoryTilesShowTheirHsnCode();
    void categoryHsnCodeIsChangedFromItsTile_data();
    void categoryHsnCodeIsChangedFromItsTile();
    void categoryHsnCodeThatIsNoCodeIsRefused_data();
    void categoryHsnCodeThatIsNoCodeIsRefused();

private:
    template<typename CardType>
    std::unique_ptr<CardType> makeCard();

    // Held by pointer so that init() can replace it with a fresh one before each test.
    std::unique_ptr<ScratchDatabase> m_database;
    // One object serves the whole run, so init() has to empty it; the tests compare its complete
    // lists and a message left from an earlier test would fail them.
    RecordingNotifier m_notifier;
    // Declared before m_settings, which is built on it: members are destroyed in reverse order, so
    // the storage outlives the store that uses it.
    TemporaryKeyValueStore m_storage;
    std::unique_ptr<SettingsStore> m_settings;
};

// Runs before makeCard(), which needs m_settings to be set.
void RatesAndCategoriesCardsTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_settings = std::make_unique<SettingsStore>(m_storage);
    m_notifier.clear();
}

// Qt Test calls this after a failed check too. The cards are locals of the tests, so they are
// already destroyed when the settings and the database they worked with go, in the reverse of the
// order in init().
void RatesAndCategoriesCardsTest::cleanup()
{
    m_settings.reset();
    m_database.reset();
}

// Gives back a card that is shown, filled and active, ready for clicks and keys. The caller owns
// it and must let it go before cleanup(), since it was built with a plain pointer to m_settings.
template<typename CardType>
std::unique_ptr<CardType> RatesAndCategoriesCardsTest::makeCard()
{
    // The same temporary storage fills both storage places of the context.
    ViewContext context{m_notifier, m_storage, m_storage};
    context.settings = m_settings.get();
    auto card = std::make_unique<CardType>(context);
    card->resize(700, 500);
    card->show();
    // Comes after the test's own inserts, so rows added before makeCard() are in the grid, as
    // categoryTilesShowTheirHsnCode() expects.
    card->reload();
    // Qt gives keyboard focus only inside the active window; without this the checks on hasFocus()
    // and focusWidget() could not be relied on.
    QApplication::setActiveWindow(card.get());
    return card;
}

// Looks for delete buttons in two ways: by asking the grid for each entry's button, and by
// searching the card for any child with the buttons' object name.
void RatesAndCategoriesCardsTest::seededRatesHaveNoDeleteButton()
{
    const auto card = makeCard<GstRatesCard>();
    const RemovableItemGrid *grid = card->rateGrid();
    QCOMPARE(titles(grid), (QStringList{QStringLiteral("No GST"), QStringLiteral("GST 5%"), QStringLiteral("GST 12%"),
                                        QStringLiteral("GST 18%")}));
    QStringList details;
    for (const RemovableItemGrid::Item &item : grid->items()) {
        details.append(item.detail);
        QVERIFY2(!grid->deleteButton(item.id), qPrintable(item.title));
    }
    QCOMPARE(details,
             (QStringList{QStringLiteral("0%"), QStringLiteral("5%"), QStringLiteral("12%"), QStringLiteral("18%")}));
    // Would also find a button that belongs to no listed entry, which the loop above cannot see.
    QCOMPARE(card->findChildren<Button *>(QStringLiteral("removeItem")).size(), 0);
}

// Follows one rate through its whole life: typed, stored, listed, deleted. Return in the rate
// field submits the row, so the add button is not touched.
void RatesAndCategoriesCardsTest::newRateIsAddedFromTheKeyboardAndDeletedAtOnce()
{
    const auto card = makeCard<GstRatesCard>();
    QCOMPARE(card->nameInput()->lineEdit()->placeholderText(), QStringLiteral("e.g., GST 28%"));
    QCOMPARE(card->rateInput()->text(), QStringLiteral("0"));
    card->nameInput()->lineEdit()->setFocus();
    QTest::keyClicks(card->nameInput()->lineEdit(), QStringLiteral("GST 28%"));
    QTest::keyClick(card->nameInput()->lineEdit(), Qt::Key_Tab);
    QVERIFY(card->rateInput()->lineEdit()->hasFocus());
    // The field starts with "0"; selecting it makes "28" replace that text instead of joining it,
    // whatever Tab did to the selection.
    card->rateInput()->lineEdit()->selectAll();
    QTest::keyClicks(card->rateInput()->lineEdit(), QStringLiteral("28"));
    QTest::keyClick(card->rateInput()->lineEdit(), Qt::Key_Return);

    QCOMPARE(m_notifier.errors(), QStringList());
    // A successful addition puts the row back to its starting state, empty name and "0". QString()
    // equals any empty text here, null or not.
    QCOMPARE(card->nameInput()->text(), QString());
    QCOMPARE(card->rateInput()->text(), QStringLiteral("0"));
    const qint64 id = idOf(card->rateGrid(), QStringLiteral("GST 28%"));
    QVERIFY(id > 0);
    // Both conditions sit in the SQL, so the count is 1 only if the row with this id is active and
    // holds the number 28.
    QCOMPARE(activeRows(QStringLiteral("SELECT COUNT(*) FROM gst_rates WHERE active = 1 AND rate = 28 AND id = ?"), id),
             1);

    // Its button deletes it at once, without asking.
    Button *remove = card->rateGrid()->deleteButton(id);
    QVERIFY(remove);
    // The seeded rates have no such button, so the one found must be the new rate's.
    QCOMPARE(card->findChildren<Button *>(QStringLiteral("removeItem")).size(), 1);
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(idOf(card->rateGrid(), QStringLiteral("GST 28%")), 0);
    // Counts active rows only, so it says that the rate is out of use, not whether its row is
    // still in the table.
    QCOMPARE(activeRows(QStringLiteral("SELECT COUNT(*) FROM gst_rates WHERE active = 1 AND id = ?"), id), 0);
    QCOMPARE(m_notifier.errors(), QStringList());
    QCOMPARE(titles(card->rateGrid()).size(), 4);
}

void RatesAndCategoriesCardsTest::rateTextsAreRead_data()
{
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<double>("stored");
    QTest::newRow("whole") << QStringLiteral("28") << 28.0;
    QTest::newRow("decimal") << QStringLiteral("2.5") << 2.5;
    QTest::newRow("hundred") << QStringLiteral("100") << 100.0;
    // An empty field is a valid rate of 0, while a text such as "abc" is refused in
    // invalidRateIsRefused(). The two must stay apart.
    QTest::newRow("empty counts as 0") << QString() << 0.0;
}

void RatesAndCategoriesCardsTest::rateTextsAreRead()
{
    QFETCH(QString, rateText);
    QFETCH(double, stored);
    const auto card = makeCard<GstRatesCard>();
    card->nameInput()->setText(QStringLiteral("Special"));
    card->rateInput()->setText(rateText);
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList());
    // No seeded rate is called "Special", so exactly one row is expected and its rate comes from
    // this addition.
    const DatabaseRows rows = executeQuery(QStringLiteral("SELECT rate FROM gst_rates WHERE name = ? AND active = 1"),
                                           {QStringLiteral("Special")});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("rate")).toDouble(), stored);
}

// Two kinds of refusal share this table. A missing name or a number out of range gets the toast; a
// rate text that cannot be read gets a message at its field.
void RatesAndCategoriesCardsTest::invalidRateIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("fieldMessage"); // empty: refused with the toast
    QTest::newRow("no name") << QString() << QStringLiteral("5") << QString();
    QTest::newRow("only spaces") << QStringLiteral("   ") << QStringLiteral("5") << QString();
    // 280 reads well as a number but lies above the limit, hence the toast. The limit itself is
    // allowed: rateTextsAreRead_data() has 100 as a good rate.
    QTest::newRow("above 100") << QStringLiteral("Typo") << QStringLiteral("280") << QString();
    QTest::newRow("negative rate") << QStringLiteral("Rebate") << QStringLiteral("-5")
                                   << QStringLiteral("No + or − here: type the number alone");
    QTest::newRow("not a number") << QStringLiteral("Special") << QStringLiteral("abc")
                                  << QStringLiteral("Only digits here, like 1,50,000 / 12.5");
    // The comma is taken as a digit grouping sign in the wrong place; "2,5" becomes neither 2.5
    // nor 25.
    QTest::newRow("decimal comma") << QStringLiteral("Special") << QStringLiteral("2,5")
                                   << QStringLiteral("Commas go as in 1,50,000, or type 150000");
}

// Whichever way the refusal is told, no row may be added and both fields must keep their texts
// exactly, spaces included, so that the user can correct them.
void RatesAndCategoriesCardsTest::invalidRateIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, rateText);
    QFETCH(QString, fieldMessage);
    const auto card = makeCard<GstRatesCard>();
    const int before = rowsIn(QStringLiteral("gst_rates"));
    card->nameInput()->setText(name);
    card->rateInput()->setText(rateText);
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    // A rate that is not a number is named at the field, never taken for 0.
    QCOMPARE(card->rateInput()->shownError(), fieldMessage);
    // The two messages exclude each other: for "280" the field shows nothing and the toast appears
    // once, for "abc" the field has its message and the list of toasts stays empty.
    QCOMPARE(m_notifier.errors(), fieldMessage.isEmpty()
                                      ? QStringList{QStringLiteral("Please enter a valid GST name and rate")}
                                      : QStringList());
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(rowsIn(QStringLiteral("gst_rates")), before);
    QCOMPARE(card->nameInput()->text(), name);
    QCOMPARE(card->rateInput()->text(), rateText);
}

void RatesAndCategoriesCardsTest::failedRateAdditionKeepsTheRow()
{
    const auto card = makeCard<GstRatesCard>();
    // Makes the database itself refuse a valid rate: the trigger aborts every insert into the
    // table while reads go on working. Being temporary, it belongs to the connection and is not
    // written to the database file.
    executeNonQuery(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_rate BEFORE INSERT ON gst_rates BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    card->nameInput()->setText(QStringLiteral("GST 28%"));
    card->rateInput()->setText(QStringLiteral("28"));
    QTest::keyClick(card->rateInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Failed to add GST rate")});
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(card->nameInput()->text(), QStringLiteral("GST 28%"));
    QCOMPARE(card->rateInput()->text(), QStringLiteral("28"));
    QCOMPARE(titles(card->rateGrid()).size(), 4);

    // Once the database takes it again, the same row adds it.
    executeNonQuery(QStringLiteral("DROP TRIGGER temp.refuse_rate"));
    // Nothing is typed again: the click adds the texts kept from the failed attempt, and the name
    // field empties only now.
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    QVERIFY(idOf(card->rateGrid(), QStringLiteral("GST 28%")) > 0);
    QCOMPARE(card->nameInput()->text(), QString());
}

// The fixed categories are protected in two ways. The first three have no delete button; Kota, id
// 4, has one, but pressing it brings a refusal and leaves the row active.
void RatesAndCategoriesCardsTest::defaultCategoriesAndKota()
{
    const auto card = makeCard<CategoriesCard>();
    const RemovableItemGrid *grid = card->categoryGrid();
    QCOMPARE(titles(grid), (QStringList{QStringLiteral("Tiles"), QStringLiteral("Marble"), QStringLiteral("Granite"),
                                        QStringLiteral("Kota")}));
    for (qint64 id = 1; id <= 3; ++id)
        QVERIFY2(!grid->deleteButton(id), qPrintable(QString::number(id)));
    Button *kota = grid->deleteButton(4);
    QVERIFY(kota);
    QTest::mouseClick(kota, Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Cannot delete default categories")});
    QCOMPARE(activeRows(QStringLiteral("SELECT COUNT(*) FROM product_categories WHERE active = 1 AND id = ?"), 4), 1);
    QCOMPARE(titles(card->categoryGrid()).size(), 4);
}

void RatesAndCategoriesCardsTest::categoryNameIsTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("Slate") << QStringLiteral("Slate");
    QTest::newRow("spaces around") << QStringLiteral("  Mosaic  ") << QStringLiteral("Mosaic");
    // Only the space in front goes; the one between the words is part of the name.
    QTest::newRow("inner space kept") << QStringLiteral(" Italian Marble") << QStringLiteral("Italian Marble");
}

void RatesAndCategoriesCardsTest::categoryNameIsTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const auto card = makeCard<CategoriesCard>();
    QCOMPARE(card->nameInput()->lineEdit()->placeholderText(), QStringLiteral("e.g., Mosaic, Slate"));
    card->nameInput()->lineEdit()->setFocus();
    QTest::keyClicks(card->nameInput()->lineEdit(), typed);
    QTest::keyClick(card->nameInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_notifier.errors(), QStringList());
    QCOMPARE(card->nameInput()->text(), QString());
    const qint64 id = idOf(card->categoryGrid(), stored);
    // The seeded categories have the ids 1 to 4, so a higher one shows that a new row was made.
    // Had the spaces been kept, the lookup by the trimmed name would have given 0.
    QVERIFY(id > 4);
    QCOMPARE(
        activeRows(QStringLiteral("SELECT COUNT(*) FROM product_categories WHERE active = 1 AND name = ?"), stored), 1);

    // A category of the shop's own is deleted at once by its button.
    QTest::mouseClick(card->categoryGrid()->deleteButton(id), Qt::LeftButton);
    QCOMPARE(idOf(card->categoryGrid(), stored), 0);
    QCOMPARE(activeRows(QStringLiteral("SELECT COUNT(*) FROM product_categories WHERE active = 1 AND id = ?"), id), 0);
}

void RatesAndCategoriesCardsTest::emptyCategoryNameIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing") << QString();
    QTest::newRow("only spaces") << QStringLiteral("   ");
}

// The name counts as empty once its spaces are set aside, yet the field keeps the three spaces as
// typed: trimming is for the check, not for what the user sees.
void RatesAndCategoriesCardsTest::emptyCategoryNameIsRefused()
{
    QFETCH(QString, typed);
    const auto card = makeCard<CategoriesCard>();
    const int before = rowsIn(QStringLiteral("product_categories"));
    card->nameInput()->setText(typed);
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Please enter a category name")});
    QCOMPARE(rowsIn(QStringLiteral("product_categories")), before);
    QCOMPARE(card->nameInput()->text(), typed);
}

// "Granite" is one of the seeded names, so the addition fails in the same way as a database
// refusal: the name stays in its field and the grid keeps its four entries.
void RatesAndCategoriesCardsTest::duplicateCategoryKeepsTheName()
{
    const auto card = makeCard<CategoriesCard>();
    card->nameInput()->setText(QStringLiteral("Granite"));
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Failed to add category. Name might already exist.")});
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(card->nameInput()->text(), QStringLiteral("Granite"));
    QCOMPARE(titles(card->categoryGrid()).size(), 4);
}

void RatesAndCategoriesCardsTest::categoryTilesShowTheirHsnCode()
{
    // Inserted without a code, to give the grid one entry that shows "No HSN"; it must come before
    // makeCard(), which loads the list.
    executeNonQuery(QStringLiteral("INSERT INTO product_categories (name) VALUES ('Mosaic')"));
    const auto card = makeCard<CategoriesCard>();
    const RemovableItemGrid *grid = card->categoryGrid();
    QStringList details;
    for (const RemovableItemGrid::Item &item : grid->items()) {
        details.append(item.detail);
        // Every category's code can be changed, the fixed ones' too.
        QVERIFY2(grid->editButton(item.id), qPrintable(item.title));
    }
    // In grid order: Tiles has 6907, Marble, Granite and Kota share 6802, and the added Mosaic has
    // none.
    QCOMPARE(details, (QStringList{QStringLiteral("HSN 6907"), QStringLiteral("HSN 6802"), QStringLiteral("HSN 6802"),
                                   QStringLiteral("HSN 6802"), QStringLiteral("No HSN")}));
    QCOMPARE(grid->editButton(1)->toolTip(), QStringLiteral("Change the HSN code of Tiles"));
}

void RatesAndCategoriesCardsTest::categoryHsnCodeIsChangedFromItsTile_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("typed"); // replaces the field's text
    // A QVariant, because a cleared code is stored in two ways: as empty text for a fixed
    // category, and as no value, QVariant(), for one of the shop's own. The tile shows "No HSN"
    // for both.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Tiles, another code") << "Tiles"
                                         << "690810" << QVariant(QStringLiteral("690810")) << "HSN 690810";
    QTest::newRow("Kota, spaces around") << "Kota"
                                         << "  68029900 " << QVariant(QStringLiteral("68029900")) << "HSN 68029900";
    // Emptied, not NULL: a fixed category without a code would get its default back at the next start.
    QTest::newRow("Marble, cleared") << "Marble"
                                     << "" << QVariant(QStringLiteral("")) << "No HSN";
    QTest::newRow("the shop's own, cleared") << "Mosaic"
                                             << "" << QVariant() << "No HSN";
    QTest::newRow("the shop's own, given one") << "Slate"
                                               << "6803" << QVariant(QStringLiteral("6803")) << "HSN 6803";
}

void RatesAndCategoriesCardsTest::categoryHsnCodeIsChangedFromItsTile()
{
    QFETCH(QString, category);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    // Mosaic has a code to clear and Slate has none yet. With the four seeded categories they make
    // the six entries counted at the end.
    executeNonQuery(QStringLiteral("INSERT INTO product_categories (name, hsn_code) VALUES ('Mosaic', '6907')"));
    executeNonQuery(QStringLiteral("INSERT INTO product_categories (name) VALUES ('Slate')"));
    const auto card = makeCard<CategoriesCard>();
    const qint64 id = idOf(card->categoryGrid(), category);
    QVERIFY(id > 0);
    // Read before the dialog opens, to check that it starts from the stored code. For Slate there
    // is no value, which toString() turns into the empty text expected in the field.
    const QVariant before = storedHsnCode(id);

    QTest::mouseClick(card->categoryGrid()->editButton(id), Qt::LeftButton);
    CategoryHsnDialog *dialog = card->hsnDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->categoryLabel()->text(), category);
    QCOMPARE(dialog->codeInput()->text(), before.toString());
    // Waits until the focus has arrived, since the keys that follow are meant for a field that is
    // ready and has its text selected.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->codeInput()->lineEdit());
    // The code is selected, so typing replaces it.
    QTest::keyClick(dialog->codeInput()->lineEdit(), Qt::Key_Backspace);
    // Sends no keys at all in the two "cleared" rows; there the Backspace before it has already
    // emptied the field.
    QTest::keyClicks(dialog->codeInput()->lineEdit(), typed);
    QTest::keyClick(dialog->codeInput()->lineEdit(), Qt::Key_Return);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_notifier.errors(), QStringList());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("HSN code saved")});
    QCOMPARE(storedHsnCode(id), stored);
    QCOMPARE(detailOf(card->categoryGrid(), id), shown);
    // The focus goes back to the button that opened the dialog, so a keyboard user carries on from
    // the same tile. The button is asked for again by id, as the grid has shown a new code since
    // the click.
    QCOMPARE(QApplication::focusWidget(), card->categoryGrid()->editButton(id));
    QCOMPARE(titles(card->categoryGrid()).size(), 6);
}

// Codes have 4, 6 or 8 digits, so 3 and 5 fall just outside. "HSN6907" contains a good code, but
// the letters are not stripped from it.
void RatesAndCategoriesCardsTest::categoryHsnCodeThatIsNoCodeIsRefused_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("3 digits") << QStringLiteral("690");
    QTest::newRow("5 digits") << QStringLiteral("69081");
    QTest::newRow("letters") << QStringLiteral("HSN6907");
}

// A refused code leaves the dialog open with the text and the focus in place, and neither the
// table nor the tile changes.
void RatesAndCategoriesCardsTest::categoryHsnCodeThatIsNoCodeIsRefused()
{
    QFETCH(QString, typed);
    const auto card = makeCard<CategoriesCard>();
    QTest::mouseClick(card->categoryGrid()->editButton(CategoryId::tiles), Qt::LeftButton);
    CategoryHsnDialog *dialog = card->hsnDialog();
    QTRY_VERIFY(dialog->isVisible());
    dialog->codeInput()->setText(typed);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->codeInput()->error(), invalidHsnCode);
    QCOMPARE(dialog->codeInput()->text(), typed);
    QCOMPARE(QApplication::focusWidget(), dialog->codeInput()->lineEdit());
    QCOMPARE(m_notifier.successes(), QStringList());
    QCOMPARE(storedHsnCode(CategoryId::tiles), QVariant(QStringLiteral("6907")));
    QCOMPARE(detailOf(card->categoryGrid(), CategoryId::tiles), QStringLiteral("HSN 6907"));

    // Escape leaves without writing anything.
    QTest::keyClick(dialog->codeInput()->lineEdit(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(storedHsnCode(CategoryId::tiles), QVariant(QStringLiteral("6907")));
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class, for the signals and slots code to be built.
STONEWICK_GUI_TEST_MAIN(RatesAndCategoriesCardsTest)
#include "tst_RatesAndCategoriesCards.moc"
