// The dialog that changes a category's HSN code.
#include "settings/ui/CategoryHsnDialog.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ThemeManager.h"
#include "catalogue/CategoryStore.h"
#include "catalogue/HsnCodes.h"
#include "main/OperationError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CategoryHsnDialog::CategoryHsnDialog(CategoryStore &categories, QWidget *window)
    : ModalDialog(window),
      m_categories(categories),
      m_categoryLabel(new QLabel),
      m_code(new LabelledInput),
      m_hint(new QLabel),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_save(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("categoryHsnDialog"));
    setDialogSize(Size::Small);
    m_categoryLabel->setObjectName(QStringLiteral("strongText"));
    m_categoryLabel->setTextFormat(Qt::PlainText);
    m_categoryLabel->setWordWrap(true);
    m_code->setObjectName(QStringLiteral("hsnCodeInput"));
    m_code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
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
    layout->addWidget(m_categoryLabel);
    layout->addWidget(m_code);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);
    setTabOrder(m_code->lineEdit(), m_cancel);
    setTabOrder(m_cancel, m_save);

    connect(m_code, &LabelledInput::textEdited, this, [this] { m_code->setError(QString()); });
    connect(m_code, &LabelledInput::returnPressed, this, &CategoryHsnDialog::save);
    connect(m_save, &QPushButton::clicked, this, &CategoryHsnDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &CategoryHsnDialog::cancel);
    setCloseHandler([this] { cancel(); });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &CategoryHsnDialog::retranslate);
    retranslate();
}

void CategoryHsnDialog::open(const Category &category)
{
    m_category = category;
    m_code->setText(category.hsnCode);
    m_code->setError(QString());
    retranslate();
    ModalDialog::open();
    m_code->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_code->lineEdit()->selectAll();
}

void CategoryHsnDialog::cancel()
{
    hide();
    m_category = Category();
    m_code->setText(QString());
    m_code->setError(QString());
}

bool CategoryHsnDialog::save()
{
    if (!m_category.id || !isVisible())
        return false;
    const QString code = m_code->text().trimmed();
    if (!code.isEmpty() && !HsnCodes::isValid(code)) {
        m_code->setError(t(QStringLiteral("hsnCodeInvalid"), QStringLiteral("HSN/SAC code must be 4, 6 or 8 digits")));
        m_code->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        m_categories.setCategoryHsnCode(m_category.id, code);
    } catch (const OperationError &) {
        return false; // the store has said why; the field keeps what was typed
    }
    const qint64 id = m_category.id;
    cancel();
    Q_EMIT saved(id);
    return true;
}

void CategoryHsnDialog::retranslate()
{
    setTitle(t(QStringLiteral("categoryHsnTitle"), QStringLiteral("Category HSN Code")));
    m_categoryLabel->setText(m_category.name);
    m_code->setLabel(t(QStringLiteral("hsnSacCode"), QStringLiteral("HSN/SAC Code")));
    m_code->setPlaceholderText(t(QStringLiteral("categoryHsnPlaceholder"), QStringLiteral("e.g. 6907")));
    m_hint->setText(t(QStringLiteral("categoryHsnHint"),
                      QStringLiteral("Products of this category without a code of their own print this one. "
                                     "Leave blank for none.")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_save->setText(t(QStringLiteral("save"), QStringLiteral("Save")));
}
