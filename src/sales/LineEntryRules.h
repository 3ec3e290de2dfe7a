// What the line entry dialog decides without widgets: the godown rows it offers for a product (after
// what the other lines already take), how typed quantities are cut, when an entry is complete, and the
// product options and sizes it lists.
#pragma once

#include "catalogue/CatalogueRecords.h"
#include "sales/LinePricing.h"
#include "sales/SaleLine.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// (product id, godown id) → quantity.
using GodownShares = QHash<QPair<qint64, qint64>, double>;

// One stock row of a product as the godowns hold it.
struct GodownStock
{
    qint64 godownId = 0;
    QString godownName{};
    double quantity = 0;
};

namespace LineEntryRules {

PricedProduct pricedProduct(const Product &product);
// "size | company | design", leaving out what is absent.
QString optionLabel(const Product &product);
// Every distinct non-empty size, sorted as text.
QStringList distinctSizes(const QList<Product> &products);

// What the lines hold from each godown, product by product.
GodownShares allocatedByLines(const QList<SaleLine> &lines);

// The product's stock rows with a quantity above 0, with the godown's name, ordered by that name: one
// query. Godowns in `alsoGodowns` are read even when their stock is 0, because an invoice being
// edited gives back what it took from them. A failed read is logged and gives no rows.
QList<GodownStock> readGodownStock(qint64 productId, const QList<qint64> &alsoGodowns = {});

// The godown rows offered for a product: each godown's stock, plus what the invoice being edited had
// taken from it, minus what the other lines of the sale already allocate from it (never below 0).
QList<GodownAllocation> offeredAllocations(qint64 productId, const QList<GodownStock> &stock,
                                           const GodownShares &takenByLines, const GodownShares &heldByInvoice);

// A typed godown quantity: nothing below 0, nothing above what the godown offers.
double clampAllocation(double typed, double available);
// The pieces of a slab size row: a whole number of at least 1; 0 or less becomes 1.
double slabQuantity(double typed);

// Length, width and qty of the slab input row all above 0.
bool inputRowComplete(const LineEntry &entry);
// Whether the entry makes a line that can be added: Marble and Granite with a size or a complete
// input row; Kota with length and width above 0 and an allocation; anything else with an allocation.
bool isComplete(ProductClass kind, const LineEntry &entry);
// "Add & Continue" is offered for what is not stone.
bool offersAddAndContinue(ProductClass kind);

} // namespace LineEntryRules
