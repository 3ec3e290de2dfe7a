// The pending-debts table: who owes, highest first, with the address under the name, the phone (or
// "No phone") beside its edit action, the amount owed and the "Collect" and "WhatsApp" actions.
#pragma once

#include "customers/CustomerRecords.h"

#include <QAbstractTableModel>

class RowActionsDelegate;

class PendingDebtsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { CustomerColumn, Phone, PendingAmount, Actions, ColumnCount };
    enum RowAction { EditPhoneAction, CollectAction, WhatsAppAction };
    enum Role { SecondLineRole = Qt::UserRole + 1 };

    explicit PendingDebtsModel(QObject *parent = nullptr);

    // The customers who owe, in the order shown.
    void setCustomers(QList<Customer> owing);
    const QList<Customer> &customers() const { return m_customers; }
    const Customer *customerAt(int row) const;
    int rowOf(qint64 customerId) const;

    // The phone column's edit action ("Edit Phone" or "Add Phone") and the row's "Collect" and
    // "WhatsApp" (the latter only with a phone).
    RowActionsDelegate *makePhoneDelegate(QObject *parent) const;
    RowActionsDelegate *makeActionsDelegate(QObject *parent) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Customer> m_customers;
};
