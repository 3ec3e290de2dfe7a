// The table of the product removal dialog.
#include "settings/ui/ProductDeletionModel.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/ThemeManager.h"

#include <QColor>

namespace {

// Serves a table of products that can be narrowed to one size and ticked row by row. The full list
// stays in m_products, m_shown maps each visible row to a position in it, and ticks are kept by
// product id. Replacing the list or changing the filter resets the model and empties the ticks, so
// the ticked set stays within the visible rows. Changes to the ticks are announced for the cells,
// for the header box and through ticksChanged.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

ProductDeletionModel::ProductDeletionModel(QObject *parent) : QAbstractTableModel(parent) {}

void ProductDeletionModel::setProducts(const QList<Product> &products)
{
    beginResetModel();
    m_products = products;
    m_sizes.clear();
    // The set answers whether a size was met before, while the list keeps the order: sizes M,
    // none, L, M give M, L.
    QSet<QString> seen;
    for (const Product &product : std::as_const(m_products)) {
        if (!product.size.isEmpty() && !seen.contains(product.size)) {
            seen.insert(product.size);
            m_sizes.append(product.size);
        }
    }
    m_sizeFilter.clear();
    m_shown.clear();
    m_shown.reserve(m_products.size());
    for (int row = 0; row < m_products.size(); ++row)
        m_shown.append(row);
    m_ticked.clear();
    endResetModel();
    // Sent after endResetModel, so that receivers already see the new rows and the empty set.
    ticksReplaced();
}

// Rebuilds the row map by exact comparison. For products sized A, B, A the filter A leaves m_shown
// as 0, 2, so view row 1 is product 2. Products without a size appear only under the empty filter.
void ProductDeletionModel::setSizeFilter(const QString &size)
{
    beginResetModel();
    m_sizeFilter = size;
    m_shown.clear();
    for (int row = 0; row < m_products.size(); ++row) {
        if (size.isEmpty() || m_products.at(row).size == size)
            m_shown.append(row);
    }
    m_ticked.clear();
    endResetModel();
    ticksReplaced();
}

bool ProductDeletionModel::isTicked(int row) const
{
    // The range is tested first because productAt does not check the row itself.
    return row >= 0 && row < m_shown.size() && m_ticked.contains(productAt(row).id);
}

void ProductDeletionModel::toggle(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const qint64 id = productAt(row).id;
    // QSet::remove tells whether the id was present, so one call both unticks a ticked product and
    // detects one that must be ticked.
    if (!m_ticked.remove(id))
        m_ticked.insert(id);
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::CheckStateRole, Qt::BackgroundRole});
    // A single tick can complete or break the state in which all rows are ticked, so the header
    // box is refreshed too.
    Q_EMIT headerDataChanged(Qt::Horizontal, Check, Check);
    Q_EMIT ticksChanged();
}

void ProductDeletionModel::tickAllShown()
{
    // allShownTicked compares only the sizes of the two collections, which relies on the set
    // holding shown ids and on ids being unique.
    m_ticked.clear();
    for (int row = 0; row < m_shown.size(); ++row)
        m_ticked.insert(productAt(row).id);
    ticksReplaced();
}

void ProductDeletionModel::clearTicks()
{
    m_ticked.clear();
    ticksReplaced();
}

void ProductDeletionModel::ticksReplaced()
{
    // Without rows the last index would be row -1, so the cell signal is skipped; the header and
    // the listeners are still told.
    if (!m_shown.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_shown.size()) - 1, ColumnCount - 1),
                           {Qt::CheckStateRole, Qt::BackgroundRole});
    Q_EMIT headerDataChanged(Qt::Horizontal, Check, Check);
    Q_EMIT ticksChanged();
}

QList<qint64> ProductDeletionModel::tickedIds() const
{
    QList<qint64> ids;
    ids.reserve(m_ticked.size());
    // Walks the visible rows rather than the set, since a QSet has no defined order.
    for (int row = 0; row < m_shown.size(); ++row) {
        const qint64 id = productAt(row).id;
        if (m_ticked.contains(id))
            ids.append(id);
    }
    return ids;
}

int ProductDeletionModel::rowCount(const QModelIndex &parent) const
{
    // Rows exist only under the invalid root index; a table cell has no children.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int ProductDeletionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductDeletionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const Product &product = productAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case DesignNo: return product.designNo;
        case Size: return orDash(product.size);
        case Company: return orDash(product.companyName);
        case Category: return orDash(product.categoryName);
        default: return {};
        }
    case Qt::CheckStateRole:
        if (index.column() == Check)
            return m_ticked.contains(product.id) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        if (m_ticked.contains(product.id)) {
            // Ticked rows are tinted with the colour of the danger they are in.
            const Theme &theme = ThemeManager::instance().theme();
            QColor tint = theme.danger;
            tint.setAlphaF(theme.isDark ? 0.25f : 0.12f);
            return tint;
        }
        return {};
    // The check column has no display text, so the design number tells assistive tools which
    // product the box belongs to.
    case Qt::AccessibleTextRole:
        if (index.column() == Check)
            return product.designNo;
        return {};
    default: return {};
    }
}

QVariant ProductDeletionModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::CheckStateRole && section == Check)
        return allShownTicked() ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DesignNo: return t(QStringLiteral("designNumber"), QStringLiteral("Design No"));
    case Size: return t(QStringLiteral("size"), QStringLiteral("Size"));
    case Company: return t(QStringLiteral("company"), QStringLiteral("Company"));
    case Category: return t(QStringLiteral("category"), QStringLiteral("Category"));
    default: return {};
    }
}

Qt::ItemFlags ProductDeletionModel::flags(const QModelIndex &index) const
{
    // Not user-checkable: a press anywhere on the row ticks it, the box included, through the view.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Labels and tints are looked up anew on each request, so announcing the change is enough. Cell
// texts are product data and need no refresh, hence only the background role.
void ProductDeletionModel::relabel()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_shown.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_shown.size()) - 1, ColumnCount - 1), {Qt::BackgroundRole});
}
