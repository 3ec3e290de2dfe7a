// Who owes the shop money, as the pending-debts screen lists and sums it: from the stored balances,
// with a balance settled to within half a paisa counted as paid.
#pragma once

#include "customers/CustomerRecords.h"

#include <QList>

namespace PendingDebts {

struct Summary
{
    double total = 0;   // the sum of the balances owed
    int customers = 0;  // how many owe
    double average = 0; // total / customers, 0 when nobody owes
};

// The customers whose balance is money above zero, highest balance first; equal balances keep the
// order they were given in.
QList<Customer> owing(const QList<Customer> &customers);
Summary summary(const QList<Customer> &owing);

} // namespace PendingDebts
