// Adds a customer from the counter without leaving the sale: name, phone, e-mail, address and any
// amount the customer already owed from earlier records.
#pragma once

#include "app/ui/ModalDialog.h"

class Button;
class CustomerStore;
class FieldBox;
class LabelledInput;
class QLabel;
class TextArea;

class QuickCustomerDialog : public ModalDialog
{
    Q_OBJECT

public:
    QuickCustomerDialog(CustomerStore &customers, QWidget *window);

    // Opens with the name filled from what was typed in the customer field.
    void openWithName(const QString &name);
    // Creates the customer; true when created and the dialog closed.
    bool submit();
    void cancel();

    LabelledInput *nameInput() const { return m_name; }
    LabelledInput *phoneInput() const { return m_phone; }
    LabelledInput *emailInput() const { return m_email; }
    TextArea *addressInput() const { return m_address; }
    LabelledInput *pendingInput() const { return m_pending; }
    Button *submitButton() const { return m_submit; }

    void retranslate();

Q_SIGNALS:
    // The new customer's name, for the screen to choose it.
    void created(const QString &name);

private:
    void clear();

    CustomerStore &m_customers;
    LabelledInput *m_name;
    LabelledInput *m_phone;
    LabelledInput *m_email;
    TextArea *m_address;
    FieldBox *m_addressBox;
    LabelledInput *m_pending;
    QLabel *m_pendingCaption;
    QLabel *m_hint;
    Button *m_cancel;
    Button *m_submit;
    bool m_submitting = false;
};
