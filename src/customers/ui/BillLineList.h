// Bills as a scrolling list of painted lines: the invoice number with its date under it on the
// left, the amount with a note or a tag on the right. One painted row per bill, so a customer with
// hundreds of open bills costs a model row each, not a widget each.
#pragma once

#include <QListView>

struct BillLine
{
    QString title;            // the invoice number
    QString detail;           // the sale date under it; may be empty
    QString amount;           // formatted money, at the right
    QString amountNote;       // under the amount ("of ₹1,200.00"); may be empty
    QString tag;              // a small mark before the amount ("FULL"); may be empty
    bool owed = false;        // the amount is money still owed, drawn red
    bool highlighted = false; // the opening-balance entry, drawn amber
};

class BillLineList : public QListView
{
    Q_OBJECT

public:
    explicit BillLineList(QWidget *parent = nullptr);

    void setLines(QList<BillLine> lines);
    const QList<BillLine> &lines() const;

    // What one line reads as text, in the order painted: "12 · 05 Jan 2025 · ₹500.00 · of ₹800.00".
    // The screen reader hears this, and tests read it.
    QString lineText(int row) const;

    // The list grows with its lines up to this many, then scrolls.
    void setVisibleLines(int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    class Model;
    class Delegate;

    Model *m_model;
    int m_visibleLines = 6;
};
