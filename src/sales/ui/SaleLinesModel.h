// The lines of the sale being made, as the new-sale screen lists them: number, product (its size
// and company under the name), godowns with what each gives, quantity, price, total and "Remove".
#pragma once

#include "sales/SaleLine.h"

#include <QAbstractTableModel>

class RowActionsDelegate;

class SaleLinesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Number, Product, Godowns, Quantity, Price, Total, Actions, ColumnCount };
    enum { RemoveAction };
    enum Role { SecondLineRole = Qt::UserRole + 1 };

    explicit SaleLinesModel(QObject *parent = nullptr);

    void setLines(const QList<SaleLine> &lines);
    const QList<SaleLine> &lines() const { return m_lines; }

    static RowActionsDelegate *makeActionsDelegate(QObject *parent);
    // "Main: 4, Yard: 2".
    static QString godownText(const SaleLine &line);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<SaleLine> m_lines;
};
