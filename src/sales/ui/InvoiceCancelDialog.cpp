// The dialog that cancels an invoice with its reason.
#include "sales/ui/InvoiceCancelDialog.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "main/OperationError.h"
#include "sales/SalesStore.h"

#include <QLabel>
#include <QLineEdit>

// Cancels one invoice for a typed reason, keeping the sale in m_sale between opening and closing.
// openFor loads the sale and refuses a missing or cancelled one; save then needs the dialog
// visible and a reason that is not blank before it asks the store to cancel. A sale id of 0 means
// no invoice is in hand, and both a successful save and a dismissal return to that state through
// cancel.
InvoiceCancelDialog::InvoiceCancelDialog(SalesStore &sales, QWidget *window) : OneFieldDialog(window), m_sales(sales)
{
    setObjectName(QStringLiteral("invoiceCancelDialog"));
    subjectLabel()->setTextFormat(Qt::PlainText);
    reasonInput()->setObjectName(QStringLiteral("cancelReasonInput"));
    retranslate();
}

bool InvoiceCancelDialog::openFor(qint64 saleId)
{
    const std::optional<Sale> sale = m_sales.getSaleById(saleId);
    if (!sale || sale->isCancelled())
        return false;
    m_sale = *sale;
    openWith(QString());
    return true;
}

// Forgetting the sale resets its id to 0, so a later save is refused until openFor has loaded
// another invoice.
void InvoiceCancelDialog::cancel()
{
    OneFieldDialog::cancel();
    m_sale = Sale();
}

bool InvoiceCancelDialog::save()
{
    if (!m_sale.id || !isVisible())
        return false;
    // Trimming comes before the test, so a reason of spaces alone counts as blank and the store
    // receives the text without outer spaces.
    const QString reason = reasonInput()->text().trimmed();
    if (reason.isEmpty()) {
        reasonInput()->setError(
            t(QStringLiteral("cancelReasonRequired"), QStringLiteral("Give the reason for cancelling the invoice")));
        reasonInput()->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        m_sales.cancelInvoice(m_sale.id, reason);
    } catch (const OperationError &) {
        return false; // the store has said why; the reason stays in the field
    }
    // The id is copied first because cancel() empties m_sale; read afterwards, the signal would
    // carry 0.
    const qint64 id = m_sale.id;
    cancel();
    Q_EMIT cancelled(id);
    return true;
}

void InvoiceCancelDialog::retranslate()
{
    setTitle(t(QStringLiteral("cancelInvoiceTitle"), QStringLiteral("Cancel Invoice")));
    // The number comes from m_sale, so this text is only right while a sale is loaded.
    subjectLabel()->setText(
        t(QStringLiteral("cancelInvoiceQuestion"),
          QStringLiteral("Invoice %1 stays in the records, marked CANCELLED, and its number is not used again. Its "
                         "stock goes back to the godowns and it no longer counts as a sale."))
            .arg(m_sale.invoiceNumber));
    reasonInput()->setLabel(t(QStringLiteral("cancelReason"), QStringLiteral("Reason for cancelling")));
    reasonInput()->setPlaceholderText(
        t(QStringLiteral("cancelReasonPlaceholder"), QStringLiteral("e.g. Order withdrawn by the customer")));
    hintLabel()->setText(t(QStringLiteral("cancelInvoiceHint"),
                           QStringLiteral("Money paid from the customer's advance credit goes back to their advance; "
                                          "money received is not given back and its payment records are removed.")));
    setButtonTexts();
    saveButton()->setText(t(QStringLiteral("cancelInvoice"), QStringLiteral("Cancel Invoice")));
    cancelButton()->setText(t(QStringLiteral("keepInvoice"), QStringLiteral("Keep Invoice")));
}
