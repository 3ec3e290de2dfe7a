// The benchmark: builds (or reuses) a large generated shop and times the hot paths against it.
//   stonewick-bench [directory]   — the shop's database is kept in the directory between runs.
#include "ShopGenerator.h"

#include "app/Notifier.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "customers/CustomerStore.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

class SilentNotifier : public Notifier
{
public:
    void notify(Kind, const QString &) override {}
};

void measure(const char *name, int repetitions, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int index = 0; index < repetitions; ++index)
        work();
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6 / repetitions;
    std::printf("%-40s %10.3f ms\n", name, milliseconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString directory = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(directory);
    configureDatabaseDirectory(directory);

    const bool exists = QFileInfo::exists(QDir(directory).filePath(QStringLiteral("stonewick.db")));
    measure("initDatabase (first start)", 1, [] { initDatabase(); });
    if (!exists) {
        QElapsedTimer timer;
        timer.start();
        ShopGenerator(ShopSize{}).generate();
        std::printf("%-40s %10.1f s\n", "generate large shop", double(timer.elapsed()) / 1000.0);
    }

    measure("initDatabase (later start)", 3, [] { initDatabase(); });
    SilentNotifier notifier;
    ProductStore products(notifier);
    GodownStockStore stock(notifier);
    CustomerStore customers(notifier);
    measure("ProductStore::loadProducts", 3, [&products] { products.loadProducts(); });
    measure("GodownStockStore::loadStock", 3, [&stock] { stock.loadStock(); });
    measure("CustomerStore::loadCustomers", 3, [&customers] { customers.loadCustomers(); });
    measure("GodownStockStore::stockIn", 50, [&stock] { stock.stockIn({4242, 1, 1, QString()}); });
    std::printf("(%lld products, %lld stock rows listed)\n", qint64(products.products().size()), qint64(stock.stock().size()));
    measure("stock list with names", 3, [] {
        int rows = 0;
        executeQueryEach(QStringLiteral("SELECT s.id, s.quantity, p.design_no, g.name FROM stock s "
                                        "JOIN products p ON p.id = s.product_id JOIN godowns g ON g.id = s.godown_id "
                                        "WHERE p.active = 1 ORDER BY p.design_no"),
                         {}, [&rows](const SqliteStatement &) { ++rows; });
    });
    measure("stock list as rows of maps", 3, [] {
        executeQuery(QStringLiteral("SELECT s.id, s.product_id, s.godown_id, s.quantity, p.design_no, p.size, "
                                    "g.name AS godown_name FROM stock s JOIN products p ON p.id = s.product_id "
                                    "JOIN godowns g ON g.id = s.godown_id WHERE p.active = 1"));
    });
    measure("sales of one month", 10, [] {
        executeQuery(QStringLiteral("SELECT COUNT(*) AS n, SUM(total) AS total FROM sales "
                                    "WHERE sale_date >= ? AND sale_date < ?"),
                     {QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01")});
    });
    measure("stock history of one product", 100, [] {
        executeQuery(QStringLiteral("SELECT * FROM stock_transactions WHERE product_id = ? ORDER BY created_at DESC"),
                     {4242});
    });
    return 0;
}
