// How a sale is paid at the counter.
#include "sales/SalePayment.h"

#include "app/Money.h"
#include "sales/SalesVocabulary.h"

#include <algorithm>

QList<SalePayment::Method> SalePayment::methods(bool advanceOffered)
{
    QList<Method> offered{{PaymentMethod::cash, QStringLiteral("Cash")}, {PaymentMethod::upi, QStringLiteral("UPI")}};
    if (advanceOffered)
        offered.append({PaymentMethod::advance, QStringLiteral("Advance (Credit)")});
    offered.append({{PaymentMethod::card, QStringLiteral("Card")},
                    {PaymentMethod::cheque, QStringLiteral("Cheque")},
                    {PaymentMethod::bankTransfer, QStringLiteral("Bank Transfer")}});
    return offered;
}

double SalePayment::creditOf(double customerBalance)
{
    return Money::isPositive(-customerBalance) ? -customerBalance : 0.0;
}

double SalePayment::paidFromCredit(double total, double credit)
{
    return std::max(0.0, std::min(total, credit));
}
