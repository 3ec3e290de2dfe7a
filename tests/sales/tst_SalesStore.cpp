// Invoices end to end: every stored figure, the stock and its history, the payment rows and the
// customer's balance, for whole sales; numbering; a sale that fails half-way; edits and deletions
// that put stock and balances back where they belong; reminders.
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/FixedClock.h"
#include "support/LedgerChecks.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "catalogue/GodownStockStore.h"
#include "catalogue/StockLedger.h"
#include "sales/LinePricing.h"
#include "sales/SaleReturns.h"
#include "sales/SalesStore.h"

#include <QRegularExpression>

#include <functional>

namespace {

struct Shop
{
    qint64 tile = 0;      // Tiles, 4 pieces a box, ₹500 a box
    qint64 otherTile = 0; // Tiles
    qint64 marble = 0;
    qint64 granite = 0;
    qint64 kota = 0;
    qint64 loose = 0;  // no category
    qint64 custom = 0; // a category of the shop's own
    qint64 a = 0, b = 0, c = 0;
    qint64 customer = 0;
};

using SaleMaker = std::function<SaleInput(const Shop &)>;

qint64 addProduct(const char *designNo, QVariant category)
{
    return executeNonQuery(
               QStringLiteral(
                   "INSERT INTO products (design_no, category_id, quantity_per_box, price) VALUES (?, ?, 4, 500)"),
               {QLatin1String(designNo), category})
        .lastInsertId;
}

void stockIn(qint64 product, qint64 godown, double quantity)
{
    StockLedger::addQuantity(product, godown, quantity);
    StockLedger::record({product, godown, quantity, StockType::in, {}, {}, {}});
}

Shop makeShop()
{
    Shop shop;
    executeNonQuery(QStringLiteral("INSERT INTO product_categories (id, name) VALUES (5, 'Sanitary')"));
    shop.tile = addProduct("T-100", 1);
    shop.otherTile = addProduct("T-200", 1);
    shop.marble = addProduct("Statuario", 2);
    shop.granite = addProduct("Black Galaxy", 3);
    shop.kota = addProduct("Kota Brown", 4);
    shop.loose = addProduct("Adhesive", QVariant());
    shop.custom = addProduct("Basin", 5);
    shop.a = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('A')")).lastInsertId;
    shop.b = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('B')")).lastInsertId;
    shop.c = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('C')")).lastInsertId;
    for (const qint64 product : {shop.tile, shop.otherTile, shop.kota, shop.loose, shop.custom, shop.marble}) {
        stockIn(product, shop.a, 4);
        stockIn(product, shop.b, 10);
        stockIn(product, shop.c, 4);
    }
    shop.customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Mehta Builders')")).lastInsertId;
    return shop;
}

SaleItemInput boxes(qint64 product, double quantity, double price,
                    std::optional<QList<AllocationInput>> allocations = {})
{
    SaleItemInput item;
    item.productId = product;
    item.quantity = quantity;
    item.unitPrice = price;
    item.godownAllocations = std::move(allocations);
    return item;
}

SaleItemInput measured(qint64 product, double quantity, double area, double rate)
{
    SaleItemInput item;
    item.productId = product;
    item.quantity = quantity;
    item.unitPrice = rate;
    item.area = area;
    item.unitType = QStringLiteral("SQFT");
    return item;
}

SaleInput sale(std::optional<qint64> customer, QList<SaleItemInput> items, double paid = 0, double tax = 0,
               double discount = 0, const QString &method = {})
{
    SaleInput input;
    input.customerId = customer;
    input.saleDate = QStringLiteral("2025-03-10T00:00:00.000Z");
    input.items = std::move(items);
    input.paid = paid;
    input.tax = tax;
    input.discount = discount;
    input.paymentMethod = method;
    return input;
}

QString number(double value)
{
    // Every digit that tells two doubles apart: these tests check that figures are stored unrounded.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// "subtotal total paid balance status" of a stored sale.
QString figures(qint64 saleId)
{
    const DatabaseRow row = executeQuery(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId}).first();
    return QStringList{
        number(row.value(QStringLiteral("subtotal")).toDouble()), number(row.value(QStringLiteral("total")).toDouble()),
        number(row.value(QStringLiteral("paid")).toDouble()), number(row.value(QStringLiteral("balance")).toDouble()),
        row.value(QStringLiteral("payment_status")).toString()}
        .join(QLatin1Char(' '));
}

// Stock that moved away from the starting 4/10/4 in godowns A/B/C: "T-100 A=-5 C=-3".
QString stockMoves(const Shop &shop)
{
    QStringList moves;
    for (const DatabaseRow &row : executeQuery(QStringLiteral(
             "SELECT p.design_no, g.name, s.quantity FROM stock s JOIN products p ON p.id = s.product_id "
             "JOIN godowns g ON g.id = s.godown_id ORDER BY p.id, g.name"))) {
        const double start = row.value(QStringLiteral("name")).toString() == QLatin1String("B") ? 10 : 4;
        const double moved = row.value(QStringLiteral("quantity")).toDouble() - start;
        if (std::abs(moved) > 1e-9)
            moves.append(row.value(QStringLiteral("design_no")).toString() + QLatin1Char(' ')
                         + row.value(QStringLiteral("name")).toString() + QLatin1Char('=') + number(moved));
    }
    Q_UNUSED(shop);
    return moves.join(QStringLiteral(", "));
}

// "METHOD amount notes" of each payment row of the sale.
QStringList paymentRows(qint64 saleId)
{
    QStringList rows;
    for (const DatabaseRow &row : executeQuery(
             QStringLiteral("SELECT payment_method, amount, notes FROM payments WHERE sale_id = ? ORDER BY id"),
             {saleId}))
        rows.append(QString(row.value(QStringLiteral("payment_method")).toString() + QLatin1Char(' ')
                            + number(row.value(QStringLiteral("amount")).toDouble()) + QLatin1Char(' ')
                            + row.value(QStringLiteral("notes")).toString())
                        .trimmed());
    return rows;
}

double customerBalance(qint64 customer)
{
    return executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer})
        .first()
        .first()
        .toDouble();
}

qint64 countOf(const QString &table)
{
    return executeQuery(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().first().toLongLong();
}

} // namespace

Q_DECLARE_METATYPE(SaleMaker)

class SalesStoreTest : public QObject
{
    Q_OBJECT

public:
    explicit SalesStoreTest(TestEnvironment &) {}

private Q_SLOTS:
    void wholeSalesStoreEveryFigure_data();
    void wholeSalesStoreEveryFigure();
    void customerInvoicesAreNumberedAfterTheLargest_data();
    void customerInvoicesAreNumberedAfterTheLargest();
    void walkInInvoicesHaveFiveRandomDigits();
    void automaticDeductionTakesFromTheLargestStockFirst();
    void saleFailingHalfWayLeavesNothing_data();
    void saleFailingHalfWayLeavesNothing();
    void unchangedEditPutsStockBackAndTakesItAgain();
    void marbleSlabsLeaveAndComeBackWithTheirInvoice();
    void editMovesBalancesBetweenCustomers_data();
    void editMovesBalancesBetweenCustomers();
    void deletionReversesBalanceAndOptionallyStock_data();
    void deletionReversesBalanceAndOptionallyStock();
    void deletionGivesBackTheAdvanceCreditUsed_data();
    void deletionGivesBackTheAdvanceCreditUsed();
    void editTakesWhatTheGodownsLeaveFromTheOthers();
    void editRefusesMoreThanTheGodownsHold();
    void invoiceWithReturnsKeepsItsLines();
    void saleItemsCarryDeductionsAndSizes();
    void dueRemindersAreUnpaidSalesUpToToday();
};

void SalesStoreTest::wholeSalesStoreEveryFigure_data()
{
    QTest::addColumn<QVariant>("startingBalance"); // null: walk-in sale
    QTest::addColumn<SaleMaker>("make");
    QTest::addColumn<QString>("expectedFigures");
    QTest::addColumn<QString>("expectedStock");
    QTest::addColumn<QStringList>("expectedPayments");
    QTest::addColumn<double>("expectedCustomerBalance");
    QTest::addColumn<QString>("expectedToast");

    QTest::newRow("walk-in tiles by box from chosen godowns") << QVariant() << SaleMaker([](const Shop &s) {
        return sale({}, {boxes(s.tile, 8, 500, QList<AllocationInput>{{s.a, 5}, {s.b, 0}, {s.c, 3}})}, 4000);
    }) << QStringLiteral("4000 4000 4000 0 PAID") << QStringLiteral("T-100 A=-5, T-100 C=-3")
                                                              << QStringList{} << 0.0
                                                              << QStringLiteral("Sale created: walking-");
    QTest::newRow("tiles billed by sq.ft with 18% GST, taken automatically")
        << QVariant(0.0)
        << SaleMaker([](const Shop &s) { return sale(s.customer, {measured(s.tile, 10, 160, 50)}, 0, 1440); })
        << QStringLiteral("8000 9440 0 9440 PENDING") << QStringLiteral("T-100 B=-10") << QStringList{} << 9440.0
        << QStringLiteral("Sale created: 1");
    QTest::newRow("marble by sizes with wastage and discount, on advance credit")
        << QVariant(-300.0) << SaleMaker([](const Shop &s) {
               SaleItemInput marble = measured(s.marble, 3, 26, 100);
               marble.wastagePercent = 10;
               marble.slabSizes = QList<SlabSize>{{48, 30, 2, 20}, {36, 24, 1, 6}};
               marble.godownAllocations = QList<AllocationInput>{{s.a, 3}}; // three whole slabs
               return sale(s.customer, {marble}, 200, 0, 60, QStringLiteral("UPI"));
           })
        << QStringLiteral("2860 2800 500 2300 PARTIAL") << QStringLiteral("Statuario A=-3")
        << QStringList{QStringLiteral("ADVANCE 300 Auto-applied from advance credit"), QStringLiteral("UPI 200")}
        << 2300.0 << QStringLiteral("Sale created: 1. ₹300.00 paid from advance credit.");
    QTest::newRow("marble pieces cut from a slab take no stock")
        << QVariant(0.0) << SaleMaker([](const Shop &s) { return sale(s.customer, {measured(s.marble, 2, 12, 100)}); })
        << QStringLiteral("1200 1200 0 1200 PENDING") << QString() << QStringList{} << 1200.0
        << QStringLiteral("Sale created: 1");
    QTest::newRow("kota from two godowns with 5% GST, overpaid") << QVariant(0.0) << SaleMaker([](const Shop &s) {
        SaleItemInput kota = measured(s.kota, 10, 40, 30);
        kota.length = 23;
        kota.width = 23;
        kota.godownAllocations = QList<AllocationInput>{{s.a, 6}, {s.b, 4}};
        return sale(s.customer, {kota}, 1300, 60);
    }) << QStringLiteral("1200 1260 1260 0 PAID") << QStringLiteral("Kota Brown A=-6, Kota Brown B=-4")
                                                                 << QStringList{QStringLiteral("CASH 1300")} << -40.0
                                                                 << QStringLiteral("Sale created: 1");
    QTest::newRow("paid from advance is the credit, used once")
        << QVariant(-800.0) << SaleMaker([](const Shop &s) {
               return sale(s.customer, {boxes(s.tile, 1, 500)}, 800, 0, 0, QStringLiteral("ADVANCE"));
           })
        << QStringLiteral("500 500 500 0 PAID") << QStringLiteral("T-100 B=-1")
        << QStringList{QStringLiteral("ADVANCE 500 Auto-applied from advance credit")} << -300.0
        << QStringLiteral("Sale created: 1. ₹500.00 paid from advance credit.");
    QTest::newRow("paid from advance that does not cover the bill")
        << QVariant(-800.0) << SaleMaker([](const Shop &s) {
               return sale(s.customer, {boxes(s.tile, 2, 500)}, 800, 0, 0, QStringLiteral("ADVANCE"));
           })
        << QStringLiteral("1000 1000 800 200 PARTIAL") << QStringLiteral("T-100 B=-2")
        << QStringList{QStringLiteral("ADVANCE 800 Auto-applied from advance credit")} << 200.0
        << QStringLiteral("Sale created: 1. ₹800.00 paid from advance credit.");
    QTest::newRow("paying the amount shown leaves no dust")
        << QVariant(0.0)
        << SaleMaker([](const Shop &s) {
               return sale(s.customer, {boxes(s.otherTile, 3, 33.33, QList<AllocationInput>{{s.c, 3}})}, 117.99,
                           17.9982);
           })
        // The total is kept to the paisa (each half of 17.9982 is 9.00), so paying it settles it exactly.
        << QStringLiteral("99.99 117.99 117.99 0 PAID") << QStringLiteral("T-200 C=-3")
        << QStringList{QStringLiteral("CASH 117.99")} << 0.0 << QStringLiteral("Sale created: 1");
    QTest::newRow("a balance under half a paisa is settled, not owed") << QVariant(0.0) << SaleMaker([](const Shop &s) {
        return sale(s.customer, {boxes(s.otherTile, 3, 33.33, QList<AllocationInput>{{s.c, 3}})}, 117.986, 17.9982);
    }) << QStringLiteral("99.99 117.99 117.986 0 PAID") << QStringLiteral("T-200 C=-3")
                                                                       << QStringList{QStringLiteral("CASH 117.986")}
                                                                       << 0.0 << QStringLiteral("Sale created: 1");
    QTest::newRow("products without a category or of the shop's own category take stock")
        << QVariant(0.0) << SaleMaker([](const Shop &s) {
               return sale(s.customer,
                           {boxes(s.loose, 2, 100), boxes(s.custom, 1, 900, QList<AllocationInput>{{s.c, 1}}),
                            boxes(s.granite, 1, 1000)},
                           0, 0, 0, QStringLiteral("CARD"));
           })
        << QStringLiteral("2100 2100 0 2100 PENDING") << QStringLiteral("Adhesive B=-2, Basin C=-1") << QStringList{}
        << 2100.0 << QStringLiteral("Sale created: 1");
    QTest::newRow("walk-in paying part at the counter")
        << QVariant() << SaleMaker([](const Shop &s) { return sale({}, {boxes(s.tile, 2, 500)}, 400); })
        << QStringLiteral("1000 1000 400 600 PARTIAL") << QStringLiteral("T-100 B=-2") << QStringList{} << 0.0
        << QStringLiteral("Sale created: walking-");
}

void SalesStoreTest::wholeSalesStoreEveryFigure()
{
    QFETCH(QVariant, startingBalance);
    QFETCH(SaleMaker, make);
    QFETCH(QString, expectedFigures);
    QFETCH(QString, expectedStock);
    QFETCH(QStringList, expectedPayments);
    QFETCH(double, expectedCustomerBalance);
    QFETCH(QString, expectedToast);
    ScratchDatabase database;
    const Shop shop = makeShop();
    if (!startingBalance.isNull())
        executeNonQuery(QStringLiteral("UPDATE customers SET balance = ? WHERE id = ?"),
                        {startingBalance, shop.customer});
    RecordingNotifier notifier;
    SalesStore store(notifier);

    const qint64 saleId = store.createSale(make(shop));

    QCOMPARE(figures(saleId), expectedFigures);
    QCOMPARE(stockMoves(shop), expectedStock);
    QCOMPARE(paymentRows(saleId), expectedPayments);
    QCOMPARE(customerBalance(shop.customer), expectedCustomerBalance);
    QCOMPARE(notifier.all().size(), 1);
    QVERIFY2(notifier.successes().value(0).startsWith(expectedToast),
             qPrintable(notifier.all().join(QLatin1Char('|'))));
    // Every deduction has its history row and its record, so it can be undone.
    QCOMPARE(
        executeQuery(QStringLiteral(
                         "SELECT COUNT(*) FROM stock_transactions WHERE reference_type = 'SALE' AND reference_id = ?"),
                     {saleId})
            .first()
            .first()
            .toLongLong(),
        countOf(QStringLiteral("sale_item_stock_deductions")));
    verifyLedgerBalances();
    QCOMPARE(store.sales().first().id, saleId);
}

void SalesStoreTest::customerInvoicesAreNumberedAfterTheLargest_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first invoice") << QStringList{} << QStringLiteral("1");
    QTest::newRow("numeric, not text, maximum")
        << QStringList{QStringLiteral("9"), QStringLiteral("10")} << QStringLiteral("11");
    QTest::newRow("a number with letters after its digits")
        << QStringList{QStringLiteral("12A")} << QStringLiteral("13");
    QTest::newRow("walk-in and other numbers do not count")
        << QStringList{QStringLiteral("walking-99999"), QStringLiteral("INV-500"), QStringLiteral("3")}
        << QStringLiteral("4");
}

void SalesStoreTest::customerInvoicesAreNumberedAfterTheLargest()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    ScratchDatabase database;
    const Shop shop = makeShop();
    for (const QString &number : existing)
        executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, total) VALUES (?, 0)"), {number});
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const qint64 id = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 100)}));
    QCOMPARE(store.getSaleById(id)->invoiceNumber, expected);
}

void SalesStoreTest::walkInInvoicesHaveFiveRandomDigits()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    static const QRegularExpression pattern(QStringLiteral("^walking-[1-9][0-9]{4}$"));
    for (int index = 0; index < 20; ++index) {
        const qint64 id = store.createSale(sale({}, {boxes(shop.granite, 1, 100)}));
        QVERIFY(pattern.match(store.getSaleById(id)->invoiceNumber).hasMatch());
    }
    QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(DISTINCT invoice_number) FROM sales")).first().first().toInt(),
             20);
    // Customer numbering is not disturbed by the walk-in series.
    const qint64 id = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 100)}));
    QCOMPARE(store.getSaleById(id)->invoiceNumber, QStringLiteral("1"));
}

void SalesStoreTest::automaticDeductionTakesFromTheLargestStockFirst()
{
    ScratchDatabase database;
    const Shop shop = makeShop(); // 4, 10 and 4 in A, B and C
    RecordingNotifier notifier;
    SalesStore store(notifier);
    store.createSale(sale(shop.customer, {boxes(shop.tile, 12, 500)}));
    const QString moves = stockMoves(shop);
    QVERIFY2(moves == QLatin1String("T-100 A=-2, T-100 B=-10") || moves == QLatin1String("T-100 B=-10, T-100 C=-2"),
             qPrintable(moves));
    verifyLedgerBalances();
}

void SalesStoreTest::saleFailingHalfWayLeavesNothing_data()
{
    QTest::addColumn<SaleMaker>("make");
    QTest::addColumn<QString>("expectedToast");

    QTest::newRow("third line lacks stock") << SaleMaker([](const Shop &s) {
        return sale(s.customer,
                    {boxes(s.tile, 2, 500, QList<AllocationInput>{{s.a, 2}}), boxes(s.kota, 3, 100),
                     boxes(s.otherTile, 20, 500)},
                    300);
    }) << QStringLiteral("Insufficient stock for T-200. Available: 18, Required: 20");
    QTest::newRow("a line of a product nobody stocks") << SaleMaker([](const Shop &s) {
        const qint64 fresh = addProduct("T-NEW", 1);
        return sale(s.customer, {boxes(s.tile, 1, 500), boxes(fresh, 1, 500)}, 500);
    }) << QStringLiteral("No stock available for T-NEW");
    QTest::newRow("a line naming no product") << SaleMaker([](const Shop &s) {
        return sale(s.customer, {boxes(s.tile, 1, 500), boxes(999, 1, 500)}, 500);
    }) << QStringLiteral("Failed to create sale");
}

void SalesStoreTest::saleFailingHalfWayLeavesNothing()
{
    QFETCH(SaleMaker, make);
    QFETCH(QString, expectedToast);
    ScratchDatabase database;
    const Shop shop = makeShop();
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = -100 WHERE id = ?"), {shop.customer});
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const SaleInput input = make(shop);
    const auto before = ScratchDatabase::snapshot();

    QVERIFY(!errorOf([&] { store.createSale(input); }).isEmpty());

    QCOMPARE(notifier.all(), QStringList{expectedToast});
    QCOMPARE(ScratchDatabase::snapshot(), before);
    QVERIFY(!databaseConnection().inTransaction());
}

void SalesStoreTest::unchangedEditPutsStockBackAndTakesItAgain()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleInput input = sale(
        shop.customer,
        {boxes(shop.tile, 5, 500, QList<AllocationInput>{{shop.a, 2}, {shop.c, 3}}), boxes(shop.otherTile, 3, 200)},
        1000);
    const qint64 id = store.createSale(input);
    const QString stockAfterSale = stockMoves(shop);
    const double balanceAfterSale = customerBalance(shop.customer);
    notifier.clear();

    SaleUpdate update;
    update.saleId = id;
    update.customerId = shop.customer;
    update.items = input.items;
    update.paid = 1000;
    store.updateSale(update);

    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Invoice updated successfully")});
    QCOMPARE(stockMoves(shop), stockAfterSale);
    QCOMPARE(customerBalance(shop.customer), balanceAfterSale);
    QCOMPARE(figures(id), QStringLiteral("3100 3100 1000 2100 PARTIAL"));
    QCOMPARE(executeQuery(
                 QStringLiteral(
                     "SELECT COUNT(*) FROM stock_transactions WHERE reference_type = 'SALE_EDIT' AND reference_id = ? "
                     "AND notes = 'Stock restored before invoice edit'"),
                 {id})
                 .first()
                 .first()
                 .toInt(),
             3);
    QCOMPARE(
        executeQuery(QStringLiteral(
                         "SELECT COUNT(*) FROM stock_transactions WHERE reference_type = 'SALE' AND reference_id = ?"),
                     {id})
            .first()
            .first()
            .toInt(),
        6);
    QCOMPARE(store.getSaleById(id)->saleDate, input.saleDate);
    verifyLedgerBalances();

    // A smaller quantity gives the difference back and lowers the customer's balance with the sale.
    update.items[0].quantity = 3;
    update.items[0].godownAllocations = QList<AllocationInput>{{shop.a, 0}, {shop.c, 3}};
    update.saleDate = QStringLiteral("2025-03-11T00:00:00.000Z");
    store.updateSale(update);
    QCOMPARE(stockMoves(shop), QStringLiteral("T-100 C=-3, T-200 B=-3"));
    QCOMPARE(customerBalance(shop.customer), balanceAfterSale - 1000);
    QCOMPARE(store.getSaleById(id)->saleDate, update.saleDate);
    verifyLedgerBalances();
}

void SalesStoreTest::marbleSlabsLeaveAndComeBackWithTheirInvoice()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleItemInput slabs = measured(shop.marble, 4, 80, 100);
    slabs.slabSizes = QList<SlabSize>{{96, 30, 4, 80}};
    slabs.godownAllocations = QList<AllocationInput>{{shop.a, 2}, {shop.b, 1}};
    const SaleInput input = sale(shop.customer, {slabs});
    const qint64 id = store.createSale(input);
    // Three whole slabs left the godowns the line named, although four pieces were billed.
    QCOMPARE(stockMoves(shop), QStringLiteral("Statuario A=-2, Statuario B=-1"));
    verifyLedgerBalances();

    // The editor reads the deductions back as the line's shares; an unchanged edit leaves stock as it was.
    const QList<SaleItemDetail> items = store.getSaleItems(id);
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().stockDeductions);
    QCOMPARE(items.first().stockDeductions->size(), 2);
    SaleUpdate update;
    update.saleId = id;
    update.customerId = shop.customer;
    update.items = input.items;
    store.updateSale(update);
    QCOMPARE(stockMoves(shop), QStringLiteral("Statuario A=-2, Statuario B=-1"));
    verifyLedgerBalances();

    store.deleteSale(id, true);
    QCOMPARE(stockMoves(shop), QString());
    verifyLedgerBalances();
}

void SalesStoreTest::editMovesBalancesBetweenCustomers_data()
{
    QTest::addColumn<bool>("toWalkIn");
    QTest::addColumn<double>("expectedFormer");
    QTest::addColumn<double>("expectedOther");
    QTest::newRow("to walk-in") << true << 0.0 << 0.0;
    QTest::newRow("to another customer") << false << 0.0 << 600.0;
}

void SalesStoreTest::editMovesBalancesBetweenCustomers()
{
    QFETCH(bool, toWalkIn);
    QFETCH(double, expectedFormer);
    QFETCH(double, expectedOther);
    ScratchDatabase database;
    const Shop shop = makeShop();
    const qint64 other = executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Shah')")).lastInsertId;
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const SaleInput input = sale(shop.customer, {boxes(shop.granite, 1, 1000)}, 400);
    const qint64 id = store.createSale(input);
    QCOMPARE(customerBalance(shop.customer), 600.0);

    SaleUpdate update;
    update.saleId = id;
    update.customerId = toWalkIn ? std::nullopt : std::optional<qint64>(other);
    update.items = input.items;
    update.paid = 400;
    store.updateSale(update);

    QCOMPARE(customerBalance(shop.customer), expectedFormer);
    QCOMPARE(customerBalance(other), expectedOther);
}

void SalesStoreTest::deletionReversesBalanceAndOptionallyStock_data()
{
    QTest::addColumn<double>("paid");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<double>("expectedBalance");
    QTest::addColumn<QString>("expectedStock");
    QTest::addColumn<QString>("expectedToast");

    QTest::newRow("partial, stock restored")
        << 400.0 << true << 0.0 << QString() << QStringLiteral("Invoice deleted and stock restored");
    QTest::newRow("partial, stock kept out")
        << 400.0 << false << 0.0 << QStringLiteral("T-100 B=-2") << QStringLiteral("Invoice deleted");
    QTest::newRow("paid invoice leaves the balance")
        << 1000.0 << true << 0.0 << QString() << QStringLiteral("Invoice deleted and stock restored");
    QTest::newRow("overpaid invoice's advance stays")
        << 1500.0 << false << -500.0 << QStringLiteral("T-100 B=-2") << QStringLiteral("Invoice deleted");
}

void SalesStoreTest::deletionReversesBalanceAndOptionallyStock()
{
    QFETCH(double, paid);
    QFETCH(bool, restore);
    QFETCH(double, expectedBalance);
    QFETCH(QString, expectedStock);
    QFETCH(QString, expectedToast);
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const qint64 id = store.createSale(sale(shop.customer, {boxes(shop.tile, 2, 500)}, paid));
    notifier.clear();

    store.deleteSale(id, restore);

    QCOMPARE(notifier.all(), QStringList{expectedToast});
    QCOMPARE(customerBalance(shop.customer), expectedBalance);
    QCOMPARE(stockMoves(shop), expectedStock);
    QCOMPARE(countOf(QStringLiteral("sales")), 0);
    QCOMPARE(countOf(QStringLiteral("sale_items")), 0);
    QCOMPARE(countOf(QStringLiteral("payments")), 0);
    QCOMPARE(
        executeQuery(QStringLiteral("SELECT COUNT(*) FROM stock_transactions WHERE reference_type = 'INVOICE_DELETE' "
                                    "AND notes = 'Stock restored due to invoice deletion'"))
            .first()
            .first()
            .toBool(),
        restore);
    verifyLedgerBalances();
    QVERIFY(store.sales().isEmpty());

    QVERIFY(!errorOf([&] { store.deleteSale(id); }).isEmpty());
    QCOMPARE(notifier.all().last(), QStringLiteral("Failed to delete invoice"));
}

void SalesStoreTest::deletionGivesBackTheAdvanceCreditUsed_data()
{
    QTest::addColumn<double>("credit");
    QTest::addColumn<double>("boxCount");
    QTest::addColumn<double>("cash");
    QTest::addColumn<double>("balanceAfterSale");
    QTest::addColumn<double>("fromCredit");
    QTest::addColumn<double>("received");
    QTest::addColumn<double>("balanceAfterDelete");

    // Boxes at ₹500; a credit is a negative balance. The credit the bill used goes back; cash
    // received does not, and what the bill still asked for leaves the balance.
    QTest::newRow("bill paid wholly from credit") << 800.0 << 1.0 << 0.0 << -300.0 << 500.0 << 0.0 << -800.0;
    QTest::newRow("credit short of the bill") << 800.0 << 2.0 << 0.0 << 200.0 << 800.0 << 0.0 << -800.0;
    QTest::newRow("credit and cash") << 300.0 << 2.0 << 100.0 << 600.0 << 300.0 << 100.0 << -300.0;
    QTest::newRow("cash only") << 0.0 << 2.0 << 400.0 << 600.0 << 0.0 << 400.0 << 0.0;
}

void SalesStoreTest::deletionGivesBackTheAdvanceCreditUsed()
{
    QFETCH(double, credit);
    QFETCH(double, boxCount);
    QFETCH(double, cash);
    QFETCH(double, balanceAfterSale);
    QFETCH(double, fromCredit);
    QFETCH(double, received);
    QFETCH(double, balanceAfterDelete);
    ScratchDatabase database;
    const Shop shop = makeShop();
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = ? WHERE id = ?"), {-credit, shop.customer});
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const qint64 id = store.createSale(sale(shop.customer, {boxes(shop.tile, boxCount, 500)}, cash));
    QCOMPARE(customerBalance(shop.customer), balanceAfterSale);
    const SalePaidFrom paid = SalesStore::paidFrom(id);
    QCOMPARE(paid.fromCredit, fromCredit);
    QCOMPARE(paid.received, received);

    store.deleteSale(id, true);

    QCOMPARE(customerBalance(shop.customer), balanceAfterDelete);
    QCOMPARE(countOf(QStringLiteral("payments")), 0);
    verifyLedgerBalances();
}

void SalesStoreTest::editTakesWhatTheGodownsLeaveFromTheOthers()
{
    // Six boxes from A (4) and B (2); raised to 16 with A capped at its 4 and B at 8, the four
    // boxes the shares leave come from the godown holding most of what is left (C), so the
    // sixteen billed boxes are sixteen boxes out of stock.
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const qint64 id = store.createSale(
        sale(shop.customer, {boxes(shop.tile, 6, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 2}})}));
    SaleUpdate update;
    update.saleId = id;
    update.customerId = shop.customer;
    update.items = {boxes(shop.tile, 16, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 8}})};
    store.updateSale(update);

    QCOMPARE(stockMoves(shop), QStringLiteral("T-100 A=-4, T-100 B=-8, T-100 C=-4"));
    const QList<SaleItemDetail> items = store.getSaleItems(id);
    double deducted = 0;
    for (const StockDeduction &deduction : items.first().stockDeductions.value_or(QList<StockDeduction>{}))
        deducted += deduction.quantity;
    QCOMPARE(deducted, 16.0);
    QCOMPARE(figures(id), QStringLiteral("8000 8000 0 8000 PENDING"));
    verifyLedgerBalances();
}

void SalesStoreTest::editRefusesMoreThanTheGodownsHold()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const qint64 id = store.createSale(
        sale(shop.customer, {boxes(shop.tile, 6, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 2}})}));
    const QString stockAfterSale = stockMoves(shop);
    const QString figuresAfterSale = figures(id);
    const double balanceAfterSale = customerBalance(shop.customer);
    SaleUpdate update;
    update.saleId = id;
    update.customerId = shop.customer;
    update.items = {boxes(shop.tile, 20, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 8}})};

    const QString error = errorOf([&] { store.updateSale(update); });

    // The whole line's figures: the shop holds 18 boxes of T-100 with this invoice's six back.
    QCOMPARE(error, QStringLiteral("Insufficient stock for T-100. Available: 18, Required: 20"));
    QCOMPARE(stockMoves(shop), stockAfterSale);
    QCOMPARE(figures(id), figuresAfterSale);
    QCOMPARE(customerBalance(shop.customer), balanceAfterSale);
    verifyLedgerBalances();
}

void SalesStoreTest::invoiceWithReturnsKeepsItsLines()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    const SaleInput input = sale(shop.customer, {boxes(shop.tile, 5, 500, QList<AllocationInput>{{shop.b, 5}})});
    const qint64 id = store.createSale(input);
    const qint64 lineId = store.getSaleItems(id).first().saleItemId;
    const qint64 returnId =
        executeNonQuery(QStringLiteral("INSERT INTO returns (return_number, sale_id, customer_id, subtotal, "
                                       "refund_amount) VALUES ('RET-7', ?, ?, 500, 500)"),
                        {id, shop.customer})
            .lastInsertId;
    executeNonQuery(QStringLiteral("INSERT INTO return_items (return_id, sale_item_id, product_id, returned_quantity, "
                                   "unit_price, total) VALUES (?, ?, ?, 1, 500, 500)"),
                    {returnId, lineId, shop.tile});
    const QString stockAfterSale = stockMoves(shop);

    // Changing a line is refused, naming the return; nothing moves.
    SaleUpdate update;
    update.saleId = id;
    update.customerId = shop.customer;
    update.items = {boxes(shop.tile, 4, 500, QList<AllocationInput>{{shop.b, 4}})};
    QCOMPARE(errorOf([&] { store.updateSale(update); }), SaleReturns::linesLockedMessage({QStringLiteral("RET-7")}));
    QVERIFY(SaleReturns::linesLockedMessage({QStringLiteral("RET-7")}).contains(QLatin1String("RET-7")));
    QCOMPARE(stockMoves(shop), stockAfterSale);

    // The same lines with a payment and notes go through, and the lines the return points at stay.
    update.items = input.items;
    update.paid = 1000;
    update.notes = QStringLiteral("Paid at the site");
    store.updateSale(update);
    QCOMPARE(store.getSaleItems(id).first().saleItemId, lineId);
    QCOMPARE(figures(id), QStringLiteral("2500 2500 1000 1500 PARTIAL"));
    QCOMPARE(store.getSaleById(id)->notes, QStringLiteral("Paid at the site"));
    QCOMPARE(stockMoves(shop), stockAfterSale);
    QCOMPARE(countOf(QStringLiteral("return_items")), 1);
    verifyLedgerBalances();
}

void SalesStoreTest::saleItemsCarryDeductionsAndSizes()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleItemInput marble = measured(shop.marble, 3, 26, 100);
    marble.slabSizes = QList<SlabSize>{{48, 30, 2, 20}, {36, 24, 1, 6}};
    marble.cuttingType = QStringLiteral("Kitchen Top");
    SaleItemInput noSizes = measured(shop.granite, 1, 10, 100);
    noSizes.slabSizes = QList<SlabSize>{};
    const qint64 id = store.createSale(sale(
        shop.customer, {boxes(shop.tile, 6, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 2}}), marble, noSizes}));

    const QList<SaleItemDetail> items = store.getSaleItems(id);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).productName, QStringLiteral("T-100"));
    QCOMPARE(items.at(0).unitType, QStringLiteral("BOX"));
    QVERIFY(!items.at(0).area);
    QVERIFY(!items.at(0).slabSizes);
    QCOMPARE(items.at(0).stockDeductions->size(), 2);
    QCOMPARE(items.at(0).stockDeductions->at(1).godownName, QStringLiteral("B"));
    QCOMPARE(items.at(0).stockDeductions->at(1).quantity, 2.0);
    QCOMPARE(items.at(1).total, 2600.0);
    QCOMPARE(items.at(1).cuttingType, QStringLiteral("Kitchen Top"));
    QCOMPARE(items.at(1).slabSizes->size(), 2);
    QCOMPARE(items.at(1).slabSizes->at(0).area, 20.0);
    QVERIFY(!items.at(1).stockDeductions);
    QVERIFY(items.at(2).slabSizes && items.at(2).slabSizes->isEmpty());
    QCOMPARE(executeQuery(QStringLiteral("SELECT slab_sizes FROM sale_items WHERE product_id = ?"), {shop.granite})
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("[]"));
    QVERIFY(store.getSaleItems(999).isEmpty());
}

void SalesStoreTest::dueRemindersAreUnpaidSalesUpToToday()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    FixedClock clock(QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::LocalTime));
    SalesStore store(notifier, clock);
    const qint64 dueToday = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 1000)}, 400));
    const qint64 paidEarlier = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 1000)}, 1000));
    const qint64 walkInOverdue = store.createSale(sale({}, {boxes(shop.granite, 1, 1000)}));
    const qint64 tomorrow = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 1000)}));
    notifier.clear();
    store.setReminder(dueToday, QStringLiteral("2025-03-10"));
    store.setReminder(paidEarlier, QStringLiteral("2025-03-01"));
    store.setReminder(walkInOverdue, QStringLiteral("2025-02-28"));
    store.setReminder(tomorrow, QStringLiteral("2025-03-11"));
    store.setReminder(tomorrow, QString());
    store.setReminder(tomorrow, QStringLiteral("2025-03-11"));
    QCOMPARE(notifier.all(),
             (QStringList{QStringLiteral("Payment reminder set"), QStringLiteral("Payment reminder set"),
                          QStringLiteral("Payment reminder set"), QStringLiteral("Payment reminder set"),
                          QStringLiteral("Payment reminder cleared"), QStringLiteral("Payment reminder set")}));

    const QList<DueReminder> due = store.getDueReminders();
    QCOMPARE(due.size(), 2);
    QCOMPARE(due.at(0).sale.id, walkInOverdue);
    QCOMPARE(due.at(0).customerName, QStringLiteral("Walk-in Customer"));
    QCOMPARE(due.at(1).sale.id, dueToday);
    QCOMPARE(due.at(1).customerName, QStringLiteral("Mehta Builders"));
}

STONEWICK_TEST_MAIN(SalesStoreTest)
#include "tst_SalesStore.moc"
