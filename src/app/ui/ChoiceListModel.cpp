// The rows of a plain drop-down of records.
#include "app/ui/ChoiceListModel.h"

void ChoiceListModel::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    Q_EMIT dataChanged(index(0), index(0), {Qt::DisplayRole});
}

void ChoiceListModel::setOptions(QList<SearchableSelect::Option> options)
{
    beginResetModel();
    m_options = std::move(options);
    m_rowByValue.clear();
    m_rowByValue.reserve(m_options.size());
    for (qsizetype i = 0; i < m_options.size(); ++i)
        m_rowByValue.insert(m_options.at(i).value, int(i) + 1);
    endResetModel();
}

int ChoiceListModel::rowOf(qint64 value) const
{
    return value == 0 ? 0 : m_rowByValue.value(value, 0);
}

qint64 ChoiceListModel::valueAt(int row) const
{
    return row >= 1 && row <= m_options.size() ? m_options.at(row - 1).value : 0;
}

int ChoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_options.size()) + 1;
}

QVariant ChoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() > m_options.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole: return index.row() == 0 ? m_placeholder : m_options.at(index.row() - 1).label;
    case Qt::UserRole: return valueAt(index.row());
    default: return {};
    }
}
