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
#include "customers/PaymentStore.h"
#include "reports/DashboardFigures.h"
#include "sales/InvoiceRegister.h"
#include "sales/InvoiceSeries.h"
#include "sales/LinePricing.h"
#include "sales/SaleReturns.h"
#include "sales/SalesStore.h"

#include <QRegularExpression>

#include <functional>

namespace {

// Row ids of the fixtures makeShop() inserts, 0 until it has run. Rows and steps receive a Shop
// because SQLite hands out the ids during the test, after the data function has already built its
// rows.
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

// Sets 4 pieces to a box and ₹500 on the product for each caller. An invalid QVariant as category
// is stored as NULL, which is how a product without a category is made. No stock row is written,
// so a product stays unstocked until stockIn() runs for it.
qint64 addProduct(const char *designNo, QVariant category)
{
    return executeNonQuery(
               QStringLiteral(
                   "INSERT INTO products (design_no, category_id, quantity_per_box, price) VALUES (?, ?, 4, 500)"),
               {QLatin1String(designNo), category})
        .lastInsertId;
}

// Raises the godown's stock and records an incoming history row for the same quantity. The two
// calls belong together: the starting boxes would otherwise be stock that the history does not
// explain.
void stockIn(qint64 product, qint64 godown, double quantity)
{
    StockLedger::addQuantity(product, godown, quantity);
    StockLedger::record({product, godown, quantity, StockType::in, {}, {}, {}});
}

// Needs an open ScratchDatabase, so tests construct that first. Categories 1 to 4 are used without
// being inserted here; 5 is added as one the shop made itself. The customer is inserted without a
// balance, and tests that need a debt or a credit set it afterwards.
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
    // Granite is left out, so tests can sell it without touching stock. The others get 4 + 10 + 4
    // = 18 boxes each, the figure the refusal messages quote. B holds most, which makes it the
    // predictable source of an automatic deduction of up to 10 boxes. stockMoves() repeats these
    // starting figures, so change both together.
    for (const qint64 product : {shop.tile, shop.otherTile, shop.kota, shop.loose, shop.custom, shop.marble}) {
        stockIn(product, shop.a, 4);
        stockIn(product, shop.b, 10);
        stockIn(product, shop.c, 4);
    }
    shop.customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Mehta Builders')")).lastInsertId;
    return shop;
}

// Leaving the allocations out is different from naming them: without them the store picks the
// godowns for a tile line itself. Area and unit stay at their defaults, so the amount is quantity
// × price, 8 × 500 = 4000.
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

// Area and rate make the amount while the quantity is what can leave the stock. With 10 boxes, 160
// sq.ft and a rate of 50, the bill is 160 × 50 = 8000 and 10 boxes go out.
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

// The money arguments run paid, tax, discount, and all three are plain doubles, so a swapped pair
// compiles unnoticed. The sale date is a fixed day in 2025 whatever clock the store uses; tests
// that depend on the sale's day overwrite it.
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
    // The sale must still exist, since first() needs a row. After a deletion, check with
    // getSaleById() or countOf() instead.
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
    // Builds the text from the stock rows themselves, ordered by product id and then godown name,
    // so expected strings must list moves in that order. Products without a stock row never
    // appear. A godown emptied to zero still does: B going from 10 to 0 reads B=-10.
    QStringList moves;
    for (const DatabaseRow &row : executeQuery(QStringLiteral(
             "SELECT p.design_no, g.name, s.quantity FROM stock s JOIN products p ON p.id = s.product_id "
             "JOIN godowns g ON g.id = s.godown_id ORDER BY p.id, g.name"))) {
        // The starting figures of makeShop(), written out a second time. Another starting stock
        // there would show up here as a move in each test that compares stock.
        const double start = row.value(QStringLiteral("name")).toString() == QLatin1String("B") ? 10 : 4;
        const double moved = row.value(QStringLiteral("quantity")).toDouble() - start;
        // Quantities are doubles, so the tolerance keeps a rounding residue from being reported as
        // a move.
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
    // Ordering by id gives the rows in the order they were written, so an advance applied before
    // the money received comes first. Trimming removes the blank that empty notes leave: "CASH
    // 1300 " becomes "CASH 1300".
    for (const DatabaseRow &row : executeQuery(
             QStringLiteral("SELECT payment_method, amount, notes FROM payments WHERE sale_id = ? ORDER BY id"),
             {saleId}))
        rows.append(QString(row.value(QStringLiteral("payment_method")).toString() + QLatin1Char(' ')
                            + number(row.value(QStringLiteral("amount")).toDouble()) + QLatin1Char(' ')
                            + row.value(QStringLiteral("notes")).toString())
                        .trimmed());
    return rows;
}

// Positive is money the customer owes and negative is advance credit. A bill of 1260 paid with
// 1300 from a zero balance gives -40.
double customerBalance(qint64 customer)
{
    return executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer})
        .first()
        .first()
        .toDouble();
}

// The text is appended to the query as it stands, so callers may pass a condition after the table
// name, as in "sales WHERE invoice_number = '7'". Nothing is bound or quoted here; a value in the
// condition needs its own quotes.
qint64 countOf(const QString &table)
{
    return executeQuery(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().first().toLongLong();
}

} // namespace

// Lets a test table carry a function as a column. The macro has to stand at global scope, outside
// the unnamed namespace, and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(SaleMaker)

class SalesStoreTest : public QObject
{
    Q_OBJECT

public:
    explicit SalesStoreTest(TestEnvironment &) {}

private Q_SLOTS:
    // QtTest calls a slot ending in _data first and then the slot of the same name once for each
    // row. Each test opens its own ScratchDatabase, so no row or test relies on what an earlier
    // one stored, and invoice numbers start afresh.
    void wholeSalesStoreEveryFigure_data();
    void wholeSalesStoreEveryFigure();
    void seriesStartsAfterTheLargestStoredNumber_data();
    void seriesStartsAfterTheLargestStoredNumber();
    void walkInAndCustomerInvoicesShareOneSeries();
    void numbersAreNeitherReusedNorSkipped_data();
    void numbersAreNeitherReusedNorSkipped();
    void deletionIsOnlyForTodaysLatestMistake_data();
    void deletionIsOnlyForTodaysLatestMistake();
    void cancellingHandlesStockAndMoneyAsDeletionDid_data();
    void cancellingHandlesStockAndMoneyAsDeletionDid();
    void cancelledInvoiceRefusesChanges_data();
    void cancelledInvoiceRefusesChanges();
    void cancelledInvoiceCountsInNoFigure();
    void prefixStartsASeriesOfItsOwn();
    void prefixesThatCannotMakeANumberAreRefused_data();
    void prefixesThatCannotMakeANumberAreRefused();
    void documentSummaryCountsEachSeries();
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

// Rows hold a function that makes the sale, not the sale itself, because product and godown ids
// exist only after makeShop() has run inside the test. Figures, stock and payments are written in
// the formats of figures(), stockMoves() and paymentRows().
void SalesStoreTest::wholeSalesStoreEveryFigure_data()
{
    QTest::addColumn<QVariant>("startingBalance"); // null: walk-in sale
    QTest::addColumn<SaleMaker>("make");
    QTest::addColumn<QString>("expectedFigures");
    QTest::addColumn<QString>("expectedStock");
    QTest::addColumn<QStringList>("expectedPayments");
    QTest::addColumn<double>("expectedCustomerBalance");
    QTest::addColumn<QString>("expectedToast");

    // 8 × 500 = 4000. The zero share at B leaves no move. A holds 4 boxes and gives 5, so a godown
    // named in a new sale may go below zero. Money paid by a walk-in is kept on the sale alone,
    // without a payment row.
    QTest::newRow("walk-in tiles by box from chosen godowns") << QVariant() << SaleMaker([](const Shop &s) {
        return sale({}, {boxes(s.tile, 8, 500, QList<AllocationInput>{{s.a, 5}, {s.b, 0}, {s.c, 3}})}, 4000);
    }) << QStringLiteral("4000 4000 4000 0 PAID") << QStringLiteral("T-100 A=-5, T-100 C=-3")
                                                              << QStringList{} << 0.0
                                                              << QStringLiteral("Sale created: 1");
    // 160 sq.ft × 50 = 8000, plus 1440 tax (18%) makes 9440, all of it owed. Stock follows the 10
    // boxes and not the 160 sq.ft, and B's 10 cover them exactly, so A and C stay as they were.
    QTest::newRow("tiles billed by sq.ft with 18% GST, taken automatically")
        << QVariant(0.0)
        << SaleMaker([](const Shop &s) { return sale(s.customer, {measured(s.tile, 10, 160, 50)}, 0, 1440); })
        << QStringLiteral("8000 9440 0 9440 PENDING") << QStringLiteral("T-100 B=-10") << QStringList{} << 9440.0
        << QStringLiteral("Sale created: 1");
    // 26 sq.ft × 100 = 2600, 10% wastage makes 2860, less 60 is 2800. The credit of 300 is applied
    // before the 200 by UPI, so 500 is paid and 2300 is left. The customer goes from -300 to the
    // same 2300: -300 + 2800 - 200.
    QTest::newRow("marble by sizes with wastage and discount, on advance credit")
        << QVariant(-300.0) << SaleMaker([](const Shop &s) {
               // The slab areas have to add up to the line's 26 sq.ft. In inches, 48 × 30 is 1440
               // square inches or 10 sq.ft, so two are 20, and one of 36 × 24 is 6.
               SaleItemInput marble = measured(s.marble, 3, 26, 100);
               marble.wastagePercent = 10;
               marble.slabSizes = QList<SlabSize>{{48, 30, 2, 20}, {36, 24, 1, 6}};
               marble.godownAllocations = QList<AllocationInput>{{s.a, 3}}; // three whole slabs
               return sale(s.customer, {marble}, 200, 0, 60, QStringLiteral("UPI"));
           })
        << QStringLiteral("2860 2800 500 2300 PARTIAL") << QStringLiteral("Statuario A=-3")
        << QStringList{QStringLiteral("ADVANCE 300 Auto-applied from advance credit"), QStringLiteral("UPI 200")}
        << 2300.0 << QStringLiteral("Sale created: 1. ₹300.00 paid from advance credit.");
    // Marble without allocations takes nothing, where a tile line without them is deducted
    // automatically. The bill is still made from the area, 12 × 100 = 1200.
    QTest::newRow("marble pieces cut from a slab take no stock")
        << QVariant(0.0) << SaleMaker([](const Shop &s) { return sale(s.customer, {measured(s.marble, 2, 12, 100)}); })
        << QStringLiteral("1200 1200 0 1200 PENDING") << QString() << QStringList{} << 1200.0
        << QStringLiteral("Sale created: 1");
    // 40 × 30 = 1200, plus 60 tax is 1260. The sale's paid figure stops at its total of 1260,
    // while the payment row keeps the 1300 received and the extra 40 becomes credit, a balance of
    // -40. A again gives more than its 4.
    QTest::newRow("kota from two godowns with 5% GST, overpaid") << QVariant(0.0) << SaleMaker([](const Shop &s) {
        SaleItemInput kota = measured(s.kota, 10, 40, 30);
        kota.length = 23;
        kota.width = 23;
        kota.godownAllocations = QList<AllocationInput>{{s.a, 6}, {s.b, 4}};
        return sale(s.customer, {kota}, 1300, 60);
    }) << QStringLiteral("1200 1260 1260 0 PAID") << QStringLiteral("Kota Brown A=-6, Kota Brown B=-4")
                                                                 << QStringList{QStringLiteral("CASH 1300")} << -40.0
                                                                 << QStringLiteral("Sale created: 1");
    // The 800 entered as paid is the same money as the credit of 800. Just the 500 the bill needs
    // is used, in one row, and -800 + 500 leaves -300. Counting the entry as new money as well
    // would leave the customer far more credit than is really there.
    QTest::newRow("paid from advance is the credit, used once")
        << QVariant(-800.0) << SaleMaker([](const Shop &s) {
               return sale(s.customer, {boxes(s.tile, 1, 500)}, 800, 0, 0, QStringLiteral("ADVANCE"));
           })
        << QStringLiteral("500 500 500 0 PAID") << QStringLiteral("T-100 B=-1")
        << QStringList{QStringLiteral("ADVANCE 500 Auto-applied from advance credit")} << -300.0
        << QStringLiteral("Sale created: 1. ₹500.00 paid from advance credit.");
    // The credit of 800 leaves 200 of the 1000 owed. If the ADVANCE entry counted on top of the
    // automatic credit, 1600 would stand against the bill and it would wrongly be PAID.
    QTest::newRow("paid from advance that does not cover the bill")
        << QVariant(-800.0) << SaleMaker([](const Shop &s) {
               return sale(s.customer, {boxes(s.tile, 2, 500)}, 800, 0, 0, QStringLiteral("ADVANCE"));
           })
        << QStringLiteral("1000 1000 800 200 PARTIAL") << QStringLiteral("T-100 B=-2")
        << QStringList{QStringLiteral("ADVANCE 800 Auto-applied from advance credit")} << 200.0
        << QStringLiteral("Sale created: 1. ₹800.00 paid from advance credit.");
    // 3 × 33.33 = 99.99, and 18% of that is 17.9982. Their plain sum is 117.9882; kept like that,
    // a payment of 117.99 would leave 0.0018 over and the customer's balance would not return to
    // zero.
    QTest::newRow("paying the amount shown leaves no dust")
        << QVariant(0.0)
        << SaleMaker([](const Shop &s) {
               return sale(s.customer, {boxes(s.otherTile, 3, 33.33, QList<AllocationInput>{{s.c, 3}})}, 117.99,
                           17.9982);
           })
        // The total is kept to the paisa (each half of 17.9982 is 9.00), so paying it settles it exactly.
        << QStringLiteral("99.99 117.99 117.99 0 PAID") << QStringLiteral("T-200 C=-3")
        << QStringList{QStringLiteral("CASH 117.99")} << 0.0 << QStringLiteral("Sale created: 1");
    // 117.99 - 117.986 leaves 0.004, below half a paisa, so the sale is PAID with balance 0 and
    // the customer owes nothing either. The paid figure itself stays 117.986, which figures() can
    // show because number() does not round.
    QTest::newRow("a balance under half a paisa is settled, not owed") << QVariant(0.0) << SaleMaker([](const Shop &s) {
        return sale(s.customer, {boxes(s.otherTile, 3, 33.33, QList<AllocationInput>{{s.c, 3}})}, 117.986, 17.9982);
    }) << QStringLiteral("99.99 117.99 117.986 0 PAID") << QStringLiteral("T-200 C=-3")
                                                                       << QStringList{QStringLiteral("CASH 117.986")}
                                                                       << 0.0 << QStringLiteral("Sale created: 1");
    // Lines without a category and of category 5 behave like tiles: automatic from B when no
    // godown is named, otherwise from the one named. Granite has no stock at all and is neither
    // refused nor deducted. The total is 200 + 900 + 1000 = 2100, and a method with nothing paid
    // writes no payment row.
    QTest::newRow("products without a category or of the shop's own category take stock")
        << QVariant(0.0) << SaleMaker([](const Shop &s) {
               return sale(s.customer,
                           {boxes(s.loose, 2, 100), boxes(s.custom, 1, 900, QList<AllocationInput>{{s.c, 1}}),
                            boxes(s.granite, 1, 1000)},
                           0, 0, 0, QStringLiteral("CARD"));
           })
        << QStringLiteral("2100 2100 0 2100 PENDING") << QStringLiteral("Adhesive B=-2, Basin C=-1") << QStringList{}
        << 2100.0 << QStringLiteral("Sale created: 1");
    // The 600 still open stays on the sale alone. The shop's customer exists in this row too, and
    // the expected 0 shows that a walk-in debt is not put on anyone's account.
    QTest::newRow("walk-in paying part at the counter")
        << QVariant() << SaleMaker([](const Shop &s) { return sale({}, {boxes(s.tile, 2, 500)}, 400); })
        << QStringLiteral("1000 1000 400 600 PARTIAL") << QStringLiteral("T-100 B=-2") << QStringList{} << 0.0
        << QStringLiteral("Sale created: 1");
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
    // A null balance marks a walk-in row, and the customer then keeps the balance makeShop() gave.
    if (!startingBalance.isNull())
        executeNonQuery(QStringLiteral("UPDATE customers SET balance = ? WHERE id = ?"),
                        {startingBalance, shop.customer});
    RecordingNotifier notifier;
    SalesStore store(notifier);

    // The maker runs only now, with the shop's real ids in hand.
    const qint64 saleId = store.createSale(make(shop));

    QCOMPARE(figures(saleId), expectedFigures);
    QCOMPARE(stockMoves(shop), expectedStock);
    QCOMPARE(paymentRows(saleId), expectedPayments);
    // QCOMPARE allows doubles a tolerance relative to their size, which shrinks to nothing at
    // zero. An expected 0.0 therefore accepts no leftover fraction of a paisa.
    QCOMPARE(customerBalance(shop.customer), expectedCustomerBalance);
    // One notification in total, so a warning or a second message beside the success also fails
    // the row. The text is compared by its beginning, and value(0) gives an empty string when
    // there was no success, which fails with all messages printed.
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
    // The store's own list already holds the new sale, first, without the test asking for a
    // reload.
    QCOMPARE(store.sales().first().id, saleId);
}

// Existing numbers are stored as text, and each row shows how they are read when the series is
// first made.
void SalesStoreTest::seriesStartsAfterTheLargestStoredNumber_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first invoice") << QStringList{} << QStringLiteral("1");
    // Compared as text, "9" is larger than "10", and the next number would be 10, which is already
    // taken.
    QTest::newRow("numeric, not text, maximum")
        << QStringList{QStringLiteral("9"), QStringLiteral("10")} << QStringLiteral("11");
    // The leading digits count, so 12A is read as 12.
    QTest::newRow("a number with letters after its digits")
        << QStringList{QStringLiteral("12A")} << QStringLiteral("13");
    // Numbers that do not begin with a digit are passed over, however large the digits after the
    // text; the plain 3 is the largest that counts, hence 4.
    QTest::newRow("old walk-in and other numbers do not count")
        << QStringList{QStringLiteral("walking-99999"), QStringLiteral("INV-500"), QStringLiteral("3")}
        << QStringLiteral("4");
}

void SalesStoreTest::seriesStartsAfterTheLargestStoredNumber()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    ScratchDatabase database;
    const Shop shop = makeShop();
    // A file of the version before the series: its invoices, and no series yet.
    executeNonQuery(QStringLiteral("DROP TABLE invoice_series"));
    for (const QString &number : existing)
        executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, total) VALUES (?, 0)"), {number});
    // Has to run after the old invoices are in place: it creates the series again and starts it
    // from the numbers it finds. The checks after the sale then make sure each old number is still
    // stored exactly once, neither changed nor given out again.
    initDatabase();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    // A walk-in bill takes the next number of the series too.
    const qint64 id = store.createSale(sale({}, {boxes(shop.granite, 1, 100)}));
    QCOMPARE(store.getSaleById(id)->invoiceNumber, expected);
    for (const QString &number : existing) {
        QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(*) FROM sales WHERE invoice_number = ?"), {number})
                     .first()
                     .first()
                     .toInt(),
                 1);
    }
}

void SalesStoreTest::walkInAndCustomerInvoicesShareOneSeries()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    // Stored directly, with a number whose digits are far above the series, to show that it does
    // not pull the next number up.
    executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, total) VALUES ('walking-41962', 0)"));
    RecordingNotifier notifier;
    SalesStore store(notifier);
    QStringList numbers;
    // Two walk-ins stand between two customer sales, so separate counts would give 1, 1, 2, 2 in
    // place of 1, 2, 3, 4. Granite keeps stock out of the matter.
    for (const std::optional<qint64> &customer : {std::optional<qint64>(shop.customer), std::optional<qint64>(),
                                                  std::optional<qint64>(), std::optional<qint64>(shop.customer)}) {
        const qint64 id = store.createSale(sale(customer, {boxes(shop.granite, 1, 100)}));
        numbers << store.getSaleById(id)->invoiceNumber;
    }
    QCOMPARE(numbers,
             (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(executeQuery(QStringLiteral("SELECT customer_id IS NULL FROM sales WHERE invoice_number = '3'"))
                 .first()
                 .first()
                 .toBool(),
             true);
    QCOMPARE(countOf(QStringLiteral("sales WHERE invoice_number = 'walking-41962'")), 1);
}

// Something done to the invoices 1, 2 and 3, all made today (ids in that order).
using SeriesStep = std::function<void(SalesStore &, const QList<qint64> &, const Shop &)>;
Q_DECLARE_METATYPE(SeriesStep)

void SalesStoreTest::numbersAreNeitherReusedNorSkipped_data()
{
    // Each step acts on three fresh invoices, and the expected value is the number the following
    // sale gets: 4 when all three numbers remain taken, lower when deletions have freed the end of
    // the series.
    QTest::addColumn<SeriesStep>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the latest cancelled: its number stays taken")
        << SeriesStep([](SalesStore &store, const QList<qint64> &ids, const Shop &) {
               store.cancelInvoice(ids.at(2), QStringLiteral("Wrong customer"));
           })
        << QStringLiteral("4");
    QTest::newRow("an earlier one cancelled")
        << SeriesStep([](SalesStore &store, const QList<qint64> &ids, const Shop &) {
               store.cancelInvoice(ids.at(0), QStringLiteral("Order withdrawn"));
           })
        << QStringLiteral("4");
    QTest::newRow("today's latest deleted: its number is issued again") << SeriesStep(
        [](SalesStore &store, const QList<qint64> &ids, const Shop &) { store.deleteSale(ids.at(2), true); })
                                                                        << QStringLiteral("3");
    // The order matters. Invoice 2 is refused while 3 exists and becomes the latest once 3 is
    // gone; after both deletions the next sale is 2 again.
    QTest::newRow("the latest two deleted one after the other")
        << SeriesStep([](SalesStore &store, const QList<qint64> &ids, const Shop &) {
               store.deleteSale(ids.at(2), true);
               store.deleteSale(ids.at(1), true);
           })
        << QStringLiteral("2");
    // QVERIFY inside a lambda leaves only the lambda. A failure is recorded and fails the test,
    // but the code after the step still runs.
    QTest::newRow("a delete refused for an earlier one")
        << SeriesStep([](SalesStore &store, const QList<qint64> &ids, const Shop &) {
               QVERIFY(!errorOf([&] { store.deleteSale(ids.at(1), true); }).isEmpty());
           })
        << QStringLiteral("4");
    // 500 boxes are asked for where the shop holds fewer than 18, so the sale is refused. The
    // number it would have had must go to the next sale, or 4 would be missing from the series.
    QTest::newRow("a sale that fails gives its number back") << SeriesStep(
        [](SalesStore &store, const QList<qint64> &, const Shop &shop) {
            QVERIFY(!errorOf([&] { store.createSale(sale(shop.customer, {boxes(shop.tile, 500, 100)})); }).isEmpty());
        }) << QStringLiteral("4");
}

void SalesStoreTest::numbersAreNeitherReusedNorSkipped()
{
    QFETCH(SeriesStep, step);
    QFETCH(QString, expected);
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    QList<qint64> ids;
    // The middle invoice is a walk-in, so the steps run over a series that both kinds of sale
    // share.
    for (int index = 0; index < 3; ++index)
        ids << store.createSale(sale(index == 1 ? std::optional<qint64>() : shop.customer, {boxes(shop.tile, 1, 500)}));

    step(store, ids, shop);

    const qint64 next = store.createSale(sale(shop.customer, {boxes(shop.tile, 1, 500)}));
    QCOMPARE(store.getSaleById(next)->invoiceNumber, expected);
    verifyLedgerBalances();
}

void SalesStoreTest::deletionIsOnlyForTodaysLatestMistake_data()
{
    QTest::addColumn<int>("target"); // which of the invoices 1, 2, 3
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<bool>("cancelledFirst");
    QTest::addColumn<QString>("refusal"); // empty: deleted

    const QString notToday =
        QStringLiteral("Only an invoice made today by mistake can be deleted. Cancel this invoice instead.");
    // The target is an index from 0: 2 means invoice 3, the latest, and 1 means invoice 2. Both
    // conditions must hold for a deletion, made today and latest, and the rows break them one at a
    // time.
    QTest::newRow("today's latest") << 2 << 0 << false << QString();
    QTest::newRow("today's, not the latest")
        << 1 << 0 << false
        << QStringLiteral("Only the latest invoice can be deleted, so that no number is missing. Cancel this invoice "
                          "instead.");
    QTest::newRow("yesterday's latest") << 2 << 1 << false << notToday;
    QTest::newRow("last month's latest") << 2 << 31 << false << notToday;
    // Made today and the latest, yet refused: cancelling rules out deletion even where both other
    // conditions hold, since a cancelled invoice must keep its number on record.
    QTest::newRow("the latest, cancelled")
        << 2 << 0 << true << QStringLiteral("A cancelled invoice stays on record and cannot be deleted");
}

void SalesStoreTest::deletionIsOnlyForTodaysLatestMistake()
{
    QFETCH(int, target);
    QFETCH(int, daysLater);
    QFETCH(bool, cancelledFirst);
    QFETCH(QString, refusal);
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    // Late in the evening in India is the next day in UTC: "today" is the shop's own day.
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(23, 30), Qt::LocalTime));
    SalesStore store(notifier, clock);
    QList<qint64> ids;
    // These sales carry the 2025 sale date of sale() while the clock stands in 2026. Deleting one
    // is still accepted on the clock's day, so the day that counts is the one on which the invoice
    // was made, not its sale date.
    for (int index = 0; index < 3; ++index)
        ids << store.createSale(sale(shop.customer, {boxes(shop.tile, 1, 500)}));
    if (cancelledFirst)
        store.cancelInvoice(ids.at(target), QStringLiteral("Duplicate bill"));
    // The store was given this clock, and moving it is what makes an invoice yesterday's; nothing
    // in the database is changed for that.
    clock.set(clock.now().addDays(daysLater));
    // Read after the optional cancellation, which moves the balance itself. The messages are
    // cleared at the same point, so what follows shows the effect of the deletion alone.
    const double balanceBefore = customerBalance(shop.customer);
    notifier.clear();

    const QString error = errorOf([&] { store.deleteSale(ids.at(target), true); });

    QCOMPARE(error, refusal);
    // The invoice must be gone exactly when no refusal was expected; a refused one is still there.
    QCOMPARE(store.getSaleById(ids.at(target)).has_value(), !refusal.isEmpty());
    if (!refusal.isEmpty()) {
        QCOMPARE(notifier.all(), QStringList{refusal});
        QCOMPARE(customerBalance(shop.customer), balanceBefore);
    }
    verifyLedgerBalances();
}

// Runs on the rows of the deletion test, so cancelling and deleting are held to the same closing
// balance. The columns for the balance after the sale and for the split of the payment are not
// fetched here.
void SalesStoreTest::cancellingHandlesStockAndMoneyAsDeletionDid_data()
{
    deletionGivesBackTheAdvanceCreditUsed_data();
}

void SalesStoreTest::cancellingHandlesStockAndMoneyAsDeletionDid()
{
    QFETCH(double, credit);
    QFETCH(double, boxCount);
    QFETCH(double, cash);
    QFETCH(double, balanceAfterDelete);
    ScratchDatabase database;
    const Shop shop = makeShop();
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = ? WHERE id = ?"), {-credit, shop.customer});
    RecordingNotifier notifier;
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(11, 0), Qt::LocalTime));
    SalesStore store(notifier, clock);
    const qint64 id =
        store.createSale(sale(shop.customer, {boxes(shop.tile, boxCount, 500, {{{shop.b, boxCount}}})}, cash));
    const QString figuresIssued = figures(id);
    // Guards the later check for no moves, which would also hold if the sale had never taken any
    // stock.
    QVERIFY(!stockMoves(shop).isEmpty());
    // Three days later a deletion would be refused, but a cancellation goes through. The stored
    // day is that of the cancellation: 14 March plus 3 is 2026-03-17.
    clock.set(clock.now().addDays(3));
    notifier.clear();

    // The blanks around the reason are there to be removed; the stored reason is compared without
    // them.
    store.cancelInvoice(id, QStringLiteral("  Customer changed the design  "));

    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Invoice 1 cancelled")});
    QCOMPARE(customerBalance(shop.customer), balanceAfterDelete);
    QCOMPARE(stockMoves(shop), QString());
    // The payment rows go, as they do with a deletion, while the sale's own paid and balance
    // figures stay as issued. A sum over sales must therefore leave cancelled invoices out by
    // itself.
    QCOMPARE(countOf(QStringLiteral("payments")), 0);
    // The stock comes back as one history row with a reference type of its own, for the full
    // number of boxes, since the sale took them all from B.
    QCOMPARE(countOf(QStringLiteral("stock_transactions WHERE reference_type = 'INVOICE_CANCEL' AND quantity = ")
                     + QString::number(boxCount)),
             1);
    verifyLedgerBalances();
    // The invoice stays as it was issued, marked with the day and the reason.
    const std::optional<Sale> cancelled = store.getSaleById(id);
    QVERIFY(cancelled);
    QCOMPARE(cancelled->cancelledAt, QStringLiteral("2026-03-17"));
    QCOMPARE(cancelled->cancelReason, QStringLiteral("Customer changed the design"));
    QCOMPARE(figures(id), figuresIssued);
    QCOMPARE(store.getSaleItems(id).size(), 1);
}

using CancelledStep = std::function<void(SalesStore &, PaymentStore &, qint64 cancelled, qint64 standing)>;
Q_DECLARE_METATYPE(CancelledStep)

void SalesStoreTest::cancelledInvoiceRefusesChanges_data()
{
    // Steps get two invoices, one cancelled and one standing, and are expected to be turned away
    // with the given message.
    QTest::addColumn<CancelledStep>("step");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("cancelled again") << CancelledStep([](SalesStore &store, PaymentStore &, qint64 cancelled, qint64) {
        store.cancelInvoice(cancelled, QStringLiteral("Again"));
    }) << QStringLiteral("This invoice is already cancelled");
    // The edit is otherwise valid, with a real product, a quantity and a price, so the refusal can
    // come only from the cancellation.
    QTest::newRow("edited") << CancelledStep([](SalesStore &store, PaymentStore &, qint64 cancelled, qint64) {
        SaleUpdate update;
        update.saleId = cancelled;
        SaleItemInput line;
        line.productId = store.getSaleItems(cancelled).first().productId;
        line.quantity = 1;
        line.unitPrice = 100;
        update.items = {line};
        store.updateSale(update);
    }) << QStringLiteral("A cancelled invoice cannot be changed");
    // Collecting a payment reports a refusal by returning false, where the store's methods throw.
    // The message reaches the notifier in both cases.
    QTest::newRow("paid") << CancelledStep([](SalesStore &, PaymentStore &payments, qint64 cancelled, qint64) {
        QVERIFY(!payments.collectPaymentForSale(cancelled, 100));
    }) << QStringLiteral("This invoice is cancelled; nothing is due on it");
    QTest::newRow("deleted on the day it was made")
        << CancelledStep(
               [](SalesStore &store, PaymentStore &, qint64 cancelled, qint64) { store.deleteSale(cancelled); })
        << QStringLiteral("A cancelled invoice stays on record and cannot be deleted");
    // Aimed at the standing invoice, because a cancelled one would be refused for that reason
    // first. A reason made of blanks counts as none.
    QTest::newRow("another cancelled without a reason")
        << CancelledStep([](SalesStore &store, PaymentStore &, qint64, qint64 standing) {
               store.cancelInvoice(standing, QStringLiteral("   "));
           })
        << QStringLiteral("Give the reason for cancelling the invoice");
}

void SalesStoreTest::cancelledInvoiceRefusesChanges()
{
    QFETCH(CancelledStep, step);
    QFETCH(QString, refusal);
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    PaymentStore payments(notifier);
    const qint64 standing = store.createSale(sale(shop.customer, {boxes(shop.tile, 1, 500)}));
    const qint64 cancelled = store.createSale(sale(shop.customer, {boxes(shop.tile, 2, 500)}));
    store.cancelInvoice(cancelled, QStringLiteral("Typed twice"));
    // Joins the figures of both invoices, the stock moves and the customer's balance into one
    // text, so a single comparison afterwards shows that none of them moved.
    const QString before = figures(cancelled) + QLatin1Char(' ') + figures(standing) + QLatin1Char(' ')
                           + stockMoves(shop) + QLatin1Char(' ') + number(customerBalance(shop.customer));
    notifier.clear();

    // The returned error is dropped on purpose: the payment step throws nothing, so the refusal is
    // read from the notifier for all steps alike.
    errorOf([&] { step(store, payments, cancelled, standing); });

    QCOMPARE(notifier.all().value(0), refusal);
    QCOMPARE(figures(cancelled) + QLatin1Char(' ') + figures(standing) + QLatin1Char(' ') + stockMoves(shop)
                 + QLatin1Char(' ') + number(customerBalance(shop.customer)),
             before);
    // A second cancellation must not replace the first reason.
    QCOMPARE(store.getSaleById(cancelled)->cancelReason, QStringLiteral("Typed twice"));
    QVERIFY(!store.getSaleById(standing)->isCancelled());
}

void SalesStoreTest::cancelledInvoiceCountsInNoFigure()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    // The clock is in UTC here because the sale dates below are written in UTC, all before 10:00
    // on the same day.
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC));
    SalesStore store(notifier, clock);
    const auto today = [](const char *time) { return QStringLiteral("2026-03-14T%1.000Z").arg(QLatin1String(time)); };
    SaleInput owing = sale(shop.customer, {boxes(shop.tile, 2, 500)});
    owing.saleDate = today("08:00:00");
    SaleInput walkIn = sale({}, {boxes(shop.otherTile, 3, 100)});
    walkIn.saleDate = today("08:30:00");
    SaleInput kept = sale(shop.customer, {boxes(shop.tile, 1, 500)}, 200);
    kept.saleDate = today("09:00:00");
    const qint64 owingId = store.createSale(owing);
    const qint64 walkInId = store.createSale(walkIn);
    store.createSale(kept);
    // Both reminder dates lie before the clock's day and both invoices are unpaid, so the two
    // would be due if cancelling did not take them out.
    store.setReminders({owingId, walkInId}, QStringLiteral("2026-03-01"));

    store.cancelInvoice(owingId, QStringLiteral("Order withdrawn"));
    store.cancelInvoice(walkInId, QStringLiteral("Typed twice"));

    DashboardFigures dashboard(notifier, clock);
    const DashboardTotals totals = dashboard.totals().value();
    // One bill of 500 is left standing, with 200 paid, so the sales figures are 500 and the
    // pending amount 300. Counting the cancelled bills of 1000 and 300 would give 1800.
    QCOMPARE(totals.todaysSales, 500.0);
    QCOMPARE(totals.thisMonth, 500.0);
    QCOMPARE(totals.totalRevenue, 500.0);
    QCOMPARE(totals.pendingPayments, 300.0);
    QCOMPARE(totals.walkInUnpaid, 0.0);
    QCOMPARE(totals.walkInUnpaidBills, qint64(0));
    const TrendPoint lastDay = dashboard.salesTrend().value().last();
    QCOMPARE(lastDay.sales, qint64(1));
    QCOMPARE(lastDay.revenue, 500.0);
    // T-200 was sold only on the cancelled walk-in bill and must not appear at all. T-100 counts
    // the 1 box of the standing bill, not the 3 of both.
    const QList<ChartSlice> top = dashboard.productSales().value().topProducts;
    QCOMPARE(top.size(), 1);
    QCOMPARE(top.first().name, QStringLiteral("T-100"));
    QCOMPARE(top.first().value, 1.0);

    // Listed, counted, but not summed.
    InvoiceRegister listed;
    // An empty query matches all three invoices, but their total is that of the standing one.
    // Under the walk-in filter the single match is cancelled, which gives a count of 1 beside a
    // total of 0.
    listed.setQuery({});
    QCOMPARE(listed.matchCount(), 3);
    QCOMPARE(listed.matchTotal(), 500.0);
    InvoiceRegisterQuery walkIns;
    walkIns.customerType = CustomerType::walkIn;
    listed.setQuery(walkIns);
    QCOMPARE(listed.matchCount(), 1);
    QCOMPARE(listed.matchTotal(), 0.0);

    PaymentStore payments(notifier, clock);
    payments.loadPendingBills(shop.customer);
    QCOMPARE(payments.pendingBills().size(), 1);
    QCOMPARE(payments.pendingBills().first().invoiceNumber, QStringLiteral("3"));
    QVERIFY(store.getDueReminders().isEmpty());
    QCOMPARE(customerBalance(shop.customer), 300.0);
}

void SalesStoreTest::prefixStartsASeriesOfItsOwn()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    // Each call makes a real sale, because a number is taken only by creating an invoice. Granite
    // is sold so that repeated calls cannot run out of stock.
    const auto next = [&] {
        return store.getSaleById(store.createSale(sale({}, {boxes(shop.granite, 1, 100)})))->invoiceNumber;
    };
    QCOMPARE(next(), QStringLiteral("1"));
    QCOMPARE(store.invoicePrefix(), QString());
    // The blanks around the prefix are dropped before it is stored. A new prefix counts from 1 and
    // leaves the plain series where it was, so the numbers run 1, 2026-27/1, 2026-27/2, then 2,
    // then 2026-27/3.
    store.setInvoicePrefix(QStringLiteral(" 2026-27/ "));
    QCOMPARE(store.invoicePrefix(), QStringLiteral("2026-27/"));
    QCOMPARE(next(), QStringLiteral("2026-27/1"));
    QCOMPARE(next(), QStringLiteral("2026-27/2"));
    // Going back to a prefix goes on with its own count.
    store.setInvoicePrefix(QString());
    QCOMPARE(next(), QStringLiteral("2"));
    store.setInvoicePrefix(QStringLiteral("2026-27/"));
    QCOMPARE(next(), QStringLiteral("2026-27/3"));
}

void SalesStoreTest::prefixesThatCannotMakeANumberAreRefused_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("refusal");
    // 13 characters, but with allowed characters and an allowed ending, so the length alone is at
    // fault.
    QTest::newRow("longer than ten") << QStringLiteral("SHOP-2026-27/")
                                     << QStringLiteral("The prefix can be at most 10 characters");
    // Blanks are dropped at the ends only; one inside the prefix is refused.
    QTest::newRow("a blank inside") << QStringLiteral("26 27/")
                                    << QStringLiteral("The prefix can hold only letters, digits, \"-\" and \"/\"");
    // "#" is neither an allowed character nor an allowed ending, and the message expected is the
    // one about characters.
    QTest::newRow("a character GST numbers do not allow")
        << QStringLiteral("INV#") << QStringLiteral("The prefix can hold only letters, digits, \"-\" and \"/\"");
    // With a digit at the end the count would run into the prefix: 2026 followed by invoice 1
    // would read 20261.
    QTest::newRow("ending with a digit") << QStringLiteral(
        "2026") << QStringLiteral("The prefix must end with a letter, \"-\" or \"/\", so the number stands apart");
}

void SalesStoreTest::prefixesThatCannotMakeANumberAreRefused()
{
    QFETCH(QString, prefix);
    QFETCH(QString, refusal);
    ScratchDatabase database;
    RecordingNotifier notifier;
    SalesStore store(notifier);
    // A valid prefix is set first, to show that a refused one leaves the earlier prefix in force
    // and does not clear it.
    store.setInvoicePrefix(QStringLiteral("A/"));

    QCOMPARE(errorOf([&] { store.setInvoicePrefix(prefix); }), refusal);
    QCOMPARE(store.invoicePrefix(), QStringLiteral("A/"));
}

void SalesStoreTest::documentSummaryCountsEachSeries()
{
    ScratchDatabase database;
    // Rows go straight into the table, because the store would give out its own numbers and could
    // not make the old walking- ones.
    const auto add = [](const char *number, const char *date, bool cancelled = false) {
        executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, sale_date, total, cancelled_at) "
                                       "VALUES (?, ?, 100, ?)"),
                        {QLatin1String(number), QLatin1String(date),
                         cancelled ? QVariant(QStringLiteral("2026-04-20")) : QVariant()});
    };
    add("walking-57813", "2026-04-01T05:00:00.000Z");
    add("walking-41962", "2026-04-02T05:00:00.000Z", true);
    add("9", "2026-03-31T18:00:00.000Z"); // the month before, by its UTC date
    add("10", "2026-04-03T05:00:00.000Z");
    add("11", "2026-04-04T05:00:00.000Z", true);
    add("12", "2026-04-30T18:29:00.000Z");
    add("2026-27/1", "2026-04-10T05:00:00.000Z");
    add("2026-27/2", "2026-04-11T05:00:00.000Z", true);
    add("13", "2026-05-01T05:00:00.000Z");

    // Both days are included: invoice 12, late on 30 April, counts, while 13 on 1 May does not.
    const QList<DocumentSeriesSummary> april = InvoiceSeries::documentSummary(QDate(2026, 4, 1), QDate(2026, 4, 30));

    QStringList shown;
    for (const DocumentSeriesSummary &series : april) {
        shown << QStringLiteral("%1..%2 issued %3 cancelled %4 net %5")
                     .arg(series.firstNumber, series.lastNumber)
                     .arg(series.issued)
                     .arg(series.cancelled)
                     .arg(series.netIssued());
    }
    // Cancelled invoices count as issued and are taken off for the net: 10, 11 and 12 are 3
    // issued, 11 is cancelled, net 2. First and last go by number and not by date, since
    // walking-41962 is dated a day after walking-57813 and still comes first. Each prefix has its
    // own entry.
    QCOMPARE(shown, (QStringList{QStringLiteral("10..12 issued 3 cancelled 1 net 2"),
                                 QStringLiteral("2026-27/1..2026-27/2 issued 2 cancelled 1 net 1"),
                                 QStringLiteral("walking-41962..walking-57813 issued 2 cancelled 1 net 1")}));
    QVERIFY(InvoiceSeries::documentSummary(QDate(2026, 6, 1), QDate(2026, 6, 30)).isEmpty());
}

void SalesStoreTest::automaticDeductionTakesFromTheLargestStockFirst()
{
    ScratchDatabase database;
    const Shop shop = makeShop(); // 4, 10 and 4 in A, B and C
    RecordingNotifier notifier;
    SalesStore store(notifier);
    store.createSale(sale(shop.customer, {boxes(shop.tile, 12, 500)}));
    const QString moves = stockMoves(shop);
    // B gives all its 10 boxes before another godown is touched. The last 2 may come from A or C,
    // which hold 4 each; the tie is left open, so both results pass.
    QVERIFY2(moves == QLatin1String("T-100 A=-2, T-100 B=-10") || moves == QLatin1String("T-100 B=-10, T-100 C=-2"),
             qPrintable(moves));
    verifyLedgerBalances();
}

void SalesStoreTest::saleFailingHalfWayLeavesNothing_data()
{
    QTest::addColumn<SaleMaker>("make");
    QTest::addColumn<QString>("expectedToast");

    // Two lines can be deducted before the third fails, 20 boxes against 4 + 10 + 4 = 18, so there
    // is real work to undo.
    QTest::newRow("third line lacks stock") << SaleMaker([](const Shop &s) {
        return sale(s.customer,
                    {boxes(s.tile, 2, 500, QList<AllocationInput>{{s.a, 2}}), boxes(s.kota, 3, 100),
                     boxes(s.otherTile, 20, 500)},
                    300);
    }) << QStringLiteral("Insufficient stock for T-200. Available: 18, Required: 20");
    // The maker adds this product itself, without stock. A product with no stock at all gets a
    // message of its own, not the one that gives available and required quantities.
    QTest::newRow("a line of a product nobody stocks") << SaleMaker([](const Shop &s) {
        const qint64 fresh = addProduct("T-NEW", 1);
        return sale(s.customer, {boxes(s.tile, 1, 500), boxes(fresh, 1, 500)}, 500);
    }) << QStringLiteral("No stock available for T-NEW");
    // No product has the id 999. There is no design number to name, so the general failure message
    // is expected.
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
    // A credit of 100 gives the sale one more thing it could change and leave behind: a new sale
    // uses up credit by itself.
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = -100 WHERE id = ?"), {shop.customer});
    RecordingNotifier notifier;
    SalesStore store(notifier);
    // The input must be made before the snapshot, because one of the makers inserts a product.
    // Taken the other way round, the snapshots would differ although the store changed nothing.
    const SaleInput input = make(shop);
    const auto before = ScratchDatabase::snapshot();

    QVERIFY(!errorOf([&] { store.createSale(input); }).isEmpty());

    QCOMPARE(notifier.all(), QStringList{expectedToast});
    QCOMPARE(ScratchDatabase::snapshot(), before);
    // A transaction left open would take in whatever is written next and could lose it later, even
    // though the tables look right at this moment.
    QVERIFY(!databaseConnection().inTransaction());
}

void SalesStoreTest::unchangedEditPutsStockBackAndTakesItAgain()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    // 5 × 500 + 3 × 200 = 3100, of which 1000 is paid, leaving 2100. T-100 comes from A and C and
    // T-200 automatically from B, which makes three deductions to put back.
    SaleInput input = sale(
        shop.customer,
        {boxes(shop.tile, 5, 500, QList<AllocationInput>{{shop.a, 2}, {shop.c, 3}}), boxes(shop.otherTile, 3, 200)},
        1000);
    const qint64 id = store.createSale(input);
    const QString stockAfterSale = stockMoves(shop);
    const double balanceAfterSale = customerBalance(shop.customer);
    notifier.clear();

    // The sale date is left unset in this update and has to stay what it was; a later step sets it
    // and expects it to change.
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
    // One row for each deduction put back: T-100 at A and C, and T-200 at B.
    QCOMPARE(executeQuery(
                 QStringLiteral(
                     "SELECT COUNT(*) FROM stock_transactions WHERE reference_type = 'SALE_EDIT' AND reference_id = ? "
                     "AND notes = 'Stock restored before invoice edit'"),
                 {id})
                 .first()
                 .first()
                 .toInt(),
             3);
    // Three rows from the sale and three from taking the same stock again. The edit adds to the
    // history and does not remove the first rows.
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
    // The shares are rewritten along with the quantity. A's 2 boxes come back and C keeps giving
    // 3, and the bill falls from 3100 to 3 × 500 + 600 = 2100, so the customer owes 1000 less.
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
    // 96 × 30 inches is 20 sq.ft, and four of them make the 80 that are billed. The shares on the
    // next line add up to 3, unlike the four pieces: for marble the shares decide what leaves the
    // stock.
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
    // One deduction for each godown that gave slabs. The list is optional and is unset for a line
    // that took no stock.
    QCOMPARE(items.first().stockDeductions->size(), 2);
    SaleUpdate update;
    update.saleId = id;
    update.customerId = shop.customer;
    update.items = input.items;
    store.updateSale(update);
    // The same moves as before the edit. Taking the slabs again without first putting them back
    // would show A=-4 and B=-2.
    QCOMPARE(stockMoves(shop), QStringLiteral("Statuario A=-2, Statuario B=-1"));
    verifyLedgerBalances();

    // The second argument asks for the stock to be put back, so no move from the starting stock is
    // left.
    store.deleteSale(id, true);
    QCOMPARE(stockMoves(shop), QString());
    verifyLedgerBalances();
}

void SalesStoreTest::editMovesBalancesBetweenCustomers_data()
{
    // The sale leaves 1000 - 400 = 600 owed. An edit takes that off the former customer and puts
    // it on the new one; for a walk-in nobody carries it.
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
    // No customer id turns the invoice into a walk-in sale.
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

    // Two boxes at 500 make a bill of 1000. The 600 unpaid after 400 leaves the balance with the
    // invoice, whether or not the stock is put back.
    QTest::newRow("partial, stock restored")
        << 400.0 << true << 0.0 << QString() << QStringLiteral("Invoice deleted and stock restored");
    QTest::newRow("partial, stock kept out")
        << 400.0 << false << 0.0 << QStringLiteral("T-100 B=-2") << QStringLiteral("Invoice deleted");
    QTest::newRow("paid invoice leaves the balance")
        << 1000.0 << true << 0.0 << QString() << QStringLiteral("Invoice deleted and stock restored");
    // Paying 1500 on a bill of 1000 leaves a credit of 500. Deleting the invoice does not touch
    // it, and the 1000 received for the bill itself is not turned into credit either.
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
    // The count is read as a bool: some restoring rows when the stock was to come back, none when
    // it was not.
    QCOMPARE(
        executeQuery(QStringLiteral("SELECT COUNT(*) FROM stock_transactions WHERE reference_type = 'INVOICE_DELETE' "
                                    "AND notes = 'Stock restored due to invoice deletion'"))
            .first()
            .first()
            .toBool(),
        restore);
    verifyLedgerBalances();
    QVERIFY(store.sales().isEmpty());

    // A second deletion finds no such invoice. It throws and shows the general failure message,
    // not one of the refusals with a reason.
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
    // -800 + 1000 leaves 200 owed. Deletion takes off the 200 and gives back the 800 of credit,
    // which ends at -800 again.
    QTest::newRow("credit short of the bill") << 800.0 << 2.0 << 0.0 << 200.0 << 800.0 << 0.0 << -800.0;
    // -300 + 1000 - 100 = 600 after the sale. Deletion removes the 600 and returns the 300 of
    // credit, giving -300; returning the 100 in cash as well would give -400.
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
    // Read before the deletion, which removes the payment rows. It tells the part paid from credit
    // from the money received, and the two have different fates when the invoice goes.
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

    // With the first six boxes back and the shares taken, A holds 0, B 2 and C 4. C holds most and
    // covers the missing 4 alone, so B is not asked for more.
    QCOMPARE(stockMoves(shop), QStringLiteral("T-100 A=-4, T-100 B=-8, T-100 C=-4"));
    const QList<SaleItemDetail> items = store.getSaleItems(id);
    double deducted = 0;
    for (const StockDeduction &deduction : items.first().stockDeductions.value_or(QList<StockDeduction>{}))
        deducted += deduction.quantity;
    // The line's own record must account for all 16 boxes, the 4 chosen by the store included, or
    // a later edit or deletion would put back too few.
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
    // The shares cover 12 of the 20 boxes, and 8 more cannot be found with just 6 left in the
    // shop.
    update.items = {boxes(shop.tile, 20, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 8}})};

    const QString error = errorOf([&] { store.updateSale(update); });

    // The whole line's figures: the shop holds 18 boxes of T-100 with this invoice's six back.
    QCOMPARE(error, QStringLiteral("Insufficient stock for T-100. Available: 18, Required: 20"));
    // The message counts the invoice's six boxes as available, 12 in the godowns plus 6. A refusal
    // must still leave them sold, with the figures and the balance as they were.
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
    // The return is written straight into its tables, so it moves no stock and no balance. It
    // serves here as the record that points at the sale line.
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
    // One box fewer is enough of a change to be refused. The message is compared with the text
    // SaleReturns makes, and the next check makes sure that text really names the return.
    QCOMPARE(errorOf([&] { store.updateSale(update); }), SaleReturns::linesLockedMessage({QStringLiteral("RET-7")}));
    QVERIFY(SaleReturns::linesLockedMessage({QStringLiteral("RET-7")}).contains(QLatin1String("RET-7")));
    QCOMPARE(stockMoves(shop), stockAfterSale);

    // The same lines with a payment and notes go through, and the lines the return points at stay.
    update.items = input.items;
    update.paid = 1000;
    update.notes = QStringLiteral("Paid at the site");
    store.updateSale(update);
    // The line keeps its id, so it was not deleted and inserted again. The return's item refers to
    // that id and would otherwise lose its line.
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
    // An empty list of sizes is not the same as none. It is stored as "[]" and read back as a list
    // that is present and empty, while the tile line, which never had sizes, reads back without
    // one.
    SaleItemInput noSizes = measured(shop.granite, 1, 10, 100);
    noSizes.slabSizes = QList<SlabSize>{};
    const qint64 id = store.createSale(sale(
        shop.customer, {boxes(shop.tile, 6, 500, QList<AllocationInput>{{shop.a, 4}, {shop.b, 2}}), marble, noSizes}));

    const QList<SaleItemDetail> items = store.getSaleItems(id);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).productName, QStringLiteral("T-100"));
    // boxes() sets no unit, and such a line reads back as BOX.
    QCOMPARE(items.at(0).unitType, QStringLiteral("BOX"));
    QVERIFY(!items.at(0).area);
    QVERIFY(!items.at(0).slabSizes);
    QCOMPARE(items.at(0).stockDeductions->size(), 2);
    // Deductions come in the order of the shares, A with 4 and then B with 2.
    QCOMPARE(items.at(0).stockDeductions->at(1).godownName, QStringLiteral("B"));
    QCOMPARE(items.at(0).stockDeductions->at(1).quantity, 2.0);
    QCOMPARE(items.at(1).total, 2600.0);
    QCOMPARE(items.at(1).cuttingType, QStringLiteral("Kitchen Top"));
    QCOMPARE(items.at(1).slabSizes->size(), 2);
    QCOMPARE(items.at(1).slabSizes->at(0).area, 20.0);
    // No godown was named for this marble, so nothing was deducted and the optional list is unset,
    // not empty.
    QVERIFY(!items.at(1).stockDeductions);
    QVERIFY(items.at(2).slabSizes && items.at(2).slabSizes->isEmpty());
    QCOMPARE(executeQuery(QStringLiteral("SELECT slab_sizes FROM sale_items WHERE product_id = ?"), {shop.granite})
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("[]"));
    // An unknown sale gives an empty list and no error.
    QVERIFY(store.getSaleItems(999).isEmpty());
}

void SalesStoreTest::dueRemindersAreUnpaidSalesUpToToday()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    FixedClock clock(QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::LocalTime));
    SalesStore store(notifier, clock);
    // Of the four, this one owes 600, the next is fully paid, the walk-in owes all of its 1000 and
    // so does the last. None of them touches stock.
    const qint64 dueToday = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 1000)}, 400));
    const qint64 paidEarlier = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 1000)}, 1000));
    const qint64 walkInOverdue = store.createSale(sale({}, {boxes(shop.granite, 1, 1000)}));
    const qint64 tomorrow = store.createSale(sale(shop.customer, {boxes(shop.granite, 1, 1000)}));
    notifier.clear();
    store.setReminder(dueToday, QStringLiteral("2025-03-10"));
    store.setReminder(paidEarlier, QStringLiteral("2025-03-01"));
    store.setReminder(walkInOverdue, QStringLiteral("2025-02-28"));
    store.setReminder(tomorrow, QStringLiteral("2025-03-11"));
    // An empty date clears the reminder and has its own message. The date is then set once more,
    // so this sale still has a reminder, for the day after the clock's.
    store.setReminder(tomorrow, QString());
    store.setReminder(tomorrow, QStringLiteral("2025-03-11"));
    QCOMPARE(notifier.all(),
             (QStringList{QStringLiteral("Payment reminder set"), QStringLiteral("Payment reminder set"),
                          QStringLiteral("Payment reminder set"), QStringLiteral("Payment reminder set"),
                          QStringLiteral("Payment reminder cleared"), QStringLiteral("Payment reminder set")}));

    const QList<DueReminder> due = store.getDueReminders();
    // The paid sale drops out although its date has passed, and tomorrow's is not due yet. A
    // reminder for the clock's own day already counts.
    QCOMPARE(due.size(), 2);
    // The oldest reminder comes first: 28 February before 10 March, although the walk-in sale was
    // made later and has the larger id. With no customer to name, it is listed under a fixed
    // label.
    QCOMPARE(due.at(0).sale.id, walkInOverdue);
    QCOMPARE(due.at(0).customerName, QStringLiteral("Walk-in Customer"));
    QCOMPARE(due.at(1).sale.id, dueToday);
    QCOMPARE(due.at(1).customerName, QStringLiteral("Mehta Builders"));
}

STONEWICK_TEST_MAIN(SalesStoreTest)
#include "tst_SalesStore.moc"
