// The add/edit customer form: the customer's details and, for a new customer, the opening balance
// as money to collect (debit) or advance held (credit).
#pragma once

#include "app/ui/ModalDialog.h"
#include "customers/CustomerRecords.h"

class Button;
class CustomerStore;
class FieldBox;
class LabelledInput;
class QLabel;
class StateSelect;
class TextArea;

class CustomerFormDialog : public ModalDialog
{
    Q_OBJECT

public:
    CustomerFormDialog(CustomerStore &customers, QWidget *window);

    void openForAdd();
    // The customer's details for editing; the balance is neither shown nor changed.
    void openForEdit(const Customer &customer);
    // Cancel, Escape, the close button: the form closes and clears, the toggle back to debit.
    void cancel();
    // Checks the fields and saves. True when the customer was saved and the form closed.
    bool submit();

    qint64 editedCustomer() const { return m_editing; }
    bool isCreditMode() const { return m_credit; }
    void setCreditMode(bool credit);
    // The opening balance as it will be stored: + the amount to collect, − the advance.
    double signedBalance() const;

    LabelledInput *nameInput() const { return m_name; }
    LabelledInput *phoneInput() const { return m_phone; }
    LabelledInput *emailInput() const { return m_email; }
    TextArea *addressInput() const { return m_address; }
    LabelledInput *gstinInput() const { return m_gstin; }
    StateSelect *stateSelect() const { return m_state; }
    // Shown under the state when a choice gave way to the state a valid GSTIN names.
    QLabel *stateNote() const { return m_stateNote; }
    QWidget *openingSection() const { return m_opening; }
    Button *debitButton() const { return m_debit; }
    Button *creditButton() const { return m_creditButton; }
    LabelledInput *amountInput() const { return m_amount; }
    QLabel *balanceHint() const { return m_hint; }
    Button *submitButton() const { return m_submit; }
    Button *cancelButton() const { return m_cancel; }

    void retranslate();

Q_SIGNALS:
    // A customer was created or updated.
    void saved();

private:
    void clear();
    void showMode();
    // A valid GSTIN names the customer's state: the choice follows it, and a different choice gives
    // way to it with a word at the field.
    void followGstin(bool stateChosen);

    CustomerStore &m_customers;
    LabelledInput *m_name;
    LabelledInput *m_phone;
    LabelledInput *m_email;
    FieldBox *m_addressBox;
    TextArea *m_address;
    LabelledInput *m_gstin;
    StateSelect *m_state;
    FieldBox *m_stateBox;
    QLabel *m_stateNote;
    QWidget *m_opening;
    FieldBox *m_openingBox;
    Button *m_debit;
    Button *m_creditButton;
    LabelledInput *m_amount;
    QLabel *m_hint;
    Button *m_cancel;
    Button *m_submit;
    qint64 m_editing = 0;
    bool m_credit = false;
    bool m_submitting = false;
};
