// The invoice editor's rules without widgets: what opening a stored invoice gives, how quantities,
// prices and slab sizes change a line and its godown shares, the GST rate an invoice keeps, the
// update a save writes, and saves through the real store that must leave the books as they were.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "catalogue/ProductStore.h"
#include "catalogue/StockLedger.h"
#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"
#include "sales/InvoiceEdit.h"
#include "sales/SalesStore.h"

#include <QDateTime>

namespace {

using Shares = QList<GodownAllocation>;

// Builds godown shares from (allocated, available) pairs, numbering the godowns 1, 2, 3 and naming
// them A, B, C in the order given. So {{6, 20}, {4, 4}} means 6 taken from A, where 20 can be had,
// and 4 taken from B, where 4 can be had.
Shares shares(std::initializer_list<std::pair<double, double>> allocatedAndAvailable)
{
    Shares result;
    qint64 godown = 1;
    for (const auto &[allocated, available] : allocatedAndAvailable) {
        // GodownAllocation is filled by position with available before allocated, the reverse of
        // the pairs above. Swapping the two here would still compile and would turn every cap in
        // the tests into a share.
        result.append({godown, QString(QChar(u'A' + int(godown - 1))), available, allocated});
        ++godown;
    }
    return result;
}

// Reduces shares to their allocated amounts in godown order, so a test can compare them with a
// plain list of numbers.
QList<double> allocatedOf(const Shares &allocations)
{
    QList<double> allocated;
    for (const GodownAllocation &allocation : allocations)
        allocated.append(allocation.allocated);
    return allocated;
}

GstRate rate(qint64 id, const char *name, double percent)
{
    GstRate gst;
    gst.id = id;
    gst.name = QLatin1String(name);
    gst.rate = percent;
    return gst;
}

// The active rates the shop starts with.
QList<GstRate> startingRates()
{
    // The ids matter as much as the rates: tests choose 18 % by id 4 and expect id 1 when an
    // invoice has no tax.
    return {rate(1, "No GST", 0), rate(2, "GST 5%", 5), rate(3, "GST 12%", 12), rate(4, "GST 18%", 18)};
}

// Size and company are the same for every product, so a test can tell when an opened line has
// taken them from the product because the line had none of its own.
Product product(qint64 id, std::optional<qint64> category, const char *designNo = "P")
{
    Product record;
    record.id = id;
    record.designNo = QLatin1String(designNo);
    record.categoryId = category;
    record.size = QStringLiteral("600x600");
    record.companyName = QStringLiteral("Kajaria");
    return record;
}

// Builds a line for product 1 with its total worked out by the pricing rules. A test that
// afterwards sets the unit type, area or charges must set the total again, because the one
// computed here does not follow.
SaleLine lineOf(std::optional<qint64> category, double quantity, double price, const Shares &allocations = {})
{
    SaleLine line;
    line.productId = 1;
    line.categoryId = category;
    line.quantity = quantity;
    line.unitPrice = price;
    line.godownAllocations = allocations;
    // Comes last because the total is read from the fields set above it.
    line.total = LinePricing::lineTotal(line);
    return line;
}

// An edit holding one line, opened from a stored invoice without returns.
InvoiceEdit editOf(const SaleLine &line)
{
    Sale sale;
    sale.id = 7;
    // The sale is opened without items and the line goes in through addLine, so the shares keep
    // the available amounts the test gave them. The stock function returning 0 plays no part in
    // their caps.
    InvoiceEdit edit = InvoiceEdit::open(sale, {}, {}, [](qint64, qint64) { return 0.0; }, startingRates());
    edit.addLine(line);
    return edit;
}

// Builds a marble line at 100 per sq.ft whose quantity and area are the sums over its sizes. Two
// slabs of 48 × 30 inches give quantity 2, area 20 and total 2000. Length and width stay unset.
SaleLine marble(const QList<SlabSize> &sizes)
{
    // Starts at quantity 0 because the loop adds each size's count to it.
    SaleLine line = lineOf(2, 0, 100);
    line.unitType = QStringLiteral("SQFT");
    line.slabSizes = sizes;
    for (const SlabSize &size : sizes) {
        line.quantity += size.qty;
        line.area = line.area.value_or(0) + size.area;
    }
    // The total from lineOf was computed before there was a quantity or an area, so it has to be
    // worked out again.
    line.total = LinePricing::lineTotal(line);
    return line;
}

// The ids of the rows makeShop inserts. Tests use these instead of fixed numbers, since the
// database hands them out.
struct Shop
{
    qint64 tile = 0;   // Tiles
    qint64 marble = 0; // Marble
    qint64 a = 0, b = 0;
    qint64 customer = 0;
};

// Inserts a product with 4 pieces a box at 500 and returns its id. The category must be there
// already: tests that use category 5 for a stored product insert it first.
qint64 addProduct(const char *designNo, int category)
{
    return executeNonQuery(
               QStringLiteral("INSERT INTO products (design_no, category_id, quantity_per_box, price) VALUES (?, ?, 4, 500)"),
               {QLatin1String(designNo), category})
        .lastInsertId;
}

// Fills an open scratch database with one tile, one marble, two godowns and a customer. Each
// godown gets 10 of the tile. The marble gets no stock row, so the tests sell it without naming a
// godown.
Shop makeShop()
{
    Shop shop;
    shop.tile = addProduct("T-100", 1);
    shop.marble = addProduct("Statuario", 2);
    shop.a = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('A')")).lastInsertId;
    shop.b = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('B')")).lastInsertId;
    for (const qint64 godown : {shop.a, shop.b}) {
        // The stock quantity and the ledger movement are two separate writes. Both are made so
        // that the stock on hand has an incoming movement that accounts for it.
        StockLedger::addQuantity(shop.tile, godown, 10);
        StockLedger::record({shop.tile, godown, 10, StockType::in, {}, {}, {}});
    }
    shop.customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Mehta Builders')")).lastInsertId;
    return shop;
}

// A product without a stock row in the godown counts as 0, so callers need not tell a missing row
// from an empty one.
double stockOf(qint64 product, qint64 godown)
{
    return StockLedger::quantityIn(product, godown).value_or(0);
}

// Reads the balance straight from the table, past any store, so a test sees what was written. The
// customer must exist, because the first row is taken without a check.
double customerBalance(qint64 customer)
{
    return executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer})
        .first()
        .first()
        .toDouble();
}

// "subtotal tax total paid balance status" of a stored sale.
QString figures(qint64 saleId)
{
    // The amounts are written with four decimals, finer than a paisa, so that a small drift after
    // a save shows up when two of these strings are compared.
    const DatabaseRow row = executeQuery(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {saleId}).first();
    QStringList parts;
    for (const char *column : {"subtotal", "tax", "total", "paid", "balance"})
        parts.append(QString::number(row.value(QLatin1String(column)).toDouble(), 'f', 4));
    parts.append(row.value(QStringLiteral("payment_status")).toString());
    return parts.join(QLatin1Char(' '));
}

// Opens a stored invoice the way the editor does: the store's lines, the loaded products, the
// godowns' current stock and the active rates.
InvoiceEdit openStored(SalesStore &store, Notifier &notifier, qint64 saleId)
{
    // Both stores start empty and have to be loaded before their lists are handed to the edit.
    // Without the products the lines would lack their category, and without the rates the tax
    // would match none of the shop's own.
    ProductStore products(notifier);
    products.loadProducts();
    GstRateStore rates(notifier);
    rates.loadGSTRates();
    // The sale is dereferenced without a check, so saleId must be a stored invoice. The stock is
    // read as it stands after the sale; the edit adds what the invoice itself took, so 4 left and
    // 6 taken open as 10 available.
    return InvoiceEdit::open(*store.getSaleById(saleId), store.getSaleItems(saleId), products.products(),
                             [](qint64 product, qint64 godown) { return stockOf(product, godown); }, rates.gstRates());
}

} // namespace

// Qt Test runs the private slots and feeds each test that has a slot of the same name ending in
// _data once per row of it. No state is kept in the class: each test opens its own edit and, where
// it needs storage, its own scratch database.
class InvoiceEditTest : public QObject
{
    Q_OBJECT

public:
    // The environment is accepted but left unnamed, as none of these tests uses it.
    explicit InvoiceEditTest(TestEnvironment &) {}

private Q_SLOTS:
    void rescalesAllocations_data();
    void rescalesAllocations();
    void openingTakesTheStoredInvoice();
    void keepsTheStoredTotalOnlyWhenTheRulesAgree_data();
    void keepsTheStoredTotalOnlyWhenTheRulesAgree();
    void choosesTheGstRate_data();
    void choosesTheGstRate();
    void quantityChanges_data();
    void quantityChanges();
    void tilesBilledBySqFtScaleTheirArea();
    void aRaisedQuantityBeyondTheGodownsIsLeftToOthers();
    void priceChanges();
    void slabSaveRules_data();
    void slabSaveRules();
    void slabEditorFigures();
    void slabSaveRemembersTheCuttingType();
    void returnsLockTheLines();
    void buildsTheUpdate();
    void savingUnchangedLeavesTheBooksAsTheyWere();
    void everyLineKindSavesUnchanged();
    void anInactiveRateKeepsItsTaxWhenSaved();
    void editedSaveMovesStockAndBalance();
};

// Each row gives the shares before, the old and new line quantity, and the amounts expected per
// godown. The rule is share × new ÷ old, capped at what the godown has available.
void InvoiceEditTest::rescalesAllocations_data()
{
    QTest::addColumn<Shares>("allocations");
    QTest::addColumn<double>("oldQuantity");
    QTest::addColumn<double>("newQuantity");
    QTest::addColumn<QList<double>>("expected");
    // Halving the quantity halves each share: 6 × 5 ÷ 10 = 3 and 4 × 5 ÷ 10 = 2.
    QTest::newRow("lowered in proportion") << shares({{6, 20}, {4, 20}}) << 10.0 << 5.0 << QList<double>{3, 2};
    // Doubling would ask for 12 and 8, but the godowns can give 8 and 4.
    QTest::newRow("raised, each capped at its godown")
        << shares({{6, 8}, {4, 4}}) << 10.0 << 20.0 << QList<double>{8, 4};
    // 6 × 0.7 = 4.2 and 4 × 0.7 = 2.8. Shares are not rounded to whole boxes, which would make
    // them stop adding up to the line's quantity.
    QTest::newRow("fractions stay as they come") << shares({{6, 20}, {4, 20}}) << 10.0 << 7.0 << QList<double>{4.2, 2.8};
    // The shares would be 9 and 6, and the second is capped at 4. The 2 left over are not moved to
    // the first godown, although it has 20 and gives 9.
    QTest::newRow("a capped share is not made up elsewhere")
        << shares({{6, 20}, {4, 4}}) << 10.0 << 15.0 << QList<double>{9, 4};
    // The last godown takes 10 minus the two shares before it instead of its own third, so the
    // shares add up to the new quantity despite rounding in the division.
    QTest::newRow("thirds, the rest on the last godown")
        << shares({{1, 9}, {1, 9}, {1, 9}}) << 3.0 << 10.0 << QList<double>{10.0 / 3, 10.0 / 3, 10 - 20.0 / 3};
    QTest::newRow("down to nothing") << shares({{6, 20}, {4, 20}}) << 10.0 << 0.0 << QList<double>{0, 0};
    // An old quantity of 0 gives no proportion to scale by and would mean dividing by zero, so the
    // shares come back unchanged.
    QTest::newRow("from nothing, left as they are") << shares({{0, 20}, {0, 20}}) << 0.0 << 5.0 << QList<double>{0, 0};
}

void InvoiceEditTest::rescalesAllocations()
{
    QFETCH(Shares, allocations);
    QFETCH(double, oldQuantity);
    QFETCH(double, newQuantity);
    QFETCH(QList<double>, expected);
    const QList<double> rescaled = allocatedOf(InvoiceEdit::rescaledAllocations(allocations, oldQuantity, newQuantity));
    // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps the loop
    // below from reading past the end of a shorter list.
    QCOMPARE(rescaled.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(qAbs(rescaled.at(i) - expected.at(i)) < 1e-9,
                 qPrintable(QStringLiteral("godown %1: %2").arg(i).arg(rescaled.at(i))));
}

// Opens a sale with a tile line and a marble line and checks three things: the header fields are
// carried over, gaps in a line are filled from its product, and each stock deduction becomes a
// share whose available amount includes what this invoice took.
void InvoiceEditTest::openingTakesTheStoredInvoice()
{
    Sale sale;
    sale.id = 12;
    sale.customerId = 3;
    sale.saleDate = QStringLiteral("2025-03-10T18:30:00.000Z");
    sale.subtotal = 6000;
    sale.discount = 100;
    sale.paid = 2000;
    sale.reference = QStringLiteral("Ramesh");
    sale.notes = QStringLiteral("Deliver Monday");

    // No size is set here, unlike on the marble item, so this line shows the fall-back to the
    // product's size.
    SaleItemDetail tiles;
    tiles.productId = 1;
    tiles.productName = QStringLiteral("T-100");
    tiles.quantity = 10;
    tiles.unitPrice = 500;
    tiles.total = 5000;
    tiles.unitType = QStringLiteral("BOX");
    tiles.stockDeductions = QList<StockDeduction>{{21, QStringLiteral("Main"), 6}, {22, QStringLiteral("Yard"), 4}};
    SaleItemDetail marbleItem;
    marbleItem.productId = 2;
    marbleItem.productName = QStringLiteral("Statuario");
    marbleItem.size = QStringLiteral("Slab");
    marbleItem.quantity = 1;
    marbleItem.unitPrice = 100;
    marbleItem.area = 10;
    marbleItem.total = 1000;
    marbleItem.unitType = QStringLiteral("SQFT");
    // A marble line took one whole slab from Main: the edit holds it as the line's share.
    marbleItem.stockDeductions = QList<StockDeduction>{{21, QStringLiteral("Main"), 1}};

    const QList<Product> products{product(1, 1, "T-100"), product(2, 2, "Statuario")};
    // Main has 3 of the tile left and everything else reads 0. The invoice took 6 from Main and 4
    // from Yard, which makes the available amounts below differ from both the stock and the share.
    const auto stock = [](qint64 productId, qint64 godownId) {
        return productId == 1 && godownId == 21 ? 3.0 : 0.0; // Yard holds no row any more
    };
    const InvoiceEdit edit = InvoiceEdit::open(sale, {tiles, marbleItem}, products, stock, startingRates());

    QCOMPARE(edit.saleId(), 12);
    QCOMPARE(edit.customerId(), std::optional<qint64>(3));
    // The edit keeps the date part of the stored text. Converting 18:30 UTC to a zone such as
    // UTC+5:30 first would give 11 March.
    QCOMPARE(edit.saleDate(), QStringLiteral("2025-03-10"));
    QCOMPARE(edit.discount(), 100.0);
    QCOMPARE(edit.paid(), 2000.0);
    QCOMPARE(edit.reference(), QStringLiteral("Ramesh"));
    QCOMPARE(edit.notes(), QStringLiteral("Deliver Monday"));
    QCOMPARE(edit.lines().size(), 2);

    const SaleLine &first = edit.lines().at(0);
    QCOMPARE(first.categoryId, std::optional<qint64>(1));
    QCOMPARE(first.size, QStringLiteral("600x600")); // none on the line: the product's
    QCOMPARE(first.companyName, QStringLiteral("Kajaria"));
    QCOMPARE(first.godownAllocations.size(), 2);
    QCOMPARE(first.godownAllocations.at(0).godownName, QStringLiteral("Main"));
    QCOMPARE(first.godownAllocations.at(0).allocated, 6.0);
    // 3 still in stock plus the 6 this invoice holds: the user may keep or take back the invoice's
    // own boxes.
    QCOMPARE(first.godownAllocations.at(0).available, 9.0);
    QCOMPARE(first.godownAllocations.at(1).allocated, 4.0);
    // Yard has nothing left in stock, yet the 4 already taken remain available to this invoice.
    // Without them the line would be capped at 0 on its first change.
    QCOMPARE(first.godownAllocations.at(1).available, 4.0);

    const SaleLine &second = edit.lines().at(1);
    QCOMPARE(second.size, QStringLiteral("Slab")); // the line's own
    QCOMPARE(second.godownAllocations.size(), 1);
    QCOMPARE(second.godownAllocations.at(0).godownId, 21);
    QCOMPARE(second.godownAllocations.at(0).allocated, 1.0);

    // Keyed by product and godown together, as both products were taken from godown 21 and their
    // amounts must stay apart.
    const GodownShares held{{{1, 21}, 6.0}, {{1, 22}, 4.0}, {{2, 21}, 1.0}};
    QCOMPARE(edit.heldByInvoice(), held);
    // No return numbers were passed to open, so the lines may be changed.
    QVERIFY(!edit.linesLocked());
}

// The rules give 10 × 500 = 5000. A stored 5000.015 is 0.015 off and is kept to the last digit, so
// that saving does not shift old figures; 5000.5 is half a rupee off and gives way to the rules.
void InvoiceEditTest::keepsTheStoredTotalOnlyWhenTheRulesAgree_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("within two paise: as stored") << 5000.015 << 5000.015;
    QTest::newRow("further off: as the rules give") << 5000.5 << 5000.0;
}

void InvoiceEditTest::keepsTheStoredTotalOnlyWhenTheRulesAgree()
{
    QFETCH(double, stored);
    QFETCH(double, expected);
    SaleItemDetail item;
    item.productId = 1;
    item.quantity = 10;
    item.unitPrice = 500;
    item.total = stored;
    const InvoiceEdit edit = InvoiceEdit::open(Sale{}, {item}, {product(1, 1)}, [](qint64, qint64) { return 0.0; },
                                               startingRates());
    QCOMPARE(edit.lines().first().total, expected);
}

// The rate is worked back from the stored amounts as tax ÷ (subtotal − discount), here over 9500.
// 1710 gives 18 % and matches id 4, while 2660 gives 28 %, which no active rate has, so the
// invoice carries a rate of its own. An empty ownName means no such rate is expected.
void InvoiceEditTest::choosesTheGstRate_data()
{
    QTest::addColumn<double>("tax");
    QTest::addColumn<qint64>("chosen");
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("ownName");
    // Subtotal 10,000, discount 500.
    QTest::newRow("an active rate") << 1710.0 << qint64(4) << 18.0 << QString();
    QTest::newRow("no tax") << 0.0 << qint64(1) << 0.0 << QString();
    QTest::newRow("a rate no longer offered") << 2660.0 << InvoiceEdit::ownGstRateId << 28.0 << QStringLiteral("GST 28%");
    // 237.5 ÷ 9500 is 2.5 %: the fraction has to survive both in the percentage and in the name.
    QTest::newRow("a fraction of a percent") << 237.5 << InvoiceEdit::ownGstRateId << 2.5 << QStringLiteral("GST 2.5%");
}

void InvoiceEditTest::choosesTheGstRate()
{
    QFETCH(double, tax);
    QFETCH(qint64, chosen);
    QFETCH(double, percent);
    QFETCH(QString, ownName);
    // The sale has no lines at all, so the rate can come only from the stored subtotal, discount
    // and tax, not from totals worked out again.
    Sale sale;
    sale.subtotal = 10000;
    sale.discount = 500;
    sale.tax = tax;
    const InvoiceEdit edit = InvoiceEdit::open(sale, {}, {}, [](qint64, qint64) { return 0.0; }, startingRates());
    QCOMPARE(edit.gstRateId(), chosen);
    QCOMPARE(edit.gstPercent(), percent);
    // The four active rates, plus the invoice's own one at the end of the list when it matches
    // none of them.
    QCOMPARE(edit.gstChoices().size(), ownName.isEmpty() ? 4 : 5);
    if (!ownName.isEmpty())
        QCOMPARE(edit.gstChoices().last().name, ownName);
}

// Covers which kinds of line accept a new quantity and what follows for shares and total. Tiles
// and products without category can be stepped or typed; marble and Kota lines keep theirs.
void InvoiceEditTest::quantityChanges_data()
{
    QTest::addColumn<SaleLine>("line");
    QTest::addColumn<QList<double>>("changes"); // a step when positive or negative below 100, else a typed value − 100
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QList<double>>("allocated");
    QTest::addColumn<double>("total");
    const SaleLine tiles = lineOf(1, 10, 50, shares({{6, 20}, {4, 20}}));
    // 10 to 11 scales the shares by 1.1 to 6.6 and 4.4, and the total becomes 11 × 50.
    QTest::newRow("stepped up") << tiles << QList<double>{1} << 11.0 << QList<double>{6.6, 4.4} << 550.0;
    // 105 stands for typing 5, which halves both shares.
    QTest::newRow("typed lower") << tiles << QList<double>{105} << 5.0 << QList<double>{3, 2} << 250.0;
    // 1 − 2 would be −1, so the step is refused and the line stays at 1 instead of stopping at 0.
    QTest::newRow("below 0 is ignored") << lineOf(1, 1, 50) << QList<double>{-2} << 1.0 << QList<double>{} << 50.0;
    // The step to 0 is accepted, but neither the step up nor typing 4 brings the line back. With a
    // quantity of 0 there is nothing left to scale shares or area from.
    QTest::newRow("down to 0, then nothing moves it")
        << lineOf(1, 1, 50) << QList<double>{-1, 1, 104} << 0.0 << QList<double>{} << 0.0;
    QTest::newRow("no category is counted like tiles") << lineOf({}, 2, 30) << QList<double>{1} << 3.0 << QList<double>{} << 90.0;
    // The two slabs stay at 20 sq.ft × 100 = 2000, since the count of a marble line follows from
    // its sizes.
    QTest::newRow("marble is measured, not typed") << marble({LinePricing::slabSize(48, 30, 2, true)}) << QList<double>{1}
                                                   << 2.0 << QList<double>{} << 2000.0;
    // The total is set again after unit type and area, as Kota here is billed by area: 40 × 20 =
    // 800, where lineOf had worked with the quantity of 10 alone.
    SaleLine kota = lineOf(4, 10, 20, shares({{10, 10}}));
    kota.unitType = QStringLiteral("SQFT");
    kota.area = 40;
    kota.total = LinePricing::lineTotal(kota);
    // Typing 2 changes neither the 10 pieces nor the share of 10.
    QTest::newRow("kota comes from its godowns") << kota << QList<double>{102} << 10.0 << QList<double>{10} << 800.0;
}

void InvoiceEditTest::quantityChanges()
{
    QFETCH(SaleLine, line);
    QFETCH(QList<double>, changes);
    QFETCH(double, quantity);
    QFETCH(QList<double>, allocated);
    QFETCH(double, total);
    InvoiceEdit edit = editOf(line);
    for (const double change : changes) {
        // Undoes the coding of the data rows: 105 types 5, 104 types 4, and anything below 100 is
        // a step. Whether the call was accepted is judged by the line afterwards, not by its
        // return value.
        if (change >= 100)
            edit.setQuantity(0, change - 100);
        else
            edit.stepQuantity(0, change);
    }
    const SaleLine &changed = edit.lines().first();
    QCOMPARE(changed.quantity, quantity);
    const QList<double> shares = allocatedOf(changed.godownAllocations);
    QCOMPARE(shares.size(), allocated.size());
    for (qsizetype i = 0; i < allocated.size(); ++i)
        QVERIFY(qAbs(shares.at(i) - allocated.at(i)) < 1e-9);
    QCOMPARE(changed.total, total);
    // With one line on the invoice the subtotal must equal that line's total, which shows that the
    // totals follow the change.
    QCOMPARE(edit.totals().subtotal, total);
}

// A tile line billed by area must scale its area with its quantity, or the price would stay that
// of the old quantity. 160 × 5 ÷ 10 = 80 sq.ft, and 80 × 50 = 4000.
void InvoiceEditTest::tilesBilledBySqFtScaleTheirArea()
{
    // 24 × 24 inches, 4 pieces a box, 10 boxes: 160 sq.ft at ₹50.
    SaleLine line = lineOf(1, 10, 50);
    line.unitType = QStringLiteral("SQFT");
    line.length = 24;
    line.width = 24;
    line.area = 160;
    line.total = 8000;
    InvoiceEdit edit = editOf(line);
    QVERIFY(edit.setQuantity(0, 5));
    QCOMPARE(edit.lines().first().area, std::optional<double>(80));
    QCOMPARE(edit.lines().first().total, 4000.0);
}

void InvoiceEditTest::aRaisedQuantityBeyondTheGodownsIsLeftToOthers()
{
    // Going from 10 to 14 asks for 8.4 and 5.6, which are capped at 8 and 4. The shares cover 12,
    // and the remaining 2 are reported by leftToOtherGodowns without blocking the save.
    InvoiceEdit edit = editOf(lineOf(1, 10, 50, shares({{6, 8}, {4, 4}})));
    QCOMPARE(edit.leftToOtherGodowns(0), 0.0);
    QVERIFY(edit.setQuantity(0, 14));
    QCOMPARE(allocatedOf(edit.lines().first().godownAllocations), (QList<double>{8, 4}));
    QCOMPARE(edit.leftToOtherGodowns(0), 2.0);
    QVERIFY(edit.canSave());
    // The update asks for what the godowns give; the store takes the rest elsewhere.
    const QList<AllocationInput> asked = *edit.update().items.first().godownAllocations;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).quantity + asked.at(1).quantity, 12.0);
    // The line still asks for the full 14 while its shares add up to 12; that gap is how the store
    // learns of the 2 to be taken elsewhere.
    QCOMPARE(edit.update().items.first().quantity, 14.0);
}

// A refused price leaves the line as it was, a line index out of range is refused too, and an
// invoice whose last line is removed cannot be saved.
void InvoiceEditTest::priceChanges()
{
    InvoiceEdit edit = editOf(lineOf(1, 10, 50));
    QVERIFY(!edit.setUnitPrice(0, -5));
    QCOMPARE(edit.lines().first().unitPrice, 50.0);
    QVERIFY(edit.setUnitPrice(0, 62.5));
    QCOMPARE(edit.lines().first().total, 625.0);
    QVERIFY(!edit.setUnitPrice(3, 10));
    QVERIFY(edit.removeLine(0));
    QVERIFY(!edit.canSave());
}

// Each row gives the line, the sizes left in the slab editor and what stands in its input row,
// then what the line must hold after saving. A complete input row counts as one more size even if
// it was not added to the list.
void InvoiceEditTest::slabSaveRules_data()
{
    QTest::addColumn<SaleLine>("line");
    QTest::addColumn<QList<SlabSize>>("sizes");
    QTest::addColumn<SizeDimensions>("inputRow");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("area");
    QTest::addColumn<std::optional<double>>("length");
    QTest::addColumn<std::optional<double>>("width");
    QTest::addColumn<int>("sizeCount");
    QTest::addColumn<double>("total");

    const SlabSize big = LinePricing::slabSize(48, 30, 2, true);   // 20 sq.ft
    const SlabSize small = LinePricing::slabSize(36, 24, 1, true); // 6 sq.ft
    // Quantity 2 + 1 = 3 and area 20 + 6 = 26, the figures the refused save below must leave in
    // place.
    const SaleLine twoSizes = marble({big, small});
    QTest::newRow("a marble line with two sizes, edited down to one size, gets that size's length and width")
        << twoSizes << QList<SlabSize>{small} << SizeDimensions{} << true << 1.0 << 6.0 << std::optional<double>(36)
        << std::optional<double>(24) << 1 << 600.0;
    // The list holds the big size and the input row a complete 36 × 24, so the line ends with 2 +
    // 1 slabs and 20 + 6 sq.ft. One length and width can't describe two sizes, so both are
    // cleared.
    QTest::newRow("two sizes clear the length and width")
        << marble({big}) << QList<SlabSize>{big} << SizeDimensions{36, 24} << true << 3.0 << 26.0
        << std::optional<double>() << std::optional<double>() << 2 << 2600.0;
    // 47 × 0 is incomplete and does not count as a size. With the list empty too, the save returns
    // false and the line keeps both its old sizes.
    QTest::newRow("no size left: nothing happens")
        << twoSizes << QList<SlabSize>{} << SizeDimensions{47, 0} << false << 3.0 << 26.0 << std::optional<double>()
        << std::optional<double>() << 2 << 2600.0;

    // Kota, 10 pieces from the godowns: the first size's dimensions, the line's own quantity.
    SaleLine kota = lineOf(4, 10, 20, shares({{10, 12}}));
    kota.unitType = QStringLiteral("SQFT");
    kota.length = 23;
    kota.width = 23;
    kota.area = 40;
    kota.total = 800;
    // The first size sets length and width, and its count of 3 gives way to the line's 10 pieces.
    // Rounded up, 47 × 29 is 48 × 30, or 10 sq.ft a piece, so the area is 100 and the total 100 ×
    // 20 = 2000. The second size is dropped.
    QTest::newRow("kota keeps its pieces")
        << kota << QList<SlabSize>{LinePricing::slabSize(47, 29, 3, true), small} << SizeDimensions{} << true << 10.0
        << 100.0 << std::optional<double>(47) << std::optional<double>(29) << 1 << 2000.0;
}

void InvoiceEditTest::slabSaveRules()
{
    QFETCH(SaleLine, line);
    QFETCH(QList<SlabSize>, sizes);
    QFETCH(SizeDimensions, inputRow);
    QFETCH(bool, saved);
    QFETCH(double, quantity);
    QFETCH(double, area);
    QFETCH(std::optional<double>, length);
    QFETCH(std::optional<double>, width);
    QFETCH(int, sizeCount);
    QFETCH(double, total);
    // applySlabEdit takes the cutting type store, which needs a database behind it. It is declared
    // first so that it outlives the store.
    ScratchDatabase database;
    RecordingNotifier notifier;
    CuttingTypeStore cuttingTypes(notifier);
    InvoiceEdit edit = editOf(line);
    // The editor opens from the line, then its sizes and input row are replaced by the row's. The
    // input count, charges and rounding stay as opened.
    SlabEdit slab = SlabEdit::open(line);
    slab.sizes = sizes;
    slab.length = inputRow.length;
    slab.width = inputRow.width;

    QCOMPARE(edit.applySlabEdit(0, slab, cuttingTypes), saved);
    const SaleLine &result = edit.lines().first();
    QCOMPARE(result.quantity, quantity);
    QVERIFY2(qAbs(result.area.value_or(0) - area) < 1e-9, qPrintable(QString::number(result.area.value_or(0))));
    QCOMPARE(result.length, length);
    QCOMPARE(result.width, width);
    QCOMPARE(result.slabSizes.value_or(QList<SlabSize>{}).size(), sizeCount);
    QVERIFY2(qAbs(result.total - total) < 1e-9, qPrintable(QString::number(result.total)));
    // Changing sizes neither adds nor drops godown shares; for Kota this goes with keeping the
    // number of pieces.
    QCOMPARE(result.godownAllocations.size(), line.godownAllocations.size());
    // The stored size must carry the line's own count, 10, and not the 3 typed in the editor, or
    // sizes and pieces would disagree.
    if (saved && result.categoryId == 4)
        QCOMPARE(result.slabSizes->first().qty, line.quantity);
}

// Follows the slab editor's running figures as sizes are typed, added and removed, without
// applying anything to an invoice.
void InvoiceEditTest::slabEditorFigures()
{
    // A line with length and width but no sizes opens with one size of the line's quantity.
    SaleLine line = lineOf(2, 2, 100);
    line.unitType = QStringLiteral("SQFT");
    line.length = 47;
    line.width = 29;
    line.area = 20;
    line.wastagePercent = 10;
    line.polishingCharge = 300;
    SlabEdit slab = SlabEdit::open(line);
    QCOMPARE(slab.sizes.size(), 1);
    // 47 × 29 is rounded up to 48 × 30 inches, 10 sq.ft a slab, times the line's quantity of 2.
    QCOMPARE(slab.sizes.first().area, 20.0);
    QVERIFY(slab.roundFigure);
    QCOMPARE(slab.qty, 1.0);

    // The input row counts once complete; without "Round Figure" it is priced as measured.
    slab.length = 36;
    // Only the length is typed so far, so the input row adds nothing yet.
    QCOMPARE(slab.pricedArea(), 20.0);
    slab.width = 24;
    // Now complete, the row adds one slab of 36 × 24, which is 6 sq.ft.
    QCOMPARE(slab.pricedArea(), 26.0);
    slab.qty = 2;
    slab.roundFigure = false;
    // The input row is now 2 × 6 = 12. The size in the list keeps its 20 sq.ft from when it was
    // rounded: turning rounding off does not measure it again.
    QCOMPARE(slab.pricedArea(), 32.0);
    // The 10 % wastage raises the area charge, 32 × 1.1 × 100 = 3520, and the polishing charge is
    // added once on top, giving 3820.
    QCOMPARE(slab.calculatedTotal(), 32 * 1.1 * 100 + 300);
    // Adding moves the input row into the list and resets it to no length and a count of 1, so a
    // second add at once finds nothing to take.
    QVERIFY(slab.addSize());
    QCOMPARE(slab.sizes.size(), 2);
    QCOMPARE(slab.length, 0.0);
    QCOMPARE(slab.qty, 1.0);
    QVERIFY(!slab.addSize());
    // The list shrinks with each call, so removing index 0 twice clears both sizes.
    slab.removeSize(0);
    slab.removeSize(0);
    QVERIFY(!slab.canSave());
    // A width alone is enough to allow saving, though the row is not a complete size. Such a save
    // can still be refused by applySlabEdit.
    slab.width = 5;
    QVERIFY(slab.canSave());
}

// The cutting type goes to the store before the sizes are looked at, so even a refused save leaves
// it among the suggestions.
void InvoiceEditTest::slabSaveRemembersTheCuttingType()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CuttingTypeStore cuttingTypes(notifier);
    InvoiceEdit edit = editOf(marble({LinePricing::slabSize(48, 30, 2, true)}));
    SlabEdit slab = SlabEdit::open(edit.lines().first());
    slab.cuttingType = QStringLiteral("  Mandir ");
    // With the list empty and only a length typed there is no size to keep, which makes the save
    // below return false.
    slab.sizes.clear();
    slab.length = 47;
    // Remembered even when the save then finds no size to keep.
    QVERIFY(!edit.applySlabEdit(0, slab, cuttingTypes));
    // The name is stored without the blanks around it, and the lookup ignores case.
    QVERIFY(cuttingTypes.suggestions(QStringLiteral("mandir")).contains(QStringLiteral("Mandir")));
    slab = SlabEdit::open(edit.lines().first());
    slab.cuttingType = QStringLiteral("Kitchen");
    QVERIFY(edit.applySlabEdit(0, slab, cuttingTypes));
    QCOMPARE(edit.lines().first().cuttingType, QStringLiteral("Kitchen"));
    // Both names are there: the one from the refused save and the one from the save that went
    // through.
    QCOMPARE(cuttingTypes.suggestions(QString()).size(), 2);
}

void InvoiceEditTest::returnsLockTheLines()
{
    Sale sale;
    sale.subtotal = 500;
    sale.tax = 90;
    SaleItemDetail item;
    item.productId = 1;
    item.quantity = 10;
    item.unitPrice = 50;
    item.total = 500;
    // The last argument holds the numbers of the invoice's returns. One is enough to lock
    // everything that would change the amounts the return was based on.
    InvoiceEdit edit = InvoiceEdit::open(sale, {item}, {product(1, 1)}, [](qint64, qint64) { return 0.0; },
                                         startingRates(), {QStringLiteral("RET-1")});
    QVERIFY(edit.linesLocked());
    QVERIFY(!edit.setQuantity(0, 5));
    QVERIFY(!edit.stepQuantity(0, 1));
    QVERIFY(!edit.setUnitPrice(0, 10));
    QVERIFY(!edit.removeLine(0));
    QVERIFY(!edit.addLine(lineOf(1, 1, 1)));
    QVERIFY(!edit.setDiscount(50));
    QVERIFY(!edit.setGstRateId(1));
    QCOMPARE(edit.lines().size(), 1);
    // The refused discount and rate have left 500 + 90 as it was.
    QCOMPARE(edit.totals().total, 590.0);
    // What stays open to change.
    edit.setPaid(590);
    edit.setCustomerId(4);
    edit.setNotes(QStringLiteral("Settled"));
    QCOMPARE(edit.update().paid, 590.0);
    QCOMPARE(edit.update().customerId, std::optional<qint64>(4));
    QCOMPARE(edit.update().notes, QStringLiteral("Settled"));
}

// Builds an invoice of three lines, changes each header field and checks what update() hands to
// the store, above all what is left out: shares of 0, godowns on a marble line and a reference of
// blanks.
void InvoiceEditTest::buildsTheUpdate()
{
    Sale sale;
    sale.id = 9;
    sale.saleDate = QStringLiteral("2025-01-01T00:00:00.000Z");
    InvoiceEdit edit = InvoiceEdit::open(sale, {}, {}, [](qint64, qint64) { return 0.0; }, startingRates());
    // The second share is 0, so it must not reach the update.
    edit.addLine(lineOf(1, 10, 100, shares({{10, 12}, {0, 5}})));
    SaleLine other = lineOf(5, 2, 100, shares({{2, 4}}));
    edit.addLine(other);
    edit.addLine(marble({LinePricing::slabSize(48, 30, 2, true)}));
    edit.setDiscount(200);
    QVERIFY(edit.setGstRateId(4));
    edit.setPaid(1000);
    edit.setReference(QStringLiteral("   "));
    edit.setSaleDate(QStringLiteral("2025-03-15"));

    const SaleUpdate update = edit.update();
    QCOMPARE(update.saleId, 9);
    QVERIFY(!update.customerId);
    // The editor knows only a day, so the update writes noon local time of that day in UTC. At
    // UTC+5:30 that is 06:30Z, and the date stays the same when read either way; midnight would
    // fall on the day before in UTC.
    const QDateTime written = QDateTime::fromString(update.saleDate, Qt::ISODateWithMs);
    QCOMPARE(written.timeSpec(), Qt::UTC);
    QCOMPARE(written.toLocalTime().date(), QDate(2025, 3, 15));
    QCOMPARE(written.toLocalTime().time(), QTime(12, 0));
    QVERIFY(update.saleDate.endsWith(QStringLiteral(".000Z")));
    QCOMPARE(update.items.size(), 3);
    // Only shares above 0 are asked for.
    QCOMPARE(update.items.at(0).godownAllocations->size(), 1);
    QCOMPARE(update.items.at(0).godownAllocations->first().quantity, 10.0);
    // A category of the shop's own is sold from its godowns too: its shares are kept.
    QCOMPARE(update.items.at(1).godownAllocations->size(), 1);
    // Left unset rather than sent as an empty list: the marble line has no shares to ask for.
    QVERIFY(!update.items.at(2).godownAllocations);
    QCOMPARE(update.items.at(2).unitType, QStringLiteral("SQFT"));
    QCOMPARE(update.items.at(2).slabSizes->size(), 1);
    // (1000 + 200 + 2000 − 200) × 18 %.
    QCOMPARE(update.discount, 200.0);
    QCOMPARE(update.tax, 540.0);
    QCOMPARE(update.paid, 1000.0);
    // A reference of nothing but blanks is written as null, not as three spaces.
    QVERIFY(update.reference.isNull());

    // A date field left empty keeps the stored date.
    edit.setSaleDate(QString());
    QVERIFY(edit.update().saleDate.isEmpty());
}

// Creates an invoice through the store, opens it, saves it untouched and expects the same figures,
// customer balance and stock. A save that took the stock again without giving it back, or added
// the balance twice, would show here.
void InvoiceEditTest::savingUnchangedLeavesTheBooksAsTheyWere()
{
    // Must exist before makeShop, which writes its rows into this database.
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleItemInput tiles;
    tiles.productId = shop.tile;
    tiles.quantity = 10;
    tiles.unitPrice = 500;
    tiles.godownAllocations = QList<AllocationInput>{{shop.a, 6}, {shop.b, 4}};
    SaleItemInput slab;
    slab.productId = shop.marble;
    slab.quantity = 2;
    slab.unitPrice = 100;
    slab.unitType = QStringLiteral("SQFT");
    slab.area = 20;
    slab.slabSizes = QList<SlabSize>{LinePricing::slabSize(48, 30, 2, true)};
    SaleInput input;
    input.customerId = shop.customer;
    input.saleDate = QStringLiteral("2025-03-10T06:30:00.000Z");
    input.items = {tiles, slab};
    input.discount = 200;
    // 18 % of 5000 + 2000 − 200, which is 1224. It has to fit an active rate exactly for the edit
    // to find id 4 when it opens.
    input.tax = (7000 - 200) * 0.18;
    input.paid = 3000;
    input.reference = QStringLiteral("Ramesh");
    const qint64 saleId = store.createSale(input);
    // Taken after the sale is stored and before it is opened, so these are the figures the save
    // must reproduce.
    const QString before = figures(saleId);
    const double balance = customerBalance(shop.customer);
    QCOMPARE(stockOf(shop.tile, shop.a), 4.0);

    const InvoiceEdit edit = openStored(store, notifier, saleId);
    QCOMPARE(edit.gstRateId(), 4);
    // Godown A has 4 left, and the invoice's own 6 count as available again.
    QCOMPARE(edit.lines().first().godownAllocations.first().available, 10.0);
    store.updateSale(edit.update());

    QVERIFY2(notifier.errors().isEmpty(), qPrintable(notifier.all().join(QLatin1Char('|'))));
    QCOMPARE(figures(saleId), before);
    QCOMPARE(customerBalance(shop.customer), balance);
    QCOMPARE(stockOf(shop.tile, shop.a), 4.0);
    QCOMPARE(stockOf(shop.tile, shop.b), 6.0);
    // Reads everything back from the store, to see that the slab sizes and reference survived the
    // save as well as the amounts.
    const InvoiceEdit reopened = openStored(store, notifier, saleId);
    QCOMPARE(reopened.lines().size(), 2);
    QCOMPARE(reopened.lines().at(1).slabSizes->size(), 1);
    QCOMPARE(reopened.reference(), QStringLiteral("Ramesh"));
}

void InvoiceEditTest::everyLineKindSavesUnchanged()
{
    // One invoice with a line of every kind: boxes of tiles from two godowns, tiles billed by the
    // sq.ft, marble with two sizes, wastage and charges, granite of one size, Kota pieces from a
    // godown, a product without category and one of the shop's own category. Opened and saved as
    // it stands, every stored line, deduction, stock row and figure stays what it was.
    ScratchDatabase database;
    const Shop shop = makeShop();
    // Inserted with a fixed id so that addProduct below can refer to category 5.
    executeNonQuery(QStringLiteral("INSERT INTO product_categories (id, name) VALUES (5, 'Sanitary')"));
    const qint64 granite = addProduct("Black Galaxy", 3);
    const qint64 kota = addProduct("Kota Brown", 4);
    const qint64 basin = addProduct("Basin", 5);
    // Inserted directly because addProduct requires a category; this one is left null.
    const qint64 loose = executeNonQuery(QStringLiteral("INSERT INTO products (design_no, price) VALUES ('Adhesive', 90)"))
                             .lastInsertId;
    // The lines below take from the smaller godown, where taking automatically would not.
    for (const qint64 product : {kota, basin, loose}) {
        // Godown A gets 20 and B 30, and the lines below take from A. If the save lost a line's
        // shares and chose by itself, the deductions would move to B and the comparison would
        // fail.
        for (const auto &[godown, quantity] : {std::pair{shop.a, 20.0}, std::pair{shop.b, 30.0}}) {
            StockLedger::addQuantity(product, godown, quantity);
            StockLedger::record({product, godown, quantity, StockType::in, {}, {}, {}});
        }
    }
    const auto line = [](qint64 product, double quantity, double price) {
        SaleItemInput item;
        item.productId = product;
        item.quantity = quantity;
        item.unitPrice = price;
        return item;
    };
    SaleItemInput boxes = line(shop.tile, 5, 500);
    boxes.godownAllocations = QList<AllocationInput>{{shop.a, 3}, {shop.b, 2}};
    // A second line of the same tile, taking from B as the first one does. Shares must stay with
    // their line: B gives 2 to each.
    SaleItemInput bySqFt = line(shop.tile, 2, 45);
    bySqFt.unitType = QStringLiteral("SQFT");
    bySqFt.length = 24;
    bySqFt.width = 24;
    // 24 × 24 inches is 4 sq.ft, times 4 pieces a box and 2 boxes.
    bySqFt.area = 32;
    bySqFt.godownAllocations = QList<AllocationInput>{{shop.b, 2}};
    SaleItemInput marble = line(shop.marble, 3, 120);
    marble.unitType = QStringLiteral("SQFT");
    marble.slabSizes = QList<SlabSize>{LinePricing::slabSize(96, 48, 2, true), LinePricing::slabSize(72, 36, 1, true)};
    // 2 × 32 + 18 = 82 sq.ft, added up from the sizes so that area and sizes agree when the edit
    // prices the line again.
    marble.area = marble.slabSizes->at(0).area + marble.slabSizes->at(1).area;
    marble.wastagePercent = 10;
    marble.polishingCharge = 250;
    marble.edgeCuttingCharge = 125.5;
    marble.cuttingType = QStringLiteral("Kitchen Top");
    SaleItemInput stone = line(granite, 1, 150);
    stone.unitType = QStringLiteral("SQFT");
    stone.length = 96;
    stone.width = 36;
    stone.area = LinePricing::sizeArea(96, 36, 1, true);
    stone.slabSizes = QList<SlabSize>{LinePricing::slabSize(96, 36, 1, true)};
    SaleItemInput pieces = line(kota, 12, 38);
    pieces.unitType = QStringLiteral("SQFT");
    pieces.length = 24;
    pieces.width = 24;
    pieces.area = LinePricing::sizeArea(24, 24, 12, true);
    pieces.slabSizes = QList<SlabSize>{LinePricing::slabSize(24, 24, 12, true)};
    pieces.godownAllocations = QList<AllocationInput>{{shop.a, 12}};
    SaleItemInput uncategorised = line(loose, 4, 90);
    uncategorised.godownAllocations = QList<AllocationInput>{{shop.a, 4}};
    SaleItemInput ownCategory = line(basin, 2, 1800);
    ownCategory.godownAllocations = QList<AllocationInput>{{shop.a, 2}};

    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleInput input;
    input.customerId = shop.customer;
    input.saleDate = QStringLiteral("2025-03-10T06:30:00.000Z");
    input.items = {boxes, bySqFt, marble, stone, pieces, uncategorised, ownCategory};
    // Worked out by the store's own rules, so that the tax is exactly 12 % of the discounted
    // amount. An approximate tax could make the edit choose a rate of its own and write a
    // different amount.
    double subtotal = 0;
    for (const SaleItemInput &item : input.items)
        subtotal += SalesStore::lineTotal(item);
    input.discount = 500;
    input.tax = (subtotal - 500) * 0.12;
    input.paid = 10000;
    const qint64 saleId = store.createSale(input);

    // Every column of a row, by name.
    const auto cellsOf = [](const DatabaseRow &row) {
        // A null is spelled out, so a column that changes from null to an empty text shows as a
        // difference.
        QStringList cells;
        for (auto cell = row.cbegin(); cell != row.cend(); ++cell)
            cells.append(cell.key() + QLatin1Char('=')
                         + (cell.value().isNull() ? QStringLiteral("null") : cell.value().toString()));
        return cells.join(QLatin1Char('|'));
    };
    // Everything the invoice's lines are stored with, what they took from which godown, the stock.
    const auto books = [saleId, &cellsOf] {
        // Rows are ordered by id, but the ids are not among the columns, so the comparison is
        // about content and order and does not depend on whether a save gives the rows new ids.
        QStringList rows;
        for (const DatabaseRow &row : executeQuery(
                 QStringLiteral("SELECT product_id, quantity, unit_price, discount, tax, total, unit_type, length, "
                                "width, area, wastage_percent, polishing_charge, edge_cutting_charge, cutting_type, "
                                "slab_sizes FROM sale_items WHERE sale_id = ? ORDER BY id"),
                 {saleId}))
            rows.append(cellsOf(row));
        for (const DatabaseRow &row : executeQuery(
                 QStringLiteral("SELECT d.product_id, d.godown_id, d.quantity FROM sale_item_stock_deductions d JOIN "
                                "sale_items si ON si.id = d.sale_item_id WHERE si.sale_id = ? ORDER BY d.id"),
                 {saleId}))
            rows.append(QStringLiteral("took ") + cellsOf(row));
        // Takes the whole stock table, not just the products sold, so a change to an unrelated row
        // is caught too.
        for (const DatabaseRow &row : executeQuery(
                 QStringLiteral("SELECT product_id, godown_id, quantity FROM stock ORDER BY product_id, godown_id")))
            rows.append(QStringLiteral("stock ") + cellsOf(row));
        return rows;
    };
    // Has to be read before the save; books() queries the database anew on each call.
    const QStringList before = books();
    const QString figuresBefore = figures(saleId);
    const double balance = customerBalance(shop.customer);

    const InvoiceEdit edit = openStored(store, notifier, saleId);
    QCOMPARE(edit.lines().size(), 7);
    store.updateSale(edit.update());

    QVERIFY2(notifier.errors().isEmpty(), qPrintable(notifier.all().join(QLatin1Char('|'))));
    QCOMPARE(books(), before);
    QCOMPARE(figures(saleId), figuresBefore);
    QCOMPARE(customerBalance(shop.customer), balance);
}

// An invoice taxed at a rate that is no longer active must keep that tax when saved, not be moved
// to the nearest active rate.
void InvoiceEditTest::anInactiveRateKeepsItsTaxWhenSaved()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleItemInput item;
    item.productId = shop.marble;
    // No unit type or area is set, so this marble is priced by quantity: 20 × 500 = 10,000. With
    // 2800 tax and 800 paid, 12,000 is left owing.
    item.quantity = 20;
    item.unitPrice = 500;
    SaleInput input;
    input.customerId = shop.customer;
    input.saleDate = QStringLiteral("2025-03-10T06:30:00.000Z");
    input.items = {item};
    input.tax = 2800; // at 28 %, a rate the shop no longer offers
    input.paid = 800;
    const qint64 saleId = store.createSale(input);
    QCOMPARE(figures(saleId), QStringLiteral("10000.0000 2800.0000 12800.0000 800.0000 12000.0000 PARTIAL"));
    QCOMPARE(customerBalance(shop.customer), 12000.0);

    const InvoiceEdit edit = openStored(store, notifier, saleId);
    QCOMPARE(edit.gstRateId(), InvoiceEdit::ownGstRateId);
    QCOMPARE(edit.gstChoices().last().name, QStringLiteral("GST 28%"));
    store.updateSale(edit.update());

    // The same text as before the save, so the tax was neither dropped nor worked out at another
    // rate.
    QCOMPARE(figures(saleId), QStringLiteral("10000.0000 2800.0000 12800.0000 800.0000 12000.0000 PARTIAL"));
    QCOMPARE(customerBalance(shop.customer), 12000.0);
}

// The counterpart to the unchanged saves: a lowered quantity gives stock back, and the customer's
// balance moves by the difference.
void InvoiceEditTest::editedSaveMovesStockAndBalance()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    SalesStore store(notifier);
    SaleItemInput tiles;
    tiles.productId = shop.tile;
    tiles.quantity = 10;
    tiles.unitPrice = 100;
    tiles.godownAllocations = QList<AllocationInput>{{shop.a, 6}, {shop.b, 4}};
    SaleInput input;
    input.customerId = shop.customer;
    input.saleDate = QStringLiteral("2025-03-10T06:30:00.000Z");
    input.items = {tiles};
    const qint64 saleId = store.createSale(input);
    // Nothing is paid and there is no tax, so the customer owes the full 10 × 100.
    QCOMPARE(customerBalance(shop.customer), 1000.0);

    InvoiceEdit edit = openStored(store, notifier, saleId);
    QVERIFY(edit.setQuantity(0, 5));
    edit.setPaid(100);
    store.updateSale(edit.update());

    // The shares went from 6 and 4 to 3 and 2. A had 4 left and gets 3 back, B had 6 and gets 2
    // back.
    QCOMPARE(stockOf(shop.tile, shop.a), 7.0);
    QCOMPARE(stockOf(shop.tile, shop.b), 8.0);
    // The new total of 5 × 100 less the 100 paid. The 1000 from the first save must be replaced,
    // not added to.
    QCOMPARE(customerBalance(shop.customer), 400.0);
    QCOMPARE(figures(saleId), QStringLiteral("500.0000 0.0000 500.0000 100.0000 400.0000 PARTIAL"));
}

// Because the Q_OBJECT class is declared in this .cpp file, the moc output has to be included here
// too, after the class definition it refers to.
STONEWICK_TEST_MAIN(InvoiceEditTest)
#include "tst_InvoiceEdit.moc"
