// A plain drop-down (a QComboBox) in the look of the other fields, with the chevron of the
// searchable select. Sized by the layout rather than by its entries, and opening a list of a dozen
// rows, so that one over twenty thousand entries is as quick as one over three.
#pragma once

#include <QComboBox>

class Chevron;

class ChoiceBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ChoiceBox(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeChevron();

    Chevron *m_chevron;
};
