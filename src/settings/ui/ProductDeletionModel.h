// The products offered for removal: those of the chosen size (or all), with a check column and
// the set of products ticked. The set only ever holds products that are shown: choosing another
// size empties it.
#pragma once

#include "catalogue/CatalogueRecords.h"

#include <QAbstractTableModel>
#include <QSet>

class ProductDeletionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Check, DesignNo, Size, Company, Category, ColumnCount };

    explicit ProductDeletionModel(QObject *parent = nullptr);

    // The active products, in the order they are listed; shows all sizes, nothing ticked.
    void setProducts(const QList<Product> &products);
    // The distinct non-empty sizes, in the order they first occur.
    const QStringList &sizes() const { return m_sizes; }
    // Shows the products of one size, or all for an empty size; empties the ticked set.
    void setSizeFilter(const QString &size);
    QString sizeFilter() const { return m_sizeFilter; }

    int shownCount() const { return int(m_shown.size()); }
    const Product &productAt(int row) const { return m_products.at(m_shown.at(row)); }

    bool isTicked(int row) const;
    void toggle(int row);
    void tickAllShown();
    void clearTicks();
    int tickedCount() const { return int(m_ticked.size()); }
    // The ticked products' ids, in the order they are shown.
    QList<qint64> tickedIds() const;
    // True when every shown product is ticked and some are shown: the header's box is then ticked.
    bool allShownTicked() const { return !m_shown.isEmpty() && m_ticked.size() == m_shown.size(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // After the language or the theme changed.
    void relabel();

Q_SIGNALS:
    void ticksChanged();

private:
    void ticksReplaced();

    QList<Product> m_products;
    QList<int> m_shown; // rows of m_products
    QStringList m_sizes;
    QString m_sizeFilter;
    QSet<qint64> m_ticked;
};
