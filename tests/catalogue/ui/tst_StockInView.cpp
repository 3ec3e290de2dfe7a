// The stock-in screen: what it refuses, what it books, and that a failed booking keeps the entries.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/LedgerChecks.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/TextArea.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "catalogue/ui/StockInForm.h"
#include "catalogue/ui/StockInView.h"
#include "main/TemporaryKeyValueStore.h"

#include <QLabel>

// Fills in the stock-in form by keyboard and by setter, submits it, and checks the messages, the
// booked stock and what is left in the form. init() seeds two products and two godowns but no
// stock, so anything found in the stock tables was booked by the test itself. Each test gets its
// own screen from makeView() and owns it, while the database and the notifier belong to the test
// object. The data-driven test covers entries the screen refuses itself; another covers a booking
// that fails after the form was accepted.
class StockInViewTest : public QObject
{
    Q_OBJECT

public:
    explicit StockInViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void refusesIncompleteEntries_data();
    void refusesIncompleteEntries();
    void booksFromTheKeyboardAndClears();
    void failedBookingKeepsTheEntries();
    void offersGodownsWithLocationAndLinksToBillImport();

private:
    // The caller owns the screen, so it is destroyed when the test function returns, even early on
    // a failed check, and thus before cleanup() drops the database.
    std::unique_ptr<StockInView> makeView();

    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
    // The last path the screen asked to open, recorded by the callback in makeView().
    QString m_navigatedTo;
    qint64 m_tile = 0;
    qint64 m_main = 0;
    qint64 m_yard = 0;
};

// Runs before every test and data row. The notifier and the recorded path outlive a single test,
// so both are emptied here.
void StockInViewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
    m_navigatedTo.clear();
    CatalogueFixture shop(m_notifier);
    m_tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50);
    shop.product(QStringLiteral("D-2"), QString(), 40);
    // One godown with a location and one without, to cover both forms of the label in the godown
    // select.
    m_main = shop.godown(QStringLiteral("Main"), QStringLiteral("City Centre"));
    m_yard = shop.godown(QStringLiteral("Yard"));
    // Drops whatever seeding reported, since tests compare the complete message lists.
    m_notifier.clear();
}

void StockInViewTest::cleanup()
{
    m_database.reset();
}

// The screen is shown and made active because the keyboard test asks which widget has focus, and
// Qt answers that only for an active window.
std::unique_ptr<StockInView> StockInViewTest::makeView()
{
    auto view = std::make_unique<StockInView>(
        ViewContext{m_notifier, m_storage, m_storage, [this](const QString &path) { m_navigatedTo = path; }});
    view->resize(900, 700);
    view->show();
    QApplication::setActiveWindow(view.get());
    return view;
}

// Each row spoils one required field and leaves the others valid, so a refusal can only come from
// that field. Zero appears in two spellings because the check must go by the number, not the text.
void StockInViewTest::refusesIncompleteEntries_data()
{
    QTest::addColumn<bool>("withProduct");
    QTest::addColumn<bool>("withGodown");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("no product") << false << true << QStringLiteral("5");
    QTest::newRow("no godown") << true << false << QStringLiteral("5");
    QTest::newRow("no quantity") << true << true << QString();
    QTest::newRow("quantity 0") << true << true << QStringLiteral("0");
    QTest::newRow("quantity 0.00") << true << true << QStringLiteral("0.00");
}

// An incomplete form must bring up one message, book nothing and keep the entries.
void StockInViewTest::refusesIncompleteEntries()
{
    QFETCH(bool, withProduct);
    QFETCH(bool, withGodown);
    QFETCH(QString, quantity);
    auto view = makeView();
    StockInForm *form = view->form();
    if (withProduct)
        form->productSelect()->setValue(m_tile);
    if (withGodown)
        form->godownSelect()->setValue(m_main);
    form->quantityInput()->setText(quantity);
    form->notesInput()->setText(QStringLiteral("from the lorry"));

    // Has to exist before the click, because the message comes up while the click is still being
    // handled; texts() then holds what was shown.
    MessageBoxAnswer answer;
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QCOMPARE(answer.texts(), QStringList{QStringLiteral("Please fill all required fields")});
    QCOMPARE(CatalogueFixture::count(QStringLiteral("stock_transactions")), 0);
    // Nothing typed is lost by the refusal.
    QCOMPARE(form->productSelect()->value(), withProduct ? m_tile : 0);
    QCOMPARE(form->quantityInput()->text(), quantity);
    QCOMPARE(form->notesInput()->text(), QStringLiteral("from the lorry"));
}

// Goes through the whole form in tab order: product, godown, quantity, notes, secondary button,
// submit. It then books a second entry with Enter.
void StockInViewTest::booksFromTheKeyboardAndClears()
{
    auto view = makeView();
    StockInForm *form = view->form();
    // The screen opens with the product select ready for typing.
    QTRY_COMPARE(QApplication::focusWidget(), form->productSelect());
    chooseByKeyboard(form->productSelect(), QStringLiteral("D-101"));
    QCOMPARE(form->productSelect()->value(), m_tile);
    // Tab is sent to the widget that should have focus, and the next line proves that focus moved
    // on.
    QTest::keyClick(form->productSelect(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->godownSelect());
    chooseByKeyboard(form->godownSelect(), QStringLiteral("Yard"));
    QTest::keyClick(form->godownSelect(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->quantityInput()->lineEdit());
    // A quarter box is a quantity; a sign or a third decimal stays as typed and is named at the field.
    QTest::keyClicks(form->quantityInput()->lineEdit(), QStringLiteral("-0.255"));
    QCOMPARE(form->quantityInput()->text(), QStringLiteral("-0.255"));
    QCOMPARE(form->quantityInput()->shownError(), QStringLiteral("No + or − here: type the number alone"));
    // Home and Delete remove the sign, turning "-0.255" into "0.255". The sign error gives way to
    // the one about decimals, so only one problem is named at a time.
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Home);
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Delete);
    QCOMPARE(form->quantityInput()->shownError(), QStringLiteral("At most 2 digits after the point"));
    // End and Backspace drop the last digit, leaving "0.25", which has two decimals and clears the
    // error.
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_End);
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(form->quantityInput()->text(), QStringLiteral("0.25"));
    QCOMPARE(form->quantityInput()->shownError(), QString());
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Tab);
    QTest::keyClicks(form->notesInput(), QStringLiteral("Lorry 12"));
    // Tab must leave the notes field rather than be typed into it, or the keyboard could not reach
    // the buttons.
    QTest::keyClick(form->notesInput(), Qt::Key_Tab);
    QTest::keyClick(form->secondaryButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->submitButton());
    // Space presses the focused button, so the booking needs no mouse.
    QTest::keyClick(form->submitButton(), Qt::Key_Space);

    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_yard), 0.25);
    const DatabaseRows history = executeQuery(QStringLiteral("SELECT transaction_type, quantity, notes FROM stock_transactions"));
    // The tables started empty, so this one row is the booking just made.
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.first().value(QStringLiteral("transaction_type")).toString(), QStringLiteral("IN"));
    QCOMPARE(history.first().value(QStringLiteral("quantity")).toDouble(), 0.25);
    QCOMPARE(history.first().value(QStringLiteral("notes")).toString(), QStringLiteral("Lorry 12"));
    // Comparing the whole list also proves that the success is reported once.
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Stock added successfully")});
    verifyLedgerBalances();
    // The form is ready for the next entry.
    QCOMPARE(form->productSelect()->value(), 0);
    // A select with nothing chosen has the value 0.
    QCOMPARE(form->godownSelect()->value(), 0);
    QVERIFY(form->quantityInput()->text().isEmpty());
    QVERIFY(form->notesInput()->text().isEmpty());

    // Enter in the quantity field books too.
    form->productSelect()->setValue(m_tile);
    form->godownSelect()->setValue(m_main);
    QTest::keyClicks(form->quantityInput()->lineEdit(), QStringLiteral("12"));
    // The notes are empty this time, so the booking also shows that they are optional.
    QTest::keyClick(form->quantityInput()->lineEdit(), Qt::Key_Return);
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_main), 12.0);
    verifyLedgerBalances();
}

// The form passes its own checks here and the refusal comes from the booking, so the entries must
// survive for another try.
void StockInViewTest::failedBookingKeepsTheEntries()
{
    auto view = makeView();
    StockInForm *form = view->form();
    form->productSelect()->setValue(m_tile);
    form->godownSelect()->setValue(m_yard);
    form->quantityInput()->setText(QStringLiteral("4"));
    form->notesInput()->setText(QStringLiteral("kept"));
    // The godown goes away behind the screen's back (another window of the same shop).
    executeQuery(QStringLiteral("DELETE FROM godowns WHERE id = ?"), {m_yard});

    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    // The error names the real cause, and it is the only one reported.
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Godown not found")});
    QCOMPARE(form->productSelect()->value(), m_tile);
    QCOMPARE(form->godownSelect()->value(), m_yard);
    QCOMPARE(form->quantityInput()->text(), QStringLiteral("4"));
    QCOMPARE(form->notesInput()->text(), QStringLiteral("kept"));
    // No stock row may be left behind for the missing godown.
    QCOMPARE(CatalogueFixture::count(QStringLiteral("stock")), 0);

    // Reset empties the form.
    QTest::mouseClick(form->secondaryButton(), Qt::LeftButton);
    QCOMPARE(form->productSelect()->value(), 0);
    QVERIFY(form->quantityInput()->text().isEmpty());
}

// Checks what the two selects offer, that the godown list keeps up with changes, and that the
// header link leads to the bill import.
void StockInViewTest::offersGodownsWithLocationAndLinksToBillImport()
{
    auto view = makeView();
    QStringList labels;
    for (const SearchableSelect::Option &option : view->form()->godownSelect()->options())
        labels.append(option.label);
    // The location follows the name after a dash; without a location the name stands alone.
    QCOMPARE(labels, (QStringList{QStringLiteral("Main - City Centre"), QStringLiteral("Yard")}));
    QStringList products;
    for (const SearchableSelect::Option &option : view->form()->productSelect()->options())
        products.append(option.label);
    QCOMPARE(products, (QStringList{QStringLiteral("D-101"), QStringLiteral("D-2")}));

    // A godown added elsewhere is offered as soon as it exists.
    GodownStockStore(m_notifier).createGodown(QStringLiteral("Annex"));
    // Main, Yard and Annex. The check retries because the news may reach the open screen only on a
    // later turn of the event loop.
    QTRY_COMPARE(view->form()->godownSelect()->options().size(), 3);

    // Emitting the label's signal stands in for clicking the link, which avoids having to find its
    // position in the text. The path should arrive unchanged at the callback given in makeView().
    Q_EMIT view->header()->subtitleLabel()->linkActivated(QStringLiteral("/supplier-bill-import"));
    QCOMPARE(m_navigatedTo, QStringLiteral("/supplier-bill-import"));
}

STONEWICK_GUI_TEST_MAIN(StockInViewTest)
#include "tst_StockInView.moc"
