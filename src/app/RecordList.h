// The records a store has loaded, as a one-column item model with row-level change signals; the
// views put their columns on top of it (app/ui/RecordTableModel.h), so the store holds records only.
#pragma once

#include <QAbstractListModel>
#include <QList>

enum RecordModelRole {
    RecordIdRole = Qt::UserRole + 1, // the record's database id
    RecordSortRole,                  // the raw value to sort and filter by
    RecordSecondLineRole,            // a smaller line under the cell's text, where a column has one
};

template<typename Record>
class RecordList : public QAbstractListModel
{
public:
    explicit RecordList(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setRecords(QList<Record> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }

    const QList<Record> &records() const { return m_records; }

    // Single-row changes, so that one movement does not reload a list of a hundred thousand rows.
    void replaceRecord(int row, Record record)
    {
        m_records[row] = std::move(record);
        const QModelIndex changed = index(row, 0);
        Q_EMIT dataChanged(changed, changed);
    }

    void insertRecord(int row, Record record)
    {
        beginInsertRows({}, row, row);
        m_records.insert(row, std::move(record));
        endInsertRows();
    }

    void appendRecords(const QList<Record> &records)
    {
        if (records.isEmpty())
            return;
        beginInsertRows({}, int(m_records.size()), int(m_records.size() + records.size() - 1));
        m_records.append(records);
        endInsertRows();
    }

    void removeRecord(int row)
    {
        beginRemoveRows({}, row, row);
        m_records.removeAt(row);
        endRemoveRows();
    }

    const Record *recordAt(int row) const { return row >= 0 && row < m_records.size() ? &m_records.at(row) : nullptr; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const Record *record = index.isValid() ? recordAt(index.row()) : nullptr;
        if (!record || role != RecordIdRole)
            return {};
        return QVariant::fromValue<qint64>(record->id);
    }

private:
    QList<Record> m_records;
};
