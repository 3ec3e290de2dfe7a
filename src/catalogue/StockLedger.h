// The one place that changes stock rows and writes their history rows, so that every writer —
// stock movements, sales, returns, imports — follows the same conventions.
#pragma once

#include <QString>

#include <optional>

namespace StockType {
inline const QString in = QStringLiteral("IN");
inline const QString out = QStringLiteral("OUT");
inline const QString transfer = QStringLiteral("TRANSFER");
inline const QString sale = QStringLiteral("SALE");
inline const QString adjustment = QStringLiteral("ADJUSTMENT");
} // namespace StockType

struct StockHistoryRow
{
    qint64 productId = 0;
    qint64 godownId = 0;
    double quantity = 0; // signed: negative for goods leaving the godown
    QString transactionType;
    QString referenceType; // null when none
    std::optional<qint64> referenceId;
    QString notes; // empty is stored as null
};

class StockLedger
{
public:
    // Stock is kept in real numbers, so sums of fractions can fall a hair short of what the eye
    // sees (0.7 − 0.4 is 0.29999999999999993); a shortfall below this is arithmetic, not a lack of goods.
    static constexpr double quantityTolerance = 1e-9;
    static bool covers(double available, double needed) { return available + quantityTolerance >= needed; }

    // Adds a signed quantity to the product's row in the godown, creating the row when missing.
    static void addQuantity(qint64 productId, qint64 godownId, double quantity);
    // Sets the row to a counted quantity, creating it when missing.
    static void setQuantity(qint64 productId, qint64 godownId, double quantity);
    static void record(const StockHistoryRow &row);
    // The quantity of the product in the godown; none when there is no row.
    static std::optional<double> quantityIn(qint64 productId, qint64 godownId);
};
