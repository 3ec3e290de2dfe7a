// How a sale is paid at the counter: the methods offered, and the money a sale paid from the
// customer's advance credit takes from it.
#pragma once

#include "customers/PaymentRecords.h"

#include <QList>
#include <QString>

namespace SalePayment {

// The methods money is collected by (Cash, UPI, Card, Cheque, Bank Transfer), with the customer's
// advance credit after UPI when `advanceOffered`, under the label the screen gives it.
QList<PaymentMethodOption> methods(bool advanceOffered,
                                   const QString &advanceLabel = QStringLiteral("Advance (Credit)"));
// The credit a customer's balance holds: the balance without its sign when below zero, else 0.
double creditOf(double customerBalance);
// What a sale paid from advance credit shows as paid: the total, or the whole credit when less.
double paidFromCredit(double total, double credit);

} // namespace SalePayment
