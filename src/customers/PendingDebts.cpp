// Who owes the shop money.
#include "customers/PendingDebts.h"

#include "app/Money.h"

#include <algorithm>

// Works on copies and leaves the given list unchanged. The stable sort keeps customers with equal
// balances in their given order.
QList<Customer> PendingDebts::owing(const QList<Customer> &customers)
{
    QList<Customer> owing;
    for (const Customer &customer : customers) {
        if (Money::isPositive(customer.balance))
            owing.append(customer);
    }
    std::stable_sort(owing.begin(), owing.end(),
                     [](const Customer &a, const Customer &b) { return a.balance > b.balance; });
    return owing;
}

// Counts every customer it is given, so pass it the result of owing(); others would distort the
// count and the average.
PendingDebts::Summary PendingDebts::summary(const QList<Customer> &owing)
{
    Summary summary;
    for (const Customer &customer : owing)
        summary.total += customer.balance;
    summary.customers = int(owing.size());
    // The test avoids dividing by zero for an empty list.
    summary.average = summary.customers > 0 ? summary.total / summary.customers : 0;
    return summary;
}
