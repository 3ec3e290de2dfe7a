/*
 * Builds the shared frame of a dialog that edits one value, and leaves storing and wording to a
 * subclass. The subclass calls openWith(), which fills the field, has retranslate() set the texts,
 * shows the dialog and selects the value. From then on Enter in the field or the Save button leads
 * to save(), while Cancel and the close handler lead to cancel().
 */
#include "app/ui/OneFieldDialog.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

OneFieldDialog::OneFieldDialog(QWidget *window)
    : ModalDialog(window),
      m_subject(new QLabel),
      m_input(new LabelledInput),
      m_hint(new QLabel),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_save(new Button(QString(), Button::Variant::Primary))
{
    setDialogSize(Size::Small);
    m_subject->setTextFormat(Qt::PlainText);
    m_subject->setWordWrap(true);
    m_hint->setObjectName(QStringLiteral("mutedText"));
    m_hint->setWordWrap(true);
    m_save->setDefault(true);
    m_save->setToolTip(QStringLiteral("Enter"));
    m_cancel->setToolTip(QStringLiteral("Esc"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeManager::instance().theme().px(0.75));
    layout->addWidget(m_subject);
    layout->addWidget(m_input);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);
    // Qt needs both widgets of a tab pair in the same window, so this waits until the layouts have
    // placed them under body().
    setTabOrder(m_input->lineEdit(), m_cancel);
    setTabOrder(m_cancel, m_save);

    connect(m_input, &LabelledInput::textEdited, this, [this] { m_input->setError(QString()); });
    connect(m_input, &LabelledInput::returnPressed, this, [this] { save(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    setCloseHandler([this] { cancel(); });
    // The buttons are built without text and retranslate() is pure virtual, so it cannot be called
    // from this constructor. The connection reaches the subclass's version later.
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] { retranslate(); });
}

void OneFieldDialog::openWith(const QString &value)
{
    m_input->setText(value);
    m_input->setError(QString());
    retranslate();
    ModalDialog::open();
    m_input->lineEdit()->setFocus(Qt::OtherFocusReason);
    // With the old value selected, the first key typed replaces it.
    m_input->lineEdit()->selectAll();
}

void OneFieldDialog::cancel()
{
    hide();
    // Emptied on closing, so one record's value does not linger for the next.
    m_input->setText(QString());
    m_input->setError(QString());
}

void OneFieldDialog::setButtonTexts(bool saving)
{
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_save->setText(saving ? QStringLiteral("Saving...") : t(QStringLiteral("save"), QStringLiteral("Save")));
}
