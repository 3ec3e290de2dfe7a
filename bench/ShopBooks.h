// Whether a shop's books add up: stock against its history, invoices against their lines and
// payments, customer balances against their bills and payments.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

struct ShopBooks
{
    // Stock rows that differ from the sum of their history, and history without its stock row.
    qint64 stockMismatches = 0;
    qint64 negativeStock = 0;
    // Invoices whose subtotal differs from their lines, whose total, paid and balance disagree,
    // whose status does not match their balance, or whose payments do not add up to what they show as paid.
    qint64 invoiceMismatches = 0;
    // Customers whose balance is not their opening balance plus their bills less the money they paid.
    qint64 balanceMismatches = 0;
    // Customers who owe less than their unpaid bills, or hold credit while a bill is unpaid.
    qint64 unpaidMismatches = 0;

    bool addUp() const
    {
        return stockMismatches == 0 && negativeStock == 0 && invoiceMismatches == 0 && balanceMismatches == 0
               && unpaidMismatches == 0;
    }
    // One line for a report: every count with what it counts.
    QString summary() const;
};

// Checks the shop on the shared connection. `openingBalances` holds each customer's signed opening
// balance as it was entered (debt positive, advance negative); customers not in it opened at zero.
// Credit applied from an advance is not money received, so payments of method ADVANCE are not counted
// as paid against the balance.
ShopBooks checkShopBooks(const QHash<qint64, double> &openingBalances = {});
