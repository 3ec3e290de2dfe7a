// Cancelling an issued invoice: the number and what happens said first, the reason asked for. The
// invoice stays in the records, marked cancelled; its stock goes back.
#pragma once

#include "app/ui/OneFieldDialog.h"
#include "sales/InvoiceRecords.h"

class SalesStore;

class InvoiceCancelDialog : public OneFieldDialog
{
    Q_OBJECT

public:
    InvoiceCancelDialog(SalesStore &sales, QWidget *window);

    // Opens for the sale with an empty reason; false when the sale is gone or already cancelled.
    bool openFor(qint64 saleId);
    // Cancels with the reason typed and closes; a blank reason is asked for at the field, and a
    // failure keeps the dialog open with what was typed. True when cancelled.
    bool save() override;
    void cancel() override;
    void retranslate() override;

    qint64 saleId() const { return m_sale.id; }
    LabelledInput *reasonInput() const { return input(); }

Q_SIGNALS:
    void cancelled(qint64 saleId);

private:
    SalesStore &m_sales;
    Sale m_sale;
};
