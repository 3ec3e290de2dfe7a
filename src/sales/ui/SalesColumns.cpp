// The columns the billing tables show over the stores' record lists.
#include "sales/ui/SalesColumns.h"

#include "sales/SalesVocabulary.h"

namespace {
// Passed last in a column's entry, for amounts and rates, so their digits line up at the right
// edge. Entries without it leave the alignment to the column's default.
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
}

// Each entry holds a key, an English heading, a getter that reads one field of the record, and
// sometimes an alignment. The getters hand over the bare value, with no currency sign or date
// format added here.
QList<RecordTableModel<Sale>::Column> SalesColumns::invoices()
{
    // The customer getter tests the id, not the name: a sale without a customer id shows the
    // walk-in wording whatever customerName holds.
    return {
        {QStringLiteral("invoiceNo"), QStringLiteral("Invoice No"),
         [](const Sale &s) { return QVariant(s.invoiceNumber); }},
        {QStringLiteral("date"), QStringLiteral("Date"), [](const Sale &s) { return QVariant(s.saleDate); }},
        {QStringLiteral("customer"), QStringLiteral("Customer"),
         [](const Sale &s) { return QVariant(s.customerId ? s.customerName : SalesVocabulary::walkInCustomer); }},
        {QStringLiteral("reference"), QStringLiteral("Reference"), [](const Sale &s) { return QVariant(s.reference); }},
        {QStringLiteral("total"), QStringLiteral("Total"), [](const Sale &s) { return QVariant(s.total); }, right},
        {QStringLiteral("paid"), QStringLiteral("Paid"), [](const Sale &s) { return QVariant(s.paid); }, right},
        {QStringLiteral("balance"), QStringLiteral("Balance"), [](const Sale &s) { return QVariant(s.balance); },
         right},
        {QStringLiteral("status"), QStringLiteral("Status"), [](const Sale &s) { return QVariant(s.paymentStatus); }},
    };
}

QList<RecordTableModel<GstRate>::Column> SalesColumns::gstRates()
{
    // The rate is given as the bare number, since the heading already carries the percent sign.
    return {
        {QStringLiteral("name"), QStringLiteral("Name"), [](const GstRate &r) { return QVariant(r.name); }},
        {QStringLiteral("ratePercent"), QStringLiteral("Rate (%)"), [](const GstRate &r) { return QVariant(r.rate); },
         right},
    };
}

QList<RecordTableModel<CuttingType>::Column> SalesColumns::cuttingTypes()
{
    return {{QStringLiteral("cuttingType"), QStringLiteral("Cutting Type"),
             [](const CuttingType &c) { return QVariant(c.name); }}};
}
