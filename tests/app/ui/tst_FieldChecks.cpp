// The one number field and the checked text fields through the real dialogs: what is typed stays
// in the field, what is not a number (or not a phone or GSTIN) is named at the field in red, and
// nothing the user did not type reaches the database: the product form's price, a godown's quantity
// in the line entry dialog, the payment amount and a customer's opening balance; the customer's
// phone and GSTIN, the quick customer's phone and the phone dialog of pending debts.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/CustomerAccounts.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/ui/ViewDriving.h"

#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "catalogue/ProductDraft.h"
#include "catalogue/ui/ProductFormDialog.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "customers/ui/CustomerFormDialog.h"
#include "customers/ui/PaymentDialog.h"
#include "customers/ui/PhoneDialog.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/SalesStore.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/QuickCustomerDialog.h"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

// A fixed moment for the clock, so the payment stores and dialog do not depend on the day the
// tests run.
const QDateTime morning(QDate(2025, 3, 10), QTime(4, 0), Qt::UTC);

// What a field shows after the typing: its text, the words under (or just below) it, its red mark.
struct Shown
{
    QString text;
    // Stays empty when no message is visible, so a hidden label with old words in it counts as no
    // message.
    QString message;
    bool marked = false;
};

// A LabelledInput says why under itself; a bare field in the note that floats just below it.
Shown shownBy(QLineEdit *field)
{
    // A field that was never marked has no "error" property; the invalid QVariant then reads as
    // false.
    Shown shown{field->text(), {}, field->property("error").toBool()};
    // The cast gives null for a bare field, which sends the search on to the floating notes. A
    // labelled field is answered here and does not look at them.
    if (auto *input = qobject_cast<LabelledInput *>(field->parentWidget())) {
        if (input->errorLabel()->isVisible())
            shown.message = input->errorLabel()->text();
        return shown;
    }
    // The window can hold several such notes, so the right one is found by its place: its top edge
    // must lie where this field's bottom edge falls in the coordinates of the note's parent.
    for (QLabel *note : field->window()->findChildren<QLabel *>(QStringLiteral("fieldMessage"))) {
        if (note->isVisible()) {
            const QPoint below = field->mapTo(note->parentWidget(), QPoint(0, field->height()));
            if (note->geometry().top() == below.y())
                shown.message = note->text();
        }
    }
    return shown;
}

// Sends real key events, so the field reacts as it does to a user; setText would not emit
// textEdited. Selecting all and pressing Backspace removes the old content first, even when the
// new text is empty. Taking the focus also makes the field left behind run whatever it does on
// leaving.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Gives none for an empty result and also for SQL NULL. SUM over no rows returns one row holding
// NULL and so reads as "nothing written", while COUNT returns a real 0.
std::optional<double> firstValue(const QString &sql)
{
    const DatabaseRows rows = executeQuery(sql);
    if (rows.isEmpty() || rows.first().first().isNull())
        return std::nullopt;
    return rows.first().first().toDouble();
}

} // namespace

class FieldChecksTest : public QObject
{
    Q_OBJECT

public:
    explicit FieldChecksTest(TestEnvironment &) {}

private Q_SLOTS:
    // Runs before each test and each data row, so every row starts with a new database and window.
    void init();
    void cleanup();
    void numberFieldsReadOrRefuse_data();
    void numberFieldsReadOrRefuse();
    void godownQuantityCutToTheStockSaysSo();
    void customerPhoneAndGstinAreCheckedAtTheField_data();
    void customerPhoneAndGstinAreCheckedAtTheField();
    void quickCustomerAndPhoneDialogRefuseABadPhone();

private:
    // Each types `typed` into the field of its screen, presses Enter for the main button and gives
    // back what the field shows and what was written (none: nothing).
    Shown productPrice(const QString &typed, std::optional<double> &written);
    Shown lineEntryQuantity(const QString &typed, std::optional<double> &written);
    Shown paymentAmount(const QString &typed, std::optional<double> &written);
    Shown openingBalance(const QString &typed, std::optional<double> &written);
    // The line entry dialog open on a tile with `stock` boxes in one godown, "Main".
    LineEntryDialog *lineEntryWithStock(double stock);

    std::unique_ptr<ScratchDatabase> m_database;
    // A plain member that lives as long as the test object, so init clears it by hand where the
    // others are built anew.
    RecordingNotifier m_notifier;
    std::unique_ptr<TemporaryKeyValueStore> m_storage;
    std::unique_ptr<FixedClock> m_clock;
    // Parent of the dialogs. A dialog that a failed check leaves undeleted goes away with it.
    std::unique_ptr<QWidget> m_window;
    // Kept as a member because the line entry dialog is built on it and is still in use after
    // lineEntryWithStock has returned.
    std::unique_ptr<CuttingTypeStore> m_cuttingTypes;
};

void FieldChecksTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_storage = std::make_unique<TemporaryKeyValueStore>();
    m_clock = std::make_unique<FixedClock>(morning);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 1000);
    // Focus, key presses and isVisible() on child widgets depend on a window that is shown and
    // active, so init waits until it is exposed before a test may type.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_notifier.clear();
}

void FieldChecksTest::cleanup()
{
    // The window goes first and takes any remaining dialog with it, while the cutting types,
    // storage and database that the dialog may use still exist. The rest follows in the reverse
    // order of need, the database last.
    m_window.reset();
    m_cuttingTypes.reset();
    m_clock.reset();
    m_storage.reset();
    m_database.reset();
}

Shown FieldChecksTest::productPrice(const QString &typed, std::optional<double> &written)
{
    ProductStore products(m_notifier);
    GodownStockStore stock(m_notifier);
    ProductDraftKeeper draft(*m_storage);
    auto *form = new ProductFormDialog(products, stock, draft, m_window.get());
    form->openForAdd();
    // The design number is filled in so that the price is the field under test, and so that the
    // saved row can be found again.
    QTest::keyClicks(form->designNoInput()->lineEdit(), QStringLiteral("T-1"));
    QLineEdit *field = form->priceInput()->lineEdit();
    typeInto(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // Read before the form is deleted, since the text, the label and the mark all belong to its
    // widgets.
    const Shown shown = shownBy(field);
    // A closed form means that the product was saved, so its own row is read. While the form is
    // still open any product at all is looked for, which would reveal a write behind a refusal.
    if (!form->isVisible())
        written = firstValue(QStringLiteral("SELECT price FROM products WHERE design_no = 'T-1'"));
    else
        written = firstValue(QStringLiteral("SELECT price FROM products"));
    delete form;
    return shown;
}

// Puts the tile in stock, loads the products, opens the dialog and picks the tile as a user would.
// The godown fields are used by the callers after that choice. The caller owns the dialog and
// deletes it.
LineEntryDialog *FieldChecksTest::lineEntryWithStock(double stock)
{
    CatalogueFixture shop(m_notifier);
    NewProduct tile;
    tile.designNo = QStringLiteral("T-8");
    tile.size = QStringLiteral("600x600");
    tile.price = 850;
    tile.categoryId = 1;
    tile.quantityPerBox = 4;
    shop.stockIn(shop.product(tile), shop.godown(QStringLiteral("Main")), stock);
    m_cuttingTypes = std::make_unique<CuttingTypeStore>(m_notifier);
    auto *dialog = new LineEntryDialog(LineEntryDialog::Variant::Sale, *m_cuttingTypes, m_window.get());
    ProductStore products(m_notifier);
    // The store has to load after the tile was added, or the list handed to the dialog would lack
    // it.
    products.loadProducts();
    dialog->setProducts(products.products());
    dialog->openDialog();
    chooseByKeyboard(dialog->productSelect(), QStringLiteral("T-8"));
    QCoreApplication::processEvents();
    // Makes the test window active again after the choice from the list, because the typing that
    // follows relies on keyboard focus.
    QApplication::setActiveWindow(m_window.get());
    return dialog;
}

Shown FieldChecksTest::lineEntryQuantity(const QString &typed, std::optional<double> &written)
{
    // More than 150000, the largest number typed in the table, so the cut to the available stock
    // does not interfere with these rows.
    LineEntryDialog *dialog = lineEntryWithStock(200000);
    MessageBoxAnswer answers; // a line the pricing refuses would say so in a box
    std::optional<double> added;
    // The lambda writes to a local variable. That holds because the dialog, which sends the
    // signal, is deleted before this function returns.
    connect(dialog, &LineEntryDialog::lineAdded, this, [&added](const SaleLine &line) { added = line.quantity; });
    QLineEdit *field = dialog->godownFields().first();
    typeInto(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    const Shown shown = shownBy(field);
    // The dialog hands the line to the bill; the bill writes what it was handed.
    written = added;
    delete dialog;
    return shown;
}

Shown FieldChecksTest::paymentAmount(const QString &typed, std::optional<double> &written)
{
    // Both figures lie above 150000, the largest payment that the rows type.
    const Account customer = account(200000, {200000});
    PaymentStore payments(m_notifier, *m_clock);
    SalesStore sales(m_notifier, *m_clock);
    auto *dialog = new PaymentDialog(payments, sales, *m_clock, m_window.get());
    dialog->open(customer.customer, QStringLiteral("Mehta Builders"), std::nullopt, [] {});
    // The dialog may appear a little after open(), so this waits up to two seconds. It warns
    // instead of using QVERIFY, whose bare return does not compile in a function that returns a
    // value.
    if (!QTest::qWaitFor([dialog] { return dialog->isVisible(); }, 2000))
        qWarning("The payment dialog did not open");
    QLineEdit *field = dialog->amountInput()->lineEdit();
    typeInto(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    const Shown shown = shownBy(field);
    // With no payment stored the sum is NULL and comes back as none, so a refused amount differs
    // from a payment of 0.
    written = firstValue(QStringLiteral("SELECT SUM(amount) FROM payments"));
    delete dialog;
    return shown;
}

Shown FieldChecksTest::openingBalance(const QString &typed, std::optional<double> &written)
{
    CustomerStore customers(m_notifier);
    auto *form = new CustomerFormDialog(customers, m_window.get());
    form->openForAdd();
    QTest::keyClicks(form->nameInput()->lineEdit(), QStringLiteral("Patel Tiles"));
    QLineEdit *field = form->amountInput()->lineEdit();
    typeInto(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    const Shown shown = shownBy(field);
    // A refused form leaves no customer of this name, so the query finds no row and gives none.
    written = firstValue(QStringLiteral("SELECT balance FROM customers WHERE name = 'Patel Tiles'"));
    delete form;
    return shown;
}

// Runs the same seven texts through four screens, 28 rows in all, so that every number field
// follows one set of rules.
void FieldChecksTest::numberFieldsReadOrRefuse_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: read as a number
    QTest::addColumn<double>("written");  // when read

    const QString sign = QStringLiteral("No + or − here: type the number alone");
    const QString grouping = QStringLiteral("Commas go as in 1,50,000, or type 150000");
    const QString letters = QStringLiteral("Only digits here, like 1,50,000 / 12.5");
    for (const char *field : {"product price", "line entry quantity", "payment amount", "opening balance"}) {
        const QString name = QLatin1String(field);
        // The opening balance has its own words for a sign, because its form offers a choice for
        // an advance where a user might type a minus.
        const QString signWords = name == QLatin1String("opening balance")
                                      ? QStringLiteral("Type the amount without a sign; choose Advance (Credit) for "
                                                       "an advance")
                                      : sign;
        // Names the row after the field and the text, as in "product price: -3". For a refused
        // text the last value is a filler that the test does not read.
        const auto row = [&](const char *typed, const QString &message, double written) {
            QTest::newRow(qPrintable(name + QStringLiteral(": ") + QLatin1String(typed)))
                << name << QString::fromUtf8(typed) << message << written;
        };
        row("-3", signWords, 0);
        row("1,5", grouping, 0);
        row("1e9", letters, 0);
        // Indian grouping: three digits at the end and pairs before them, so 1,50,000 is 150000.
        // The same number grouped as 150,000 is refused, as is 1,5.
        row("1,50,000", QString(), 150000);
        row("150,000", grouping, 0);
        row("12.5", QString(), 12.5);
        row("abc", letters, 0);
    }
}

void FieldChecksTest::numberFieldsReadOrRefuse()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, written);

    std::optional<double> stored;
    Shown shown;
    if (field == QLatin1String("product price"))
        shown = productPrice(typed, stored);
    else if (field == QLatin1String("line entry quantity"))
        shown = lineEntryQuantity(typed, stored);
    else if (field == QLatin1String("payment amount"))
        shown = paymentAmount(typed, stored);
    else
        shown = openingBalance(typed, stored);
    // A check that fails inside a helper leaves just that helper. Stopping here keeps its failure
    // from being followed by misleading ones.
    if (QTest::currentTestFailed())
        return;

    // An accepted text is judged by the stored number alone; its dialog may have closed, so the
    // field has nothing dependable to show.
    if (message.isEmpty()) {
        QVERIFY2(stored.has_value(), "nothing was written");
        QCOMPARE(*stored, written);
        return;
    }
    // Every key typed is still there, the field is red and says why, and nothing was written.
    QCOMPARE(shown.text, typed);
    // The exact words matter, since each kind of mistake has its own explanation.
    QCOMPARE(shown.message, message);
    QVERIFY(shown.marked);
    // If a number was written after all, the failure message tells which one.
    QVERIFY2(!stored.has_value(), qPrintable(QString::number(stored.value_or(0))));
}

// With 6 boxes in stock, typing 8 leaves 6 in the field, in the allocation and in the note.
void FieldChecksTest::godownQuantityCutToTheStockSaysSo()
{
    LineEntryDialog *dialog = lineEntryWithStock(6);
    QLineEdit *field = dialog->godownFields().first();

    typeInto(field, QStringLiteral("8"));
    QCOMPARE(shownBy(field).text, QStringLiteral("6"));
    QCOMPARE(shownBy(field).message, QStringLiteral("Cut to the 6 available here"));
    QCOMPARE(dialog->allocations().first().allocated, 6.0);
    // The next keystroke takes the note away.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(shownBy(field).message, QString());
    // Backspace emptied the field, so this makes it 5. That is within the 6 available, so it is
    // kept as typed and no note returns.
    QTest::keyClicks(field, QStringLiteral("5"));
    QCOMPARE(shownBy(field).message, QString());
    QCOMPARE(dialog->allocations().first().allocated, 5.0);
    delete dialog;
}

// An empty message column means that the field is accepted. A row is saved when both are empty,
// and the last column matters just for those rows.
void FieldChecksTest::customerPhoneAndGstinAreCheckedAtTheField_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("phoneMessage");
    QTest::addColumn<QString>("gstinMessage");
    QTest::addColumn<QString>("storedGstin"); // when written

    // The phone may have +91 and spaces, and a GSTIN typed in small letters is stored in capitals.
    QTest::newRow("both good") << "+91 98250 12345"
                               << "24aaacs1234f1zy" << QString() << QString() << "24AAACS1234F1ZY";
    // Both fields are optional: blank ones raise no message and the customer is still saved.
    QTest::newRow("both blank") << ""
                                << "" << QString() << QString() << QString();
    QTest::newRow("letters in the phone")
        << "abc-98 25+x"
        << ""
        << "Only digits, spaces and dashes, with +91 in front if you like" << QString() << QString();
    QTest::newRow("short phone") << "9825"
                                 << ""
                                 << "A phone number has 10 digits after +91 or 0, like 98250 12345" << QString()
                                 << QString();
    QTest::newRow("BADGSTIN") << ""
                              << "BADGSTIN" << QString() << "A GSTIN has 15 letters and digits, like 24AAACS1234F1ZY"
                              << QString();
    // Differs from the good number of the first row in its last character alone, Z5 for ZY, so the
    // length and the state code are right and the check character decides.
    QTest::newRow("GSTIN with a slip") << ""
                                       << "24AAACS1234F1Z5" << QString()
                                       << "The last character does not match: check the GSTIN for a typing slip"
                                       << QString();
    // Has the full 15 characters, so it gets past the length rule and is refused for its first two
    // digits, 99.
    QTest::newRow("GSTIN of no state") << ""
                                       << "99ABCDE1234F1ZP" << QString()
                                       << "The first two digits are no state's GST code" << QString();
    // Each field has to show its own message at the same time; the first refusal must not hide the
    // second.
    QTest::newRow("both wrong") << "12345"
                                << "BADGSTIN"
                                << "A phone number has 10 digits after +91 or 0, like 98250 12345"
                                << "A GSTIN has 15 letters and digits, like 24AAACS1234F1ZY" << QString();
}

void FieldChecksTest::customerPhoneAndGstinAreCheckedAtTheField()
{
    QFETCH(QString, phone);
    QFETCH(QString, gstin);
    QFETCH(QString, phoneMessage);
    QFETCH(QString, gstinMessage);
    QFETCH(QString, storedGstin);
    CustomerStore customers(m_notifier);
    // Built on the stack after the store, so it is destroyed before the store it uses and leaves
    // its parent window in good time for cleanup.
    CustomerFormDialog form(customers, m_window.get());
    form.openForAdd();
    QTest::keyClicks(form.nameInput()->lineEdit(), QStringLiteral("Patel Tiles"));
    typeInto(form.phoneInput()->lineEdit(), phone);
    // Leaving the field is enough to be told.
    typeInto(form.gstinInput()->lineEdit(), gstin);
    // Checked before Enter is pressed: typing into the GSTIN field took the focus from the phone
    // field, and that alone must bring up the message.
    QCOMPARE(form.phoneInput()->shownError(), phoneMessage);
    QTest::keyClick(form.gstinInput()->lineEdit(), Qt::Key_Return);

    QCOMPARE(form.phoneInput()->shownError(), phoneMessage);
    QCOMPARE(form.gstinInput()->shownError(), gstinMessage);
    // The label must be visible exactly when there is something to say, so an accepted field shows
    // no empty line of red.
    QCOMPARE(form.phoneInput()->errorLabel()->isVisible(), !phoneMessage.isEmpty());
    const DatabaseRows rows = executeQuery(QStringLiteral("SELECT phone, gstin FROM customers"));
    if (!phoneMessage.isEmpty() || !gstinMessage.isEmpty()) {
        // One wrong field is enough to hold back the whole customer, even if the other is good.
        QVERIFY(rows.isEmpty());
        QVERIFY(form.isVisible());
        QCOMPARE(form.phoneInput()->text(), phone); // what was typed stays
        // The first refused field in reading order has the focus.
        QLineEdit *first = !phoneMessage.isEmpty() ? form.phoneInput()->lineEdit() : form.gstinInput()->lineEdit();
        // With both fields wrong the phone gets the focus, since it comes before the GSTIN.
        QCOMPARE(QApplication::focusWidget(), first);
        // Mending the text takes the words away at once.
        if (!gstinMessage.isEmpty()) {
            typeInto(form.gstinInput()->lineEdit(), QStringLiteral("24AAACS1234F1ZY"));
            QCOMPARE(form.gstinInput()->shownError(), QString());
        }
        return;
    }
    // Reached when both fields were accepted, so exactly one customer must have been written.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("gstin")).toString(), storedGstin);
}

// Takes the same phone rule through two smaller dialogs: one that creates a customer and one that
// changes the number of a customer already stored.
void FieldChecksTest::quickCustomerAndPhoneDialogRefuseABadPhone()
{
    CustomerStore customers(m_notifier);
    const QString why = QStringLiteral("A mobile number starts with 6 to 9; type a landline with its STD code and 0");

    QuickCustomerDialog quick(customers, m_window.get());
    quick.openWithName(QStringLiteral("Walk-in Raju"));
    // The phone is the second labelled input that the search finds in this dialog, after the name.
    // Another input placed before it would shift the index.
    auto *quickPhone = quick.findChildren<LabelledInput *>().at(1);
    // Ten digits, so the length is right; it is the leading 5 that is refused.
    typeInto(quickPhone->lineEdit(), QStringLiteral("5825012345"));
    QTest::keyClick(quickPhone->lineEdit(), Qt::Key_Return);
    QCOMPARE(quickPhone->shownError(), why);
    // COUNT returns a row even for an empty table, so "nobody saved" is a real 0 here and not an
    // absent value.
    QCOMPARE(firstValue(QStringLiteral("SELECT COUNT(*) FROM customers")), std::optional<double>(0));
    typeInto(quickPhone->lineEdit(), QStringLiteral("98250 12345"));
    QTest::keyClick(quickPhone->lineEdit(), Qt::Key_Return);
    QCOMPARE(firstValue(QStringLiteral("SELECT COUNT(*) FROM customers")), std::optional<double>(1));

    // A phone stored before the check loads and shows as it was; saving asks for a good one.
    executeNonQuery(QStringLiteral("UPDATE customers SET phone = 'abc-98 25+x'"));
    // The phone was changed by SQL, so the store has to load again before the dialog can be given
    // that text.
    customers.loadCustomers();
    PhoneDialog dialog(customers, m_notifier, m_window.get());
    dialog.open(customers.customers().first());
    QCOMPARE(dialog.phoneInput()->text(), QStringLiteral("abc-98 25+x"));
    // Opening must not complain: the user has not typed anything yet, and the old text is refused
    // when it is saved.
    QCOMPARE(dialog.phoneInput()->shownError(), QString());
    // save() is called directly and reports a refusal by returning false, with the reason left at
    // the field.
    QVERIFY(!dialog.save());
    QCOMPARE(dialog.phoneInput()->shownError(),
             QStringLiteral("Only digits, spaces and dashes, with +91 in front if you like"));
    typeInto(dialog.phoneInput()->lineEdit(), QStringLiteral("5825012345"));
    QVERIFY(!dialog.save());
    QCOMPARE(dialog.phoneInput()->shownError(), why);
    // After two refusals the table still holds the old text, so a failed save neither clears nor
    // replaces it.
    QCOMPARE(executeQuery(QStringLiteral("SELECT phone FROM customers")).first().first().toString(),
             QStringLiteral("abc-98 25+x"));
    // A good number is stored just as typed, with its +91 and spaces.
    typeInto(dialog.phoneInput()->lineEdit(), QStringLiteral("+91 98250 99999"));
    QVERIFY(dialog.save());
    QCOMPARE(executeQuery(QStringLiteral("SELECT phone FROM customers")).first().first().toString(),
             QStringLiteral("+91 98250 99999"));
}

STONEWICK_GUI_TEST_MAIN(FieldChecksTest)
#include "tst_FieldChecks.moc"
