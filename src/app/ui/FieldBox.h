// A label above any input (a select, a drop-down, a text area), laid out like LabelledInput.
#pragma once

#include <QWidget>

class QLabel;

class FieldBox : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of `field`; the label's buddy is the field, so Alt+mnemonic and screen
    // readers find it.
    FieldBox(const QString &label, QWidget *field, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const;
    QWidget *field() const { return m_field; }
    QLabel *labelWidget() const { return m_label; }

private:
    QLabel *m_label;
    QWidget *m_field;
};
