// The dashboard's reading of the shop's books: the eight headline figures, the last seven days of
// sales, the categories that sell and the products that sell most. It only reads; every figure is
// one query, and nothing reads a list of all sales into memory.
#pragma once

#include "app/Clock.h"
#include "app/Store.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct DashboardTotals
{
    qint64 totalProducts = 0;    // active products
    double totalStock = 0;       // every stock row, whatever the product's or godown's state
    qint64 lowStockProducts = 0; // products with stock rows summing to the low-stock limit or less
    qint64 totalCustomers = 0;   // active customers
    double todaysSales = 0;      // sales dated today (UTC)
    double thisMonth = 0;        // sales dated this month (UTC)
    double pendingPayments = 0;  // what customers owe: the one count of it (see OwedToShop)
    double walkInUnpaid = 0;     // money still unpaid on walk-in bills, shown apart
    qint64 walkInUnpaidBills = 0;
    double totalRevenue = 0;     // every sale
};

// One day of the sales trend.
struct TrendPoint
{
    QString name;     // "Mon", "Tue", ...: English, the weekday of the local date
    QDate date;       // the UTC date whose sales the point counts
    qint64 sales = 0; // how many
    double revenue = 0;
};

struct ChartSlice
{
    QString name; // empty for the products without a category
    double value = 0;
    bool uncategorised = false; // the slice of the products without a category
};

struct CategorySlices
{
    QList<ChartSlice> slices;
    // True when no category has sold yet and the slices count the active products instead.
    bool productCounts = false;
};

class DashboardFigures : public Store
{
    Q_OBJECT

public:
    // Products whose stock over all godowns is at most this count as low on stock.
    static constexpr double lowStockLimit = 10;
    static constexpr int trendDays = 7;
    static constexpr int maximumSlices = 5;
    // Names longer than this are cut and end in "..." under the bars.
    static constexpr int productNameLength = 15;

    DashboardFigures(Notifier &notifier, const Clock &clock, QObject *parent = nullptr);

    // Each reader returns nothing when the database could not be read; the failure is logged.
    std::optional<DashboardTotals> totals();
    // Seven points, oldest first, the last one today.
    std::optional<QList<TrendPoint>> salesTrend();

    // The categories and the top products come from one pass over the invoice lines, grouped by
    // product, so the two charts cost one scan.
    struct ProductSales
    {
        CategorySlices categories;
        QList<ChartSlice> topProducts; // value: the quantity sold
    };
    std::optional<ProductSales> productSales();

    // "ABCDEFGHIJKLMNO..." for a name longer than productNameLength.
    static QString shortName(const QString &designNo);
    // "Sun" ... "Sat", not translated.
    static QString weekdayName(const QDate &date);

private:
    const Clock &m_clock;
};
