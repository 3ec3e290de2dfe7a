// The products table and its painted actions.
#include "catalogue/ui/ProductListModel.h"

#include "app/Localisation.h"
#include "app/ui/RowActionsDelegate.h"
#include "documents/Formatting.h"


namespace {

// Presents a ProductListing as a Qt table: a table row is an index into the listing's rows(), and
// each entry there is a position in products(). Code that changes the listing through listing()
// must call listingChanged() afterwards, or attached views go on working with the old rows. Cells
// are worked out on request from the product of their row, while the Actions column gives no
// display text because a delegate paints it.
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
    // Views fetch header texts through headerData(), so announcing the change is enough to make
    // them ask again in the new language. Passing this as context ends the connection with the
    // model, which the Localisation instance may outlive.
    connect(&Localisation::instance(), &Localisation::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
}

// A reset makes views drop their current index and selection. A caller that wants to keep the
// current row must note the product's id beforehand and find it again with rowOf().
void ProductListModel::listingChanged()
{
    beginResetModel();
    endResetModel();
}

const Product *ProductListModel::productAt(int row) const
{
    // The screen passes -1 when no row is current; that and a row past the end give null, so
    // callers test the pointer instead of the row.
    if (row < 0 || size_t(row) >= m_listing.rows().size())
        return nullptr;
    return &m_listing.productAt(row);
}

int ProductListModel::rowOf(qint64 productId) const
{
    const auto &rows = m_listing.rows();
    for (size_t row = 0; row < rows.size(); ++row) {
        // rows[row] is a position in products(), not an id. A product that is not among the rows
        // gives -1 even when products() still holds it.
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

// Inverts sortColumn() by trying each column before Actions, so the pairing is written down once.
// For Price, candidates 0 to 3 fail and 4 is returned.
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

RowActionsDelegate *ProductListModel::makeActionsDelegate(QObject *parent)
{
    // The words are passed as functions, so they can be asked for again after a language change.
    return new RowActionsDelegate({{EditAction, editText, RowActionsDelegate::Tone::Primary},
                                   {DeleteAction, deleteText, RowActionsDelegate::Tone::Danger}},
                                  parent);
}
