// The invoice records: a stored sale, the input of a new or edited sale, its lines and deductions.
#pragma once

#include "sales/SaleLine.h"
#include "sales/SalesVocabulary.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// A row of `sales`, with the customer's name beside it (null for a walk-in sale).
struct Sale
{
    qint64 id = 0;
    QString invoiceNumber;
    std::optional<qint64> customerId;
    QString saleDate;
    QString reminderDate; // year-month-day, or null
    double subtotal = 0;
    double discount = 0;
    double tax = 0;
    double total = 0;
    double paid = 0;
    double balance = 0;
    QString paymentStatus;
    QString notes;
    QString createdAt;
    QString updatedAt;
    QString reference;
    QString customerName;
    QString cancelledAt; // year-month-day the invoice was cancelled on; null while it stands
    QString cancelReason;
    std::optional<double> gstRate;  // percent; none on bills made before the rate was kept
    std::optional<double> roundOff; // none unless the total was rounded to the rupee

    bool isCancelled() const { return !cancelledAt.isEmpty(); }
    // The word on the invoice's badge: its payment status, or CANCELLED.
    QString shownStatus() const { return isCancelled() ? InvoiceState::cancelled : paymentStatus; }
};

// The buyer as a bill names them. At the counter: what was taken down for a buyer without a record
// (a walk-in buyer's name, address and state), or what a customer's record lacks.
struct BillBuyer
{
    QString name;
    QString phone;
    QString address;
    QString gstin;
    QString stateCode; // two-digit GST state code; empty when not known
};

// Where the goods go when not to the buyer's own address; its state is the place of supply.
struct BillDelivery
{
    QString address;
    QString stateCode;
};

struct AllocationInput
{
    qint64 godownId = 0;
    double quantity = 0;
};

// One line of an invoice as the views pass it in.
struct SaleItemInput
{
    qint64 productId = 0;
    double quantity = 0;
    double unitPrice = 0;
    double discount = 0;
    double tax = 0;
    // Absent or empty: the stock is taken automatically, largest godown first.
    std::optional<QList<AllocationInput>> godownAllocations;
    QString unitType; // "BOX" when empty
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> area;
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
    QString cuttingType;
    std::optional<QList<SlabSize>> slabSizes;
};

struct SaleInput
{
    std::optional<qint64> customerId; // none for a walk-in sale
    QString saleDate;                 // ISO-8601 date-time in UTC
    QList<SaleItemInput> items;
    double discount = 0;
    double tax = 0; // kept for callers without a rate: the rate is then read from it
    // The bill's GST rate; the store works the tax out from it by HSN code, to the paisa.
    std::optional<double> gstRate;
    bool roundToRupee = false;
    double paid = 0;
    QString paymentMethod; // "CASH" when empty
    QString reference;
    QString notes;
    BillBuyer buyer;
    BillDelivery delivery;
};

struct SaleUpdate
{
    qint64 saleId = 0;
    std::optional<qint64> customerId;
    QString saleDate; // kept as stored when empty
    QList<SaleItemInput> items;
    double discount = 0;
    double tax = 0;
    std::optional<double> gstRate;
    bool roundToRupee = false;
    double paid = 0;
    QString reference;
    QString notes;
    // None keeps what the invoice was issued with.
    std::optional<BillBuyer> buyer;
    std::optional<BillDelivery> delivery;
};

struct StockDeduction
{
    qint64 godownId = 0;
    QString godownName;
    double quantity = 0;
};

// A stored invoice line with what the documents and the editor need beside it.
struct SaleItemDetail
{
    qint64 saleItemId = 0;
    qint64 productId = 0;
    QString productName;
    double quantity = 0;
    double unitPrice = 0;
    double total = 0;
    QString size;
    QString companyName;
    QString unitType;
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> area;
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
    QString cuttingType;
    std::optional<QList<SlabSize>> slabSizes;
    std::optional<QList<StockDeduction>> stockDeductions;
    std::optional<QString> hsnCode; // as the line was issued; none on a line that never kept one
};

struct SalePaidFrom
{
    double fromCredit = 0; // the customer's advance credit used on the invoice
    double received = 0;   // money received, by any other method
};

struct DueReminder
{
    Sale sale;
    QString customerName; // "Walk-in Customer" without a customer
};

Q_DECLARE_TYPEINFO(Sale, Q_RELOCATABLE_TYPE);
