// The shop's account holders and their running balances.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "customers/CustomerRecords.h"

class CustomerStore : public Store
{
    Q_OBJECT

public:
    explicit CustomerStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<Customer> &customers() const { return m_model.records(); }
    RecordList<Customer> *model() { return &m_model; }
    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString &term);

    void loadCustomers();
    std::optional<Customer> getCustomerById(qint64 id);
    // Refuses a phone number that an active customer already has, and a phone or GSTIN that is
    // not blank and not well formed (stored ones that are not still load as they are).
    void createCustomer(const NewCustomer &customer);
    // Fields given as invalid QVariants are left alone; with none left nothing happens.
    void updateCustomer(qint64 id, const FieldChanges &changes);
    void deleteCustomer(qint64 id);
    // Adds a signed amount to the stored balance.
    void updateCustomerBalance(qint64 id, double amount);

Q_SIGNALS:
    void customersChanged();
    void searchTermChanged(const QString &term);

private:
    // Refuses a phone or GSTIN that is neither blank nor well formed and a state that is not one,
    // before anything is written; puts a GSTIN in its stored form and a state beside a GSTIN as
    // the GSTIN's.
    void refuseBadContact(FieldChanges &changes) const;

    RecordList<Customer> m_model;
    QString m_searchTerm;
};
