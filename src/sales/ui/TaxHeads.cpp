// The tax heads of a bill in words.
#include "sales/ui/TaxHeads.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "documents/Formatting.h"

QString TaxHeads::text(const InvoiceTotals &totals, double gstPercent)
{
    // A rate of zero or below gives no text, whatever amounts the totals hold.
    if (gstPercent <= 0)
        return QString();
    if (totals.interState) {
        return t(QStringLiteral("taxHeadsAcross"), QStringLiteral("IGST %1% %2 (to another state)"))
            .arg(NumberText::plain(gstPercent), Formatting::formatCurrency(totals.igst));
    }
    // %1 stands twice in the pattern and is filled both times: a rate of 18 reads "CGST 9%" and
    // "SGST 9%", each followed by its own amount.
    return t(QStringLiteral("taxHeadsWithin"), QStringLiteral("CGST %1% %2 + SGST %1% %3 (within the state)"))
        .arg(NumberText::plain(gstPercent / 2), Formatting::formatCurrency(totals.cgst),
             Formatting::formatCurrency(totals.sgst));
}
