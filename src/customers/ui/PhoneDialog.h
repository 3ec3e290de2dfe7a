// Adds or changes the phone number of a customer who owes money, so a reminder can be sent.
#pragma once

#include "app/ui/ModalDialog.h"
#include "customers/CustomerRecords.h"

class Button;
class CustomerStore;
class LabelledInput;
class Notifier;
class QLabel;

class PhoneDialog : public ModalDialog
{
    Q_OBJECT

public:
    PhoneDialog(CustomerStore &customers, Notifier &notifier, QWidget *window);

    void open(const Customer &customer);
    // Saves the trimmed number (none when empty); true when saved and closed.
    bool save();
    void cancel();

    qint64 customerId() const { return m_customer.id; }
    QLabel *customerLabel() const { return m_customerLabel; }
    LabelledInput *phoneInput() const { return m_phone; }
    QLabel *hintLabel() const { return m_hint; }
    Button *saveButton() const { return m_save; }
    Button *cancelButton() const { return m_cancel; }

    void retranslate();

Q_SIGNALS:
    void saved();

private:
    CustomerStore &m_customers;
    Notifier &m_notifier;
    Customer m_customer;
    QLabel *m_customerLabel;
    LabelledInput *m_phone;
    QLabel *m_hint;
    Button *m_cancel;
    Button *m_save;
    bool m_saving = false;
};
