// The one place that changes stock rows and writes their history rows.
#include "catalogue/StockLedger.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/NumberText.h"
#include "data/Database.h"

void StockLedger::addQuantity(qint64 productId, qint64 godownId, double quantity)
{
    executeNonQuery(
        QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (?, ?, ?) "
                       "ON CONFLICT (product_id, godown_id) DO UPDATE SET quantity = quantity + excluded.quantity"),
        {productId, godownId, quantity});
    ChangeHub::instance().record(DataKind::Stock);
}

void StockLedger::setQuantity(qint64 productId, qint64 godownId, double quantity)
{
    executeNonQuery(QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (?, ?, ?) "
                                   "ON CONFLICT (product_id, godown_id) DO UPDATE SET quantity = excluded.quantity"),
                    {productId, godownId, quantity});
    ChangeHub::instance().record(DataKind::Stock);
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
                     {productId, godownId}, [&quantity](const SqliteStatement &row) { quantity = row.real(0); });
    return quantity;
}

void StockLedger::takeForSaleLine(qint64 saleId, qint64 saleItemId, qint64 productId, qint64 godownId, double quantity)
{
    addQuantity(productId, godownId, -quantity);
    record({productId, godownId, -quantity, StockType::sale, StockType::sale, saleId, {}});
    executeNonQuery(
        QStringLiteral("INSERT INTO sale_item_stock_deductions (sale_item_id, product_id, godown_id, quantity) "
                       "VALUES (?, ?, ?, ?)"),
        {saleItemId, productId, godownId, quantity});
}

void StockLedger::autoDeduct(qint64 saleId, qint64 saleItemId, qint64 productId, const QString &designNo, double needed,
                             double alreadyTaken)
{
    if (!(needed > 0))
        return;
    QList<QPair<qint64, double>> rows;
    double available = 0;
    executeQueryEach(QStringLiteral("SELECT godown_id, quantity FROM stock WHERE product_id = ? AND quantity > 0 "
                                    "ORDER BY quantity DESC, godown_id"),
                     {productId}, [&rows, &available](const SqliteStatement &row) {
                         rows.append({row.integer(0), row.real(1)});
                         available += row.real(1);
                     });
    // Named after the product, so the user knows which line to change; the caller undoes the sale.
    // The figures are the whole line's: what the chosen godowns gave counts as available.
    if (rows.isEmpty() && !(alreadyTaken > 0))
        throw StockShortage(
            t(QStringLiteral("noStockForProduct"), QStringLiteral("No stock available for %1")).arg(designNo));
    if (!covers(available, needed)) {
        throw StockShortage(
            t(QStringLiteral("insufficientStockForProduct"),
              QStringLiteral("Insufficient stock for %1. Available: %2, Required: %3"))
                .arg(designNo, NumberText::plain(available + alreadyTaken), NumberText::plain(needed + alreadyTaken)));
    }
    double remaining = needed;
    for (const auto &[godownId, quantity] : rows) {
        if (remaining <= quantityTolerance)
            break;
        const double take = std::min(quantity, remaining);
        takeForSaleLine(saleId, saleItemId, productId, godownId, take);
        remaining -= take;
    }
}

void StockLedger::deductForSaleLine(qint64 saleId, qint64 saleItemId, qint64 productId, const QString &designNo,
                                    double quantity, const QList<GodownShare> &shares)
{
    // Shares of zero say nothing about where the goods come from: with none above zero the stock is
    // taken automatically, so no line ever leaves the shop without leaving the stock.
    // Shares that add up to less than the line (an edited invoice whose godowns could not give all of
    // a raised quantity) leave the rest to the automatic deduction as well: a line never bills more
    // than leaves the stock.
    double taken = 0;
    for (const GodownShare &share : shares) {
        if (share.quantity > 0) {
            takeForSaleLine(saleId, saleItemId, productId, share.godownId, share.quantity);
            taken += share.quantity;
        }
    }
    if (quantity - taken > quantityTolerance)
        autoDeduct(saleId, saleItemId, productId, designNo, quantity - taken, taken);
}

void StockLedger::restoreSaleDeductions(qint64 saleId, const QString &referenceType, const QString &notes)
{
    QList<StockHistoryRow> restored;
    executeQueryEach(
        QStringLiteral("SELECT d.product_id, d.godown_id, d.quantity FROM sale_item_stock_deductions d "
                       "JOIN sale_items si ON si.id = d.sale_item_id WHERE si.sale_id = ? ORDER BY d.id"),
        {saleId}, [&](const SqliteStatement &row) {
            restored.append({row.integer(0), row.integer(1), row.real(2), StockType::in, referenceType, saleId, notes});
        });
    for (const StockHistoryRow &row : restored) {
        addQuantity(row.productId, row.godownId, row.quantity);
        record(row);
    }
}
