// The customers list: searched and sorted in memory.
#include "customers/CustomerListing.h"

#include "app/Money.h"
#include "app/NaturalOrder.h"

#include <algorithm>
#include <numeric>

namespace {

// The three searchable texts in one, folded once: a separator no typed text contains keeps a match
// from running across two of them.
QString searchableText(const Customer &customer)
{
    return QString(customer.name + QChar(0x1F) + customer.phone + QChar(0x1F) + customer.email).toCaseFolded();
}

} // namespace

void CustomerListing::setCustomers(QList<Customer> customers)
{
    m_customers = std::move(customers);
    m_folded.clear();
    m_folded.reserve(m_customers.size());
    for (const Customer &customer : std::as_const(m_customers))
        m_folded.append(searchableText(customer));
    sortAll();
    filter();
}

void CustomerListing::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    filter();
}

void CustomerListing::setSort(Sort sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    sortAll();
    filter();
}

const Customer *CustomerListing::at(int row) const
{
    return row >= 0 && row < count() ? &m_customers.at(m_rows[size_t(row)]) : nullptr;
}

int CustomerListing::rowOf(qint64 customerId) const
{
    for (int row = 0; row < count(); ++row) {
        if (m_customers.at(m_rows[size_t(row)]).id == customerId)
            return row;
    }
    return -1;
}

void CustomerListing::sortAll()
{
    // Names compare as people read them ("Patel 2" before "Patel 10"); balances by amount, with
    // equal balances in name order. Dust counts as zero, as the screen shows it.
    std::vector<int> byName(size_t(m_customers.size()));
    std::iota(byName.begin(), byName.end(), 0);
    std::vector<NaturalOrder::Key> keys;
    keys.reserve(byName.size());
    for (const Customer &customer : std::as_const(m_customers))
        keys.emplace_back(customer.name);
    std::stable_sort(byName.begin(), byName.end(),
                     [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    switch (m_sort) {
    case Sort::NameAscending: break;
    case Sort::NameDescending: std::reverse(byName.begin(), byName.end()); break;
    case Sort::BalanceHighLow:
    case Sort::BalanceLowHigh: {
        const bool highFirst = m_sort == Sort::BalanceHighLow;
        std::stable_sort(byName.begin(), byName.end(), [this, highFirst](int a, int b) {
            const double left = Money::settled(m_customers.at(a).balance);
            const double right = Money::settled(m_customers.at(b).balance);
            return highFirst ? left > right : left < right;
        });
        break;
    }
    }
    m_sorted = std::move(byName);
}

void CustomerListing::filter()
{
    m_rows.clear();
    const QString folded = m_search.toCaseFolded();
    if (folded.isEmpty()) {
        m_rows = m_sorted;
        return;
    }
    m_rows.reserve(m_sorted.size());
    for (int index : m_sorted) {
        if (m_folded.at(index).contains(folded))
            m_rows.push_back(index);
    }
}
