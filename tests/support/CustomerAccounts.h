// A customer who owes money on open bills, and readers of what a collection leaves behind: each
// bill's state, the payment rows and the customer's balance.
#pragma once

#include "data/Database.h"

#include <QList>
#include <QStringList>

struct Account
{
    qint64 customer = 0;
    QList<qint64> bills; // oldest first
};

// A customer with the given balance and pending bills of the given balances, dated a day apart
// (invoice numbers "1", "2", ...), each with a reminder on 2025-03-20.
inline Account account(double balance, const QList<double> &billBalances)
{
    Account result;
    result.customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name, balance) VALUES ('Mehta Builders', ?)"), {balance})
            .lastInsertId;
    int day = 1;
    for (const double owed : billBalances) {
        result.bills.append(
            executeNonQuery(
                QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, total, paid, balance, "
                               "payment_status, reminder_date) VALUES (?, ?, ?, ?, 0, ?, 'PENDING', '2025-03-20')"),
                {QString::number(day), result.customer,
                 QStringLiteral("2025-01-%1T12:00:00.000Z").arg(day, 2, 10, QLatin1Char('0')), owed, owed})
                .lastInsertId);
        ++day;
    }
    return result;
}

// "paid balance status reminder" of a sale.
inline QString billState(qint64 saleId)
{
    const DatabaseRow row =
        executeQuery(QStringLiteral("SELECT paid, balance, payment_status, reminder_date FROM sales WHERE id = ?"),
                     {saleId})
            .first();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(row.value(QStringLiteral("paid")).toDouble())
        .arg(row.value(QStringLiteral("balance")).toDouble())
        .arg(row.value(QStringLiteral("payment_status")).toString(),
             row.value(QStringLiteral("reminder_date")).isNull()
                 ? QStringLiteral("-")
                 : row.value(QStringLiteral("reminder_date")).toString());
}

inline QStringList billStates(const QList<qint64> &saleIds)
{
    QStringList states;
    for (const qint64 saleId : saleIds)
        states.append(billState(saleId));
    return states;
}

// "sale-or-none amount method notes date" of every payment row.
inline QStringList paymentRows()
{
    QStringList rows;
    for (const DatabaseRow &row : executeQuery(QStringLiteral("SELECT * FROM payments ORDER BY id")))
        rows.append(
            QStringLiteral("%1 %2 %3 %4 %5")
                .arg(row.value(QStringLiteral("sale_id")).isNull() ? QStringLiteral("-")
                                                                   : row.value(QStringLiteral("sale_id")).toString())
                .arg(row.value(QStringLiteral("amount")).toDouble())
                .arg(row.value(QStringLiteral("payment_method")).toString(),
                     row.value(QStringLiteral("notes")).isNull() ? QStringLiteral("-")
                                                                 : row.value(QStringLiteral("notes")).toString(),
                     row.value(QStringLiteral("payment_date")).toString()));
    return rows;
}

inline double balanceOf(qint64 customer)
{
    return executeQuery(QStringLiteral("SELECT balance FROM customers WHERE id = ?"), {customer})
        .first()
        .first()
        .toDouble();
}
