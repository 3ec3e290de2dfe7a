// The rows of a plain drop-down of records.
#include "app/ui/ChoiceListModel.h"

// Serves a list of options as rows, with an optional placeholder row before them. firstOptionRow
// is the offset between rows and options that the lookups in both directions apply. setOptions
// rebuilds the hash behind rowOf within the model reset, so rows and lookup change together.
void ChoiceListModel::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    if (m_placeholderShown)
        Q_EMIT dataChanged(index(0), index(0), {Qt::DisplayRole});
}

void ChoiceListModel::setPlaceholderShown(bool shown)
{
    if (shown == m_placeholderShown)
        return;
    beginResetModel();
    m_placeholderShown = shown;
    endResetModel();
}

void ChoiceListModel::setOptions(QList<SearchableSelect::Option> options)
{
    beginResetModel();
    m_options = std::move(options);
    m_rowByValue.clear();
    m_rowByValue.reserve(m_options.size());
    // The hash holds option indexes without the placeholder offset, so showing or hiding that row
    // needs no rebuild. Of options sharing a value, the last one wins.
    for (qsizetype i = 0; i < m_options.size(); ++i)
        m_rowByValue.insert(m_options.at(i).value, int(i));
    endResetModel();
}

int ChoiceListModel::rowOf(qint64 value) const
{
    const auto found = m_rowByValue.constFind(value);
    return value == 0 || found == m_rowByValue.cend() ? 0 : *found + firstOptionRow();
}

qint64 ChoiceListModel::valueAt(int row) const
{
    // Row -1, a combo box's index for no selection, gives a negative option and so the value 0.
    const int option = row - firstOptionRow();
    return option >= 0 && option < m_options.size() ? m_options.at(option).value : 0;
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_options.size()) + firstOptionRow();
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int option = index.row() - firstOptionRow();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return option < 0 ? m_placeholder : m_options.at(option).label;
    case Qt::UserRole: return valueAt(index.row());
    default: return {};
    }
}
