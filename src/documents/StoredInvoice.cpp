// Gathers what the invoice of a stored sale shows.
#include "documents/StoredInvoice.h"

#include "data/ColumnReader.h"
#include "data/Database.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "sales/LinePricing.h"
#include "sales/SaleBill.h"
#include "sales/SalesStore.h"

SaleLine StoredInvoice::lineOf(const SaleItemDetail &item)
{
    SaleLine line;
    line.productId = item.productId;
    line.productName = item.productName;
    line.size = item.size;
    line.companyName = item.companyName;
    line.quantity = item.quantity;
    line.unitPrice = item.unitPrice;
    line.total = item.total;
    line.unitType = item.unitType.isEmpty() ? QStringLiteral("BOX") : item.unitType;
    line.length = item.length;
    line.width = item.width;
    line.area = item.area;
    line.wastagePercent = item.wastagePercent;
    line.polishingCharge = item.polishingCharge;
    line.edgeCuttingCharge = item.edgeCuttingCharge;
    line.cuttingType = item.cuttingType;
    line.slabSizes = item.slabSizes;
    return line;
}

QStringList StoredInvoice::lineHsnCodes(const QList<SaleLine> &lines)
{
    QList<qint64> ids;
    for (const SaleLine &line : lines)
        ids.append(line.productId);
    return SaleBill::hsnCodes(ids);
}

std::optional<InvoiceData> StoredInvoice::load(SalesStore &sales, qint64 saleId, const QVariantMap &companySettings,
                                               const InvoiceDisplaySettings &display)
{
    const std::optional<Sale> sale = sales.getSaleById(saleId);
    if (!sale)
        return std::nullopt;
    InvoiceData data;
    data.sale = *sale;
    for (const SaleItemDetail &item : sales.getSaleItems(saleId))
        data.lines.append(lineOf(item));
    if (sale->customerId) {
        try {
            executeQueryEach(QStringLiteral("SELECT name, phone, address, gstin FROM customers WHERE id = ?"),
                             {*sale->customerId}, [&data](const SqliteStatement &row) {
                                 ColumnReader reader(row);
                                 DocumentCustomer customer;
                                 customer.name = reader.text();
                                 customer.phone = reader.text();
                                 customer.address = reader.text();
                                 customer.gstin = reader.text();
                                 data.customer = customer;
                             });
        } catch (const OperationError &error) {
            qCWarning(lcStores) << "Reading the invoice's customer failed:" << error.message();
        }
    }
    data.lineHsn = lineHsnCodes(data.lines);
    data.company = DocumentCompany::fromSettings(companySettings);
    data.gstRate = sale->gstRate.value_or(LinePricing::recoveredGstRate(sale->subtotal, sale->discount, sale->tax));
    data.display = display;
    return data;
}
