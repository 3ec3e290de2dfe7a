// The counted quantities of one product in every active godown, the differences they make, and
// their booking as adjustments: what the stock-adjustment screen stands on.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class GodownStockStore;

// The English source texts of the screen's messages, in one place; the screen looks them up by
// key, with these as the fallback.
namespace StockAdjustmentText {
inline const QString loadFailed = QStringLiteral("Failed to load stock details");
inline const QString saveFailed = QStringLiteral("Failed to save stock adjustments");
inline const QString updated = QStringLiteral("Updated stock for %1 godown(s)");
inline const QString updateFailed = QStringLiteral("Failed to update %1 godown(s)");
inline const QString increases = QStringLiteral("%1 increase(s)");
inline const QString decreases = QStringLiteral("%1 decrease(s)");
} // namespace StockAdjustmentText

class StockAdjustment
{
public:
    struct Row
    {
        qint64 godownId = 0;
        QString godownName;
        double current = 0;     // as read from the database
        double newQuantity = 0; // as counted; equals current until edited
    };

    // What applying did, and the messages the screen shows for it (none when nothing differed).
    struct Outcome
    {
        int updated = 0;
        int failed = 0;
        QString successMessage;    // empty, or "Updated stock for {n} godown(s)"
        QStringList errorMessages; // in the order to show them
    };

    // Reads every active godown, by name, with the product's quantity in it (0 without a stock
    // row); a deleted godown is left out even when it still holds stock. Every new quantity starts
    // at the current one and the edits are cleared. On a failed read the previous rows stay as they
    // were and false is returned: the caller then shows StockAdjustmentText::loadFailed.
    bool load(qint64 productId);

    qint64 productId() const { return m_productId; }
    const QList<Row> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }

    // The counted quantity of a row (an index into rows()), as a number field takes it: 0 or more,
    // digits grouped the Indian way or not; an empty text counts 0, and text that is not a number
    // (a sign, letters, "1,5") changes nothing. Any other call counts as an edit, even one that
    // restores the current value; a negative or infinite number becomes 0.
    void setNewQuantity(int row, const QString &text);
    void setNewQuantity(int row, double quantity);

    // New minus current, to nine decimals: the dust of binary fractions (a current 0.3 stored as
    // 0.29999999999999993) is no change, neither shown, counted nor written.
    double change(int row) const;
    bool isChanged(int row) const { return change(row) != 0; }
    // "" for no change, "+2" for a gain, "-5" for a loss, without needless decimals.
    QString changeText(int row) const;

    bool hasEdits() const { return m_hasEdits; }
    int increases() const { return rowsChanging(+1); }
    int decreases() const { return rowsChanging(-1); }
    // "2 increase(s), 1 decrease(s)", each count only when not 0; empty when nothing differs.
    QString summaryText() const;
    double totalNew() const;

    // Puts every new quantity back to the current one and clears the edits.
    void cancel();

    // Books every changed row, in table order, as an adjustment to its counted quantity; a row
    // that fails (the store has shown its own toast) does not stop the others. When any succeeded
    // the rows are read again, so a failed row shows what the database holds. The edits are cleared
    // in every case.
    Outcome apply(GodownStockStore &store);

private:
    // How many rows change in the direction of the sign.
    int rowsChanging(int sign) const;

    qint64 m_productId = 0;
    QList<Row> m_rows;
    bool m_hasEdits = false;
};
