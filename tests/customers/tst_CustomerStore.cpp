// Customers: phone numbers shared with active customers, opening balances with their sign,
// partial updates, soft deletion and signed balance changes.
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "customers/CustomerStore.h"

namespace {

// Tests of CustomerStore against a scratch database, covering its writes, its list in memory and
// the messages it sends. Each test creates customers through the store, clears the recorded
// messages where they would blur the result, makes the change under test, then reads back through
// the list, by id or by SQL. The list is read straight after a write without a reload, so the
// store has to keep it current. It is sorted by name, and the tests lean on that when they pick
// first() or last().
NewCustomer customer(const QString &name, const QString &phone, double balance = 0)
{
    NewCustomer record;
    record.name = name;
    record.phone = phone;
    record.balance = balance;
    return record;
}

} // namespace

class CustomerStoreTest : public QObject
{
    Q_OBJECT

public:
    explicit CustomerStoreTest(TestEnvironment &) {}

private Q_SLOTS:
    void phoneSharedWithActiveCustomerIsRefused_data();
    void phoneSharedWithActiveCustomerIsRefused();
    void createStoresTrimmedPhoneAndSignedBalance();
    void updateChangesGivenFieldsAndNeverTheCheck();
    void deletedCustomersLeaveTheListAndKeepHistory();
    void balanceChangesAreAddedToTheStoredValue();
    void stateIsKeptAndFollowsTheGstin_data();
    void stateIsKeptAndFollowsTheGstin();
};

// The first customer's phone, whether that customer is deleted, and the second one's phone decide
// whether the second is accepted.
void CustomerStoreTest::phoneSharedWithActiveCustomerIsRefused_data()
{
    QTest::addColumn<QString>("existingPhone");
    QTest::addColumn<bool>("existingDeleted");
    QTest::addColumn<QString>("newPhone");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same phone") << QStringLiteral("9876543210") << false << QStringLiteral("9876543210") << false;
    QTest::newRow("same phone with blanks around")
        << QStringLiteral("9876543210") << false << QStringLiteral("  9876543210 ") << false;
    // A deleted customer frees the number, because the comparison looks at active customers.
    QTest::newRow("same phone of a deleted customer")
        << QStringLiteral("9876543210") << true << QStringLiteral("9876543210") << true;
    QTest::newRow("another phone") << QStringLiteral("9876543210") << false << QStringLiteral("9876543211") << true;
    // Two customers without a phone must be able to exist side by side, so an empty phone is not a
    // duplicate of another.
    QTest::newRow("no phone is never compared") << QString() << false << QString() << true;
    QTest::newRow("only blanks is no phone") << QString() << false << QStringLiteral("   ") << true;
}

void CustomerStoreTest::phoneSharedWithActiveCustomerIsRefused()
{
    QFETCH(QString, existingPhone);
    QFETCH(bool, existingDeleted);
    QFETCH(QString, newPhone);
    QFETCH(bool, accepted);
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    store.createCustomer(customer(QStringLiteral("Ramesh"), existingPhone));
    if (existingDeleted)
        store.deleteCustomer(store.customers().first().id);
    // Drops the messages from setting up the first customer, so that the ones below belong to the
    // second.
    notifier.clear();

    const QString error = errorOf([&] { store.createCustomer(customer(QStringLiteral("Suresh"), newPhone)); });

    if (accepted) {
        QVERIFY(error.isEmpty());
        QCOMPARE(notifier.all(), QStringList{QStringLiteral("Customer created successfully")});
    } else {
        // The error and the notice are worded differently, and exactly one notice is expected.
        QCOMPARE(error, QStringLiteral("Phone number already exists"));
        QCOMPARE(notifier.all(), QStringList{QStringLiteral("A customer with this phone number already exists")});
    }
    // The count is 0 or 1, so as a bool it says whether the second customer was written.
    QCOMPARE(
        executeQuery(QStringLiteral("SELECT COUNT(*) FROM customers WHERE name = 'Suresh'")).first().first().toBool(),
        accepted);
}

void CustomerStoreTest::createStoresTrimmedPhoneAndSignedBalance()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    NewCustomer record = customer(QStringLiteral("Mehta Builders"), QStringLiteral(" +91-9876543210 "), -500);
    // The check character is genuine, as the store would refuse another: the first 14 characters
    // sum to 136, 136 mod 36 is 28, and 36 - 28 = 8.
    record.gstin = QStringLiteral("24AAAAA0000A1Z8");
    store.createCustomer(record);
    store.createCustomer(customer(QStringLiteral("Anil"), QString(), 1250.75));

    QCOMPARE(store.customers().size(), 2);
    // Anil was created second and still comes first.
    QCOMPARE(store.customers().first().name, QStringLiteral("Anil")); // by name
    const Customer &mehta = store.customers().last();
    // The outer blanks go, while +91 and the dash stay as typed.
    QCOMPARE(mehta.phone, QStringLiteral("+91-9876543210"));
    QCOMPARE(mehta.balance, -500.0);
    QCOMPARE(mehta.gstin, QStringLiteral("24AAAAA0000A1Z8"));
    // A field that was not given is stored as NULL, not as an empty text. The update test below
    // shows the other case.
    QVERIFY(mehta.email.isNull());
    QVERIFY(store.customers().first().phone.isNull());
    QCOMPARE(store.customers().first().balance, 1250.75);
}

void CustomerStoreTest::updateChangesGivenFieldsAndNeverTheCheck()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    store.createCustomer(customer(QStringLiteral("Ramesh"), QStringLiteral("9000000001"), 300));
    store.createCustomer(customer(QStringLiteral("Suresh"), QStringLiteral("9000000002")));
    // Suresh is last by name. The id is taken now because the edits below are made by id.
    const qint64 suresh = store.customers().last().id;
    notifier.clear();

    // Only fields with a value are written; an edit to another customer's phone is accepted.
    store.updateCustomer(suresh, {{QStringLiteral("phone"), QStringLiteral("9000000001")},
                                  {QStringLiteral("email"), QStringLiteral("")},
                                  {QStringLiteral("address"), QVariant()}});
    std::optional<Customer> read = store.getCustomerById(suresh);
    QCOMPARE(read->phone, QStringLiteral("9000000001"));
    QCOMPARE(read->email, QStringLiteral(""));
    // QCOMPARE treats null and empty strings as equal, so this separate check is what proves that
    // an empty text was stored.
    QVERIFY(!read->email.isNull());
    QCOMPARE(read->name, QStringLiteral("Suresh"));
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Customer updated successfully")});

    // Nothing given: nothing written, nothing said.
    notifier.clear();
    store.updateCustomer(suresh, {{QStringLiteral("name"), QVariant()}});
    QVERIFY(notifier.all().isEmpty());

    // Unlike the bare QVariant above, one holding a null QString counts as given. The name cannot
    // be cleared this way, so the edit fails with a notice instead of being passed over.
    QVERIFY(!errorOf([&] { store.updateCustomer(suresh, {{QStringLiteral("name"), QVariant(QString())}}); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to update customer")});
    // An unknown id gives an empty optional, so callers must test it before reading.
    QVERIFY(!store.getCustomerById(999));
}

void CustomerStoreTest::deletedCustomersLeaveTheListAndKeepHistory()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    store.createCustomer(customer(QStringLiteral("Ramesh"), QString()));
    const qint64 id = store.customers().first().id;
    // A sale that points to the customer is the history which the deletion must not break.
    executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, customer_id, total) VALUES ('1', ?, 100)"),
                    {id});
    notifier.clear();

    store.deleteCustomer(id);

    QVERIFY(store.customers().isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Customer deleted successfully")});
    // The sale keeps its customer_id, neither removed nor set to NULL.
    QCOMPARE(executeQuery(QStringLiteral("SELECT customer_id FROM sales")).first().first().toLongLong(), id);
    // The row is still found by id, marked inactive, so old sales can show whose they were.
    QVERIFY(!store.getCustomerById(id)->active);
}

void CustomerStoreTest::balanceChangesAreAddedToTheStoredValue()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    store.createCustomer(customer(QStringLiteral("Ramesh"), QString(), 1000));
    const qint64 id = store.customers().first().id;
    notifier.clear();

    // Each amount is a signed change: 1000 - 1200.5 + 0.25 = -200.25. If the calls replaced the
    // balance, 0.25 would be left.
    store.updateCustomerBalance(id, -1200.5);
    store.updateCustomerBalance(id, 0.25);

    QCOMPARE(store.customers().first().balance, -200.25);
    // Balance changes are silent, unlike creating, editing and deleting.
    QVERIFY(notifier.all().isEmpty());
}

// The last test is defined below this macro, which works because the class above already declares
// it.
STONEWICK_TEST_MAIN(CustomerStoreTest)
#include "tst_CustomerStore.moc"

void CustomerStoreTest::stateIsKeptAndFollowsTheGstin_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("gstin");
    // A mark of its own is needed for refusal, since an empty text is a valid result: no state
    // chosen.
    QTest::addColumn<QString>("stored"); // "!" when refused
    QTest::newRow("chosen, no GSTIN") << QStringLiteral("27") << QString() << QStringLiteral("27");
    QTest::newRow("not chosen") << QString() << QString() << QString();
    QTest::newRow("blank around the code") << QStringLiteral(" 24 ") << QString() << QStringLiteral("24");
    // The first two digits of a GSTIN are its state code, here 27.
    QTest::newRow("not chosen, the GSTIN names it")
        << QString() << QStringLiteral("27AAPFU0939F1ZV") << QStringLiteral("27");
    // The two disagree, 24 against 27, and the customer is accepted with the GSTIN's state instead
    // of being refused.
    QTest::newRow("another state beside a GSTIN gives way to it")
        << QStringLiteral("24") << QStringLiteral("27AAPFU0939F1ZV") << QStringLiteral("27");
    QTest::newRow("no such state") << QStringLiteral("99") << QString() << QStringLiteral("!");
}

// Created and updated the same way: what is stored is read back by the list and by id.
void CustomerStoreTest::stateIsKeptAndFollowsTheGstin()
{
    QFETCH(QString, state);
    QFETCH(QString, gstin);
    QFETCH(QString, stored);
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    NewCustomer record = customer(QStringLiteral("Patel Tiles"), QString());
    record.stateCode = state;
    record.gstin = gstin;
    const QString created = errorOf([&] { store.createCustomer(record); });
    QCOMPARE(created.isEmpty(), stored != QLatin1String("!"));

    // Shah sorts after Patel, and is alone when Patel was refused, so last() is the right customer
    // in both cases.
    store.createCustomer(customer(QStringLiteral("Shah Marble"), QString()));
    const qint64 shah = store.customers().last().id;
    const QString updated = errorOf([&] {
        // State and GSTIN go in one edit, so the GSTIN's precedence is tested on updates as it is
        // on creation.
        store.updateCustomer(shah, {{QStringLiteral("state_code"), state}, {QStringLiteral("gstin"), gstin}});
    });
    QCOMPARE(updated.isEmpty(), stored != QLatin1String("!"));
    if (stored == QLatin1String("!")) {
        // The refused edit must leave Shah without a state, as created.
        QVERIFY(store.getCustomerById(shah)->stateCode.isEmpty());
        return;
    }
    // first() is Patel, the created customer read from the list; the next line reads Shah, the
    // updated one, by id.
    QCOMPARE(store.customers().first().stateCode, stored);
    QCOMPARE(store.getCustomerById(shah)->stateCode, stored);
}
