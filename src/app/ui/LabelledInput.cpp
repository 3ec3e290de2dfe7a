// A one-line text field with an optional label above it and an error message below it.
#include "app/ui/LabelledInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

LabelledInput::LabelledInput(QWidget *parent) : LabelledInput(QString(), parent) {}

LabelledInput::~LabelledInput()
{
    // The field is torn down after this object: losing the focus on the way out must not reach
    // the checks that read this object's text.
    m_lineEdit->blockSignals(true);
}

LabelledInput::LabelledInput(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_lineEdit(new QLineEdit(this)), m_error(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("inputLabel"));
    m_lineEdit->setObjectName(QStringLiteral("inputField"));
    m_error->setObjectName(QStringLiteral("inputError"));
    m_lineEdit->setProperty("error", false);

    // The buddy lets a mnemonic in the label (&Name) jump to the field and tells screen readers
    // what the field is for.
    m_label->setBuddy(m_lineEdit);
    // Styled labels otherwise indent their text, which would no longer line up with the field.
    m_label->setIndent(0);
    m_error->setIndent(0);
    m_label->setVisible(!label.isEmpty());
    m_error->setWordWrap(true);
    m_error->setVisible(false);
    setFocusProxy(m_lineEdit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The gaps are margins of the labels in the style sheet, so they follow the base font size.
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_error);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &LabelledInput::textChanged);
    connect(m_lineEdit, &QLineEdit::textEdited, this, &LabelledInput::textEdited);
    connect(m_lineEdit, &QLineEdit::returnPressed, this, &LabelledInput::returnPressed);
}

QString LabelledInput::label() const
{
    return m_label->text();
}

void LabelledInput::setLabel(const QString &label)
{
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
}

QString LabelledInput::text() const
{
    return m_lineEdit->text();
}

void LabelledInput::setText(const QString &text)
{
    m_lineEdit->setText(text);
}

void LabelledInput::setPlaceholderText(const QString &placeholder)
{
    m_lineEdit->setPlaceholderText(placeholder);
}

void LabelledInput::setError(const QString &error)
{
    if (error == m_errorText)
        return;
    m_errorText = error;
    showError();
}

void LabelledInput::setProblem(const QString &problem)
{
    if (problem == m_problemText)
        return;
    m_problemText = problem;
    showError();
}

void LabelledInput::showError()
{
    const QString shown = shownError();
    const bool marked = m_lineEdit->property("error").toBool();
    m_error->setText(shown);
    m_error->setVisible(!shown.isEmpty());
    if (marked != !shown.isEmpty()) {
        m_lineEdit->setProperty("error", !shown.isEmpty());
        m_lineEdit->style()->unpolish(m_lineEdit);
        m_lineEdit->style()->polish(m_lineEdit);
        m_lineEdit->update();
    }
}
