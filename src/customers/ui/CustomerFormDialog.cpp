// The add/edit customer form.
#include "customers/ui/CustomerFormDialog.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "customers/CustomerStore.h"
#include "customers/GstinCheck.h"
#include "customers/PhoneNumber.h"
#include "main/OperationError.h"
#include "sales/GstStates.h"
#include "sales/ui/StateSelect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The shape of an e-mail address: something, "@", a domain with a dot, no blanks.
bool looksLikeEmail(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return shape.match(text).hasMatch();
}

// An edited field that was emptied is stored as an empty text, not as a missing one.
QString given(const QString &text)
{
    // isEmpty() is true for a null and an empty QString alike; only isNull() tells them apart.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// Builds the widgets once; openForAdd and openForEdit refill the same ones. Buttons and boxes
// start without text because retranslate, called last, fills it in. It uses the three field boxes,
// which are created in the body and not in the initialiser list, so it cannot run earlier.
CustomerFormDialog::CustomerFormDialog(CustomerStore &customers, QWidget *window)
    : ModalDialog(window),
      m_customers(customers),
      m_name(new LabelledInput),
      m_phone(new LabelledInput),
      m_email(new LabelledInput),
      m_address(new TextArea(3)),
      m_gstin(new LabelledInput),
      m_state(new StateSelect),
      m_stateNote(new QLabel),
      m_opening(new QWidget),
      m_debit(new Button(QString(), Button::Variant::Primary)),
      m_creditButton(new Button(QString(), Button::Variant::Secondary)),
      m_amount(new LabelledInput),
      m_hint(new QLabel),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_submit(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("customerForm"));
    m_name->setObjectName(QStringLiteral("customerNameInput"));
    m_phone->setObjectName(QStringLiteral("customerPhoneInput"));
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->setObjectName(QStringLiteral("customerEmailInput"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_address->setObjectName(QStringLiteral("textArea"));
    m_gstin->setObjectName(QStringLiteral("customerGstinInput"));
    m_amount->setObjectName(QStringLiteral("openingAmountInput"));
    NumberEntry::allow(m_amount->lineEdit(), 2);
    // The amount has no sign of its own: the toggle above it says which way the money goes.
    NumberEntry::setSignMessage(
        m_amount->lineEdit(), QStringLiteral("openingBalanceNoSign"),
        QStringLiteral("Type the amount without a sign; choose Advance (Credit) for an advance"));
    // These checks only get attached here; submit asks for their verdict through
    // FieldCheck::allValid.
    FieldCheck::attach(m_phone, PhoneNumber::refusal);
    FieldCheck::attach(m_gstin, GstinCheck::refusal);
    m_hint->setObjectName(QStringLiteral("mutedText"));
    m_hint->setWordWrap(true);
    m_submit->setDefault(true);
    m_submit->setToolTip(QStringLiteral("Enter"));
    m_cancel->setToolTip(QStringLiteral("Esc"));
    m_addressBox = new FieldBox(QString(), m_address);
    m_state->setObjectName(QStringLiteral("customerState"));
    m_stateBox = new FieldBox(QString(), m_state);
    m_stateNote->setObjectName(QStringLiteral("inputError"));
    m_stateNote->setWordWrap(true);
    m_stateNote->hide();

    // The opening balance: which way the money goes, then how much.
    auto *toggles = new QHBoxLayout;
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->addWidget(m_debit, 1);
    toggles->addWidget(m_creditButton, 1);
    auto *toggleRow = new QWidget;
    toggleRow->setLayout(toggles);
    m_openingBox = new FieldBox(QString(), toggleRow);
    // One container for toggles, amount and hint, so that editing can hide the whole section with
    // a single call.
    auto *opening = new QVBoxLayout(m_opening);
    opening->setContentsMargins(0, 0, 0, 0);
    opening->addWidget(m_openingBox);
    opening->addWidget(m_amount);
    opening->addWidget(m_hint);

    // Under the scrolling fields, always in view: with every field showing a message the form
    // outgrows a small window.
    auto *buttons = new QHBoxLayout(footer());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);

    const Theme &theme = ThemeManager::instance().theme();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(theme.px(0.75));
    layout->addWidget(m_name);
    layout->addWidget(m_phone);
    layout->addWidget(m_email);
    layout->addWidget(m_addressBox);
    layout->addWidget(m_gstin);
    layout->addWidget(m_stateBox);
    layout->addWidget(m_stateNote);
    layout->addWidget(m_opening);
    const QList<QWidget *> order{m_name->lineEdit(),
                                 m_phone->lineEdit(),
                                 m_email->lineEdit(),
                                 m_address,
                                 m_gstin->lineEdit(),
                                 m_state,
                                 m_debit,
                                 m_creditButton,
                                 m_amount->lineEdit(),
                                 m_cancel,
                                 m_submit};
    // Starts at 1 because each widget is linked to the one before it. This comes after the layouts
    // have taken the widgets in, since Qt needs both widgets of a pair in the same window.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // The address is left out: it is a text area, not a LabelledInput, and nothing here ties Enter
    // in it to submit.
    for (LabelledInput *input : {m_name, m_phone, m_email, m_gstin, m_amount}) {
        connect(input, &LabelledInput::returnPressed, this, &CustomerFormDialog::submit);
        // Editing a field takes its error message away at once, without waiting for the next
        // submit.
        connect(input, &LabelledInput::textEdited, input, [input] { input->setError(QString()); });
    }
    // The flag says who caused the change: a new GSTIN moves the state silently, while a state
    // picked by hand that has to give way gets the note.
    connect(m_gstin, &LabelledInput::textChanged, this, [this] { followGstin(false); });
    connect(m_state, &StateSelect::stateChosen, this, [this] { followGstin(true); });
    connect(m_debit, &QPushButton::clicked, this, [this] { setCreditMode(false); });
    connect(m_creditButton, &QPushButton::clicked, this, [this] { setCreditMode(true); });
    connect(m_submit, &QPushButton::clicked, this, &CustomerFormDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &CustomerFormDialog::cancel);
    // Closing by the dialog's own means takes the same path as the Cancel button, so no typed text
    // is left for the next opening.
    setCloseHandler([this] { cancel(); });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &CustomerFormDialog::retranslate);
    retranslate();
}

void CustomerFormDialog::openForAdd()
{
    clear();
    m_editing = 0;
    // An earlier openForEdit may have hidden the section.
    m_opening->show();
    // The title and the submit button depend on m_editing, so the texts are set again after it.
    retranslate();
    open();
}

void CustomerFormDialog::openForEdit(const Customer &customer)
{
    clear();
    // Must follow clear(), which sets m_editing to 0. Zero means a new customer, so the id has to
    // be non-zero for submit to update rather than create.
    m_editing = customer.id;
    m_name->setText(customer.name);
    m_phone->setText(customer.phone);
    m_email->setText(customer.email);
    m_address->setText(customer.address);
    m_gstin->setText(customer.gstin);
    m_state->setStateCode(customer.stateCode);
    // The stored state has just been put in. This lets a valid GSTIN win over a stored state that
    // differs, without a note, since the user chose nothing.
    followGstin(false);
    m_opening->hide();
    retranslate();
    open();
}

void CustomerFormDialog::cancel()
{
    hide();
    clear();
}

// Brings the reused form back to an empty add form in debit mode. It runs before each opening,
// after a cancel and after a successful save, but not after a failed one.
void CustomerFormDialog::clear()
{
    m_editing = 0;
    for (LabelledInput *input : {m_name, m_phone, m_email, m_gstin, m_amount}) {
        input->setText(QString());
        input->setError(QString());
    }
    m_address->setText(QString());
    m_state->setStateCode(QString());
    m_stateNote->hide();
    setCreditMode(false);
}

void CustomerFormDialog::followGstin(bool stateChosen)
{
    const std::optional<GstState> registered = GstStates::ofGstin(m_gstin->text());
    // Either the GSTIN names no state, as while it is half typed, or the state already agrees. The
    // state is left alone, so emptying the GSTIN keeps the state it had set.
    if (!registered || m_state->stateCode() == registered->code) {
        m_stateNote->hide();
        return;
    }
    // With a GSTIN registered in state 22, choosing 27 by hand puts 22 back and shows the note.
    m_state->setStateCode(registered->code);
    // arg() replaces every %1 in the text, so one call fills both places; a translation may use %1
    // any number of times.
    m_stateNote->setText(t(QStringLiteral("stateFollowsGstin"),
                           QStringLiteral("This GSTIN is registered in %1, so the customer's state is %1."))
                             .arg(registered->shownLabel()));
    // When the GSTIN itself caused the change, this also hides a note left from an earlier choice.
    m_stateNote->setVisible(stateChosen);
}

void CustomerFormDialog::setCreditMode(bool credit)
{
    // Only the direction changes; the typed amount stays, and signedBalance applies the sign when
    // asked.
    m_credit = credit;
    showMode();
}

double CustomerFormDialog::signedBalance() const
{
    const double amount = NumberEntry::value(m_amount->text());
    // A typed 500 becomes 500 to collect in debit mode and -500 in credit mode.
    return m_credit ? -amount : amount;
}

void CustomerFormDialog::showMode()
{
    m_debit->setVariant(m_credit ? Button::Variant::Secondary : Button::Variant::Primary);
    m_creditButton->setVariant(m_credit ? Button::Variant::Primary : Button::Variant::Secondary);
    // The button colours say nothing to a screen reader, so the active choice is also described in
    // words, and the other one's description is emptied.
    m_debit->setAccessibleDescription(m_credit ? QString() : QStringLiteral("selected"));
    m_creditButton->setAccessibleDescription(m_credit ? QStringLiteral("selected") : QString());
    m_hint->setText(m_credit ? t(QStringLiteral("openingAsAdvanceHint"),
                                 QStringLiteral("This amount will be treated as advance payment (Credit)"))
                             : t(QStringLiteral("openingAsDebtHint"),
                                 QStringLiteral("This amount will be added as pending debt (Debit)")));
}

// Checks name, then e-mail, then the attached field checks, and stops at the first failure with
// everything typed still in place. Only a successful save closes the form and returns true.
bool CustomerFormDialog::submit()
{
    // A second Enter or click that arrives while a save is still running is dropped, so one form
    // cannot save twice.
    if (m_submitting)
        return false;
    const QString name = m_name->text().trimmed();
    // The name was trimmed first, so one made of blanks counts as missing.
    if (name.isEmpty()) {
        m_name->setError(t(QStringLiteral("fillAllRequiredFields"), QStringLiteral("Please fill all required fields")));
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QString email = m_email->text().trimmed();
    // The e-mail is optional: an empty one passes, and only a filled one must have the right
    // shape.
    if (!email.isEmpty() && !looksLikeEmail(email)) {
        m_email->setError(
            t(QStringLiteral("validEmailRequired"), QStringLiteral("Please enter a valid email address")));
        m_email->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!FieldCheck::allValid(this))
        return false;
    m_submitting = true;
    m_submit->setEnabled(false);
    bool done = false;
    try {
        if (m_editing) {
            // The map carries no balance, so an edit sends no change to it. given() makes an
            // emptied field go out as empty text, which clears the stored value.
            m_customers.updateCustomer(m_editing, {{QStringLiteral("name"), name},
                                                   {QStringLiteral("phone"), given(m_phone->text().trimmed())},
                                                   {QStringLiteral("email"), given(email)},
                                                   {QStringLiteral("address"), given(m_address->text().trimmed())},
                                                   {QStringLiteral("gstin"), given(m_gstin->text().trimmed())},
                                                   {QStringLiteral("state_code"), given(m_state->stateCode())}});
        } else {
            // The values are matched by position and most are strings, so two swapped ones would
            // still compile; keep the order of the target type's fields.
            m_customers.createCustomer({name, m_phone->text(), email, m_address->text().trimmed(),
                                        m_gstin->text().trimmed(), signedBalance(), m_state->stateCode()});
        }
        // Reached only when the store call did not throw.
        done = true;
    } catch (const OperationError &) {
        // The store has said what failed; everything typed stays.
    }
    // Undone after success and after a caught failure alike, since the user may try again and the
    // same dialog is opened again later.
    m_submitting = false;
    m_submit->setEnabled(true);
    if (!done)
        return false;
    hide();
    clear();
    // Sent after clear(), so a listener finds the form closed and editedCustomer() already 0.
    Q_EMIT saved();
    return true;
}

// Runs at construction, at each opening and on a language change. It sets labels, hints and button
// texts but no typed values, so switching language in the middle of an entry loses nothing.
void CustomerFormDialog::retranslate()
{
    setTitle(m_editing ? t(QStringLiteral("editCustomer"), QStringLiteral("Edit Customer"))
                       : t(QStringLiteral("addNewCustomer"), QStringLiteral("Add New Customer")));
    // The star is added outside the translated text and marks the one field submit insists on.
    m_name->setLabel(t(QStringLiteral("name"), QStringLiteral("Name")) + QStringLiteral(" *"));
    m_name->setPlaceholderText(t(QStringLiteral("customerName"), QStringLiteral("Customer Name")));
    m_phone->setLabel(t(QStringLiteral("phone"), QStringLiteral("Phone")));
    m_phone->setPlaceholderText(QStringLiteral("+91-9876543210"));
    m_email->setLabel(t(QStringLiteral("email"), QStringLiteral("Email")));
    m_email->setPlaceholderText(QStringLiteral("name@example.com"));
    m_addressBox->setLabel(t(QStringLiteral("address"), QStringLiteral("Address")));
    m_address->setPlaceholderText(t(QStringLiteral("customerAddress"), QStringLiteral("Customer address")));
    m_gstin->setLabel(t(QStringLiteral("gstinOptional"), QStringLiteral("GSTIN (Optional)")));
    m_gstin->setPlaceholderText(QStringLiteral("22AAAAA0000A1Z5"));
    m_stateBox->setLabel(t(QStringLiteral("state"), QStringLiteral("State")));
    m_openingBox->setLabel(t(QStringLiteral("openingBalance"), QStringLiteral("Opening Balance")));
    m_debit->setText(t(QStringLiteral("toCollectDebit"), QStringLiteral("To Collect (Debit)")));
    m_creditButton->setText(t(QStringLiteral("advanceCredit"), QStringLiteral("Advance (Credit)")));
    m_amount->setPlaceholderText(QStringLiteral("0.00"));
    m_amount->setLabel(QString());
    // The amount has no label of its own because the box above heads the section, so the screen
    // reader gets the name here.
    m_amount->lineEdit()->setAccessibleName(t(QStringLiteral("openingBalance"), QStringLiteral("Opening Balance")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_submit->setText(m_editing ? t(QStringLiteral("updateCustomer"), QStringLiteral("Update Customer"))
                                : t(QStringLiteral("createCustomer"), QStringLiteral("Create Customer")));
    // The hint depends on both language and mode, so showMode sets it, along with the look of the
    // toggles.
    showMode();
}
