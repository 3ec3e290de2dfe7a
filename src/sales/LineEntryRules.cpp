// The line entry dialog's decisions that need no widgets.
#include "sales/LineEntryRules.h"

#include "data/Database.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <algorithm>
#include <cmath>

namespace LineEntryRules {

// Copies the fields that the LinePricing builders read. The designNo becomes the line's
// productName there, and price and quantityPerBox are used by buildTilesLine, for its fallback
// rate and its area.
PricedProduct pricedProduct(const Product &product)
{
    PricedProduct priced;
    priced.id = product.id;
    priced.designNo = product.designNo;
    priced.size = product.size;
    priced.companyName = product.companyName;
    priced.categoryId = product.categoryId;
    priced.price = product.price;
    priced.quantityPerBox = product.quantityPerBox;
    return priced;
}

QString optionLabel(const Product &product)
{
    QStringList parts;
    for (const QString &part : {product.size, product.companyName, product.designNo}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" | "));
}

QStringList distinctSizes(const QList<Product> &products)
{
    QStringList sizes;
    sizes.reserve(products.size());
    for (const Product &product : products) {
        if (!product.size.isEmpty())
            sizes.append(product.size);
    }
    // std::unique drops equal neighbours only, so the sort has to come first.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

// Adds up shares under the (product, godown) key, so two lines of one product taking 3 and 2 from
// the same godown count as 5. A key not yet present starts at 0.
GodownShares allocatedByLines(const QList<SaleLine> &lines)
{
    GodownShares taken;
    for (const SaleLine &line : lines) {
        for (const GodownAllocation &allocation : line.godownAllocations) {
            if (allocation.allocated > 0)
                taken[{line.productId, allocation.godownId}] += allocation.allocated;
        }
    }
    return taken;
}

QList<GodownStock> readGodownStock(qint64 productId, const QList<qint64> &alsoGodowns)
{
    QList<GodownStock> stock;
    try {
        // The ids in alsoGodowns travel as one JSON parameter that json_each unfolds into rows, so
        // the statement keeps two placeholders however many godowns are asked for.
        const DatabaseRows rows = executeQuery(
            QStringLiteral("SELECT s.godown_id AS godown_id, g.name AS godown_name, s.quantity AS quantity "
                           "FROM stock s JOIN godowns g ON g.id = s.godown_id "
                           "WHERE s.product_id = ? AND (s.quantity > 0 OR s.godown_id IN (SELECT value FROM "
                           "json_each(?))) ORDER BY g.name"),
            {productId, idListParameter(alsoGodowns)});
        stock.reserve(rows.size());
        for (const DatabaseRow &row : rows) {
            stock.append({row.value(QStringLiteral("godown_id")).toLongLong(),
                          row.value(QStringLiteral("godown_name")).toString(),
                          row.value(QStringLiteral("quantity")).toDouble()});
        }
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the godown stock of a product failed:" << error.message();
        // Rows appended before the failure are dropped too, so the caller gets the full list or an
        // empty one.
        stock.clear();
    }
    return stock;
}

QList<GodownAllocation> offeredAllocations(qint64 productId, const QList<GodownStock> &stock,
                                           const GodownShares &takenByLines, const GodownShares &heldByInvoice)
{
    QList<GodownAllocation> offered;
    offered.reserve(stock.size());
    for (const GodownStock &row : stock) {
        const QPair<qint64, qint64> key{productId, row.godownId};
        // A key absent from either hash counts as 0. With 4 in stock, 6 held by the invoice and 3
        // taken by other lines, 7 are left; with 12 taken the result would be -2 and becomes 0.
        const double left = std::max(0.0, row.quantity + heldByInvoice.value(key) - takenByLines.value(key));
        offered.append({row.godownId, row.godownName, left, 0});
    }
    return offered;
}

double clampAllocation(double typed, double available)
{
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(typed > 0))
        return 0;
    return std::min(typed, std::max(0.0, available));
}

double slabQuantity(double typed)
{
    // Fractions are cut, not rounded: 2.9 gives 2, while 0.4 is cut to 0 and then raised to 1.
    const double whole = std::floor(typed);
    return whole >= 1 ? whole : 1;
}

bool inputRowComplete(const LineEntry &entry)
{
    return entry.length > 0 && entry.width > 0 && entry.qty > 0;
}

bool isComplete(ProductClass kind, const LineEntry &entry)
{
    // No godown share is asked for here, because a marble or granite line without one is still a
    // valid sale of a cut piece.
    if (LinePricing::isMarbleOrGranite(kind))
        return !entry.sizes.isEmpty() || inputRowComplete(entry);
    // Kota with a size still goes on to the allocation check below, since its pieces are counted
    // from the godown shares. These are the two conditions buildKotaLine refuses on.
    if (kind == ProductClass::Kota && !(entry.length > 0 && entry.width > 0))
        return false;
    return LinePricing::allocatedTotal(entry.allocations) > 0;
}

bool offersAddAndContinue(ProductClass kind)
{
    return !LinePricing::isStone(kind);
}

} // namespace LineEntryRules
