// The stock rows of one company or one godown as the stock screen's table shows them: filtered by
// part of the design number and of the size, with the count and the quantity of what is shown.
#pragma once

#include "catalogue/CatalogueRecords.h"

#include <QAbstractTableModel>
#include <QList>

class RecordStockModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Column { ProductName, Size, Godown, Quantity, LastUpdated };

    explicit RecordStockModel(QList<Column> columns, QObject *parent = nullptr);

    // The record's rows in the stock list's order; the filters stay as they are.
    void setRows(QList<StockEntry> rows);
    // Parts of the design number and of the size, ignoring case; empty matches every row.
    void setFilter(const QString &designNo, const QString &size);

    int shownCount() const { return int(m_shown.size()); }
    double shownQuantity() const { return m_shownQuantity; }
    const StockEntry *shownEntry(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The shown rows changed: their count and quantity are to be read again.
    void shownChanged();

private:
    bool matches(const StockEntry &entry) const;
    void select();

    QList<Column> m_columns;
    QList<StockEntry> m_rows;
    QList<int> m_shown; // indexes into m_rows
    double m_shownQuantity = 0;
    QString m_designNo;
    QString m_size;
};
