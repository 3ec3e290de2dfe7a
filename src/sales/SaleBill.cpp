// The figures of a sale from its lines, its buyer and the shop's details.
#include "sales/SaleBill.h"

#include "catalogue/HsnCodes.h"
#include "data/Database.h"
#include "data/SqliteStatement.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "sales/GstStates.h"

namespace SaleBill {

namespace {

bool buyerInOtherState(qint64 customerId)
{
    QString buyerGstin;
    executeQueryEach(QStringLiteral("SELECT gstin FROM customers WHERE id = ?"), {customerId},
                     [&buyerGstin](const SqliteStatement &row) { buyerGstin = row.text(0); });
    if (buyerGstin.trimmed().isEmpty())
        return false;
    QString stateCode;
    QString shopGstin;
    executeQueryEach(QStringLiteral("SELECT state_code, gstin FROM company_settings WHERE id = 1"), {},
                     [&stateCode, &shopGstin](const SqliteStatement &row) {
                         stateCode = row.text(0);
                         shopGstin = row.text(1);
                     });
    return PlaceOfSupply::of(buyerGstin, stateCode, shopGstin).interState;
}

} // namespace

QStringList hsnCodes(const QList<qint64> &productIds)
{
    QHash<qint64, QString> codes;
    try {
        codes = HsnCodes::forProducts(productIds);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the HSN codes failed:" << error.message();
    }
    QStringList shown;
    for (const qint64 id : productIds)
        shown.append(codes.value(id));
    return shown;
}

bool interState(std::optional<qint64> customerId)
{
    if (!customerId)
        return false;
    try {
        return buyerInOtherState(*customerId);
    } catch (const OperationError &error) {
        // The counter still shows a total; the store's own write would fail on the same file.
        qCWarning(lcStores) << "Reading the place of supply failed:" << error.message();
        return false;
    }
}

BillFigures figures(const QList<qint64> &productIds, const QList<double> &lineAmounts, std::optional<qint64> customerId,
                    double discount, double gstRate, bool roundToRupee)
{
    const bool acrossStates = gstRate > 0 && interState(customerId);
    return BillFigures::of(lineAmounts, gstRate > 0 ? hsnCodes(productIds) : QStringList(), discount, gstRate,
                           acrossStates, roundToRupee);
}

BillFigures figures(const QList<SaleLine> &lines, std::optional<qint64> customerId, double discount, double gstRate,
                    bool roundToRupee)
{
    QList<qint64> productIds;
    QList<double> amounts;
    for (const SaleLine &line : lines) {
        productIds.append(line.productId);
        amounts.append(line.total);
    }
    return figures(productIds, amounts, customerId, discount, gstRate, roundToRupee);
}

} // namespace SaleBill
