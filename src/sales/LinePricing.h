// The pricing and measurement rules of sale lines: product classes, stone rounding and areas, the line
// builders with their refusals, line and invoice totals, the GST rate of a stored invoice, and the texts
// a document prints for a line.
#pragma once

#include "sales/BillFigures.h"
#include "sales/InvoiceRecords.h"
#include "sales/SaleLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How a product is sold, decided by its category id alone (the four seeded categories).
enum class ProductClass { Tiles, Marble, Granite, Kota, Uncategorised, OtherCategory };

// What the rules need from a product record.
struct PricedProduct
{
    qint64 id = 0;
    QString designNo{};
    QString size{};        // empty when none
    QString companyName{}; // empty when none
    std::optional<qint64> categoryId{};
    double price = 0;
    std::optional<double> quantityPerBox{};
};

struct SizeDimensions
{
    double length = 0;
    double width = 0;
};

// What the user has entered for one line in the line entry dialog.
struct LineEntry
{
    QList<GodownAllocation> allocations{};
    bool billBySqFt = false; // counted products only
    double length = 0;       // inches: the input row (Marble, Granite), the piece size (Kota, tiles by sq.ft)
    double width = 0;
    double qty = 1;          // pieces of the input row (Marble, Granite)
    bool roundFigure = true; // stone only
    QList<SlabSize> sizes{}; // sizes already added (Marble, Granite)
    QString cuttingType{};
    double rate = 0;
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
};

// Either the built line or the message that tells the user why it was refused.
struct LineOutcome
{
    std::optional<SaleLine> line{};
    QString refusal{};

    bool accepted() const { return line.has_value(); }
};

struct InvoiceTotals
{
    double subtotal = 0;
    double discount = 0;
    double taxable = 0; // subtotal − discount, may be negative
    double gstAmount = 0;
    bool interState = false; // the tax is IGST: the goods go to another state
    double cgst = 0;         // the tax heads, adding up to gstAmount
    double sgst = 0;
    double igst = 0;
    double roundOff = 0; // what rounding the total to the rupee added
    bool roundedToRupee = false;
    double total = 0;
    double paid = 0;
    double balance = 0; // total − paid

    double shownTaxable() const { return taxable > 0 ? taxable : 0; }
    double shownBalance() const { return balance > 0 ? balance : 0; }
};

// The cells of one row of a document's line table, the serial number and GST cell aside.
struct DocumentLineText
{
    QString title{};            // size | company | product name, printed bold
    QString cuttingType{};      // measured lines: the shaded tag, empty when none
    QStringList measurements{}; // measured lines: one entry per size, or the single dimensions text
    QString wastage{};          // measured lines: "(+10% wastage)", empty when none
    QString charges{};          // measured lines: polishing and edge-cut charges, empty when none
    QString quantity{};
    QString rate{};
    QString rateUnit{}; // "/sq.ft" under the rate of a measured line, else empty
    QString amount{};
};

using MoneyFormatter = std::function<QString(double)>;

namespace LinePricing {

ProductClass productClass(std::optional<qint64> categoryId);
bool isStone(ProductClass productClass);
bool isMarbleOrGranite(ProductClass productClass);
// Every sale line takes its godown shares from stock. Whether what it sells beyond its shares is
// taken from the fullest godowns too: not for marble and granite, whose unallocated pieces are cut
// from slabs.
bool deductsUnallocatedStock(ProductClass productClass);

// "Round Figure": the next multiple of 3 inches, a multiple of 3 staying as it is.
double roundFigure(double inches);
// Sq.ft of qty pieces of length × width inches, with or without "Round Figure".
double sizeArea(double length, double width, double qty, bool roundFigure);
SlabSize slabSize(double length, double width, double qty, bool roundFigure);
// The first "L x W" pair of a product's size text in inches (to two decimals), used to pre-fill the
// entry form; the size's unit is read as the product size rules say.
std::optional<SizeDimensions> defaultDimensions(const QString &sizeText, ProductClass productClass);
double allocatedTotal(const QList<GodownAllocation> &allocations);

LineOutcome buildMarbleGraniteLine(const PricedProduct &product, const LineEntry &entry);
LineOutcome buildKotaLine(const PricedProduct &product, const LineEntry &entry);
LineOutcome buildTilesLine(const PricedProduct &product, const LineEntry &entry);
// Picks the builder by the product's class.
LineOutcome buildLine(const PricedProduct &product, const LineEntry &entry);

// The billed area × rate, plus the wastage share when the percentage is above 0, plus the flat
// charges; to the paisa.
double measuredLineTotal(double area, double unitPrice, double wastagePercent, double polishingCharge,
                         double edgeCuttingCharge);
// The area a measured line is billed and printed with: to the hundredth of a square foot.
double billedArea(double area);
// "SQFT", "SQMETER" and "SLAB" are priced by area; every other unit is counted.
bool isMeasuredUnit(const QString &unitType);
// The total a line is stored with, and re-worked with whenever the invoice editor changes it.
double lineTotal(const SaleLine &line);
// The line as the sales store takes it: its godown shares (none for a line without), no line
// discount or tax, the measured fields as held.
SaleItemInput itemInput(const SaleLine &line);

InvoiceTotals invoiceTotals(const BillFigures &figures, double paid);
// Without HSN codes, within the state, not rounded to the rupee.
InvoiceTotals invoiceTotals(double subtotal, double discount, double gstRate, double paid);
InvoiceTotals invoiceTotals(const QList<SaleLine> &lines, double discount, double gstRate, double paid);
// The GST percentage behind a stored invoice's figures, to two decimals; 0 when there is no taxable value.
double recoveredGstRate(double subtotal, double discount, double tax);
// Whether a recovered rate is the same as a configured one, within the two decimals it is recovered to.
bool sameGstRate(double a, double b);

QString gstCellText(double gstRate);
// "box" for a Tiles line, "pcs" otherwise (also for lines read back without a category).
QString lineNoun(const SaleLine &line);
DocumentLineText documentLineText(const SaleLine &line, const MoneyFormatter &formatMoney);

// The `slab_sizes` column: a JSON array of {length, width, qty, area}.
QString slabSizesToJson(const QList<SlabSize> &sizes);
// None for a null or unreadable column; an empty list for "[]".
std::optional<QList<SlabSize>> slabSizesFromJson(const QString &text);

} // namespace LinePricing
