// The dashboard's figures and chart data, read with one query each.
#include "reports/DashboardFigures.h"

#include "customers/CustomerBalance.h"

#include "app/Money.h"
#include "data/Database.h"

#include <QHash>

#include <algorithm>

namespace {

// What remains of a product's quantity once all its lines are gone: arithmetic dust, not a sale.
constexpr double soldQuantityTolerance = 1e-6;

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Sale dates are stored as ISO text ("2026-03-01T19:45:00.000Z" or "2026-03-01"), so "the date part
// is D" is the range [D, the day after D), which the sale-date indexes answer. A cancelled invoice
// sold nothing.
double salesBetween(const QDate &first, const QDate &end)
{
    double total = 0;
    executeQueryEach(QStringLiteral("SELECT TOTAL(total) FROM sales WHERE sale_date >= ? AND sale_date < ? "
                                    "AND cancelled_at IS NULL"),
                     {isoDate(first), isoDate(end)}, [&total](const SqliteStatement &row) { total = row.real(0); });
    return total;
}

qint64 countOf(const QString &sql)
{
    qint64 count = 0;
    executeQueryEach(sql, {}, [&count](const SqliteStatement &row) { count = row.integer(0); });
    return count;
}

double sumOf(const QString &sql)
{
    double sum = 0;
    executeQueryEach(sql, {}, [&sum](const SqliteStatement &row) { sum = row.real(0); });
    return sum;
}

// Largest first; equal values by name, so the order does not depend on how SQLite grouped them.
void sortAndCut(QList<ChartSlice> &slices)
{
    std::stable_sort(slices.begin(), slices.end(), [](const ChartSlice &a, const ChartSlice &b) {
        if (a.value != b.value)
            return a.value > b.value;
        return a.name < b.name;
    });
    if (slices.size() > DashboardFigures::maximumSlices)
        slices.resize(DashboardFigures::maximumSlices);
}

} // namespace

DashboardFigures::DashboardFigures(Notifier &notifier, const Clock &clock, QObject *parent)
    : Store(notifier, parent), m_clock(clock)
{}

std::optional<DashboardTotals> DashboardFigures::totals()
{
    DashboardTotals totals;
    const bool read = Store::read(QString(), [this, &totals] {
        totals.totalProducts = countOf(QStringLiteral("SELECT COUNT(*) FROM products WHERE active = 1"));
        totals.totalStock = sumOf(QStringLiteral("SELECT TOTAL(quantity) FROM stock"));
        // Products without any stock row are not counted: nothing was ever stocked of them.
        executeQueryEach(QStringLiteral("SELECT COUNT(*) FROM (SELECT product_id FROM stock GROUP BY product_id "
                                        "HAVING TOTAL(quantity) <= ?)"),
                         {lowStockLimit},
                         [&totals](const SqliteStatement &row) { totals.lowStockProducts = row.integer(0); });
        totals.totalCustomers = countOf(QStringLiteral("SELECT COUNT(*) FROM customers WHERE active = 1"));
        const QDate today = m_clock.todayUtc();
        totals.todaysSales = salesBetween(today, today.addDays(1));
        const QDate monthStart(today.year(), today.month(), 1);
        totals.thisMonth = salesBetween(monthStart, monthStart.addMonths(1));
        const OwedToShop owed = CustomerBalance::owedToShop();
        totals.pendingPayments = owed.byCustomers;
        totals.walkInUnpaid = owed.onWalkInBills;
        totals.walkInUnpaidBills = owed.walkInBills;
        // Kept in millionths of a rupee by the database as invoices come and go.
        totals.totalRevenue =
            double(countOf(QStringLiteral("SELECT revenue_micro FROM sales_running_totals WHERE id = 1"))) / 1e6;
    });
    if (!read)
        return std::nullopt;
    return totals;
}

std::optional<QList<TrendPoint>> DashboardFigures::salesTrend()
{
    // Each point is the moment T days before now: its weekday is the one the shop sees on the
    // calendar, its sales those of that moment's UTC date, as every other figure counts them.
    const QDateTime now = m_clock.now();
    QList<TrendPoint> points;
    for (int daysBack = trendDays - 1; daysBack >= 0; --daysBack) {
        const QDateTime moment = now.addDays(-daysBack);
        TrendPoint point;
        point.name = weekdayName(moment.toLocalTime().date());
        point.date = moment.toUTC().date();
        points.append(point);
    }
    QHash<QString, std::pair<qint64, double>> byDay;
    const bool read = Store::read(QString(), [&] {
        executeQueryEach(QStringLiteral("SELECT substr(sale_date, 1, 10) AS day, COUNT(*), TOTAL(total) FROM sales "
                                        "WHERE sale_date >= ? AND cancelled_at IS NULL GROUP BY day"),
                         {isoDate(points.first().date)}, [&byDay](const SqliteStatement &row) {
                             byDay.insert(row.text(0), {row.integer(1), row.real(2)});
                         });
    });
    if (!read)
        return std::nullopt;
    for (TrendPoint &point : points) {
        const auto day = byDay.constFind(isoDate(point.date));
        if (day != byDay.constEnd()) {
            point.sales = day->first;
            point.revenue = day->second;
        }
    }
    return points;
}

std::optional<DashboardFigures::ProductSales> DashboardFigures::productSales()
{
    ProductSales result;
    const bool read = Store::read(QString(), [&result] {
        // The running totals of every product sold, kept by the database as invoice lines come and
        // go. A remainder of a fraction of a paisa left by lines that are gone counts as nothing.
        // Summed by category number first, which is cheap, and then by name, as they are shown.
        executeQueryEach(
            QStringLiteral("SELECT c.id IS NOT NULL AS categorised, c.name, TOTAL(byCategory.amount) "
                           "FROM (SELECT p.category_id, "
                           "TOTAL(CASE WHEN ABS(sold.amount) < ? THEN 0 ELSE sold.amount END) AS amount "
                           "FROM product_sales_totals sold LEFT JOIN products p ON p.id = sold.product_id "
                           "GROUP BY p.category_id) byCategory "
                           "LEFT JOIN product_categories c ON c.id = byCategory.category_id "
                           "GROUP BY categorised, c.name"),
            {Money::settledTolerance}, [&result](const SqliteStatement &row) {
                const double amount = row.real(2);
                if (Money::isPositive(amount))
                    result.categories.slices.append({row.integer(0) != 0 ? row.text(1) : QString(), amount,
                                                     row.integer(0) == 0});
            });
        sortAndCut(result.categories.slices);

        // Most sold first; equal quantities in the order the products were made.
        executeQueryEach(QStringLiteral("SELECT p.design_no, sold.quantity FROM product_sales_totals sold "
                                        "LEFT JOIN products p ON p.id = sold.product_id WHERE sold.quantity > ? "
                                        "ORDER BY sold.quantity DESC, sold.product_id LIMIT ?"),
                         {soldQuantityTolerance, maximumSlices}, [&result](const SqliteStatement &row) {
                             result.topProducts.append({shortName(row.text(0)), row.real(1), false});
                         });

        if (result.categories.slices.isEmpty()) {
            // Nothing has sold yet: the categories by how many products they hold.
            result.categories.productCounts = true;
            executeQueryEach(QStringLiteral("SELECT c.id IS NOT NULL, c.name, COUNT(*) FROM products p "
                                            "LEFT JOIN product_categories c ON c.id = p.category_id "
                                            "WHERE p.active = 1 GROUP BY c.id"),
                             {}, [&result](const SqliteStatement &row) {
                                 const bool categorised = row.integer(0) != 0;
                                 result.categories.slices.append(
                                     {categorised ? row.text(1) : QString(), double(row.integer(2)), !categorised});
                             });
            sortAndCut(result.categories.slices);
        }
    });
    if (!read)
        return std::nullopt;
    return result;
}

QString DashboardFigures::shortName(const QString &designNo)
{
    if (designNo.size() <= productNameLength)
        return designNo;
    return designNo.left(productNameLength) + QStringLiteral("...");
}

QString DashboardFigures::weekdayName(const QDate &date)
{
    static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const int day = date.dayOfWeek();
    return day >= 1 && day <= 7 ? QString::fromLatin1(names[day - 1]) : QString();
}
