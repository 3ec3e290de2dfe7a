// The pending-debts screen through its real widgets: who owes and the figures from stored balances,
// the WhatsApp reminder in the chosen language with the shop's name, and the phone dialog.
#include "TestEnvironment.h"
#include "support/CustomerAccounts.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ChangeHub.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ViewHeader.h"
#include "customers/ui/PaymentDialog.h"
#include "customers/ui/PendingDebtsModel.h"
#include "customers/ui/PendingDebtsView.h"
#include "customers/ui/PhoneDialog.h"
#include "main/LinkOpener.h"
#include "main/TemporaryKeyValueStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QUrlQuery>

namespace {

// An empty phone or address is bound as NULL, not as an empty string, so such a customer has no
// phone in the database's sense. Returns the new row's id, for tests that update or read the same
// customer later.
qint64 addCustomer(const QString &name, double balance, const QString &phone = {}, const QString &address = {})
{
    return executeNonQuery(
               QStringLiteral("INSERT INTO customers (name, phone, address, balance) VALUES (?, ?, ?, ?)"),
               {name, phone.isEmpty() ? QVariant() : QVariant(phone), address.isEmpty() ? QVariant() : QVariant(address),
                balance})
        .lastInsertId;
}

// The table's rows as "name [address] | phone | amount".
QStringList rows(const QTableView *table)
{
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QString name = model->index(row, PendingDebtsModel::CustomerColumn).data().toString();
        // The address has no column of its own. It sits under a separate role on the customer
        // cell, so it is read there and put in brackets to keep a row on one comparable line.
        const QString address =
            model->index(row, PendingDebtsModel::CustomerColumn).data(PendingDebtsModel::SecondLineRole).toString();
        if (!address.isEmpty())
            name += QStringLiteral(" [") + address + QLatin1Char(']');
        // The display texts are joined as shown, so comparing rows also checks the rupee format
        // and the "No phone" placeholder.
        texts.append(QStringList{name, model->index(row, PendingDebtsModel::Phone).data().toString(),
                                 model->index(row, PendingDebtsModel::PendingAmount).data().toString()}
                         .join(QStringLiteral(" | ")));
    }
    return texts;
}

} // namespace

class PendingDebtsViewTest : public QObject
{
    Q_OBJECT

public:
    explicit PendingDebtsViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void cleanupTestCase();
    void listAndFigures();
    void nobodyOwes();
    void reminder_data();
    void reminder();
    void reminderNeedsAPhone();
    void phoneDialog_data();
    void phoneDialog();
    void phoneDialogKeepsTheNumberWhenSavingFails();
    void collectInFull();

private:
    // Customers are best inserted before this call. Rows changed by plain SQL afterwards reach the
    // view through ChangeHub, as listAndFigures does.
    std::unique_ptr<PendingDebtsView> makeView();

    // Held by pointer so that init can build a new database for the next test. A test's view is a
    // local and is gone before cleanup drops the database.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    // Unlike the notifier and the opened links, this store is not emptied by init, so it is shared
    // by the whole run.
    TemporaryKeyValueStore m_storage;
    // Links the view asked to open, in order, caught by the handler that init installs instead of
    // reaching a browser.
    QList<QUrl> m_opened;
};

// Qt Test runs this before each test function and again for each data row, so no customers,
// messages or links carry over.
void PendingDebtsViewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
    m_opened.clear();
    // The handler is static state of LinkOpener, not of this object. Returning true reports the
    // link as opened. Setting it here also undoes the failing handler that reminderNeedsAPhone
    // leaves behind.
    LinkOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
}

void PendingDebtsViewTest::cleanup()
{
    // Emptying the pointer here means the next init builds its database after the old one is gone.
    // Assigning over a live one would construct the new database first.
    m_database.reset();
}

void PendingDebtsViewTest::cleanupTestCase()
{
    // The handler from init captures this test object. Replacing it with one that captures nothing
    // leaves no pointer to the object once it is destroyed.
    LinkOpener::setHandler([](const QUrl &) { return false; });
}

std::unique_ptr<PendingDebtsView> PendingDebtsViewTest::makeView()
{
    auto view = std::make_unique<PendingDebtsView>(ViewContext{m_notifier, m_storage, m_storage});
    view->resize(1200, 800);
    view->show();
    // QApplication::focusWidget reports a widget of the active window, so the focus checks in
    // phoneDialog and collectInFull depend on this.
    QApplication::setActiveWindow(view.get());
    return view;
}

void PendingDebtsViewTest::listAndFigures()
{
    addCustomer(QStringLiteral("Shah Builders"), 300, QStringLiteral("9825000002"));
    addCustomer(QStringLiteral("Patel Tiles"), 1500.5, {}, QStringLiteral("Vatva, Ahmedabad"));
    // Under half a paisa, which shows as ₹0.00. The customer must not be listed, and the expected
    // count of 2 shows that it is not counted either.
    addCustomer(QStringLiteral("Settled by arithmetic"), 0.004, QStringLiteral("9825000003"));
    // A negative balance is money the shop holds. Netting it off would give 1,300.50 instead of
    // the expected 1,800.50.
    addCustomer(QStringLiteral("Advance holder"), -500);
    // Deletion here means active = 0. The row and its 9000 stay in the table, so the view has to
    // filter on the flag.
    const qint64 gone = addCustomer(QStringLiteral("Deleted debtor"), 9000);
    executeNonQuery(QStringLiteral("UPDATE customers SET active = 0 WHERE id = ?"), {gone});
    auto view = makeView();
    QCOMPARE(view->header()->title(), QStringLiteral("Pending Debts"));
    QCOMPARE(view->header()->subtitle(), QStringLiteral("Customers with pending payments"));
    // Shah was inserted first but is expected second, so the list does not simply follow insertion
    // order.
    QCOMPARE(rows(view->table()), (QStringList{QStringLiteral("Patel Tiles [Vatva, Ahmedabad] | No phone | ₹1,500.50"),
                                               QStringLiteral("Shah Builders | 9825000002 | ₹300.00")}));
    // 1500.50 + 300 = 1800.50, and over two debtors that averages 900.25.
    QCOMPARE(view->totalPendingLabel()->text(), QStringLiteral("₹1,800.50"));
    QCOMPARE(view->debtorCountLabel()->text(), QStringLiteral("2"));
    QCOMPARE(view->averageDebtLabel()->text(), QStringLiteral("₹900.25"));
    QVERIFY(!view->emptyLabel()->isVisible());
    QVERIFY(!view->walkInUnpaidLabel()->isVisible());

    // A payment made elsewhere shows at once: the list and the figures follow the stored balances.
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = 0 WHERE name = 'Patel Tiles'"));
    // Plain SQL tells the view nothing, so the change has to be announced by hand. The refresh may
    // come later through the event loop, hence the retrying comparison that follows.
    ChangeHub::instance().record(DataKind::Customers);
    QTRY_COMPARE(rows(view->table()), QStringList{QStringLiteral("Shah Builders | 9825000002 | ₹300.00")});
    QCOMPARE(view->totalPendingLabel()->text(), QStringLiteral("₹300.00"));
    QCOMPARE(view->averageDebtLabel()->text(), QStringLiteral("₹300.00"));

    // Money left on walk-in bills is told apart, never added to what customers owe.
    executeNonQuery(
        QStringLiteral("INSERT INTO sales (invoice_number, sale_date, total, paid, balance, payment_status) "
                       "VALUES ('walking-12345', '2026-03-01T00:00:00.000Z', 1000, 400, 600, 'PARTIAL')"));
    // The bill names no customer and leaves 1000 - 400 = 600 unpaid. It is announced as a sales
    // change, so the view must react to that kind as well as to customers.
    ChangeHub::instance().record(DataKind::Sales);
    QTRY_VERIFY(view->walkInUnpaidLabel()->isVisible());
    QCOMPARE(view->walkInUnpaidLabel()->text(),
             QStringLiteral("Not in the total: ₹600.00 unpaid on 1 walk-in bill(s), which no customer account holds."));
    // Adding the walk-in bill would have made this ₹900.00.
    QCOMPARE(view->totalPendingLabel()->text(), QStringLiteral("₹300.00"));
}

void PendingDebtsViewTest::nobodyOwes()
{
    addCustomer(QStringLiteral("Advance holder"), -500, QStringLiteral("9825000002"));
    auto view = makeView();
    QVERIFY(view->emptyLabel()->isVisible());
    QCOMPARE(view->emptyLabel()->text(), QStringLiteral("No customers with pending debts"));
    QVERIFY(!view->table()->isVisible());
    QCOMPARE(view->totalPendingLabel()->text(), QStringLiteral("₹0.00"));
    QCOMPARE(view->debtorCountLabel()->text(), QStringLiteral("0"));
    // With no debtors the average would be zero divided by zero, and it has to read as ₹0.00.
    QCOMPARE(view->averageDebtLabel()->text(), QStringLiteral("₹0.00"));
}

void PendingDebtsViewTest::reminder_data()
{
    QTest::addColumn<QString>("shopName");
    QTest::addColumn<bool>("hindi");
    QTest::addColumn<QString>("message");
    // With no shop name, a generic phrase in the message's own language stands in both places
    // where the name would go: the opening sentence and the signature. The asterisks are
    // WhatsApp's marks for bold.
    QTest::newRow("gujarati, the default, without a shop name")
        << QString() << false
        << QStringLiteral("Shah Builders,\n\nઆ *અમારો વ્યવસાય* તરફથી તમારી બાકી ચુકવણી *₹12,300.50* ની યાદ અપાવવા "
                          "માટેનો સંદેશ છે.\n\nકૃપા કરીને બાકી રકમ જલદીથી ચૂકવવા વિનંતી છે.\n\nતમારા સહકાર બદલ "
                          "આભાર!\n\nશુભેચ્છા,\nઅમારો વ્યવસાય");
    QTest::newRow("hindi with the shop's name")
        << QStringLiteral("Shree Marble") << true
        << QStringLiteral("Shah Builders,\n\nयह *Shree Marble* की ओर से आपकी बकाया राशि *₹12,300.50* की याद दिलाने "
                          "के लिए संदेश है।\n\nकृपया बकाया राशि जल्द से जल्द चुकाने की कृपा करें।\n\nआपके सहयोग के "
                          "लिए धन्यवाद!\n\nशुभकामनाएं,\nShree Marble");
}

void PendingDebtsViewTest::reminder()
{
    QFETCH(QString, shopName);
    QFETCH(bool, hindi);
    QFETCH(QString, message);
    // A new shop's settings carry a sample name; a shop that cleared it has none.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = ? WHERE id = 1"),
                    {shopName.isEmpty() ? QStringLiteral("") : shopName});
    addCustomer(QStringLiteral("Shah Builders"), 12300.5, QStringLiteral("98250-12345"));
    auto view = makeView();
    QCOMPARE(view->languageBox()->currentText(), QStringLiteral("ગુજરાતી (Gujarati)"));
    if (hindi) {
        // Hindi is expected to be the entry right after Gujarati, so one press of Down selects it.
        view->languageBox()->setFocus();
        QTest::keyClick(view->languageBox(), Qt::Key_Down);
        QCOMPARE(view->languageBox()->currentText(), QStringLiteral("हिंदी (Hindi)"));
    }
    QVERIFY(view->actionsDelegate()->offers(PendingDebtsModel::WhatsAppAction, view->model()->index(0, 0)));
    view->table()->setFocus();
    // The test picks no row itself, so the shortcut has to act on the sole debtor without a click
    // first.
    QTest::keyClick(view->table(), Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(m_opened.size(), 1);
    const QUrl link = m_opened.first();
    QCOMPARE(link.host(), QStringLiteral("wa.me"));
    // The dash is dropped and the country code 91 put in front: 98250-12345 becomes 919825012345.
    QCOMPARE(link.path(), QStringLiteral("/919825012345"));
    // Full decoding turns the percent-encoded line breaks, rupee sign and Indian scripts back into
    // plain text, so the whole message can be compared.
    QCOMPARE(QUrlQuery(link).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
    QVERIFY(m_notifier.errors().isEmpty());
}

void PendingDebtsViewTest::reminderNeedsAPhone()
{
    addCustomer(QStringLiteral("Patel Tiles"), 1500);
    auto view = makeView();
    // Without a phone the reminder is withheld in three ways: the row does not offer it, the link
    // is empty and the shortcut opens nothing. Collecting a payment stays possible.
    QVERIFY(!view->actionsDelegate()->offers(PendingDebtsModel::WhatsAppAction, view->model()->index(0, 0)));
    QVERIFY(view->actionsDelegate()->offers(PendingDebtsModel::CollectAction, view->model()->index(0, 0)));
    QVERIFY(view->reminderLink(0).isEmpty());
    view->table()->setFocus();
    QTest::keyClick(view->table(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(m_opened.isEmpty());

    // A browser that will not open is reported, not passed over.
    executeNonQuery(QStringLiteral("UPDATE customers SET phone = '9825000001'"));
    ChangeHub::instance().record(DataKind::Customers);
    // Wait until the view has the new phone. Calling remindRow sooner could find no link and never
    // reach the failing handler.
    QTRY_VERIFY(!view->reminderLink(0).isEmpty());
    LinkOpener::setHandler([](const QUrl &) { return false; });
    view->remindRow(0);
    QCOMPARE(m_notifier.errors(),
             QStringList{QStringLiteral("WhatsApp could not be opened. Check that a web browser is set as the default.")});
}

void PendingDebtsViewTest::phoneDialog_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    // A null variant means the phone column must end up NULL.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("title");
    QTest::newRow("added, blanks trimmed") << QString() << QStringLiteral("  9825012345 ") << QVariant(QStringLiteral("9825012345"))
                                           << QStringLiteral("Add Phone");
    QTest::newRow("changed") << QStringLiteral("9825000001") << QStringLiteral("+91 98250 77777")
                             << QVariant(QStringLiteral("+91 98250 77777")) << QStringLiteral("Edit Phone");
    // Typing blanks over the number trims to nothing, which is stored as NULL. The row above shows
    // that spaces inside a number are kept.
    QTest::newRow("cleared") << QStringLiteral("9825000001") << QStringLiteral("   ") << QVariant()
                             << QStringLiteral("Edit Phone");
    // No uniqueness check here: another customer's number is accepted.
    QTest::newRow("another customer's number") << QString() << QStringLiteral("9825099999")
                                               << QVariant(QStringLiteral("9825099999")) << QStringLiteral("Add Phone");
}

void PendingDebtsViewTest::phoneDialog()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, title);
    // Owes nothing, so this customer is not listed and Patel Tiles is row 0, yet the number is
    // taken for the duplicate case.
    addCustomer(QStringLiteral("Neighbour"), 0, QStringLiteral("9825099999"));
    const qint64 patel = addCustomer(QStringLiteral("Patel Tiles"), 1500, before);
    auto view = makeView();
    QCOMPARE(view->model()->index(0, PendingDebtsModel::Phone).data(Qt::ToolTipRole).toString(),
             title + QStringLiteral(" (Ctrl+E)"));
    view->table()->setFocus();
    QTest::keyClick(view->table(), Qt::Key_E, Qt::ControlModifier);
    PhoneDialog *dialog = view->phoneDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->title(), title);
    QCOMPARE(dialog->customerLabel()->text(), QStringLiteral("Customer: Patel Tiles"));
    QCOMPARE(dialog->phoneInput()->text(), before);
    QCOMPARE(dialog->phoneInput()->lineEdit()->placeholderText(), QStringLiteral("Enter phone number..."));
    QCOMPARE(dialog->hintLabel()->text(), QStringLiteral("Format: 10 digit mobile number (e.g., 9876543210)"));
    // Typing must wait for the focus, since the old number is replaced through the selection and
    // is not cleared by the test.
    QTRY_COMPARE(QApplication::focusWidget(), dialog->phoneInput()->lineEdit());
    // The number is selected: typing replaces it.
    QTest::keyClicks(dialog->phoneInput()->lineEdit(), typed);
    QTest::keyClick(dialog->phoneInput()->lineEdit(), Qt::Key_Return);

    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_notifier.successes(), (QStringList{QStringLiteral("Customer updated successfully"),
                                                  QStringLiteral("Phone number saved successfully!")}));
    const QVariant now =
        executeQuery(QStringLiteral("SELECT phone FROM customers WHERE id = ?"), {patel}).first().first();
    // Compared separately because a null variant also converts to an empty string, which would let
    // a stored '' pass for NULL.
    QCOMPARE(now.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(now.toString(), stored.toString());
    QTRY_COMPARE(view->model()->customerAt(0)->phone, stored.toString());
}

void PendingDebtsViewTest::phoneDialogKeepsTheNumberWhenSavingFails()
{
    addCustomer(QStringLiteral("Patel Tiles"), 1500);
    // The trigger makes updates of customers fail while inserts still work. Being TEMP, it belongs
    // to the database connection that creates it, so the save has to run on that same connection
    // to be refused.
    executeNonQuery(QStringLiteral("CREATE TEMP TRIGGER refuse_phone BEFORE UPDATE ON customers "
                                   "BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
    auto view = makeView();
    view->editPhoneRow(0);
    PhoneDialog *dialog = view->phoneDialog();
    dialog->phoneInput()->setText(QStringLiteral("9825012345"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // After a failed save the dialog stays open with the typed number and a usable Save button, so
    // the user can try again without retyping.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->phoneInput()->text(), QStringLiteral("9825012345"));
    QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Save"));
    QVERIFY(dialog->saveButton()->isEnabled());
    QCOMPARE(m_notifier.errors(), (QStringList{QStringLiteral("Failed to update customer"),
                                               QStringLiteral("Failed to update phone number")}));
    QVERIFY(m_notifier.successes().isEmpty());
}

void PendingDebtsViewTest::collectInFull()
{
    // The account owes 1200 over two bills, 500 + 700, which the dialog must list as two.
    const Account mehta = account(1200, {500, 700});
    addCustomer(QStringLiteral("Shah Builders"), 300);
    auto view = makeView();
    QCOMPARE(view->model()->customerAt(0)->id, mehta.customer);
    // Enter on the chosen customer opens the dialog; "Pay Full Amount" and Enter settle the account.
    QTRY_COMPARE(QApplication::focusWidget(), view->table());
    QTest::keyClick(view->table(), Qt::Key_Return);
    PaymentDialog *dialog = view->paymentDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->bills().size(), 2);
    // This button comes first, so that the collect button then takes the whole 1200 and leaves a
    // balance of 0.
    QTest::mouseClick(dialog->payFullButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->collectButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(balanceOf(mehta.customer), 0.0);
    // The list and the figures follow at once: only Shah still owes.
    QCOMPARE(rows(view->table()), QStringList{QStringLiteral("Shah Builders | No phone | ₹300.00")});
    QCOMPARE(view->totalPendingLabel()->text(), QStringLiteral("₹300.00"));
    QCOMPARE(view->debtorCountLabel()->text(), QStringLiteral("1"));
}

// The test class is declared in a .cpp file, so its moc output has to be included below the class
// for Q_OBJECT to link.
STONEWICK_GUI_TEST_MAIN(PendingDebtsViewTest)
#include "tst_PendingDebtsView.moc"
