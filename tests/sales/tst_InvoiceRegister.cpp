// The invoices register over real rows: what a search, a date and the customer type list, the
// counts and the sum beside them, every order in both directions read page by page to the end,
// the heading clicks that choose the order, and a reload after invoices or customers changed.
#include "TestEnvironment.h"
#include "support/ScratchDatabase.h"

#include "app/NaturalOrder.h"
#include "sales/InvoiceRegister.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Returns the new row's id, which the sales refer to. An inactive customer stays in the table with
// active set to 0; the register treats it as deleted and shows "Unknown" instead of its name.
qint64 addCustomer(const QString &name, bool active = true)
{
    return executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone, active) VALUES (?, '9800000000', ?)"),
                           {name, active ? 1 : 0})
        .lastInsertId;
}

// One invoice, its figures consistent with its status; no customer for a walk-in sale.
qint64 addSale(const QString &number, std::optional<qint64> customer, const QString &date, double total,
               const QString &status = QStringLiteral("PENDING"))
{
    // A paid sale is paid in full, a partial one by half, and any other status not at all; the
    // balance is the rest. A PARTIAL sale of 400 is stored with paid 200 and balance 200.
    const double paid = status == QLatin1String("PAID") ? total : status == QLatin1String("PARTIAL") ? total / 2 : 0;
    // A sale without a customer binds an invalid QVariant, which is stored as NULL. That NULL is
    // what makes a row a walk-in sale; the invoice number plays no part in it.
    return executeNonQuery(
               QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, total, subtotal, paid, "
                              "balance, payment_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {number, customer ? QVariant(*customer) : QVariant(), date, total, total, paid, total - paid, status})
        .lastInsertId;
}

// A moment in March 2025 in the stored text form: at(4) gives "2025-03-04T06:30:00.000Z". The day
// is padded to two digits so that comparing the texts also compares the times.
QString at(int day, const QString &time = QStringLiteral("06:30:00.000"))
{
    return QStringLiteral("2025-03-%1T%2Z").arg(day, 2, 10, QLatin1Char('0')).arg(time);
}

// Every row the query matches, read as a view scrolling to the end reads them.
QList<Sale> readAll(InvoiceRegister &invoices)
{
    // The register loads one page at a time, so records() alone holds just what was fetched so
    // far. The empty index is the root, the parent of the rows in a flat list.
    while (invoices.canFetchMore({}))
        invoices.fetchMore({});
    return invoices.records();
}

// Keeps the order of the listing, for tests that check the order itself. Where only the set of
// rows matters, sortedNumbersOf is used instead.
QStringList numbersOf(const QList<Sale> &sales)
{
    QStringList numbers;
    for (const Sale &sale : sales)
        numbers << sale.invoiceNumber;
    return numbers;
}

// Sorts as plain text, not naturally: "10" comes before "2", and digits before "walking-". The
// expected lists compared with this result have to be written in that same order.
QStringList sortedNumbersOf(const QList<Sale> &sales)
{
    QStringList numbers = numbersOf(sales);
    numbers.sort();
    return numbers;
}

// The rows listed (in any order), and the count and sum shown beside them.
void compareListing(InvoiceRegister &invoices, const QStringList &expected, int allCount)
{
    // All pages are read first, because the sum below is taken over the listed rows and must cover
    // each match, not just the first page. A failed QCOMPARE here leaves this helper only; the
    // calling test goes on with its next line.
    const QList<Sale> found = readAll(invoices);
    QCOMPARE(sortedNumbersOf(found), expected);
    QCOMPARE(invoices.matchCount(), int(expected.size()));
    double sum = 0;
    for (const Sale &sale : found)
        sum += sale.total;
    QCOMPARE(invoices.matchTotal(), sum);
    // The count of all invoices ignores the filter, so the caller gives it separately from the
    // expected rows.
    QCOMPARE(invoices.allCount(), allCount);
}

// Sets the three filter fields and leaves the sort key and direction at their defaults. A test
// that needs another order sets it on the returned query.
InvoiceRegisterQuery queryFor(const QString &search, const QString &date = QString(),
                              const QString &type = CustomerType::all)
{
    InvoiceRegisterQuery query;
    query.search = search;
    query.date = date;
    query.customerType = type;
    return query;
}

// A small shop: regular customers, one whose name holds "walk", a deleted one, walk-in sales with
// their own numbers and one numbered like a customer's (a customer deleted long ago leaves those).
struct SmallShop
{
    qint64 ramesh = 0;
    qint64 walker = 0;
    qint64 gone = 0;

    // Inserts rows as it is built, so a ScratchDatabase has to be alive before it. The seven
    // totals add up to 12450, of which 11400 belong to customers and 1050 to walk-in sales;
    // several tests rely on these figures.
    SmallShop()
    {
        ramesh = addCustomer(QStringLiteral("Ramesh Patel"));
        walker = addCustomer(QStringLiteral("Walker Ceramics"));
        gone = addCustomer(QStringLiteral("Gone Traders"), false);
        addSale(QStringLiteral("1"), ramesh, at(1), 1000, QStringLiteral("PAID"));
        addSale(QStringLiteral("2"), walker, at(2), 2000);
        // Belongs to the inactive customer, so this is the one invoice shown as "Unknown". It
        // still counts as a registered customer's sale, since its customer_id is set.
        addSale(QStringLiteral("3"), gone, at(3), 400, QStringLiteral("PARTIAL"));
        addSale(QStringLiteral("10"), ramesh, at(4), 8000);
        // A walk-in sale with an ordinary number: a search for "walk" can find it only through the
        // label, while the next two also match by their numbers.
        addSale(QStringLiteral("21"), std::nullopt, at(5), 50);
        addSale(QStringLiteral("walking-12345"), std::nullopt, at(6), 300, QStringLiteral("PAID"));
        addSale(QStringLiteral("walking-50210"), std::nullopt, at(7), 700, QStringLiteral("PAID"));
    }
};

// The shop used for the orders: more than two pages of invoices, customers whose names only a
// natural order sorts right, a deleted customer, walk-in sales, and many equal dates, totals and
// statuses so that the tie rule decides much of every order.
struct Row
{
    // The id given by the database, needed as the last tie rule when key and date are both equal.
    qint64 id = 0;
    QString number;
    std::optional<qint64> customer;
    // The name the register is expected to show, label included, and not always the one in the
    // customers table. Searching and sorting are checked against this text.
    QString shownName;
    QString date;
    double total = 0;
    QString status;
};

// Fills the database and returns the same sales as plain rows, from which expectedOrder works out
// the answer without asking the register. Everything is derived from i, so each run gives the same
// shop. Sales i and i + 20 get the same day and time, which leaves just twenty different dates.
QList<Row> makeBusyShop(int salesCount)
{
    struct Buyer
    {
        QString name;
        bool active = true;
    };
    // "Patel 2", "patel 3" and "Patel 10" come in this order only if digits compare as numbers and
    // case is ignored; plain text order would put "Patel 10" first and "patel 3" after all the
    // capitals.
    const QList<Buyer> buyers{{QStringLiteral("Patel 10")},       {QStringLiteral("Patel 2")},
                              {QStringLiteral("patel 3")},        {QStringLiteral("Zaveri Marbles")},
                              {QStringLiteral("Amin Stone")},     {QStringLiteral("Gone Traders"), false},
                              {QStringLiteral("Umesh Kota 12")},  {QStringLiteral("Vora Granites")}};
    QList<qint64> ids;
    for (const Buyer &buyer : buyers)
        ids << addCustomer(buyer.name, buyer.active);
    const QStringList statuses{QStringLiteral("PAID"), QStringLiteral("PARTIAL"), QStringLiteral("PENDING")};

    QList<Row> rows;
    // One transaction around all the inserts, as SQLite would otherwise commit each of them by
    // itself, which is far slower over hundreds of rows.
    ScratchDatabase::runScript(QStringLiteral("BEGIN"));
    for (int i = 0; i < salesCount; ++i) {
        Row row;
        // Eight buyers and one extra slot make nine: i = 0 is "Patel 10", i = 7 is "Vora
        // Granites", i = 8 is a walk-in sale, and i = 9 starts over.
        const int buyer = i % (buyers.size() + 1); // the last slot: a walk-in sale
        if (buyer < buyers.size()) {
            row.customer = ids.at(buyer);
            row.shownName = buyers.at(buyer).active ? buyers.at(buyer).name : QStringLiteral("Unknown");
            // Customers' numbers follow i, with gaps where a walk-in sale falls: 8 is followed by
            // 10, since i = 8 takes a walking number.
            row.number = QString::number(i + 1);
        } else {
            row.shownName = QStringLiteral("Walk-in Customer");
            // The result stays within 10000 and 99999, so it has five digits. i = 8 gives 63352 +
            // 10000, "walking-73352". 7919 shares no factor with 90000, so the numbers jump about
            // but do not repeat in a shop of this size.
            row.number = QStringLiteral("walking-%1").arg(10000 + (i * 7919) % 90000, 5, 10, QLatin1Char('0'));
        }
        // Twenty days, two times of day, so many sales share a date to the millisecond.
        row.date = at(1 + (i * 7) % 20, i % 2 ? QStringLiteral("18:45:10.250") : QStringLiteral("06:30:00.000"));
        // Seventeen different totals from 0 to 8000, repeating after 17 sales: i = 1 gives 6500,
        // and so does i = 18.
        row.total = 500.0 * ((i * 13) % 17);
        // The status changes after two sales: i = 0 and 1 are PAID, 2 and 3 PARTIAL, 4 and 5
        // PENDING, then PAID again.
        row.status = statuses.at((i / 2) % 3);
        row.id = addSale(row.number, row.customer, row.date, row.total, row.status);
        rows << row;
    }
    ScratchDatabase::runScript(QStringLiteral("COMMIT"));
    return rows;
}

// Below zero, zero or above zero for the sort key alone, in ascending sense. Direction and ties
// are left to expectedOrder, which has to apply them to the key, the date and the id alike.
int compareKeys(const Row &a, const Row &b, const QString &key)
{
    if (key == RegisterSort::invoiceNumber)
        return NaturalOrder::compare(a.number, b.number);
    if (key == RegisterSort::customer)
        return NaturalOrder::compare(a.shownName, b.shownName);
    if (key == RegisterSort::total)
        return a.total < b.total ? -1 : a.total > b.total ? 1 : 0;
    if (key == RegisterSort::status)
        return a.status.compare(b.status);
    return 0; // the date: decided below, as for every tie
}

// The order the register must give, worked out here from the rows themselves: the key, then the
// sale date, then the id, all in the one direction.
QStringList expectedOrder(QList<Row> rows, const InvoiceRegisterQuery &query)
{
    // The search is trimmed here because the register must ignore spaces around it too. The
    // query's date is not looked at, so this function serves only queries without a date.
    const QString search = query.search.trimmed();
    // Rows is a copy of the caller's list, so erasing and sorting it leaves the original whole for
    // the count of all invoices.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const Row &row) {
                                  if (query.customerType == CustomerType::registered && !row.customer)
                                      return true;
                                  if (query.customerType == CustomerType::walkIn && row.customer)
                                      return true;
                                  // A row stays if either its number or its shown name holds the
                                  // search. For "2", invoice 12 stays by its number and a sale of
                                  // "Patel 2" by its name.
                                  return !search.isEmpty() && !row.number.contains(search, Qt::CaseInsensitive)
                                         && !row.shownName.contains(search, Qt::CaseInsensitive);
                              }),
               rows.end());
    // Ids are unique, so two different rows never compare equal and just one order is right. That
    // is why the tests can compare whole lists although std::sort is not stable.
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        int order = compareKeys(a, b, query.sortKey);
        if (order == 0)
            order = a.date.compare(b.date);
        if (order == 0)
            order = a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
        // The direction turns the complete result round, ties included: when descending, rows with
        // equal keys run from the newest date to the oldest, and equal dates from the highest id
        // down.
        return query.ascending ? order < 0 : order > 0;
    });
    QStringList numbers;
    for (const Row &row : rows)
        numbers << row.number;
    return numbers;
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each row of it. Tests that need rows open a ScratchDatabase of their own and count from nothing,
// so none builds on what an earlier one stored.
class InvoiceRegisterTest : public QObject
{
    Q_OBJECT

public:
    explicit InvoiceRegisterTest(TestEnvironment &) {}

private Q_SLOTS:
    void searchFindsNumbersAndShownNames_data();
    void searchFindsNumbersAndShownNames();
    void labelsAreShownAndSearched();
    void dateFilterTakesTheDayAsStored_data();
    void dateFilterTakesTheDayAsStored();
    void customerTypeFilterCountsAndSums_data();
    void customerTypeFilterCountsAndSums();
    void everyOrderReadsPageByPage_data();
    void everyOrderReadsPageByPage();
    void pagesEndWhereTheRowsEnd_data();
    void pagesEndWhereTheRowsEnd();
    void invoiceNumbersInNaturalOrder_data();
    void invoiceNumbersInNaturalOrder();
    void headingClickChoosesTheOrder_data();
    void headingClickChoosesTheOrder();
    void reloadShowsChangedRows();
    void equalNamesMixByDate_data();
    void equalNamesMixByDate();
    void newLabelsAreCountedAgain();
    void firstQueryCountsAllInvoices();
    void invoiceOfAMissingCustomerRowIsUnknownEverywhere();
};

void InvoiceRegisterTest::searchFindsNumbersAndShownNames_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    // Invoice 2 is here because its customer is "Walker Ceramics", and 21 because of its label
    // "Walk-in Customer".
    QTest::newRow("walk: walk-in label, walking numbers, a name holding it")
        << QStringLiteral("walk")
        << QStringList{QStringLiteral("2"), QStringLiteral("21"), QStringLiteral("walking-12345"),
                       QStringLiteral("walking-50210")};
    // The numbers "walking-…" do not hold "walk-in", so all three rows are found by their label.
    // "Walker Ceramics" must stay out.
    QTest::newRow("the walk-in label alone, in capitals")
        << QStringLiteral("WALK-IN")
        << QStringList{QStringLiteral("21"), QStringLiteral("walking-12345"), QStringLiteral("walking-50210")};
    QTest::newRow("a customer's name in another case") << QStringLiteral("rAMESH pATEL")
                                                       << QStringList{QStringLiteral("1"), QStringLiteral("10")};
    QTest::newRow("a piece of a name, spaces around it") << QStringLiteral("  patel ")
                                                        << QStringList{QStringLiteral("1"), QStringLiteral("10")};
    // The customers' phone numbers are full of zeros and totals such as 2000 hold them too, yet
    // invoice 2 is not expected: neither phone nor total is searched.
    QTest::newRow("a piece of invoice numbers")
        << QStringLiteral("0") << QStringList{QStringLiteral("10"), QStringLiteral("walking-50210")};
    QTest::newRow("a number in capitals") << QStringLiteral("WALKING-5")
                                          << QStringList{QStringLiteral("walking-50210")};
    QTest::newRow("a deleted customer is Unknown") << QStringLiteral("unk") << QStringList{QStringLiteral("3")};
    // The old name is still in the customers table, so a search over the stored name instead of
    // the shown one would wrongly find invoice 3.
    QTest::newRow("a deleted customer's old name finds nothing") << QStringLiteral("gone") << QStringList{};
    // As wildcards these would match "walking-12345" (g-1) and "12345" (1…5).
    QTest::newRow("underscore is a character") << QStringLiteral("g_1") << QStringList{};
    QTest::newRow("percent is a character") << QStringLiteral("1%5") << QStringList{};
    // If the backslash acted as an escape, this would read as "g-1" and match "walking-12345".
    QTest::newRow("backslash is a character") << QStringLiteral("g\\-1") << QStringList{};
    QTest::newRow("nothing typed lists everything")
        << QString()
        << QStringList{QStringLiteral("1"),  QStringLiteral("10"),            QStringLiteral("2"),
                       QStringLiteral("21"), QStringLiteral("3"),             QStringLiteral("walking-12345"),
                       QStringLiteral("walking-50210")};
}

void InvoiceRegisterTest::searchFindsNumbersAndShownNames()
{
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    ScratchDatabase database;
    // Held only for the rows its constructor stored; it has to come after the database it writes
    // to.
    const SmallShop shop;
    InvoiceRegister invoices;
    invoices.reload();
    invoices.setQuery(queryFor(search));

    compareListing(invoices, expected, 7);
}

void InvoiceRegisterTest::labelsAreShownAndSearched()
{
    ScratchDatabase database;
    const SmallShop shop;
    InvoiceRegister invoices;
    invoices.reload();
    invoices.setQuery(queryFor(QString()));
    // Maps each invoice number to the name shown for it, so one sale of each kind can be picked
    // out whatever the order of the listing.
    QMap<QString, QString> shown;
    for (const Sale &sale : readAll(invoices))
        shown.insert(sale.invoiceNumber, invoices.customerNameOf(sale));
    QCOMPARE(shown.value(QStringLiteral("1")), QStringLiteral("Ramesh Patel"));
    QCOMPARE(shown.value(QStringLiteral("3")), QStringLiteral("Unknown"));
    QCOMPARE(shown.value(QStringLiteral("21")), QStringLiteral("Walk-in Customer"));

    // In another language the labels are other words: found by those, no longer by the English.
    invoices.setCustomerLabels(QStringLiteral("Counter Sale"), QStringLiteral("Deleted"));
    invoices.reload();
    invoices.setQuery(queryFor(QStringLiteral("counter")));
    QCOMPARE(sortedNumbersOf(readAll(invoices)),
             (QStringList{QStringLiteral("21"), QStringLiteral("walking-12345"), QStringLiteral("walking-50210")}));
    QCOMPARE(invoices.customerNameOf(invoices.records().constFirst()), QStringLiteral("Counter Sale"));
    invoices.setQuery(queryFor(QStringLiteral("deleted")));
    // Invoice 3 is the only one of a deleted customer, so a single row is found and its order
    // needs no sorting.
    QCOMPARE(numbersOf(readAll(invoices)), QStringList{QStringLiteral("3")});
    QCOMPARE(invoices.customerNameOf(invoices.records().constFirst()), QStringLiteral("Deleted"));
    invoices.setQuery(queryFor(QStringLiteral("unk")));
    // No readAll is needed to show that nothing is listed: setQuery has already loaded the first
    // page, and an empty first page means no match.
    QCOMPARE(invoices.rowCount(), 0);
    QCOMPARE(invoices.matchCount(), 0);
    invoices.setQuery(queryFor(QStringLiteral("walk-in")));
    QCOMPARE(invoices.rowCount(), 0);
}

void InvoiceRegisterTest::dateFilterTakesTheDayAsStored_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");

    // Invoice 2 lies on the first millisecond of the day and walking-00004 on the last. Invoices 1
    // and 6 lie one millisecond outside on either side and must not appear.
    QTest::newRow("the day, from its first to its last millisecond")
        << QStringLiteral("2025-03-10") << QString()
        << QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("walking-00004")};
    QTest::newRow("the next day") << QStringLiteral("2025-03-11") << QString() << QStringList{QStringLiteral("6")};
    QTest::newRow("a day without sales") << QStringLiteral("2025-03-12") << QString() << QStringList{};
    // Date and search narrow the list together: of the four sales on that day, only the walk-in
    // one matches the word.
    QTest::newRow("the day and a search") << QStringLiteral("2025-03-10") << QStringLiteral("walk")
                                          << QStringList{QStringLiteral("walking-00004")};
    QTest::newRow("no date") << QString() << QString()
                             << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                            QStringLiteral("5"), QStringLiteral("6"),
                                            QStringLiteral("walking-00004")};
}

void InvoiceRegisterTest::dateFilterTakesTheDayAsStored()
{
    QFETCH(QString, date);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    ScratchDatabase database;
    const qint64 customer = addCustomer(QStringLiteral("Mehta Builders"));
    addSale(QStringLiteral("1"), customer, QStringLiteral("2025-03-09T23:59:59.999Z"), 100);
    addSale(QStringLiteral("2"), customer, QStringLiteral("2025-03-10T00:00:00.000Z"), 200);
    addSale(QStringLiteral("3"), customer, QStringLiteral("2025-03-10T06:30:00.000Z"), 300);
    addSale(QStringLiteral("walking-00004"), std::nullopt, QStringLiteral("2025-03-10T23:59:59.999Z"), 400);
    // A space sorts before "T", so as text this date is less than "2025-03-10T00:00:00.000Z". A
    // range starting at that text would lose the row, though it belongs to the day.
    addSale(QStringLiteral("5"), customer, QStringLiteral("2025-03-10 12:00:00"), 500); // as SQLite stamps it
    addSale(QStringLiteral("6"), customer, QStringLiteral("2025-03-11T00:00:00.000Z"), 600);
    InvoiceRegister invoices;
    invoices.reload();
    invoices.setQuery(queryFor(search, date));

    compareListing(invoices, expected, 6);
}

void InvoiceRegisterTest::customerTypeFilterCountsAndSums_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("expectedTotal");

    QTest::newRow("all") << CustomerType::all << QString()
                         << QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"),
                                        QStringLiteral("21"), QStringLiteral("3"), QStringLiteral("walking-12345"),
                                        QStringLiteral("walking-50210")}
                         << 12450.0;
    // 1000 + 2000 + 400 + 8000. The 400 is the deleted customer's sale, which keeps its
    // customer_id and so stays on the registered side.
    QTest::newRow("registered, the deleted customer's too")
        << CustomerType::registered << QString()
        << QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("3")} << 11400.0;
    QTest::newRow("walk-in")
        << CustomerType::walkIn << QString()
        << QStringList{QStringLiteral("21"), QStringLiteral("walking-12345"), QStringLiteral("walking-50210")}
        << 1050.0;
    // The search alone finds four invoices; three of them are walk-in sales, which leaves the one
    // of "Walker Ceramics".
    QTest::newRow("registered among what walk finds")
        << CustomerType::registered << QStringLiteral("walk") << QStringList{QStringLiteral("2")} << 2000.0;
    // Each walk-in number holds a 1, that of walking-50210 in its last digits. Invoices 1 and 10
    // match the search as well but have a customer.
    QTest::newRow("walk-in among what 1 finds")
        << CustomerType::walkIn << QStringLiteral("1")
        << QStringList{QStringLiteral("21"), QStringLiteral("walking-12345"), QStringLiteral("walking-50210")}
        << 1050.0;
    QTest::newRow("walk-in among what a name finds") << CustomerType::walkIn << QStringLiteral("ramesh")
                                                     << QStringList{} << 0.0;
}

void InvoiceRegisterTest::customerTypeFilterCountsAndSums()
{
    QFETCH(QString, type);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    QFETCH(double, expectedTotal);
    ScratchDatabase database;
    const SmallShop shop;
    InvoiceRegister invoices;
    invoices.reload();
    invoices.setQuery(queryFor(search, QString(), type));

    compareListing(invoices, expected, 7);
    // compareListing checks the sum against the rows listed, this line against a figure worked out
    // by hand, so a wrong total in the rows themselves would show as well.
    QCOMPARE(invoices.matchTotal(), expectedTotal);
}

void InvoiceRegisterTest::everyOrderReadsPageByPage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("type");

    // Five keys, two directions and five filters give fifty runs, each named after its three parts
    // so that a failure tells which order broke.
    const QStringList keys{RegisterSort::invoiceNumber, RegisterSort::saleDate, RegisterSort::customer,
                           RegisterSort::total, RegisterSort::status};
    // In the shop of 250 sales "pat" leaves the 84 of the three Patels, and the walk-in type
    // leaves 27. Long and short listings are thus both read in each order.
    const struct
    {
        const char *name;
        QString search;
        QString type;
    } filters[] = {
        {"everything", QString(), CustomerType::all},
        {"searching 2", QStringLiteral("2"), CustomerType::all}, // numbers and names holding a 2
        {"searching pat", QStringLiteral("pat"), CustomerType::all},
        {"registered", QString(), CustomerType::registered},
        {"walk-in", QString(), CustomerType::walkIn},
    };
    for (const QString &key : keys) {
        for (const bool ascending : {true, false}) {
            for (const auto &filter : filters) {
                QTest::addRow("%s %s, %s", qPrintable(key), ascending ? "ascending" : "descending", filter.name)
                    << key << ascending << filter.search << filter.type;
            }
        }
    }
}

void InvoiceRegisterTest::everyOrderReadsPageByPage()
{
    QFETCH(QString, key);
    QFETCH(bool, ascending);
    QFETCH(QString, search);
    QFETCH(QString, type);
    ScratchDatabase database;
    const QList<Row> rows = makeBusyShop(250);
    InvoiceRegister invoices;
    invoices.reload();
    InvoiceRegisterQuery query = queryFor(search, QString(), type);
    query.sortKey = key;
    query.ascending = ascending;
    invoices.setQuery(query);

    const QStringList expected = expectedOrder(rows, query);
    // Without this, a filter that matched nothing would let the comparisons below pass on two
    // empty lists.
    QVERIFY(!expected.isEmpty());
    // Checked before readAll, while only the page loaded by setQuery is there. The cast is needed
    // because std::min takes two values of one type.
    QCOMPARE(invoices.rowCount(), std::min(int(expected.size()), InvoiceRegister::pageSize));
    // A full first page means there may be more, even when the matches end exactly there; a
    // shorter page proves the end. Hence >= and not >.
    QCOMPARE(invoices.canFetchMore({}), expected.size() >= InvoiceRegister::pageSize);
    QCOMPARE(numbersOf(readAll(invoices)), expected);
    QCOMPARE(invoices.matchCount(), int(expected.size()));
    QCOMPARE(invoices.allCount(), int(rows.size()));
}

void InvoiceRegisterTest::pagesEndWhereTheRowsEnd_data()
{
    QTest::addColumn<int>("salesCount");
    // The shop sizes lie around the page boundary, where a page too many, a missing row or a row
    // read twice would show. After exactly one or two full pages the end is not yet known from the
    // page's length.
    QTest::newRow("one short of a page") << InvoiceRegister::pageSize - 1;
    QTest::newRow("exactly a page") << InvoiceRegister::pageSize;
    QTest::newRow("one over a page") << InvoiceRegister::pageSize + 1;
    QTest::newRow("exactly two pages") << 2 * InvoiceRegister::pageSize;
}

// The default listing, newest first, read to the end: every sale once, and no page asked for after
// the last row.
void InvoiceRegisterTest::pagesEndWhereTheRowsEnd()
{
    QFETCH(int, salesCount);
    ScratchDatabase database;
    const QList<Row> rows = makeBusyShop(salesCount);
    InvoiceRegister invoices;
    invoices.reload();
    invoices.setQuery(InvoiceRegisterQuery());

    QCOMPARE(numbersOf(readAll(invoices)), expectedOrder(rows, InvoiceRegisterQuery()));
    QVERIFY(!invoices.canFetchMore({}));
    // Fetching after the end must do no harm: the row count below would show rows appended a
    // second time.
    invoices.fetchMore({});
    QCOMPARE(invoices.rowCount(), salesCount);
    QCOMPARE(invoices.matchCount(), salesCount);
}

void InvoiceRegisterTest::invoiceNumbersInNaturalOrder_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");

    // Plain text order would give 1, 10, 100, 2, 9, 99. Here the digits count as numbers, and the
    // walking numbers follow the plain ones.
    const QStringList ascending{QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("9"),
                                QStringLiteral("10"), QStringLiteral("99"), QStringLiteral("100"),
                                QStringLiteral("walking-04512"), QStringLiteral("walking-31337")};
    QStringList descending = ascending;
    // No two numbers are equal, so no tie rule is involved and descending is the exact mirror of
    // ascending.
    std::reverse(descending.begin(), descending.end());
    QTest::newRow("ascending") << true << ascending;
    QTest::newRow("descending") << false << descending;
}

void InvoiceRegisterTest::invoiceNumbersInNaturalOrder()
{
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    ScratchDatabase database;
    const qint64 customer = addCustomer(QStringLiteral("Mehta Builders"));
    // Stored out of order, and with dates that would give another order.
    int day = 1;
    for (const char *number : {"walking-31337", "10", "9", "100", "walking-04512", "2", "99", "1"}) {
        const QString text = QLatin1String(number);
        // The customer is wrapped in std::optional because the two branches of the conditional
        // need a common type, which std::nullopt and a plain qint64 do not have.
        addSale(text, text.startsWith(QLatin1String("walking")) ? std::nullopt : std::optional<qint64>(customer),
                at(day++), 100);
    }
    InvoiceRegister invoices;
    invoices.reload();
    InvoiceRegisterQuery query;
    query.sortKey = RegisterSort::invoiceNumber;
    query.ascending = ascending;
    invoices.setQuery(query);
    QCOMPARE(numbersOf(readAll(invoices)), expected);
}

void InvoiceRegisterTest::headingClickChoosesTheOrder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("expectedKey");
    QTest::addColumn<bool>("expectedAscending");

    // A click on the current key only turns the direction. A click on another key chooses it and
    // starts ascending, whatever the direction was before.
    QTest::newRow("the current key, ascending, descends")
        << RegisterSort::total << true << RegisterSort::total << RegisterSort::total << false;
    QTest::newRow("the current key, descending, ascends")
        << RegisterSort::total << false << RegisterSort::total << RegisterSort::total << true;
    QTest::newRow("another key ascends, from ascending")
        << RegisterSort::total << true << RegisterSort::customer << RegisterSort::customer << true;
    QTest::newRow("another key ascends, from descending")
        << RegisterSort::saleDate << false << RegisterSort::invoiceNumber << RegisterSort::invoiceNumber << true;
}

void InvoiceRegisterTest::headingClickChoosesTheOrder()
{
    QFETCH(QString, key);
    QFETCH(bool, ascending);
    QFETCH(QString, clicked);
    QFETCH(QString, expectedKey);
    QFETCH(bool, expectedAscending);
    // No database is needed, as the click changes only the query. All three filter fields are set
    // so that the last check would notice if sortBy cleared one of them.
    InvoiceRegisterQuery query = queryFor(QStringLiteral("walk"), QStringLiteral("2025-03-10"), CustomerType::walkIn);
    query.sortKey = key;
    query.ascending = ascending;

    query.sortBy(clicked);
    QCOMPARE(query.sortKey, expectedKey);
    QCOMPARE(query.ascending, expectedAscending);
    // The query compared with has the default order, so this also shows that sameFilter looks at
    // search, date and type and not at the sorting.
    QVERIFY(query.sameFilter(queryFor(QStringLiteral("walk"), QStringLiteral("2025-03-10"), CustomerType::walkIn)));
}

void InvoiceRegisterTest::reloadShowsChangedRows()
{
    ScratchDatabase database;
    const SmallShop shop;
    InvoiceRegister invoices;
    invoices.reload();
    InvoiceRegisterQuery query;
    query.sortKey = RegisterSort::customer;
    query.ascending = true;
    invoices.setQuery(query);
    // Reads the register again at each call, so the same lambda gives the listing before and after
    // the reload. Name and number are joined to check what is shown and in which order at once.
    const auto names = [&invoices] {
        QStringList shown;
        for (const Sale &sale : readAll(invoices))
            shown << invoices.customerNameOf(sale) + QLatin1Char(' ') + sale.invoiceNumber;
        return shown;
    };
    // Equal names follow the sale date: Ramesh Patel's invoice 1 is from the 1st and 10 from the
    // 4th. "Unknown" sorts by that label, not as "Gone Traders".
    QCOMPARE(names(), (QStringList{QStringLiteral("Ramesh Patel 1"), QStringLiteral("Ramesh Patel 10"),
                                   QStringLiteral("Unknown 3"), QStringLiteral("Walk-in Customer 21"),
                                   QStringLiteral("Walk-in Customer walking-12345"),
                                   QStringLiteral("Walk-in Customer walking-50210"),
                                   QStringLiteral("Walker Ceramics 2")}));

    const qint64 anand = addCustomer(QStringLiteral("Anand Kota"));
    addSale(QStringLiteral("11"), anand, at(20), 5000);
    // The renamed customer's two invoices move from the start to the end of the list, without any
    // change to the sales rows themselves.
    executeNonQuery(QStringLiteral("UPDATE customers SET name = 'Zala Tiles' WHERE id = ?"), {shop.ramesh});
    // With its customer now inactive, invoice 2 joins the "Unknown" rows. It comes before 3 there
    // because it is dated a day earlier.
    executeNonQuery(QStringLiteral("UPDATE customers SET active = 0 WHERE id = ?"), {shop.walker});
    // Only reload is called, not setQuery: the sort by customer chosen before has to survive it.
    invoices.reload();
    QCOMPARE(names(), (QStringList{QStringLiteral("Anand Kota 11"), QStringLiteral("Unknown 2"),
                                   QStringLiteral("Unknown 3"), QStringLiteral("Walk-in Customer 21"),
                                   QStringLiteral("Walk-in Customer walking-12345"),
                                   QStringLiteral("Walk-in Customer walking-50210"), QStringLiteral("Zala Tiles 1"),
                                   QStringLiteral("Zala Tiles 10")}));
    QCOMPARE(invoices.allCount(), 8);
    QCOMPARE(invoices.matchCount(), 8);
    // The 12450 of the small shop plus the new sale of 5000.
    QCOMPARE(invoices.matchTotal(), 17450.0);

    // The new name is searched, the old one no longer.
    invoices.setQuery(queryFor(QStringLiteral("zala")));
    QCOMPARE(sortedNumbersOf(readAll(invoices)), (QStringList{QStringLiteral("1"), QStringLiteral("10")}));
    invoices.setQuery(queryFor(QStringLiteral("ramesh")));
    QCOMPARE(invoices.rowCount(), 0);
    QCOMPARE(invoices.matchCount(), 0);
}

void InvoiceRegisterTest::equalNamesMixByDate_data()
{
    // Buyers as "name" or "name (deleted)", "-" for walk-in sales; each buyer's sales on the days given.
    QTest::addColumn<QStringList>("buyers");
    // Runs parallel to buyers: the first inner list holds the days of buyer a, the second those of
    // buyer b. The number expected for a sale is that letter and the day.
    QTest::addColumn<QList<QList<int>>>("days");
    QTest::addColumn<QStringList>("ascending");

    // Sorting by customer id within the same name would give a2, b1, b3. The expected b1, a2, b3
    // comes only if the shown name and then the date decide.
    QTest::newRow("two customers of one name")
        << QStringList{QStringLiteral("Ramesh Patel"), QStringLiteral("Ramesh Patel")}
        << QList<QList<int>>{{2}, {1, 3}}
        << QStringList{QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b3")};
    // Both are shown as "Unknown", so their stored names must not take part: Amit before Zubin
    // would put a2 first.
    QTest::newRow("two deleted customers")
        << QStringList{QStringLiteral("Amit (deleted)"), QStringLiteral("Zubin (deleted)")}
        << QList<QList<int>>{{2}, {1, 3}}
        << QStringList{QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b3")};
    // A real name and a label that read alike count as one name, so their sales mix by date too;
    // the next row does the same with the walk-in label.
    QTest::newRow("a customer named Unknown beside a deleted one")
        << QStringList{QStringLiteral("Unknown"), QStringLiteral("Amit (deleted)")}
        << QList<QList<int>>{{2}, {1, 3}}
        << QStringList{QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b3")};
    QTest::newRow("a customer named as the walk-in buyer")
        << QStringList{QStringLiteral("Walk-in Customer"), QStringLiteral("-")}
        << QList<QList<int>>{{2}, {1, 3}}
        << QStringList{QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b3")};
}

void InvoiceRegisterTest::equalNamesMixByDate()
{
    QFETCH(QStringList, buyers);
    QFETCH(QList<QList<int>>, days);
    QFETCH(QStringList, ascending);
    ScratchDatabase database;
    // Aaron and Zorawar stand before and after the buyers under test by name. Both sales are from
    // the 9th, later than the others, so sorting by date alone would not put "first" at the start.
    addSale(QStringLiteral("first"), addCustomer(QStringLiteral("Aaron")), at(9), 10);
    addSale(QStringLiteral("last"), addCustomer(QStringLiteral("Zorawar")), at(9), 10);
    for (qsizetype buyer = 0; buyer < buyers.size(); ++buyer) {
        QString name = buyers.at(buyer);
        std::optional<qint64> customer;
        if (name != QLatin1String("-")) {
            // Has to be read before the next statement, as remove() cuts the ending out of name
            // itself.
            const bool deleted = name.endsWith(QLatin1String(" (deleted)"));
            customer = addCustomer(name.remove(QStringLiteral(" (deleted)")), !deleted);
        }
        for (const int day : days.at(buyer))
            addSale(QString(QLatin1Char(char('a' + buyer))) + QString::number(day), customer, at(day), 100);
    }
    InvoiceRegister invoices;
    invoices.reload();
    InvoiceRegisterQuery query;
    // The default key is the sale date, so this first click chooses the customer key and makes it
    // ascending. The second one below finds it current and turns it to descending.
    query.sortBy(RegisterSort::customer);
    invoices.setQuery(query);
    QStringList expected = QStringList{QStringLiteral("first")} + ascending + QStringList{QStringLiteral("last")};
    QCOMPARE(numbersOf(readAll(invoices)), expected);
    query.sortBy(RegisterSort::customer);
    invoices.setQuery(query);
    // The whole list is turned round, equal names included: b3, a2, b1 between "last" and "first".
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(numbersOf(readAll(invoices)), expected);
}

void InvoiceRegisterTest::newLabelsAreCountedAgain()
{
    // The labels change with the language; the same search then matches other invoices, even
    // when only the order changes with it.
    ScratchDatabase database;
    const SmallShop shop;
    InvoiceRegister invoices;
    invoices.reload();
    invoices.setQuery(queryFor(QStringLiteral("walk-in")));
    QCOMPARE(invoices.matchCount(), 3);
    // Unlike in labelsAreShownAndSearched, no reload follows: setQuery alone must take the new
    // labels into account.
    invoices.setCustomerLabels(QStringLiteral("Counter Sale"), QStringLiteral("Deleted"));
    InvoiceRegisterQuery query = queryFor(QStringLiteral("walk-in"));
    // The filter stays the same and only the order changes. Counts kept because sameFilter holds
    // would still be 3, although the label that gave them is gone.
    query.sortBy(RegisterSort::total);
    invoices.setQuery(query);
    QCOMPARE(invoices.rowCount(), 0);
    QCOMPARE(invoices.matchCount(), 0);
    QCOMPARE(invoices.matchTotal(), 0.0);
}

void InvoiceRegisterTest::firstQueryCountsAllInvoices()
{
    ScratchDatabase database;
    const SmallShop shop;
    InvoiceRegister invoices;
    // No reload comes before this, so the first query itself has to produce the count of all seven
    // invoices. Sale 21 is not among the matches, as "Walk-in Customer" does not hold "walking".
    invoices.setQuery(queryFor(QStringLiteral("walking")));
    QCOMPARE(invoices.matchCount(), 2);
    QCOMPARE(invoices.allCount(), 7);
}

void InvoiceRegisterTest::invoiceOfAMissingCustomerRowIsUnknownEverywhere()
{
    // Files from before the customers' rows were kept may hold invoices of customers whose row is
    // gone altogether: shown, found and sorted as "Unknown" like a deleted customer's.
    ScratchDatabase database;
    const SmallShop shop;
    // With foreign keys enforced, the insert for customer 9999, which has no row, would be
    // refused. They are turned on again before the register reads anything.
    executeNonQuery(QStringLiteral("PRAGMA foreign_keys = OFF"));
    addSale(QStringLiteral("77"), 9999, at(8), 123);
    executeNonQuery(QStringLiteral("PRAGMA foreign_keys = ON"));
    InvoiceRegister invoices;
    invoices.reload();
    InvoiceRegisterQuery query;
    query.sortBy(RegisterSort::customer);
    invoices.setQuery(query);
    const QList<Sale> listed = readAll(invoices);
    // A query that joined customers strictly would drop invoice 77 and list seven rows; the list
    // and the count must both have all eight.
    QCOMPARE(listed.size(), 8);
    QCOMPARE(invoices.matchCount(), 8);
    // Ramesh Patel, Unknown (the deleted and the missing, by date), Walk-in Customer, Walker Ceramics.
    QCOMPARE(numbersOf(listed), (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("3"),
                                             QStringLiteral("77"), QStringLiteral("21"), QStringLiteral("walking-12345"),
                                             QStringLiteral("walking-50210"), QStringLiteral("2")}));
    // The search must treat the missing customer like the deleted one, matching the label although
    // no customer row exists to read a name from.
    invoices.setQuery(queryFor(QStringLiteral("unk")));
    QCOMPARE(sortedNumbersOf(readAll(invoices)), (QStringList{QStringLiteral("3"), QStringLiteral("77")}));
    QCOMPARE(invoices.matchCount(), 2);
}

STONEWICK_TEST_MAIN(InvoiceRegisterTest)
#include "tst_InvoiceRegister.moc"
