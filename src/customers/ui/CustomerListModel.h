// The customers table: the listing's rows as the customers screen shows them, with the balance in
// the shop's colours and painted "Collect", "Edit" and "Delete" actions.
#pragma once

#include "customers/CustomerListing.h"

#include <QAbstractTableModel>

class RowActionsDelegate;

class CustomerListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, Phone, Gstin, Balance, Actions, ColumnCount };
    enum RowAction { CollectAction, EditAction, DeleteAction };

    explicit CustomerListModel(QObject *parent = nullptr);

    CustomerListing &listing() { return m_listing; }
    // After the listing changed (customers, search or sort): the rows are read again.
    void listingChanged();
    const Customer *customerAt(int row) const { return m_listing.at(row); }

    static RowActionsDelegate *makeActionsDelegate(QObject *parent);
    // "Name (A-Z)" and the three other sort choices, in the words of the current language.
    static QString sortLabel(CustomerListing::Sort sort);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    CustomerListing m_listing;
};
