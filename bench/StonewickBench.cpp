// The benchmark: builds (or reuses) a large shop and times what the user waits for, each write beside its floor.
//   stonewick-bench [folder] [--invoices N] [--runs N]
// Without a folder the shop lives in a temporary directory; with one it is kept there and reused.
#include "BareStatement.h"
#include "ShopBooks.h"
#include "ShopGenerator.h"

#include "app/Notifier.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "catalogue/StockBySize.h"
#include "catalogue/StockLedger.h"
#include "customers/PaymentStore.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "data/TransactionGuard.h"
#include "sales/LinePricing.h"
#include "sales/SalesStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Every write must stay within this multiple of its floor and under the p95 limit.
constexpr double ratioTarget = 3.0;
// Compared with the store's own 95th percentile and not with the floor, so a write that keeps a
// good ratio still misses its target when its slowest runs reach 10 ms.
constexpr double p95TargetMs = 10.0;
// These runs come on top of the requested ones and are left out of the samples only. Their writes
// really happen, so every later step must count on warmUpRuns + runs invoices: 105 for 100 timed
// runs.
constexpr int warmUpRuns = 5;

// Drops every message handed to it, so no output from the stores mixes with the report or adds to
// the timed work.
class SilentNotifier : public Notifier
{
public:
    void notify(Kind, const QString &) override {}
};

// Returns the elapsed time in milliseconds, from a nanosecond clock divided by a million. Whatever
// the callable does is counted, so callers prepare their inputs first and pass a lambda that holds
// only the work to be measured.
template<typename Work>
double timed(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Both figures are in milliseconds, as timed returns them.
struct Figures
{
    double median = 0;
    double p95 = 0;
};

// Takes its own copy because it sorts, which leaves the caller's samples in run order. There must
// be at least one sample, or the indexes below fall outside the vector; optionValue keeps the run
// count above zero.
Figures figuresOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    Figures figures;
    // With 100 samples this is the mean of the 50th and 51st in order; with 101 it is the 51st
    // itself.
    figures.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // Nearest rank: the smallest sample with at least 95 % of the samples at or below it.
    figures.p95 = samples[std::size_t(std::ceil(0.95 * double(n))) - 1];
    return figures;
}

// Kept for each write so that main can judge all of them against the targets in one block at the
// end.
struct WriteResult
{
    QByteArray operation;
    Figures store;
    Figures floor;
};

// Filled by printWrite in the order the writes are measured and read by main after the database is
// closed. Reads never get here, so they have no target.
std::vector<WriteResult> writeResults;

void printRead(const char *operation, const std::vector<double> &samples)
{
    const Figures figures = figuresOf(samples);
    std::printf("%s median_ms=%.3f p95_ms=%.3f\n", operation, figures.median, figures.p95);
    // Flushed at once so that a finished figure shows up while the next, possibly long,
    // measurement is still running.
    std::fflush(stdout);
}

void printWrite(const char *operation, const std::vector<double> &store, const std::vector<double> &floor)
{
    const Figures storeFigures = figuresOf(store);
    const Figures floorFigures = figuresOf(floor);
    // The ratio sets median against median, which keeps a few slow outliers on either side from
    // deciding it; the slow end of the store is reported separately as p95. A store median of 2.4
    // ms over a floor of 0.8 ms prints as 3.00.
    std::printf("%s median_ms=%.3f p95_ms=%.3f floor_ms=%.3f ratio=%.2f\n", operation, storeFigures.median,
                storeFigures.p95, floorFigures.median, storeFigures.median / floorFigures.median);
    std::fflush(stdout);
    writeResults.push_back({operation, storeFigures, floorFigures});
}

// Times a read: a few untimed runs to warm the caches, then `runs` timed ones.
void measureRead(const char *operation, int runs, const std::function<void(int)> &work)
{
    std::vector<double> samples;
    // The work receives the run number counted from the first warm-up, so the first timed call
    // sees 5 and not 0. Work that indexes by it has to wrap around its own data.
    for (int run = 0; run < warmUpRuns + runs; ++run) {
        const double ms = timed([&] { work(run); });
        if (run >= warmUpRuns)
            samples.push_back(ms);
    }
    printRead(operation, samples);
}

// Meant for statements without parameters, since nothing is bound before the first row is fetched.
// No row reads as 0, which prepare takes as the sign that no slow payer was found.
qint64 scalar(sqlite3 *database, const char *sql)
{
    BareStatement statement(database, sql);
    return statement.next() ? statement.integer(0) : 0;
}

// A product the invoices can name. The price and size are read once in prepare, so building an
// invoice later needs no query for them.
struct ProductPick
{
    qint64 id = 0;
    double price = 0;
    QString size;
    std::vector<qint64> godowns; // stocked ones, by id
};

// One invoice line as the floor writes it: the values the sales store would bind, worked out
// before the clock starts, and the godowns its stock comes from.
struct FloorLine
{
    qint64 productId = 0;
    double quantity = 0;
    double unitPrice = 0;
    double discount = 0;
    double tax = 0;
    double total = 0;
    QByteArray unitType;
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> area;
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
    QByteArray slabSizes;
    // True for boxes and for a line with explicit shares. A line sold by area without shares, like
    // the marble, leaves the stock alone and keeps its list of deductions empty.
    bool deducts = false;
    std::vector<std::pair<qint64, double>> deductions; // godown, quantity
};

// What a floor must remember about its own invoice between steps: the update puts back exactly
// these deductions and books the difference from this balance, and the delete undoes whatever the
// update left here.
struct FloorSale
{
    qint64 id = 0;
    double total = 0;
    double paid = 0;
    double balance = 0;
    std::vector<FloorLine> lines;
};

// Only a zero is turned into no value; a missing value stays missing and any other number passes
// through unchanged. The floors apply it to length, width and area.
std::optional<double> positive(const std::optional<double> &value)
{
    return value && *value != 0 ? value : std::nullopt;
}

// Holds the stores under test and the bare statements they are compared with, all on the one
// shared connection. prepare must run before any measurement that uses the picks, the two
// customers or the floor statements. measureSales creates, reads, edits and deletes its own
// invoices in that order, each step resting on the one before.
class Bench
{
public:
    explicit Bench(int runs)
        : m_runs(runs),
          m_database(databaseConnection().handle()),
          m_products(m_notifier),
          m_stock(m_notifier),
          m_sales(m_notifier),
          m_payments(m_notifier)
    {}

    void prepare();
    void measureSales();
    void measurePayments();
    void measureStock();
    void measureLists();

private:
    SaleInput saleInput(int run) const;
    SaleUpdate saleUpdate(qint64 saleId, const SaleInput &input) const;
    // Returns godown and quantity pairs that add up to the need, and throws when the stock cannot
    // cover it.
    std::vector<std::pair<qint64, double>> largestFirst(qint64 productId, double needed);
    FloorLine floorLine(const SaleItemInput &item, bool forUpdate);
    void topUpStock();

    // Each times its own transaction and nothing else, returning milliseconds.
    double floorCreate(const SaleInput &input, const QString &invoiceNumber, FloorSale &sale);
    double floorUpdate(FloorSale &sale, const SaleUpdate &update);
    double floorDelete(const FloorSale &sale);

    // The statements the floors write with, prepared once like the data layer's cached ones.
    struct FloorStatements
    {
        explicit FloorStatements(sqlite3 *database);
        BareStatement insertSale;
        BareStatement updateSale;
        BareStatement deleteSale;
        BareStatement insertItem;
        BareStatement deleteItems;
        BareStatement updateStock;
        BareStatement insertMovement;
        BareStatement insertDeduction;
        BareStatement updateBalance;
        BareStatement insertPayment;
        BareStatement issueNumber;
        BareStatement withdrawNumber;
    };

    int m_runs;
    sqlite3 *m_database;
    // Declared ahead of the stores because members are built in declaration order and each store
    // is handed this object by the constructor.
    SilentNotifier m_notifier;
    ProductStore m_products;
    GodownStockStore m_stock;
    SalesStore m_sales;
    PaymentStore m_payments;

    std::vector<ProductPick> m_tiles;
    std::vector<ProductPick> m_marble;
    std::vector<ProductPick> m_kota;
    // The buyer on all the benchmark's invoices, for the store and the floor alike. floorDelete
    // relies on that when it corrects the balance.
    qint64 m_customer = 0;
    // The customer with exactly 200 unpaid bills, used by measurePayments alone so that the sales
    // runs never disturb the bills.
    qint64 m_slowPayer = 0;
    // Empty until prepare creates it; the three sales floors dereference it without asking.
    std::unique_ptr<FloorStatements> m_floor;
};

// Values are matched to the question marks by position, so each run call must list them in the
// column order written here. insertItem is shared by the create and the update floor: a column
// added to it needs a new value in both.
Bench::FloorStatements::FloorStatements(sqlite3 *database)
    : insertSale(database,
                 "INSERT INTO sales (invoice_number, customer_id, sale_date, subtotal, discount, tax, total, "
                 "paid, balance, payment_status, reference, notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      updateSale(database,
                 "UPDATE sales SET customer_id = ?, subtotal = ?, discount = ?, tax = ?, total = ?, paid = ?, "
                 "balance = ?, payment_status = ?, reference = ?, notes = ?, sale_date = COALESCE(?, sale_date) "
                 "WHERE id = ?"),
      deleteSale(database, "DELETE FROM sales WHERE id = ?"),
      insertItem(database, "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, discount, tax, total, "
                           "unit_type, length, width, area, wastage_percent, polishing_charge, edge_cutting_charge, "
                           "cutting_type, slab_sizes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      deleteItems(database, "DELETE FROM sale_items WHERE sale_id = ?"),
      updateStock(database, "UPDATE stock SET quantity = quantity + ? WHERE product_id = ? AND godown_id = ?"),
      insertMovement(database, "INSERT INTO stock_transactions (product_id, godown_id, quantity, transaction_type, "
                               "reference_type, reference_id, notes) VALUES (?, ?, ?, ?, ?, ?, ?)"),
      insertDeduction(database,
                      "INSERT INTO sale_item_stock_deductions (sale_item_id, product_id, godown_id, quantity) "
                      "VALUES (?, ?, ?, ?)"),
      updateBalance(database, "UPDATE customers SET balance = balance + ? WHERE id = ?"),
      insertPayment(database,
                    "INSERT INTO payments (sale_id, customer_id, amount, payment_method) VALUES (?, ?, ?, ?)"),
      issueNumber(database, "UPDATE invoice_series SET last_number = ? WHERE prefix = ''"),
      withdrawNumber(database, "UPDATE invoice_series SET last_number = last_number - 1 WHERE prefix = ''")
{}

void Bench::prepare()
{
    // Tiles with stock in at least two godowns (the explicit lines split between two), spread over
    // the catalogue rather than the first ids; Kota with stock; any marble.
    const auto picks = [this](const char *sql, int count) {
        // The two queries run one after the other: the picks are complete before their godowns are
        // looked up, and a single prepared statement then serves all of them.
        std::vector<ProductPick> picked;
        BareStatement query(m_database, sql);
        // The value bound here is the LIMIT, the only parameter each of the three product queries
        // has.
        query.start(count);
        while (query.next())
            picked.push_back({query.integer(0), query.real(1), query.text(2), {}});
        BareStatement godowns(m_database, "SELECT godown_id FROM stock WHERE product_id = ? ORDER BY godown_id");
        for (ProductPick &pick : picked) {
            // Ordered by id, so the first and second godown of a product are the same on every run
            // over a kept shop.
            godowns.start(pick.id);
            while (godowns.next())
                pick.godowns.push_back(godowns.integer(0));
            godowns.reset();
        }
        return picked;
    };
    // The order is scattered but repeatable: id 1 sorts at 7919, id 2 at 15838 and id 3 at 23757 -
    // 20011 = 3746, so 3 comes before 1 and 1 before 2. The multiplier and the modulus share no
    // factor, so ids up to 20010 get different places. The subquery counts stock rows whatever
    // they hold; topUpStock sees to the quantities.
    m_tiles = picks("SELECT p.id, p.price, p.size FROM products p WHERE p.category_id = 1 AND p.active = 1 "
                    "AND (SELECT COUNT(*) FROM stock s WHERE s.product_id = p.id) >= 2 "
                    "ORDER BY (p.id * 7919) % 20011 LIMIT ?",
                    80);
    m_kota =
        picks("SELECT p.id, p.price, p.size FROM products p WHERE p.category_id = 4 AND p.active = 1 "
              "AND EXISTS (SELECT 1 FROM stock s WHERE s.product_id = p.id) ORDER BY (p.id * 7919) % 20011 LIMIT ?",
              10);
    m_marble = picks("SELECT p.id, p.price, p.size FROM products p WHERE p.category_id = 2 AND p.active = 1 "
                     "ORDER BY (p.id * 7919) % 20011 LIMIT ?",
                     10);
    // The full 80 tiles matter beyond having enough to choose from. Eight tiles per invoice divide
    // 80 evenly, which keeps each tile in the same slot on every invoice and the store's tiles
    // apart from the floor's.
    if (m_tiles.size() < 80 || m_kota.size() < 10 || m_marble.size() < 10)
        throw std::runtime_error("the shop lacks the products the invoices need");

    // The count must be exactly 200 because the payment runs and their final check are built on
    // that number, the default of slowPayerBills in ShopSize.
    m_slowPayer = scalar(m_database, "SELECT customer_id FROM sales WHERE customer_id IS NOT NULL "
                                     "AND payment_status != 'PAID' GROUP BY customer_id HAVING COUNT(*) = 200 LIMIT 1");
    if (m_slowPayer == 0)
        throw std::runtime_error("no customer with exactly 200 pending bills");
    // An ordinary customer with a few invoices of their own, not the slow payer.
    m_customer = scalar(m_database, "SELECT id FROM customers WHERE id > 1000 AND COALESCE(balance, 0) >= 0 "
                                    "ORDER BY id LIMIT 1");
    // Comes after the picks and the customer, because it builds the coming invoices with saleInput
    // to learn what they will take.
    topUpStock();
    m_floor = std::make_unique<FloorStatements>(m_database);
}

// Builds the same invoice whenever it gets the same run number, which lets topUpStock add up the
// demand in advance and the floor rebuild its invoice for the edit. Each one has eight lines of
// tiles, one of marble and one of Kota.
SaleInput Bench::saleInput(int run) const
{
    SaleInput input;
    input.customerId = m_customer;
    double subtotal = 0;
    for (int slot = 0; slot < 8; ++slot) {
        // Run 0 takes tiles 0 to 7, run 1 takes 8 to 15, and run 10 is back at 0. Within one
        // invoice the eight tiles differ, so no two lines draw on the same stock.
        const ProductPick &product = m_tiles[std::size_t(run * 8 + slot) % m_tiles.size()];
        SaleItemInput item;
        item.productId = product.id;
        item.unitPrice = product.price;
        item.unitType = QStringLiteral("BOX");
        // Half the tile lines name their godowns, 2 boxes from one and 1 from the other, and half
        // leave the choice open, so both ways of deducting stock are part of the timing.
        if (slot < 4) {
            item.quantity = 3;
            item.godownAllocations = QList<AllocationInput>{{product.godowns[0], 2}, {product.godowns[1], 1}};
        } else {
            item.quantity = 4;
        }
        input.items.append(item);
    }
    {
        const ProductPick &product = m_marble[std::size_t(run) % m_marble.size()];
        // The third values, 2, 1 and 3, add up to the quantity of 6 set below; the two must be
        // changed together. No godown is named here, so this line moves no stock.
        const QList<SlabSize> sizes{LinePricing::slabSize(96, 48, 2, true), LinePricing::slabSize(84, 36, 1, true),
                                    LinePricing::slabSize(110, 62, 3, false)};
        SaleItemInput item;
        item.productId = product.id;
        item.unitPrice = product.price;
        item.unitType = QStringLiteral("SQFT");
        item.quantity = 6;
        item.area = sizes[0].area + sizes[1].area + sizes[2].area;
        item.wastagePercent = 5;
        item.slabSizes = sizes;
        input.items.append(item);
    }
    {
        const ProductPick &product = m_kota[std::size_t(run) % m_kota.size()];
        // A size that yields no dimensions falls back to 24 by 24, so the line always has a
        // length, a width and an area to store.
        const SizeDimensions piece =
            LinePricing::defaultDimensions(product.size, ProductClass::Kota).value_or(SizeDimensions{24, 24});
        const SlabSize size = LinePricing::slabSize(piece.length, piece.width, 25, true);
        SaleItemInput item;
        item.productId = product.id;
        item.unitPrice = product.price;
        item.unitType = QStringLiteral("SQFT");
        item.quantity = 25;
        item.length = piece.length;
        item.width = piece.width;
        item.area = size.area;
        item.slabSizes = QList<SlabSize>{size};
        item.godownAllocations = QList<AllocationInput>{{product.godowns[0], 25}};
        input.items.append(item);
    }
    for (const SaleItemInput &item : std::as_const(input.items))
        subtotal += SalesStore::lineTotal(item);
    // Multiplying by 18 and dividing by 100 after rounding gives 18 % to two decimals: 1234.56
    // becomes 22222.08, then 22222, then 222.22.
    input.tax = std::round(subtotal * 18.0) / 100.0;
    // Paying 40 % of the total leaves a balance on every invoice, which is why the floors can
    // write the status PARTIAL without working it out. For 1456.78 this gives 582.71.
    input.paid = std::round((subtotal + input.tax) * 40.0) / 100.0;
    input.paymentMethod = QStringLiteral("UPI");
    return input;
}

SaleUpdate Bench::saleUpdate(qint64 saleId, const SaleInput &input) const
{
    // The customer takes two more boxes of the first design, one from each godown.
    SaleUpdate update;
    update.saleId = saleId;
    update.customerId = input.customerId;
    update.items = input.items;
    // The first line sits in slot 0, which always names two godowns, so both shares can be read
    // without a test.
    SaleItemInput &first = update.items.first();
    // The quantity must stay the sum of the shares below, 3 and 2. Together with the unchanged tax
    // and payment, this makes the subtotal and the balance the figures that move.
    first.quantity = 5;
    first.godownAllocations = QList<AllocationInput>{{first.godownAllocations->at(0).godownId, 3},
                                                     {first.godownAllocations->at(1).godownId, 2}};
    update.tax = input.tax;
    update.paid = input.paid;
    return update;
}

// What the sales store and the floors will take over all runs, with room for the edits, brought
// in through the stock ledger as a delivery before the clock starts.
void Bench::topUpStock()
{
    // Store and floor each create one invoice per run, warm-up included: 2 * (5 + 100) = 210
    // invoices for 100 timed runs. All of them exist at the same time, since deleting starts only
    // after the last edit.
    const int sales = 2 * (warmUpRuns + m_runs);
    // A tile always falls into the same slot, so it is either among the explicit shares or among
    // the automatic lines, never in both maps. That is why the two can be topped up one after the
    // other.
    std::map<std::pair<qint64, qint64>, double> needed; // product, godown → quantity
    std::map<qint64, double> neededAnywhere;
    for (int run = 0; run < sales; ++run) {
        for (const SaleItemInput &item : saleInput(run).items) {
            // Twice the quantity is reserved per line. An edited first line takes 3 and 2 instead
            // of 2 and 1, which stays within the reserved 4 and 2. Marble matches neither branch,
            // as it deducts nothing.
            if (item.godownAllocations) {
                for (const AllocationInput &allocation : *item.godownAllocations)
                    needed[{item.productId, allocation.godownId}] += 2 * allocation.quantity;
            } else if (item.unitType == QLatin1String("BOX")) {
                neededAnywhere[item.productId] += 2 * item.quantity;
            }
        }
    }
    int deliveries = 0;
    TransactionGuard transaction;
    for (const auto &[key, quantity] : needed) {
        const double held = StockLedger::quantityIn(key.first, key.second).value_or(0);
        // Only the shortfall is brought in: a need of 84 against 60 held books 24. On a kept shop
        // that already holds enough, nothing is booked.
        if (held < quantity) {
            // Each change of quantity is paired with a movement of the same size. Without the pair
            // the stock would no longer be the sum of its history, which the closing check
            // compares.
            StockLedger::addQuantity(key.first, key.second, quantity - held);
            StockLedger::record(
                {key.first, key.second, quantity - held, StockType::in, {}, {}, QStringLiteral("Stock in")});
            ++deliveries;
        }
    }
    for (const auto &[productId, quantity] : neededAnywhere) {
        // Counts positive quantities only, because largestFirst also skips the rest. A negative
        // row in one godown must not hide stock that can be taken from another.
        double held = 0;
        executeQueryEach(
            QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM stock WHERE product_id = ? AND quantity > 0"),
            {productId}, [&held](const SqliteStatement &row) { held = row.real(0); });
        if (held < quantity) {
            // The search always finds its tile, since only box lines reach this map and those come
            // from m_tiles. The product id is copied into the lambda under a new name because a
            // structured binding cannot be captured directly in C++17.
            const auto pick = std::find_if(m_tiles.begin(), m_tiles.end(),
                                           [id = productId](const ProductPick &tile) { return tile.id == id; });
            const qint64 godownId = pick->godowns.front();
            StockLedger::addQuantity(productId, godownId, quantity - held);
            StockLedger::record(
                {productId, godownId, quantity - held, StockType::in, {}, {}, QStringLiteral("Stock in")});
            ++deliveries;
        }
    }
    transaction.commit();
    std::printf(
        "# deliveries booked through the stock ledger before the writes, so every invoice finds its stock: %d\n",
        deliveries);
}

// The godowns an automatic deduction takes from: worked out untimed, for the floor.
std::vector<std::pair<qint64, double>> Bench::largestFirst(qint64 productId, double needed)
{
    std::vector<std::pair<qint64, double>> taken;
    BareStatement query(m_database, "SELECT godown_id, quantity FROM stock WHERE product_id = ? AND quantity > 0 "
                                    "ORDER BY quantity DESC, godown_id");
    query.start(productId);
    // Empties the fullest godown first and moves on: with 10 and 3 held and 12 needed it takes 10
    // and then 2. The small tolerance keeps a rounding remainder from asking for one more godown
    // or raising the error below.
    while (needed > 1e-9 && query.next()) {
        const double take = std::min(query.real(1), needed);
        taken.push_back({query.integer(0), take});
        needed -= take;
    }
    query.reset();
    if (needed > 1e-9)
        throw std::runtime_error("the floor found too little stock");
    return taken;
}

// Turns an invoice item into ready values, including the choice of godowns, which needs a query.
// It therefore has to be called before the clock starts.
FloorLine Bench::floorLine(const SaleItemInput &item, bool forUpdate)
{
    FloorLine line;
    line.productId = item.productId;
    line.quantity = item.quantity;
    line.unitPrice = item.unitPrice;
    line.discount = forUpdate ? 0.0 : item.discount;
    line.tax = forUpdate ? 0.0 : item.tax;
    line.total = SalesStore::lineTotal(item, !forUpdate);
    line.unitType = item.unitType.toUtf8();
    line.length = positive(item.length);
    line.width = positive(item.width);
    line.area = positive(item.area);
    line.wastagePercent = item.wastagePercent;
    line.polishingCharge = item.polishingCharge;
    line.edgeCuttingCharge = item.edgeCuttingCharge;
    if (item.slabSizes)
        line.slabSizes = LinePricing::slabSizesToJson(*item.slabSizes).toUtf8();
    // Boxes come out of stock even when no godown is named; anything else does so only with
    // explicit shares.
    line.deducts = item.unitType == QLatin1String("BOX") || item.godownAllocations.has_value();
    if (item.godownAllocations) {
        for (const AllocationInput &allocation : *item.godownAllocations)
            line.deductions.push_back({allocation.godownId, allocation.quantity});
    } else if (line.deducts) {
        line.deductions = largestFirst(item.productId, item.quantity);
    }
    return line;
}

// The rows createSale writes for a customer invoice paid in part at the counter.
double Bench::floorCreate(const SaleInput &input, const QString &invoiceNumber, FloorSale &sale)
{
    // Everything but the writes is settled before the clock starts.
    double subtotal = 0;
    sale.lines.clear();
    for (const SaleItemInput &item : input.items) {
        // The automatic lines are planned while no deduction of this invoice is written yet. That
        // is sound because its lines are all for different products, so one line's plan cannot use
        // up another's stock.
        sale.lines.push_back(floorLine(item, false));
        subtotal += sale.lines.back().total;
    }
    sale.total = subtotal - input.discount + input.tax;
    sale.paid = input.paid;
    sale.balance = sale.total - sale.paid;
    const QByteArray number = invoiceNumber.toUtf8();
    const QByteArray date = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    const QByteArray method = input.paymentMethod.toUtf8();
    const qint64 customer = *input.customerId;
    // Bound to a plain reference so that the timed lambda goes straight to the statements.
    FloorStatements &sql = *m_floor;

    return timed([&] {
        bareExecute(m_database, "BEGIN");
        // Moves the series on to the number just used, so the store's next invoice continues after
        // it. floorDelete takes this step back by one.
        sql.issueNumber.run(invoiceNumber.toLongLong());
        // run hands back the id of the new row, which the lines, movements and the payment below
        // refer to; the sale must therefore be written first.
        sale.id = sql.insertSale.run(number, customer, date, subtotal, input.discount, input.tax, sale.total, sale.paid,
                                     sale.balance, "PARTIAL", nullptr, nullptr);
        for (const FloorLine &line : sale.lines) {
            const qint64 itemId =
                sql.insertItem.run(sale.id, line.productId, line.quantity, line.unitPrice, line.discount, line.tax,
                                   line.total, line.unitType, line.length, line.width, line.area, line.wastagePercent,
                                   line.polishingCharge, line.edgeCuttingCharge, nullptr, line.slabSizes);
            for (const auto &[godown, quantity] : line.deductions) {
                // Three rows for each share: the stock and its movement change by the same
                // negative amount, while the deduction is stored as a positive quantity tied to
                // the line.
                sql.updateStock.run(-quantity, line.productId, godown);
                sql.insertMovement.run(line.productId, godown, -quantity, "SALE", "SALE", sale.id, nullptr);
                sql.insertDeduction.run(itemId, line.productId, godown, quantity);
            }
        }
        // Only the unpaid part is added to what the customer owes; the part paid at the counter is
        // recorded as a payment instead.
        sql.updateBalance.run(sale.balance, customer);
        sql.insertPayment.run(sale.id, customer, sale.paid, method);
        bareExecute(m_database, "COMMIT");
    });
}

// Times the life of an invoice in three passes over the same set: create all, edit all, delete
// all. The vectors share one index per run, so entry n of ids, inputs and floor sales belongs
// together, warm-up runs included.
void Bench::measureSales()
{
    std::vector<double> storeCreate, floorCreateMs, storeUpdate, floorUpdateMs, storeDelete, floorDeleteMs;
    std::vector<qint64> storeIds;
    std::vector<SaleInput> inputs;
    std::vector<FloorSale> floorSales;

    // The floor has to find its own number, as the store is not involved. It looks after the store
    // has added its invoice: if the largest is 1043, the floor gets 1044.
    const auto nextNumber = [] {
        qint64 largest = 0;
        executeQueryEach(QStringLiteral("SELECT MAX(CAST(invoice_number AS INTEGER)) FROM sales "
                                        "WHERE invoice_number GLOB '[0-9]*'"),
                         {}, [&largest](const SqliteStatement &row) { largest = row.integer(0); });
        return QString::number(largest + 1);
    };

    // Store and floor take turns, so that a file growing by a few hundred invoices, or a machine
    // busy for a moment, weighs on both alike.
    for (int run = 0; run < warmUpRuns + m_runs; ++run) {
        // Even numbers go to the store and odd ones to the floor. As the picks repeat every ten
        // numbers, the two never sell the same tile, marble or Kota, and neither finds stock the
        // other has just changed.
        const SaleInput storeInput = saleInput(2 * run);
        qint64 id = 0;
        const double storeMs = timed([&] { id = m_sales.createSale(storeInput); });
        storeIds.push_back(id);
        inputs.push_back(storeInput);

        FloorSale floorSale;
        // The invoice and its number are built as arguments, before floorCreate starts its own
        // clock.
        const double floorMs = floorCreate(saleInput(2 * run + 1), nextNumber(), floorSale);
        floorSales.push_back(std::move(floorSale));
        // The ids and inputs above are kept even for warm-up runs, because the later passes edit
        // and delete those invoices too; only the times are dropped.
        if (run >= warmUpRuns) {
            storeCreate.push_back(storeMs);
            floorCreateMs.push_back(floorMs);
        }
    }
    printWrite("SalesStore::createSale", storeCreate, floorCreateMs);

    // Reading the lines back, as the invoice view and the editor do.
    measureRead("SalesStore::getSaleItems", 2 * m_runs, [&](int run) {
        const QList<SaleItemDetail> items = m_sales.getSaleItems(storeIds[std::size_t(run) % storeIds.size()]);
        // Ten is the eight tiles plus marble and Kota from saleInput. The check makes sure the
        // timing covers real lines and not an empty answer.
        if (items.size() != 10)
            throw std::runtime_error("an invoice read back without its 10 lines");
    });

    for (int run = 0; run < warmUpRuns + m_runs; ++run) {
        const SaleUpdate update = saleUpdate(storeIds[run], inputs[run]);
        const double storeMs = timed([&] { m_sales.updateSale(update); });

        FloorSale &floorSale = floorSales[run];
        // Passing the same odd number as at creation rebuilds the same items in the same order,
        // which floorUpdate needs to match new lines to old ones.
        const double floorMs = floorUpdate(floorSale, saleUpdate(floorSale.id, saleInput(2 * run + 1)));
        if (run >= warmUpRuns) {
            storeUpdate.push_back(storeMs);
            floorUpdateMs.push_back(floorMs);
        }
    }
    printWrite("SalesStore::updateSale", storeUpdate, floorUpdateMs);

    // Only the latest invoice of the series may be deleted: newest first, each floor invoice (made
    // after the store's of its run) before the store's.
    for (int run = warmUpRuns + m_runs - 1; run >= 0; --run) {
        const double floorMs = floorDelete(floorSales[run]);
        const double storeMs = timed([&] { m_sales.deleteSale(storeIds[run], true); });
        if (run >= warmUpRuns) {
            storeDelete.push_back(storeMs);
            floorDeleteMs.push_back(floorMs);
        }
    }
    printWrite("SalesStore::deleteSale", storeDelete, floorDeleteMs);
}

// The rows updateSale writes: the old deductions put back, the invoice's figures, its lines
// replaced, the new deductions, the customer's balance.
double Bench::floorUpdate(FloorSale &sale, const SaleUpdate &update)
{
    FloorStatements &sql = *m_floor;

    // The new lines: explicit shares as given; an automatic line takes from where it took before,
    // which the restored stock always allows.
    std::vector<FloorLine> lines;
    double subtotal = 0;
    // The index links each new item to the line it replaces, so the items must stand in the order
    // in which the invoice was created.
    for (int index = 0; index < update.items.size(); ++index) {
        const SaleItemInput &item = update.items.at(index);
        FloorLine line;
        line.productId = item.productId;
        line.quantity = item.quantity;
        line.unitPrice = item.unitPrice;
        line.total = SalesStore::lineTotal(item, false);
        line.unitType = item.unitType.toUtf8();
        line.length = positive(item.length);
        line.width = positive(item.width);
        line.area = positive(item.area);
        line.wastagePercent = item.wastagePercent;
        if (item.slabSizes)
            line.slabSizes = LinePricing::slabSizesToJson(*item.slabSizes).toUtf8();
        // For marble the earlier list is empty, so copying it again moves no stock. Boxes without
        // named godowns return to the ones they came from, and no query is needed.
        if (item.godownAllocations) {
            for (const AllocationInput &allocation : *item.godownAllocations)
                line.deductions.push_back({allocation.godownId, allocation.quantity});
        } else {
            line.deductions = sale.lines[std::size_t(index)].deductions;
        }
        subtotal += line.total;
        lines.push_back(std::move(line));
    }
    const double total = subtotal - update.discount + update.tax;
    const double balance = total - update.paid;
    const qint64 customer = *update.customerId;

    const double ms = timed([&] {
        bareExecute(m_database, "BEGIN");
        // Goes through the old lines, not the new ones. Their stock is put back before anything is
        // taken again, so the history shows a full return followed by a full sale.
        for (const FloorLine &line : sale.lines) {
            for (const auto &[godown, quantity] : line.deductions) {
                sql.updateStock.run(quantity, line.productId, godown);
                sql.insertMovement.run(line.productId, godown, quantity, "IN", "SALE_EDIT", sale.id,
                                       "Stock restored before invoice edit");
            }
        }
        // The last of the three nulls is the sale date, and COALESCE in the statement then keeps
        // the date already stored.
        sql.updateSale.run(customer, subtotal, update.discount, update.tax, total, update.paid, balance, "PARTIAL",
                           nullptr, nullptr, nullptr, sale.id);
        // The lines are replaced as a whole, so each new one gets a fresh id that its deductions
        // must point to.
        sql.deleteItems.run(sale.id);
        for (const FloorLine &line : lines) {
            const qint64 itemId = sql.insertItem.run(sale.id, line.productId, line.quantity, line.unitPrice, 0.0, 0.0,
                                                     line.total, line.unitType, line.length, line.width, line.area,
                                                     line.wastagePercent, 0.0, 0.0, nullptr, line.slabSizes);
            for (const auto &[godown, quantity] : line.deductions) {
                sql.updateStock.run(-quantity, line.productId, godown);
                sql.insertMovement.run(line.productId, godown, -quantity, "SALE", "SALE", sale.id, nullptr);
                sql.insertDeduction.run(itemId, line.productId, godown, quantity);
            }
        }
        // The customer already owes the old balance, so only the difference is booked: from 600 to
        // 680 adds 80.
        sql.updateBalance.run(balance - sale.balance, customer);
        bareExecute(m_database, "COMMIT");
    });
    // Remembered for floorDelete, which must return what the edited invoice took and not what the
    // first version took. These assignments come after the clock has stopped.
    sale.lines = std::move(lines);
    sale.total = total;
    sale.balance = balance;
    return ms;
}

// The rows deleteSale writes when it puts the stock back.
double Bench::floorDelete(const FloorSale &sale)
{
    FloorStatements &sql = *m_floor;
    return timed([&] {
        bareExecute(m_database, "BEGIN");
        for (const FloorLine &line : sale.lines) {
            for (const auto &[godown, quantity] : line.deductions) {
                sql.updateStock.run(quantity, line.productId, godown);
                sql.insertMovement.run(line.productId, godown, quantity, "IN", "INVOICE_DELETE", sale.id,
                                       "Stock restored due to invoice deletion");
            }
        }
        // Takes off exactly what the create and the update added together, so the customer ends
        // where they began.
        sql.updateBalance.run(-sale.balance, m_customer);
        sql.deleteSale.run(sale.id);
        // Lowers the counter by one without looking at the invoice's number, which is right only
        // for the newest invoice. The reverse order of the delete pass in measureSales provides
        // that.
        sql.withdrawNumber.run();
        bareExecute(m_database, "COMMIT");
    });
}

void Bench::measurePayments()
{
    // The 200 bills as they stand; every run is undone afterwards by untimed statements that put
    // back each bill, drop the run's payments and restore the balance, so the next run meets the
    // same 200 bills and the committed write is timed as the user waits for it.
    struct Bill
    {
        qint64 id;
        double paid;
        double balance;
        QByteArray status;
        QByteArray reminder;
    };
    // Read once and never refreshed: the list is both the plan for the floor's payment and the
    // state that restore writes back.
    std::vector<Bill> bills;
    {
        BareStatement query(m_database, "SELECT id, paid, balance, payment_status, reminder_date FROM sales "
                                        "WHERE customer_id = ? AND payment_status != 'PAID' ORDER BY sale_date, id");
        query.start(m_slowPayer);
        while (query.next())
            bills.push_back({query.integer(0), query.real(1), query.real(2), query.text(3).toUtf8(),
                             query.text(4).isNull() ? QByteArray() : query.text(4).toUtf8()});
    }
    // Worked out in a lambda called on the spot, so the statement is gone before the payments
    // begin.
    const double balanceBefore = [this] {
        BareStatement query(m_database, "SELECT balance FROM customers WHERE id = ?");
        query.start(m_slowPayer);
        return query.next() ? query.real(0) : 0.0;
    }();
    // Enough to clear the oldest 150 bills and half of the next one.
    constexpr int cleared = 150;
    // Index 150 is the 151st bill, counted from the oldest. With half of it the run covers both
    // cases, bills settled in full and one paid in part.
    double amount = bills[cleared].balance / 2;
    for (int index = 0; index < cleared; ++index)
        amount += bills[std::size_t(index)].balance;
    // Rounded down to hundredths, so the amount is one a customer could pay and never exceeds the
    // sum worked out above.
    amount = std::floor(amount * 100.0) / 100.0;

    BareStatement lastPayment(m_database, "SELECT COALESCE(MAX(id), 0) FROM payments");
    BareStatement countPayments(m_database, "SELECT COUNT(*) FROM payments WHERE id > ?");
    // For queries that always give one row, as COUNT does; it does not test whether a row came.
    // The reset makes the statement ready for the next run.
    const auto scalarOf = [](BareStatement &query, qint64 value) {
        query.start(value);
        query.next();
        const qint64 result = query.integer(0);
        query.reset();
        return result;
    };
    BareStatement dropPayments(m_database, "DELETE FROM payments WHERE id > ?");
    BareStatement putBill(m_database, "UPDATE sales SET paid = ?, balance = ?, payment_status = ?, reminder_date = ? "
                                      "WHERE id = ?");
    BareStatement putBalance(m_database, "UPDATE customers SET balance = ? WHERE id = ?");
    // The mark is the highest payment id before the run, and everything above it is dropped. It
    // must be taken before the payment, and nothing else may add payments in between. One
    // transaction covers all 200 bills, so the repair stays quick.
    const auto restore = [&](qint64 paymentsBefore) {
        bareExecute(m_database, "BEGIN");
        dropPayments.run(paymentsBefore);
        for (const Bill &bill : bills)
            putBill.run(bill.paid, bill.balance, bill.status, bill.reminder, bill.id);
        putBalance.run(balanceBefore, m_slowPayer);
        bareExecute(m_database, "COMMIT");
    };
    const auto paymentsNow = [&] {
        lastPayment.start();
        lastPayment.next();
        const qint64 id = lastPayment.integer(0);
        lastPayment.reset();
        return id;
    };

    // Two forms of the same write: this one leaves the bill open with its new balance, while
    // payBill sets the balance to zero and clears the reminder. The share is added to paid in
    // both.
    BareStatement payShare(m_database,
                           "UPDATE sales SET paid = paid + ?, balance = ?, payment_status = 'PARTIAL' WHERE id = ?");
    BareStatement payBill(m_database, "UPDATE sales SET paid = paid + ?, balance = 0, payment_status = 'PAID', "
                                      "reminder_date = NULL WHERE id = ?");
    BareStatement insertPayment(m_database,
                                "INSERT INTO payments (sale_id, customer_id, amount, payment_method, notes, "
                                "payment_date) VALUES (?, ?, ?, ?, ?, ?)");
    BareStatement updateBalance(m_database, "UPDATE customers SET balance = balance + ? WHERE id = ?");
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();

    std::vector<double> store, floor;
    int billsTouched = 0;
    for (int run = 0; run < warmUpRuns + m_runs; ++run) {
        qint64 before = paymentsNow();
        const double storeMs = timed([&] { m_payments.collectPayment(m_slowPayer, amount); });
        // Has to be counted before restore removes the rows. The count of new payments stands for
        // the number of bills paid.
        billsTouched = int(scalarOf(countPayments, before));
        restore(before);

        before = paymentsNow();
        const double floorMs = timed([&] {
            bareExecute(m_database, "BEGIN");
            double remaining = amount;
            for (const Bill &bill : bills) {
                // Less than half a hundredth left is rounding noise and ends the loop, so the
                // bills after the 151st are not touched.
                if (remaining < 0.005)
                    break;
                const double share = std::min(remaining, bill.balance);
                // A bill counts as settled when what is left would round to 0.00. A bill of 500
                // that gets 250 keeps 250 and becomes PARTIAL; one that gets its full 500 goes to
                // PAID.
                if (bill.balance - share >= 0.005)
                    payShare.run(share, bill.balance - share, bill.id);
                else
                    payBill.run(share, bill.id);
                insertPayment.run(bill.id, m_slowPayer, share, "CASH", nullptr, today);
                remaining -= share;
            }
            // The customer's balance falls by the whole amount in one step, while the payments
            // above divide it among the bills.
            updateBalance.run(-amount, m_slowPayer);
            bareExecute(m_database, "COMMIT");
        });
        restore(before);
        if (run >= warmUpRuns) {
            store.push_back(storeMs);
            floor.push_back(floorMs);
        }
    }
    std::printf("# collectPayment: %.2f over the 200 pending bills of customer %lld pays %d of them; each run is "
                "undone afterwards by untimed statements\n",
                amount, m_slowPayer, billsTouched);
    printWrite("PaymentStore::collectPayment", store, floor);

    measureRead("PaymentStore::loadPendingBills", 2 * m_runs, [&](int) {
        m_payments.loadPendingBills(m_slowPayer);
        // All 200 bills are pending again only if restore undid each run, so this also proves that
        // the payment runs started from equal ground.
        if (m_payments.pendingBills().size() != 200)
            throw std::runtime_error("the slow payer's bills changed under the benchmark");
    });
}

void Bench::measureStock()
{
    // Loading a whole list takes longer than a single write, so a fifth of the runs is enough, but
    // never fewer than ten: 100 runs give 20 and 30 runs give 10.
    measureRead("ProductStore::loadProducts", std::max(10, m_runs / 5), [&](int) { m_products.loadProducts(); });
    measureRead("GodownStockStore::loadStock", std::max(10, m_runs / 5), [&](int) { m_stock.loadStock(); });

    // Inserts the row or, when the product already lies in that godown, adds to it. excluded
    // stands for the row that was refused: 40 held and 10 offered make 50.
    BareStatement upsert(m_database,
                         "INSERT INTO stock (product_id, godown_id, quantity) VALUES (?, ?, ?) "
                         "ON CONFLICT (product_id, godown_id) DO UPDATE SET quantity = quantity + excluded.quantity");
    BareStatement insertMovement(m_database, "INSERT INTO stock_transactions (product_id, godown_id, quantity, "
                                             "transaction_type, notes) VALUES (?, ?, ?, 'IN', ?)");
    std::vector<double> store, floor;
    // These deliveries are not undone. Each adds 10 to the stock together with a movement of 10,
    // so the books still agree at the end, and a kept shop simply holds more.
    for (int run = 0; run < warmUpRuns + m_runs; ++run) {
        const ProductPick &product = m_tiles[std::size_t(run) % m_tiles.size()];
        const StockMovement movement{product.id, product.godowns[0], 10, QStringLiteral("Stock in")};
        const double storeMs = timed([&] { m_stock.stockIn(movement); });
        // Half way round the 80 tiles from the store's, so the two never write to the same product
        // in one run.
        const ProductPick &other = m_tiles[std::size_t(run + 40) % m_tiles.size()];
        const double floorMs = timed([&] {
            bareExecute(m_database, "BEGIN");
            upsert.run(other.id, other.godowns[0], 10.0);
            insertMovement.run(other.id, other.godowns[0], 10.0, "Stock in");
            bareExecute(m_database, "COMMIT");
        });
        if (run >= warmUpRuns) {
            store.push_back(storeMs);
            floor.push_back(floorMs);
        }
    }
    printWrite("GodownStockStore::stockIn", store, floor);
}

void Bench::measureLists()
{
    measureRead("SalesStore::loadSales", 2 * m_runs, [&](int) { m_sales.loadSales(); });

    // The stock of the size with the most stock rows, read and written as a spreadsheet.
    const DatabaseRows largest = executeQuery(QStringLiteral(
        "SELECT p.size, COUNT(*) AS n FROM stock s JOIN products p ON p.id = s.product_id "
        "WHERE s.quantity > 0 AND p.active = 1 AND p.size != '' GROUP BY p.size ORDER BY n DESC LIMIT 1"));
    // Without a stocked product that has a size there is nothing to list, and both spreadsheet
    // timings are left out of the report.
    if (largest.isEmpty())
        return;
    const QString size = largest.first().value(QStringLiteral("size")).toString();
    std::printf("# stock of size %s: %lld rows\n", qPrintable(size),
                largest.first().value(QStringLiteral("n")).toLongLong());
    QList<SizeStockRow> rows;
    // The result of the last run stays in rows and is what the workbook timing below works on, so
    // the two must keep this order.
    measureRead("StockBySize::rows", m_runs, [&](int) { rows = StockBySize::rows(size); });
    measureRead("StockBySize::workbook", std::max(10, m_runs / 5), [&](int) { StockBySize::workbook(rows); });
}

void printShop(sqlite3 *database, const QString &file)
{
    std::printf("# shop: %lld products (%lld tiles, %lld marble, %lld granite, %lld Kota) from %lld companies, "
                "%lld godowns, %lld customers\n",
                scalar(database, "SELECT COUNT(*) FROM products"),
                scalar(database, "SELECT COUNT(*) FROM products WHERE category_id = 1"),
                scalar(database, "SELECT COUNT(*) FROM products WHERE category_id = 2"),
                scalar(database, "SELECT COUNT(*) FROM products WHERE category_id = 3"),
                scalar(database, "SELECT COUNT(*) FROM products WHERE category_id = 4"),
                scalar(database, "SELECT COUNT(*) FROM companies"), scalar(database, "SELECT COUNT(*) FROM godowns"),
                scalar(database, "SELECT COUNT(*) FROM customers"));
    // The oldest and newest sale come from one row; an aggregate without grouping always returns
    // one, even for an empty table.
    BareStatement range(database, "SELECT MIN(sale_date), MAX(sale_date) FROM sales");
    range.next();
    std::printf("# shop: %lld invoices from %s to %s (%lld walk-in; %lld paid, %lld partial, %lld pending), "
                "%lld lines, %lld stock deductions\n",
                scalar(database, "SELECT COUNT(*) FROM sales"), qPrintable(range.text(0)), qPrintable(range.text(1)),
                scalar(database, "SELECT COUNT(*) FROM sales WHERE customer_id IS NULL"),
                scalar(database, "SELECT COUNT(*) FROM sales WHERE payment_status = 'PAID'"),
                scalar(database, "SELECT COUNT(*) FROM sales WHERE payment_status = 'PARTIAL'"),
                scalar(database, "SELECT COUNT(*) FROM sales WHERE payment_status = 'PENDING'"),
                scalar(database, "SELECT COUNT(*) FROM sale_items"),
                scalar(database, "SELECT COUNT(*) FROM sale_item_stock_deductions"));
    std::printf("# shop: %lld stock rows, %lld stock movements, %lld payments; file %.0f MB\n",
                scalar(database, "SELECT COUNT(*) FROM stock"),
                scalar(database, "SELECT COUNT(*) FROM stock_transactions"),
                scalar(database, "SELECT COUNT(*) FROM payments"), double(QFileInfo(file).size()) / 1048576.0);
}

// The shop's books must add up before and after the benchmark: stock is the sum of its history,
// invoices agree with their lines and payments, and every customer owes what their bills less their
// payments say.
void printChecks(const char *when)
{
    std::printf("# checks %s: %s\n", when, qPrintable(checkShopBooks().summary()));
    std::fflush(stdout);
}

// Returns the whole number after the first appearance of the name. A missing value, text that is
// not a number, zero and below all give the fallback, so "--runs 0" means 100 runs and the
// statistics never meet an empty list.
int optionValue(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    bool ok = false;
    const int value = arguments.at(at + 1).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // The schema routine's start-up line would otherwise repeat once per timed run.
    QLoggingCategory::setFilterRules(QStringLiteral("stonewick.database.info=false"));

    const QStringList arguments = application.arguments();
    QString folder;
    // Starts after the program name. Anything beginning with two dashes is passed over together
    // with the word after it, so "shop --runs 50" yields the folder shop and not 50. If several
    // folders are given, the last one counts.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (arguments.at(index).startsWith(QLatin1String("--"))) {
            ++index;
            continue;
        }
        folder = arguments.at(index);
    }
    ShopSize size;
    size.invoices = optionValue(arguments, QStringLiteral("--invoices"), size.invoices);
    const int runs = optionValue(arguments, QStringLiteral("--runs"), 100);

    // Lives outside the try block, so the folder and the database in it last until main returns,
    // after the connection has been let go.
    std::optional<QTemporaryDir> temporary;
    if (folder.isEmpty()) {
        temporary.emplace();
        folder = temporary->path();
    }
    QDir().mkpath(folder);
    // Has to come before initDatabase, which opens the shop in the folder set here.
    configureDatabaseDirectory(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("stonewick.db"));

    try {
        initDatabase();
        sqlite3 *database = databaseConnection().handle();
        // No sales at all means a new shop to be filled. On a kept one the generator does not run,
        // so --invoices then has no effect.
        if (scalar(database, "SELECT COUNT(*) FROM sales") == 0) {
            QElapsedTimer timer;
            timer.start();
            const ShopCounts counts = ShopGenerator(size, QDateTime::currentDateTimeUtc()).generate();
            std::printf("# generated in %.1f s: %lld lines, %lld stock movements, %lld payments; customer %lld has %d "
                        "pending bills\n",
                        double(timer.elapsed()) / 1000.0, counts.saleItems, counts.stockMovements, counts.payments,
                        counts.slowPayerId, size.slowPayerBills);
        } else {
            std::printf("# reusing the shop in %s\n", qPrintable(file));
        }
        {
            // The inner block ends both statements before the measurements start. The two settings
            // are printed because they decide how much a commit costs, and with it every write
            // figure and floor below.
            BareStatement journal(database, "PRAGMA journal_mode");
            journal.next();
            BareStatement synchronous(database, "PRAGMA synchronous");
            synchronous.next();
            std::printf("# database %s: journal_mode=%s synchronous=%lld; %d timed runs per write after %d warm-up "
                        "runs\n",
                        qPrintable(file), qPrintable(journal.text(0)), synchronous.integer(0), runs, warmUpRuns);
        }
        printShop(database, file);
        printChecks("before");

        // The shop is already set up at this point, so this times what each later start of the
        // program pays, not the creation of the schema.
        measureRead("initDatabase", std::max(10, runs / 5), [](int) { initDatabase(); });
        // Belongs to the try block, so its prepared statements are released before the database is
        // closed below.
        Bench bench(runs);
        bench.prepare();
        // The lists are timed before the benchmark writes any invoices of its own, though after
        // the deliveries made in prepare.
        bench.measureLists();
        bench.measureSales();
        bench.measurePayments();
        bench.measureStock();
        printChecks("after");
    } catch (const std::exception &error) {
        // A failure ends the program with 1 and without the target lines, as the results would
        // cover only some of the writes.
        std::fprintf(stderr, "stonewick-bench: %s\n", error.what());
        return 1;
    }
    // Closed before a temporary folder is removed with the file in it.
    configureDatabaseDirectory(QString());

    for (const WriteResult &result : writeResults) {
        const double ratio = result.store.median / result.floor.median;
        // Both limits must hold, and they differ at the edge: a ratio of exactly 3.0 passes, a p95
        // of exactly 10 ms does not. A missed target is only reported; the program still returns
        // 0.
        const bool met = ratio <= ratioTarget && result.store.p95 < p95TargetMs;
        std::printf("# target %s: %s (ratio %.2f, limit %.1f; p95 %.3f ms, limit %.0f ms)\n",
                    result.operation.constData(), met ? "met" : "MISSED", ratio, ratioTarget, result.store.p95,
                    p95TargetMs);
    }
    return 0;
}
