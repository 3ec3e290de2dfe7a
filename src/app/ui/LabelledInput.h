// A one-line text field with an optional label above it and an error message below it.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

class LabelledInput : public QWidget
{
    Q_OBJECT

public:
    explicit LabelledInput(QWidget *parent = nullptr);
    explicit LabelledInput(const QString &label, QWidget *parent = nullptr);

    // An empty label hides the label row.
    QString label() const;
    void setLabel(const QString &label);

    QString text() const;
    void setText(const QString &text);
    void setPlaceholderText(const QString &placeholder);

    // A non-empty error turns the field's border red and shows the message under it; an empty
    // one clears both.
    QString error() const { return m_errorText; }
    bool hasError() const { return !m_errorText.isEmpty(); }
    void setError(const QString &error);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QLabel *labelWidget() const { return m_label; }
    QLabel *errorLabel() const { return m_error; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void returnPressed();

private:
    QLabel *m_label;
    QLineEdit *m_lineEdit;
    QLabel *m_error;
    QString m_errorText;
};
