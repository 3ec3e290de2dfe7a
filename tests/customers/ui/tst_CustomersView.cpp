// The customers screen through its real widgets: adding with an opening balance to collect or held
// as advance, the form's refusals, editing that never moves the balance, deleting, the search and
// sorts, and a customer's page with its balance state and invoices opening to their lines.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/CustomerAccounts.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/ui/MessageBoxAnswer.h"
#include "support/ui/ViewDriving.h"

#include "app/ChangeHub.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"
#include "customers/CustomerStore.h"
#include "customers/ui/CustomerFormDialog.h"
#include "customers/ui/CustomerHistory.h"
#include "customers/ui/CustomerHistoryModel.h"
#include "customers/ui/CustomerListModel.h"
#include "customers/ui/CustomersView.h"
#include "customers/ui/PaymentDialog.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/ui/StateSelect.h"

#include <QLabel>
#include <QTableView>
#include <QTreeView>

namespace {

// A missing phone is stored as NULL and not as empty text.
qint64 addCustomer(const QString &name, double balance, const QString &phone = {})
{
    return executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone, balance) VALUES (?, ?, ?)"),
                           {name, phone.isEmpty() ? QVariant() : QVariant(phone), balance})
        .lastInsertId;
}

// Paid is 0 and the balance is the full total whatever status is given, so a "PAID" sale here is
// paid in its status text alone. That is enough for the customer's page, which shows the status.
qint64 addSale(qint64 customer, const QString &number, const QString &date, double subtotal, double tax,
               double discount, const QString &status)
{
    // For the larger sale below: 1200 + 216 - 16 = 1400.
    const double total = subtotal + tax - discount;
    return executeNonQuery(
               QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, subtotal, tax, discount, "
                              "total, paid, balance, payment_status) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
               {number, customer, date, subtotal, tax, discount, total, total, status})
        .lastInsertId;
}

// An empty unit and an invalid QVariant for the area both end up as NULL. The line's total is
// quantity times price and ignores the area.
void addLine(qint64 sale, qint64 product, double quantity, double price, const QString &unit, const QVariant &area)
{
    executeNonQuery(QStringLiteral("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, total, "
                                   "unit_type, area) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {sale, product, quantity, price, quantity * price, unit.isEmpty() ? QVariant() : QVariant(unit),
                     area});
}

// A placeholder can stand for a value but not for a column name, so the column is put into the SQL
// text. The customer must exist, as the first row is taken unchecked.
QVariant stored(qint64 customer, const QString &column)
{
    // Only the tests' fixed column names reach this.
    return executeQuery(QStringLiteral("SELECT %1 FROM customers WHERE id = ?").arg(column), {customer})
        .first()
        .first();
}

// The table's rows as "name | phone | gstin | balance".
QStringList rows(const QTableView *table)
{
    // Reads the model in the order shown and stops before Actions, so a text column added after
    // Actions would be missed here.
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < CustomerListModel::Actions; ++column)
            cells.append(model->index(row, column).data().toString());
        texts.append(cells.join(QStringLiteral(" | ")));
    }
    return texts;
}

// A detail row of the open sale as its cells' texts, second lines in brackets after their cell.
QString detailRow(const CustomerHistoryModel *model, int saleRow, int row)
{
    // Detail rows are children of the sale's index in column 0, the column that must be used as
    // parent. A sale that is not open has none.
    const QModelIndex sale = model->index(saleRow, 0);
    QStringList cells;
    for (int column = 0; column < CustomerHistoryModel::Arrow; ++column) {
        const QModelIndex cell = model->index(row, column, sale);
        QString text = cell.data().toString();
        const QString second = cell.data(CustomerHistoryModel::SecondLineRole).toString();
        if (!second.isEmpty())
            text += QStringLiteral(" [") + second + QLatin1Char(']');
        cells.append(text);
    }
    return cells.join(QStringLiteral(" | "));
}

} // namespace

// Each test drives a real CustomersView from makeView() against the fixture's current database,
// and checks the widgets as well as the stored rows. Customers are added before makeView() where
// the list has to show them from the start.
class CustomersViewTest : public QObject
{
    Q_OBJECT

public:
    explicit CustomersViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void addCustomerFromTheKeyboard();
    void openingBalanceSign_data();
    void openingBalanceSign();
    void formRefusals_data();
    void formRefusals();
    void editNeverMovesTheBalance();
    void stateFollowsAValidGstin_data();
    void stateFollowsAValidGstin();
    void deleteAsksFirst();
    void searchAndSort();
    void historyHeader_data();
    void historyHeader();
    void quantityWords_data();
    void quantityWords();
    void historyOpensOneSaleAtATime();
    void collectFromTheListAndThePage();

private:
    std::unique_ptr<CustomersView> makeView();

    // Qt Test runs init() and cleanup() around every data row, so each row starts with an empty
    // database.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    // Serves as both stores of the ViewContext and is not renewed by init(), so it lasts for the
    // whole run.
    TemporaryKeyValueStore m_storage;
};

void CustomersViewTest::init()
{
    // cleanup() has already dropped the previous database, so two of them never exist side by
    // side.
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
}

void CustomersViewTest::cleanup()
{
    // The view is a local of the test function and is gone by now, so no widget is left to read
    // from the database being closed.
    m_database.reset();
}

std::unique_ptr<CustomersView> CustomersViewTest::makeView()
{
    // The view reports to m_notifier, which is how the tests get at its messages.
    auto view = std::make_unique<CustomersView>(ViewContext{m_notifier, m_storage, m_storage});
    view->resize(1100, 800);
    view->show();
    // Qt gives keyboard focus to widgets of the active window; without this, focusWidget() and the
    // shortcuts sent to it could not be relied on.
    QApplication::setActiveWindow(view.get());
    return view;
}

void CustomersViewTest::addCustomerFromTheKeyboard()
{
    auto view = makeView();
    QCOMPARE(view->header()->title(), QStringLiteral("Customers"));
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), QStringLiteral("No customers found"));
    // Focus arrives through the event loop, so the check is repeated until it holds or times out.
    QTRY_COMPARE(QApplication::focusWidget(), view->searchInput()->lineEdit());

    // Ctrl+N opens the form with the name field ready.
    QTest::keyClick(view->searchInput()->lineEdit(), Qt::Key_N, Qt::ControlModifier);
    CustomerFormDialog *form = view->form();
    QVERIFY(form->isVisible());
    QCOMPARE(form->title(), QStringLiteral("Add New Customer"));
    QCOMPARE(form->submitButton()->text(), QStringLiteral("Create Customer"));
    QVERIFY(form->openingSection()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), form->nameInput()->lineEdit());
    QTest::keyClicks(form->nameInput()->lineEdit(), QStringLiteral("Mahesh Contractors"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The blanks around the number are typed on purpose; the stored phone is checked without them.
    QTest::keyClicks(form->phoneInput()->lineEdit(), QStringLiteral("  9825012345 "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Three Tabs lead from the name to the address, by way of the phone and one more field.
    QCOMPARE(QApplication::focusWidget(), form->addressInput());
    QTest::keyClicks(form->addressInput(), QStringLiteral("GIDC Vatva"));
    // Walks by Tab rather than setting the focus, which proves the button can be reached by
    // keyboard.
    QVERIFY(tabTo(form->creditButton()));
    QTest::keyClick(form->creditButton(), Qt::Key_Space);
    QVERIFY(form->isCreditMode());
    QCOMPARE(form->balanceHint()->text(), QStringLiteral("This amount will be treated as advance payment (Credit)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->amountInput()->lineEdit());
    QTest::keyClicks(form->amountInput()->lineEdit(), QStringLiteral("500"));
    // Return in the amount field submits the form, so the whole entry is done without the mouse.
    QTest::keyClick(form->amountInput()->lineEdit(), Qt::Key_Return);

    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Customer created successfully")});
    QVERIFY(!form->isVisible());
    const DatabaseRows created =
        executeQuery(QStringLiteral("SELECT id, name, phone, email, address, gstin, balance FROM customers"));
    QCOMPARE(created.size(), 1);
    const DatabaseRow &row = created.first();
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("Mahesh Contractors"));
    QCOMPARE(row.value(QStringLiteral("phone")).toString(), QStringLiteral("9825012345"));
    // A field that was not filled in is stored as NULL. Editing differs: a field emptied there is
    // stored as empty text.
    QVERIFY(row.value(QStringLiteral("email")).isNull());
    QCOMPARE(row.value(QStringLiteral("address")).toString(), QStringLiteral("GIDC Vatva"));
    // 500 was typed; the credit choice alone makes it negative. A negative balance is money held
    // for the customer.
    QCOMPARE(row.value(QStringLiteral("balance")).toDouble(), -500.0);

    // The list shows the advance in green; the form is empty and back on debit.
    QTRY_COMPARE(rows(view->table()), QStringList{QStringLiteral("Mahesh Contractors | 9825012345 |  | -₹500.00")});
    QCOMPARE(view->model()->index(0, CustomerListModel::Balance).data(Qt::ForegroundRole).value<QColor>(),
             ThemeManager::instance().theme().success);
    // The hidden form is the same object that opens next time, so nothing may be left from this
    // customer.
    QVERIFY(form->nameInput()->text().isEmpty());
    QVERIFY(!form->isCreditMode());
}

void CustomersViewTest::openingBalanceSign_data()
{
    // The toggles are clicked in the order listed, after the amount has been typed; the hint is
    // the one shown at the end.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("toggles");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("hint");
    const QString debitHint = QStringLiteral("This amount will be added as pending debt (Debit)");
    const QString creditHint = QStringLiteral("This amount will be treated as advance payment (Credit)");
    QTest::newRow("debit, the default") << QStringLiteral("500") << QStringList{} << 500.0 << debitHint;
    QTest::newRow("credit") << QStringLiteral("500") << QStringList{QStringLiteral("credit")} << -500.0 << creditHint;
    // The sign is taken from the current choice and does not build up over the clicks: 500, then
    // -500, then 500 again.
    QTest::newRow("credit, then back to debit")
        << QStringLiteral("500") << QStringList{QStringLiteral("credit"), QStringLiteral("debit")} << 500.0
        << debitHint;
    QTest::newRow("paise kept") << QStringLiteral("1250.75") << QStringList{QStringLiteral("credit")} << -1250.75
                                << creditHint;
    // An empty amount counts as 0 and does not stop the form, even on credit.
    QTest::newRow("nothing typed") << QString() << QStringList{QStringLiteral("credit")} << 0.0 << creditHint;
}

void CustomersViewTest::openingBalanceSign()
{
    QFETCH(QString, amount);
    QFETCH(QStringList, toggles);
    QFETCH(double, balance);
    QFETCH(QString, hint);
    auto view = makeView();
    CustomerFormDialog *form = view->form();
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    QTest::keyClicks(form->nameInput()->lineEdit(), QStringLiteral("Shah Builders"));
    QTest::keyClicks(form->amountInput()->lineEdit(), amount);
    // The toggle flips the sign of what is already typed; the field never shows a sign.
    for (const QString &toggle : toggles)
        QTest::mouseClick(toggle == QLatin1String("credit") ? form->creditButton() : form->debitButton(), Qt::LeftButton);
    // The typed text stays as it was, for instance "500" on credit, while signedBalance() gives
    // -500.
    QCOMPARE(form->amountInput()->text(), amount);
    QCOMPARE(form->balanceHint()->text(), hint);
    QCOMPARE(form->signedBalance(), balance);
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    QCOMPARE(executeQuery(QStringLiteral("SELECT balance FROM customers")).first().first().toDouble(), balance);
}

void CustomersViewTest::formRefusals_data()
{
    // A refusal appears either at a field or as a message, so each row fills one of the last two
    // columns and leaves the other empty.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QString>("toast");
    // A name made of blanks counts as missing.
    QTest::newRow("no name") << QStringLiteral("   ") << QString() << QString()
                             << QStringLiteral("Please fill all required fields") << QString();
    QTest::newRow("not an e-mail address") << QStringLiteral("Shah") << QString() << QStringLiteral("shah@mail")
                                           << QStringLiteral("Please enter a valid email address") << QString();
    // The stored number has no blanks, so the row passes only if the typed one is trimmed before
    // it is compared.
    QTest::newRow("phone of an active customer, blanks around it")
        << QStringLiteral("Shah") << QStringLiteral(" 9825000001 ") << QString() << QString()
        << QStringLiteral("A customer with this phone number already exists");
}

void CustomersViewTest::formRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(QString, fieldError);
    QFETCH(QString, toast);
    // The one customer already there owns the phone number of the last row, and is the 1 counted
    // after the refusal.
    addCustomer(QStringLiteral("Patel"), 0, QStringLiteral("9825000001"));
    auto view = makeView();
    CustomerFormDialog *form = view->form();
    form->openForAdd();
    QTest::keyClicks(form->nameInput()->lineEdit(), name);
    QTest::keyClicks(form->phoneInput()->lineEdit(), phone);
    QTest::keyClicks(form->emailInput()->lineEdit(), email);
    QTest::keyClicks(form->amountInput()->lineEdit(), QStringLiteral("300"));
    QVERIFY(!form->submit());

    // Nothing written, the form open with everything typed.
    QCOMPARE(CatalogueFixture::count(QStringLiteral("customers")), 1);
    QVERIFY(form->isVisible());
    // Name and phone are compared with their blanks: a refused submit must not tidy up what the
    // user typed.
    QCOMPARE(form->nameInput()->text(), name);
    QCOMPARE(form->phoneInput()->text(), phone);
    QCOMPARE(form->amountInput()->text(), QStringLiteral("300"));
    // Both errors are joined, so an error at the wrong field or at both of them fails the
    // comparison.
    QCOMPARE(form->nameInput()->error() + form->emailInput()->error(), fieldError);
    QCOMPARE(m_notifier.errors(), toast.isEmpty() ? QStringList() : QStringList{toast});
}

void CustomersViewTest::editNeverMovesTheBalance()
{
    // The list sorts by name, so Patel is row 0 when the edit shortcut is pressed, ahead of Shah.
    const qint64 patel = addCustomer(QStringLiteral("Patel"), 1500, QStringLiteral("9825000001"));
    executeNonQuery(QStringLiteral("UPDATE customers SET email = 'old@mail.com' WHERE id = ?"), {patel});
    // Another customer's number is no obstacle to an edit.
    addCustomer(QStringLiteral("Shah"), 0, QStringLiteral("9825000002"));
    auto view = makeView();
    view->table()->setFocus();
    view->table()->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view->table(), Qt::Key_E, Qt::ControlModifier);
    CustomerFormDialog *form = view->form();
    QVERIFY(form->isVisible());
    QCOMPARE(form->title(), QStringLiteral("Edit Customer"));
    QCOMPARE(form->submitButton()->text(), QStringLiteral("Update Customer"));
    // The opening balance cannot be entered while editing, so a customer's running balance is not
    // overwritten from this form.
    QVERIFY(!form->openingSection()->isVisible());
    QCOMPARE(form->nameInput()->text(), QStringLiteral("Patel"));
    QCOMPARE(form->emailInput()->text(), QStringLiteral("old@mail.com"));

    // Takes the number that already belongs to Shah. Adding a customer with it would be refused;
    // the edit goes through.
    form->phoneInput()->setText(QStringLiteral("9825000002"));
    form->emailInput()->setText(QString());
    QVERIFY(form->submit());
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Customer updated successfully")});
    // The balance is still 1500 after an update that wrote the other fields.
    QCOMPARE(stored(patel, QStringLiteral("balance")).toDouble(), 1500.0);
    QCOMPARE(stored(patel, QStringLiteral("phone")).toString(), QStringLiteral("9825000002"));
    // An emptied field is stored empty, not missing.
    QVERIFY(!stored(patel, QStringLiteral("email")).isNull());
    QCOMPARE(stored(patel, QStringLiteral("email")).toString(), QString());
}

void CustomersViewTest::stateFollowsAValidGstin_data()
{
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("chosen"); // searched for in the state list after the GSTIN is typed
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("noted");
    QTest::newRow("chosen without a GSTIN")
        << QString() << QStringLiteral("Maharashtra") << QStringLiteral("Maharashtra (27)") << false;
    // Typed in lower case, to show that case does not matter. The first two digits, 27, are the
    // state's code.
    QTest::newRow("filled from the GSTIN")
        << QStringLiteral("27aapfu0939f1zv") << QString() << QStringLiteral("Maharashtra (27)") << false;
    // Gujarat is chosen after the GSTIN is in place, so the state goes back to 27 and the note
    // explains it.
    QTest::newRow("another choice gives way to the GSTIN")
        << QStringLiteral("27AAPFU0939F1ZV") << QStringLiteral("Gujarat") << QStringLiteral("Maharashtra (27)") << true;
    QTest::newRow("the GSTIN's own state") << QStringLiteral("27AAPFU0939F1ZV") << QStringLiteral("Maharashtra")
                                           << QStringLiteral("Maharashtra (27)") << false;
    // 14 characters instead of 15: the leading 27 alone must not fill in a state.
    QTest::newRow("a GSTIN cut short names nothing")
        << QStringLiteral("27AAPFU0939F1Z") << QString() << QString() << false;
}

// The state is filled as soon as a valid GSTIN is typed, a different choice is put back with a word
// at the field, and what is saved is read back when the customer is edited.
void CustomersViewTest::stateFollowsAValidGstin()
{
    QFETCH(QString, gstin);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    QFETCH(bool, noted);
    auto view = makeView();
    CustomerFormDialog *form = view->form();
    form->openForAdd();
    QTest::keyClicks(form->nameInput()->lineEdit(), QStringLiteral("Mahesh Contractors"));
    QTest::keyClicks(form->gstinInput()->lineEdit(), gstin);
    // The order matters: the GSTIN comes first, so choosing a state tests whether the choice can
    // override it.
    if (!chosen.isEmpty()) {
        QVERIFY(tabTo(form->stateSelect()));
        chooseByKeyboard(form->stateSelect(), chosen);
    }
    // A value of 0 means that no state is chosen.
    QCOMPARE(form->stateSelect()->value() != 0, !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(form->stateSelect()->currentLabel(), shown);
    QCOMPARE(form->stateNote()->isVisible(), noted);
    if (noted)
        QVERIFY(form->stateNote()->text().contains(shown));
    if (gstin.size() != 15 && !gstin.isEmpty())
        return; // refused at the field; nothing to save
    QVERIFY(form->submit());
    // Cuts the code out of the label: "Maharashtra (27)" has 16 characters, and the two from
    // position 13 are "27".
    const QString code = shown.isEmpty() ? QString() : shown.mid(shown.size() - 3, 2);
    const qint64 id = executeQuery(QStringLiteral("SELECT id FROM customers")).first().first().toLongLong();
    QCOMPARE(stored(id, QStringLiteral("state_code")).toString(), code);

    // Reads the customer back from the database, so the state shown now comes from the saved row
    // and not from what the form still held. The note belongs to a choice just overridden and must
    // not return.
    form->openForEdit(*CustomerStore(m_notifier).getCustomerById(id));
    QCOMPARE(form->stateSelect()->currentLabel(), shown.isEmpty() ? QString() : shown);
    QVERIFY(!form->stateNote()->isVisible());
}

void CustomersViewTest::deleteAsksFirst()
{
    const qint64 patel = addCustomer(QStringLiteral("Patel"), 700);
    auto view = makeView();
    view->table()->setFocus();
    view->table()->setCurrentIndex(view->model()->index(0, 0));
    {
        // Created before the key press because the message box waits for an answer inside that
        // call; nothing after it would run until the box is closed.
        MessageBoxAnswer no(MessageBoxAnswer::No);
        QTest::keyClick(view->table(), Qt::Key_Delete);
        QCOMPARE(no.texts(), QStringList{QStringLiteral("Are you sure you want to delete this customer?")});
    }
    // Answering No leaves the customer active.
    QCOMPARE(stored(patel, QStringLiteral("active")).toInt(), 1);
    {
        MessageBoxAnswer yes(MessageBoxAnswer::Yes);
        // Calls the view directly; the key has been covered above, and the question is asked on
        // this way too.
        view->deleteRow(0);
    }
    // Deleting clears the active flag and keeps the row, so it can still be read here although the
    // list is empty.
    QCOMPARE(stored(patel, QStringLiteral("active")).toInt(), 0);
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("Customer deleted successfully")});
    QTRY_VERIFY(view->emptyLabel()->isVisible());
}

void CustomersViewTest::searchAndSort()
{
    // Names with numbers that plain text order would put the wrong way round: "10" sorts before
    // "2" by its first character.
    addCustomer(QStringLiteral("Patel 10"), 200, QStringLiteral("9825000010"));
    addCustomer(QStringLiteral("Patel 2"), 900);
    addCustomer(QStringLiteral("Amit Shah"), -50);
    auto view = makeView();
    QCOMPARE(rows(view->table()).size(), 3);
    QCOMPARE(view->model()->customerAt(0)->name, QStringLiteral("Amit Shah"));
    QCOMPARE(view->sortBox()->currentText(), QStringLiteral("Name (A-Z)"));

    QTRY_COMPARE(QApplication::focusWidget(), view->searchInput()->lineEdit());
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("pat"));
    // "pat" finds "Patel" whatever the case and drops Amit Shah. Patel 2 stands before Patel 10,
    // so the digits are compared as a number.
    QCOMPARE(rows(view->table()), (QStringList{QStringLiteral("Patel 2 |  |  | ₹900.00"),
                                               QStringLiteral("Patel 10 | 9825000010 |  | ₹200.00")}));

    // The sort by keyboard: Tab to the box, then down to "Balance (Low-High)".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view->sortBox());
    // With four entries and the first one current, three presses of Down reach the last.
    QCOMPARE(view->sortBox()->count(), 4);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view->sortBox(), Qt::Key_Down);
    QCOMPARE(view->sortBox()->currentText(), QStringLiteral("Balance (Low-High)"));
    // 200 comes before 900. Amit Shah's -50 would be lower still, so this also shows that the
    // search stays in force when the sort changes.
    QCOMPARE(view->model()->customerAt(0)->name, QStringLiteral("Patel 10"));

    // Added to the "pat" already there, so the search is for "patzzz", which matches nobody.
    QTest::keyClicks(view->searchInput()->lineEdit(), QStringLiteral("zzz"));
    QVERIFY(view->emptyLabel()->isVisible());
    QVERIFY(!view->table()->isVisible());
}

void CustomersViewTest::historyHeader_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("collect");
    QTest::addColumn<QString>("style");
    QTest::newRow("owes") << 1500.0 << QStringLiteral("₹1,500.00") << QStringLiteral("Pending") << true
                          << QStringLiteral("negativeFigure");
    QTest::newRow("settled") << 0.0 << QStringLiteral("₹0.00") << QStringLiteral("Paid") << false
                             << QStringLiteral("positiveFigure");
    // 0.004 is shown as ₹0.00, so the state and the collect button must treat it as settled too;
    // otherwise the page would ask for a payment of nothing.
    QTest::newRow("dust left by arithmetic") << 0.004 << QStringLiteral("₹0.00") << QStringLiteral("Paid") << false
                                             << QStringLiteral("positiveFigure");
    // The figure keeps its minus sign, but an advance counts as paid and offers nothing to
    // collect.
    QTest::newRow("advance") << -500.0 << QStringLiteral("-₹500.00") << QStringLiteral("Paid") << false
                             << QStringLiteral("positiveFigure");
}

void CustomersViewTest::historyHeader()
{
    QFETCH(double, balance);
    QFETCH(QString, shown);
    QFETCH(QString, state);
    QFETCH(bool, collect);
    QFETCH(QString, style);
    addCustomer(QStringLiteral("Patel"), balance);
    auto view = makeView();
    // The list still offers collecting, whatever the balance.
    QVERIFY(view->actionsDelegate()->offers(CustomerListModel::CollectAction, view->model()->index(0, 0)));
    // A click on the row, away from its actions, opens the page.
    const QRect name = view->table()->visualRect(view->model()->index(0, CustomerListModel::Name));
    // visualRect() gives viewport coordinates and the table takes its mouse events there, so the
    // click goes to the viewport and not to the table.
    QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, {}, name.center());
    QVERIFY(view->isHistoryShown());
    CustomerHistory *history = view->history();
    QCOMPARE(history->header()->title(), QStringLiteral("Patel"));
    QCOMPARE(history->balanceLabel()->text(), shown);
    // The label's look is told by its object name, which therefore has to change with the balance.
    QCOMPARE(history->balanceLabel()->objectName(), style);
    QCOMPARE(history->balanceStateLabel()->text(), state);
    QCOMPARE(history->collectButton()->isVisible(), collect);
    QVERIFY(history->emptyLabel()->isVisible());
    QCOMPARE(history->emptyLabel()->text(), QStringLiteral("No sales found for this period"));

    // Escape goes back to the list, on the same customer.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!view->isHistoryShown());
    QCOMPARE(view->table()->currentIndex().row(), 0);
    // 0 stands for no customer: leaving the page also lets go of the one it showed.
    QCOMPARE(history->customerId(), 0);
}

void CustomersViewTest::quantityWords_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QVariant>("area");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("areaLine");
    // The count is in pieces and the area stands on its own line with two decimals: 31.5 becomes
    // "(31.50 sq.ft)".
    QTest::newRow("slab with area") << QStringLiteral("SLAB") << 2.0 << QVariant(31.5) << QStringLiteral("2 pcs")
                                    << QStringLiteral("(31.50 sq.ft)");
    QTest::newRow("square feet") << QStringLiteral("SQFT") << 12.0 << QVariant(96.0) << QStringLiteral("12 pcs")
                                 << QStringLiteral("(96.00 sq.ft)");
    // A unit sold by area, but with none recorded: the second line is left out rather than shown
    // as zero.
    QTest::newRow("square metres without area") << QStringLiteral("SQMETER") << 3.0 << QVariant() << QStringLiteral("3 pcs")
                                                << QString();
    // The area of 40 is given but not shown, since boxes are not counted by area.
    QTest::newRow("boxes") << QStringLiteral("BOX") << 5.0 << QVariant(40.0) << QStringLiteral("5 box") << QString();
    // The fraction is kept, while whole counts in the other rows show no decimals.
    QTest::newRow("pieces of fractional count") << QStringLiteral("PIECE") << 2.5 << QVariant() << QStringLiteral("2.5 piece")
                                                << QString();
    QTest::newRow("no unit") << QString() << 3.0 << QVariant() << QStringLiteral("3 units") << QString();
}

void CustomersViewTest::quantityWords()
{
    QFETCH(QString, unit);
    QFETCH(double, quantity);
    QFETCH(QVariant, area);
    QFETCH(QString, text);
    QFETCH(QString, areaLine);
    SaleItemDetail line;
    line.unitType = unit;
    line.quantity = quantity;
    // An invalid QVariant stands for no area, so the line's area is then left unset instead of
    // becoming 0.
    if (area.isValid())
        line.area = area.toDouble();
    // Called on the class with a bare line, so no view or model is needed.
    const CustomerHistoryModel::Quantity shown = CustomerHistoryModel::quantity(line);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.areaLine, areaLine);
}

void CustomersViewTest::historyOpensOneSaleAtATime()
{
    CatalogueFixture shop(m_notifier);
    const qint64 company = shop.company(QStringLiteral("Orbit Ceramics"));
    const qint64 kota = shop.product(QStringLiteral("Kota Blue"), QStringLiteral("18x18"), 30, company);
    // Made without a size or company, so its line has nothing to show under the name.
    const qint64 plain = shop.product(QStringLiteral("Adhesive"));
    const qint64 patel = addCustomer(QStringLiteral("Patel"), 2000);
    // Added before the newer sale, so the expected newest-first order cannot simply be the order
    // of entry.
    const qint64 older = addSale(patel, QStringLiteral("7"), QStringLiteral("2026-11-02T10:00:00.000Z"), 1000, 0, 0,
                                 QStringLiteral("PAID"));
    addLine(older, plain, 4, 250, QString(), QVariant());
    const qint64 newer = addSale(patel, QStringLiteral("12"), QStringLiteral("2026-12-01T10:00:00.000Z"), 1200, 216,
                                 16, QStringLiteral("PARTIAL"));
    addLine(newer, kota, 2, 600, QStringLiteral("SLAB"), 31.5);
    // Another customer's sale stays out.
    addSale(addCustomer(QStringLiteral("Shah"), 0), QStringLiteral("13"), QStringLiteral("2026-12-02T10:00:00.000Z"),
            50, 0, 0, QStringLiteral("PAID"));
    // The fixture was given the same notifier; whatever it reported is dropped before the view
    // starts.
    m_notifier.clear();

    auto view = makeView();
    view->table()->setFocus();
    view->table()->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view->table(), Qt::Key_Return);
    CustomerHistory *history = view->history();
    CustomerHistoryModel *model = history->model();
    QCOMPARE(model->rowCount(), 2);
    // Newest first, as "#number | date | total | status".
    QStringList sales;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < CustomerHistoryModel::Arrow; ++column)
            cells.append(model->index(row, column).data().toString());
        sales.append(cells.join(QStringLiteral(" | ")));
    }
    QCOMPARE(sales, (QStringList{QStringLiteral("#12 | 01/12/2026 | ₹1,400.00 | PARTIAL"),
                                 QStringLiteral("#7 | 02/11/2026 | ₹1,000.00 | PAID")}));

    // Enter on the first sale opens its lines and totals; tax and discount appear as they are above 0.
    QCOMPARE(QApplication::focusWidget(), history->salesTree());
    QTest::keyClick(history->salesTree(), Qt::Key_Return);
    // Exactly one row can be open, and the model holds which one.
    QCOMPARE(model->openRow(), 0);
    QVERIFY(history->salesTree()->isExpanded(model->index(0, 0)));
    QStringList details;
    // The children are a heading row, one row for each line of the sale, then the totals.
    for (int row = 0; row < model->rowCount(model->index(0, 0)); ++row)
        details.append(detailRow(model, 0, row));
    QCOMPARE(details, (QStringList{
                          QStringLiteral("Product | Qty | Rate | Total"),
                          QStringLiteral("Kota Blue [18x18 • Orbit Ceramics] | 2 pcs [(31.50 sq.ft)] | ₹600.00 | ₹1,200.00"),
                          QStringLiteral(" |  | Subtotal | ₹1,200.00"),
                          QStringLiteral(" |  | Tax | +₹216.00"),
                          QStringLiteral(" |  | Discount | -₹16.00"),
                          QStringLiteral(" |  | Total | ₹1,400.00"),
                      }));

    // A click on the other sale opens it and closes the first.
    const QRect second = history->salesTree()->visualRect(model->index(model->rowCount() - 1, 0));
    // The position was measured with the first sale open, so it allows for the detail rows that
    // lie between the two sales.
    QTest::mouseClick(history->salesTree()->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(model->openRow(), 1);
    // Closing a sale takes its detail rows out of the model; they are not just folded away.
    QCOMPARE(model->rowCount(model->index(0, 0)), 0);
    QStringList olderDetails;
    for (int row = 0; row < model->rowCount(model->index(1, 0)); ++row)
        olderDetails.append(detailRow(model, 1, row));
    // This sale has no tax and no discount, so those two rows are missing. Its line has no unit
    // and reads "4 units".
    QCOMPARE(olderDetails, (QStringList{QStringLiteral("Product | Qty | Rate | Total"),
                                        QStringLiteral("Adhesive | 4 units | ₹250.00 | ₹1,000.00"),
                                        QStringLiteral(" |  | Subtotal | ₹1,000.00"),
                                        QStringLiteral(" |  | Total | ₹1,000.00")}));
    // Clicking it again closes it.
    const QRect again = history->salesTree()->visualRect(model->index(1, 0));
    // The first sale has closed and this one has moved up, so its position was measured again
    // before the click.
    QTest::mouseClick(history->salesTree()->viewport(), Qt::LeftButton, {}, again.center());
    // -1 means that no sale is open.
    QCOMPARE(model->openRow(), -1);

    // A change made elsewhere (a sale paid) shows on the open page.
    history->toggleSale(0);
    // Written straight to the tables, which tells no widget anything; the page can learn of it
    // only through the ChangeHub record below.
    executeNonQuery(QStringLiteral("UPDATE sales SET payment_status = 'PAID' WHERE id = ?"), {newer});
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = 0 WHERE id = ?"), {patel});
    ChangeHub::instance().record(DataKind::Sales | DataKind::Customers);
    // The page reloads through the event loop, so the first check is repeated until the new state
    // appears. The later ones can then compare at once.
    QTRY_COMPARE(history->balanceStateLabel()->text(), QStringLiteral("Paid"));
    QCOMPARE(model->index(0, CustomerHistoryModel::Fourth).data().toString(), QStringLiteral("PAID"));
    // The sale opened before the change is still open after the reload, so the user does not lose
    // the place.
    QCOMPARE(model->openRow(), 0);
}

void CustomersViewTest::collectFromTheListAndThePage()
{
    // Owes 1,500: bills of 500 (older) and 700, and 300 that no bill explains.
    const Account mehta = account(1500, {500, 700});
    auto view = makeView();
    // The view is given no fixed clock, so the expected date is taken from the real one, in UTC
    // like the stored payment dates.
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);

    // F6 on the customer's row opens the dialog; 600 and Enter collect it.
    view->table()->setFocus();
    view->table()->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view->table(), Qt::Key_F6);
    PaymentDialog *dialog = view->paymentDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->title(), QStringLiteral("Collect Payment - Mehta Builders"));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->amountInput()->lineEdit());
    // Typed into whatever has the focus, which the line before has shown to be the amount field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("600"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // 600 fills the older bill's 500 and puts 100 on the next. The method was not touched, so CASH
    // is the dialog's starting choice.
    QCOMPARE(paymentRows(), (QStringList{QStringLiteral("%1 500 CASH - %2").arg(mehta.bills.at(0)).arg(today),
                                         QStringLiteral("%1 100 CASH - %2").arg(mehta.bills.at(1)).arg(today)}));
    QCOMPARE(balanceOf(mehta.customer), 900.0);
    QCOMPARE(m_notifier.successes(), QStringList{QStringLiteral("₹600.00 collected and applied to 2 item(s)")});
    // Compared without waiting: the list must show 1500 - 600 = 900 as soon as the dialog has
    // closed.
    QCOMPARE(rows(view->table()), QStringList{QStringLiteral("Mehta Builders |  |  | ₹900.00")});

    // From the customer's page, the rest: the header follows the payment at once.
    QTest::keyClick(view->table(), Qt::Key_Return);
    CustomerHistory *history = view->history();
    QVERIFY(view->isHistoryShown());
    QCOMPARE(history->balanceLabel()->text(), QStringLiteral("₹900.00"));
    QVERIFY(history->collectButton()->isVisible());
    // The same key works on the page and opens the same dialog object as in the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(dialog->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), dialog->amountInput()->lineEdit());
    // Alt+F fills in everything still owed: 600 left on the second bill and the opening 300 make
    // 900.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(dialog->amountInput()->text(), QStringLiteral("900"));
    QTest::keyClick(dialog->amountInput()->lineEdit(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // Compared with an exact zero, so the two collections together may leave no remainder.
    QCOMPARE(balanceOf(mehta.customer), 0.0);
    QCOMPARE(billStates(mehta.bills), (QStringList{QStringLiteral("500 0 PAID -"), QStringLiteral("700 0 PAID -")}));
    QCOMPARE(history->balanceLabel()->text(), QStringLiteral("₹0.00"));
    QCOMPARE(history->balanceStateLabel()->text(), QStringLiteral("Paid"));
    // With nothing left to collect the button disappears, although the page was opened while it
    // was offered.
    QVERIFY(!history->collectButton()->isVisible());
    // The sales list on the page is reloaded with the header: the newest bill, open a moment ago,
    // now reads PAID.
    QCOMPARE(history->model()->index(0, CustomerHistoryModel::Fourth).data().toString(), QStringLiteral("PAID"));
}

STONEWICK_GUI_TEST_MAIN(CustomersViewTest)
#include "tst_CustomersView.moc"
