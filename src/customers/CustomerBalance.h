// The one way every store moves a customer's running balance: by adding a signed amount.
#pragma once

#include <QtGlobal>

// What is owed to the shop, the one way every screen counts it.
struct OwedToShop
{
    // Customers: the balances above half a paisa of the active customers, which hold their
    // opening balances and every unpaid bill less what they paid.
    double byCustomers = 0;
    int customers = 0;
    // Walk-in bills with money still unpaid: nobody's account holds it, so it is shown apart.
    double onWalkInBills = 0;
    int walkInBills = 0;
};

class CustomerBalance
{
public:
    // Adds the amount; a result within half a paisa of zero is stored as exactly zero, so a
    // settled account never shows as owing (or holding) dust.
    static void add(qint64 customerId, double amount);
    // The stored balance; 0 when the customer is missing.
    static double of(qint64 customerId);
    // Two indexed sums; throws OperationError when the read fails.
    static OwedToShop owedToShop();
};
