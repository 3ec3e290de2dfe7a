// The products table and its painted actions.
#include "catalogue/ui/ProductListModel.h"

#include "app/Localisation.h"
#include "app/ui/ThemeManager.h"
#include "documents/Formatting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QString dashIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString editText()
{
    return t(QStringLiteral("edit"), QStringLiteral("Edit"));
}

QString deleteText()
{
    return t(QStringLiteral("delete"), QStringLiteral("Delete"));
}

} // namespace

ProductListModel::ProductListModel(QObject *parent) : QAbstractTableModel(parent)
{
    connect(&Localisation::instance(), &Localisation::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
}

void ProductListModel::listingChanged()
{
    beginResetModel();
    endResetModel();
}

const Product *ProductListModel::productAt(int row) const
{
    if (row < 0 || size_t(row) >= m_listing.rows().size())
        return nullptr;
    return &m_listing.productAt(row);
}

int ProductListModel::rowOf(qint64 productId) const
{
    const auto &rows = m_listing.rows();
    for (size_t row = 0; row < rows.size(); ++row) {
        if (m_listing.products().at(rows[row]).id == productId)
            return int(row);
    }
    return -1;
}

std::optional<ProductListing::Column> ProductListModel::sortColumn(int column)
{
    switch (column) {
    case DesignNo: return ProductListing::Column::DesignNo;
    case Size: return ProductListing::Column::Size;
    case QuantityPerBox: return ProductListing::Column::QuantityPerBox;
    case Company: return ProductListing::Column::Company;
    case Price: return ProductListing::Column::Price;
    default: return std::nullopt;
    }
}

int ProductListModel::tableColumn(ProductListing::Column column)
{
    for (int candidate = 0; candidate < Actions; ++candidate) {
        if (sortColumn(candidate) == column)
            return candidate;
    }
    return DesignNo;
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_listing.rows().size());
}

int ProductListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    const Product *product = index.isValid() ? productAt(index.row()) : nullptr;
    if (!product)
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == QuantityPerBox || index.column() == Price;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::UserRole)
        return QVariant::fromValue<qint64>(product->id);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case DesignNo: return product->designNo;
    case Size: return dashIfEmpty(product->size);
    case QuantityPerBox: return product->quantityPerBox;
    case Company: return dashIfEmpty(product->companyName);
    case Price: return Formatting::formatCurrency(product->price);
    case Actions:
        return role == Qt::ToolTipRole ? QStringLiteral("%1 (Enter) · %2 (Delete)").arg(editText(), deleteText())
                                       : QVariant();
    default: return {};
    }
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) {
        const bool number = section == QuantityPerBox || section == Price;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DesignNo: return t(QStringLiteral("designNo"), QStringLiteral("Design No / Name"));
    case Size: return t(QStringLiteral("size"), QStringLiteral("Size"));
    case QuantityPerBox: return t(QStringLiteral("qtyPerBox"), QStringLiteral("Qty/Box"));
    case Company: return t(QStringLiteral("company"), QStringLiteral("Company"));
    case Price: return t(QStringLiteral("price"), QStringLiteral("Price"));
    case Actions: return t(QStringLiteral("actions"), QStringLiteral("Actions"));
    default: return {};
    }
}

QRect ProductActionsDelegate::actionRect(const QStyleOptionViewItem &option, Action action)
{
    QFont bold = option.font;
    bold.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(bold);
    const int gap = metrics.height() / 2;
    const int editWidth = metrics.horizontalAdvance(editText()) + gap;
    const int deleteWidth = metrics.horizontalAdvance(deleteText()) + gap;
    const QRect cell = option.rect.adjusted(gap / 2, 0, -gap / 2, 0);
    if (action == Action::Edit)
        return QRect(cell.left(), cell.top(), editWidth, cell.height());
    return QRect(cell.left() + editWidth + gap, cell.top(), deleteWidth, cell.height());
}

void ProductActionsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const Theme &theme = ThemeManager::instance().theme();
    painter->save();
    QFont font = option.font;
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    painter->setPen(theme.primary);
    painter->drawText(actionRect(option, Action::Edit), Qt::AlignCenter, editText());
    painter->setPen(theme.danger);
    painter->drawText(actionRect(option, Action::Delete), Qt::AlignCenter, deleteText());
    painter->restore();
}

int ProductActionsDelegate::preferredWidth(const QFont &font)
{
    QStyleOptionViewItem cell;
    cell.font = font;
    cell.rect = QRect(0, 0, 10000, QFontMetrics(font).height());
    return actionRect(cell, Action::Delete).right() + QFontMetrics(font).height() / 2;
}

QSize ProductActionsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(preferredWidth(option.font));
    return size;
}

bool ProductActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            if (actionRect(option, Action::Edit).contains(at)) {
                Q_EMIT actionTriggered(Action::Edit, index.row());
                return true;
            }
            if (actionRect(option, Action::Delete).contains(at)) {
                Q_EMIT actionTriggered(Action::Delete, index.row());
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
