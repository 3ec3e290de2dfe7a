// The customer record. Balance: positive, the customer owes the shop; negative, advance credit.
#pragma once

#include <QString>

struct Customer
{
    qint64 id = 0;
    QString name;
    QString phone;
    QString email;
    QString address;
    QString gstin;
    double balance = 0;
    bool active = true;
    QString stateCode{}; // two-digit GST code; empty when not chosen
    QString createdAt;
    QString updatedAt;
};

// A customer to create; `balance` is the signed opening balance (debit positive, credit negative).
struct NewCustomer
{
    QString name;
    QString phone;
    QString email;
    QString address;
    QString gstin;
    double balance = 0;
    QString stateCode{}; // two-digit GST code; empty when not chosen
};
