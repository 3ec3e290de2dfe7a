// The quick customer dialog of the new-sale screen.
#include "sales/ui/QuickCustomerDialog.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "customers/CustomerStore.h"
#include "customers/PhoneNumber.h"
#include "main/OperationError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Collects a new customer's details in a small form and has the customer store create the record.
// openWithName() empties the form, fills in the name and opens it. Return in a single-line field
// or the submit button leads to submit(), which checks the input, calls the store and, on success,
// closes the dialog and emits created() with the name. Cancelling and closing both go through
// cancel(), which discards what was typed. The store is held by reference, so it must outlive the
// dialog.
QuickCustomerDialog::QuickCustomerDialog(CustomerStore &customers, QWidget *window)
    : ModalDialog(window),
      m_customers(customers),
      m_name(new LabelledInput),
      m_phone(new LabelledInput),
      m_email(new LabelledInput),
      m_address(new TextArea(2)),
      m_pending(new LabelledInput),
      m_pendingCaption(new QLabel),
      m_hint(new QLabel),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_submit(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("quickCustomerDialog"));
    m_address->setObjectName(QStringLiteral("textArea"));
    // Wraps the text area made above and has to exist before retranslate(), which sets its label.
    m_addressBox = new FieldBox(QString(), m_address);
    // These hints only steer on-screen keyboards and do not reject text typed on a real one. For
    // the phone, the check attached below does the refusing.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    NumberEntry::allow(m_pending->lineEdit(), 2);
    // Only attaches the rule; submit() asks for the result through FieldCheck::allValid().
    FieldCheck::attach(m_phone, PhoneNumber::refusal);
    auto *rupee = new QLabel(QStringLiteral("₹"));
    rupee->setObjectName(QStringLiteral("strongText"));
    m_hint->setObjectName(QStringLiteral("mutedText"));
    m_hint->setWordWrap(true);
    m_submit->setDefault(true);
    m_submit->setToolTip(QStringLiteral("Enter"));
    m_cancel->setToolTip(QStringLiteral("Esc"));

    // The caption over the whole row, the rupee sign before the field.
    m_pendingCaption->setObjectName(QStringLiteral("inputLabel"));
    m_pendingCaption->setIndent(0);
    // The caption is a label of its own, apart from the input, so the buddy link is what ties the
    // two together for keyboard focus and screen readers.
    m_pendingCaption->setBuddy(m_pending->lineEdit());
    auto *amount = new QHBoxLayout;
    amount->setContentsMargins(0, 0, 0, 0);
    amount->addWidget(rupee);
    amount->addWidget(m_pending, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeManager::instance().theme().px(0.75));
    layout->addWidget(m_name);
    layout->addWidget(m_phone);
    layout->addWidget(m_email);
    layout->addWidget(m_addressBox);
    layout->addWidget(m_pendingCaption);
    layout->addLayout(amount);
    layout->addWidget(m_hint);
    layout->addLayout(buttons);

    for (LabelledInput *input : {m_name, m_phone, m_email, m_pending})
        connect(input, &LabelledInput::returnPressed, this, &QuickCustomerDialog::submit);
    connect(m_submit, &QPushButton::clicked, this, &QuickCustomerDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &QuickCustomerDialog::cancel);
    // Closing the dialog by other means than the button takes the same path, so the typed text is
    // dropped then too.
    setCloseHandler([this] { cancel(); });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &QuickCustomerDialog::retranslate);
    retranslate();
}

// clear() empties the name field as well, so it has to come before setText(). It also keeps
// leftovers of an earlier entry out of the new one.
void QuickCustomerDialog::openWithName(const QString &name)
{
    clear();
    m_name->setText(name);
    open();
}

void QuickCustomerDialog::cancel()
{
    hide();
    clear();
}

void QuickCustomerDialog::clear()
{
    for (LabelledInput *input : {m_name, m_phone, m_email, m_pending})
        input->setText(QString());
    m_address->setText(QString());
}

// Returns false while an earlier call is still running, when the name or another field is refused,
// and when the store fails. In each of these cases the dialog keeps its text, so the user can
// correct it and try again.
bool QuickCustomerDialog::submit()
{
    // A second submit arriving while the store call is still in progress is dropped, so one entry
    // does not create two customers.
    if (m_submitting)
        return false;
    // The trimmed name is what gets checked, stored and emitted: "  Corner Shop " becomes "Corner
    // Shop", and a name of spaces alone counts as missing.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxes::alert(this,
                            t(QStringLiteral("customerNameIsRequired"), QStringLiteral("Customer name is required")));
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!FieldCheck::allValid(this))
        return false;
    m_submitting = true;
    bool done = false;
    try {
        // The earlier amount is a debt the customer brings along.
        m_customers.createCustomer({name, m_phone->text(), m_email->text().trimmed(), m_address->text().trimmed(), {},
                                    NumberEntry::value(m_pending->text())});
        // Reached only if createCustomer() returned without throwing, so a caught OperationError
        // leaves done false.
        done = true;
    } catch (const OperationError &) {
        // The store has said what failed; everything typed stays.
    }
    // Cleared after the catch block, so that a failed attempt can be submitted again.
    m_submitting = false;
    if (!done)
        return false;
    // The form is hidden and emptied before the signal, so a listener meets a finished dialog and
    // may open it again without losing the new text. The emitted name is the local copy, which
    // clear() does not touch.
    hide();
    clear();
    Q_EMIT created(name);
    return true;
}

// Sets captions and button texts only, so changing the language with the dialog open keeps what
// was typed. The constructor calls it once, which gives the widgets created without text their
// first captions.
void QuickCustomerDialog::retranslate()
{
    setTitle(t(QStringLiteral("addNewCustomer"), QStringLiteral("Add New Customer")));
    m_name->setLabel(t(QStringLiteral("customerNameRequired"), QStringLiteral("Customer Name *")));
    m_phone->setLabel(t(QStringLiteral("phone"), QStringLiteral("Phone")));
    m_email->setLabel(t(QStringLiteral("email"), QStringLiteral("Email")));
    m_addressBox->setLabel(t(QStringLiteral("address"), QStringLiteral("Address")));
    m_pendingCaption->setText(
        t(QStringLiteral("previousPendingAmount"), QStringLiteral("Previous Pending Amount (Optional)")));
    // A placeholder is not a value: text() stays empty until something is typed.
    m_pending->setPlaceholderText(QStringLiteral("0.00"));
    m_hint->setText(t(QStringLiteral("enterExistingPendingAmount"),
                      QStringLiteral("Enter any existing pending amount from previous records")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_submit->setText(t(QStringLiteral("createCustomer"), QStringLiteral("Create Customer")));
}
