// The details a large bill must name, asked before the sale is completed.
#include "sales/ui/BuyerDetailsDialog.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "documents/Formatting.h"
#include "sales/GstStates.h"
#include "sales/ui/StateSelect.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Text of nothing but spaces counts as not given, here and in submit().
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Made without a parent and hidden; the dialog's layout adopts it, and submit() fills and shows
// it.
QLabel *errorLabel()
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("inputError"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

} // namespace

// Only a detail flagged as needed can fail the check, so with nothing needed any buyer passes. The
// state must be a code that GstStates knows, not merely some text.
bool BuyerDetailsNeeded::metBy(const BillBuyer &takenDown) const
{
    return !(name && blank(takenDown.name)) && !(address && blank(takenDown.address))
           && !(state && !GstStates::byCode(takenDown.stateCode));
}

BuyerDetailsNeeded BuyerDetailsNeeded::of(double total, const BillBuyer &record)
{
    BuyerDetailsNeeded needed;
    // Half a paisa below the line still counts as on it, as everywhere money is compared.
    if (total + 0.005 < threshold || GstStates::isGstin(record.gstin))
        return needed;
    needed.name = blank(record.name);
    needed.address = blank(record.address);
    // A code on record that GstStates does not know counts as lacking, so the state is asked for
    // again.
    needed.state = !GstStates::byCode(record.stateCode);
    return needed;
}

BuyerDetailsDialog::BuyerDetailsDialog(QWidget *window)
    : ModalDialog(window),
      m_intro(new QLabel),
      m_name(new LabelledInput),
      m_address(new TextArea(2)),
      m_addressError(errorLabel()),
      m_state(new StateSelect),
      m_stateError(errorLabel()),
      m_save(new QCheckBox),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_submit(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("buyerDetailsDialog"));
    setDialogSize(Size::Medium);
    m_intro->setWordWrap(true);
    m_intro->setObjectName(QStringLiteral("mutedText"));
    m_address->setObjectName(QStringLiteral("textArea"));
    m_addressBox = new FieldBox(QString(), m_address);
    m_stateBox = new FieldBox(QString(), m_state);
    m_submit->setDefault(true);
    m_submit->setToolTip(QStringLiteral("Enter"));
    m_cancel->setToolTip(QStringLiteral("Esc"));

    auto *buttons = new QHBoxLayout(footer());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeManager::instance().theme().px(0.75));
    layout->addWidget(m_intro);
    layout->addWidget(m_name);
    layout->addWidget(m_addressBox);
    layout->addWidget(m_addressError);
    layout->addWidget(m_stateBox);
    layout->addWidget(m_stateError);
    layout->addWidget(m_save);
    // The order is set by hand along the form, from the name down to the buttons.
    setTabOrder(m_name->lineEdit(), m_address);
    setTabOrder(m_address, m_state);
    setTabOrder(m_state, m_save);
    setTabOrder(m_save, m_cancel);
    setTabOrder(m_cancel, m_submit);

    // Each error goes away once its own field is changed; the other fields' errors stay until they
    // are dealt with or submit() runs again.
    connect(m_name, &LabelledInput::textEdited, this, [this] { m_name->setError(QString()); });
    connect(m_address, &QPlainTextEdit::textChanged, m_addressError, &QWidget::hide);
    connect(m_state, &StateSelect::stateChosen, m_stateError, &QWidget::hide);
    connect(m_submit, &QPushButton::clicked, this, &BuyerDetailsDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &BuyerDetailsDialog::cancel);
    // Enter in the name field submits too, and goes through the same checks as the button.
    connect(m_name, &LabelledInput::returnPressed, this, &BuyerDetailsDialog::submit);
    setCloseHandler([this] { cancel(); });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &BuyerDetailsDialog::retranslate);
    retranslate();
}

// Prepares the dialog anew for one bill, since the same widgets serve every call. The fields not
// needed are filled as well but hidden, and submit() and buyer() pass over them by the flags in
// m_needed. Errors left from an earlier call are cleared before the dialog opens.
void BuyerDetailsDialog::ask(const BuyerDetailsNeeded &needed, const BillBuyer &takenDown, bool customer)
{
    m_needed = needed;
    // Kept whole, because buyer() starts from it and replaces only the details asked for.
    m_takenDown = takenDown;
    m_name->setVisible(needed.name);
    m_name->setText(takenDown.name);
    m_name->setError(QString());
    m_addressBox->setVisible(needed.address);
    m_address->setText(takenDown.address);
    m_addressError->hide();
    m_stateBox->setVisible(needed.state);
    m_state->setStateCode(takenDown.stateCode);
    m_stateError->hide();
    m_customer = customer;
    m_save->setVisible(customer);
    // Ticked afresh on each call, even when hidden for a walk-in buyer; saveToRecord() therefore
    // looks at m_customer as well.
    m_save->setChecked(true);
    retranslate();
    open();
}

// Marks every missing field in one pass rather than stopping at the first, so the user sees all
// the gaps together. The focus goes to the topmost one: with address and state both empty, both
// show the error and the address gets the focus. A false return leaves the dialog open.
bool BuyerDetailsDialog::submit()
{
    const QString required = t(QStringLiteral("detailRequiredOnBill"), QStringLiteral("The bill must name this"));
    QWidget *first = nullptr;
    if (m_needed.name && blank(m_name->text())) {
        m_name->setError(required);
        first = m_name->lineEdit();
    }
    if (m_needed.address && blank(m_address->text())) {
        m_addressError->setText(required);
        m_addressError->show();
        if (!first)
            first = m_address;
    }
    if (m_needed.state && m_state->stateCode().isEmpty()) {
        m_stateError->setText(required);
        m_stateError->show();
        if (!first)
            first = m_state;
    }
    if (first) {
        first->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Closed before the signal, so whoever handles accepted() finds the dialog out of the way; the
    // fields keep their contents, and buyer() can still read them.
    hide();
    Q_EMIT accepted();
    return true;
}

// Only closes: accepted() is not emitted. The Cancel button and the close handler both come here.
void BuyerDetailsDialog::cancel()
{
    hide();
}

// Details that were not asked for come through unchanged from what ask() was given, so a hidden
// field cannot overwrite them. Typed text is trimmed, as the blank check in submit() judges it.
BillBuyer BuyerDetailsDialog::buyer() const
{
    BillBuyer buyer = m_takenDown;
    if (m_needed.name)
        buyer.name = m_name->text().trimmed();
    if (m_needed.address)
        buyer.address = m_address->text().trimmed();
    if (m_needed.state)
        buyer.stateCode = m_state->stateCode();
    return buyer;
}

bool BuyerDetailsDialog::saveToRecord() const
{
    return m_customer && m_save->isChecked();
}

// Run at construction, on each change of language and by ask(). The amount in the introduction is
// formatted from the threshold constant, so the text follows if that constant changes.
void BuyerDetailsDialog::retranslate()
{
    setTitle(t(QStringLiteral("buyerDetailsTitle"), QStringLiteral("Buyer's details for this bill")));
    m_intro->setText(t(QStringLiteral("buyerDetailsIntro"),
                       QStringLiteral("A bill of %1 or more to a buyer without a GSTIN must name the buyer's "
                                      "address and state."))
                         .arg(Formatting::formatCurrency(BuyerDetailsNeeded::threshold)));
    m_name->setLabel(t(QStringLiteral("buyerNameRequired"), QStringLiteral("Buyer's name *")));
    m_addressBox->setLabel(t(QStringLiteral("address"), QStringLiteral("Address")) + QStringLiteral(" *"));
    m_stateBox->setLabel(t(QStringLiteral("state"), QStringLiteral("State")) + QStringLiteral(" *"));
    m_save->setText(t(QStringLiteral("saveToCustomerRecord"), QStringLiteral("Save to the customer's record")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_submit->setText(t(QStringLiteral("continueSale"), QStringLiteral("Continue")));
}
