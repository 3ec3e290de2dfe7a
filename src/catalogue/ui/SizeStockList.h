// The stock of one size as a scrolling list of blocks, one per product: its design number, its
// total and a line per godown. One painted row per product, so a size held by a thousand products
// costs a thousand model rows, not a thousand widgets.
#pragma once

#include "catalogue/StockBySize.h"

#include <QListView>

class SizeStockList : public QListView
{
    Q_OBJECT

public:
    explicit SizeStockList(QWidget *parent = nullptr);

    void setGroups(QList<SizeStockGroup> groups);
    const QList<SizeStockGroup> &groups() const;

    // What one block reads as text, in the order painted: "D-101 · Total: 30 · Main 12 · Yard 18".
    // The screen reader hears this, and tests read it.
    QString blockText(int row) const;

private:
    class Model;
    class Delegate;

    Model *m_model;
};
