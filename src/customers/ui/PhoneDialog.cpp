// The phone dialog of the pending-debts screen.
#include "customers/ui/PhoneDialog.h"

#include "app/Localisation.h"
#include "app/Notifier.h"
#include "app/ui/Button.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "customers/CustomerStore.h"
#include "customers/PhoneNumber.h"
#include "main/OperationError.h"

#include <QLabel>
#include <QLineEdit>

// Edits one customer's phone number in a one-field form and writes it through the customer store.
// open() keeps a copy of the customer, save() writes that copy's name back together with the new
// number, and cancel() drops the copy. The labels, input and buttons come from OneFieldDialog; the
// rule attached to the input here is what save() consults before it writes anything.
PhoneDialog::PhoneDialog(CustomerStore &customers, Notifier &notifier, QWidget *window)
    : OneFieldDialog(window), m_customers(customers), m_notifier(notifier)
{
    setObjectName(QStringLiteral("phoneDialog"));
    customerLabel()->setObjectName(QStringLiteral("mutedText"));
    phoneInput()->setObjectName(QStringLiteral("phoneInput"));
    phoneInput()->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    FieldCheck::attach(phoneInput(), PhoneNumber::refusal);
}

void PhoneDialog::open(const Customer &customer)
{
    m_customer = customer;
    openWith(customer.phone);
}

void PhoneDialog::cancel()
{
    OneFieldDialog::cancel();
    // The copy is replaced only after the base class has done its own cancelling.
    m_customer = Customer();
}

bool PhoneDialog::save()
{
    // m_saving turns away a second save while one is under way, and an id of 0 means there is no
    // customer to write to.
    if (m_saving || !m_customer.id || !FieldCheck::allValid(this))
        return false;
    const QString phone = phoneInput()->text().trimmed();
    m_saving = true;
    saveButton()->setEnabled(false);
    setButtonTexts(true);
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
    saveButton()->setEnabled(true);
    // m_saving is already false here, so the buttons get their idle texts back whether the write
    // worked or not.
    retranslate();
    if (!done)
        return false;
    m_notifier.success(t(QStringLiteral("phoneSaved"), QStringLiteral("Phone number saved successfully!")));
    // This resets m_customer before saved() goes out, so a listener cannot learn from customerId()
    // whose number changed.
    cancel();
    Q_EMIT saved();
    return true;
}

void PhoneDialog::retranslate()
{
    // The stored number decides the title, not what is being typed.
    const bool hasPhone = !m_customer.phone.isEmpty();
    setTitle(hasPhone ? t(QStringLiteral("editPhone"), QStringLiteral("Edit Phone"))
                      : t(QStringLiteral("addPhone"), QStringLiteral("Add Phone")));
    customerLabel()->setText(t(QStringLiteral("customer"), QStringLiteral("Customer")) + QStringLiteral(": ")
                             + m_customer.name);
    phoneInput()->setLabel(t(QStringLiteral("phone"), QStringLiteral("Phone")));
    phoneInput()->setPlaceholderText(t(QStringLiteral("enterPhone"), QStringLiteral("Enter phone number...")));
    hintLabel()->setText(
        t(QStringLiteral("phoneFormatHint"), QStringLiteral("Format: 10 digit mobile number (e.g., 9876543210)")));
    setButtonTexts(m_saving);
}
