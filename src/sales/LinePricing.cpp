// The pricing and measurement rules of sale lines, shared by the sale views, the sales store and the documents.
#include "sales/LinePricing.h"

#include "sales/BillFigures.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "catalogue/ProductSize.h"

#include "main/LogCategories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace LinePricing {

namespace {

// The unit text written on lines billed by area. isMeasuredUnit and lineTotal compare against it
// exactly, so a changed spelling would make existing lines count as unmeasured.
const QString squareFeet = QStringLiteral("SQFT");
const QString inchMark = QStringLiteral("\"");
const QString times = QStringLiteral("\u00D7");

// Fills in the refusal and leaves the outcome's line at its default. The builders return it before
// they start a line, so a refused entry yields no half-filled one.
LineOutcome refused(const QString &message)
{
    LineOutcome outcome;
    outcome.refusal = message;
    return outcome;
}

LineOutcome accepted(SaleLine line)
{
    LineOutcome outcome;
    outcome.line = std::move(line);
    return outcome;
}

// Starts a line with what identifies the product. Quantity, unit, price and total are left for the
// builder that calls it.
SaleLine lineFor(const PricedProduct &product)
{
    SaleLine line;
    line.productId = product.id;
    line.productName = product.designNo;
    line.size = product.size;
    line.companyName = product.companyName;
    line.categoryId = product.categoryId;
    return line;
}

// Keeps shares by the same test as allocatedTotal, so that for Kota and tiles the kept shares add
// up to the line's quantity.
QList<GodownAllocation> positiveAllocations(const QList<GodownAllocation> &allocations)
{
    QList<GodownAllocation> kept;
    for (const GodownAllocation &allocation : allocations) {
        if (allocation.allocated > 0)
            kept.append(allocation);
    }
    return kept;
}

// Setting the unit here is what makes lineTotal and documentLineText treat the line as billed by
// area. The extras are copied as typed; measuredLineTotal decides how they count.
void takeStoneExtras(SaleLine &line, const LineEntry &entry)
{
    line.unitType = squareFeet;
    line.wastagePercent = entry.wastagePercent;
    line.polishingCharge = entry.polishingCharge;
    line.edgeCuttingCharge = entry.edgeCuttingCharge;
    line.cuttingType = entry.cuttingType;
}

// The sizes a measured area was billed with: rounded up by "Round Figure" when the area is theirs,
// else as measured.
SizeDimensions billedDimensions(double length, double width, double qty, double area)
{
    // A size does not record whether "Round Figure" was on, so the area is worked out both ways
    // and compared with the stored one. For 97 by 56 and 2 pieces the rounded area is 99 × 57 /
    // 144 × 2 = 78.375 and the measured one about 75.44; a stored 78.375 therefore prints as 99 by
    // 57.
    const double rounded = sizeArea(length, width, qty, true);
    const double measured = sizeArea(length, width, qty, false);
    // When both sides are already multiples of 3 the two areas agree and there is nothing to tell
    // apart, hence the first test. The second allows for floating-point noise, in proportion to
    // the area once it exceeds 1 sq.ft.
    const bool wasRounded =
        std::abs(rounded - measured) > 1e-9 && std::abs(area - rounded) < 1e-6 * std::max(1.0, area);
    return wasRounded ? SizeDimensions{roundFigure(length), roundFigure(width)} : SizeDimensions{length, width};
}

// "99"×57"×2 pcs", and the measured sizes beside them when "Round Figure" changed them:
// "99"×57"×2 pcs (measured 97"×56")".
QString dimensionsText(const SizeDimensions &billed, const SizeDimensions &measured, const QString &mark, double qty,
                       const QString &noun)
{
    const auto pair = [&mark](const SizeDimensions &size) -> QString {
        return NumberText::plain(size.length) + mark + times + NumberText::plain(size.width) + mark;
    };
    QString text = pair(billed) + times + NumberText::plain(qty) + QLatin1Char(' ') + noun;
    // Exact comparison is enough here: the billed sizes are either a copy of the measured ones or
    // the result of roundFigure.
    if (billed.length != measured.length || billed.width != measured.width)
        text += QStringLiteral(" (measured ") + pair(measured) + QLatin1Char(')');
    return text;
}

// The area a measured line was billed with, as printed beside its rate. Lines priced before areas
// were billed to the hundredth were priced on the whole area: they print as many decimals as their
// amount needs to follow from it.
QString billedAreaText(const SaleLine &line)
{
    const double area = line.area.value_or(0);
    const double amount = BillFigures::toPaisa(line.total);
    // Both sides have been through toPaisa, so they can be compared exactly. An area of 10.4567 at
    // a rate of 100 with a stored total of 1045.67 cannot come from an area in hundredths, so it
    // falls through and prints as 10.4567.
    if (measuredLineTotal(area, line.unitPrice, line.wastagePercent, line.polishingCharge, line.edgeCuttingCharge)
        == amount)
        return NumberText::twoDecimals(billedArea(area));
    return QString::number(std::round(area * 10000) / 10000, 'f', 4);
}

double jsonNumber(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    // Hand-edited or older rows may hold numbers as text; reading them as 0 would lose a measurement.
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? number : 0;
    }
    // A missing key, null or any other JSON type reads as 0. documentLineText later leaves out a
    // size whose length, width or area is 0.
    return 0;
}

} // namespace

// Ids 1 to 4 are fixed in the code and select the pricing rules, so the category records have to
// keep these ids. An id of 0 counts the same as no category, and any other id is a category of the
// shop's own.
ProductClass productClass(std::optional<qint64> categoryId)
{
    if (!categoryId || *categoryId == 0)
        return ProductClass::Uncategorised;
    switch (*categoryId) {
    case 1: return ProductClass::Tiles;
    case 2: return ProductClass::Marble;
    case 3: return ProductClass::Granite;
    case 4: return ProductClass::Kota;
    default: return ProductClass::OtherCategory;
    }
}

bool isStone(ProductClass productClass)
{
    return productClass == ProductClass::Marble || productClass == ProductClass::Granite
           || productClass == ProductClass::Kota;
}

// Kota is left out because its line carries a single length and width and needs godown shares,
// while marble and granite carry a list of slab sizes and may go without shares.
bool isMarbleOrGranite(ProductClass productClass)
{
    return productClass == ProductClass::Marble || productClass == ProductClass::Granite;
}

bool deductsUnallocatedStock(ProductClass productClass)
{
    // Every product leaves the godowns its line names: tiles and user-added categories by the box,
    // Kota by the piece, marble and granite by the slab. What a line sells beyond its shares is taken
    // from the fullest godowns too, except for marble and granite: there a line without slabs from a
    // godown is a piece cut from a slab already counted out, and takes nothing by itself.
    return !isMarbleOrGranite(productClass);
}

// Rounds up to the next multiple of 3 inches: 97 / 3 is 32.33, which goes up to 33 and gives 99. A
// side of exactly 99 stays at 99.
double roundFigure(double inches)
{
    // The tolerance keeps a multiple of 3 carrying floating-point noise from jumping to the next one.
    return std::ceil(inches / 3.0 - 1e-9) * 3.0;
}

// Inches in, square feet out, 144 square inches to the foot. Rounding applies to each side before
// they are multiplied, not to the finished area, so both sides can add to what is billed.
double sizeArea(double length, double width, double qty, bool round)
{
    if (round)
        return roundFigure(length) * roundFigure(width) / 144.0 * qty;
    return length * width / 144.0 * qty;
}

// Keeps the sides as typed and lets only the area carry the rounding. billedDimensions relies on
// this to recover the rounded sides for printing.
SlabSize slabSize(double length, double width, double qty, bool round)
{
    return SlabSize{length, width, qty, sizeArea(length, width, qty, round)};
}

std::optional<SizeDimensions> defaultDimensions(const QString &sizeText, ProductClass productClass)
{
    // Whether the product is stone is passed on because it affects how the size text is read. Text
    // that cannot be read gives no dimensions, leaving the caller without defaults.
    const std::optional<ReadSize> size = ProductSize::read(sizeText, isStone(productClass));
    if (!size)
        return std::nullopt;
    // Two decimals of an inch: what the fields show is what the line is measured with.
    const auto shown = [](double inches) { return std::round(inches * 100) / 100; };
    // Each side is rounded on its own, so 23.622 inches becomes 23.62 and the area is later
    // computed from 23.62.
    return SizeDimensions{shown(size->lengthInches()), shown(size->widthInches())};
}

// Shares of 0 or less are skipped, so a negative one cannot cancel part of another. The Kota and
// tiles builders take the line's quantity from this sum.
double allocatedTotal(const QList<GodownAllocation> &allocations)
{
    double total = 0;
    for (const GodownAllocation &allocation : allocations) {
        if (allocation.allocated > 0)
            total += allocation.allocated;
    }
    return total;
}

// Bills every usable size as one line: areas and pieces are summed, and the rate, wastage and
// charges apply once to the whole. The rate is taken as entered, without the fallback to the
// product's price that tiles have.
LineOutcome buildMarbleGraniteLine(const PricedProduct &product, const LineEntry &entry)
{
    QList<SlabSize> sizes;
    for (const SlabSize &size : entry.sizes) {
        if (size.length > 0 && size.width > 0 && size.qty > 0)
            sizes.append(size);
    }
    // A complete input row counts as one more size, so dimensions typed but not yet added to the
    // list are billed too. An incomplete row is passed over without a refusal as long as the list
    // holds a usable size.
    if (entry.length > 0 && entry.width > 0 && entry.qty > 0)
        sizes.append(slabSize(entry.length, entry.width, entry.qty, entry.roundFigure));
    if (sizes.isEmpty())
        return refused(
            t(QStringLiteral("enterSlabDimensions"), QStringLiteral("Please enter dimensions for marble/granite")));

    SaleLine line = lineFor(product);
    double area = 0;
    double pieces = 0;
    QList<SlabSize> printable;
    for (const SlabSize &size : sizes) {
        // Uses the area stored with each size instead of computing it again. Each size keeps the
        // rounding it was added with; the entry's present "Round Figure" setting touches the input
        // row alone.
        area += size.area;
        pieces += size.qty;
        if (size.area > 0)
            printable.append(size);
    }
    takeStoneExtras(line, entry);
    // The quantity is the number of pieces, while the total follows from the area.
    line.quantity = pieces;
    line.unitPrice = entry.rate;
    line.area = area;
    line.slabSizes = printable;
    // An empty list is accepted here, unlike in the other two builders: the line then takes
    // nothing from stock, as deductsUnallocatedStock explains.
    line.godownAllocations = positiveAllocations(entry.allocations);
    line.total =
        measuredLineTotal(area, entry.rate, entry.wastagePercent, entry.polishingCharge, entry.edgeCuttingCharge);
    return accepted(std::move(line));
}

// The number of pieces is the sum of the godown shares; the entry's qty is not read. A size of 24
// by 12 inches with 10 pieces allocated gives 24 × 12 / 144 × 10 = 20 sq.ft.
LineOutcome buildKotaLine(const PricedProduct &product, const LineEntry &entry)
{
    if (!(entry.length > 0 && entry.width > 0))
        return refused(t(QStringLiteral("enterKotaSize"), QStringLiteral("Please enter length and width for Kota")));
    const double pieces = allocatedTotal(entry.allocations);
    if (!(pieces > 0))
        return refused(
            t(QStringLiteral("allocateFromGodowns"), QStringLiteral("Please allocate quantity from godowns")));

    SaleLine line = lineFor(product);
    takeStoneExtras(line, entry);
    line.quantity = pieces;
    line.unitPrice = entry.rate;
    // The typed sides are stored even when the area below is rounded, so that documents can show
    // both the billed and the measured size.
    line.length = entry.length;
    line.width = entry.width;
    line.area = sizeArea(entry.length, entry.width, pieces, entry.roundFigure);
    line.godownAllocations = positiveAllocations(entry.allocations);
    line.total =
        measuredLineTotal(*line.area, entry.rate, entry.wastagePercent, entry.polishingCharge, entry.edgeCuttingCharge);
    return accepted(std::move(line));
}

// Builds the line for tiles and for every other product that is not stone, billed either by the
// box or by area. Both ways take the quantity in boxes from the godown shares, so stock is counted
// alike.
LineOutcome buildTilesLine(const PricedProduct &product, const LineEntry &entry)
{
    const double boxes = allocatedTotal(entry.allocations);
    if (!(boxes > 0))
        return refused(
            t(QStringLiteral("allocateFromGodowns"), QStringLiteral("Please allocate quantity from godowns")));
    // Length and width matter only when billing by area; a line sold by the box passes without
    // them.
    if (entry.billBySqFt && !(entry.length > 0 && entry.width > 0))
        return refused(
            t(QStringLiteral("enterSqftSize"), QStringLiteral("Please enter length and width for sq.ft calculation")));

    SaleLine line = lineFor(product);
    // A rate of 0 or less means none was entered, and the product's own price stands in.
    const double rate = entry.rate > 0 ? entry.rate : product.price;
    line.quantity = boxes;
    line.unitPrice = rate;
    line.godownAllocations = positiveAllocations(entry.allocations);
    // A box line leaves its area unset, which later sends lineTotal to quantity times price.
    if (!entry.billBySqFt) {
        line.unitType = QStringLiteral("BOX");
        line.total = BillFigures::toPaisa(boxes * rate);
        return accepted(std::move(line));
    }
    // A box count of 0 or less on the product means it was never filled in; one piece per box is
    // the only reading that does not bill the line at nothing.
    const double piecesPerBox = product.quantityPerBox.value_or(0) > 0 ? *product.quantityPerBox : 1.0;
    line.unitType = squareFeet;
    line.length = entry.length;
    line.width = entry.width;
    // Tiles ignore "Round Figure". A 24 by 24 inch tile with 4 pieces to the box and 5 boxes gives
    // 4 × 4 × 5 = 80 sq.ft.
    line.area = entry.length * entry.width / 144.0 * piecesPerBox * boxes;
    // The zeros stand for wastage, polishing and edge cutting. Those are stone extras, and the
    // line does not take them from the entry either, so a later lineTotal arrives at the same
    // amount.
    line.total = measuredLineTotal(*line.area, rate, 0, 0, 0);
    return accepted(std::move(line));
}

// The product's category alone picks the builder. Products without a category and those in the
// shop's own categories are priced like tiles.
LineOutcome buildLine(const PricedProduct &product, const LineEntry &entry)
{
    const ProductClass kind = productClass(product.categoryId);
    if (isMarbleOrGranite(kind))
        return buildMarbleGraniteLine(product, entry);
    if (kind == ProductClass::Kota)
        return buildKotaLine(product, entry);
    return buildTilesLine(product, entry);
}

// Wastage raises the area's amount only; polishing and edge cutting are flat sums added
// afterwards. With 20 sq.ft at 50, 10 % wastage, 200 for polishing and 100 for edges: 1000, then
// 1100, then 1400. The amount is rounded to the paisa once, at the end.
double measuredLineTotal(double area, double unitPrice, double wastagePercent, double polishingCharge,
                         double edgeCuttingCharge)
{
    // Billed by the area the bill prints, to the hundredth of a square foot, so that the printed
    // area times the rate is the amount to the paisa.
    double amount = billedArea(area) * unitPrice;
    if (wastagePercent > 0)
        amount += amount * wastagePercent / 100.0;
    return BillFigures::toPaisa(amount + polishingCharge + edgeCuttingCharge);
}

// The single place where an area is cut to its billed precision. Pricing and printing both go
// through it; rounding differently in either would make the printed area disagree with the amount.
double billedArea(double area)
{
    return BillFigures::toHundredths(area);
}

// The builders here write SQFT and BOX only. The other two units are recognised for lines that
// already carry them, and documentLineText then prints such a line with its measurements.
bool isMeasuredUnit(const QString &unitType)
{
    return unitType == squareFeet || unitType == QLatin1String("SQMETER") || unitType == QLatin1String("SLAB");
}

// Works the total out again from the line's own fields without looking at its stored total. Either
// the square-foot unit or a stone category is enough for billing by area, but the area has to be
// above 0; otherwise the line is quantity times price.
double lineTotal(const SaleLine &line)
{
    const double area = line.area.value_or(0);
    if (area > 0 && (line.unitType == squareFeet || isStone(productClass(line.categoryId))))
        return measuredLineTotal(area, line.unitPrice, line.wastagePercent, line.polishingCharge,
                                 line.edgeCuttingCharge);
    return BillFigures::toPaisa(line.quantity * line.unitPrice);
}

SaleItemInput itemInput(const SaleLine &line)
{
    SaleItemInput item;
    item.productId = line.productId;
    item.quantity = line.quantity;
    item.unitPrice = line.unitPrice;
    QList<AllocationInput> allocations;
    for (const GodownAllocation &allocation : line.godownAllocations)
        allocations.append({allocation.godownId, allocation.allocated});
    // The item's shares stay unset when the line has none, which keeps "no godowns named" apart
    // from an empty list.
    if (!allocations.isEmpty())
        item.godownAllocations = allocations;
    item.unitType = line.unitType;
    item.length = line.length;
    item.width = line.width;
    item.area = line.area;
    item.wastagePercent = line.wastagePercent;
    item.polishingCharge = line.polishingCharge;
    item.edgeCuttingCharge = line.edgeCuttingCharge;
    item.cuttingType = line.cuttingType;
    item.slabSizes = line.slabSizes;
    return item;
}

// The other two overloads end here, so every total is laid out the same way from finished figures.
// Only the balance is computed in this function.
InvoiceTotals invoiceTotals(const BillFigures &figures, double paid)
{
    InvoiceTotals totals;
    totals.subtotal = figures.subtotal;
    totals.discount = figures.discount;
    // Computed with the plain difference; views show the taxable value as max(0, ...) only.
    totals.taxable = figures.taxable;
    totals.gstAmount = figures.tax;
    totals.interState = figures.interState;
    totals.cgst = figures.taxTotal.cgst;
    totals.sgst = figures.taxTotal.sgst;
    totals.igst = figures.taxTotal.igst;
    totals.roundOff = figures.roundOff;
    totals.roundedToRupee = figures.roundedToRupee;
    totals.total = figures.total;
    totals.paid = paid;
    // Not held at 0: a total of 1000 with 1200 paid gives a balance of -200.
    totals.balance = BillFigures::toPaisa(totals.total - paid);
    return totals;
}

// Treats the subtotal as a bill of one amount, for callers that have no lines at hand.
InvoiceTotals invoiceTotals(double subtotal, double discount, double gstRate, double paid)
{
    return invoiceTotals(BillFigures::of({subtotal}, {}, discount, gstRate, false, false), paid);
}

// Adds up the totals stored on the lines and does not price them again, so a line changed after it
// was built needs its total refreshed first.
InvoiceTotals invoiceTotals(const QList<SaleLine> &lines, double discount, double gstRate, double paid)
{
    QList<double> amounts;
    for (const SaleLine &line : lines)
        amounts.append(line.total);
    return invoiceTotals(BillFigures::of(amounts, {}, discount, gstRate, false, false), paid);
}

// Works the rate back from the amounts: a subtotal of 1000, a discount of 100 and a tax of 45 give
// 45 / 900, or 5 %. Without a positive taxable value there is nothing to divide by, and the rate
// is 0.
double recoveredGstRate(double subtotal, double discount, double tax)
{
    const double taxable = subtotal - discount;
    if (!(subtotal > 0 && taxable > 0))
        return 0;
    // Two decimals keep rates such as 2.5 % intact, so the editor finds them and re-saves the same tax.
    return std::round(tax / taxable * 10000.0) / 100.0;
}

// The tolerance is half of the last decimal recoveredGstRate keeps, so a recovered rate still
// matches the one it was billed with.
bool sameGstRate(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

QString gstCellText(double gstRate)
{
    return NumberText::plain(gstRate) + QLatin1Char('%');
}

// Only a line known to be tiles is counted in boxes. A line without a category, such as one read
// back, gets "pcs".
QString lineNoun(const SaleLine &line)
{
    return productClass(line.categoryId) == ProductClass::Tiles ? QStringLiteral("box") : QStringLiteral("pcs");
}

// Turns a line into the texts a document prints. Money passes through the caller's formatter,
// while sizes, areas and the wording are set here; fields that do not apply keep their defaults.
DocumentLineText documentLineText(const SaleLine &line, const MoneyFormatter &formatMoney)
{
    DocumentLineText text;

    QStringList titleParts;
    for (const QString &part : {line.size, line.companyName, line.productName}) {
        if (!part.isEmpty())
            titleParts.append(part);
    }
    text.title = titleParts.join(QStringLiteral(" | "));
    text.rate = formatMoney(line.unitPrice);
    text.amount = formatMoney(line.total);

    // Box lines end here, without measurements, charges or a rate unit.
    if (!isMeasuredUnit(line.unitType)) {
        text.quantity = NumberText::plain(line.quantity) + QStringLiteral(" box");
        return text;
    }

    const QString noun = lineNoun(line);
    if (!line.cuttingType.trimmed().isEmpty())
        text.cuttingType = line.cuttingType.trimmed();

    QList<SlabSize> sizes;
    for (const SlabSize &size : line.slabSizes.value_or(QList<SlabSize>())) {
        if (size.length > 0 && size.width > 0 && size.area > 0)
            sizes.append(size);
    }
    // Slab sizes take precedence over the line's own length and width, which are used only when no
    // printable slab is left. Slabs are numbered when there are several, and each prints its own
    // area.
    if (!sizes.isEmpty()) {
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const SlabSize &size = sizes.at(i);
            const QString number = sizes.size() > 1 ? QString::number(i + 1) + QStringLiteral(". ") : QString();
            const SizeDimensions billed = billedDimensions(size.length, size.width, size.qty, size.area);
            text.measurements.append(
                number + dimensionsText(billed, {size.length, size.width}, inchMark, size.qty, noun)
                + QStringLiteral(" = ") + NumberText::twoDecimals(size.area) + QStringLiteral(" sq.ft"));
        }
    } else if (line.length.value_or(0) > 0 && line.width.value_or(0) > 0) {
        const SizeDimensions measured{*line.length, *line.width};
        // Tiles are never rounded; a line read back has no category, and its area alone tells.
        const bool mayBeRounded = !line.categoryId || isStone(productClass(line.categoryId));
        // The line's whole quantity and area are compared here, as Kota stores one size for all
        // its pieces. The sides are printed without an inch mark.
        const SizeDimensions billed =
            mayBeRounded ? billedDimensions(measured.length, measured.width, line.quantity, line.area.value_or(0))
                         : measured;
        text.measurements.append(dimensionsText(billed, measured, QString(), line.quantity, noun));
    }
    if (line.wastagePercent > 0)
        text.wastage = QStringLiteral("(+") + NumberText::plain(line.wastagePercent) + QStringLiteral("% wastage)");

    QStringList charges;
    if (line.polishingCharge > 0)
        charges.append(QStringLiteral("Polishing: ") + formatMoney(line.polishingCharge));
    if (line.edgeCuttingCharge > 0)
        charges.append(QStringLiteral("Edge Cut: ") + formatMoney(line.edgeCuttingCharge));
    text.charges = charges.join(QLatin1Char(' '));

    // A measured line without an area falls back to its count, such as "3 pcs".
    const double area = line.area.value_or(0);
    text.quantity = area > 0 ? QString(billedAreaText(line) + QStringLiteral(" sq.ft"))
                             : QString(NumberText::plain(line.quantity) + QLatin1Char(' ') + noun);
    text.rateUnit = QStringLiteral("/sq.ft");
    return text;
}

// slabSizesFromJson looks up the same four keys, so renaming one here would make stored sizes read
// back as 0. An empty list becomes "[]", which reads back as an empty list and not as nothing.
QString slabSizesToJson(const QList<SlabSize> &sizes)
{
    QJsonArray array;
    for (const SlabSize &size : sizes) {
        array.append(QJsonObject{{QStringLiteral("length"), size.length},
                                 {QStringLiteral("width"), size.width},
                                 {QStringLiteral("qty"), size.qty},
                                 {QStringLiteral("area"), size.area}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Blank text and unreadable text both give nothing, the latter with a warning in the log. A
// readable array always gives a list, even an empty one.
std::optional<QList<SlabSize>> slabSizesFromJson(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qCWarning(lcStores) << "Unreadable slab sizes ignored:" << text.left(80);
        return std::nullopt;
    }
    QList<SlabSize> sizes;
    for (const QJsonValue &value : document.array()) {
        // An entry that is not an object is skipped by itself, so the other sizes of the line
        // survive.
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        sizes.append(SlabSize{
            jsonNumber(object.value(QStringLiteral("length"))), jsonNumber(object.value(QStringLiteral("width"))),
            jsonNumber(object.value(QStringLiteral("qty"))), jsonNumber(object.value(QStringLiteral("area")))});
    }
    return sizes;
}

} // namespace LinePricing
