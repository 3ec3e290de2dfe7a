// The rows of a plain drop-down (QComboBox) of records: a placeholder first, then one row per
// option, each carrying its id. Set as a whole in one step, so a list of twenty thousand products
// costs one model reset, not twenty thousand insertions with their signals.
#pragma once

#include "app/ui/SearchableSelect.h"

#include <QAbstractListModel>

class ChoiceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setPlaceholder(const QString &placeholder);
    // A list where a choice is required has no placeholder row; its first option is row 0.
    void setPlaceholderShown(bool shown);
    bool isPlaceholderShown() const { return m_placeholderShown; }
    void setOptions(QList<SearchableSelect::Option> options);
    const QList<SearchableSelect::Option> &options() const { return m_options; }

    // The row of the option with this id; 0 (the placeholder, or the first option when there is no
    // placeholder row) when there is none.
    int rowOf(qint64 value) const;
    // The id of the option in the row; 0 for the placeholder.
    qint64 valueAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    int firstOptionRow() const { return m_placeholderShown ? 1 : 0; }

    QString m_placeholder;
    bool m_placeholderShown = true;
    QList<SearchableSelect::Option> m_options;
    QHash<qint64, int> m_rowByValue;
};
