// A label above any input.
#include "app/ui/FieldBox.h"

#include <QLabel>
#include <QVBoxLayout>

// The label is made without a parent: adding it and the field to the layout makes both children of
// this box, which then deletes them.
FieldBox::FieldBox(const QString &label, QWidget *field, QWidget *parent)
    : QWidget(parent), m_label(new QLabel(label)), m_field(field)
{
    m_label->setObjectName(QStringLiteral("inputLabel"));
    m_label->setIndent(0);
    m_label->setBuddy(field);
    // Giving the focus to the box passes it on to the field.
    setFocusProxy(field);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addWidget(field);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void FieldBox::setLabel(const QString &label)
{
    m_label->setText(label);
}

QString FieldBox::label() const
{
    return m_label->text();
}
