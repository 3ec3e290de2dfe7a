// The line pricing rules: product classes, stone rounding and areas, the line builders and their refusals,
// line and invoice totals, the GST rate of stored invoices, document line texts and the slab size column.
#include "TestEnvironment.h"

#include "sales/LinePricing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

// Checks the pricing functions with Qt Test tables: a slot with a matching _data slot runs once
// for each row, fetches its columns by name and compares results with figures worked out by hand.
// Entries go through buildLine to a SaleLine, which lineTotal must price again to the same amount;
// separate slots cover invoice totals, recovery of the GST rate, printed texts and the slab size
// JSON. The slots share no state, so they can run in any order. The helpers before the class build
// products and godown shares. The two metatype declarations let LineEntry and SaleLine serve as
// column types.
Q_DECLARE_METATYPE(LineEntry)
Q_DECLARE_METATYPE(SaleLine)

namespace {

using namespace LinePricing;

// The tolerance is relative above 1 and absolute below it: an expected 2860 allows about
// 0.00000286 either way, an expected 0 allows 0.000000001. A purely relative test would demand an
// exact match at 0. A NaN result fails, because the comparison is then false.
bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// This is a macro so that a failure names the tested expression and QVERIFY2 returns from the test
// slot itself; use it only in functions returning void. The arguments appear more than once in the
// expansion, so pass expressions without side effects. Seventeen digits are enough to tell any two
// different doubles apart.
#define COMPARE_NEAR(actual, expected) \
    QVERIFY2(near((actual), (expected)), qPrintable(QStringLiteral("%1 is %2, expected %3") \
                                                        .arg(QLatin1String(#actual)) \
                                                        .arg((actual), 0, 'g', 17) \
                                                        .arg((expected), 0, 'g', 17)))

// Turns a table cell into the optional id the pricing code takes. Only a null QVariant becomes an
// empty optional; QVariant(0) passes through as id 0, so the tables can test both cases
// separately.
std::optional<qint64> categoryFrom(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

// Builds a product in which only the category, the price and the pieces per box vary. The id 42
// and the design number D-7 are checked again on the finished line in marbleAndGraniteLines. An
// omitted perBox stays empty, which differs from a stored 0.
PricedProduct product(const QVariant &category, double price = 0, std::optional<double> perBox = std::nullopt)
{
    return PricedProduct{.id = 42,
                         .designNo = QStringLiteral("D-7"),
                         .size = QStringLiteral("24x24"),
                         .companyName = QStringLiteral("Sonara"),
                         .categoryId = categoryFrom(category),
                         .price = price,
                         .quantityPerBox = perBox};
}

// One godown's part of a line. The tests vary only the id and the last value, the quantity taken;
// the 100 is fixed and larger than any quantity the tables take.
GodownAllocation share(qint64 id, double allocated)
{
    return GodownAllocation{id, QStringLiteral("Godown %1").arg(id), 100, allocated};
}

// The money formatter handed to documentLineText, also used to work out the expected rate and
// amount. The charge texts in the table spell out its "Rs " prefix and two decimals, so changing
// this format means changing those rows too.
QString rupees(double amount)
{
    return QStringLiteral("Rs ") + QString::number(amount, 'f', 2);
}

} // namespace

// Qt Test pairs a slot with its table by name: foo_data() fills the rows for foo(). Renaming one
// without the other leaves the test without its rows, and QFETCH then has no data to read.
class LinePricingTest : public QObject
{
    Q_OBJECT

public:
    // The environment is taken as a parameter but left unnamed, since no test here uses it.
    explicit LinePricingTest(TestEnvironment &) {}

private Q_SLOTS:
    void productClassByCategory_data();
    void productClassByCategory();
    void roundFigure_data();
    void roundFigure();
    void sizeArea_data();
    void sizeArea();
    void defaultDimensionsFromSizeText_data();
    void defaultDimensionsFromSizeText();
    void marbleAndGraniteLines_data();
    void marbleAndGraniteLines();
    void kotaLines_data();
    void kotaLines();
    void tilesLines_data();
    void tilesLines();
    void refusals_data();
    void refusals();
    void storedLineTotal_data();
    void storedLineTotal();
    void invoiceTotals_data();
    void invoiceTotals();
    void invoiceSubtotalIsTheSumOfLineTotals();
    void gstRateRecovery_data();
    void gstRateRecovery();
    void gstRateSurvivesSaveAndReopen();
    void documentLineTexts_data();
    void documentLineTexts();
    void gstCell_data();
    void gstCell();
    void slabSizesWrittenAsNumbersAndReadBackExactly();
    void slabSizesReadFromStoredText_data();
    void slabSizesReadFromStoredText();
};

// The expected class travels as an int, so the enum needs no metatype declaration and a mismatch
// prints as a plain number.
void LinePricingTest::productClassByCategory_data()
{
    // A QVariant column lets a row hold no category at all, which an int column could not express.
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<int>("expectedClass");
    QTest::addColumn<bool>("stone");
    QTest::addColumn<bool>("cutFromSlabs");

    QTest::newRow("no category") << QVariant() << int(ProductClass::Uncategorised) << false << false;
    QTest::newRow("category 0 is no category") << QVariant(0) << int(ProductClass::Uncategorised) << false << false;
    QTest::newRow("1 tiles") << QVariant(1) << int(ProductClass::Tiles) << false << false;
    QTest::newRow("2 marble") << QVariant(2) << int(ProductClass::Marble) << true << true;
    QTest::newRow("3 granite") << QVariant(3) << int(ProductClass::Granite) << true << true;
    QTest::newRow("4 kota") << QVariant(4) << int(ProductClass::Kota) << true << false;
    // Ids 5 and 17 stand for categories beyond the four built-in ones; both must land in the same
    // class and count as neither stone nor slab goods.
    QTest::newRow("5 user-added") << QVariant(5) << int(ProductClass::OtherCategory) << false << false;
    QTest::newRow("17 user-added") << QVariant(17) << int(ProductClass::OtherCategory) << false << false;
}

// Checks the class together with the predicates derived from it, because the line builders' rules
// differ by these groups. Kota is the telling row: it is stone, yet it is not cut from slabs, so
// its unallocated rest comes from stock.
void LinePricingTest::productClassByCategory()
{
    QFETCH(QVariant, category);
    QFETCH(int, expectedClass);
    QFETCH(bool, stone);
    QFETCH(bool, cutFromSlabs);

    const ProductClass kind = productClass(categoryFrom(category));
    QCOMPARE(int(kind), expectedClass);
    QCOMPARE(isStone(kind), stone);
    QCOMPARE(isMarbleOrGranite(kind), cutFromSlabs);
    // Only marble and granite leave the rest of a line to its slabs; the rest is taken from stock.
    QCOMPARE(deductsUnallocatedStock(kind), !cutFromSlabs);
}

// Round Figure raises a measure to the next multiple of 3 inches and leaves exact multiples alone:
// 47 becomes 48, 12.3 becomes 15, and 48 and 0 stay.
void LinePricingTest::roundFigure_data()
{
    QTest::addColumn<double>("inches");
    QTest::addColumn<double>("rounded");

    QTest::newRow("47 up to 48") << 47.0 << 48.0;
    QTest::newRow("29 up to 30") << 29.0 << 30.0;
    QTest::newRow("48 stays") << 48.0 << 48.0;
    QTest::newRow("3 stays") << 3.0 << 3.0;
    QTest::newRow("0 stays") << 0.0 << 0.0;
    // A real excess, however small on the tape, still moves up a whole step. Together with the
    // noise row below, it bounds how much excess the rounding may ignore: less than a hundredth of
    // an inch.
    QTest::newRow("a hundredth goes to 3") << 0.01 << 3.0;
    QTest::newRow("23 up to 24") << 23.0 << 24.0;
    QTest::newRow("46.99 up to 48") << 46.99 << 48.0;
    QTest::newRow("12.3 up to 15") << 12.3 << 15.0;
    // The product comes out as 30.000000000000004 in binary floating point. A bare ceiling to
    // multiples of 3 would make it 33 and bill three inches too many, so the rounding has to
    // absorb such noise.
    QTest::newRow("arithmetic noise on 30 stays 30") << (0.1 + 0.2) * 100.0 << 30.0;
}

void LinePricingTest::roundFigure()
{
    QFETCH(double, inches);
    QFETCH(double, rounded);
    // The namespace is spelled out because the slot of the same name hides the function inside the
    // class. The same holds for sizeArea and invoiceTotals.
    QCOMPARE(LinePricing::roundFigure(inches), rounded);
}

// Area is length × width × pieces in square inches divided by 144, giving sq.ft. With rounding,
// each side is raised first: 47 × 29 × 2 becomes 48 × 30 × 2 = 2880, which is 20 sq.ft.
void LinePricingTest::sizeArea_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("round");
    QTest::addColumn<double>("area");

    QTest::newRow("47x29x2 rounded is 48x30") << 47.0 << 29.0 << 2.0 << true << 20.0;
    // The expected value is written as a fraction because 2726 / 144 = 18.9305… has no exact
    // decimal form. The area must come back unrounded here; rounding to two decimals happens only
    // when a line is priced or printed.
    QTest::newRow("47x29x2 as entered") << 47.0 << 29.0 << 2.0 << false << 2726.0 / 144.0;
    QTest::newRow("23x23x10 rounded") << 23.0 << 23.0 << 10.0 << true << 40.0;
    QTest::newRow("23x23x10 as entered") << 23.0 << 23.0 << 10.0 << false << 5290.0 / 144.0;
    QTest::newRow("multiples of 3 unchanged by rounding") << 36.0 << 24.0 << 1.0 << true << 6.0;
    // 12.5 × 11.52 is exactly 144 square inches, so fractions of an inch must count in full when
    // rounding is off.
    QTest::newRow("decimal inches as entered") << 12.5 << 11.52 << 1.0 << false << 1.0;
    QTest::newRow("no pieces, no area") << 48.0 << 30.0 << 0.0 << true << 0.0;
}

// Runs each row through both sizeArea and slabSize, so that the stored size and the bare
// calculation cannot drift apart.
void LinePricingTest::sizeArea()
{
    QFETCH(double, length);
    QFETCH(double, width);
    QFETCH(double, qty);
    QFETCH(bool, round);
    QFETCH(double, area);

    COMPARE_NEAR(LinePricing::sizeArea(length, width, qty, round), area);
    // A SlabSize keeps the sides as measured even with rounding on; only its area shows the
    // rounding. 47 × 29 × 2 is stored as 47, 29 and 2 with an area of 20, which lets a document
    // print both the billed and the measured sizes.
    const SlabSize size = slabSize(length, width, qty, round);
    QCOMPARE(size.length, length);
    QCOMPARE(size.width, width);
    QCOMPARE(size.qty, qty);
    COMPARE_NEAR(size.area, area);
}

// The expected sides are inches to two decimals: 60 cm / 2.54 = 23.622 gives 23.62, and 1200 mm /
// 25.4 = 47.244 gives 47.24. Without a written unit the magnitude decides for tiles: 600 is read
// as mm, 60 as cm, 12 as inches and 2 as feet.
void LinePricingTest::defaultDimensionsFromSizeText_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");

    // Tiles: the size's unit, written or read from its magnitude, turned into inches.
    QTest::newRow("tile 60x60 is cm") << QStringLiteral("60x60") << 1 << true << 23.62 << 23.62;
    QTest::newRow("tile 600 X 1200 is mm") << QStringLiteral("600 X 1200") << 1 << true << 23.62 << 47.24;
    QTest::newRow("tile 800x800 mm") << QStringLiteral("800x800 mm") << 1 << true << 31.5 << 31.5;
    QTest::newRow("tile 12*18.5 is inches") << QStringLiteral("12*18.5") << 1 << true << 12.0 << 18.5;
    // The pair may stand anywhere in the text, so leading words must not stop it from being found.
    QTest::newRow("words around the pair") << QStringLiteral("Size 24 x 48 inch") << 1 << true << 24.0 << 48.0;
    QTest::newRow("unit glued on") << QStringLiteral("1200X600mm") << 1 << true << 47.24 << 23.62;
    // The first two numbers are taken and the third is ignored: 2 ft × 12 = 24 and 4 ft × 12 = 48.
    QTest::newRow("2x4x8 is feet") << QStringLiteral("2x4x8") << 1 << true << 24.0 << 48.0;
    QTest::newRow("multiplication sign") << QStringLiteral("60\u00D760") << 1 << true << 23.62 << 23.62;
    // Category 7 follows the tile reading, so a bare 2x2 is taken as feet and gives 24 inches,
    // where the stone rule would leave it at 2.
    QTest::newRow("user-added category like tiles") << QStringLiteral("2x2") << 7 << true << 24.0 << 24.0;
    // Stone is measured in inches at the counter: a bare size is inches.
    QTest::newRow("marble 96x48") << QStringLiteral("96x48") << 2 << true << 96.0 << 48.0;
    QTest::newRow("kota 24x36") << QStringLiteral("24x36") << 4 << true << 24.0 << 36.0;
    // A written unit wins over the rule that bare stone sizes are inches: 2 ft becomes 24.
    QTest::newRow("kota 2x2 ft") << QStringLiteral("2x2 ft") << 4 << true << 24.0 << 24.0;
    // Both sides are required. A lone number yields no dimensions at all, not a pair with a zero
    // in it.
    QTest::newRow("one number only") << QStringLiteral("60 x") << 1 << false << 0.0 << 0.0;
    QTest::newRow("garbage") << QStringLiteral("Slab, polished") << 1 << false << 0.0 << 0.0;
    QTest::newRow("empty") << QString() << 1 << false << 0.0 << 0.0;
}

// The size text alone does not settle the result; the product class chooses how a bare number is
// read, so it is worked out from the category first.
void LinePricingTest::defaultDimensionsFromSizeText()
{
    QFETCH(QString, size);
    QFETCH(int, category);
    QFETCH(bool, found);
    QFETCH(double, length);
    QFETCH(double, width);

    const std::optional<SizeDimensions> dimensions = defaultDimensions(size, productClass(category));
    QCOMPARE(dimensions.has_value(), found);
    // Guards the dereferences below: for unreadable sizes the optional is empty and there are no
    // sides to compare.
    if (found) {
        QCOMPARE(dimensions->length, length);
        QCOMPARE(dimensions->width, width);
    }
}

// The expected total is the area rounded to two decimals × rate, plus wastage in percent, plus the
// flat charges. The quantity counts the pieces of the sizes billed, and printedSizes is how many
// sizes the line must carry.
void LinePricingTest::marbleAndGraniteLines_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<LineEntry>("entry");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("printedSizes");

    QTest::newRow("input row 47x29x2 with Round Figure")
        << 2 << LineEntry{.length = 47, .width = 29, .qty = 2, .roundFigure = true, .rate = 100} << 2.0 << 20.0
        << 2000.0 << 1;
    // The line keeps the unrounded area of 18.9305… but is billed on 18.93, so the total is
    // 1893.00 and not 1893.06. A customer multiplying the printed area by the rate gets the same
    // amount.
    QTest::newRow("input row 47x29x2 without rounding")
        << 2 << LineEntry{.length = 47, .width = 29, .qty = 2, .roundFigure = false, .rate = 100} << 2.0
        << 2726.0 / 144.0 << 1893.0 << 1; // billed on 18.93 sq.ft
    // The areas 20 and 6 make 26 sq.ft; 26 × 100 = 2600, and 10% wastage adds 260, giving 2860.
    // The input row has qty 1 but no sides, so it adds nothing and the quantity stays 2 + 1 = 3.
    QTest::newRow("two listed sizes, 10% wastage")
        << 2
        << LineEntry{.length = 0,
                     .width = 0,
                     .qty = 1,
                     .sizes = {SlabSize{48, 30, 2, 20}, SlabSize{36, 24, 1, 6}},
                     .rate = 100,
                     .wastagePercent = 10}
        << 3.0 << 26.0 << 2860.0 << 2;
    // A complete input row counts even though it was never added to the list. The listed 47 × 29 ×
    // 2 is 20 sq.ft rounded and the row's 36 × 24 adds 6, so 26 × 50 = 1300 for 3 pieces.
    QTest::newRow("listed size plus the complete input row") << 2
                                                             << LineEntry{.length = 36,
                                                                          .width = 24,
                                                                          .qty = 1,
                                                                          .roundFigure = true,
                                                                          .sizes = {slabSize(47, 29, 2, true)},
                                                                          .rate = 50}
                                                             << 3.0 << 26.0 << 1300.0 << 2;
    // One side at 0 drops the whole input row, its piece included: the quantity is 2, not 3. With
    // a usable listed size present this is not a refusal.
    QTest::newRow("incomplete input row is left out")
        << 2 << LineEntry{.length = 40, .width = 0, .qty = 1, .sizes = {SlabSize{48, 30, 2, 20}}, .rate = 100} << 2.0
        << 20.0 << 2000.0 << 1;
    // Only the input row follows the entry's Round Figure: 23 × 23 becomes 24 × 24, or 4 sq.ft.
    // The listed size keeps its 18.9305…, so the sum is billed as 22.93 × 144 = 3301.92. Rounding
    // the listed size again would give 24 sq.ft.
    QTest::newRow("listed size keeps the rounding it was added with")
        << 2
        << LineEntry{.length = 23,
                     .width = 23,
                     .qty = 1,
                     .roundFigure = true,
                     .sizes = {slabSize(47, 29, 2, false)},
                     .rate = 144}
        << 3.0 << 2726.0 / 144.0 + 4.0 << 22.93 * 144 << 2;
    // The charges are added once per line, not per piece or per sq.ft: 20 × 100 + 500 + 250 =
    // 2750.
    QTest::newRow("polishing and edge cutting added flat")
        << 2
        << LineEntry{.length = 48, .width = 30, .qty = 2, .rate = 100, .polishingCharge = 500, .edgeCuttingCharge = 250}
        << 2.0 << 20.0 << 2750.0 << 1;
    // For stone a rate of 0 is a real rate and does not fall back to the product's price, unlike
    // tiles. Wastage of nothing is nothing, leaving 300 + 200 = 500.
    QTest::newRow("rate 0 totals only the charges") << 2
                                                    << LineEntry{.length = 48,
                                                                 .width = 30,
                                                                 .qty = 2,
                                                                 .rate = 0,
                                                                 .wastagePercent = 10,
                                                                 .polishingCharge = 300,
                                                                 .edgeCuttingCharge = 200}
                                                    << 2.0 << 20.0 << 500.0 << 1;
    QTest::newRow("granite priced as marble")
        << 3 << LineEntry{.length = 48, .width = 30, .qty = 1, .rate = 120.5} << 1.0 << 10.0 << 1205.0 << 1;
}

// Builds the line from the row and then checks each group of fields it carries. The quantity comes
// from the sizes, not from the godowns: the first row expects 2 pieces although 5 are allocated.
void LinePricingTest::marbleAndGraniteLines()
{
    QFETCH(int, category);
    QFETCH(LineEntry, entry);
    QFETCH(double, quantity);
    QFETCH(double, area);
    QFETCH(double, total);
    QFETCH(int, printedSizes);

    // The whole slabs taken from godowns travel with the line; a godown left at 0 does not.
    entry.allocations = {share(1, 5), share(2, 0)};
    entry.cuttingType = QStringLiteral("Kitchen Top");
    // The product's price of 999 matches no rate in the table, so a line that wrongly took the
    // price would show it in the unit price and the total.
    const LineOutcome outcome = buildLine(product(category, 999), entry);
    // This has to come before the dereference below, since a refused outcome has no line to look
    // at. On failure the refusal text is printed as the reason.
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));
    const SaleLine &line = *outcome.line;

    QCOMPARE(line.productId, qint64(42));
    QCOMPARE(line.productName, QStringLiteral("D-7"));
    QCOMPARE(line.categoryId, std::optional<qint64>(category));
    QCOMPARE(line.unitType, QStringLiteral("SQFT"));
    COMPARE_NEAR(line.quantity, quantity);
    QVERIFY(line.area);
    COMPARE_NEAR(*line.area, area);
    QCOMPARE(line.unitPrice, entry.rate);
    COMPARE_NEAR(line.total, total);
    // A slab line has no single length and width, because it can cover several sizes; they are
    // carried in slabSizes instead.
    QVERIFY(!line.length && !line.width);
    QCOMPARE(line.godownAllocations.size(), 1);
    QCOMPARE(line.godownAllocations.first().allocated, 5.0);
    QCOMPARE(line.cuttingType, QStringLiteral("Kitchen Top"));
    QVERIFY(line.slabSizes);
    QCOMPARE(line.slabSizes->size(), printedSizes);
    // Prices the finished line again from its own fields. Both routes must agree, or an invoice
    // would change its amount when its lines are totalled again.
    COMPARE_NEAR(LinePricing::lineTotal(line), line.total);
}

// Kota takes its piece count from the godown shares and one pair of sides from the entry. The area
// is those sides × the pieces allocated, priced like marble from there on.
void LinePricingTest::kotaLines_data()
{
    QTest::addColumn<LineEntry>("entry");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("total");
    QTest::addColumn<QList<qint64>>("keptGodowns");

    // 6 + 0 + 4 gives 10 pieces; 24 × 24 × 10 / 144 = 40 sq.ft, times 50 is 2000. Godown 2 gave
    // nothing and must not appear on the line.
    QTest::newRow("23x23, ten pieces from two godowns, rounded")
        << LineEntry{.allocations = {share(1, 6), share(2, 0), share(3, 4)},
                     .length = 23,
                     .width = 23,
                     .roundFigure = true,
                     .rate = 50}
        << 10.0 << 40.0 << 2000.0 << QList<qint64>{1, 3};
    // 23 × 23 × 10 / 144 = 36.736… is kept as the area and billed as 36.74, so the total is
    // 1837.00.
    QTest::newRow("23x23, ten pieces, as entered")
        << LineEntry{.allocations = {share(1, 10)}, .length = 23, .width = 23, .roundFigure = false, .rate = 50} << 10.0
        << 5290.0 / 144.0 << 36.74 * 50.0 << QList<qint64>{1};
    // 24 × 24 × 5 / 144 = 20 sq.ft makes 2000; 5% wastage brings it to 2100 and the charges to
    // 2250. The percentage applies to the goods only: with the charges included it would be
    // 2257.50.
    QTest::newRow("wastage and charges") << LineEntry{.allocations = {share(4, 5)},
                                                      .length = 24,
                                                      .width = 24,
                                                      .rate = 100,
                                                      .wastagePercent = 5,
                                                      .polishingCharge = 100,
                                                      .edgeCuttingCharge = 50}
                                         << 5.0 << 20.0 << 2250.0 << QList<qint64>{4};
    QTest::newRow("rate 0 totals only the charges")
        << LineEntry{.allocations = {share(1, 3)}, .length = 24, .width = 24, .rate = 0, .polishingCharge = 150} << 3.0
        << 12.0 << 150.0 << QList<qint64>{1};
    // Pieces need not be whole: 2.5 × 4 sq.ft = 10 sq.ft. Truncating the count to 2 would bill
    // only 8.
    QTest::newRow("part pieces from stock")
        << LineEntry{.allocations = {share(1, 2.5)}, .length = 24, .width = 24, .rate = 10} << 2.5 << 10.0 << 100.0
        << QList<qint64>{1};
}

// Follows the same pattern as the slab test, with the differences that matter for kota: the line
// has its own length and width, and its quantity is the sum of the shares.
void LinePricingTest::kotaLines()
{
    QFETCH(LineEntry, entry);
    QFETCH(double, quantity);
    QFETCH(double, area);
    QFETCH(double, total);
    QFETCH(QList<qint64>, keptGodowns);

    const LineOutcome outcome = buildLine(product(4, 999), entry);
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));
    const SaleLine &line = *outcome.line;

    QCOMPARE(line.unitType, QStringLiteral("SQFT"));
    COMPARE_NEAR(line.quantity, quantity);
    QVERIFY(line.area);
    COMPARE_NEAR(*line.area, area);
    QCOMPARE(line.unitPrice, entry.rate);
    COMPARE_NEAR(line.total, total);
    // The entered dimensions are what the shop measured; only the area carries the rounding.
    QCOMPARE(line.length, std::optional<double>(entry.length));
    QCOMPARE(line.width, std::optional<double>(entry.width));
    // Collecting the ids into a list checks which godowns were kept and also that they stay in the
    // order entered.
    QList<qint64> godowns;
    for (const GodownAllocation &allocation : line.godownAllocations)
        godowns.append(allocation.godownId);
    QCOMPARE(godowns, keptGodowns);
    COMPARE_NEAR(LinePricing::lineTotal(line), line.total);
}

// Tiles are counted in boxes, or measured when billBySqFt is set. Measured area is one piece's
// area × pieces per box × boxes, while the quantity stays the number of boxes, which is what
// leaves the godowns.
void LinePricingTest::tilesLines_data()
{
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<double>("price");
    QTest::addColumn<QVariant>("perBox");
    QTest::addColumn<LineEntry>("entry");
    QTest::addColumn<QString>("unitType");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("unitPrice");
    QTest::addColumn<double>("area"); // 0: no area on the line
    QTest::addColumn<double>("total");

    QTest::newRow("by box at the entered rate")
        << QVariant(1) << 400.0 << QVariant(4) << LineEntry{.allocations = {share(1, 5), share(2, 3)}, .rate = 450}
        << QStringLiteral("BOX") << 8.0 << 450.0 << 0.0 << 3600.0;
    // For tiles a rate of 0 means none was entered, so the product's price of 400 is used: 8 × 400
    // = 3200. The line must carry 400 as its unit price too, not 0.
    QTest::newRow("rate 0 takes the product's price")
        << QVariant(1) << 400.0 << QVariant(4) << LineEntry{.allocations = {share(1, 8)}, .rate = 0}
        << QStringLiteral("BOX") << 8.0 << 400.0 << 0.0 << 3200.0;
    // One 24 × 24 tile is 4 sq.ft; 4 per box × 10 boxes makes 160 sq.ft, times 50 is 8000.
    QTest::newRow("by sq.ft 24x24, 4 per box, 10 boxes")
        << QVariant(1) << 400.0 << QVariant(4)
        << LineEntry{.allocations = {share(1, 10)}, .billBySqFt = true, .length = 24, .width = 24, .rate = 50}
        << QStringLiteral("SQFT") << 10.0 << 50.0 << 160.0 << 8000.0;
    QTest::newRow("by sq.ft without pieces per box")
        << QVariant(1) << 400.0 << QVariant()
        << LineEntry{.allocations = {share(1, 10)}, .billBySqFt = true, .length = 24, .width = 24, .rate = 50}
        << QStringLiteral("SQFT") << 10.0 << 50.0 << 40.0 << 2000.0;
    // A stored 0 is treated like a missing value, giving 4 × 1 × 10 = 40 sq.ft. Taken literally it
    // would make the area 0 and the goods free.
    QTest::newRow("by sq.ft, pieces per box 0 read as 1")
        << QVariant(1) << 400.0 << QVariant(0)
        << LineEntry{.allocations = {share(1, 10)}, .billBySqFt = true, .length = 24, .width = 24, .rate = 50}
        << QStringLiteral("SQFT") << 10.0 << 50.0 << 40.0 << 2000.0;
    // Round Figure is a stone rule, so the flag is set here to show that tiles ignore it: 18.93 ×
    // 144 = 2725.92, where rounded sides would give 20 × 144 = 2880.
    QTest::newRow("by sq.ft is never rounded")
        << QVariant(1) << 400.0 << QVariant(1)
        << LineEntry{.allocations = {share(1, 2)},
                     .billBySqFt = true,
                     .length = 47,
                     .width = 29,
                     .roundFigure = true,
                     .rate = 144}
        << QStringLiteral("SQFT") << 2.0 << 144.0 << 2726.0 / 144.0 << 18.93 * 144;
    // The price fallback also applies to measured tiles, and the price is then read as per sq.ft:
    // 160 × 45.5 = 7280.
    QTest::newRow("by sq.ft at the product's price")
        << QVariant(1) << 45.5 << QVariant(4)
        << LineEntry{.allocations = {share(1, 10)}, .billBySqFt = true, .length = 24, .width = 24, .rate = 0}
        << QStringLiteral("SQFT") << 10.0 << 45.5 << 160.0 << 7280.0;
    QTest::newRow("no category sold as tiles")
        << QVariant() << 300.0 << QVariant() << LineEntry{.allocations = {share(1, 2)}, .rate = 0}
        << QStringLiteral("BOX") << 2.0 << 300.0 << 0.0 << 600.0;
    QTest::newRow("user-added category sold as tiles")
        << QVariant(7) << 300.0 << QVariant() << LineEntry{.allocations = {share(1, 1.5)}, .rate = 310.25}
        << QStringLiteral("BOX") << 1.5 << 310.25 << 0.0 << 465.38; // 465.375 to the paisa
    // Values left over from a stone entry must neither change the price nor stay on the line: the
    // total is 2 × 100 = 200 with no wastage or charges added.
    QTest::newRow("stone extras do not apply") << QVariant(1) << 300.0 << QVariant()
                                               << LineEntry{.allocations = {share(1, 2)},
                                                            .cuttingType = QStringLiteral("Full Slab"),
                                                            .rate = 100,
                                                            .wastagePercent = 10,
                                                            .polishingCharge = 50,
                                                            .edgeCuttingCharge = 20}
                                               << QStringLiteral("BOX") << 2.0 << 100.0 << 0.0 << 200.0;
}

void LinePricingTest::tilesLines()
{
    QFETCH(QVariant, category);
    QFETCH(double, price);
    QFETCH(QVariant, perBox);
    QFETCH(LineEntry, entry);
    QFETCH(QString, unitType);
    QFETCH(double, quantity);
    QFETCH(double, unitPrice);
    QFETCH(double, area);
    QFETCH(double, total);

    // Keeps a null cell apart from a stored 0, so the two rows on missing and zero pieces per box
    // really reach buildLine with different input.
    const std::optional<double> piecesPerBox = perBox.isNull() ? std::nullopt : std::optional(perBox.toDouble());
    const LineOutcome outcome = buildLine(product(category, price, piecesPerBox), entry);
    QVERIFY2(outcome.accepted(), qPrintable(outcome.refusal));
    const SaleLine &line = *outcome.line;

    QCOMPARE(line.unitType, unitType);
    COMPARE_NEAR(line.quantity, quantity);
    QCOMPARE(line.unitPrice, unitPrice);
    COMPARE_NEAR(line.total, total);
    QCOMPARE(line.wastagePercent, 0.0);
    QCOMPARE(line.polishingCharge + line.edgeCuttingCharge, 0.0);
    QVERIFY(line.cuttingType.isEmpty());
    QVERIFY(!line.slabSizes);
    // No row of this table has an empty share, so the line must keep as many shares as the entry
    // holds. A new row with a share of 0 would need a different check.
    QCOMPARE(line.godownAllocations.size(), entry.allocations.size());
    // An expected area of 0 marks a box line, which must carry neither area nor sides. A measured
    // line has to carry all three, since the area is what its price rests on.
    if (area > 0) {
        QVERIFY(line.area);
        COMPARE_NEAR(*line.area, area);
        QCOMPARE(line.length, std::optional<double>(entry.length));
        QCOMPARE(line.width, std::optional<double>(entry.width));
    } else {
        QVERIFY(!line.area && !line.length && !line.width);
    }
    COMPARE_NEAR(LinePricing::lineTotal(line), line.total);
}

// Each row leaves out something the builder needs and names the message expected for it. Where two
// things are missing, the message shows which check comes first: dimensions for kota, allocation
// for tiles.
void LinePricingTest::refusals_data()
{
    QTest::addColumn<QVariant>("category");
    QTest::addColumn<LineEntry>("entry");
    QTest::addColumn<QString>("message");

    const QString stoneDimensions = QStringLiteral("Please enter dimensions for marble/granite");
    const QString kotaDimensions = QStringLiteral("Please enter length and width for Kota");
    const QString allocate = QStringLiteral("Please allocate quantity from godowns");
    const QString sqftDimensions = QStringLiteral("Please enter length and width for sq.ft calculation");

    QTest::newRow("marble with nothing entered") << QVariant(2) << LineEntry{.rate = 100} << stoneDimensions;
    // All three numbers are needed for an input row to count. With qty 0 the sides alone bill
    // nothing, and the answer is the same message as for missing sides.
    QTest::newRow("marble row with qty 0")
        << QVariant(2) << LineEntry{.length = 48, .width = 30, .qty = 0, .rate = 100} << stoneDimensions;
    QTest::newRow("granite row without length")
        << QVariant(3) << LineEntry{.length = 0, .width = 30, .qty = 1, .rate = 100} << stoneDimensions;
    // The pieces are allocated here, so the missing length alone must cause the refusal.
    QTest::newRow("kota without length") << QVariant(4)
                                         << LineEntry{.allocations = {share(1, 4)}, .length = 0, .width = 23}
                                         << kotaDimensions;
    QTest::newRow("kota without dimensions or pieces: dimensions first")
        << QVariant(4) << LineEntry{} << kotaDimensions;
    // Godown rows that are all 0 count as no allocation, even though the list itself is not empty.
    QTest::newRow("kota with only empty godown rows")
        << QVariant(4) << LineEntry{.allocations = {share(1, 0), share(2, 0)}, .length = 23, .width = 23} << allocate;
    QTest::newRow("tiles without allocation") << QVariant(1) << LineEntry{.rate = 450} << allocate;
    QTest::newRow("tiles by sq.ft without width")
        << QVariant(1) << LineEntry{.allocations = {share(1, 2)}, .billBySqFt = true, .length = 24, .width = 0}
        << sqftDimensions;
    // Both the shares and the sides are missing. For tiles the allocation is checked first, the
    // reverse of kota.
    QTest::newRow("tiles by sq.ft without anything: allocation first")
        << QVariant(1) << LineEntry{.billBySqFt = true} << allocate;
    QTest::newRow("no category without allocation") << QVariant() << LineEntry{.rate = 10} << allocate;
}

// Matches the exact wording and not just the refusal, because only the text tells which check
// stopped the entry.
void LinePricingTest::refusals()
{
    QFETCH(QVariant, category);
    QFETCH(LineEntry, entry);
    QFETCH(QString, message);

    const LineOutcome outcome = buildLine(product(category, 500), entry);
    QVERIFY(!outcome.accepted());
    QCOMPARE(outcome.refusal, message);
}

// Shows how lineTotal chooses between area and count for a line that was already stored. Area is
// used for a stone category, or for the SQFT unit with an area above 0; otherwise the quantity is
// multiplied by the unit price.
void LinePricingTest::storedLineTotal_data()
{
    QTest::addColumn<SaleLine>("line");
    QTest::addColumn<double>("total");

    // No category is set, so the unit and the area alone make this a measured line: 26 × 100 ×
    // 1.10 = 2860, not 3 × 100.
    QTest::newRow("sq.ft line with wastage") << SaleLine{.quantity = 3,
                                                         .unitPrice = 100,
                                                         .unitType = QStringLiteral("SQFT"),
                                                         .area = 26,
                                                         .wastagePercent = 10}
                                             << 2860.0;
    QTest::newRow("sq.ft line read back without category, with charges") << SaleLine{.quantity = 2,
                                                                                     .unitPrice = 100,
                                                                                     .unitType = QStringLiteral("SQFT"),
                                                                                     .area = 20,
                                                                                     .polishingCharge = 500,
                                                                                     .edgeCuttingCharge = 250}
                                                                         << 2750.0;
    // The marble category outweighs the SLAB unit: 10 sq.ft × 100 = 1000, where counting would
    // give 300.
    QTest::newRow("stone class measured whatever the unit")
        << SaleLine{.categoryId = 2, .quantity = 3, .unitPrice = 100, .unitType = QStringLiteral("SLAB"), .area = 10}
        << 1000.0;
    // The opposite case: neither the category nor the unit is a measured one, so the area of 10 is
    // ignored and 3 × 100 = 300 stands.
    QTest::newRow("tiles box line with a stray area is counted")
        << SaleLine{.categoryId = 1, .quantity = 3, .unitPrice = 100, .unitType = QStringLiteral("BOX"), .area = 10}
        << 300.0;
    // An area of 0 is treated like no area. Multiplying by it would turn a line with goods on it
    // into a total of 0.
    QTest::newRow("sq.ft line without area is counted")
        << SaleLine{.quantity = 3, .unitPrice = 100, .unitType = QStringLiteral("SQFT"), .area = 0} << 300.0;
    QTest::newRow("sq.ft line with no area at all is counted")
        << SaleLine{.quantity = 3, .unitPrice = 100, .unitType = QStringLiteral("SQFT")} << 300.0;
    // Wastage can only add to a line. Applying -5 as it stands would cut the 1000 to 950.
    QTest::newRow("negative wastage adds nothing") << SaleLine{.quantity = 1,
                                                               .unitPrice = 100,
                                                               .unitType = QStringLiteral("SQFT"),
                                                               .area = 10,
                                                               .wastagePercent = -5}
                                                   << 1000.0;
    // A tiles category does not force counting; with the SQFT unit the area decides: 160 × 50 =
    // 8000, although only 10 boxes are on the line.
    QTest::newRow("tiles by sq.ft")
        << SaleLine{.categoryId = 1, .quantity = 10, .unitPrice = 50, .unitType = QStringLiteral("SQFT"), .area = 160}
        << 8000.0;
    // 100.005 to the paisa, a half rounding away from zero.
    QTest::newRow("to the paisa") << SaleLine{.quantity = 3, .unitPrice = 33.335, .unitType = QStringLiteral("BOX")}
                                  << 100.01;
}

void LinePricingTest::storedLineTotal()
{
    QFETCH(SaleLine, line);
    QFETCH(double, total);
    COMPARE_NEAR(LinePricing::lineTotal(line), total);
}

// The chain is taxable = subtotal - discount, GST on the taxable amount, total = taxable + GST,
// balance = total - paid. For the first row: 9500, 1710, 11210, and 11210 still owed.
void LinePricingTest::invoiceTotals_data()
{
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("taxable");
    QTest::addColumn<double>("gst");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("balance");

    QTest::newRow("18% after discount") << 10000.0 << 500.0 << 18.0 << 0.0 << 9500.0 << 1710.0 << 11210.0 << 11210.0;
    QTest::newRow("12% part paid") << 10000.0 << 0.0 << 12.0 << 5000.0 << 10000.0 << 1200.0 << 11200.0 << 6200.0;
    QTest::newRow("5% paid in full") << 2000.0 << 0.0 << 5.0 << 2100.0 << 2000.0 << 100.0 << 2100.0 << 0.0;
    QTest::newRow("2.5%") << 10000.0 << 500.0 << 2.5 << 0.0 << 9500.0 << 237.5 << 9737.5 << 9737.5;
    // Paying 1000 on a bill of 900 leaves a balance of -100. The sign is kept in the figures so
    // that an overpayment is not lost.
    QTest::newRow("no GST, overpaid") << 1000.0 << 100.0 << 0.0 << 1000.0 << 900.0 << 0.0 << 900.0 << -100.0;
    // Each half of 59.9994 is 29.9997, 30.00 to the paisa.
    QTest::newRow("halves to the paisa") << 333.33 << 0.0 << 18.0 << 0.0 << 333.33 << 60.0 << 393.33 << 393.33;
    // A discount beyond the goods is computed with the plain difference: GST and total go negative.
    QTest::newRow("discount beyond subtotal") << 1000.0 << 1500.0 << 18.0 << 0.0 << -500.0 << -90.0 << -590.0 << -590.0;
}

// Checks the raw figures first and then the ones meant for display, which are derived from them.
void LinePricingTest::invoiceTotals()
{
    QFETCH(double, subtotal);
    QFETCH(double, discount);
    QFETCH(double, rate);
    QFETCH(double, paid);
    QFETCH(double, taxable);
    QFETCH(double, gst);
    QFETCH(double, total);
    QFETCH(double, balance);

    const InvoiceTotals totals = LinePricing::invoiceTotals(subtotal, discount, rate, paid);
    COMPARE_NEAR(totals.subtotal, subtotal);
    COMPARE_NEAR(totals.taxable, taxable);
    COMPARE_NEAR(totals.gstAmount, gst);
    COMPARE_NEAR(totals.total, total);
    COMPARE_NEAR(totals.balance, balance);
    // The displayed values stop at 0 while the stored ones keep their sign: a taxable amount of
    // -500 shows as 0, and so does a balance of -100. Use the raw fields for arithmetic.
    COMPARE_NEAR(totals.shownTaxable(), std::max(0.0, taxable));
    COMPARE_NEAR(totals.shownBalance(), std::max(0.0, balance));
}

// Covers the overload that takes lines instead of a finished subtotal. Only the total is set on
// each line, so the sum can come only from there: 2860 + 8000.25 + 0.5 = 10860.75.
void LinePricingTest::invoiceSubtotalIsTheSumOfLineTotals()
{
    const QList<SaleLine> lines{SaleLine{.total = 2860}, SaleLine{.total = 8000.25}, SaleLine{.total = 0.5}};
    const InvoiceTotals totals = LinePricing::invoiceTotals(lines, 860.75, 18, 100);
    // The discount of 860.75 leaves a round 10000, so GST is 1800, the total 11800, and 100 paid
    // leaves 11700.
    COMPARE_NEAR(totals.subtotal, 10860.75);
    COMPARE_NEAR(totals.taxable, 10000.0);
    COMPARE_NEAR(totals.gstAmount, 1800.0);
    COMPARE_NEAR(totals.balance, 11700.0);
    COMPARE_NEAR(LinePricing::invoiceTotals({}, 0, 18, 0).total, 0.0);
}

// The rate is worked back as tax / (subtotal - discount) × 100, to two decimals. 237.5 / 9500
// gives 2.5, which must not be rounded to a whole percent.
void LinePricingTest::gstRateRecovery_data()
{
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("tax");
    QTest::addColumn<double>("rate");

    QTest::newRow("18") << 10000.0 << 500.0 << 1710.0 << 18.0;
    QTest::newRow("2.5 stays 2.5") << 10000.0 << 500.0 << 237.5 << 2.5;
    QTest::newRow("5") << 2000.0 << 0.0 << 100.0 << 5.0;
    // 1234.56 - 34.56 = 1200, and 144 / 1200 is 12%. The subtraction is done on values with no
    // exact binary form, so the rounding has to clear any noise it leaves.
    QTest::newRow("12 on paise") << 1234.56 << 34.56 << 144.0 << 12.0;
    QTest::newRow("18 on an amount whose tax has four decimals") << 333.33 << 0.0 << 59.9994 << 18.0;
    QTest::newRow("no tax") << 5000.0 << 0.0 << 0.0 << 0.0;
    // 333.333 / 1000 is 33.3333%, cut back to 33.33. Rates are held to two decimals even when the
    // tax does not fit one exactly.
    QTest::newRow("an odd rate to two decimals") << 1000.0 << 0.0 << 333.333 << 33.33;
    // With nothing taxable there is no rate to work out, so the answer is 0 and the division is
    // never relied on, even though a tax of 10 is stored.
    QTest::newRow("zero subtotal") << 0.0 << 0.0 << 10.0 << 0.0;
    QTest::newRow("discount equal to subtotal") << 1000.0 << 1000.0 << 0.0 << 0.0;
    // -90 / -500 would come out as a plausible 18%, but a taxable amount below 0 yields 0 as well.
    QTest::newRow("discount beyond subtotal") << 1000.0 << 1500.0 << -90.0 << 0.0;
}

void LinePricingTest::gstRateRecovery()
{
    QFETCH(double, subtotal);
    QFETCH(double, discount);
    QFETCH(double, tax);
    QFETCH(double, rate);

    const double recovered = recoveredGstRate(subtotal, discount, tax);
    QCOMPARE(recovered, rate);
    QVERIFY(sameGstRate(recovered, rate));
}

// Runs the recovery over a grid of rates and amounts in place of a table, so one slot covers 8 × 5
// combinations and the message names the pair that failed.
void LinePricingTest::gstRateSurvivesSaveAndReopen()
{
    // Whatever the amounts, an invoice saved at a configured rate before bills kept their rate (its
    // tax unrounded) must reopen at that same rate.
    for (const double rate : {0.0, 0.25, 2.5, 3.0, 5.0, 12.0, 18.0, 28.0}) {
        for (const double subtotal : {1.0, 99.99, 333.33, 9876.54, 12345678.91}) {
            // Dividing by 7 gives discounts with endless decimals, so the taxable amount carries
            // floating-point noise, as awkward real amounts would.
            const double discount = subtotal / 7.0;
            const double reopened = recoveredGstRate(subtotal, discount, (subtotal - discount) * rate / 100.0);
            // The comparison is exact on purpose: a rate that returns as 17.999999 would not match
            // a configured 18 by equality. The rates listed all have exact binary forms, so
            // rounding can hit them precisely.
            QVERIFY2(reopened == rate,
                     qPrintable(QStringLiteral("rate %1 on %2 came back as %3").arg(rate).arg(subtotal).arg(reopened)));
        }
    }
    // Bounds the tolerance from both sides: half a percent apart is a different rate, while 0.004
    // apart is the same one at two decimals.
    QVERIFY(!sameGstRate(2.5, 3.0));
    QVERIFY(sameGstRate(18.0, 18.004));
}

// Each row gives a stored line and the text for each part of its printed form. Empty strings and
// lists are real expectations: they mean that part must not be printed.
void LinePricingTest::documentLineTexts_data()
{
    QTest::addColumn<SaleLine>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("cuttingType");
    QTest::addColumn<QStringList>("measurements");
    QTest::addColumn<QString>("wastage");
    QTest::addColumn<QString>("charges");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("rateUnit");

    const QString statuario = QStringLiteral("Statuario");

    // Several sizes are numbered from 1 and each shows its own area, while the quantity shows the
    // line's 26.00 sq.ft. Wastage appears only as a note; it is not added to the printed area.
    QTest::newRow("marble invoice with two sizes")
        << SaleLine{.productName = statuario,
                    .quantity = 3,
                    .unitPrice = 100,
                    .total = 2860,
                    .unitType = QStringLiteral("SQFT"),
                    .area = 26,
                    .wastagePercent = 10,
                    .cuttingType = QStringLiteral("Full Slab"),
                    .slabSizes = QList<SlabSize>{{48, 30, 2, 20}, {36, 24, 1, 6}}}
        << statuario << QStringLiteral("Full Slab")
        << QStringList{QStringLiteral("1. 48\"\u00D730\"\u00D72 pcs = 20.00 sq.ft"),
                       QStringLiteral("2. 36\"\u00D724\"\u00D71 pcs = 6.00 sq.ft")}
        << QStringLiteral("(+10% wastage)") << QString() << QStringLiteral("26.00 sq.ft") << QStringLiteral("/sq.ft");
    // 47.5" × 29" × 2 is 20 sq.ft only as 48" × 30": the sizes billed are printed, the measured beside them.
    QTest::newRow("one size is not numbered, rounded sizes with the measured ones")
        << SaleLine{.productName = statuario,
                    .quantity = 2,
                    .unitType = QStringLiteral("SQFT"),
                    .area = 20,
                    .slabSizes = QList<SlabSize>{{47.5, 29, 2, 20}}}
        << statuario << QString()
        << QStringList{QStringLiteral("48\"\u00D730\"\u00D72 pcs (measured 47.5\"\u00D729\") = 20.00 sq.ft")}
        << QString() << QString() << QStringLiteral("20.00 sq.ft") << QStringLiteral("/sq.ft");
    // The size at 0 × 0 is dropped before numbering, so the one left prints without "1.". Its
    // sides are not rounded either: 47 × 29 × 2 already accounts for the 18.93 sq.ft billed, so no
    // measured sizes stand beside it.
    QTest::newRow("sizes left at 0 are not printed or counted")
        << SaleLine{.productName = statuario,
                    .quantity = 2,
                    .unitType = QStringLiteral("SQFT"),
                    .area = 2726.0 / 144.0,
                    .slabSizes = QList<SlabSize>{{0, 0, 1, 0}, {47, 29, 2, 2726.0 / 144.0}}}
        << statuario << QString() << QStringList{QStringLiteral("47\"\u00D729\"\u00D72 pcs = 18.93 sq.ft")} << QString()
        << QString() << QStringLiteral("18.93 sq.ft") << QStringLiteral("/sq.ft");
    // 40 sq.ft is ten pieces of 24 × 24: "Round Figure" billed them, and the measured sizes stand beside.
    QTest::newRow("kota without sizes prints its dimensions without inch marks")
        << SaleLine{.productName = QStringLiteral("Kota Brown"),
                    .categoryId = 4,
                    .quantity = 10,
                    .total = 750,
                    .unitType = QStringLiteral("SQFT"),
                    .length = 23,
                    .width = 23,
                    .area = 40,
                    .polishingCharge = 500,
                    .edgeCuttingCharge = 250}
        << QStringLiteral("Kota Brown") << QString()
        << QStringList{QStringLiteral("24\u00D724\u00D710 pcs (measured 23\u00D723)")} << QString()
        << QStringLiteral("Polishing: Rs 500.00 Edge Cut: Rs 250.00") << QStringLiteral("40.00 sq.ft")
        << QStringLiteral("/sq.ft");
    // The title joins size, company and product name in that order. The area is four times 24 × 24
    // × 10 / 144 = 40, because the count is in boxes; the text must say box, not pcs, and must not
    // treat the gap as rounding.
    QTest::newRow("tiles billed by sq.ft count boxes")
        << SaleLine{.productName = QStringLiteral("K-101"),
                    .size = QStringLiteral("600x600"),
                    .companyName = QStringLiteral("Kavira"),
                    .categoryId = 1,
                    .quantity = 10,
                    .unitPrice = 50,
                    .total = 8000,
                    .unitType = QStringLiteral("SQFT"),
                    .length = 24,
                    .width = 24,
                    .area = 160}
        << QStringLiteral("600x600 | Kavira | K-101") << QString()
        << QStringList{QStringLiteral("24\u00D724\u00D710 box")} << QString() << QString()
        << QStringLiteral("160.00 sq.ft") << QStringLiteral("/sq.ft");
    // With only one charge set, its text stands alone, with no polishing entry at Rs 0.00 before
    // it.
    QTest::newRow("only the edge-cut charge")
        << SaleLine{.productName = statuario,
                    .quantity = 1,
                    .total = 75.5,
                    .unitType = QStringLiteral("SQFT"),
                    .area = 10,
                    .edgeCuttingCharge = 75.5}
        << statuario << QString() << QStringList() << QString() << QStringLiteral("Edge Cut: Rs 75.50")
        << QStringLiteral("10.00 sq.ft") << QStringLiteral("/sq.ft");
    // Without an area the quantity falls back to the piece count, while the rate keeps its unit of
    // /sq.ft. A cutting type of blanks alone is treated as empty.
    QTest::newRow("measured line without area shows pieces")
        << SaleLine{.productName = statuario,
                    .quantity = 3,
                    .unitType = QStringLiteral("SQFT"),
                    .cuttingType = QStringLiteral("  ")}
        << statuario << QString() << QStringList() << QString() << QString() << QStringLiteral("3 pcs")
        << QStringLiteral("/sq.ft");
    // The title leaves out missing parts together with their separator: no size is set, so it
    // starts with the company.
    QTest::newRow("slab unit printed as measured")
        << SaleLine{.productName = statuario,
                    .companyName = QStringLiteral("RK"),
                    .quantity = 1,
                    .unitType = QStringLiteral("SLAB"),
                    .area = 12.5}
        << QStringLiteral("RK | Statuario") << QString() << QStringList() << QString() << QString()
        << QStringLiteral("12.50 sq.ft") << QStringLiteral("/sq.ft");
    QTest::newRow("square metre unit printed as measured")
        << SaleLine{.productName = statuario, .quantity = 1, .unitType = QStringLiteral("SQMETER"), .area = 4.126}
        << statuario << QString() << QStringList() << QString() << QString() << QStringLiteral("4.13 sq.ft")
        << QStringLiteral("/sq.ft");
    // A box line hides its sides, wastage, charges and cutting type even when the stored line
    // holds them, because none of them enter a counted price. The quantity of 8 prints without
    // decimals.
    QTest::newRow("box line has no measurement lines")
        << SaleLine{.productName = QStringLiteral("K-101"),
                    .size = QStringLiteral("600x600"),
                    .categoryId = 1,
                    .quantity = 8,
                    .unitPrice = 450,
                    .total = 3600,
                    .unitType = QStringLiteral("BOX"),
                    .length = 24,
                    .width = 24,
                    .wastagePercent = 5,
                    .polishingCharge = 10,
                    .cuttingType = QStringLiteral("Full Slab")}
        << QStringLiteral("600x600 | K-101") << QString() << QStringList() << QString() << QString()
        << QStringLiteral("8 box") << QString();
    // A part quantity keeps its fraction, unlike the whole 8 in the row above, so the text uses as
    // many decimals as the number needs.
    QTest::newRow("piece unit counted as boxes, part boxes kept")
        << SaleLine{.productName = QStringLiteral("P-1"), .quantity = 2.5, .unitType = QStringLiteral("PIECE")}
        << QStringLiteral("P-1") << QString() << QStringList() << QString() << QString() << QStringLiteral("2.5 box")
        << QString();
}

void LinePricingTest::documentLineTexts()
{
    QFETCH(SaleLine, line);
    QFETCH(QString, title);
    QFETCH(QString, cuttingType);
    QFETCH(QStringList, measurements);
    QFETCH(QString, wastage);
    QFETCH(QString, charges);
    QFETCH(QString, quantity);
    QFETCH(QString, rateUnit);

    // The formatter is passed in, so the money format belongs to the caller and documentLineText
    // only decides where the amounts go.
    const DocumentLineText text = documentLineText(line, rupees);
    QCOMPARE(text.title, title);
    QCOMPARE(text.cuttingType, cuttingType);
    QCOMPARE(text.measurements, measurements);
    QCOMPARE(text.wastage, wastage);
    QCOMPARE(text.charges, charges);
    QCOMPARE(text.quantity, quantity);
    // Rate and amount have no columns of their own: they are always the unit price and the total
    // of the line, passed through the formatter. The amount is the stored total, not one worked
    // out again.
    QCOMPARE(text.rate, rupees(line.unitPrice));
    QCOMPARE(text.rateUnit, rateUnit);
    QCOMPARE(text.amount, rupees(line.total));
}

// The cell shows a rate with no trailing zeros: 18% and not 18.00%, but 2.5% with its decimal.
void LinePricingTest::gstCell_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");

    QTest::newRow("18") << 18.0 << QStringLiteral("18%");
    QTest::newRow("2.5") << 2.5 << QStringLiteral("2.5%");
    QTest::newRow("half of 5") << 5.0 / 2 << QStringLiteral("2.5%");
    // Feeds a recovered rate straight into the text, so noise left over from tax / taxable would
    // show up here as a long decimal instead of 12%.
    QTest::newRow("recovered 12") << recoveredGstRate(1234.56, 34.56, 144) << QStringLiteral("12%");
}

void LinePricingTest::gstCell()
{
    QFETCH(double, rate);
    QFETCH(QString, text);
    QCOMPARE(gstCellText(rate), text);
}

// Checks the column from both ends: first the JSON as any reader would see it, then the way back
// through slabSizesFromJson.
void LinePricingTest::slabSizesWrittenAsNumbersAndReadBackExactly()
{
    // The sizes are chosen to be awkward: an area with endless decimals (2726 / 144), fractional
    // sides whose area is rounded (51 × 33 / 144 = 11.6875), and a size at 0 that must be stored
    // and not skipped.
    const QList<SlabSize> sizes{slabSize(47, 29, 2, false), slabSize(48.25, 30.5, 1, true), SlabSize{0, 0, 1, 0}};
    const QString json = slabSizesToJson(sizes);

    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    QCOMPARE(array.size(), sizes.size());
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        // Exactly four members are allowed, and the loop below needs each to be a JSON number.
        // Numbers written as text are still accepted on reading, but must not be written.
        QCOMPARE(object.size(), 4);
        for (const char *member : {"length", "width", "qty", "area"})
            QVERIFY2(object.value(QLatin1String(member)).isDouble(), member);
    }

    const std::optional<QList<SlabSize>> back = slabSizesFromJson(json);
    QVERIFY(back);
    // Equal lengths are required before the loop, which indexes the list read back by the
    // positions of the original.
    QCOMPARE(back->size(), sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        QCOMPARE(back->at(i).length, sizes.at(i).length);
        QCOMPARE(back->at(i).width, sizes.at(i).width);
        QCOMPARE(back->at(i).qty, sizes.at(i).qty);
        QCOMPARE(back->at(i).area, sizes.at(i).area); // no digits lost in the text
    }
    // An empty list is written as [] and not as an empty text, so that on reading it comes back as
    // a list with no sizes and not as no list at all.
    QCOMPARE(slabSizesToJson({}), QStringLiteral("[]"));
}

// Three outcomes are kept apart: a list, possibly empty; no list and no warning for a null column;
// and no list with a warning for text that is not a JSON list.
void LinePricingTest::slabSizesReadFromStoredText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QList<double>>("first"); // length, width, qty, area of the first size
    QTest::addColumn<int>("count");

    QTest::newRow("null column") << QString() << false << false << QList<double>() << 0;
    QTest::newRow("empty list stays a list") << QStringLiteral("[]") << true << false << QList<double>() << 0;
    QTest::newRow("stored sizes") << QStringLiteral(
        "[{\"length\":48,\"width\":30,\"qty\":2,\"area\":20},{\"length\":36,\"width\":24,\"qty\":1,\"area\":6}]")
                                  << true << false << QList<double>{48, 30, 2, 20} << 2;
    // Text holding a number is converted, so 47.5 in quotes reads like the bare number.
    QTest::newRow("numbers written as text")
        << QStringLiteral("[{\"length\":\"47.5\",\"width\":\"29\",\"qty\":\"2\",\"area\":\"20\"}]") << true << false
        << QList<double>{47.5, 29, 2, 20} << 1;
    // A missing member does not discard the size: the length of 48 is kept and the other three
    // read as 0.
    QTest::newRow("missing members read as 0")
        << QStringLiteral("[{\"length\":48}]") << true << false << QList<double>{48, 0, 0, 0} << 1;
    // Unusable elements are passed over one by one; the 1 and the null do not spoil the list or
    // count as sizes.
    QTest::newRow("elements that are not sizes skipped")
        << QStringLiteral("[1, null, {\"length\":48,\"width\":30,\"qty\":2,\"area\":20}]") << true << false
        << QList<double>{48, 30, 2, 20} << 1;
    QTest::newRow("not JSON") << QStringLiteral("48x30") << false << true << QList<double>() << 0;
    // Valid JSON is not enough: a lone object is turned down like broken text, and is not read as
    // a list of one size.
    QTest::newRow("an object, not a list")
        << QStringLiteral("{\"length\":48}") << false << true << QList<double>() << 0;
}

void LinePricingTest::slabSizesReadFromStoredText()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    QFETCH(bool, warns);
    QFETCH(QList<double>, first);
    QFETCH(int, count);

    // The expected warning has to be announced before the call that logs it. It is also a check in
    // itself: Qt Test fails the row if the announced message never arrives.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("slab sizes")));
    const std::optional<QList<SlabSize>> sizes = slabSizesFromJson(text);
    QCOMPARE(sizes.has_value(), present);
    // Ends the rows without a list here, since the checks below dereference the optional.
    if (!present)
        return;
    QCOMPARE(sizes->size(), count);
    // An empty list has no first element to read, so the [] row stops at the count.
    if (count > 0) {
        const SlabSize &size = sizes->first();
        // The extra parentheses are needed: without them the preprocessor would split the braced
        // list at its commas into separate macro arguments.
        QCOMPARE((QList<double>{size.length, size.width, size.qty, size.area}), first);
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp file
// and not in a header; it has to come after the class so that the generated code can see it.
STONEWICK_TEST_MAIN(LinePricingTest)
#include "tst_LinePricing.moc"
