// The counter screen through its real widgets: the summary's figures, the customer field and the
// quick customer dialog, paying from advance credit, the draft across leaving the screen, and
// "Complete Sale" with what it writes, opens and resets.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/ui/ViewDriving.h"

#include "app/SettingsStore.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/RecordTable.h"
#include "app/ui/TextArea.h"
#include "documents/ui/InvoicePreview.h"
#include "main/PersistentKeyValueStore.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/InvoiceDraft.h"
#include "sales/LinePricing.h"
#include "sales/ui/BuyerDetailsDialog.h"
#include "sales/ui/CustomerPicker.h"
#include "sales/ui/DeliverySection.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/NewSaleView.h"
#include "sales/ui/QuickCustomerDialog.h"
#include "sales/ui/StateSelect.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Inserts one customer straight into the table and returns its row id. An empty phone is stored as
// NULL, not as an empty string. A positive balance is money the customer owes and a negative one
// is credit: advanceCredit() stores -800 and expects "Available Credit: ₹800.00".
qint64 addCustomer(const QString &name, double balance, const QString &phone = {})
{
    return executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone, balance) VALUES (?, ?, ?)"),
                           {name, phone.isEmpty() ? QVariant() : QVariant(phone), balance})
        .lastInsertId;
}

// Reads the stored balance afresh on each call, so a test sees what the sale wrote and not what
// the view holds. The customer must exist, because the first row is taken without a check.
double balanceOf(qint64 customer)
{
    return executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer}).first().first().toDouble();
}

// The shop: a tile with 20 boxes in one godown.
struct Shop
{
    qint64 godown = 0;
    qint64 tile = 0;
};

// Puts the shop into the current scratch database and returns the ids the tests need. tiles()
// repeats the names, the price of 850, the category and the 20 boxes by hand, so a change here has
// to be made there too.
Shop shop(Notifier &notifier)
{
    CatalogueFixture fixture(notifier);
    Shop made;
    made.godown = fixture.godown(QStringLiteral("Main"));
    made.tile = fixture.product(QStringLiteral("1001 Sugar"), QStringLiteral("600x600"), 850);
    // The category is set by a separate statement, since the fixture call above takes only design,
    // size and price. It is the same category 1 that tiles() puts on its product.
    executeNonQuery(QStringLiteral("UPDATE products SET category_id = 1 WHERE id = ?"), {made.tile});
    fixture.stockIn(made.tile, made.godown, 20);
    return made;
}

// A tiles line of `boxes` at `rate` from the shop's godown, through the pricing rules.
SaleLine tiles(const Shop &shop, double boxes, double rate)
{
    // The product is filled in by hand instead of being read back from the database, so only the
    // ids tie the line to the stored stock. The other values must agree with what shop() stored.
    PricedProduct product;
    product.id = shop.tile;
    product.designNo = QStringLiteral("1001 Sugar");
    product.size = QStringLiteral("600x600");
    product.categoryId = 1;
    product.price = 850;
    LineEntry entry;
    // A rate of 0 stands for "no rate typed" and falls back to the product's price: 8 boxes at 0
    // come to 8 × 850 = 6,800, while 3 boxes at 900 come to 2,700.
    entry.rate = rate;
    entry.allocations = {{shop.godown, QStringLiteral("Main"), 20, boxes}};
    // The pricing rules may give no line, and the result is dereferenced here, so callers must ask
    // for an entry the rules accept. The tests stay between 1 and 10 boxes, well inside the 20 in
    // stock.
    return *LinePricing::buildLine(product, entry).line;
}

// Collects the entries in the order shown, so comparing the result with a list checks the order as
// well as the content. It serves the GST box as well as the payment methods.
QStringList methodTexts(const ChoiceBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Chooses by the text shown and not by position, because positions shift: "Advance (Credit)"
// stands between UPI and Card only while the chosen customer has credit. The GST box is set
// through it too.
void chooseMethod(ChoiceBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

// The shop's own details: registered in Gujarat when given a GSTIN.
void shopGstin(const QString &gstin)
{
    // An empty GSTIN is stored as NULL, which makes the shop an unregistered one. Both tests that
    // use this call it before makeView(), so the view starts with the shop's registration already
    // in place.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', gstin = ? WHERE id = 1"),
                    {gstin.isEmpty() ? QVariant() : QVariant(gstin)});
}

// The first two digits of a GSTIN are the state code, here 24 for Gujarat. That makes Gujarat the
// shop's own state, against which a delivery counts as within the state or to another one.
const QString gujaratGstin = QStringLiteral("24AAACC1206D1ZM");

// Counts what is written under one key, passing everything on.
class CountingStore : public KeyValueStore
{
public:
    // Keeps a reference to the wrapped store, which therefore has to outlive this object. The key
    // is copied in, so a temporary string may be passed.
    CountingStore(KeyValueStore &inner, QString key) : m_inner(inner), m_key(std::move(key)) {}

    std::optional<QString> getItem(const QString &key) const override { return m_inner.getItem(key); }
    bool setItem(const QString &key, const QString &value) override
    {
        // Counts attempts before passing them on, so a write that the inner store refuses, or one
        // that repeats the same value, still adds one. Removals and writes under other keys are
        // not counted.
        if (key == m_key)
            ++writes;
        return m_inner.setItem(key, value);
    }
    bool removeItem(const QString &key) override { return m_inner.removeItem(key); }
    QStringList keys() const override { return m_inner.keys(); }

    int writes = 0;

private:
    KeyValueStore &m_inner;
    QString m_key;
};

} // namespace

// Each test, and each data row of a test, runs against its own scratch database, while the
// notifier and the two stores live as long as the test object and are tidied by init(). Most tests
// fill the database first, then make the view and drive its widgets, and finally compare the
// widgets, the view's state and the stored rows.
class NewSaleViewTest : public QObject
{
    Q_OBJECT

public:
    explicit NewSaleViewTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after every test function and every data row. A
    // slot whose name ends in _data is not run as a test; it supplies the rows for the slot of the
    // same name.
    void init();
    void cleanup();
    void summaryFigures_data();
    void summaryFigures();
    void customerField();
    void quickCustomer();
    void advanceCredit_data();
    void advanceCredit();
    void draftAcrossLeavingTheScreen();
    void clearDraft();
    void draftSurvivesARestart();
    void draftWritesAtMostEveryHalfSecond();
    void walkInBillWithMoneyUnpaid_data();
    void walkInBillWithMoneyUnpaid();
    void completeSaleWritesOpensAndResets();
    void failedSaleKeepsEverything();
    void noLinesNoSale();
    void keyboardOnlySale();
    void completeFromTheDialog();
    void nextBillStartsAtTheTop();
    void customerListStaysWithItsField_data();
    void customerListStaysWithItsField();
    void deliveryStateDecidesTheTaxHeads_data();
    void deliveryStateDecidesTheTaxHeads();
    void largeBillNamesTheBuyer_data();
    void largeBillNamesTheBuyer();
    void billStartsAtTheShopsUsualRate_data();
    void billStartsAtTheShopsUsualRate();
    void roundOffIsShownAsTheBillPrintsIt_data();
    void roundOffIsShownAsTheBillPrintsIt();

private:
    std::unique_ptr<NewSaleView> makeView();

    // Held by pointer so that it can be dropped and built anew around each test.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    // Stands for the interface store, where the draft and the display settings are kept. Two views
    // made in one test share it, which is how the second one finds the draft the first one left.
    TemporaryKeyValueStore m_storage;
    TemporaryKeyValueStore m_temporary;
};

void NewSaleViewTest::init()
{
    // cleanup() has already emptied this pointer. Were it still set, the new database would be
    // built while the old one was still alive, because the assignment destroys the old object
    // last.
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
    // The stores outlast a single test, so a draft left by the one before would be restored into
    // the next view, with its lines and the restored notice. It is removed from both stores.
    m_temporary.removeItem(QStringLiteral("stonewick_invoice_draft"));
    m_storage.removeItem(QStringLiteral("stonewick_invoice_draft"));
    // A completed sale changes the GST rate the next bill of a registered shop starts at. Without
    // this line the result of billStartsAtTheShopsUsualRate() would depend on which sales ran
    // before it.
    m_storage.removeItem(QStringLiteral("stonewick_last_gst_rate"));
}

// By the time this runs the views are gone, since they are locals of the test functions, so no
// view is left working on a database that has been dropped.
void NewSaleViewTest::cleanup()
{
    m_database.reset();
}

// Makes a shown and active view over the shared stores. Call it after the shop, customers and
// settings a test needs are in place, and call it again in the same test to come back to the
// screen.
std::unique_ptr<NewSaleView> NewSaleViewTest::makeView()
{
    // The interface store comes second and the temporary one third. Both have the same type here,
    // so swapping them would still compile.
    auto view = std::make_unique<NewSaleView>(ViewContext{m_notifier, m_storage, m_temporary});
    view->resize(1300, 900);
    view->show();
    // Qt reports a focus widget only for the active window. Without this the tests that wait on
    // QApplication::focusWidget() or type into it could find none.
    QApplication::setActiveWindow(view.get());
    return view;
}

// All rows share one bill of 8 boxes at 850, so the subtotal is 6,800 and only the rate and the
// discount vary. "typed" is the text the discount field must show afterwards.
void NewSaleViewTest::summaryFigures_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taxable");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("gst");
    QTest::addColumn<bool>("noGstNote");
    QTest::addColumn<QString>("total");
    QTest::newRow("no GST, no discount") << QStringLiteral("No GST (0%)") << QString() << QString()
                                         << QStringLiteral("₹6,800.00") << QStringLiteral("GST Amount")
                                         << QStringLiteral("₹0.00") << true << QStringLiteral("₹6,800.00");
    // The tax is taken after the discount: 6,800 − 800 = 6,000, of which 18% is 1,080, giving
    // 7,080. Taxing the full 6,800 would show 1,224 instead.
    QTest::newRow("GST 18% after a discount")
        << QStringLiteral("GST 18% (18%)") << QStringLiteral("800") << QStringLiteral("800")
        << QStringLiteral("₹6,000.00") << QStringLiteral("GST Amount (18%)") << QStringLiteral("₹1,080.00") << false
        << QStringLiteral("₹7,080.00");
    // The letters stay visible in the field as typed but count as a discount of 0, so the figures
    // equal those of the first row.
    QTest::newRow("letters are not a discount")
        << QStringLiteral("No GST (0%)") << QStringLiteral("abc") << QStringLiteral("abc")
        << QStringLiteral("₹6,800.00") << QStringLiteral("GST Amount") << QStringLiteral("₹0.00") << true
        << QStringLiteral("₹6,800.00");
}

void NewSaleViewTest::summaryFigures()
{
    QFETCH(QString, rate);
    QFETCH(QString, discount);
    QFETCH(QString, typed);
    QFETCH(QString, taxable);
    QFETCH(QString, caption);
    QFETCH(QString, gst);
    QFETCH(bool, noGstNote);
    QFETCH(QString, total);
    const Shop made = shop(m_notifier);
    auto view = makeView();
    // Discount 0 shows as an empty field.
    QVERIFY(view->discountInput()->text().isEmpty());
    // An empty bill cannot be completed from the button; the first line added below enables it.
    QVERIFY(!view->completeButton()->isEnabled());
    view->addLine(tiles(made, 8, 0)); // rate 0 bills at the product's price: 8 × 850
    QVERIFY(view->completeButton()->isEnabled());
    QCOMPARE(view->subtotalLabel()->text(), QStringLiteral("₹6,800.00"));
    QCOMPARE(methodTexts(view->gstBox()),
             (QStringList{QStringLiteral("No GST (0%)"), QStringLiteral("GST 5% (5%)"), QStringLiteral("GST 12% (12%)"),
                          QStringLiteral("GST 18% (18%)")}));
    chooseMethod(view->gstBox(), rate);
    // Key presses go through the field's own editing, as a cashier's typing does. In the row
    // without a discount the string is empty, so no key is sent and the field stays untouched.
    QTest::keyClicks(view->discountInput()->lineEdit(), discount);
    QCOMPARE(view->discountInput()->text(), typed);
    QCOMPARE(view->taxableLabel()->text(), taxable);
    QCOMPARE(view->gstAmountCaption()->text(), caption);
    QCOMPARE(view->gstAmountLabel()->text(), gst);
    // The object name is what tells a muted figure from a strong one here, so it has to change
    // together with the rate: muted at 0%, strong otherwise.
    QCOMPARE(view->gstAmountLabel()->objectName(), noGstNote ? QStringLiteral("mutedText") : QStringLiteral("strongText"));
    QCOMPARE(view->noGstNote()->isVisible(), noGstNote);
    QCOMPARE(view->totalLabel()->text(), total);
    // Nothing has been paid, so the balance equals the whole total and carries the name for money
    // still owed.
    QCOMPARE(view->balanceLabel()->text(), total);
    QCOMPARE(view->balanceLabel()->objectName(), QStringLiteral("negativeText"));
}

void NewSaleViewTest::customerField()
{
    addCustomer(QStringLiteral("Mehta Builders"), 0, QStringLiteral("9825012345"));
    const qint64 shah = addCustomer(QStringLiteral("Shah Marbles"), 0, QStringLiteral("9925000001"));
    auto view = makeView();
    CustomerPicker *picker = view->customerPicker();
    QLineEdit *field = picker->field()->lineEdit();
    // Focus arrives through the event loop after the window is shown, so the check retries instead
    // of looking once.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // The screen's first focus leaves the list closed; typing opens it.
    QVERIFY(!picker->isListShown());

    // Letter case is ignored for names; phones match digit for digit.
    QTest::keyClicks(field, QStringLiteral("SHAH"));
    // Three rows are the walk-in entry, the entry for adding a customer and the single match, Shah
    // Marbles. Mehta Builders is filtered out.
    QCOMPARE(picker->list()->model()->rowCount(), 3);
    QCOMPARE(picker->list()->model()->index(1, 0).data().toString(), QStringLiteral("+ Add New Customer \"SHAH\""));
    field->clear();
    // These digits occur in 9925000001 but not in 9825012345, so again only one customer is left,
    // at row 2 behind the two fixed entries.
    QTest::keyClicks(field, QStringLiteral("99250"));
    QCOMPARE(picker->list()->model()->rowCount(), 3);
    QCOMPARE(picker->list()->model()->index(2, 0).data(CustomerPicker::CustomerIdRole).toLongLong(), shah);
    // Enter takes the customer found.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(view->state().customerId, std::optional<qint64>(shah));
    QVERIFY(!view->state().walkIn);
    QCOMPARE(field->text(), QStringLiteral("Shah Marbles"));
    QVERIFY(view->customerTag()->isVisible());
    QCOMPARE(view->customerTagLabel()->text(), QStringLiteral("Shah Marbles"));
    QVERIFY(!picker->isListShown());

    // Walk-in: Up to the first entry, then Enter.
    QTest::keyClick(field, Qt::Key_Down);
    QVERIFY(picker->isListShown());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(field, Qt::Key_Up);
    QTest::keyClick(field, Qt::Key_Return);
    // A chosen customer and walk-in exclude each other, so taking walk-in must also empty the
    // customer id.
    QVERIFY(!view->state().customerId);
    QVERIFY(view->state().walkIn);
    QCOMPARE(field->text(), QStringLiteral("Walk-in Customer"));
    QCOMPARE(view->customerTagLabel()->text(), QStringLiteral("Walk-in Customer"));

    // The tag's × clears the customer and turns walk-in off.
    view->clearCustomer();
    QVERIFY(!view->state().walkIn);
    QVERIFY(field->text().isEmpty());
    QVERIFY(!view->customerTag()->isVisible());
}

void NewSaleViewTest::quickCustomer()
{
    auto view = makeView();
    QLineEdit *field = view->customerPicker()->field()->lineEdit();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("Kiran Tiles"));
    // "Add New Customer" is the second entry.
    view->customerPicker()->choose(1);
    QuickCustomerDialog *dialog = view->customerDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->nameInput()->text(), QStringLiteral("Kiran Tiles"));

    // Without a name it refuses.
    dialog->nameInput()->setText(QStringLiteral("  "));
    {
        // The answer has to be in place before submit(), because the message box is put up and
        // closed within that call. The two blanks in the name count as no name.
        MessageBoxAnswer ok;
        QVERIFY(!dialog->submit());
        QCOMPARE(ok.texts(), QStringList{QStringLiteral("Customer name is required")});
    }
    // The message box took the activation with it, so the view is made the active window again
    // before the work goes on.
    QApplication::setActiveWindow(view.get());
    QVERIFY(dialog->isVisible());
    dialog->nameInput()->setText(QStringLiteral("Kiran Tiles"));
    dialog->phoneInput()->setText(QStringLiteral("9825099999"));
    // The pending amount becomes the customer's opening balance, 1,500.50 owed to the shop, and is
    // stored as a positive number.
    QTest::keyClicks(dialog->pendingInput()->lineEdit(), QStringLiteral("1500.50"));
    QVERIFY(dialog->submit());
    QVERIFY(!dialog->isVisible());
    const DatabaseRows created = executeQuery(QStringLiteral("SELECT id, phone, balance FROM customers"));
    // Exactly one row also shows that the refused attempt above wrote nothing.
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().value(QStringLiteral("balance")).toDouble(), 1500.5);
    // Creating the customer chooses it for the bill at once; the cashier does not have to look it
    // up again.
    QCOMPARE(view->state().customerId, std::optional<qint64>(created.first().value(QStringLiteral("id")).toLongLong()));
    QCOMPARE(view->customerTagLabel()->text(), QStringLiteral("Kiran Tiles"));
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Customer created successfully")});
}

// The customer starts at -800 and each bill is 5 boxes at the row's rate. The balance afterwards
// is -800 plus the bill: -800 + 500 = -300 of credit left, or -800 + 1,000 = 200 owed.
void NewSaleViewTest::advanceCredit_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("saleBalance");
    QTest::addColumn<double>("customerAfter");
    // A credit of 800: a bill of 500 takes 500 of it, a bill of 1,000 all of it and leaves 200 owed.
    QTest::newRow("credit covers the bill") << 100.0 << QStringLiteral("500") << QStringLiteral("PAID") << 0.0 << -300.0;
    QTest::newRow("credit covers part") << 200.0 << QStringLiteral("800") << QStringLiteral("PARTIAL") << 200.0 << 200.0;
}

// Checks that the credit is offered only to a customer who has some, that choosing it fills in the
// paid amount, and that completing the sale books it once.
void NewSaleViewTest::advanceCredit()
{
    QFETCH(double, rate);
    QFETCH(QString, paid);
    QFETCH(QString, status);
    QFETCH(double, saleBalance);
    QFETCH(double, customerAfter);
    const Shop made = shop(m_notifier);
    // A positive balance is a debt, so this customer must not be offered the advance although the
    // balance is not zero.
    const qint64 owing = addCustomer(QStringLiteral("No Credit"), 300);
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), -800);
    auto view = makeView();
    view->addLine(tiles(made, 5, rate));
    // Walk-in and a customer without credit are not offered the credit.
    QVERIFY(!methodTexts(view->methodBox()).contains(QStringLiteral("Advance (Credit)")));
    view->chooseCustomer(owing);
    QVERIFY(!methodTexts(view->methodBox()).contains(QStringLiteral("Advance (Credit)")));
    view->chooseCustomer(mehta);
    QCOMPARE(methodTexts(view->methodBox()),
             (QStringList{QStringLiteral("Cash"), QStringLiteral("UPI"), QStringLiteral("Advance (Credit)"),
                          QStringLiteral("Card"), QStringLiteral("Cheque"), QStringLiteral("Bank Transfer")}));
    chooseMethod(view->methodBox(), QStringLiteral("Advance (Credit)"));
    QCOMPARE(view->state().paymentMethod, QStringLiteral("ADVANCE"));
    // Nothing was typed here: choosing the method fills the field with the smaller of the credit
    // and the bill, 500 for the bill of 500 and 800 for the bill of 1,000.
    QCOMPARE(view->paidInput()->text(), paid);
    QVERIFY(view->creditLabel()->isVisible());
    QCOMPARE(view->creditLabel()->text(), QStringLiteral("Available Credit: ₹800.00"));

    // No message box is answered in this test. A named customer may leave 200 unpaid without the
    // question a walk-in bill gets, because the rest goes on the customer's balance.
    QVERIFY(view->completeSale());
    const DatabaseRow sale =
        executeQuery(QStringLiteral("SELECT id, paid, balance, payment_status FROM sales")).first();
    QCOMPARE(sale.value(QStringLiteral("payment_status")).toString(), status);
    QCOMPARE(sale.value(QStringLiteral("balance")).toDouble(), saleBalance);
    QCOMPARE(balanceOf(mehta), customerAfter);
    // The credit is spent once: one payment row, from the advance.
    const DatabaseRows payments = executeQuery(QStringLiteral("SELECT amount, payment_method FROM payments"));
    // A second row here would mean the advance had been booked twice, and the customer's balance
    // would be off by the same amount.
    QCOMPARE(payments.size(), 1);
    QCOMPARE(payments.first().value(QStringLiteral("payment_method")).toString(), QStringLiteral("ADVANCE"));
    QCOMPARE(payments.first().value(QStringLiteral("amount")).toDouble(), paid.toDouble());
}

void NewSaleViewTest::draftAcrossLeavingTheScreen()
{
    const Shop made = shop(m_notifier);
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 0);
    {
        // The inner scope stands for leaving the screen: the view is destroyed at its end, while
        // the stores and the database stay for the next one.
        auto view = makeView();
        // init() removed any earlier draft, so a first visit must not claim to have restored one.
        QVERIFY(!view->restoredNotice()->isVisible());
        view->chooseCustomer(mehta);
        view->addLine(tiles(made, 2, 0));
        view->addLine(tiles(made, 3, 900));
        view->notesInput()->setPlainText(QStringLiteral("Deliver Monday"));
        chooseMethod(view->methodBox(), QStringLiteral("UPI"));
        QVERIFY(view->draftSavedLabel()->isVisible());
        QVERIFY(view->clearDraftButton()->isVisible());
    }
    // Back on the screen: everything as it was, with the notice.
    auto view = makeView();
    QVERIFY(view->restoredNotice()->isVisible());
    QCOMPARE(view->state().lines.size(), 2);
    // The typed rate has to survive as well: 3 boxes at 900 are 2,700, not the 2,550 of the
    // product's own price. With 2 × 850 = 1,700 this gives the subtotal of 4,400 below.
    QCOMPARE(view->state().lines.at(1).total, 2700.0);
    QCOMPARE(view->state().customerId, std::optional<qint64>(mehta));
    QCOMPARE(view->customerTagLabel()->text(), QStringLiteral("Mehta Builders"));
    QCOMPARE(view->notesInput()->text(), QStringLiteral("Deliver Monday"));
    QCOMPARE(view->methodBox()->currentText(), QStringLiteral("UPI"));
    QCOMPARE(view->subtotalLabel()->text(), QStringLiteral("₹4,400.00"));
    QCOMPARE(view->linesTable()->model()->rowCount(), 2);
}

void NewSaleViewTest::clearDraft()
{
    const Shop made = shop(m_notifier);
    auto view = makeView();
    view->addLine(tiles(made, 2, 0));
    chooseMethod(view->methodBox(), QStringLiteral("Card"));
    // No wait is needed, because the first change after a pause is written at once; adding the
    // line was that change.
    QVERIFY(m_storage.getItem(QStringLiteral("stonewick_invoice_draft")));
    QTest::mouseClick(view->clearDraftButton(), Qt::LeftButton);
    // The draft must be gone from the store and not only from the screen, or the next visit would
    // bring the cleared bill back.
    QVERIFY(!m_storage.getItem(QStringLiteral("stonewick_invoice_draft")));
    QVERIFY(view->state().lines.isEmpty());
    // Clearing goes back to cash, whereas a completed sale keeps the method last used, as
    // completeSaleWritesOpensAndResets() checks.
    QCOMPARE(view->state().paymentMethod, QStringLiteral("CASH"));
    QVERIFY(view->noItemsLabel()->isVisible());
    QVERIFY(!view->clearDraftButton()->isVisible());
}

void NewSaleViewTest::draftSurvivesARestart()
{
    // The program's own files: the interface store on disk, the temporary store in memory only.
    const Shop made = shop(m_notifier);
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 0);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ui-store.json"));
    {
        // The stores are declared before the view, so the view is destroyed first and can still
        // write its waiting draft to them. Turning the order round would leave it with dangling
        // references.
        PersistentKeyValueStore persistent(file);
        TemporaryKeyValueStore temporary;
        NewSaleView view(ViewContext{m_notifier, persistent, temporary});
        view.show();
        view.chooseCustomer(mehta);
        view.addLine(tiles(made, 2, 0));
        view.notesInput()->setPlainText(QStringLiteral("Deliver Monday"));
        // The last change waits for the half second; closing the program writes it.
    }
    PersistentKeyValueStore persistent(file);
    // A new, empty temporary store, so the draft found below can only have come from the file.
    TemporaryKeyValueStore temporary;
    NewSaleView view(ViewContext{m_notifier, persistent, temporary});
    view.show();
    QVERIFY(view.restoredNotice()->isVisible());
    QCOMPARE(view.state().customerId, std::optional<qint64>(mehta));
    QCOMPARE(view.state().lines.size(), 1);
    QCOMPARE(view.notesInput()->text(), QStringLiteral("Deliver Monday"));
}

void NewSaleViewTest::draftWritesAtMostEveryHalfSecond()
{
    const Shop made = shop(m_notifier);
    // Wraps m_storage, so the draft really lands there and can be read back below without passing
    // through the counter. It is declared before the view that writes to it.
    CountingStore counting(m_storage, QStringLiteral("stonewick_invoice_draft"));
    NewSaleView view(ViewContext{m_notifier, counting, m_temporary});
    view.show();
    QElapsedTimer clock;
    clock.start();
    // Thirty changes and a line follow without a turn of the event loop, so no timer can fire in
    // between and the later changes must pile up into one waiting write.
    for (int i = 1; i <= 30; ++i)
        view.notesInput()->setPlainText(QStringLiteral("note %1").arg(i));
    view.addLine(tiles(made, 2, 0));
    // Guards the count below: had the changes taken longer than half a second, a second write
    // could be due and the numbers would say nothing about the limit.
    QVERIFY(clock.elapsed() < 500);
    // The first change is written at once, the rest once the half second is over.
    QCOMPARE(counting.writes, 1);
    // Waiting here runs the event loop, which lets the delayed write happen.
    QTRY_COMPARE(counting.writes, 2);
    const std::optional<NewSaleState> stored =
        InvoiceDraft::restore(m_storage, NewSaleState::fresh(QStringLiteral("2026-12-18")));
    QVERIFY(stored);
    // The delayed write must carry the state as it is when written, the thirtieth note and the
    // line, and not the state that first started the wait.
    QCOMPARE(stored->notes, QStringLiteral("note 30"));
    QCOMPARE(stored->lines.size(), 1);
    // Longer than the half second, so a further write would show up. Without new changes the count
    // has to stay at 2.
    QTest::qWait(600);
    QCOMPARE(counting.writes, 2);
}

// The bill is 2 boxes at 850 = 1,700 in every row. Only "Paid in Full" and a payment of 1,700 lead
// to a stored sale; the other answers leave the bill on the counter.
void NewSaleViewTest::walkInBillWithMoneyUnpaid_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("answer"); // the button pressed; empty: no question expected
    QTest::addColumn<bool>("written");
    QTest::addColumn<double>("paidStored");
    QTest::addColumn<bool>("customerDialogOpen");

    QTest::newRow("paid in full: no question") << QStringLiteral("1700") << QString() << true << 1700.0 << false;
    QTest::newRow("unpaid, Paid in Full") << QString() << QStringLiteral("Paid in Full") << true << 1700.0 << false;
    // The answer raises the payment to the whole bill, so 500 typed is stored as 1,700 and not
    // added to it.
    QTest::newRow("part paid, Paid in Full")
        << QStringLiteral("500") << QStringLiteral("Paid in Full") << true << 1700.0 << false;
    QTest::newRow("unpaid, Choose Customer") << QString() << QStringLiteral("Choose Customer") << false << 0.0 << false;
    QTest::newRow("unpaid, Add New Customer")
        << QString() << QStringLiteral("Add New Customer") << false << 0.0 << true;
    QTest::newRow("unpaid, Cancel") << QString() << QStringLiteral("Cancel") << false << 0.0 << false;
}

// A walk-in buyer has no balance to carry a debt, so money left unpaid has to be settled or given
// a customer before the sale is written.
void NewSaleViewTest::walkInBillWithMoneyUnpaid()
{
    QFETCH(QString, paid);
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(double, paidStored);
    QFETCH(bool, customerDialogOpen);

    const Shop made = shop(m_notifier);
    auto view = makeView();
    view->chooseWalkIn();
    view->addLine(tiles(made, 2, 0));
    QTest::keyClicks(view->paidInput()->lineEdit(), paid);
    MessageBoxAnswer boxes;
    // In the row that expects no question the button text is empty, and the check on the number of
    // boxes below fails if one appears after all.
    boxes.setButton(answer);
    QCOMPARE(view->completeSale(), written);

    QCOMPARE(boxes.texts().size(), answer.isEmpty() ? 0 : 1);
    if (!answer.isEmpty())
        QVERIFY2(boxes.texts().first().contains(QStringLiteral("unpaid")), qPrintable(boxes.texts().first()));
    const DatabaseRows sales = executeQuery(QStringLiteral("SELECT paid, balance FROM sales"));
    QCOMPARE(sales.size(), written ? 1 : 0);
    if (written) {
        QCOMPARE(sales.first().value(QStringLiteral("paid")).toDouble(), paidStored);
        // Whichever way a walk-in sale gets written, nothing may remain owed on it.
        QCOMPARE(sales.first().value(QStringLiteral("balance")).toDouble(), 0.0);
        view->preview()->hide();
    } else {
        // Nothing lost: the bill waits for its customer.
        QCOMPARE(view->state().lines.size(), 1);
    }
    QCOMPARE(view->customerDialog()->isVisible(), customerDialogOpen);
    if (answer == QLatin1String("Choose Customer")) {
        // Back in the window the box was over: the customer field is where the typing goes.
        QApplication::setActiveWindow(view.get());
        QTRY_COMPARE(QApplication::focusWidget(), view->customerPicker()->field()->lineEdit());
    }
    view->customerDialog()->hide();
}

void NewSaleViewTest::completeSaleWritesOpensAndResets()
{
    const Shop made = shop(m_notifier);
    auto view = makeView();
    view->chooseWalkIn();
    view->addLine(tiles(made, 8, 0));
    chooseMethod(view->methodBox(), QStringLiteral("UPI"));
    QTest::keyClicks(view->paidInput()->lineEdit(), QStringLiteral("6800"));
    view->referenceInput()->setText(QStringLiteral("Ramesh mistri"));
    // Drops anything recorded while the shop was set up, so that the single success counted below
    // is the sale's own.
    m_notifier.clear();
    // Focus goes to the screen itself and not to an input, so the shortcut is shown to work
    // without a field handling it.
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Return, Qt::ControlModifier);

    const DatabaseRows sales = executeQuery(
        QStringLiteral("SELECT invoice_number, customer_id, total, paid, payment_status, reference, sale_date FROM sales"));
    QCOMPARE(sales.size(), 1);
    const DatabaseRow &sale = sales.first();
    // A walk-in bill takes the next number of the one series, as a customer's does.
    QCOMPARE(sale.value(QStringLiteral("invoice_number")).toString(), QStringLiteral("1"));
    // A walk-in sale stores NULL for the customer and does not point to a placeholder customer.
    QVERIFY(sale.value(QStringLiteral("customer_id")).isNull());
    QCOMPARE(sale.value(QStringLiteral("total")).toDouble(), 6800.0);
    QCOMPARE(sale.value(QStringLiteral("payment_status")).toString(), QStringLiteral("PAID"));
    QCOMPARE(sale.value(QStringLiteral("reference")).toString(), QStringLiteral("Ramesh mistri"));
    // The date is stored as midnight in the UTC form, without the time of day the sale was made.
    QVERIFY(sale.value(QStringLiteral("sale_date")).toString().endsWith(QStringLiteral("T00:00:00.000Z")));
    // 20 boxes less the 8 sold.
    QCOMPARE(CatalogueFixture::stockOf(made.tile, made.godown), 12.0);
    QCOMPARE(m_notifier.successes().size(), 1);
    QCOMPARE(m_notifier.successes().first(), QStringLiteral("Sale created: 1"));

    // The invoice opens, with the bill named for a walk-in sale; the screen starts afresh.
    QVERIFY(view->preview());
    QVERIFY(view->preview()->isVisible());
    QVERIFY(view->preview()->billFileName().contains(QStringLiteral("walking")));
    QVERIFY(view->state().lines.isEmpty());
    // The bill's own data is reset: lines, reference and paid amount. Walk-in is on, and the
    // payment method stays at UPI for the next bill.
    QVERIFY(view->state().walkIn);
    QVERIFY(view->state().reference.isEmpty());
    QCOMPARE(view->state().paymentMethod, QStringLiteral("UPI"));
    QVERIFY(view->paidInput()->text().isEmpty());
    // With the draft still stored, the next visit would offer a bill that has already been sold.
    QVERIFY(!m_storage.getItem(QStringLiteral("stonewick_invoice_draft")));
    view->preview()->hide();
}

void NewSaleViewTest::failedSaleKeepsEverything()
{
    const Shop made = shop(m_notifier);
    // Makes the database itself refuse the insert, so the failure comes in the middle of writing
    // and not from a check in the view. A temporary SQLite trigger belongs to its connection and
    // goes with it.
    executeNonQuery(QStringLiteral("CREATE TEMP TRIGGER refuse_sale BEFORE INSERT ON sales "
                                   "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    auto view = makeView();
    view->addLine(tiles(made, 8, 0));
    view->notesInput()->setPlainText(QStringLiteral("keep me"));
    // No customer was chosen, so the bill is a walk-in one with nothing paid and the question
    // comes up. Answering it lets the sale go on to the insert that fails.
    MessageBoxAnswer boxes;
    boxes.setButton(QStringLiteral("Paid in Full"));
    QVERIFY(!view->completeSale());
    QCOMPARE(m_notifier.errors().size(), 1);
    QVERIFY(m_notifier.errors().first().startsWith(QStringLiteral("Failed to create sale")));
    QCOMPARE(view->state().lines.size(), 1);
    QCOMPARE(view->notesInput()->text(), QStringLiteral("keep me"));
    QVERIFY(m_storage.getItem(QStringLiteral("stonewick_invoice_draft")));
    // The pointer itself is tested: before the first completed sale there is no preview at all.
    QVERIFY(!view->preview());
    // The stock is back at, or still at, the full 20, so a failed sale takes no boxes away.
    QCOMPARE(CatalogueFixture::stockOf(made.tile, made.godown), 20.0);
}

// The button is disabled while the bill is empty, but completeSale() can be called without it and
// must refuse by itself, with a message and without a row.
void NewSaleViewTest::noLinesNoSale()
{
    auto view = makeView();
    MessageBoxAnswer ok;
    QVERIFY(!view->completeSale());
    QCOMPARE(ok.texts(), QStringList{QStringLiteral("Please add at least one item")});
    QCOMPARE(CatalogueFixture::count(QStringLiteral("sales")), 0);
}

void NewSaleViewTest::keyboardOnlySale()
{
    // Five tiles, ten boxes each in one godown, and a customer who owes nothing yet.
    CatalogueFixture fixture(m_notifier);
    const qint64 main = fixture.godown(QStringLiteral("Main"));
    const QStringList designs{QStringLiteral("Alpha 101"), QStringLiteral("Beta 202"), QStringLiteral("Gamma 303"),
                              QStringLiteral("Delta 404"), QStringLiteral("Omega 505")};
    QList<qint64> products;
    for (const QString &design : designs) {
        const qint64 id = fixture.product(design, QStringLiteral("600x600"), 100);
        executeNonQuery(QStringLiteral("UPDATE products SET category_id = 1 WHERE id = ?"), {id});
        fixture.stockIn(id, main, 10);
        products.append(id);
    }
    const qint64 mehta = addCustomer(QStringLiteral("Mehta Builders"), 0, QStringLiteral("9825012345"));
    // Handles events queued by the set-up before the view exists, so that they do not fall in
    // between the key presses.
    QCoreApplication::processEvents();
    auto view = makeView();

    // The customer: type part of the name and take it with Enter.
    QLineEdit *field = view->customerPicker()->field()->lineEdit();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("mehta"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(view->state().customerId, std::optional<qint64>(mehta));

    // F2 opens the dialog with the product selector ready; each line: the design, Enter, Tab to
    // the godown's quantity, the boxes, Enter.
    QTest::keyClick(field, Qt::Key_F2);
    LineEntryDialog *dialog = view->lineDialog();
    QVERIFY(dialog->isVisible());
    for (int i = 0; i < designs.size(); ++i) {
        // From the second round on, this wait shows that adding a line leaves the dialog open and
        // puts the focus back on the product selector for the next design.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->productSelect());
        QTest::keyClicks(dialog->productSelect(), designs.at(i));
        QTRY_VERIFY(dialog->productSelect()->isPopupVisible());
        // Once the popup is open the typing belongs to its search field, so Enter is sent there;
        // sent to the selector, it would not reach the popup.
        QTest::keyClick(dialog->productSelect()->searchField(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->productSelect()->isPopupVisible());
        QCoreApplication::processEvents();
        // The popup was a window of its own while open. Activating the view's window again gives
        // the following Tab presses a focus to start from.
        QApplication::setActiveWindow(view.get());
        QCOMPARE(dialog->chosenProductId(), products.at(i));
        QVERIFY(tabTo(dialog->godownFields().at(0)));
        // Line i takes i + 1 boxes, so each line has its own quantity and a mix-up between lines
        // would show in the stored rows.
        QTest::keyClicks(QApplication::focusWidget(), QString::number(i + 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(view->state().lines.size(), i + 1);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    // The focus is back where it was before the dialog: in the customer field.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QCOMPARE(view->linesTable()->model()->rowCount(), 5);
    // 1 + 2 + 3 + 4 + 5 boxes at ₹100.
    QCOMPARE(view->subtotalLabel()->text(), QStringLiteral("₹1,500.00"));

    // A discount and a payment from the keyboard, then Ctrl+Enter.
    QVERIFY(tabTo(view->discountInput()->lineEdit()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
    QVERIFY(tabTo(view->paidInput()->lineEdit()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
    // 1,500 less the discount of 100 is 1,400, and less the 1,000 paid leaves 400.
    QCOMPARE(view->balanceLabel()->text(), QStringLiteral("₹400.00"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);

    const DatabaseRows sales =
        executeQuery(QStringLiteral("SELECT id, customer_id, subtotal, discount, total, paid, balance, payment_status "
                                    "FROM sales"));
    QCOMPARE(sales.size(), 1);
    const DatabaseRow &sale = sales.first();
    QCOMPARE(sale.value(QStringLiteral("customer_id")).toLongLong(), mehta);
    QCOMPARE(sale.value(QStringLiteral("subtotal")).toDouble(), 1500.0);
    QCOMPARE(sale.value(QStringLiteral("discount")).toDouble(), 100.0);
    QCOMPARE(sale.value(QStringLiteral("total")).toDouble(), 1400.0);
    QCOMPARE(sale.value(QStringLiteral("paid")).toDouble(), 1000.0);
    QCOMPARE(sale.value(QStringLiteral("payment_status")).toString(), QStringLiteral("PARTIAL"));
    // Ordering by id gives the lines in the order they were stored, which must be the order they
    // were entered in.
    const DatabaseRows lines = executeQuery(
        QStringLiteral("SELECT product_id, quantity, total FROM sale_items WHERE sale_id = ? ORDER BY id"),
        {sale.value(QStringLiteral("id"))});
    QCOMPARE(lines.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(lines.at(i).value(QStringLiteral("product_id")).toLongLong(), products.at(i));
        QCOMPARE(lines.at(i).value(QStringLiteral("quantity")).toDouble(), double(i + 1));
        QCOMPARE(CatalogueFixture::stockOf(products.at(i), main), double(10 - (i + 1)));
    }
    // The customer started at 0, so the balance is exactly the unpaid part of this bill.
    QCOMPARE(balanceOf(mehta), 400.0);
    QVERIFY(view->preview() && view->preview()->isVisible());
    view->preview()->hide();
}

void NewSaleViewTest::completeFromTheDialog()
{
    // With no line yet, Ctrl+Enter in the dialog adds the entry being made and completes the sale;
    // the walk-in bill is paid in full when asked.
    const Shop made = shop(m_notifier);
    // Has to exist before Ctrl+Enter, since the question about the unpaid walk-in bill comes up
    // inside that key press.
    MessageBoxAnswer boxes;
    boxes.setButton(QStringLiteral("Paid in Full"));
    QCoreApplication::processEvents();
    // As in the program, the screen sits inside the main window and the dialog over that window,
    // not inside the screen.
    QWidget window;
    window.resize(1300, 900);
    // The window owns the view and deletes it at the end of the test, so there is no smart pointer
    // here. Showing the window shows the view with it.
    auto *view = new NewSaleView(ViewContext{m_notifier, m_storage, m_temporary}, &window);
    view->resize(1300, 900);
    window.show();
    QApplication::setActiveWindow(&window);
    // Until the window is active there is no focus widget, and the key press on the next line
    // needs one.
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    LineEntryDialog *dialog = view->lineDialog();
    QTRY_COMPARE(QApplication::focusWidget(), dialog->productSelect());
    QTest::keyClicks(dialog->productSelect(), QStringLiteral("1001"));
    QTRY_VERIFY(dialog->productSelect()->isPopupVisible());
    QTest::keyClick(dialog->productSelect()->searchField(), Qt::Key_Return);
    QTRY_VERIFY(!dialog->productSelect()->isPopupVisible());
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    QVERIFY(tabTo(dialog->godownFields().at(0)));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    // Pressed in the quantity field without adding the line first, so the one shortcut has to do
    // both steps.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);

    QVERIFY(!dialog->isVisible());
    const DatabaseRows items = executeQuery(QStringLiteral("SELECT product_id, quantity, total FROM sale_items"));
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().value(QStringLiteral("quantity")).toDouble(), 3.0);
    // 3 boxes at the product's 850. The stock check below follows from the same 3: 20 − 3 = 17.
    QCOMPARE(items.first().value(QStringLiteral("total")).toDouble(), 2550.0);
    QCOMPARE(CatalogueFixture::stockOf(made.tile, made.godown), 17.0);
    QVERIFY(view->preview() && view->preview()->isVisible());
    QVERIFY(view->state().lines.isEmpty());
    view->preview()->hide();
}

// After a sale the counter is ready for the next customer: scrolled back up, the customer field
// focused once the invoice is closed.
void NewSaleViewTest::nextBillStartsAtTheTop()
{
    const Shop made = shop(m_notifier);
    QCoreApplication::processEvents();
    // As in the program: the screen scrolls inside the content area of the main window.
    QWidget window;
    // Only 300 high, so the page is taller than the visible area and has something to scroll.
    window.resize(1300, 300);
    auto *scroll = new QScrollArea(&window);
    // Lets the view fill the area's width while it keeps the height it needs, which is what brings
    // up the vertical scroll bar.
    scroll->setWidgetResizable(true);
    scroll->resize(1300, 300);
    auto *view = new NewSaleView(ViewContext{m_notifier, m_storage, m_temporary});
    scroll->setWidget(view);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    view->chooseWalkIn();
    view->addLine(tiles(made, 2, 0));
    // The full price of 2 × 850, so no question about unpaid money interrupts the sale.
    QTest::keyClicks(view->paidInput()->lineEdit(), QStringLiteral("1700"));
    // The cashier is at the foot of the page, in the payment.
    view->paidInput()->lineEdit()->setFocus(Qt::TabFocusReason);
    scroll->ensureWidgetVisible(view->paidInput());
    QScrollBar *bar = scroll->verticalScrollBar();
    // Without this the later checks for 0 would also pass on a page that had not been scrolled at
    // all.
    QVERIFY2(bar->value() > 0, "the page must be scrolled down for this test");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);

    QCOMPARE(CatalogueFixture::count(QStringLiteral("sales")), 1);
    QVERIFY(view->preview() && view->preview()->isVisible());
    // Checked while the invoice is still open: the page goes back up on completing the sale, not
    // on closing the invoice.
    QCOMPARE(bar->value(), 0);
    // Sent to whatever has the focus, so the open invoice must have taken it for Escape to close
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!view->preview()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), view->customerPicker()->field()->lineEdit());
    // Checked again because giving a field the focus can itself scroll the page.
    QCOMPARE(bar->value(), 0);
}

void NewSaleViewTest::customerListStaysWithItsField_data()
{
    QTest::addColumn<int>("fieldTop");
    QTest::addColumn<bool>("above");
    // The window is 400 high. A field starting at 20 leaves most of that below it; one starting at
    // 320 leaves less than 80, too little for the list.
    QTest::newRow("room below") << 20 << false;
    QTest::newRow("near the window's foot") << 320 << true;
}

// The suggestions float over the form, whole inside the window (over the field where there is no
// room below it), and move with the field when the page scrolls.
void NewSaleViewTest::customerListStaysWithItsField()
{
    QFETCH(int, fieldTop);
    QFETCH(bool, above);
    QWidget window;
    window.resize(600, 400);
    auto *scroll = new QScrollArea(&window);
    scroll->setGeometry(window.rect());
    auto *page = new QWidget;
    // Much taller than the window, so the page can be scrolled under the open list.
    page->resize(580, 1200);
    auto *picker = new CustomerPicker(page);
    picker->setGeometry(20, fieldTop, 400, picker->sizeHint().height());
    // A neighbour 8 pixels under the picker, in the place where the list opens in the first row,
    // as on a real form.
    auto *below = new QLineEdit(page);
    below->setGeometry(20, fieldTop + picker->sizeHint().height() + 8, 400, 30);
    scroll->setWidget(page);
    QList<Customer> customers;
    // Twenty entries are more than fit, so the list has to limit its height instead of growing out
    // of the window.
    for (int number = 1; number <= 20; ++number) {
        Customer customer;
        customer.id = number;
        customer.name = QStringLiteral("Customer %1").arg(number);
        customers.append(customer);
    }
    picker->setCustomers(customers);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit *field = picker->field()->lineEdit();
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(picker->isListShown());

    // Worked out anew on each call, because scrolling moves the field. It is in the window's
    // coordinates, the same ones the list's geometry is compared in.
    const auto fieldRect = [&] { return QRect(field->mapTo(&window, QPoint(0, 0)), field->size()); };
    QListView *list = picker->list();
    QVERIFY(window.rect().contains(list->geometry()));
    QVERIFY(!list->geometry().intersects(fieldRect()));
    QCOMPARE(list->geometry().bottom() < fieldRect().top(), above);
    // Several entries show, framed apart from the page.
    QVERIFY(list->height() >= 3 * list->sizeHintForRow(0));
    QVERIFY(list->frameWidth() > 0);

    // In the first row the field moves from 20 to 5 and stays in view. A list left behind there
    // would end up at least 16 pixels away, past the limit of 11 checked below.
    scroll->verticalScrollBar()->setValue(15);
    QCoreApplication::processEvents();
    QVERIFY(window.rect().contains(list->geometry()));
    QVERIFY(!list->geometry().intersects(fieldRect()));
    // The gap is measured on the side where the list lies, so one pair of limits serves both rows:
    // it has to be positive, yet close enough to belong to the field.
    const int gap = above ? fieldRect().top() - list->geometry().bottom() : list->geometry().top() - fieldRect().bottom();
    QVERIFY2(gap > 0 && gap < 12, qPrintable(QString::number(gap)));
}

void NewSaleViewTest::deliveryStateDecidesTheTaxHeads_data()
{
    QTest::addColumn<QString>("state"); // searched for in the delivery's state list; empty: none chosen
    QTest::addColumn<QString>("heads");
    QTest::addColumn<bool>("interState");
    // Shared by two rows, since having no delivery state means the shop's own. 18% of 6,800 is
    // 1,224, split into two halves of 612; to another state the same 1,224 is a single head.
    const QString within = QStringLiteral("CGST 9% ₹612.00 + SGST 9% ₹612.00 (within the state)");
    QTest::newRow("no delivery: the shop's own state") << QString() << within << false;
    QTest::newRow("delivered within Gujarat") << QStringLiteral("Gujarat") << within << false;
    QTest::newRow("delivered to Maharashtra")
        << QStringLiteral("Maharashtra") << QStringLiteral("IGST 18% ₹1,224.00 (to another state)") << true;
}

// The section opens from the keyboard; a state chosen there changes the heads at once, never the
// total, and goes with the draft and into the stored invoice.
void NewSaleViewTest::deliveryStateDecidesTheTaxHeads()
{
    QFETCH(QString, state);
    QFETCH(QString, heads);
    QFETCH(bool, interState);
    shopGstin(gujaratGstin);
    const Shop made = shop(m_notifier);
    auto view = makeView();
    view->chooseWalkIn();
    view->addLine(tiles(made, 8, 0));
    chooseMethod(view->gstBox(), QStringLiteral("GST 18% (18%)"));
    DeliverySection *delivery = view->deliverySection();
    QVERIFY(!delivery->isOpen());
    QVERIFY(!delivery->addressInput()->isVisible());
    QVERIFY(tabTo(delivery->toggleButton()));
    QTest::keyClick(delivery->toggleButton(), Qt::Key_Space);
    QVERIFY(delivery->isOpen());
    QTRY_COMPARE(QApplication::focusWidget(), delivery->addressInput());
    QTest::keyClicks(delivery->addressInput(), QStringLiteral("Site 4, GIDC"));
    if (!state.isEmpty()) {
        QVERIFY(tabTo(delivery->stateSelect()));
        chooseByKeyboard(delivery->stateSelect(), state);
    }
    QCOMPARE(view->taxHeadsLabel()->text(), heads);
    QCOMPARE(view->totalLabel()->text(), QStringLiteral("₹8,024.00"));
    // Retried because the last change may still be waiting for its half second. value_or() covers
    // a store without the key.
    QTRY_VERIFY(m_storage.getItem(QStringLiteral("stonewick_invoice_draft"))
                    .value_or(QString())
                    .contains(QStringLiteral("Site 4, GIDC")));

    // 6,800 + 1,224 = 8,024 paid in full, so the walk-in bill goes through without a question.
    QTest::keyClicks(view->paidInput()->lineEdit(), QStringLiteral("8024"));
    QVERIFY(view->completeSale());
    const DatabaseRow sale = executeQuery(QStringLiteral("SELECT delivery_address, delivery_state_code, inter_state, "
                                                         "total FROM sales"))
                                 .first();
    QCOMPARE(sale.value(QStringLiteral("delivery_address")).toString(), QStringLiteral("Site 4, GIDC"));
    // The GST state codes are 24 for Gujarat and 27 for Maharashtra. With no state chosen the
    // column reads as an empty string; the shop's own code is not filled in for it.
    QCOMPARE(sale.value(QStringLiteral("delivery_state_code")).toString(),
             state.isEmpty() ? QString() : (interState ? QStringLiteral("27") : QStringLiteral("24")));
    QCOMPARE(sale.value(QStringLiteral("inter_state")).toInt(), interState ? 1 : 0);
    QCOMPARE(sale.value(QStringLiteral("total")).toDouble(), 8024.0);
    // The next bill starts without a delivery, the section closed.
    QVERIFY(!delivery->isOpen());
    QVERIFY(delivery->delivery().address.isEmpty());
    view->preview()->hide();
}

// Ten boxes are sold, so the first two rows lie on either side of the limit: 10 × 4,999.9 = 49,999
// asks nothing, while 10 × 5,000 = 50,000 already does. A GSTIN on record spares the customer the
// question even at 60,000.
void NewSaleViewTest::largeBillNamesTheBuyer_data()
{
    QTest::addColumn<QString>("customer");  // empty: walk-in
    QTest::addColumn<QString>("address");   // the customer's record
    QTest::addColumn<QString>("gstin");     // the customer's record
    QTest::addColumn<double>("rate");       // of each of ten boxes, without GST
    QTest::addColumn<QStringList>("asked"); // the dialog's fields; empty: no dialog
    QTest::addColumn<bool>("saveToRecord");
    const QStringList everything{QStringLiteral("name"), QStringLiteral("address"), QStringLiteral("state")};
    QTest::newRow("walk-in below the line") << QString() << QString() << QString() << 4999.9 << QStringList() << false;
    QTest::newRow("walk-in on the line") << QString() << QString() << QString() << 5000.0 << everything << false;
    QTest::newRow("customer with a GSTIN") << QStringLiteral("Mehta") << QString() << QStringLiteral("27AAPFU0939F1ZV")
                                           << 6000.0 << QStringList() << false;
    QTest::newRow("customer without state, saved to the record")
        << QStringLiteral("Mehta") << QStringLiteral("12 Ring Road") << QString() << 6000.0
        << QStringList{QStringLiteral("state")} << true;
    QTest::newRow("customer without address or state, kept off the record")
        << QStringLiteral("Mehta") << QString() << QString() << 6000.0
        << QStringList{QStringLiteral("address"), QStringLiteral("state")} << false;
}

// From ₹50,000 a buyer without a GSTIN is asked what the bill must name and its record lacks;
// Cancel loses nothing, and the details go on the bill (and on the record only when asked to).
void NewSaleViewTest::largeBillNamesTheBuyer()
{
    QFETCH(QString, customer);
    QFETCH(QString, address);
    QFETCH(QString, gstin);
    QFETCH(double, rate);
    QFETCH(QStringList, asked);
    QFETCH(bool, saveToRecord);
    const Shop made = shop(m_notifier);
    qint64 customerId = 0;
    if (!customer.isEmpty()) {
        customerId = addCustomer(customer, 0);
        // Empty values go in as NULL, so the record really lacks the address or GSTIN.
        executeNonQuery(QStringLiteral("UPDATE customers SET address = ?, gstin = ? WHERE id = ?"),
                        {address.isEmpty() ? QVariant() : QVariant(address),
                         gstin.isEmpty() ? QVariant() : QVariant(gstin), customerId});
    }
    auto view = makeView();
    if (customerId)
        view->chooseCustomer(customerId);
    else
        view->chooseWalkIn();
    view->addLine(tiles(made, 10, rate));
    // The whole bill is paid, which keeps the question about unpaid money away and leaves the
    // buyer's details as the only thing that can hold the sale up.
    QTest::keyClicks(view->paidInput()->lineEdit(), QString::number(rate * 10, 'f', 2));
    const bool written = view->completeSale();
    // completeSale() returns false as soon as it has opened the dialog; it does not wait for it.
    // The sale is then written from the dialog's submit button.
    QCOMPARE(written, asked.isEmpty());
    if (!asked.isEmpty()) {
        BuyerDetailsDialog *dialog = view->buyerDialog();
        QVERIFY(dialog->isVisible());
        // isVisibleTo() asks whether the field is shown within the dialog, whatever the state of
        // the dialog's own window. Only what the record lacks may be asked for.
        QCOMPARE(dialog->nameInput()->isVisibleTo(dialog), asked.contains(QStringLiteral("name")));
        QCOMPARE(dialog->addressInput()->isVisibleTo(dialog), asked.contains(QStringLiteral("address")));
        QCOMPARE(dialog->stateSelect()->isVisibleTo(dialog), asked.contains(QStringLiteral("state")));
        // A walk-in buyer has no record to save to, so the box is offered only for a customer.
        QCOMPARE(dialog->saveToRecordBox()->isVisibleTo(dialog), customerId != 0);
        // Cancel: back at the counter with the bill as it was.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(executeQuery(QStringLiteral("SELECT id FROM sales")).size(), 0);
        QCOMPARE(view->state().lines.size(), 1);

        // After Cancel the same bill must ask again; a dismissed dialog does not count as an
        // answer.
        QVERIFY(!view->completeSale());
        QVERIFY(dialog->isVisible());
        // Nothing given: refused at the fields.
        QVERIFY(!dialog->submit());
        QVERIFY(dialog->isVisible());
        // The state is missing in each row that opens the dialog, so its error is the one that can
        // be checked in all of them.
        QCOMPARE(dialog->stateError()->isVisibleTo(dialog), true);
        if (asked.contains(QStringLiteral("name")))
            QTest::keyClicks(dialog->nameInput()->lineEdit(), QStringLiteral("Kiran Shah"));
        if (asked.contains(QStringLiteral("address")))
            QTest::keyClicks(dialog->addressInput(), QStringLiteral("7 Lake View, Surat"));
        chooseByKeyboard(dialog->stateSelect(), QStringLiteral("Gujarat"));
        // The box starts ticked: the row that saves to the record leaves it alone, and only the
        // row that must not save clears it.
        if (!saveToRecord && customerId)
            dialog->saveToRecordBox()->setChecked(false);
        // This one click stores the details and completes the sale. There is no further
        // completeSale(), yet exactly one sale is expected below.
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }
    const DatabaseRows sales =
        executeQuery(QStringLiteral("SELECT buyer_name, buyer_address, buyer_state_code, total FROM sales"));
    QCOMPARE(sales.size(), 1);
    const DatabaseRow &sale = sales.first();
    QCOMPARE(sale.value(QStringLiteral("total")).toDouble(), rate * 10);
    if (asked.contains(QStringLiteral("name")))
        QCOMPARE(sale.value(QStringLiteral("buyer_name")).toString(), QStringLiteral("Kiran Shah"));
    if (asked.contains(QStringLiteral("address")))
        QCOMPARE(sale.value(QStringLiteral("buyer_address")).toString(), QStringLiteral("7 Lake View, Surat"));
    if (asked.contains(QStringLiteral("state")))
        QCOMPARE(sale.value(QStringLiteral("buyer_state_code")).toString(), QStringLiteral("24"));
    if (customerId) {
        const DatabaseRow record =
            executeQuery(QStringLiteral("SELECT address, state_code FROM customers WHERE id = ?"), {customerId})
                .first();
        QCOMPARE(record.value(QStringLiteral("state_code")).toString(),
                 saveToRecord ? QStringLiteral("24") : QString());
        // The record keeps the address it had in both cases: in the saving row the address was not
        // asked for, and in the other the typed one goes on the bill alone.
        QCOMPARE(record.value(QStringLiteral("address")).toString(), address);
    }
    QVERIFY(view->preview());
    // The bill that opens is the one stored: it names the buyer taken down and its state.
    if (asked.contains(QStringLiteral("name"))) {
        const QString html = view->preview()->document().html();
        QVERIFY2(html.contains(QStringLiteral("Kiran Shah")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral("7 Lake View, Surat")));
        QVERIFY(html.contains(QStringLiteral("Gujarat (24)")));
    }
    view->preview()->hide();
}

// The unregistered shop stays at no GST even after a sale at 5%, so the last rate counts only for
// a shop with a GSTIN.
void NewSaleViewTest::billStartsAtTheShopsUsualRate_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("afterA5PercentSale");
    QTest::newRow("registered") << gujaratGstin << QStringLiteral("GST 18% (18%)") << QStringLiteral("GST 5% (5%)");
    QTest::newRow("not registered") << QString() << QStringLiteral("No GST (0%)") << QStringLiteral("No GST (0%)");
}

// A registered shop starts at 18 %, then at the rate of its last sale; a draft keeps its own rate.
void NewSaleViewTest::billStartsAtTheShopsUsualRate()
{
    QFETCH(QString, gstin);
    QFETCH(QString, first);
    QFETCH(QString, afterA5PercentSale);
    shopGstin(gstin);
    const Shop made = shop(m_notifier);
    {
        auto view = makeView();
        QCOMPARE(view->gstBox()->currentText(), first);
        view->chooseWalkIn();
        view->addLine(tiles(made, 1, 1000));
        chooseMethod(view->gstBox(), QStringLiteral("GST 5% (5%)"));
        // 1,000 plus 5% is 1,050, so this walk-in bill is paid in full.
        QTest::keyClicks(view->paidInput()->lineEdit(), QStringLiteral("1050"));
        QVERIFY(view->completeSale());
        // The same view starts its next bill at the remembered rate, without being made again.
        QCOMPARE(view->gstBox()->currentText(), afterA5PercentSale);
        view->preview()->hide();
        // A bill left as a draft at 12 %.
        view->addLine(tiles(made, 1, 1000));
        // Chosen on a draft and not on a completed sale, so it must not become the shop's usual
        // rate; the last check of this test depends on that.
        chooseMethod(view->gstBox(), QStringLiteral("GST 12% (12%)"));
    }
    auto again = makeView();
    QCOMPARE(again->gstBox()->currentText(), QStringLiteral("GST 12% (12%)"));
    // With the draft gone its 12% goes too, and the rate falls back to that of the last completed
    // sale.
    again->clearDraft();
    QCOMPARE(again->gstBox()->currentText(), afterA5PercentSale);
}

void NewSaleViewTest::roundOffIsShownAsTheBillPrintsIt_data()
{
    QTest::addColumn<bool>("rounds");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("roundOff");
    QTest::addColumn<QString>("total");
    // The round-off is what is added to reach the whole rupee: 1,235 − 1,234.56 = 0.44. In the
    // next row 1,234 − 1,234.40 = −0.40, with the minus sign in front of the currency sign.
    QTest::newRow("rounded up") << true << 1234.56 << QStringLiteral("₹0.44") << QStringLiteral("₹1,235.00");
    QTest::newRow("rounded down") << true << 1234.4 << QStringLiteral("-₹0.40") << QStringLiteral("₹1,234.00");
    QTest::newRow("not rounded") << false << 1234.56 << QString() << QStringLiteral("₹1,234.56");
}

void NewSaleViewTest::roundOffIsShownAsTheBillPrintsIt()
{
    QFETCH(bool, rounds);
    QFETCH(double, rate);
    QFETCH(QString, roundOff);
    QFETCH(QString, total);
    InvoiceDisplayChanges rounding;
    rounding.roundTotalToRupee = rounds;
    // Stored in m_storage before the view is made, so the view finds the setting when it starts.
    SettingsStore(m_storage).setInvoiceDisplaySettings(rounding);
    const Shop made = shop(m_notifier);
    auto view = makeView();
    view->chooseWalkIn();
    view->addLine(tiles(made, 1, rate));
    // Without rounding the line is hidden altogether instead of showing a zero, which is why its
    // text is compared only in the rounding rows.
    QCOMPARE(view->roundOffLabel()->isVisible(), rounds);
    QCOMPARE(view->roundOffCaption()->isVisible(), rounds);
    if (rounds) {
        QCOMPARE(view->roundOffCaption()->text(), QStringLiteral("Round off"));
        QCOMPARE(view->roundOffLabel()->text(), roundOff);
    }
    QCOMPARE(view->totalLabel()->text(), total);
    // init() does not remove this key, so the test takes its own setting away to keep rounding out
    // of the tests that follow.
    m_storage.removeItem(SettingsStore::storageKey);
}

// Supplies the program's entry point for this class. The moc output is included after it because
// the Q_OBJECT class is defined in a source file and not in a header.
STONEWICK_GUI_TEST_MAIN(NewSaleViewTest)
#include "tst_NewSaleView.moc"
