// The figures of a bill to the paisa; worked out in whole paise so that no sum drifts.
#include "sales/BillFigures.h"

#include <QMap>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

qint64 paiseOf(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double scaled = amount * 100.0;
    // A few units in the last place: 75160.32 arrives as 7516031.9999... and must stay 7516032,
    // while a real half paisa (0.005) still rounds away from zero.
    const double nudge = std::max(1e-9, std::abs(scaled) * 8 * DBL_EPSILON);
    return std::llround(scaled + (scaled < 0 ? -nudge : nudge));
}

double rupees(qint64 paise)
{
    return double(paise) / 100.0;
}

// numerator / denominator to the nearest whole number, halves away from zero; denominator > 0.
qint64 dividedRounded(qint64 numerator, qint64 denominator)
{
    const qint64 magnitude = (std::llabs(numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

// The rate in thousandths of a percent, so that 2.5 % and its half 1.25 % stay whole numbers.
qint64 rateThousandths(double gstRate)
{
    return std::isfinite(gstRate) ? std::llround(gstRate * 1000.0) : 0;
}

} // namespace

double BillFigures::toPaisa(double amount)
{
    return rupees(paiseOf(amount));
}

double BillFigures::toHundredths(double value)
{
    return toPaisa(value);
}

BillFigures BillFigures::of(const QList<double> &lineAmounts, const QStringList &lineHsn, double discount,
                            double gstRate, bool interState, bool roundToRupee)
{
    BillFigures figures;
    figures.gstRate = std::isfinite(gstRate) ? gstRate : 0;
    figures.interState = interState;

    // The lines' amounts by code; "~" sorts the lines without a code after every digit.
    QMap<QString, qint64> byCode;
    qint64 subtotal = 0;
    for (qsizetype index = 0; index < lineAmounts.size(); ++index) {
        const qint64 amount = paiseOf(lineAmounts.at(index));
        figures.lineAmounts.append(rupees(amount));
        subtotal += amount;
        const QString code = lineHsn.value(index).trimmed();
        byCode[code.isEmpty() ? QStringLiteral("~") : code] += amount;
    }
    const qint64 discountPaise = paiseOf(discount);
    const qint64 taxable = subtotal - discountPaise;
    figures.subtotal = rupees(subtotal);
    figures.discount = rupees(discountPaise);
    figures.taxable = rupees(taxable);

    qint64 tax = 0;
    if (figures.appliesGst()) {
        if (byCode.isEmpty())
            byCode.insert(QStringLiteral("~"), 0);
        const qint64 rate = rateThousandths(figures.gstRate);
        qint64 discountLeft = discountPaise;
        qint64 taxableTotal = 0;
        qint64 cgstTotal = 0;
        qint64 igstTotal = 0;
        qsizetype left = byCode.size();
        for (auto code = byCode.constBegin(); code != byCode.constEnd(); ++code, --left) {
            // The discount in proportion to the code's share of the lines; the last code takes the rest.
            qint64 share = 0;
            if (left == 1)
                share = discountLeft;
            else if (subtotal != 0)
                share = std::llround(double(discountPaise) * double(code.value()) / double(subtotal));
            discountLeft -= share;
            const qint64 rowTaxable = code.value() - share;
            TaxSummaryRow row;
            row.hsn = code.key() == QLatin1String("~") ? QString() : code.key();
            row.taxable = rupees(rowTaxable);
            qint64 rowTax = 0;
            if (interState) {
                // taxable × rate / 100, with the rate in thousandths of a percent.
                const qint64 igst = dividedRounded(rowTaxable * rate, 100000);
                row.igst = rupees(igst);
                igstTotal += igst;
                rowTax = igst;
            } else {
                // Each half on its own, so CGST and SGST are the same amount on every row.
                const qint64 half = dividedRounded(rowTaxable * rate, 200000);
                row.cgst = rupees(half);
                row.sgst = rupees(half);
                cgstTotal += half;
                rowTax = 2 * half;
            }
            row.tax = rupees(rowTax);
            taxableTotal += rowTaxable;
            tax += rowTax;
            figures.rows.append(row);
        }
        figures.taxTotal.taxable = rupees(taxableTotal);
        figures.taxTotal.cgst = rupees(cgstTotal);
        figures.taxTotal.sgst = rupees(cgstTotal);
        figures.taxTotal.igst = rupees(igstTotal);
        figures.taxTotal.tax = rupees(tax);
    }
    figures.tax = rupees(tax);

    qint64 total = taxable + tax;
    if (roundToRupee) {
        // Half a rupee and more goes up, as a shop rounds at the counter.
        const qint64 rounded = dividedRounded(total, 100) * 100;
        figures.roundOff = rupees(rounded - total);
        figures.roundedToRupee = true;
        total = rounded;
    }
    figures.total = rupees(total);
    return figures;
}
