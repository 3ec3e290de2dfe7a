// The counted quantities of one product in every active godown and their booking as adjustments.
#include "catalogue/StockAdjustment.h"

#include "app/Localisation.h"
#include "app/NumberInput.h"
#include "app/NumberText.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/StockLedger.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <cmath>
#include <exception>

namespace {

double countedQuantity(double quantity)
{
    // "> 0" is false for NaN and turns -0 into 0.
    return std::isfinite(quantity) && quantity > 0 ? quantity : 0;
}

} // namespace

bool StockAdjustment::load(qint64 productId)
{
    QList<Row> rows;
    try {
        executeQueryEach(QStringLiteral("SELECT g.id, g.name, COALESCE(s.quantity, 0) FROM godowns g "
                                        "LEFT JOIN stock s ON s.godown_id = g.id AND s.product_id = ? "
                                        "WHERE g.active = 1 ORDER BY g.name"),
                         {productId}, [&rows](const SqliteStatement &statement) {
                             ColumnReader reader(statement);
                             Row row;
                             row.godownId = reader.integer();
                             row.godownName = reader.text();
                             row.current = reader.real();
                             row.newQuantity = row.current;
                             rows.append(row);
                         });
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the stock of a product for adjustment failed:" << error.message();
        return false;
    }
    m_productId = productId;
    m_rows = std::move(rows);
    m_hasEdits = false;
    return true;
}

void StockAdjustment::setNewQuantity(int row, const QString &text)
{
    // An empty cell counts nothing; text that is not a number leaves the count as it was.
    const NumberInput::Reading typed = NumberInput::read(text, NumberRules{4, false});
    if (!typed.isRefused())
        setNewQuantity(row, typed.value);
}

void StockAdjustment::setNewQuantity(int row, double quantity)
{
    m_rows[row].newQuantity = countedQuantity(quantity);
    m_hasEdits = true;
}

double StockAdjustment::change(int row) const
{
    const Row &entry = m_rows.at(row);
    const double grid = StockLedger::quantityTolerance;
    const double rounded = std::round((entry.newQuantity - entry.current) / grid) * grid;
    return rounded == 0 ? 0 : rounded; // never -0
}

QString StockAdjustment::changeText(int row) const
{
    const double difference = change(row);
    if (difference == 0)
        return {};
    const QString number = NumberText::plain(difference);
    return difference > 0 ? QStringLiteral("+") + number : number;
}

int StockAdjustment::rowsChanging(int sign) const
{
    int count = 0;
    for (int row = 0; row < rowCount(); ++row)
        count += change(row) * sign > 0 ? 1 : 0;
    return count;
}

QString StockAdjustment::summaryText() const
{
    QStringList parts;
    if (const int count = increases())
        parts.append(t(QStringLiteral("stockIncreases"), StockAdjustmentText::increases).arg(count));
    if (const int count = decreases())
        parts.append(t(QStringLiteral("stockDecreases"), StockAdjustmentText::decreases).arg(count));
    return parts.join(QStringLiteral(", "));
}

double StockAdjustment::totalNew() const
{
    double total = 0;
    for (const Row &row : m_rows)
        total += row.newQuantity;
    return total;
}

void StockAdjustment::cancel()
{
    for (Row &row : m_rows)
        row.newQuantity = row.current;
    m_hasEdits = false;
}

StockAdjustment::Outcome StockAdjustment::apply(GodownStockStore &store)
{
    Outcome outcome;
    bool stopped = false;
    try {
        for (int row = 0; row < rowCount(); ++row) {
            if (!isChanged(row))
                continue;
            Row &entry = m_rows[row];
            try {
                store.adjustStock(m_productId, entry.godownId, entry.newQuantity);
                // Settled here too, so the row is right even if the reload below fails.
                entry.current = entry.newQuantity;
                ++outcome.updated;
            } catch (const OperationError &) {
                // The store has logged it and shown its own toast; the other godowns still count.
                ++outcome.failed;
            }
        }
    } catch (const std::exception &error) {
        // Not a failure of one write: the step cannot go on, and the user is told so. What was
        // written stays written, each row in its own transaction.
        qCWarning(lcStores) << "Booking stock adjustments stopped:" << error.what();
        stopped = true;
    }
    m_hasEdits = false;

    if (outcome.updated > 0) {
        outcome.successMessage =
            t(QStringLiteral("stockAdjustUpdated"), StockAdjustmentText::updated).arg(outcome.updated);
        if (!load(m_productId))
            outcome.errorMessages.append(t(QStringLiteral("stockDetailsLoadFailed"), StockAdjustmentText::loadFailed));
    }
    if (outcome.failed > 0)
        outcome.errorMessages.append(
            t(QStringLiteral("stockAdjustUpdateFailed"), StockAdjustmentText::updateFailed).arg(outcome.failed));
    if (stopped)
        outcome.errorMessages.append(t(QStringLiteral("stockAdjustSaveFailed"), StockAdjustmentText::saveFailed));
    return outcome;
}
