// The one place that changes stock rows and writes their history rows, so that every writer —
// stock movements, sales, returns, imports — follows the same conventions.
#pragma once

#include "main/OperationError.h"

#include <QList>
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

// What one godown gives to a sale line.
struct GodownShare
{
    qint64 godownId = 0;
    double quantity = 0;
};

// A sale line asks for more than the godowns hold; the message names the product for the user.
class StockShortage : public OperationError
{
public:
    using OperationError::OperationError;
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

    // Takes a sale line's goods out of the godowns: from the shares above zero, and whatever they
    // leave of the quantity automatically, largest stock first. Every share is booked as a SALE
    // movement and kept against the line, so that an edit, a deletion or a return can put back
    // exactly what was taken.
    // Throws StockShortage when the automatic deduction finds too little.
    static void deductForSaleLine(qint64 saleId, qint64 saleItemId, qint64 productId, const QString &designNo,
                                  double quantity, const QList<GodownShare> &shares);
    // Puts back everything taken for the sale's lines, as IN movements with this reference and notes.
    static void restoreSaleDeductions(qint64 saleId, const QString &referenceType, const QString &notes);

private:
    static void takeForSaleLine(qint64 saleId, qint64 saleItemId, qint64 productId, qint64 godownId, double quantity);
    // Takes `needed` from the godowns holding the product, largest first; `alreadyTaken` is what the
    // line's chosen godowns gave, counted in the figures of a refusal.
    static void autoDeduct(qint64 saleId, qint64 saleItemId, qint64 productId, const QString &designNo, double needed,
                           double alreadyTaken = 0);
};
