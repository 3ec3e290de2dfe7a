// How a sale is paid at the counter.
#include "sales/SalePayment.h"

#include "app/Money.h"
#include "customers/PaymentStore.h"
#include "sales/SalesVocabulary.h"

#include <algorithm>

// The list starts as the methods PaymentStore offers, and the advance option is added to this
// copy.
QList<PaymentMethodOption> SalePayment::methods(bool advanceOffered, const QString &advanceLabel)
{
    QList<PaymentMethodOption> offered = PaymentStore::paymentMethods();
    if (advanceOffered) {
        const auto upi = std::find_if(offered.begin(), offered.end(),
                                      [](const PaymentMethodOption &method) { return method.code == PaymentMethod::upi; });
        // The insert index is one past UPI, or the end of the list when no method has the UPI
        // code.
        offered.insert(upi == offered.end() ? offered.size() : (upi - offered.begin()) + 1,
                       {PaymentMethod::advance, advanceLabel});
    }
    return offered;
}

double SalePayment::creditOf(double customerBalance)
{
    // A balance of -500 gives 500; one of 500 gives 0.
    return Money::isPositive(-customerBalance) ? -customerBalance : 0.0;
}

double SalePayment::paidFromCredit(double total, double credit)
{
    // With a total of 1200 and a credit of 500 this gives 500; a negative total gives 0.
    return std::max(0.0, std::min(total, credit));
}
