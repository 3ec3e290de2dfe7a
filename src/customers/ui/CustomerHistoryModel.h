// A customer's invoices, newest first, as a two-level list: each sale a row, and under the one sale
// that is open its lines (product, quantity with its unit word, rate, total) and its totals.
#pragma once

#include "sales/InvoiceRecords.h"

#include <QAbstractItemModel>

class CustomerHistoryModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Sale rows: invoice, date, total, status, arrow. Line rows: product, quantity, rate, total.
    enum Column { First, Second, Third, Fourth, Arrow, ColumnCount };
    enum Role {
        SecondLineRole = Qt::UserRole + 1, // the smaller line under a cell's text
        KindRole,                          // RowKind
        StatusRole,                        // a sale's payment status
        OpenRole,                          // whether a sale row is the open one
    };
    enum class RowKind { Sale, LinesHeading, Line, Subtotal, Tax, Discount, Total };
    Q_ENUM(RowKind)

    struct Quantity
    {
        QString text;      // "2 pcs", "5 box", "3 units"
        QString areaLine;  // "(31.50 sq.ft)" for measured stone with an area, else empty
    };
    // A line's quantity as the history writes it: "pcs" for square feet, square metres and slabs,
    // otherwise the unit type in lower case, or "units" without one.
    static Quantity quantity(const SaleItemDetail &line);

    explicit CustomerHistoryModel(QObject *parent = nullptr);

    void setSales(QList<Sale> sales);
    const QList<Sale> &sales() const { return m_sales; }
    // Opens a sale with its lines, closing the one that was open; an empty row closes them all.
    void openSale(int row, QList<SaleItemDetail> lines);
    void closeSale();
    int openRow() const { return m_open; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct DetailRow
    {
        RowKind kind;
        int line = -1;
    };
    QVariant saleData(const Sale &sale, int column, int role) const;
    QVariant detailData(const DetailRow &row, int column, int role) const;

    QList<Sale> m_sales;
    int m_open = -1;
    QList<SaleItemDetail> m_lines;
    QList<DetailRow> m_details;
};
