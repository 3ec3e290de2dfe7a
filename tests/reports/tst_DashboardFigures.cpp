// The dashboard's figures and chart data on small shops written row by row: what counts as low
// stock, which sales are today's and this month's by the UTC date, the seven days of the trend with
// their weekday names, the category slices and their fallback to product counts, the top products,
// and a read that fails.
#include "TestEnvironment.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "customers/CustomerStore.h"
#include "customers/PendingDebts.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "reports/DashboardFigures.h"

namespace {

// 15 March 2026 is a Sunday; in India it is 15:30.
const QDateTime sundayMorningUtc(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);
// 01:30 on Monday 16 March in India, still Sunday the 15th in UTC.
const QDateTime mondayNightIndia(QDate(2026, 3, 15), QTime(20, 0), Qt::UTC);

void run(const QStringList &statements)
{
    for (const QString &statement : statements)
        executeNonQuery(statement);
}

QString product(int id, const QString &designNo, const QString &category = QStringLiteral("NULL"), int active = 1)
{
    return QStringLiteral("INSERT INTO products (id, design_no, category_id, active) VALUES (%1, '%2', %3, %4)")
        .arg(id)
        .arg(designNo, category)
        .arg(active);
}

QString godown(int id)
{
    return QStringLiteral("INSERT INTO godowns (id, name) VALUES (%1, 'Godown %1')").arg(id);
}

QString stock(int productId, int godownId, double quantity)
{
    return QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (%1, %2, %3)")
        .arg(productId)
        .arg(godownId)
        .arg(quantity);
}

QString customer(int id, int active, double balance = 0)
{
    return QStringLiteral("INSERT INTO customers (id, name, active, balance) VALUES (%1, 'Customer %1', %2, %3)")
        .arg(id)
        .arg(active)
        .arg(balance);
}

QString customerSale(int id, int customerId, double total, double balance)
{
    return QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, sale_date, total, balance, "
                          "payment_status) VALUES (%1, '%1', %2, '2026-03-01T08:00:00.000Z', %3, %4, '%5')")
        .arg(id)
        .arg(customerId)
        .arg(total)
        .arg(balance)
        .arg(balance > 0 ? QStringLiteral("PENDING") : QStringLiteral("PAID"));
}

QString sale(int id, const QString &date, double total, const QString &status = QStringLiteral("PAID"),
             double balance = 0)
{
    return QStringLiteral("INSERT INTO sales (id, invoice_number, sale_date, total, balance, payment_status) "
                          "VALUES (%1, '%1', '%2', %3, %4, '%5')")
        .arg(id)
        .arg(date)
        .arg(total)
        .arg(balance)
        .arg(status);
}

QString line(int saleId, int productId, double quantity, double total)
{
    return QStringLiteral("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, total) "
                          "VALUES (%1, %2, %3, 0, %4)")
        .arg(saleId)
        .arg(productId)
        .arg(quantity)
        .arg(total);
}

QString describe(const DashboardTotals &totals)
{
    return QStringLiteral("products %1, stock %2, low %3, customers %4, today %5, month %6, pending %7, revenue %8, "
                          "walk-in %9 on %10")
        .arg(totals.totalProducts)
        .arg(totals.totalStock)
        .arg(totals.lowStockProducts)
        .arg(totals.totalCustomers)
        .arg(totals.todaysSales)
        .arg(totals.thisMonth)
        .arg(totals.pendingPayments)
        .arg(totals.totalRevenue)
        .arg(totals.walkInUnpaid)
        .arg(totals.walkInUnpaidBills);
}

// "Sun 2026-03-15: 2 sales, 350".
QStringList describe(const QList<TrendPoint> &points)
{
    QStringList texts;
    for (const TrendPoint &point : points)
        texts.append(QStringLiteral("%1 %2: %3 sales, %4")
                         .arg(point.name, point.date.toString(Qt::ISODate))
                         .arg(point.sales)
                         .arg(point.revenue));
    return texts;
}

// "Marble=500", "(none)=120".
QStringList describe(const QList<ChartSlice> &slices)
{
    QStringList texts;
    for (const ChartSlice &slice : slices)
        texts.append((slice.uncategorised ? QStringLiteral("(none)") : slice.name) + QLatin1Char('=')
                     + QString::number(slice.value));
    return texts;
}

} // namespace

class DashboardFiguresTest : public QObject
{
    Q_OBJECT

public:
    explicit DashboardFiguresTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void figures_data();
    void figures();
    void trend_data();
    void trend();
    void categories_data();
    void categories();
    void topProducts_data();
    void topProducts();
    void productTotalsFollowTheLines();
    void productTotalsAreCountedForAnOlderFile();
    void revenueFollowsTheInvoices();
    void failedReads_data();
    void failedReads();

private:
    // What the two product charts read from the shop the statements write.
    std::optional<DashboardFigures::ProductSales> productSalesOf(const QStringList &shop);

    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
};

void DashboardFiguresTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
}

void DashboardFiguresTest::cleanup()
{
    m_database.reset();
}

std::optional<DashboardFigures::ProductSales> DashboardFiguresTest::productSalesOf(const QStringList &shop)
{
    run(shop);
    FixedClock clock(sundayMorningUtc);
    return DashboardFigures(m_notifier, clock).productSales();
}

void DashboardFiguresTest::figures_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("shop");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty shop")
        << sundayMorningUtc << QStringList{}
        << "products 0, stock 0, low 0, customers 0, today 0, month 0, pending 0, revenue 0, walk-in 0 on 0";
    // 6 + 4 in two godowns is 10, low; 11 is not; a product never stocked is not low; an inactive
    // product's stock counts in the total and as low.
    QTest::newRow("stock")
        << sundayMorningUtc
        << QStringList{product(1, QStringLiteral("A")),
                       product(2, QStringLiteral("B")),
                       product(3, QStringLiteral("C")),
                       product(4, QStringLiteral("D"), QStringLiteral("NULL"), 0),
                       godown(1),
                       godown(2),
                       stock(1, 1, 6),
                       stock(1, 2, 4),
                       stock(2, 1, 11),
                       stock(4, 2, 2.5)}
        << "products 3, stock 23.5, low 2, customers 0, today 0, month 0, pending 0, revenue 0, walk-in 0 on 0";
    QTest::newRow("customers")
        << sundayMorningUtc << QStringList{customer(1, 1), customer(2, 1), customer(3, 0)}
        << "products 0, stock 0, low 0, customers 2, today 0, month 0, pending 0, revenue 0, walk-in 0 on 0";
    // Today and this month by the UTC date of each sale. These sales have no customer: what is left
    // unpaid on them is counted apart from what customers owe.
    const QStringList sales{sale(1, QStringLiteral("2026-03-15T00:10:00.000Z"), 100, QStringLiteral("PENDING"), 100),
                            sale(2, QStringLiteral("2026-03-15"), 20),
                            sale(3, QStringLiteral("2026-03-14T23:59:59.000Z"), 300, QStringLiteral("PARTIAL"), 120),
                            sale(4, QStringLiteral("2026-03-01T08:00:00.000Z"), 4000),
                            sale(5, QStringLiteral("2026-02-28T20:00:00.000Z"), 50000, QStringLiteral("PENDING"), 7),
                            sale(6, QStringLiteral("2025-03-15T09:00:00.000Z"), 600000)};
    QTest::newRow("sales")
        << sundayMorningUtc << sales
        << "products 0, stock 0, low 0, customers 0, today 120, month 4420, pending 0, revenue 654420, "
           "walk-in 227 on 3";
    // 01:30 on the 16th in India: the sales of the 15th (UTC) are still today's.
    QTest::newRow("sales after local midnight")
        << mondayNightIndia
        << QStringList{sale(1, QStringLiteral("2026-03-15T19:00:00.000Z"), 75),
                       sale(2, QStringLiteral("2026-03-15T03:00:00.000Z"), 25)}
        << "products 0, stock 0, low 0, customers 0, today 100, month 100, pending 0, revenue 100, walk-in 0 on 0";
    // What customers owe is their balances: an opening balance from the paper ledger counts, unpaid
    // bills count through the balance they raised, advance credit, dust and customers no longer in
    // use do not.
    QTest::newRow("what customers owe")
        << sundayMorningUtc << QStringList{customer(1, 1, 500),  customer(2, 1, 1200),  customerSale(10, 2, 1500, 1200),
                                           customer(3, 1, -200), customer(4, 1, 0.004), customer(5, 0, 300)}
        << "products 0, stock 0, low 0, customers 4, today 0, month 1500, pending 1700, revenue 1500, walk-in 0 on 0";
}

void DashboardFiguresTest::figures()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, shop);
    QFETCH(QString, expected);
    run(shop);
    FixedClock clock(now);
    DashboardFigures figures(m_notifier, clock);
    const std::optional<DashboardTotals> totals = figures.totals();
    QVERIFY(totals);
    QCOMPARE(describe(*totals), expected);
    // The pending-debts screen counts what customers owe the same way, to the paisa.
    CustomerStore customers(m_notifier);
    customers.loadCustomers();
    const PendingDebts::Summary debts = PendingDebts::summary(PendingDebts::owing(customers.customers()));
    QCOMPARE(debts.total, totals->pendingPayments);
}

void DashboardFiguresTest::trend_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("shop");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty shop") << sundayMorningUtc << QStringList{}
                                << QStringList{"Mon 2026-03-09: 0 sales, 0", "Tue 2026-03-10: 0 sales, 0",
                                               "Wed 2026-03-11: 0 sales, 0", "Thu 2026-03-12: 0 sales, 0",
                                               "Fri 2026-03-13: 0 sales, 0", "Sat 2026-03-14: 0 sales, 0",
                                               "Sun 2026-03-15: 0 sales, 0"};
    // Three days ago in its own point; two sales of one day summed; a week ago and a sale dated
    // after today left out.
    QTest::newRow("sales of the week") << sundayMorningUtc
                                       << QStringList{sale(1, QStringLiteral("2026-03-12T11:00:00.000Z"), 250),
                                                      sale(2, QStringLiteral("2026-03-15T01:00:00.000Z"), 100),
                                                      sale(3, QStringLiteral("2026-03-15"), 50.5),
                                                      sale(4, QStringLiteral("2026-03-08T23:00:00.000Z"), 999),
                                                      sale(5, QStringLiteral("2026-03-16T01:00:00.000Z"), 777)}
                                       << QStringList{"Mon 2026-03-09: 0 sales, 0",    "Tue 2026-03-10: 0 sales, 0",
                                                      "Wed 2026-03-11: 0 sales, 0",    "Thu 2026-03-12: 1 sales, 250",
                                                      "Fri 2026-03-13: 0 sales, 0",    "Sat 2026-03-14: 0 sales, 0",
                                                      "Sun 2026-03-15: 2 sales, 150.5"};
    // Named by the local day (Monday in India), counted by the UTC date (still the 15th).
    QTest::newRow("after local midnight")
        << mondayNightIndia << QStringList{sale(1, QStringLiteral("2026-03-15T19:00:00.000Z"), 75)}
        << QStringList{"Tue 2026-03-09: 0 sales, 0", "Wed 2026-03-10: 0 sales, 0", "Thu 2026-03-11: 0 sales, 0",
                       "Fri 2026-03-12: 0 sales, 0", "Sat 2026-03-13: 0 sales, 0", "Sun 2026-03-14: 0 sales, 0",
                       "Mon 2026-03-15: 1 sales, 75"};
}

void DashboardFiguresTest::trend()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, shop);
    QFETCH(QStringList, expected);
    run(shop);
    FixedClock clock(now);
    DashboardFigures figures(m_notifier, clock);
    const std::optional<QList<TrendPoint>> points = figures.salesTrend();
    QVERIFY(points);
    QCOMPARE(describe(*points), expected);
}

void DashboardFiguresTest::categories_data()
{
    QTest::addColumn<QStringList>("shop");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("productCounts");

    const QStringList oneSale{sale(1, QStringLiteral("2026-03-15"), 0)};
    QTest::newRow("empty shop") << QStringList{} << QStringList{} << true;
    QTest::newRow("only uncategorised sales")
        << oneSale
               + QStringList{product(1, QStringLiteral("A")), product(2, QStringLiteral("B")), line(1, 1, 2, 300),
                             line(1, 2, 1, 200)}
        << QStringList{"(none)=500"} << false;
    // Categories 1 to 4 come with every shop; three more make six that sold, and the smallest is
    // left out. A category whose lines sum to nothing is no slice.
    QStringList sixCategories = oneSale;
    for (int id = 5; id <= 8; ++id)
        sixCategories << QStringLiteral("INSERT INTO product_categories (id, name) VALUES (%1, 'Category %1')").arg(id);
    for (int id = 1; id <= 8; ++id)
        sixCategories << product(id, QStringLiteral("P%1").arg(id), QString::number(id));
    sixCategories << product(9, QStringLiteral("Loose")) << line(1, 1, 1, 100) << line(1, 2, 1, 700)
                  << line(1, 3, 1, 300) << line(1, 4, 1, 50) << line(1, 5, 1, 400) << line(1, 6, 1, 10)
                  << line(1, 9, 1, 200) << line(1, 9, 1, 150) << line(1, 7, 1, 40) << line(1, 7, 1, -40);
    QTest::newRow("largest five sales sums")
        << sixCategories << QStringList{"Marble=700", "Category 5=400", "(none)=350", "Granite=300", "Tiles=100"}
        << false;
    // Nothing sold: the active products per category, the inactive left out.
    QTest::newRow("no sales: product counts") << QStringList{product(1, QStringLiteral("A"), QStringLiteral("2")),
                                                             product(2, QStringLiteral("B"), QStringLiteral("2")),
                                                             product(3, QStringLiteral("C"), QStringLiteral("2"), 0),
                                                             product(4, QStringLiteral("D"), QStringLiteral("1")),
                                                             product(5, QStringLiteral("E")),
                                                             product(6, QStringLiteral("F")),
                                                             product(7, QStringLiteral("G"))}
                                              << QStringList{"(none)=3", "Marble=2", "Tiles=1"} << true;
}

void DashboardFiguresTest::categories()
{
    QFETCH(QStringList, shop);
    QFETCH(QStringList, expected);
    QFETCH(bool, productCounts);
    const auto sales = productSalesOf(shop);
    QVERIFY(sales);
    QCOMPARE(describe(sales->categories.slices), expected);
    QCOMPARE(sales->categories.productCounts, productCounts);
}

void DashboardFiguresTest::topProducts_data()
{
    QTest::addColumn<QStringList>("shop");
    QTest::addColumn<QStringList>("expected");

    const QString sold = sale(1, QStringLiteral("2026-03-15"), 0);
    QTest::newRow("nothing sold") << QStringList{product(1, QStringLiteral("A"))} << QStringList{};
    // A name of 20 characters keeps its first 15 and "..."; one of 15 stays whole. Quantities of
    // several lines are summed; a product whose quantities sum to nothing is left out.
    QTest::newRow("names and order") << QStringList{sold,
                                                    product(1, QStringLiteral("ABCDEFGHIJKLMNOPQRST")),
                                                    product(2, QStringLiteral("ABCDEFGHIJKLMNO")),
                                                    product(3, QStringLiteral("C")),
                                                    product(4, QStringLiteral("D")),
                                                    product(5, QStringLiteral("E")),
                                                    product(6, QStringLiteral("F")),
                                                    product(7, QStringLiteral("Returned")),
                                                    line(1, 1, 3, 0),
                                                    line(1, 1, 4.5, 0),
                                                    line(1, 2, 9, 0),
                                                    line(1, 3, 1, 0),
                                                    line(1, 4, 2, 0),
                                                    line(1, 5, 5, 0),
                                                    line(1, 6, 0.5, 0),
                                                    line(1, 7, 0, 0)}
                                     << QStringList{"ABCDEFGHIJKLMNO=9", "ABCDEFGHIJKLMNO...=7.5", "E=5", "D=2", "C=1"};
}

void DashboardFiguresTest::topProducts()
{
    QFETCH(QStringList, shop);
    QFETCH(QStringList, expected);
    const auto sales = productSalesOf(shop);
    QVERIFY(sales);
    QCOMPARE(describe(sales->topProducts), expected);
}

namespace {

// Each product's quantity and amount as the totals hold them and as the lines add up, "id:qty/amount".
QStringList keptTotals()
{
    QStringList rows;
    for (const DatabaseRow &row : executeQuery(QStringLiteral(
             "SELECT product_id AS id, quantity, amount FROM product_sales_totals WHERE abs(amount) >= 0.005 "
             "OR abs(quantity) >= 0.000001 ORDER BY product_id")))
        rows.append(QStringLiteral("%1:%2/%3")
                        .arg(row.value(QStringLiteral("id")).toLongLong())
                        .arg(row.value(QStringLiteral("quantity")).toDouble())
                        .arg(row.value(QStringLiteral("amount")).toDouble()));
    return rows;
}

QStringList countedTotals()
{
    QStringList rows;
    for (const DatabaseRow &row : executeQuery(
             QStringLiteral("SELECT product_id AS id, TOTAL(quantity) AS quantity, TOTAL(total) AS amount "
                            "FROM sale_items GROUP BY product_id ORDER BY product_id")))
        rows.append(QStringLiteral("%1:%2/%3")
                        .arg(row.value(QStringLiteral("id")).toLongLong())
                        .arg(row.value(QStringLiteral("quantity")).toDouble())
                        .arg(row.value(QStringLiteral("amount")).toDouble()));
    return rows;
}

} // namespace

void DashboardFiguresTest::productTotalsFollowTheLines()
{
    run({product(1, QStringLiteral("A")), product(2, QStringLiteral("B")), product(3, QStringLiteral("C")),
         sale(1, QStringLiteral("2026-03-15"), 0), sale(2, QStringLiteral("2026-03-15"), 0), line(1, 1, 2, 300.5),
         line(1, 2, 1, 200.75), line(2, 1, 3, 450.25), line(2, 3, 4, 99.5)});
    QCOMPARE(keptTotals(), (QStringList{"1:5/750.75", "2:1/200.75", "3:4/99.5"}));

    // A line edited in place, one moved to another product, one deleted, and a whole invoice
    // deleted with its lines.
    run({QStringLiteral("UPDATE sale_items SET quantity = 2.5, total = 375.5 WHERE sale_id = 1 AND product_id = 1"),
         QStringLiteral("UPDATE sale_items SET product_id = 3 WHERE sale_id = 1 AND product_id = 2"),
         QStringLiteral("DELETE FROM sale_items WHERE sale_id = 2 AND product_id = 3")});
    QCOMPARE(keptTotals(), countedTotals());
    QCOMPARE(keptTotals(), (QStringList{"1:5.5/825.75", "3:1/200.75"}));
    run({QStringLiteral("DELETE FROM sales WHERE id = 2")});
    QCOMPARE(keptTotals(), countedTotals());
    run({QStringLiteral("DELETE FROM sales")});
    QVERIFY(keptTotals().isEmpty());
    // What is left of the products whose lines are all gone is no slice and no bar.
    const auto sales = productSalesOf({});
    QVERIFY(sales);
    QVERIFY(sales->topProducts.isEmpty());
    QVERIFY(sales->categories.productCounts);
}

void DashboardFiguresTest::productTotalsAreCountedForAnOlderFile()
{
    // A file from before the totals: its lines were written without them.
    run({QStringLiteral("DROP TRIGGER product_sales_totals_line_added"),
         QStringLiteral("DROP TRIGGER product_sales_totals_line_removed"),
         QStringLiteral("DROP TRIGGER product_sales_totals_line_changed"),
         QStringLiteral("DROP TABLE product_sales_totals"), product(1, QStringLiteral("A")),
         product(2, QStringLiteral("B")), sale(1, QStringLiteral("2026-03-15"), 0), line(1, 1, 2, 300),
         line(1, 2, 1, 200), line(1, 1, 1, 150)});
    initDatabase();
    QCOMPARE(keptTotals(), (QStringList{"1:3/450", "2:1/200"}));
    // And kept from then on.
    run({line(1, 2, 2, 400)});
    QCOMPARE(keptTotals(), (QStringList{"1:3/450", "2:3/600"}));
    // A second start counts nothing twice.
    initDatabase();
    QCOMPARE(keptTotals(), (QStringList{"1:3/450", "2:3/600"}));
}

namespace {

double keptRevenue()
{
    FixedClock clock(sundayMorningUtc);
    RecordingNotifier notifier;
    const auto totals = DashboardFigures(notifier, clock).totals();
    return totals ? totals->totalRevenue : -1;
}

} // namespace

void DashboardFiguresTest::revenueFollowsTheInvoices()
{
    // Amounts whose sum a running sum of doubles would miss by a hair add up exactly.
    run({sale(1, QStringLiteral("2026-03-15"), 0.1), sale(2, QStringLiteral("2026-03-15"), 0.2),
         sale(3, QStringLiteral("2026-03-14"), 1049.35)});
    QCOMPARE(keptRevenue(), 1049.65);
    run({QStringLiteral("UPDATE sales SET total = 999.99 WHERE id = 3"),
         QStringLiteral("UPDATE sales SET balance = 5 WHERE id = 1"), QStringLiteral("DELETE FROM sales WHERE id = 2")});
    QCOMPARE(keptRevenue(), 1000.09);
    run({QStringLiteral("DELETE FROM sales")});
    QCOMPARE(keptRevenue(), 0.0);

    // A file from before the running value: it is counted once from the invoices, then kept.
    run({QStringLiteral("DROP TRIGGER sales_running_totals_sale_added"),
         QStringLiteral("DROP TRIGGER sales_running_totals_sale_removed"),
         QStringLiteral("DROP TRIGGER sales_running_totals_sale_changed"),
         QStringLiteral("DROP TABLE sales_running_totals"), sale(4, QStringLiteral("2026-03-15"), 250.5),
         sale(5, QStringLiteral("2026-03-15"), 100)});
    initDatabase();
    QCOMPARE(keptRevenue(), 350.5);
    run({sale(6, QStringLiteral("2026-03-15"), 49.5)});
    QCOMPARE(keptRevenue(), 400.0);
    initDatabase();
    QCOMPARE(keptRevenue(), 400.0);
}

void DashboardFiguresTest::failedReads_data()
{
    QTest::addColumn<QString>("droppedTable");
    QTest::addColumn<bool>("totalsRead");
    QTest::addColumn<bool>("trendRead");
    QTest::addColumn<bool>("productSalesRead");

    QTest::newRow("stock") << "stock" << false << true << true;
    QTest::newRow("sales") << "sales" << false << false << true;
    QTest::newRow("product totals") << "product_sales_totals" << true << true << false;
}

void DashboardFiguresTest::failedReads()
{
    QFETCH(QString, droppedTable);
    QFETCH(bool, totalsRead);
    QFETCH(bool, trendRead);
    QFETCH(bool, productSalesRead);
    run({QStringLiteral("PRAGMA foreign_keys = OFF"), QStringLiteral("DROP TABLE ") + droppedTable});
    FixedClock clock(sundayMorningUtc);
    DashboardFigures figures(m_notifier, clock);
    QCOMPARE(figures.totals().has_value(), totalsRead);
    QCOMPARE(figures.salesTrend().has_value(), trendRead);
    QCOMPARE(figures.productSales().has_value(), productSalesRead);
    // Nothing reaches the user as a toast: the screen says what it could not read.
    QVERIFY(m_notifier.all().isEmpty());
}

int main(int argc, char **argv)
{
    // The weekday names follow the local date: the tests run on Indian time.
    qputenv("TZ", "IST-5:30");
    TestEnvironment environment;
    QCoreApplication app(argc, argv);
    DashboardFiguresTest test(environment);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DashboardFigures.moc"
