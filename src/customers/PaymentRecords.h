// What a customer still owes, bill by bill, and the payments booked against it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct PendingBill
{
    std::optional<qint64> saleId; // none for the opening-balance entry
    QString invoiceNumber;        // "Opening Balance" for that entry
    QString saleDate;
    double total = 0;
    double paid = 0;
    double balance = 0;
    QString reminderDate;
    bool isOpeningBalance = false;
};

struct Payment
{
    qint64 id = 0;
    std::optional<qint64> saleId;
    std::optional<qint64> customerId;
    double amount = 0;
    QString paymentDate;
    QString paymentMethod;
    QString notes;
    QString createdAt;
    QString invoiceNumber; // of the linked sale; null without one
};

// One bill's part of an amount laid over the pending bills, oldest first.
struct BillShare
{
    int billIndex = 0;
    double share = 0;
    bool coversBill = false;
};

struct PaymentMethodOption
{
    QString code;
    QString label;
};
