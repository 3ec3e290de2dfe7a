// The stock rows of one company or one godown as the stock screen's table shows them.
#include "catalogue/ui/RecordStockModel.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "documents/Formatting.h"

// Keeps a record's stock rows whole and shows the part of them that the two filters let through.
// setRows() and setFilter() both run select() inside a model reset and then emit shownChanged(),
// so a listener reads a count and quantity that already fit the new rows. The column list is fixed
// at construction, and data() and headerData() look up the same list, so a new Column value needs
// a case in both.
RecordStockModel::RecordStockModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
    // Header words are looked up on every headerData() call, so a new language only needs the view
    // to ask again.
    connect(&Localisation::instance(), &Localisation::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); });
}

void RecordStockModel::setRows(QList<StockEntry> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Must run before endResetModel(): m_shown still holds indexes into the old rows, and a
    // shorter list would leave some of them out of range.
    select();
    endResetModel();
    Q_EMIT shownChanged();
}

void RecordStockModel::setFilter(const QString &designNo, const QString &size)
{
    // A reset makes an attached view drop its selection and current row, so unchanged filters
    // leave early.
    if (designNo == m_designNo && size == m_size)
        return;
    beginResetModel();
    m_designNo = designNo;
    m_size = size;
    select();
    endResetModel();
    Q_EMIT shownChanged();
}

bool RecordStockModel::matches(const StockEntry &entry) const
{
    // A row without a size has nothing a size filter could be part of.
    return (m_designNo.isEmpty() || entry.productName.contains(m_designNo, Qt::CaseInsensitive))
           && (m_size.isEmpty() || entry.productSize.contains(m_size, Qt::CaseInsensitive));
}

void RecordStockModel::select()
{
    // An index over the rows, so a keystroke in a filter costs one pass and no copies.
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    // Summed afresh with the index, so the two cannot drift apart. With quantities 5, 2 and 7 and
    // a filter that the middle row fails, m_shown becomes {0, 2} and the quantity 12.
    m_shownQuantity = 0;
    for (int index = 0; index < m_rows.size(); ++index) {
        const StockEntry &entry = m_rows.at(index);
        if (matches(entry)) {
            m_shown.append(index);
            m_shownQuantity += entry.quantity;
        }
    }
}

const StockEntry *RecordStockModel::shownEntry(int row) const
{
    // `row` counts shown rows, and m_shown turns it into a place in m_rows. The pointer goes into
    // m_rows, so it must not be kept past the next setRows().
    return row >= 0 && row < m_shown.size() ? &m_rows.at(m_shown.at(row)) : nullptr;
}

int RecordStockModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent answers 0.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int RecordStockModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordStockModel::data(const QModelIndex &index, int role) const
{
    const StockEntry *entry = index.isValid() ? shownEntry(index.row()) : nullptr;
    // shownEntry() has checked the row; the column is checked here before m_columns is read.
    if (!entry || index.column() >= m_columns.size())
        return {};
    const Column column = m_columns.at(index.column());
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(column == Column::Quantity ? Qt::AlignRight | Qt::AlignVCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Column::ProductName: return entry->productName;
    case Column::Size: return entry->productSize.isEmpty() ? QStringLiteral("-") : entry->productSize;
    case Column::Godown: return entry->godownName;
    case Column::Quantity: return NumberText::plain(entry->quantity);
    case Column::LastUpdated: return Formatting::screenTimestamp(entry->updatedAt);
    }
    return {};
}

QVariant RecordStockModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const Column column = m_columns.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column == Column::Quantity ? Qt::AlignRight | Qt::AlignVCenter
                                                              : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Column::ProductName: return t(QStringLiteral("productName"), QStringLiteral("Product Name"));
    case Column::Size: return t(QStringLiteral("size"), QStringLiteral("Size"));
    case Column::Godown: return t(QStringLiteral("godown"), QStringLiteral("Godown"));
    case Column::Quantity: return t(QStringLiteral("quantity"), QStringLiteral("Quantity"));
    case Column::LastUpdated: return t(QStringLiteral("updatedAt"), QStringLiteral("Last Updated"));
    }
    return {};
}
