// Collecting money a customer owes, bill by bill, or as an advance.
#include "customers/ui/PaymentDialog.h"

#include "app/Clock.h"
#include "app/Localisation.h"
#include "app/Money.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/DateField.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/ThemeManager.h"
#include "customers/PaymentStore.h"
#include "customers/ui/BillLineList.h"
#include "documents/Formatting.h"
#include "main/OperationError.h"
#include "sales/SalesStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Takes money against a customer's pending bills, against one sale, or as an advance when nothing
// is owed. open() loads the bills, which sets the total and one of three layouts; reset() then
// empties the fields, and refresh() works out visibility, labels, preview and button state. Edits
// to the amount or a date run refresh() again. collect() books the payment first, then sets
// reminders on the sales left unpaid, calls the completion callback and closes. m_collecting bars
// a second booking while one is running.
const QString isoDay = QStringLiteral("yyyy-MM-dd");

QLabel *label(const char *objectName, QWidget *parent = nullptr)
{
    auto *shown = new QLabel(parent);
    shown->setObjectName(QLatin1String(objectName));
    shown->setIndent(0);
    return shown;
}

// Money as it is shown, never "-₹0.00" for what arithmetic left of an exact zero.
QString money(double amount)
{
    return Formatting::formatCurrency(Money::settled(amount));
}

// The look hangs on the object name, and Qt does not apply the style sheet again when only the
// name changes, hence the unpolish and polish. An unchanged name returns early, because the
// preview calls this on each edit of the amount.
void setLook(QLabel *shown, const QString &objectName)
{
    if (shown->objectName() == objectName)
        return;
    shown->setObjectName(objectName);
    shown->style()->unpolish(shown);
    shown->style()->polish(shown);
}

// The opening balance is stored under its English name; the list shows it in the user's language.
QString billTitle(const PendingBill &bill)
{
    return bill.isOpeningBalance ? t(QStringLiteral("openingBalance"), QStringLiteral("Opening Balance"))
                                 : bill.invoiceNumber;
}

} // namespace

// Built once and reused: open() refills the same widgets for the next customer. The dialog works
// on the caller's stores, so they must outlive it.
PaymentDialog::PaymentDialog(PaymentStore &payments, SalesStore &sales, Clock &clock, QWidget *window)
    : ModalDialog(window),
      m_payments(payments),
      m_sales(sales),
      m_clock(clock),
      m_totalPendingCaption(label("figureCaption")),
      m_totalPendingValue(label("figureValue")),
      m_pendingCountCaption(label("figureCaption")),
      m_pendingCountValue(label("figureValue")),
      m_listTitle(label("sectionTitle")),
      m_billList(new BillLineList),
      m_emptyState(label("emptyState")),
      m_form(new QWidget),
      m_amount(new LabelledInput),
      m_payFull(new QPushButton),
      m_advanceNote(label("positiveText")),
      m_paymentDate(new DateField),
      m_paymentDateBox(new FieldBox(QString(), m_paymentDate)),
      m_method(new ChoiceBox),
      m_methodBox(new FieldBox(QString(), m_method)),
      m_notes(new LabelledInput),
      m_reminderBox(new QFrame),
      m_reminderTitle(label("strongText")),
      m_remaining(label("mutedText")),
      m_reminderDate(new DateField),
      m_previewBox(new QFrame),
      m_previewTitle(label("strongText")),
      m_previewList(new BillLineList),
      m_excess(label("positiveText")),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_collect(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("paymentDialog"));
    setDialogSize(Size::Large);

    m_emptyState->setAlignment(Qt::AlignCenter);
    m_emptyState->setWordWrap(true);
    Localisation::instance().bind(m_billList, "accessibleName", QStringLiteral("pendingItemsOldestFirst"),
                                  QStringLiteral("Pending Items (Oldest First)"));
    // Enough lines to see the oldest bills at a glance and leave the form in view; more scroll.
    m_billList->setVisibleLines(4);

    // Two decimals, because a paisa is the smallest amount that can be paid.
    NumberEntry::allow(m_amount->lineEdit(), 2);
    m_amount->setPlaceholderText(QStringLiteral("0.00"));
    m_payFull->setObjectName(QStringLiteral("linkButton"));
    m_payFull->setToolTip(QStringLiteral("Alt+F"));
    m_payFull->setCursor(Qt::PointingHandCursor);
    m_payFull->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_advanceNote->setWordWrap(true);
    m_method->setNoneRowShown(false);

    m_reminderBox->setObjectName(QStringLiteral("panelBox"));
    m_reminderTitle->setBuddy(m_reminderDate->lineEdit());
    m_remaining->setWordWrap(true);
    Localisation::instance().bind(m_reminderDate->lineEdit(), "accessibleName",
                                  QStringLiteral("nextPaymentReminderDate"),
                                  QStringLiteral("Next payment reminder date"));
    auto *reminderLayout = new QVBoxLayout(m_reminderBox);
    reminderLayout->addWidget(m_reminderTitle);
    reminderLayout->addWidget(m_remaining);
    reminderLayout->addWidget(m_reminderDate);

    m_previewBox->setObjectName(QStringLiteral("panelBox"));
    Localisation::instance().bind(m_previewList, "accessibleName", QStringLiteral("paymentDistributionPreview"),
                                  QStringLiteral("Payment Distribution Preview"));
    // The preview is only for reading, so it takes no focus and is left out of the tab order
    // below.
    m_previewList->setFocusPolicy(Qt::NoFocus);
    m_excess->setWordWrap(true);
    auto *previewLayout = new QVBoxLayout(m_previewBox);
    previewLayout->addWidget(m_previewTitle);
    previewLayout->addWidget(m_previewList);
    previewLayout->addWidget(m_excess);

    auto *summary = new QGridLayout;
    summary->setContentsMargins(0, 0, 0, 0);
    summary->addWidget(m_totalPendingCaption, 0, 0);
    summary->addWidget(m_totalPendingValue, 1, 0);
    summary->addWidget(m_pendingCountCaption, 0, 1);
    summary->addWidget(m_pendingCountValue, 1, 1);
    summary->setColumnStretch(0, 1);
    summary->setColumnStretch(1, 1);

    auto *amountColumn = new QVBoxLayout;
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(0);
    amountColumn->addWidget(m_amount);
    amountColumn->addWidget(m_payFull, 0, Qt::AlignLeft);
    amountColumn->addWidget(m_advanceNote);
    auto *fields = new QGridLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addLayout(amountColumn, 0, 0, Qt::AlignTop);
    fields->addWidget(m_paymentDateBox, 0, 1, Qt::AlignTop);
    fields->addWidget(m_methodBox, 1, 0, Qt::AlignTop);
    fields->addWidget(m_notes, 1, 1, Qt::AlignTop);
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(1, 1);
    auto *formLayout = new QVBoxLayout(m_form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addLayout(fields);
    formLayout->addWidget(m_reminderBox);
    formLayout->addWidget(m_previewBox);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_collect);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(summary);
    layout->addWidget(m_listTitle);
    layout->addWidget(m_billList);
    layout->addWidget(m_emptyState);
    layout->addWidget(m_form);
    layout->addLayout(buttons);

    const QList<QWidget *> order{m_billList,
                                 m_amount->lineEdit(),
                                 m_payFull,
                                 m_paymentDate->lineEdit(),
                                 m_method,
                                 m_notes->lineEdit(),
                                 m_reminderDate->lineEdit(),
                                 m_cancel,
                                 m_collect};
    // Each step links an entry to the one before it, so the loop starts at 1. Fields that
    // refresh() has hidden stay in the chain, and Qt passes over them.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    m_cancel->setToolTip(QStringLiteral("Esc"));
    m_collect->setToolTip(QStringLiteral("Enter"));
    auto *payFullShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    payFullShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(payFullShortcut, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the dialog and not to the button, so it also fires while the
        // button is hidden. Without this test Alt+F would act in the layouts that have no bills to
        // pay.
        if (m_payFull->isVisible())
            payFull();
    });

    connect(m_amount, &LabelledInput::textChanged, this, &PaymentDialog::refresh);
    connect(m_paymentDate, &DateField::entryChanged, this, &PaymentDialog::refresh);
    connect(m_reminderDate, &DateField::entryChanged, this, &PaymentDialog::refresh);
    connect(m_payFull, &QPushButton::clicked, this, &PaymentDialog::payFull);
    connect(m_cancel, &QPushButton::clicked, this, &PaymentDialog::cancel);
    connect(m_collect, &QPushButton::clicked, this, &PaymentDialog::collect);
    setCloseHandler([this] { cancel(); });
    // Enter bypasses the disabled state of the collect button, so collect() makes its own checks.
    setEnterHandler([this] { collect(); });
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &PaymentDialog::applyTheme);
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
        retranslate();
        // The bill lines hold finished, translated text and have to be built again. refresh() does
        // the same for the labels that contain an amount.
        showBills();
        refresh();
    });
    applyTheme();
    // retranslate() has to come before reset(): it fills the method box, in which reset() then
    // selects entry 1.
    retranslate();
    reset();
    refresh();
}

void PaymentDialog::retranslate()
{
    // Before the first open() there is no customer, and so no name to put in the title.
    if (m_customerId)
        setTitle(t(QStringLiteral("collectPaymentFrom"), QStringLiteral("Collect Payment - %1")).arg(m_customerName));
    m_totalPendingCaption->setText(t(QStringLiteral("totalPending"), QStringLiteral("Total Pending")));
    m_pendingCountCaption->setText(t(QStringLiteral("pendingBills"), QStringLiteral("Pending Bills")));
    m_listTitle->setText(t(QStringLiteral("pendingItemsOldestFirst"), QStringLiteral("Pending Items (Oldest First)")));
    m_payFull->setText(t(QStringLiteral("payFullAmount"), QStringLiteral("Pay Full Amount")));
    m_paymentDateBox->setLabel(t(QStringLiteral("paymentDate"), QStringLiteral("Payment Date")));
    m_methodBox->setLabel(t(QStringLiteral("paymentMethod"), QStringLiteral("Payment Method")));
    // The choice is read before the options are replaced, so that a change of language keeps it.
    // Values are list positions plus one; on the first run nothing is chosen yet, and the first
    // method is taken.
    const qint64 method = m_method->value();
    QList<SearchableSelect::Option> methods;
    const QList<PaymentMethodOption> known = PaymentStore::paymentMethods();
    for (qsizetype i = 0; i < known.size(); ++i)
        methods.append({qint64(i) + 1, known.at(i).label});
    m_method->setOptions(methods);
    m_method->setValue(method > 0 ? method : 1);
    m_notes->setLabel(t(QStringLiteral("notesOptional"), QStringLiteral("Notes (Optional)")));
    m_notes->setPlaceholderText(
        t(QStringLiteral("paymentNotesPlaceholder"), QStringLiteral("Payment reference or notes")));
    m_reminderTitle->setText(t(QStringLiteral("setNextPaymentReminder"), QStringLiteral("Set Next Payment Reminder")));
    m_previewTitle->setText(
        t(QStringLiteral("paymentDistributionPreview"), QStringLiteral("Payment Distribution Preview")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    // The failed read is tested first. It also leaves m_bills empty, and with a sale id the next
    // branch would then tell the user that the bill is already paid.
    if (!m_billsRead && m_customerId)
        m_emptyState->setText(t(QStringLiteral("pendingBillsUnread"),
                                QStringLiteral("The pending bills could not be read. Close this and try again.")));
    else if (m_saleId && m_bills.isEmpty())
        m_emptyState->setText(t(QStringLiteral("billAlreadyPaid"),
                                QStringLiteral("No pending bills found. This bill is already fully paid.")));
    else
        m_emptyState->setText(t(QStringLiteral("noPendingBills"), QStringLiteral("No pending bills found")));
}

void PaymentDialog::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    if (auto *layout = qobject_cast<QVBoxLayout *>(body()->layout()))
        layout->setSpacing(theme.px(1));
    m_form->layout()->setSpacing(theme.px(1));
    for (QFrame *box : {m_reminderBox, m_previewBox}) {
        box->layout()->setContentsMargins(theme.px(1), theme.px(0.75), theme.px(1), theme.px(0.75));
        box->layout()->setSpacing(theme.px(0.5));
    }
    // No member holds the fields grid, so it is looked up among the form's children.
    if (auto *fields = m_form->findChild<QGridLayout *>())
        fields->setSpacing(theme.px(1));
}

// With a sale id only that sale's bill is listed and paid; without one the payment is for the
// whole account. The ids are stored first because loadBills() filters by them, and refresh() comes
// last because it needs the new layout and the emptied fields.
void PaymentDialog::open(qint64 customerId, const QString &customerName, std::optional<qint64> saleId,
                         std::function<void()> completed)
{
    m_customerId = customerId;
    m_saleId = saleId;
    m_completed = std::move(completed);
    m_collecting = false;
    m_customerName = customerName;
    loadBills();
    reset();
    refresh();
    ModalDialog::open();
    // The amount is what is typed first; without a bill to pay there is nothing to type.
    if (m_layout != Layout::Closed)
        m_amount->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void PaymentDialog::loadBills()
{
    // A read that fails keeps the store's previous list, which may be another customer's.
    bool read = false;
    // The change signal is the sign that the read succeeded. It arrives during loadPendingBills(),
    // so the flag is settled when that call returns.
    const QMetaObject::Connection watch =
        connect(&m_payments, &PaymentStore::pendingBillsChanged, this, [&read] { read = true; });
    m_payments.loadPendingBills(m_customerId);
    // The lambda refers to a local variable, so the connection must not outlive this method.
    disconnect(watch);
    m_billsRead = read;

    m_bills.clear();
    if (read) {
        for (const PendingBill &bill : m_payments.pendingBills()) {
            // With a sale id of 12 only a bill whose sale id is 12 stays. A bill without any sale
            // id, as an opening balance may be, is dropped then.
            if (!m_saleId || bill.saleId == m_saleId)
                m_bills.append(bill);
        }
    }
    m_totalPending = 0;
    for (const PendingBill &bill : m_bills)
        m_totalPending += bill.balance;
    // The sum is settled once at the end, so that rounding dust from adding the balances does not
    // count as money still owed.
    m_totalPending = Money::settled(m_totalPending);

    // Three outcomes: bills were found; the read succeeded and the customer owes nothing, so money
    // can only be an advance; or the form stays closed. The last covers a failed read, where the
    // debts are unknown, and a sale with nothing left to pay.
    if (!m_bills.isEmpty())
        m_layout = Layout::Bills;
    else if (read && !m_saleId)
        m_layout = Layout::Advance;
    else
        m_layout = Layout::Closed;

    showBills();
    m_totalPendingValue->setText(money(m_totalPending));
    m_pendingCountValue->setText(QString::number(m_bills.size()));
    // Runs after the list and the layout are set, because the title and the text for an empty list
    // depend on them.
    retranslate();
}

void PaymentDialog::showBills()
{
    QList<BillLine> lines;
    lines.reserve(m_bills.size());
    for (const PendingBill &bill : m_bills) {
        BillLine line;
        line.title = billTitle(bill);
        if (!bill.saleDate.isEmpty())
            line.detail = Formatting::screenDate(bill.saleDate);
        line.amount = money(bill.balance);
        // A bill of 1,000 with 400 still unpaid shows 400 with the note "of 1,000". An opening
        // balance gets no such note.
        if (!bill.isOpeningBalance)
            line.amountNote = t(QStringLiteral("ofAmount"), QStringLiteral("of %1")).arg(money(bill.total));
        line.owed = true;
        line.highlighted = bill.isOpeningBalance;
        lines.append(line);
    }
    m_billList->setLines(lines);
}

// Emptying a field that is already empty may send no change signal, so callers run refresh()
// themselves afterwards.
void PaymentDialog::reset()
{
    m_amount->setText(QString());
    m_paymentDate->setDate(m_clock.todayUtc());
    m_method->setValue(1);
    m_notes->setText(QString());
    // Set on each reset and not once, because the dialog is kept and may be opened again on a
    // later day.
    m_reminderDate->setMinimumDate(m_clock.todayUtc());
    m_reminderDate->clear();
}

double PaymentDialog::amount() const
{
    // Text the field refuses is no amount: nothing to collect until it is mended.
    const NumberInput::Reading typed = NumberEntry::reading(m_amount->lineEdit());
    // Empty or refused text becomes 0, which canCollect() turns down.
    return typed.isNumber() ? typed.value : 0;
}

bool PaymentDialog::canCollect() const
{
    if (m_collecting || m_layout == Layout::Closed || !Money::isPositive(amount()))
        return false;
    // An advance shows neither the payment date nor the reminder, so what those fields hold must
    // not block it.
    if (m_layout == Layout::Advance)
        return true;
    // isVisibleTo() asks whether the box would show within the dialog. isVisible() would be false
    // here when open() calls refresh() before the dialog is on screen. A reminder date left in a
    // hidden box is not checked.
    return m_paymentDate->isAcceptable() && (!m_reminderBox->isVisibleTo(this) || m_reminderDate->isAcceptable());
}

// Works out the whole state from the layout and the entered amount and keeps nothing between
// calls, so it can run after any change. The order matters at the end: the button is set only
// after the reminder box has been shown or hidden.
void PaymentDialog::refresh()
{
    const double entered = amount();
    const bool positive = Money::isPositive(entered);
    const bool withBills = m_layout == Layout::Bills;
    const bool advance = m_layout == Layout::Advance;

    m_listTitle->setVisible(withBills);
    m_billList->setVisible(withBills);
    // Shown for an advance too, where it tells that no bills are pending while the form below it
    // stays open.
    m_emptyState->setVisible(!withBills);
    m_form->setVisible(m_layout != Layout::Closed);
    m_amount->setLabel(advance ? t(QStringLiteral("paymentAmountAdvance"), QStringLiteral("Payment Amount (Advance)"))
                               : t(QStringLiteral("paymentAmount"), QStringLiteral("Payment Amount")));
    m_payFull->setVisible(withBills);
    // The store books money for a customer who owes nothing as an advance, and says so before it.
    m_advanceNote->setVisible(advance && positive);
    m_advanceNote->setText(
        t(QStringLiteral("receivedAsAdvance"), QStringLiteral("%1 received as advance")).arg(money(entered)));
    m_paymentDateBox->setVisible(withBills);
    m_notes->setVisible(withBills);

    // With 1,500 owed, entering 500 leaves 1,000 and offers a reminder. Entering 1,500 leaves 0
    // and entering 2,000 leaves -500; neither is positive, so the reminder box is hidden.
    const double left = Money::settled(m_totalPending - entered);
    m_reminderBox->setVisible(withBills && positive && Money::isPositive(left));
    m_remaining->setText(
        t(QStringLiteral("remainingBalance"), QStringLiteral("Remaining balance: %1")).arg(money(left)));

    m_previewBox->setVisible(withBills && positive);
    if (withBills && positive)
        refreshPreview(entered);

    // canCollect() asks whether the reminder box is shown, so this has to come after the
    // setVisible() calls above.
    m_collect->setEnabled(canCollect());
    m_collect->setText(m_collecting ? t(QStringLiteral("processing"), QStringLiteral("Processing..."))
                                    : t(QStringLiteral("collectAmount"), QStringLiteral("Collect %1"))
                                          .arg(Formatting::formatCurrency(entered)));
}

void PaymentDialog::refreshPreview(double amount)
{
    double excess = 0;
    // salesToRemind() calls the same function with the same bills, so the preview and the
    // reminders agree on which bills are paid in full.
    const QList<BillShare> shares = PaymentStore::distribute(m_bills, amount, &excess);
    QList<BillLine> lines;
    lines.reserve(shares.size());
    for (const BillShare &share : shares) {
        BillLine line;
        // billIndex is a position in m_bills, the list handed to distribute(), so the shares can
        // be read only against that same list.
        line.title = billTitle(m_bills.at(share.billIndex));
        line.amount = money(share.share);
        if (share.coversBill)
            line.tag = t(QStringLiteral("fullTag"), QStringLiteral("FULL"));
        line.highlighted = m_bills.at(share.billIndex).isOpeningBalance;
        lines.append(line);
    }
    m_previewList->setLines(lines);

    m_excess->setVisible(Money::isPositive(excess));
    if (m_saleId) {
        // Against one bill the store books only the bill's balance; the rest is still in the
        // cashier's hand and has to go back or be taken for the whole account.
        m_excess->setText(
            t(QStringLiteral("excessNotBooked"), QStringLiteral("Excess %1 will not be booked: hand it back "
                                                                "or collect it from the customer's account"))
                .arg(money(excess)));
        // The label is reused for both cases, so each branch sets its own look; otherwise the look
        // of an earlier opening would stay.
        setLook(m_excess, QStringLiteral("negativeText"));
    } else {
        m_excess->setText(
            t(QStringLiteral("excessAsAdvance"), QStringLiteral("✨ Excess: %1 (will be added as Advance Credit)"))
                .arg(money(excess)));
        setLook(m_excess, QStringLiteral("positiveText"));
    }
}

void PaymentDialog::payFull()
{
    // The field takes paise; a total with dust below a paisa rounds to what pays it in full.
    m_amount->setText(NumberEntry::text(std::round(m_totalPending * 100) / 100));
    m_amount->lineEdit()->setFocus(Qt::ShortcutFocusReason);
}

QString PaymentDialog::selectedMethod() const
{
    const QList<PaymentMethodOption> known = PaymentStore::paymentMethods();
    const qint64 chosen = m_method->value();
    // Box value 2 means known.at(1). A value outside the list falls back to the first method, so a
    // payment always carries a code; this needs the list to have at least one entry.
    return chosen >= 1 && chosen <= known.size() ? known.at(chosen - 1).code : known.first().code;
}

// Lists the sales that would still be owed after paying this amount, judged by the bills as they
// were loaded.
QList<qint64> PaymentDialog::salesToRemind(double amount) const
{
    // Starts with no bill settled, so one that receives no share counts as unpaid. If the money
    // covers the first of three bills and part of the second, the flags are true, false, false,
    // and the second and third are reminded.
    QList<bool> settled(m_bills.size(), false);
    for (const BillShare &share : PaymentStore::distribute(m_bills, amount))
        settled[share.billIndex] = share.coversBill;
    QList<qint64> sales;
    for (qsizetype i = 0; i < m_bills.size(); ++i) {
        const PendingBill &bill = m_bills.at(i);
        // A reminder is set on a sale, so opening balances and bills without a sale id are passed
        // over. The id is tested here before it is dereferenced below.
        if (!bill.isOpeningBalance && bill.saleId && !settled.at(i))
            sales.append(*bill.saleId);
    }
    return sales;
}

// Returns true only when the money was booked, even if setting the reminder failed afterwards. On
// false the dialog stays open with its fields as they were.
bool PaymentDialog::collect()
{
    if (!isVisible() || !FieldCheck::allValid(this) || !canCollect())
        return false;
    const double entered = amount();
    // Hidden fields count as empty. For an advance that means no notes, no payment date and no
    // reminder, whatever the widgets still hold.
    const QString notes = m_notes->isVisibleTo(this) ? m_notes->text().trimmed() : QString();
    const QString method = selectedMethod();
    const QDate day = m_paymentDate->isVisibleTo(this) ? m_paymentDate->date() : QDate();
    const QDate reminder = m_reminderBox->isVisibleTo(this) ? m_reminderDate->date() : QDate();

    // From here canCollect() is false, so a second Enter or click is turned down and refresh()
    // shows the button as busy.
    m_collecting = true;
    refresh();
    // The booking below runs in this same call, and the event loop would paint the button only
    // after it. Painting at once lets the user see "Processing...".
    m_collect->repaint();
    bool booked = false;
    try {
        // A sale id sends the money to that one bill, otherwise to the whole account. A day that
        // is not valid is passed as an empty text.
        booked = m_saleId ? m_payments.collectPaymentForSale(*m_saleId, entered, notes, method,
                                                             day.isValid() ? day.toString(isoDay) : QString())
                          : m_payments.collectPayment(m_customerId, entered, notes, method,
                                                      day.isValid() ? day.toString(isoDay) : QString());
    } catch (const OperationError &) {
        // The store has shown what failed; everything typed stays for another try.
        booked = false;
    }
    // Reminders wait until the money is booked, so a failed payment leaves none behind. No date
    // means no reminder.
    if (booked && reminder.isValid()) {
        try {
            // m_bills has not been reloaded since the payment, so distributing the same amount
            // over it gives the sales that this payment left open.
            m_sales.setReminders(salesToRemind(entered), reminder.toString(isoDay));
        } catch (const OperationError &) {
            // The money is booked: the dialog must close so it cannot be booked twice. The store
            // has said the reminder failed; it can be set again from the invoice.
        }
    }
    m_collecting = false;
    if (!booked) {
        // m_collecting is false again, so this brings back the button's normal text and lets the
        // user retry.
        refresh();
        return false;
    }
    // The callback is copied first, so that the function being run stays alive if m_completed is
    // replaced meanwhile.
    const std::function<void()> completed = m_completed;
    if (completed)
        completed();
    hide();
    // The fields are emptied only now, after the booking and the reminders have used them.
    reset();
    refresh();
    return true;
}

// Only hides the dialog: nothing is booked and the callback is not called. What was typed is
// dropped by the next open(), which resets the fields.
void PaymentDialog::cancel()
{
    hide();
}

