// The figures of a bill, each rounded to the paisa where the bill is made, so that every printed
// figure recomputes from the printed figures: the lines' amounts, the subtotal as their sum, the
// discount, the taxable value, the tax by HSN code (CGST and SGST at half the rate each within the
// shop's state, always equal, or IGST at the full rate across states), the tax as the sum of the
// rows' heads, an optional round off to the rupee, and the total. The counter, the stored sale and
// the printed bill all take them from here.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TaxSummaryRow
{
    QString hsn; // empty for lines whose product has no code
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double tax = 0;
};

struct BillFigures
{
    QList<double> lineAmounts; // to the paisa, one per line
    double subtotal = 0;       // the sum of the rounded lines
    double discount = 0;
    double taxable = 0; // subtotal − discount; negative when the discount is the larger
    double gstRate = 0; // percent
    bool interState = false;
    QList<TaxSummaryRow> rows; // by code, lines without a code last; none without GST
    TaxSummaryRow taxTotal;    // the rows added up
    double tax = 0;            // the sum of the rows' heads
    double roundOff = 0;       // what rounding the total to the rupee added (may be negative)
    bool roundedToRupee = false;
    double total = 0; // taxable + tax + round off

    bool appliesGst() const { return gstRate > 0; }

    // The amount to the nearest paisa, halves away from zero; a product such as 142.08 × 529 that
    // floating point carries a hair below its paisa still lands on it.
    static double toPaisa(double amount);
    // An area to the hundredth of a square foot, as a measured line is billed and printed.
    static double toHundredths(double value);

    // `lineAmounts` and `lineHsn` go together, one per line. A bill-level discount is shared over
    // the codes in proportion to their lines' amounts, the last code taking what rounding left, so
    // that the rows' taxable values add up to the bill's exactly.
    static BillFigures of(const QList<double> &lineAmounts, const QStringList &lineHsn, double discount, double gstRate,
                          bool interState, bool roundToRupee);
};
