// Adds or changes the phone number of a customer who owes money, so a reminder can be sent.
#pragma once

#include "app/ui/OneFieldDialog.h"
#include "customers/CustomerRecords.h"

class CustomerStore;
class Notifier;

class PhoneDialog : public OneFieldDialog
{
    Q_OBJECT

public:
    PhoneDialog(CustomerStore &customers, Notifier &notifier, QWidget *window);

    void open(const Customer &customer);
    // Saves the trimmed number (none when empty); true when saved and closed.
    bool save() override;
    void cancel() override;
    void retranslate() override;

    qint64 customerId() const { return m_customer.id; }
    QLabel *customerLabel() const { return subjectLabel(); }
    LabelledInput *phoneInput() const { return input(); }

Q_SIGNALS:
    void saved();

private:
    CustomerStore &m_customers;
    Notifier &m_notifier;
    Customer m_customer;
    bool m_saving = false;
};
