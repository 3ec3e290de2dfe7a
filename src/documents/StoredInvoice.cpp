// Gathers what the invoice of a stored sale shows.
#include "documents/StoredInvoice.h"

#include "data/ColumnReader.h"
#include "data/Database.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "sales/BillParties.h"
#include "sales/LinePricing.h"
#include "sales/SaleBill.h"
#include "sales/SalesStore.h"

#include <algorithm>

namespace {

// Assembles the InvoiceData of a stored sale. StoredInvoice::load reads the sale and its items,
// copies each item into a SaleLine through lineOf, then prefers what was recorded at issue: the
// parties, the HSN codes and the GST rate. Where a record is missing it falls back to today's
// customer row, today's codes or a rate worked out from the stored amounts. An OperationError
// while reading the parties or the customer row is logged, and the invoice still loads without
// them.
std::optional<DocumentCustomer> currentCustomer(qint64 customerId)
{
    std::optional<DocumentCustomer> found;
    try {
        executeQueryEach(
            QStringLiteral("SELECT name, phone, address, gstin, state_code FROM customers WHERE id = ?"), {customerId},
            [&found](const SqliteStatement &row) {
                ColumnReader reader(row);
                // Braces evaluate the five reads from left to right, so they follow the column
                // order of the SELECT; change one list and the other must change with it.
                found = DocumentCustomer{reader.text(), reader.text(), reader.text(), reader.text(), reader.text()};
            });
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the invoice's customer failed:" << error.message();
    }
    return found;
}

} // namespace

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
    // A blank unit type becomes BOX, so no line leaves here without a unit.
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

// Ids go in by line order, repeats included, because load indexes the result by line position and
// counts on one entry per line.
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
    const QList<SaleItemDetail> items = sales.getSaleItems(saleId);
    for (const SaleItemDetail &item : items)
        data.lines.append(lineOf(item));
    data.company = DocumentCompany::fromSettings(companySettings);
    std::optional<BillParties> issued;
    // A failed read leaves `issued` empty, just like a sale with no recorded parties, so both
    // continue with the current customer and settings.
    try {
        issued = BillParties::issued(saleId);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the invoice's parties failed:" << error.message();
    }
    // A sale with no customer id and a blank issued name keeps data.customer empty, rather than
    // holding a buyer without a name.
    if (issued) {
        // Printed as issued: the buyer, the shop's own details and the tax heads stay what they were.
        // The shop's bank, UPI id, terms and logo are how it is paid today, and print as they stand.
        if (sale->customerId || !issued->buyer.name.trimmed().isEmpty())
            data.customer = DocumentCustomer{issued->buyer.name, issued->buyer.phone, issued->buyer.address,
                                             issued->buyer.gstin, issued->buyer.stateCode};
        data.delivery = issued->delivery;
        data.company.name = issued->shop.name;
        data.company.address = issued->shop.address;
        data.company.phone = issued->shop.phone;
        data.company.email = issued->shop.email;
        data.company.gstin = issued->shop.gstin;
        data.company.stateCode = issued->shop.stateCode;
        data.issuedPlace = issued->place;
    } else if (sale->customerId) {
        data.customer = currentCustomer(*sale->customerId);
    }
    // Each line's code as it was issued; today's only for a line that never kept one.
    const bool allKept =
        std::all_of(items.cbegin(), items.cend(), [](const SaleItemDetail &item) { return item.hsnCode.has_value(); });
    // With every code kept, blanks only give the list its length and the lookup is skipped. If the
    // second of three items has none, all three are looked up, then entries 0 and 2 are
    // overwritten with their own. A kept but empty code counts as kept and stays empty.
    data.lineHsn = allKept ? QStringList(items.size(), QString()) : lineHsnCodes(data.lines);
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items.at(index).hsnCode)
            data.lineHsn[index] = *items.at(index).hsnCode;
    }
    // A stored rate wins; the recovered one is computed either way, as value_or evaluates its
    // argument first.
    data.gstRate = sale->gstRate.value_or(LinePricing::recoveredGstRate(sale->subtotal, sale->discount, sale->tax));
    data.display = display;
    return data;
}
