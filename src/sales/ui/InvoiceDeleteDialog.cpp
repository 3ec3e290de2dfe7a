// The delete dialog of the invoices register.
#include "sales/ui/InvoiceDeleteDialog.h"

#include "app/Localisation.h"
#include "app/Money.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/WidgetStyles.h"
#include "documents/Formatting.h"
#include "main/OperationError.h"
#include "sales/SalesStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Deletes an invoice in one step: the two cards are both the choice and the confirmation, and a
// click on either goes straight to choose with the stock restored or left alone. openFor looks up
// the sale and how it was paid, and showPayments turns that into the lines shown above the cards.
// m_saleId ties the steps together: it is set on opening, goes back to 0 once the sale is deleted,
// and while it is 0 choose does nothing.
InvoiceDeleteDialog::InvoiceDeleteDialog(SalesStore &sales, QWidget *window)
    : ModalDialog(window),
      m_sales(sales),
      m_question(WidgetStyles::styledLabel(QStringLiteral("mutedText"))),
      m_payments(WidgetStyles::styledLabel(QStringLiteral("strongText"))),
      m_cancel(new Button(QString(), Button::Variant::Secondary))
{
    setObjectName(QStringLiteral("invoiceDeleteDialog"));
    setDialogSize(Size::Medium);
    m_question->setWordWrap(true);
    m_payments->setWordWrap(true);
    m_payments->setObjectName(QStringLiteral("paymentsOnDelete"));
    WidgetStyles::setStyleName(m_payments, QStringLiteral("strongText"));
    m_restore = makeChoice(m_restoreTitle, m_restoreHint, m_restoreMark);
    m_keep = makeChoice(m_keepTitle, m_keepHint, m_keepMark);
    // makeChoice gives both marks the muted style; the restoring card's mark is restyled
    // afterwards so that it stands out as the recommended one.
    WidgetStyles::setStyleName(m_restoreMark, QStringLiteral("positiveText"));

    auto *content = new QVBoxLayout(body());
    content->addWidget(m_question);
    content->addWidget(m_payments);
    content->addWidget(m_restore);
    content->addWidget(m_keep);
    auto *buttons = new QHBoxLayout(footer());
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);

    connect(m_restore, &Card::clicked, this, [this] { choose(true); });
    connect(m_keep, &Card::clicked, this, [this] { choose(false); });
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::requestClose);
    setTabOrder(m_restore, m_keep);
    setTabOrder(m_keep, m_cancel);
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &InvoiceDeleteDialog::retranslate);
    retranslate();
}

// Builds one card and hands its three labels back through the reference parameters, so retranslate
// can set their texts later. The card's layout takes the labels as children, and they live as long
// as the card.
Card *InvoiceDeleteDialog::makeChoice(QLabel *&title, QLabel *&hint, QLabel *&mark)
{
    auto *card = new Card;
    card->setClickable(true);
    title = WidgetStyles::styledLabel(QStringLiteral("cardTitle"));
    hint = WidgetStyles::styledLabel(QStringLiteral("mutedText"));
    mark = WidgetStyles::styledLabel(QStringLiteral("mutedText"));
    hint->setWordWrap(true);
    mark->setWordWrap(true);
    auto *layout = new QVBoxLayout(card->body());
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addWidget(mark);
    return card;
}

// A missing sale is refused before any member changes, so the dialog keeps its former state.
bool InvoiceDeleteDialog::openFor(qint64 saleId)
{
    const std::optional<Sale> sale = m_sales.getSaleById(saleId);
    if (!sale)
        return false;
    m_saleId = saleId;
    m_customerId = sale->customerId;
    try {
        m_paidFrom = SalesStore::paidFrom(saleId);
    } catch (const OperationError &) {
        // A failed read does not stop the deletion. The record is reset so that amounts read for
        // an earlier invoice are not shown for this one.
        m_paidFrom = {};
    }
    // The sale id, customer and amounts must be set by now, since the text is made from them.
    showPayments();
    open();
    m_restore->setFocus(Qt::OtherFocusReason);
    return true;
}

void InvoiceDeleteDialog::showPayments()
{
    // What deleting does to the money paid on the bill, said before the choice: the customer's
    // advance credit goes back to them, money received stays the shop's and leaves the records.
    QStringList lines;
    // Credit can only go back to a known customer, so a sale without one gets no such line. With
    // 500 from credit and 200 received, a customer's invoice shows two lines and a walk-in sale
    // only the second.
    if (m_customerId && Money::isPositive(m_paidFrom.fromCredit)) {
        lines << t(QStringLiteral("deleteInvoiceCreditBack"),
                   QStringLiteral("%1 paid from the customer's advance credit goes back to their advance."))
                     .arg(Formatting::formatCurrency(m_paidFrom.fromCredit));
    }
    if (Money::isPositive(m_paidFrom.received)) {
        lines << t(QStringLiteral("deleteInvoiceReceivedKept"),
                   QStringLiteral("%1 received for this invoice is not given back; its payment records are "
                                  "deleted with the invoice."))
                     .arg(Formatting::formatCurrency(m_paidFrom.received));
    }
    m_payments->setText(lines.join(QLatin1Char('\n')));
    // With nothing to say the label is hidden, so it leaves no gap between the question and the
    // cards.
    m_payments->setVisible(!lines.isEmpty());
}

bool InvoiceDeleteDialog::choose(bool restoreStock)
{
    if (!m_saleId)
        return false;
    try {
        m_sales.deleteSale(m_saleId, restoreStock);
    } catch (const OperationError &) {
        return false; // the store has said why; the dialog stays for another try
    }
    const qint64 deletedId = m_saleId;
    // The id is cleared before hiding and signalling, so a second call from a quick click or from
    // a slot of the signal finds 0 and cannot delete again. The copy keeps the number for the
    // signal.
    m_saleId = 0;
    hide();
    Q_EMIT deleted(deletedId);
    return true;
}

void InvoiceDeleteDialog::retranslate()
{
    setTitle(t(QStringLiteral("deleteInvoiceTitle"), QStringLiteral("🗑️ Delete Invoice")));
    m_question->setText(t(QStringLiteral("deleteInvoiceStockQuestion"),
                          QStringLiteral("Are you sure you want to delete this invoice? Please choose how you'd like "
                                         "to handle the stock:")));
    m_restoreTitle->setText(t(QStringLiteral("deleteRestoreStock"), QStringLiteral("Delete & Restore Stock")));
    m_restoreHint->setText(t(QStringLiteral("deleteRestoreStockHint"),
                             QStringLiteral("Stock will be added back to your godowns. Use this for bills created by "
                                            "mistake or recently cancelled orders.")));
    m_restoreMark->setText(
        t(QStringLiteral("recommendedForAccidentalBills"), QStringLiteral("✓ Recommended for accidental bills")));
    m_keepTitle->setText(t(QStringLiteral("deleteKeepStock"), QStringLiteral("Delete Only (Keep Stock As-Is)")));
    m_keepHint->setText(t(QStringLiteral("deleteKeepStockHint"),
                          QStringLiteral("Stock will NOT be restored. Products were already delivered/used. Use this "
                                         "for old invoices you just want to remove.")));
    m_keepMark->setText(t(QStringLiteral("forOldOrDeliveredBills"), QStringLiteral("For old or delivered bills")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    // The payment lines are built text, not fixed captions, so a change of language has to make
    // them again; before the first opening there is no sale to describe.
    if (m_saleId)
        showPayments();
}
