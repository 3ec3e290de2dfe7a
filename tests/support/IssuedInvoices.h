// Invoices as printed from the open database, and a file of the shape before invoices kept what
// they were issued with.
#pragma once

#include "data/Database.h"
#include "documents/InvoiceDocument.h"
#include "documents/StoredInvoice.h"
#include "sales/SalesStore.h"

// The shop's details as the settings screen keeps them.
inline QVariantMap shopRow()
{
    QVariantMap row;
    executeQueryEach(QStringLiteral("SELECT * FROM company_settings WHERE id = 1"), {},
                     [&row](const SqliteStatement &statement) {
                         for (int column = 0; column < statement.columnCount(); ++column)
                             row.insert(statement.columnName(column), statement.value(column));
                     });
    return row;
}

// The text of the stored invoice as the layout prints it; empty when there is no such invoice.
inline QString printedInvoice(SalesStore &sales, qint64 saleId, const QString &layout = QStringLiteral("classic"))
{
    InvoiceDisplaySettings display;
    display.invoiceTemplate = layout;
    const std::optional<InvoiceData> data = StoredInvoice::load(sales, saleId, shopRow(), display);
    return data ? InvoiceDocument(*data).plainText() : QString();
}

// Makes the open database look like a file written before: no invoice holds its parties or its
// lines' descriptions, customers have no state, and the file's shape number is the one before.
inline void forgetIssuedDetails()
{
    executeNonQuery(QStringLiteral("UPDATE customers SET state_code = NULL"));
    executeNonQuery(QStringLiteral("UPDATE sales SET buyer_name = NULL, buyer_phone = NULL, buyer_address = NULL, "
                                   "buyer_gstin = NULL, buyer_state_code = NULL, delivery_address = NULL, "
                                   "delivery_state_code = NULL, supply_state_code = NULL, inter_state = NULL, "
                                   "shop_name = NULL, shop_address = NULL, shop_phone = NULL, shop_email = NULL, "
                                   "shop_gstin = NULL, shop_state_code = NULL"));
    executeNonQuery(QStringLiteral("UPDATE sale_items SET item_name = NULL, item_size = NULL, item_company = NULL, "
                                   "hsn_code = NULL"));
    executeNonQuery(QStringLiteral("PRAGMA user_version = 7"));
}
