// Deleting an invoice: put its stock back (a bill made by mistake) or leave the stock as it is
// (goods delivered long ago), with what becomes of the money paid on it said before the choice.
#pragma once

#include "app/ui/ModalDialog.h"
#include "sales/InvoiceRecords.h"

class Button;
class Card;
class QLabel;
class SalesStore;

class InvoiceDeleteDialog : public ModalDialog
{
    Q_OBJECT

public:
    InvoiceDeleteDialog(SalesStore &sales, QWidget *window);

    // Reads how the sale was paid and opens; false when the sale is gone.
    bool openFor(qint64 saleId);
    qint64 saleId() const { return m_saleId; }

    // Deletes with or without restoring the stock; true when deleted (the dialog then closes). A
    // failure keeps the dialog open; the store has said why.
    bool choose(bool restoreStock);

    QLabel *questionLabel() const { return m_question; }
    QLabel *paymentsLabel() const { return m_payments; }
    Card *restoreChoice() const { return m_restore; }
    Card *keepChoice() const { return m_keep; }
    Button *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void deleted(qint64 saleId);

private:
    Card *makeChoice(QLabel *&title, QLabel *&hint, QLabel *&mark);
    void retranslate();
    void showPayments();

    SalesStore &m_sales;
    qint64 m_saleId = 0;
    std::optional<qint64> m_customerId;
    SalePaidFrom m_paidFrom;
    QLabel *m_question;
    QLabel *m_payments;
    Card *m_restore;
    QLabel *m_restoreTitle;
    QLabel *m_restoreHint;
    QLabel *m_restoreMark;
    Card *m_keep;
    QLabel *m_keepTitle;
    QLabel *m_keepHint;
    QLabel *m_keepMark;
    Button *m_cancel;
};
