// The products table: the listing's rows as the products screen shows them, with an actions column
// whose "Edit" and "Delete" are painted, not made of widgets, so 20,000 rows cost nothing to scroll.
#pragma once

#include "catalogue/ProductListing.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ProductListing m_listing;
};

// Paints "Edit" and "Delete" in a row's actions cell and says which one a click hit.
class ProductActionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Action { None, Edit, Delete };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where each action is drawn inside a cell.
    static QRect actionRect(const QStyleOptionViewItem &option, Action action);
    // The width both actions take in this font.
    static int preferredWidth(const QFont &font);

Q_SIGNALS:
    void actionTriggered(ProductActionsDelegate::Action action, int row);
};
