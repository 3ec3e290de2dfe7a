// The customers list as the customers screen shows it: filtered by a search text and sorted by name
// or balance, in memory (a shop has thousands of customers, not millions).
#pragma once

#include "customers/CustomerRecords.h"

#include <QList>
#include <QString>

#include <vector>

class CustomerListing
{
public:
    enum class Sort { NameAscending, NameDescending, BalanceHighLow, BalanceLowHigh };

    void setCustomers(QList<Customer> customers);
    // A customer matches when the text, without regard to case, is part of the name, the phone or
    // the e-mail. An empty text keeps everyone.
    void setSearch(const QString &text);
    void setSort(Sort sort);

    QString search() const { return m_search; }
    Sort sort() const { return m_sort; }

    int count() const { return int(m_rows.size()); }
    // The customer shown at a row; null outside the rows.
    const Customer *at(int row) const;
    // The row showing the customer, or -1.
    int rowOf(qint64 customerId) const;

private:
    void sortAll();
    void filter();

    QList<Customer> m_customers;
    QStringList m_folded; // name, phone and e-mail of each customer, folded for the search
    std::vector<int> m_sorted;
    std::vector<int> m_rows;
    QString m_search;
    Sort m_sort = Sort::NameAscending;
};
