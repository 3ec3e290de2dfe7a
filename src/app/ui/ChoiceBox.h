// A plain drop-down for a short fixed list (companies, categories, godowns), styled like the other
// inputs, with the same chevron as the searchable select.
#pragma once

#include <QComboBox>

class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget *parent = nullptr);

    // The entries: the first is "nothing chosen" with the value 0. The choice is kept when its value
    // is still offered, and no change is announced for the refill.
    void setEntries(const QString &noneText, const QList<QPair<qint64, QString>> &entries);
    qint64 value() const { return currentData().toLongLong(); }
    // Chooses the entry of this value, or "nothing chosen" when none has it.
    void setValue(qint64 value);

protected:
    void paintEvent(QPaintEvent *event) override;
};
