// The transfer screen: what it refuses, a transfer made from the keyboard with its history, a
// refused transfer that keeps the entries, and a quantity field that takes whole numbers only.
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
#include "app/ui/ChoiceBox.h"
#include "catalogue/ui/TransferView.h"
#include "main/TemporaryKeyValueStore.h"

#include <QComboBox>

// Fills in and submits a real TransferView over a scratch database, then checks the form, the
// messages and the stock tables together. init() gives every test the same start, 12 of one
// product in Main and none in Yard, and cleanup() drops the database. A test builds its view with
// makeView() and sets the entries by choose() or by key presses. Refusals must leave the stock as
// it was and the entries in place, while a completed transfer moves the stock and empties the
// form.
class TransferViewTest : public QObject
{
    Q_OBJECT

public:
    // The environment is accepted but not kept, as no test here asks it for anything.
    explicit TransferViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void offersProductsAndActiveGodowns();
    void refusesIncompleteOrSameGodowns_data();
    void refusesIncompleteOrSameGodowns();
    void transfersFromTheKeyboardAndClears();
    void insufficientStockKeepsTheEntries();
    void quantityTakesWholeNumbersOnly();

private:
    std::unique_ptr<TransferView> makeView();
    static QStringList entries(const QComboBox *box);
    static void choose(QComboBox *box, const QString &text);
    static int history();

    // Made anew by init(), so a transfer made in one test does not change the stock the next one
    // starts from.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
    qint64 m_tile = 0; // D-101: 12 in Main
    qint64 m_main = 0;
    // Starts without stock, so whatever is found here was brought by a transfer.
    qint64 m_yard = 0;
};

void TransferViewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    CatalogueFixture shop(m_notifier);
    m_tile = shop.product(QStringLiteral("D-101"), QStringLiteral("60x60"), 50);
    shop.product(QStringLiteral("D-20"), QStringLiteral("60x60"), 40);
    // Created before Main and given a second text. The drop-downs must list it after Main and show
    // the name without "Ring Road".
    m_yard = shop.godown(QStringLiteral("Yard"), QStringLiteral("Ring Road"));
    m_main = shop.godown(QStringLiteral("Main"));
    const qint64 closed = shop.godown(QStringLiteral("Old shed"));
    // Gives the drop-downs a deleted godown to leave out.
    GodownStockStore(m_notifier).deleteGodown(closed);
    shop.stockIn(m_tile, m_main, 12);
    // The tests compare complete message lists, so those from the setup are dropped.
    m_notifier.clear();
}

void TransferViewTest::cleanup()
{
    m_database.reset();
}

std::unique_ptr<TransferView> TransferViewTest::makeView()
{
    auto view = std::make_unique<TransferView>(ViewContext{m_notifier, m_storage, m_storage});
    view->resize(900, 700);
    view->show();
    // The fields can take keyboard focus only in an active window, and the keyboard test follows
    // the focus from field to field.
    QApplication::setActiveWindow(view.get());
    return view;
}

// Includes the prompt in row 0, so the expected lists begin with it.
QStringList TransferViewTest::entries(const QComboBox *box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts.append(box->itemText(row));
    return texts;
}

// An empty text picks row 0, the prompt, which means no choice. An unknown text gives -1 from
// findText(), and the check then returns before the box is touched.
void TransferViewTest::choose(QComboBox *box, const QString &text)
{
    const int row = text.isEmpty() ? 0 : box->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    box->setCurrentIndex(row);
}

// Counts the whole table, including whatever the setup wrote, so a caller compares the count
// before and after rather than with 0.
int TransferViewTest::history()
{
    return CatalogueFixture::count(QStringLiteral("stock_transactions"));
}

void TransferViewTest::offersProductsAndActiveGodowns()
{
    auto view = makeView();
    QCOMPARE(entries(view->productBox()),
             (QStringList{QStringLiteral("Select a product..."), QStringLiteral("D-101"), QStringLiteral("D-20")}));
    // Active godowns by name alone; the deleted one is not offered.
    QCOMPARE(entries(view->fromBox()),
             (QStringList{QStringLiteral("Select source..."), QStringLiteral("Main"), QStringLiteral("Yard")}));
    QCOMPARE(entries(view->toBox()),
             (QStringList{QStringLiteral("Select destination..."), QStringLiteral("Main"), QStringLiteral("Yard")}));

    // A godown added elsewhere is offered at once, and what was chosen stays chosen.
    choose(view->fromBox(), QStringLiteral("Yard"));
    GodownStockStore(m_notifier).createGodown(QStringLiteral("Annex"));
    // The prompt, Annex, Main and Yard. Annex sorts first and pushes Yard from row 2 to row 3, so
    // the choice must be kept by godown and not by row number.
    QTRY_COMPARE(view->fromBox()->count(), 4);
    QCOMPARE(view->fromBox()->currentText(), QStringLiteral("Yard"));
    QCOMPARE(view->chosenSource(), m_yard);
}

void TransferViewTest::refusesIncompleteOrSameGodowns_data()
{
    // An empty text in a row below means that the entry is left out.
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("alert");
    const QString fill = QStringLiteral("Please fill all required fields");
    const QString differ = QStringLiteral("Source and destination godowns must be different");
    const QString tile = QStringLiteral("D-101");
    const QString main = QStringLiteral("Main");
    const QString yard = QStringLiteral("Yard");
    QTest::newRow("no product") << QString() << main << yard << QStringLiteral("5") << fill;
    QTest::newRow("no source") << tile << QString() << yard << QStringLiteral("5") << fill;
    QTest::newRow("no destination") << tile << main << QString() << QStringLiteral("5") << fill;
    QTest::newRow("no quantity") << tile << main << yard << QString() << fill;
    // 0 is treated like a missing quantity and gets the same alert.
    QTest::newRow("quantity 0") << tile << main << yard << QStringLiteral("0") << fill;
    QTest::newRow("same godown") << tile << main << main << QStringLiteral("5") << differ;
    // The missing entry is named first, even when the godowns are also the same.
    QTest::newRow("same godown, no quantity") << tile << main << main << QString() << fill;
}

void TransferViewTest::refusesIncompleteOrSameGodowns()
{
    QFETCH(QString, product);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, quantity);
    QFETCH(QString, alert);
    auto view = makeView();
    choose(view->productBox(), product);
    choose(view->fromBox(), from);
    choose(view->toBox(), to);
    view->quantityInput()->setText(quantity);
    view->notesInput()->setText(QStringLiteral("for the site"));
    // Taken just before the submission, so that the comparison covers nothing but the click.
    const int before = history();

    // Has to exist before the click, because a modal message box holds up the test until something
    // answers it.
    MessageBoxAnswer answer;
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    QCOMPARE(answer.texts(), QStringList{alert});
    // Neither the history nor the stock may move, and the refusal goes to the message box alone:
    // the notifier stays empty.
    QCOMPARE(history(), before);
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_main), 12.0);
    QVERIFY(m_notifier.all().isEmpty());
    // Nothing typed is lost by the refusal.
    QCOMPARE(view->productBox()->currentIndex() == 0, product.isEmpty());
    // Compared as text, so a typed "0" must still be there and not be turned into an empty field.
    QCOMPARE(view->quantityInput()->text(), quantity);
    QCOMPARE(view->notesInput()->text(), QStringLiteral("for the site"));
}

void TransferViewTest::transfersFromTheKeyboardAndClears()
{
    auto view = makeView();
    // The screen opens with the product ready; each drop-down is stepped with the arrow keys.
    QTRY_COMPARE(QApplication::focusWidget(), view->productBox());
    // One step from the prompt reaches D-101, the first product by name.
    QTest::keyClick(view->productBox(), Qt::Key_Down);
    QCOMPARE(view->chosenProduct(), m_tile);
    QTest::keyClick(view->productBox(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->fromBox());
    QTest::keyClick(view->fromBox(), Qt::Key_Down);
    QCOMPARE(view->chosenSource(), m_main);
    QTest::keyClick(view->fromBox(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->toBox());
    // Main is still offered as a destination although it is the source, so Yard is two steps away.
    QTest::keyClick(view->toBox(), Qt::Key_Down);
    QTest::keyClick(view->toBox(), Qt::Key_Down);
    QCOMPARE(view->chosenDestination(), m_yard);
    QTest::keyClick(view->toBox(), Qt::Key_Tab);
    // The focus sits on the line edit inside the labelled input, so the keys are sent there too.
    QCOMPARE(QApplication::focusWidget(), view->quantityInput()->lineEdit());
    QTest::keyClicks(view->quantityInput()->lineEdit(), QStringLiteral("5"));
    QTest::keyClick(view->quantityInput()->lineEdit(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->notesInput());
    QTest::keyClicks(view->notesInput(), QStringLiteral("For the Patel site"));
    QTest::keyClick(view->notesInput(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->resetButton());
    QTest::keyClick(view->resetButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->submitButton());
    QTest::keyClick(view->submitButton(), Qt::Key_Space);

    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Stock transferred successfully")});
    // 12 - 5 = 7 stay in Main, and Yard goes from 0 to 5.
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_main), 7.0);
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_yard), 5.0);
    // One transfer is stored as two rows, one per godown, with opposite signs. Sorting by quantity
    // puts the -5 of the source first, so the rows can be checked by position, and the type filter
    // leaves out other movements.
    const DatabaseRows moves =
        executeQuery(QStringLiteral("SELECT godown_id, quantity, transaction_type, from_godown_id, to_godown_id, notes "
                                    "FROM stock_transactions WHERE transaction_type = 'TRANSFER' ORDER BY quantity"));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.at(0).value(QStringLiteral("godown_id")).toLongLong(), m_main);
    QCOMPARE(moves.at(0).value(QStringLiteral("quantity")).toDouble(), -5.0);
    QCOMPARE(moves.at(1).value(QStringLiteral("godown_id")).toLongLong(), m_yard);
    QCOMPARE(moves.at(1).value(QStringLiteral("quantity")).toDouble(), 5.0);
    // The note is stored on both rows, not just on one side.
    for (const DatabaseRow &move : moves)
        QCOMPARE(move.value(QStringLiteral("notes")).toString(), QStringLiteral("For the Patel site"));
    verifyLedgerBalances();
    // Ready for the next transfer.
    QCOMPARE(view->productBox()->currentIndex(), 0);
    QCOMPARE(view->fromBox()->currentIndex(), 0);
    QCOMPARE(view->toBox()->currentIndex(), 0);
    QVERIFY(view->quantityInput()->text().isEmpty());
    QVERIFY(view->notesInput()->text().isEmpty());
}

void TransferViewTest::insufficientStockKeepsTheEntries()
{
    auto view = makeView();
    choose(view->productBox(), QStringLiteral("D-101"));
    choose(view->fromBox(), QStringLiteral("Main"));
    choose(view->toBox(), QStringLiteral("Yard"));
    // One more than the 12 in Main, the smallest whole quantity that has to be refused.
    QTest::keyClicks(view->quantityInput()->lineEdit(), QStringLiteral("13"));
    view->notesInput()->setText(QStringLiteral("all of it"));
    // Enter in the quantity field transfers.
    QTest::keyClick(view->quantityInput()->lineEdit(), Qt::Key_Return);

    // This refusal arrives through the notifier, unlike missing entries, which raise a message
    // box.
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Insufficient stock in source godown")});
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_main), 12.0);
    // Both godowns are checked, since a transfer carried out by half would show on one side only.
    QCOMPARE(CatalogueFixture::stockOf(m_tile, m_yard), 0.0);
    verifyLedgerBalances();
    QCOMPARE(view->chosenProduct(), m_tile);
    QCOMPARE(view->chosenSource(), m_main);
    QCOMPARE(view->chosenDestination(), m_yard);
    QCOMPARE(view->quantityInput()->text(), QStringLiteral("13"));
    QCOMPARE(view->notesInput()->text(), QStringLiteral("all of it"));

    // Reset empties the form.
    QTest::mouseClick(view->resetButton(), Qt::LeftButton);
    // 0 is the id that means nothing is chosen.
    QCOMPARE(view->chosenProduct(), 0);
    QCOMPARE(view->chosenSource(), 0);
    QVERIFY(view->quantityInput()->text().isEmpty());
    QVERIFY(view->notesInput()->text().isEmpty());
}

void TransferViewTest::quantityTakesWholeNumbersOnly()
{
    auto view = makeView();
    // Keys go to the inner line edit, while the error is read from the labelled input around it.
    QLineEdit *field = view->quantityInput()->lineEdit();
    // Half a box cannot be transferred: what was typed stays, and the field says why.
    const QList<QPair<QString, QString>> typed{
        {QStringLiteral("-0.5"), QStringLiteral("No + or − here: type the number alone")},
        {QStringLiteral("0.5"), QStringLiteral("Whole numbers only here")},
        {QStringLiteral("0,5"), QStringLiteral("Commas go as in 1,50,000, or type 150000")},
        {QStringLiteral("1,000"), QString()},
    };
    for (const auto &[text, message] : typed) {
        // Typed keys add to what is there, so each case needs an empty field.
        field->clear();
        QTest::keyClicks(field, text);
        // The text must stay exactly as typed, even when it is not accepted.
        QCOMPARE(field->text(), text);
        // An empty message means the text is accepted, as with the grouped 1,000. "-0.5" breaks
        // two rules, and the sign is the one reported.
        QCOMPARE(view->quantityInput()->shownError(), message);
    }
    // Pasted text goes through the same rule.
    field->clear();
    // insert() changes the text without key presses, so the rule has to watch the text and not the
    // keys.
    field->insert(QStringLiteral("0.5"));
    QCOMPARE(view->quantityInput()->shownError(), QStringLiteral("Whole numbers only here"));
}

// As the class lives in this source file, its moc output is included here.
STONEWICK_GUI_TEST_MAIN(TransferViewTest)
#include "tst_TransferView.moc"
