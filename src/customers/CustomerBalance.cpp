// The one way every store moves a customer's running balance: by adding a signed amount.
#include "customers/CustomerBalance.h"

#include "app/ChangeHub.h"
#include "app/Money.h"
#include "data/Database.h"

void CustomerBalance::add(qint64 customerId, double amount)
{
    executeNonQuery(QStringLiteral("UPDATE customers SET balance = CASE WHEN abs(COALESCE(balance, 0) + ?1) < ?2 "
                                   "THEN 0 ELSE COALESCE(balance, 0) + ?1 END WHERE id = ?3"),
                    {amount, Money::settledTolerance, customerId});
    ChangeHub::instance().record(DataKind::Customers);
}

double CustomerBalance::of(qint64 customerId)
{
    double balance = 0;
    executeQueryEach(QStringLiteral("SELECT COALESCE(balance, 0) FROM customers WHERE id = ?"), {customerId},
                     [&balance](const SqliteStatement &row) { balance = row.real(0); });
    return balance;
}
