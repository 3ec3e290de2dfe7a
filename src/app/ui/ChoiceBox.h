// A plain drop-down of records (companies, categories, godowns, products), styled like the other
// inputs, with the same chevron as the searchable select. Its entries are a "nothing chosen" row
// and one row per option, set as a whole in one step, so a list of twenty thousand products costs
// one model reset and opens as quickly as one of three.
#pragma once

#include "app/ui/SearchableSelect.h"

#include <QComboBox>

class ChoiceListModel;

class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget *parent = nullptr);

    // The options after the "nothing chosen" row. The choice is kept when its value is still
    // offered, and no change is announced for the refill.
    void setOptions(QList<SearchableSelect::Option> options);
    // The text of the "nothing chosen" row (value 0).
    void setNoneText(const QString &text);
    // Without the "nothing chosen" row a choice is always made: the first option until another is.
    void setNoneRowShown(bool shown);
    qint64 value() const;
    // Chooses the entry of this value, or "nothing chosen" when none has it.
    void setValue(qint64 value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChoiceListModel *m_choices;
};
