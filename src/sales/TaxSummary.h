// The tax summary of a bill by HSN code: for each code the taxable value and the tax on it, as CGST
// and SGST at half the rate each within the shop's state or as IGST across states. The rows add up
// to the bill's taxable value and tax to the paisa: each code's share is worked out from its lines'
// amounts, and the last row takes what rounding left.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TaxSummaryRow
{
    QString hsn; // empty for lines whose product has no code
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double tax = 0;
};

struct TaxSummary
{
    QList<TaxSummaryRow> rows; // by code; lines without a code last
    TaxSummaryRow total;
    bool interState = false;

    // `lineAmounts` and `lineHsn` go together, one per line; `taxable` is the bill's taxable value
    // (its lines less its discount) and `tax` its tax.
    static TaxSummary of(const QList<double> &lineAmounts, const QStringList &lineHsn, double taxable, double tax,
                         bool interState);
};
