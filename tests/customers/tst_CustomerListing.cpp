// The customers list in memory: what a search keeps and the four orders.
#include "TestEnvironment.h"

#include "customers/CustomerListing.h"

namespace {

// Tests of the in-memory customers list, which need no database. The helpers build five customers
// whose names, balances and phones are picked to collide, and read the visible rows back as a list
// of ids. Each test hands customers, a search text or a sort to a CustomerListing and compares
// those ids in order. The setters may come in either order, and the last test relies on search and
// sort outliving a change of customers.
Customer customer(qint64 id, const QString &name, double balance, const QString &phone = {},
                  const QString &email = {})
{
    Customer made;
    made.id = id;
    made.name = name;
    made.balance = balance;
    made.phone = phone;
    made.email = email;
    return made;
}

// Ids follow the order of insertion, which matches none of the expected orders, so a listing that
// forgot to sort would fail.
QList<Customer> shop()
{
    return {
        customer(1, QStringLiteral("patel 10"), 1500, QStringLiteral("9825012345"), QStringLiteral("p10@Mail.com")),
        customer(2, QStringLiteral("Patel 2"), -500),
        customer(3, QStringLiteral("Amit Shah"), 0.004, QStringLiteral("98250 99999")),
        customer(4, QStringLiteral("ભાવેશ સોલંકી"), 250, {}, QStringLiteral("bhavesh@example.in")),
        customer(5, QStringLiteral("Zeel Tiles"), 0),
    };
}

// Reads through count() and at(), the way a view would, so both the filter and the order show in
// the result.
QList<qint64> shownIds(const CustomerListing &listing)
{
    QList<qint64> ids;
    for (int row = 0; row < listing.count(); ++row)
        ids.append(listing.at(row)->id);
    return ids;
}

} // namespace

class CustomerListingTest : public QObject
{
    Q_OBJECT

public:
    explicit CustomerListingTest(TestEnvironment &) {}

private Q_SLOTS:
    void search_data();
    void search();
    void sorts_data();
    void sorts();
    void searchKeepsTheOrder();
};

void CustomerListingTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("shown");
    // No sort is set in this test, so the rows also fix the default order, name A-Z.
    QTest::newRow("empty keeps everyone") << QString() << QList<qint64>{3, 2, 1, 5, 4};
    QTest::newRow("part of a name, any case") << QStringLiteral("PATEL") << QList<qint64>{2, 1};
    // Amit's phone is stored as "98250 99999" and does not contain this run of digits; 9825012345
    // does.
    QTest::newRow("part of a phone") << QStringLiteral("250123") << QList<qint64>{1};
    QTest::newRow("phone as stored, with its blank") << QStringLiteral("98250 9") << QList<qint64>{3};
    QTest::newRow("part of an e-mail, any case") << QStringLiteral("p10@mail") << QList<qint64>{1};
    QTest::newRow("gujarati name") << QStringLiteral("સોલંકી") << QList<qint64>{4};
    QTest::newRow("no match") << QStringLiteral("granite") << QList<qint64>{};
    // The three texts are searched one by one: a search never matches across the end of one.
    QTest::newRow("not across name and phone") << QStringLiteral("10982") << QList<qint64>{};
}

void CustomerListingTest::search()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, shown);
    CustomerListing listing;
    listing.setCustomers(shop());
    listing.setSearch(text);
    QCOMPARE(shownIds(listing), shown);
}

void CustomerListingTest::sorts_data()
{
    QTest::addColumn<CustomerListing::Sort>("sort");
    QTest::addColumn<QList<qint64>>("shown");
    // Names as people read them: "Patel 2" before "patel 10", whatever the case; scripts after Latin.
    QTest::newRow("name A-Z") << CustomerListing::Sort::NameAscending << QList<qint64>{3, 2, 1, 5, 4};
    QTest::newRow("name Z-A") << CustomerListing::Sort::NameDescending << QList<qint64>{4, 5, 1, 2, 3};
    // Dust counts as settled: Amit (0.004) ties Zeel (0) and the tie goes by name.
    QTest::newRow("balance high-low") << CustomerListing::Sort::BalanceHighLow << QList<qint64>{1, 4, 3, 5, 2};
    // Not the reverse of the row above: tied customers stay A-Z in both directions. This row
    // proves the tie, since by plain value Zeel (0) would come before Amit (0.004).
    QTest::newRow("balance low-high") << CustomerListing::Sort::BalanceLowHigh << QList<qint64>{2, 3, 5, 4, 1};
}

void CustomerListingTest::sorts()
{
    QFETCH(CustomerListing::Sort, sort);
    QFETCH(QList<qint64>, shown);
    CustomerListing listing;
    listing.setCustomers(shop());
    listing.setSort(sort);
    QCOMPARE(shownIds(listing), shown);
    QCOMPARE(listing.rowOf(shown.first()), 0);
    // An id that is not in the list gives -1, not row 0.
    QCOMPARE(listing.rowOf(99), -1);
}

void CustomerListingTest::searchKeepsTheOrder()
{
    CustomerListing listing;
    // Sort and search are set while the list is still empty and must apply once the customers
    // arrive.
    listing.setSort(CustomerListing::Sort::BalanceHighLow);
    listing.setSearch(QStringLiteral("patel"));
    listing.setCustomers(shop());
    // The extra brackets keep the macro from splitting the braced list at its comma.
    QCOMPARE(shownIds(listing), (QList<qint64>{1, 2}));
    // New customers (a reload) are searched and sorted as the screen stands.
    QList<Customer> more = shop();
    // With 9000 it has the highest balance and its name matches, so it must move to the front
    // although it was appended last.
    more.append(customer(6, QStringLiteral("Patel Marbles"), 9000));
    listing.setCustomers(more);
    QCOMPARE(shownIds(listing), (QList<qint64>{6, 1, 2}));
    // Three rows are shown, so index 3 is the first past the end and gives an empty result.
    QVERIFY(!listing.at(3));
}

STONEWICK_TEST_MAIN(CustomerListingTest)
#include "tst_CustomerListing.moc"
