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
    ~LabelledInput() override;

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
    // What the field's own rule finds wrong with the typed text (a number field's "Only digits
    // here"). It shows before the form's error and stays until the text is mended, whatever the
    // form clears on a keystroke.
    QString problem() const { return m_problemText; }
    void setProblem(const QString &problem);
    // What is shown under the field: the problem, else the form's error.
    QString shownError() const { return m_problemText.isEmpty() ? m_errorText : m_problemText; }

    QLineEdit *lineEdit() const { return m_lineEdit; }
    QLabel *labelWidget() const { return m_label; }
    QLabel *errorLabel() const { return m_error; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void returnPressed();

private:
    void showError();

    QLabel *m_label;
    QLineEdit *m_lineEdit;
    QLabel *m_error;
    QString m_errorText;
    QString m_problemText;
};
