// A table model over a list of records, for the views' table views and their sort/filter proxies.
// Columns are described once by the store; a refresh replaces the whole list in one reset.
#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <functional>

enum RecordModelRole {
    RecordIdRole = Qt::UserRole + 1, // the record's database id
    RecordSortRole,                  // the raw value to sort and filter by
};

template <typename Record>
class RecordTableModel : public QAbstractTableModel
{
public:
    struct Column
    {
        using Value = std::function<QVariant(const Record &)>;

        Column(QString header, Value display, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
               Value sortValue = {})
            : header(std::move(header)), display(std::move(display)), sortValue(std::move(sortValue)),
              alignment(alignment)
        {
        }

        QString header;
        Value display;
        Value sortValue; // the value to sort by, when it differs from what is shown
        Qt::Alignment alignment;
    };

    explicit RecordTableModel(QList<Column> columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns))
    {
    }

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
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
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

    const Record *recordAt(int row) const
    {
        return row >= 0 && row < m_records.size() ? &m_records.at(row) : nullptr;
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_records.size());
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const Record *record = index.isValid() ? recordAt(index.row()) : nullptr;
        if (!record || index.column() >= m_columns.size())
            return {};
        const Column &column = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return column.display(*record);
        case RecordSortRole:
            return column.sortValue ? column.sortValue(*record) : column.display(*record);
        case RecordIdRole:
            return QVariant::fromValue<qint64>(record->id);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
            return {};
        return m_columns.at(section).header;
    }

private:
    QList<Column> m_columns;
    QList<Record> m_records;
};
