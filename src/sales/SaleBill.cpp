// The figures of a sale from its lines, its buyer, its delivery and the shop's details.
#include "sales/SaleBill.h"

#include "catalogue/HsnCodes.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "sales/BillParties.h"

namespace SaleBill {

QStringList hsnCodes(const QList<qint64> &productIds)
{
    try {
        return HsnCodes::inOrder(productIds);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the HSN codes failed:" << error.message();
        return QStringList(productIds.size(), QString());
    }
}

bool interState(std::optional<qint64> customerId, const BillBuyer &takenDown, const BillDelivery &delivery)
{
    try {
        return BillParties::current(customerId, takenDown, delivery).place.interState;
    } catch (const OperationError &error) {
        // The counter still shows a total; the store's own write would fail on the same file.
        qCWarning(lcStores) << "Reading the place of supply failed:" << error.message();
        return false;
    }
}

BillFigures figures(const QList<SaleLine> &lines, std::optional<qint64> customerId, double discount, double gstRate,
                    bool roundToRupee, const BillBuyer &takenDown, const BillDelivery &delivery)
{
    QList<qint64> productIds;
    QList<double> amounts;
    for (const SaleLine &line : lines) {
        productIds.append(line.productId);
        amounts.append(line.total);
    }
    const bool acrossStates = gstRate > 0 && interState(customerId, takenDown, delivery);
    return BillFigures::of(amounts, gstRate > 0 ? hsnCodes(productIds) : QStringList(), discount, gstRate, acrossStates,
                           roundToRupee);
}

} // namespace SaleBill
