// Collecting money a customer owes: the pending bills oldest first, the amount with how it will be
// laid over them, the next reminder for what stays unpaid, and an advance when nothing is owed.
#pragma once

#include "app/ui/ModalDialog.h"
#include "customers/PaymentRecords.h"

#include <functional>
#include <optional>

class BillLineList;
class Button;
class ChoiceBox;
class Clock;
class DateField;
class FieldBox;
class LabelledInput;
class PaymentStore;
class QFrame;
class QLabel;
class QPushButton;
class SalesStore;

class PaymentDialog : public ModalDialog
{
    Q_OBJECT

public:
    // "Today" for the payment date and the earliest reminder is the UTC date of `clock`.
    PaymentDialog(PaymentStore &payments, SalesStore &sales, Clock &clock, QWidget *window);

    // Loads the customer's pending bills (only the given sale's entry when there is one), empties
    // the entries and shows the dialog. `completed` runs after a payment was booked, before the
    // dialog closes. Calling it again while open starts over for the customer given.
    void open(qint64 customerId, const QString &customerName, std::optional<qint64> saleId = std::nullopt,
              std::function<void()> completed = {});

    // The bills the dialog works with, as listed when it was opened.
    const QList<PendingBill> &bills() const { return m_bills; }
    double totalPending() const { return m_totalPending; }
    double amount() const;
    bool isCollecting() const { return m_collecting; }
    bool canCollect() const;

    // Books the amount and sets the reminders; true when the money was booked and the dialog
    // closed. Refused or failed, the dialog stays open with everything typed.
    bool collect();
    void cancel();

    QLabel *totalPendingLabel() const { return m_totalPendingValue; }
    QLabel *pendingCountLabel() const { return m_pendingCountValue; }
    BillLineList *billList() const { return m_billList; }
    QLabel *emptyStateLabel() const { return m_emptyState; }
    LabelledInput *amountInput() const { return m_amount; }
    QPushButton *payFullButton() const { return m_payFull; }
    QLabel *advanceNote() const { return m_advanceNote; }
    DateField *paymentDateField() const { return m_paymentDate; }
    ChoiceBox *methodBox() const { return m_method; }
    LabelledInput *notesInput() const { return m_notes; }
    QFrame *reminderBox() const { return m_reminderBox; }
    QLabel *remainingLabel() const { return m_remaining; }
    DateField *reminderDateField() const { return m_reminderDate; }
    QFrame *previewBox() const { return m_previewBox; }
    BillLineList *previewList() const { return m_previewList; }
    // The last preview line: the excess kept as advance, or (for one bill) the excess not booked.
    QLabel *excessLabel() const { return m_excess; }
    Button *cancelButton() const { return m_cancel; }
    Button *collectButton() const { return m_collect; }

private:
    enum class Layout {
        Bills,   // bills to pay: the full form
        Advance, // nothing owed: the amount is taken as an advance
        Closed,  // the one bill asked for is not open (or the bills could not be read): nothing to take
    };

    void loadBills();
    void showBills();
    void retranslate();
    void reset();
    void refresh();
    void refreshPreview(double amount);
    void payFull();
    QString selectedMethod() const;
    // The sales whose reminder is set after `amount` is laid over the bills as listed: every sale
    // the amount does not settle, also those it does not reach; never the opening-balance entry.
    QList<qint64> salesToRemind(double amount) const;
    void applyTheme();

    PaymentStore &m_payments;
    SalesStore &m_sales;
    Clock &m_clock;

    qint64 m_customerId = 0;
    QString m_customerName;
    std::optional<qint64> m_saleId;
    std::function<void()> m_completed;
    QList<PendingBill> m_bills;
    double m_totalPending = 0;
    Layout m_layout = Layout::Closed;
    bool m_billsRead = false;
    bool m_collecting = false;

    QLabel *m_totalPendingCaption;
    QLabel *m_totalPendingValue;
    QLabel *m_pendingCountCaption;
    QLabel *m_pendingCountValue;
    QLabel *m_listTitle;
    BillLineList *m_billList;
    QLabel *m_emptyState;
    QWidget *m_form;
    LabelledInput *m_amount;
    QPushButton *m_payFull;
    QLabel *m_advanceNote;
    DateField *m_paymentDate;
    FieldBox *m_paymentDateBox;
    ChoiceBox *m_method;
    FieldBox *m_methodBox;
    LabelledInput *m_notes;
    QFrame *m_reminderBox;
    QLabel *m_reminderTitle;
    QLabel *m_remaining;
    DateField *m_reminderDate;
    QFrame *m_previewBox;
    QLabel *m_previewTitle;
    BillLineList *m_previewList;
    QLabel *m_excess;
    Button *m_cancel;
    Button *m_collect;
};
