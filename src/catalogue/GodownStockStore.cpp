// The godowns and the stock held in them, with every movement of stock and its history.
#include "catalogue/GodownStockStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/NumberText.h"
#include "catalogue/StockLedger.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/TransactionGuard.h"

#include <cmath>

namespace {

// Keeps two lists for the views, the active godowns and the stock rows of active products in
// active godowns, and books the movements that change them. A movement is checked, then applied
// through StockLedger as a quantity change plus a history entry inside one transaction. Once it is
// committed, refreshStock patches just the touched product and godown pairs in the list, which
// works only after loadStock has filled it once. Changes to godowns reload the godown list in
// full, and removing the stock of whole products reloads the stock list.
bool exists(const QString &table, qint64 id)
{
    bool found = false;
    executeQueryEach(QStringLiteral("SELECT 1 FROM %1 WHERE id = ?").arg(table), {id},
                     [&found](const SqliteStatement &) { found = true; });
    return found;
}

// Reads the ten columns of stockEntrySelect by position, so a column added there needs its read at
// the same place here. The company id is optional because a product may have no company.
StockEntry readStockEntry(const SqliteStatement &row)
{
    ColumnReader reader(row);
    StockEntry entry;
    entry.id = reader.integer();
    entry.productId = reader.integer();
    entry.godownId = reader.integer();
    entry.quantity = reader.real();
    entry.updatedAt = reader.text();
    entry.productName = reader.text();
    entry.productSize = reader.text();
    entry.companyId = reader.optionalInteger();
    entry.companyName = reader.text();
    entry.godownName = reader.text();
    return entry;
}

// The left join on companies keeps the stock of products without a company. The text ends in a
// space, so each caller can append its own WHERE clause directly.
const QString stockEntrySelect = QStringLiteral(
    "SELECT s.id, s.product_id, s.godown_id, s.quantity, s.updated_at, p.design_no, p.size, p.company_id, "
    "c.name, g.name FROM stock s "
    "JOIN products p ON p.id = s.product_id "
    "LEFT JOIN companies c ON c.id = p.company_id "
    "LEFT JOIN godowns g ON g.id = s.godown_id ");

} // namespace

GodownStockStore::GodownStockStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

void GodownStockStore::loadGodowns()
{
    QList<Godown> godowns;
    const QString failure = t(QStringLiteral("godownsLoadFailed"), QStringLiteral("Failed to load godowns"));
    const bool loaded = read(failure, [&godowns] {
        executeQueryEach(QStringLiteral("SELECT id, name, location, active, created_at, updated_at FROM godowns "
                                        "WHERE active = 1 ORDER BY name"),
                         {}, [&godowns](const SqliteStatement &row) {
                             ColumnReader reader(row);
                             Godown godown;
                             godown.id = reader.integer();
                             godown.name = reader.text();
                             godown.location = reader.text();
                             godown.active = reader.flag();
                             godown.createdAt = reader.text();
                             godown.updatedAt = reader.text();
                             godowns.append(godown);
                         });
    });
    // The old list stays in place when the read fails.
    if (loaded) {
        m_godownModel.setRecords(std::move(godowns));
        Q_EMIT godownsChanged();
    }
}

// The condition is pasted into the SQL after the two active filters, so it must be fixed text that
// starts with AND, with its values bound through placeholders. The result is nullopt when the read
// failed and an empty list when nothing matched, so callers can tell the two apart. The expected
// count only reserves memory.
std::optional<QList<StockEntry>> GodownStockStore::readStock(const QString &condition, const QVariantList &values,
                                                             qsizetype expected)
{
    QList<StockEntry> stock;
    stock.reserve(expected);
    const bool loaded = read(t(QStringLiteral("stockLoadFailed"), QStringLiteral("Failed to load stock")), [&] {
        executeQueryEach(stockEntrySelect + QStringLiteral("WHERE p.active = 1 AND g.active = 1 ") + condition +
                             QStringLiteral(" ORDER BY p.design_no, g.name"),
                         values, [&stock](const SqliteStatement &row) { stock.append(readStockEntry(row)); });
    });
    return loaded ? std::optional<QList<StockEntry>>(std::move(stock)) : std::nullopt;
}

// Returns its own list and leaves the stock model untouched, as does stockInGodown.
std::optional<QList<StockEntry>> GodownStockStore::stockOfCompany(qint64 companyId)
{
    return readStock(QStringLiteral("AND p.company_id = ?"), {companyId});
}

std::optional<QList<StockEntry>> GodownStockStore::stockInGodown(qint64 godownId)
{
    return readStock(QStringLiteral("AND s.godown_id = ?"), {godownId});
}

void GodownStockStore::loadStock()
{
    LoadingScope loading(*this);
    // Reserves room for the rows now listed plus 64 more, so a list of 1000 rows can grow to 1064
    // without being moved in memory.
    std::optional<QList<StockEntry>> stock = readStock({}, {}, m_stockModel.records().size() + 64);
    if (stock) {
        m_stockModel.setRecords(std::move(*stock));
        // Set only after a successful read, because refreshStock takes it to mean that the model
        // holds a complete, sorted list it can patch.
        m_stockLoaded = true;
        Q_EMIT stockChanged();
    }
}

// Brings single rows of the stock list up to date without reading the whole table. Each key is
// read again and compared with the list: a row in both is replaced, one only in the list is
// removed, one only in the database is inserted, and one in neither is skipped.
void GodownStockStore::refreshStock(const QList<StockKey> &keys)
{
    // There is no list to patch yet, so everything is read, the given keys included.
    if (!m_stockLoaded) {
        loadStock();
        return;
    }
    const QString failure = t(QStringLiteral("stockLoadFailed"), QStringLiteral("Failed to load stock"));
    const bool refreshed = read(failure, [this, &keys] {
        for (const StockKey &key : keys) {
            // Stays empty when the stock row does not exist or its product or godown is inactive.
            // The filters have to match those of readStock, otherwise a refresh would show rows
            // that a full load leaves out.
            std::optional<StockEntry> current;
            executeQueryEach(
                stockEntrySelect
                    + QStringLiteral("WHERE s.product_id = ? AND s.godown_id = ? AND p.active = 1 AND g.active = 1"),
                {key.first, key.second}, [&current](const SqliteStatement &row) { current = readStockEntry(row); });
            // Searched afresh for every key, since handling the previous key may have inserted or
            // removed a row and so shifted the positions.
            const QList<StockEntry> &listed = m_stockModel.records();
            const auto found = std::find_if(listed.begin(), listed.end(), [&key](const StockEntry &entry) {
                return entry.productId == key.first && entry.godownId == key.second;
            });
            if (found != listed.end()) {
                const int row = int(found - listed.begin());
                // The row keeps its place, as a new quantity does not affect the sort order.
                if (current)
                    m_stockModel.replaceRecord(row, *current);
                else
                    m_stockModel.removeRecord(row);
            } else if (current) {
                // The list is in the database's binary text order of design number, then godown name.
                const auto sortKey = [](const StockEntry &entry) {
                    // UTF-8 bytes compare the way SQLite's binary collation does, so "A10" comes
                    // before "A2". Comparing QString goes by UTF-16 units, which orders characters
                    // outside the basic plane differently.
                    return std::make_pair(entry.productName.toUtf8(), entry.godownName.toUtf8());
                };
                // Finds the first row that sorts after the new one, which needs a sorted list.
                // With designs A1 and A3 listed, A2 goes to position 1; among equal keys the new
                // row goes last.
                const auto position = std::upper_bound(
                    listed.begin(), listed.end(), sortKey(*current),
                    [&sortKey](const auto &wanted, const StockEntry &entry) { return wanted < sortKey(entry); });
                m_stockModel.insertRecord(int(position - listed.begin()), *current);
            }
        }
    });
    // One signal covers all keys, however many rows changed.
    if (refreshed)
        Q_EMIT stockChanged();
}

void GodownStockStore::createGodown(const QString &name, const QString &location)
{
    writeWith(
        [](const OperationError &error) {
            return DatabaseError::isUniqueViolation(error)
                       ? t(QStringLiteral("godownNameTaken"), QStringLiteral("A godown with this name already exists"))
                       : t(QStringLiteral("godownCreateFailed"), QStringLiteral("Failed to create godown"));
        },
        [&] {
            executeNonQuery(QStringLiteral("INSERT INTO godowns (name, location) VALUES (?, ?)"),
                            {name, textOrNull(location)});
            // A new godown has no stock rows yet, so only the godowns are marked as changed.
            ChangeHub::instance().record(DataKind::Godowns);
        });
    notifier().success(t(QStringLiteral("godownCreated"), QStringLiteral("Godown created successfully")));
    loadGodowns();
}

// Overwrites both columns, so a caller changing one of them must pass the current value of the
// other as well.
void GodownStockStore::updateGodown(qint64 id, const QString &name, const QString &location)
{
    write(t(QStringLiteral("godownUpdateFailed"), QStringLiteral("Failed to update godown")), [&] {
        executeNonQuery(QStringLiteral("UPDATE godowns SET name = ?, location = ? WHERE id = ?"),
                        {name, textOrNull(location), id});
        ChangeHub::instance().record(DataKind::Godowns);
    });
    notifier().success(t(QStringLiteral("godownUpdated"), QStringLiteral("Godown updated successfully")));
    loadGodowns();
}

// The godown is only marked inactive and its stock rows stay in the table. They drop out of the
// stock list because readStock asks for active godowns, which is why both lists are loaded again.
void GodownStockStore::deleteGodown(qint64 id)
{
    write(t(QStringLiteral("godownDeleteFailed"), QStringLiteral("Failed to delete godown")), [id] {
        executeNonQuery(QStringLiteral("UPDATE godowns SET active = 0 WHERE id = ?"), {id});
        // The stock of a deleted godown leaves the stock lists.
        ChangeHub::instance().record(DataKind::Godowns | DataKind::Stock);
    });
    notifier().success(t(QStringLiteral("godownDeleted"), QStringLiteral("Godown deleted successfully")));
    loadGodowns();
    loadStock();
}

// Lists the godowns where the product has a quantity above zero, with no filter on active products
// or godowns. An empty list can mean no stock or a failed read; a caller that needs to know passes
// ok, which may be null.
QList<StockEntry> GodownStockStore::getStockByProduct(qint64 productId, bool *ok)
{
    QList<StockEntry> rows;
    const bool succeeded = read(QString(), [productId, &rows] {
        executeQueryEach(stockEntrySelect
                             + QStringLiteral("WHERE s.product_id = ? AND s.quantity > 0 ORDER BY g.name, s.godown_id"),
                         {productId}, [&rows](const SqliteStatement &row) { rows.append(readStockEntry(row)); });
    });
    if (ok)
        *ok = succeeded;
    return rows;
}

// Adds up the stock rows of the product in all godowns, inactive ones included. SUM over no rows
// is NULL, which COALESCE turns into 0; a failed read also returns 0.
double GodownStockStore::getTotalStock(qint64 productId)
{
    double total = 0;
    read(QString(), [productId, &total] {
        executeQueryEach(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM stock WHERE product_id = ?"),
                         {productId}, [&total](const SqliteStatement &row) { total = row.real(0); });
    });
    return total;
}

// Shared by the single movements, which call it inside write before opening their transaction. The
// quantity is tested first, as that needs no query.
void GodownStockStore::checkMovement(qint64 productId, const QList<qint64> &godownIds, double quantity) const
{
    // NaN fails every comparison, so the test for zero or less would let it through without
    // isfinite.
    if (!std::isfinite(quantity) || quantity <= 0)
        refuse(t(QStringLiteral("quantityAboveZero"), QStringLiteral("Quantity must be greater than 0")));
    if (!exists(QStringLiteral("products"), productId))
        refuse(t(QStringLiteral("productNotFound"), QStringLiteral("Product not found")));
    for (const qint64 godownId : godownIds) {
        if (!exists(QStringLiteral("godowns"), godownId))
            refuse(t(QStringLiteral("godownNotFound"), QStringLiteral("Godown not found")));
    }
}

void GodownStockStore::stockIn(const StockMovement &movement)
{
    write(t(QStringLiteral("stockAddFailed"), QStringLiteral("Failed to add stock")), [&] {
        checkMovement(movement.productId, {movement.godownId}, movement.quantity);
        // The quantity and its history entry are committed together, so neither is kept without
        // the other.
        TransactionGuard transaction;
        StockLedger::addQuantity(movement.productId, movement.godownId, movement.quantity);
        StockLedger::record(
            {movement.productId, movement.godownId, movement.quantity, StockType::in, {}, {}, movement.notes});
        transaction.commit();
    });
    notifier().success(t(QStringLiteral("stockAdded"), QStringLiteral("Stock added successfully")));
    refreshStock({{movement.productId, movement.godownId}});
}

// Drops the lines that cannot be booked and adds the rest as one batch. Of three lines with
// quantities 5, 0 and 2, the last without a godown, only the first is booked.
void GodownStockStore::stockInBulk(const QList<StockMovement> &movements)
{
    QList<StockMovement> lines;
    for (const StockMovement &movement : movements) {
        if (movement.productId > 0 && movement.godownId > 0 && std::isfinite(movement.quantity)
            && movement.quantity > 0)
            lines.append(movement);
    }
    if (lines.isEmpty()) {
        notifier().error(
            t(QStringLiteral("stockNothingToAdd"), QStringLiteral("Nothing to add — check quantities and godowns.")));
        return;
    }
    write(t(QStringLiteral("stockBatchAddFailed"), QStringLiteral("Failed to add stock batch")), [&lines] {
        // A single transaction spans all lines and is committed after the last one, so an error at
        // any line means that none of the batch is committed.
        TransactionGuard transaction;
        for (const StockMovement &line : lines) {
            StockLedger::addQuantity(line.productId, line.godownId, line.quantity);
            StockLedger::record({line.productId,
                                 line.godownId,
                                 line.quantity,
                                 StockType::in,
                                 {},
                                 {},
                                 line.notes.isEmpty() ? QStringLiteral("Supplier bill import") : line.notes});
        }
        transaction.commit();
    });
    notifier().success(lines.size() == 1
                           ? t(QStringLiteral("stockAddedOneLine"), QStringLiteral("Stock added (%1 warehouse line)"))
                                 .arg(lines.size())
                           : t(QStringLiteral("stockAddedLines"), QStringLiteral("Stock added (%1 warehouse lines)"))
                                 .arg(lines.size()));
    // A bill may name the same product and godown twice. Both lines are booked and get their own
    // history entry, but the pair needs only one refresh.
    QList<StockKey> keys;
    for (const StockMovement &line : lines) {
        if (!keys.contains(StockKey{line.productId, line.godownId}))
            keys.append({line.productId, line.godownId});
    }
    refreshStock(keys);
}

void GodownStockStore::stockOut(const StockMovement &movement)
{
    write(t(QStringLiteral("stockRemoveFailed"), QStringLiteral("Failed to remove stock")), [&] {
        checkMovement(movement.productId, {movement.godownId}, movement.quantity);
        TransactionGuard transaction;
        // Read inside the transaction that also takes the quantity away, so the check and the
        // change belong to the same unit.
        const std::optional<double> available = StockLedger::quantityIn(movement.productId, movement.godownId);
        // No quantity for the pair counts as insufficient. The comparison is left to
        // StockLedger::covers, so removals and transfers follow the same rule.
        if (!available || !StockLedger::covers(*available, movement.quantity))
            refuse(t(QStringLiteral("insufficientStock"), QStringLiteral("Insufficient stock")));
        // Outgoing stock is booked as a negative amount in both places: taking 3 out of 10 adds -3
        // to the stock and writes -3 to the history.
        StockLedger::addQuantity(movement.productId, movement.godownId, -movement.quantity);
        StockLedger::record(
            {movement.productId, movement.godownId, -movement.quantity, StockType::out, {}, {}, movement.notes});
        transaction.commit();
    });
    notifier().success(t(QStringLiteral("stockRemoved"), QStringLiteral("Stock removed successfully")));
    refreshStock({{movement.productId, movement.godownId}});
}

void GodownStockStore::transferStock(const StockTransfer &transfer)
{
    write(t(QStringLiteral("stockTransferFailed"), QStringLiteral("Failed to transfer stock")), [&] {
        // With equal godowns the two bookings would cancel out and leave only two pointless
        // history entries.
        if (transfer.fromGodownId == transfer.toGodownId)
            refuse(t(QStringLiteral("transferSameGodown"),
                     QStringLiteral("Source and destination godowns must be different")));
        checkMovement(transfer.productId, {transfer.fromGodownId, transfer.toGodownId}, transfer.quantity);
        TransactionGuard transaction;
        const std::optional<double> available = StockLedger::quantityIn(transfer.productId, transfer.fromGodownId);
        if (!available || !StockLedger::covers(*available, transfer.quantity)) {
            // The user is told that the source godown is short, while the exception carries the
            // general text. That takes a separate notice and throw, where refuse handles a single
            // text.
            notifier().error(
                t(QStringLiteral("insufficientStockAtSource"), QStringLiteral("Insufficient stock in source godown")));
            throw ReportedError(t(QStringLiteral("insufficientStock"), QStringLiteral("Insufficient stock")));
        }
        StockLedger::addQuantity(transfer.productId, transfer.fromGodownId, -transfer.quantity);
        StockLedger::addQuantity(transfer.productId, transfer.toGodownId, transfer.quantity);
        // A transfer writes two history entries, each naming the other godown. Moving 4 from
        // godown 1 to godown 2 gives -4 in 1 with reference 2, and +4 in 2 with reference 1, so
        // the product's total stays the same.
        StockLedger::record({transfer.productId, transfer.fromGodownId, -transfer.quantity, StockType::transfer,
                             StockType::transfer, transfer.toGodownId, transfer.notes});
        StockLedger::record({transfer.productId, transfer.toGodownId, transfer.quantity, StockType::transfer,
                             StockType::transfer, transfer.fromGodownId, transfer.notes});
        transaction.commit();
    });
    notifier().success(t(QStringLiteral("stockTransferred"), QStringLiteral("Stock transferred successfully")));
    // Both ends are refreshed; the destination may be a pair that was not in the list before and
    // is then inserted.
    refreshStock({{transfer.productId, transfer.fromGodownId}, {transfer.productId, transfer.toGodownId}});
}

// Sets the stock to a counted amount instead of adding to it, and books the difference in the
// history. It does its own checks because checkMovement rejects 0, which is a proper result of a
// count.
void GodownStockStore::adjustStock(qint64 productId, qint64 godownId, double newQuantity, const QString &notes)
{
    bool changed = false;
    write(t(QStringLiteral("stockAdjustFailed"), QStringLiteral("Failed to adjust stock")), [&] {
        if (!std::isfinite(newQuantity))
            refuse(t(QStringLiteral("quantityMustBeNumber"), QStringLiteral("Quantity must be a number")));
        if (!exists(QStringLiteral("products"), productId))
            refuse(t(QStringLiteral("productNotFound"), QStringLiteral("Product not found")));
        if (!exists(QStringLiteral("godowns"), godownId))
            refuse(t(QStringLiteral("godownNotFound"), QStringLiteral("Godown not found")));
        TransactionGuard transaction;
        // A pair without a stock row counts as 0, so setting it to 5 books a difference of 5.
        const double current = StockLedger::quantityIn(productId, godownId).value_or(0);
        const double difference = newQuantity - current;
        // Leaves only the callback, before anything is written. The changed flag stays false, so
        // the list is not refreshed either.
        if (difference == 0)
            return;
        StockLedger::setQuantity(productId, godownId, newQuantity);
        // For a change from 12 to 9 the entry holds -3 and, without notes from the caller, the
        // text "Stock adjusted from 12 to 9".
        StockLedger::record({productId,
                             godownId,
                             difference,
                             StockType::adjustment,
                             {},
                             {},
                             notes.isEmpty() ? QStringLiteral("Stock adjusted from %1 to %2")
                                                   .arg(NumberText::plain(current), NumberText::plain(newQuantity))
                                             : notes});
        transaction.commit();
        changed = true;
    });
    if (changed)
        refreshStock({{productId, godownId}});
}

// Deletes the stock rows and the history of the products for good, in one transaction. It shows no
// notice and does not touch the list; errors reach the caller.
void GodownStockStore::removeStockOfProducts(const QList<qint64> &productIds)
{
    if (productIds.isEmpty())
        return;
    // The ids travel as one JSON array that json_each unpacks into rows, so a single placeholder
    // serves a list of any length: [4,7] matches products 4 and 7.
    const QString ids = idListParameter(productIds);
    TransactionGuard transaction;
    executeNonQuery(QStringLiteral("DELETE FROM stock WHERE product_id IN (SELECT value FROM json_each(?))"), {ids});
    executeNonQuery(
        QStringLiteral("DELETE FROM stock_transactions WHERE product_id IN (SELECT value FROM json_each(?))"), {ids});
    ChangeHub::instance().record(DataKind::Stock);
    transaction.commit();
}

// Wraps removeStockOfProducts for callers that also want the stock list brought up to date.
void GodownStockStore::deleteStockByProductIds(const QList<qint64> &productIds)
{
    if (productIds.isEmpty())
        return;
    try {
        removeStockOfProducts(productIds);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Deleting stock of products failed:" << error.message();
        // Rethrows the same exception after logging it, so the caller still learns of the failure
        // and the reload below is skipped.
        throw;
    }
    // A product may have rows in many godowns, so the list is read in full rather than patched by
    // key.
    loadStock();
}
