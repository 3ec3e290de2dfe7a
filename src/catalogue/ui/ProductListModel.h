// The products table: the listing's rows as the products screen shows them, with an actions column
// whose "Edit" and "Delete" are painted by a RowActionsDelegate.
#pragma once

#include "catalogue/ProductListing.h"

#include <QAbstractTableModel>

class RowActionsDelegate;

class ProductListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DesignNo, Size, QuantityPerBox, Company, Price, Actions, ColumnCount };

    explicit ProductListModel(QObject *parent = nullptr);

    ProductListing &listing() { return m_listing; }
    // After the listing changed (products, search or sort): the rows are read again.
    void listingChanged();
    const Product *productAt(int row) const;
    // The row showing the product, or -1.
    int rowOf(qint64 productId) const;
    // The listing column a table column sorts, or none for the actions.
    static std::optional<ProductListing::Column> sortColumn(int column);
    static int tableColumn(ProductListing::Column column);
    // The row actions: "Edit" and "Delete".
    enum RowAction { EditAction, DeleteAction };
    static RowActionsDelegate *makeActionsDelegate(QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ProductListing m_listing;
};
