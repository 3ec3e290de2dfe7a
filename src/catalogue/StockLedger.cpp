// The one place that changes stock rows and writes their history rows.
#include "catalogue/StockLedger.h"

#include "data/Database.h"

void StockLedger::addQuantity(qint64 productId, qint64 godownId, double quantity)
{
    executeNonQuery(QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (?, ?, ?) "
                                   "ON CONFLICT (product_id, godown_id) DO UPDATE SET quantity = quantity + excluded.quantity"),
                    {productId, godownId, quantity});
}

void StockLedger::setQuantity(qint64 productId, qint64 godownId, double quantity)
{
    executeNonQuery(QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (?, ?, ?) "
                                   "ON CONFLICT (product_id, godown_id) DO UPDATE SET quantity = excluded.quantity"),
                    {productId, godownId, quantity});
}

void StockLedger::record(const StockHistoryRow &row)
{
    executeNonQuery(QStringLiteral("INSERT INTO stock_transactions (product_id, godown_id, quantity, transaction_type, "
                                   "reference_type, reference_id, notes) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {row.productId, row.godownId, row.quantity, row.transactionType, textOrNull(row.referenceType),
                     row.referenceId ? QVariant(*row.referenceId) : QVariant(), textOrNull(row.notes)});
}

std::optional<double> StockLedger::quantityIn(qint64 productId, qint64 godownId)
{
    std::optional<double> quantity;
    executeQueryEach(QStringLiteral("SELECT quantity FROM stock WHERE product_id = ? AND godown_id = ?"),
                     {productId, godownId},
                     [&quantity](const SqliteStatement &row) { quantity = row.real(0); });
    return quantity;
}
