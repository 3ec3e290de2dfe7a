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

OwedToShop CustomerBalance::owedToShop()
{
    OwedToShop owed;
    executeQueryEach(QStringLiteral("SELECT TOTAL(balance), COUNT(*) FROM customers WHERE active = 1 AND balance >= ?"),
                     {Money::settledTolerance}, [&owed](const SqliteStatement &row) {
                         owed.byCustomers = row.real(0);
                         owed.customers = int(row.integer(1));
                     });
    // The index of unpaid bills by customer holds the walk-in ones together; left to itself SQLite
    // would walk every walk-in bill ever made (50 ms on a large shop, against 2 ms).
    executeQueryEach(QStringLiteral("SELECT TOTAL(balance), COUNT(*) FROM sales INDEXED BY idx_sales_customer_unpaid "
                                    "WHERE payment_status != 'PAID' AND customer_id IS NULL AND balance >= ? "
                                    "AND cancelled_at IS NULL"),
                     {Money::settledTolerance}, [&owed](const SqliteStatement &row) {
                         owed.onWalkInBills = row.real(0);
                         owed.walkInBills = int(row.integer(1));
                     });
    return owed;
}
