// How a sale is paid at the counter: the methods offered, and the money a sale paid from the
// customer's advance credit takes from it.
#pragma once

#include <QList>
#include <QString>

namespace SalePayment {

struct Method
{
    QString code;  // "CASH", "UPI", "ADVANCE", ...
    QString label; // "Cash", "UPI", "Advance (Credit)", ...
};

// Cash, UPI, Advance (Credit) (only when `advanceOffered`), Card, Cheque, Bank Transfer.
QList<Method> methods(bool advanceOffered);
// The credit a customer's balance holds: the balance without its sign when below zero, else 0.
double creditOf(double customerBalance);
// What a sale paid from advance credit shows as paid: the total, or the whole credit when less.
double paidFromCredit(double total, double credit);

} // namespace SalePayment
