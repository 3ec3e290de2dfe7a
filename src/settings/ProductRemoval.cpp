// Removing chosen products together with their stock, in one transaction.
#include "settings/ProductRemoval.h"

#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "data/TransactionGuard.h"

void ProductRemoval::removeWithStock(const QList<qint64> &productIds)
{
    if (productIds.isEmpty())
        return;
    // Stock first, as the stock store does it, then the products; the guard undoes the stock's
    // removal when marking the products fails, and the change announcements are made only once
    // both steps are committed.
    TransactionGuard transaction;
    GodownStockStore::removeStockOfProducts(productIds);
    ProductStore::markProductsDeleted(productIds);
    transaction.commit();
}
