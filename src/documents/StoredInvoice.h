// Gathers what the invoice of a stored sale shows: the sale, its lines, the buyer, the shop and
// the GST rate recovered from the stored figures.
#pragma once

#include "documents/InvoiceDocument.h"

class SalesStore;

class StoredInvoice
{
public:
    // None when the sale does not exist.
    static std::optional<InvoiceData> load(SalesStore &sales, qint64 saleId, const QVariantMap &companySettings,
                                           const InvoiceDisplaySettings &display);
    static SaleLine lineOf(const SaleItemDetail &item);
    // The HSN code each line shows: its product's own, or its category's; empty when neither is
    // set or the codes cannot be read.
    static QStringList lineHsnCodes(const QList<SaleLine> &lines);
};
