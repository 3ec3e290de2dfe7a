// The stock-adjustment screen: products found on the left; on the right, the chosen product's
// quantity in every active godown, typed over with what was counted, and booked as adjustments.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductSearch.h"
#include "catalogue/ProductStore.h"
#include "catalogue/StockAdjustment.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>

#include <vector>

class Button;
class Card;
class ChoiceBox;
class LabelledInput;
class QFrame;
class QLabel;
class QListView;
class QStackedWidget;
class QTableView;
class ViewHeader;

// The products that match the search and the size, as two-line rows of the left list.
class AdjustProductModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { SecondLineRole = Qt::UserRole + 1, ProductIdRole };

    using QAbstractListModel::QAbstractListModel;

    void setProducts(const QList<Product> &products);
    // A product matches when the search is part of its design number or company name (ignoring
    // case) and, with a size chosen, its size is exactly that size.
    void setFilter(const QString &search, const QString &size);
    const Product *productAt(int row) const;
    int rowOf(qint64 productId) const;
    // The distinct non-empty sizes in the order they first occur in the product list.
    QStringList sizes() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void rebuild();

    QList<Product> m_products;
    ProductSearch m_search;
    QString m_size;
    std::vector<int> m_rows;
};

// The counted quantities of the chosen product, one row per active godown.
class AdjustGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Godown, Current, NewStock, Change, ColumnCount };

    explicit AdjustGridModel(StockAdjustment &adjustment, QObject *parent = nullptr);

    // After the adjustment was loaded, cancelled or applied.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void edited();

private:
    StockAdjustment &m_adjustment;
};

class StockAdjustView : public DataView
{
    Q_OBJECT

public:
    explicit StockAdjustView(const ViewContext &context, QWidget *parent = nullptr);
    ~StockAdjustView() override;

    LabelledInput *searchInput() const { return m_search; }
    ChoiceBox *sizeBox() const { return m_size; }
    QListView *productList() const { return m_list; }
    AdjustProductModel *productModel() const { return m_productModel; }
    QLabel *foundLabel() const { return m_found; }
    Card *detailsCard() const { return m_details; }
    QTableView *grid() const { return m_grid; }
    AdjustGridModel *gridModel() const { return m_gridModel; }
    QFrame *unsavedBar() const { return m_unsavedBar; }
    QLabel *unsavedSummary() const { return m_unsavedSummary; }
    QLabel *totalLabel() const { return m_total; }
    Button *cancelButton() const { return m_cancel; }
    Button *updateButton() const { return m_update; }
    const StockAdjustment &adjustment() const { return m_adjustment; }

    // Chooses the product of a row of the list and reads its godowns.
    void selectRow(int row);
    void updateStock();
    void cancelEdits();

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Side by side on a wide screen, one above the other when large text leaves too little room.
    void placeCards();

    void filterChanged();
    void loadSelected();
    void showDetails();
    void editsChanged();

    ViewContext m_context;
    ProductStore m_products;
    GodownStockStore m_stock;
    StockAdjustment m_adjustment;
    qint64 m_selected = 0;
    bool m_saving = false;

    ViewHeader *m_header;
    Card *m_productsCard;
    class QBoxLayout *m_columns = nullptr;
    LabelledInput *m_search;
    ChoiceBox *m_size;
    QWidget *m_sizeBox;
    QListView *m_list;
    AdjustProductModel *m_productModel;
    QLabel *m_noProducts;
    QLabel *m_found;
    Card *m_details;
    QStackedWidget *m_detailPages;
    QLabel *m_nothingTitle;
    QLabel *m_nothingHint;
    QLabel *m_design;
    QLabel *m_facts;
    QLabel *m_totalCaption;
    QLabel *m_total;
    QTableView *m_grid;
    AdjustGridModel *m_gridModel;
    QFrame *m_unsavedBar;
    QLabel *m_unsavedTitle;
    QLabel *m_unsavedSummary;
    Button *m_cancel;
    Button *m_update;
};
