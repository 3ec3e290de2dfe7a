// The one way every store moves a customer's running balance: by adding a signed amount.
#pragma once

#include <QtGlobal>

class CustomerBalance
{
public:
    // Adds the amount; a result within half a paisa of zero is stored as exactly zero, so a
    // settled account never shows as owing (or holding) dust.
    static void add(qint64 customerId, double amount);
    // The stored balance; 0 when the customer is missing.
    static double of(qint64 customerId);
};
