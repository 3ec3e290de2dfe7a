// The phone dialog of the pending-debts screen.
#include "customers/ui/PhoneDialog.h"

#include "app/Localisation.h"
#include "app/Notifier.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/ThemeManager.h"
#include "customers/CustomerStore.h"
#include "main/OperationError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PhoneDialog::PhoneDialog(CustomerStore &customers, Notifier &notifier, QWidget *window)
    : ModalDialog(window),
      m_customers(customers),
      m_notifier(notifier),
      m_customerLabel(new QLabel),
      m_phone(new LabelledInput),
      m_hint(new QLabel),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_save(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("phoneDialog"));
    setDialogSize(Size::Small);
    m_customerLabel->setObjectName(QStringLiteral("mutedText"));
    m_customerLabel->setTextFormat(Qt::PlainText);
    m_customerLabel->setWordWrap(true);
    m_phone->setObjectName(QStringLiteral("phoneInput"));
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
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
    layout->addWidget(m_customerLabel);
    layout->addWidget(m_phone);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);

    connect(m_phone, &LabelledInput::returnPressed, this, &PhoneDialog::save);
    connect(m_save, &QPushButton::clicked, this, &PhoneDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &PhoneDialog::cancel);
    setCloseHandler([this] { cancel(); });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &PhoneDialog::retranslate);
}

void PhoneDialog::open(const Customer &customer)
{
    m_customer = customer;
    m_phone->setText(customer.phone);
    retranslate();
    ModalDialog::open();
    m_phone->lineEdit()->selectAll();
}

void PhoneDialog::cancel()
{
    hide();
    m_customer = Customer();
    m_phone->setText(QString());
}

bool PhoneDialog::save()
{
    if (m_saving || !m_customer.id)
        return false;
    const QString phone = m_phone->text().trimmed();
    m_saving = true;
    m_save->setEnabled(false);
    m_save->setText(QStringLiteral("Saving..."));
    bool done = false;
    try {
        // No uniqueness check here: the number is the customer's own business.
        m_customers.updateCustomer(m_customer.id,
                                   {{QStringLiteral("name"), m_customer.name},
                                    {QStringLiteral("phone"), phone.isEmpty() ? QVariant(QString()) : QVariant(phone)}});
        done = true;
    } catch (const OperationError &) {
        m_notifier.error(t(QStringLiteral("phoneUpdateFailed"), QStringLiteral("Failed to update phone number")));
    }
    m_saving = false;
    m_save->setEnabled(true);
    retranslate();
    if (!done)
        return false;
    m_notifier.success(t(QStringLiteral("phoneSaved"), QStringLiteral("Phone number saved successfully!")));
    cancel();
    Q_EMIT saved();
    return true;
}

void PhoneDialog::retranslate()
{
    const bool hasPhone = !m_customer.phone.isEmpty();
    setTitle(hasPhone ? t(QStringLiteral("editPhone"), QStringLiteral("Edit Phone"))
                      : t(QStringLiteral("addPhone"), QStringLiteral("Add Phone")));
    m_customerLabel->setText(t(QStringLiteral("customer"), QStringLiteral("Customer")) + QStringLiteral(": ")
                             + m_customer.name);
    m_phone->setLabel(t(QStringLiteral("phone"), QStringLiteral("Phone")));
    m_phone->setPlaceholderText(t(QStringLiteral("enterPhone"), QStringLiteral("Enter phone number...")));
    m_hint->setText(t(QStringLiteral("phoneFormatHint"), QStringLiteral("Format: 10 digit mobile number (e.g., 9876543210)")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    if (!m_saving)
        m_save->setText(t(QStringLiteral("save"), QStringLiteral("Save")));
}
