// Removing chosen products for good from the settings screen: their stock and its history go with
// them, all in one transaction, so a failure halfway leaves the products and their stock as they were.
#pragma once

#include <QList>

namespace ProductRemoval {

// Deletes the stock rows and stock history of the products, then marks the products deleted.
// Raises OperationError and changes nothing when any step fails; tells nobody (the caller
// reports the outcome and reloads its lists).
void removeWithStock(const QList<qint64> &productIds);

} // namespace ProductRemoval
