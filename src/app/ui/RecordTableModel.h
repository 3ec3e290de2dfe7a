// The columns a view shows over a store's record list: display texts, sort values, alignment and
// headers taken from the translation lookup, so a change of language relabels an open table.
#pragma once

#include "app/Localisation.h"
#include "app/RecordList.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

template<typename Record>
class RecordTableModel : public QAbstractTableModel
{
public:
    struct Column
    {
        using Value = std::function<QVariant(const Record &)>;

        Column(QString headerKey, QString headerFallback, Value display,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, Value sortValue = {})
            : headerKey(std::move(headerKey)),
              headerFallback(std::move(headerFallback)),
              display(std::move(display)),
              sortValue(std::move(sortValue)),
              alignment(alignment)
        {}

        QString headerKey;      // translation key of the heading
        QString headerFallback; // English heading when no table has the key
        Value display;
        Value sortValue; // the value to sort by, when it differs from what is shown
        Qt::Alignment alignment;
        Value secondLine = {}; // the line under the text (RecordSecondLineRole), for a two-line delegate
    };

    RecordTableModel(RecordList<Record> *records, QList<Column> columns, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_records(records), m_columns(std::move(columns))
    {
        // Every change of the record list is passed on row for row, so a view keeps its scroll
        // position and selection when one record changes.
        connect(records, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(records, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(records, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
        connect(records, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(records, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
        connect(records, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(records, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (!m_columns.isEmpty())
                        Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
                });
        connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
            if (!m_columns.isEmpty())
                Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        });
    }

    RecordList<Record> *recordList() const { return m_records; }
    const Record *recordAt(int row) const { return m_records ? m_records->recordAt(row) : nullptr; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_records ? 0 : m_records->rowCount();
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    // A paged list reads its next page when the view scrolls to the end.
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_records && m_records->canFetchMore({});
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (!parent.isValid() && m_records)
            m_records->fetchMore({});
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const Record *record = index.isValid() ? recordAt(index.row()) : nullptr;
        if (!record || index.column() >= m_columns.size())
            return {};
        const Column &column = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole: return column.display(*record);
        case RecordSortRole: return column.sortValue ? column.sortValue(*record) : column.display(*record);
        case RecordIdRole: return QVariant::fromValue<qint64>(record->id);
        case RecordSecondLineRole: return column.secondLine ? column.secondLine(*record) : QVariant();
        case Qt::TextAlignmentRole: return QVariant::fromValue(column.alignment);
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
            return {};
        const Column &column = m_columns.at(section);
        return t(column.headerKey, column.headerFallback);
    }

private:
    QPointer<RecordList<Record>> m_records;
    QList<Column> m_columns;
};
