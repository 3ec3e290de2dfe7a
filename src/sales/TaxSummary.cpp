/*
 * Splits a bill's taxable value and tax over its HSN codes so that the rows add up to the bill to
 * the paisa. Line amounts are first summed by code; each sum's share of the lines' total then sets
 * the row's part, and the last row takes whatever is left. TaxSplit divides each row's tax into
 * CGST and SGST or IGST, and the totals are added from the finished rows.
 */
#include "sales/TaxSummary.h"

#include "sales/GstStates.h"

#include <QMap>

#include <cmath>

namespace {

// Rounds to two decimals, halves away from zero: 33.335 rupees is not kept, only whole paise are.
double paise(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

} // namespace

TaxSummary TaxSummary::of(const QList<double> &lineAmounts, const QStringList &lineHsn, double taxable, double tax,
                          bool interState)
{
    // The lines' amounts by code; "~" sorts the lines without a code after every digit.
    QMap<QString, double> byCode;
    double linesTotal = 0;
    for (qsizetype index = 0; index < lineAmounts.size(); ++index) {
        // value() gives an empty string past the end, so a line without a matching code entry
        // joins those without a code.
        const QString code = lineHsn.value(index).trimmed();
        byCode[code.isEmpty() ? QStringLiteral("~") : code] += lineAmounts.at(index);
        linesTotal += lineAmounts.at(index);
    }
    // A bill without lines still gets one row, which carries the whole taxable value and tax.
    if (byCode.isEmpty())
        byCode.insert(QStringLiteral("~"), 0);

    TaxSummary summary;
    summary.interState = interState;
    double taxableLeft = paise(taxable);
    double taxLeft = paise(tax);
    qsizetype left = byCode.size();
    for (auto code = byCode.constBegin(); code != byCode.constEnd(); ++code, --left) {
        TaxSummaryRow row;
        row.hsn = code.key() == QLatin1String("~") ? QString() : code.key();
        // Taxable 100 over three equal codes gives 33.33 and 33.33; the last row takes the
        // remaining 33.34, not another 33.33.
        if (left == 1) {
            row.taxable = taxableLeft;
            row.tax = taxLeft;
        } else {
            // Lines that add up to zero give no shares to divide by, so the last row takes
            // everything.
            const double share = linesTotal != 0 ? code.value() / linesTotal : 0;
            row.taxable = paise(taxable * share);
            row.tax = paise(tax * share);
        }
        taxableLeft = paise(taxableLeft - row.taxable);
        taxLeft = paise(taxLeft - row.tax);
        const TaxSplit split = TaxSplit::of(row.tax, interState);
        row.cgst = split.cgst;
        row.sgst = paise(split.sgst);
        row.igst = split.igst;
        summary.total.taxable += row.taxable;
        summary.total.cgst += row.cgst;
        summary.total.sgst += row.sgst;
        summary.total.igst += row.igst;
        summary.total.tax += row.tax;
        summary.rows.append(row);
    }
    summary.total.taxable = paise(summary.total.taxable);
    summary.total.cgst = paise(summary.total.cgst);
    summary.total.sgst = paise(summary.total.sgst);
    summary.total.igst = paise(summary.total.igst);
    summary.total.tax = paise(summary.total.tax);
    return summary;
}
