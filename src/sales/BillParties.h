// Who a tax invoice is between and where the goods go, as the invoice was issued: the buyer, the
// delivery, the shop and the place of supply with its tax heads. Kept with the invoice when it is
// made or edited and read when it is printed, so that a reprint is the same document after the
// customer's or the shop's records change.
#pragma once

#include "sales/GstStates.h"
#include "sales/InvoiceRecords.h"

#include <QString>
#include <QtGlobal>

#include <optional>

struct BillShop
{
    QString name;
    QString address;
    QString phone;
    QString email;
    QString gstin;
    QString stateCode; // the state the shop supplies from: the one chosen, else its GSTIN's
};

struct BillParties
{
    BillBuyer buyer;
    BillDelivery delivery;
    BillShop shop;
    PlaceOfSupply place;

    // The parties of a bill made now: the customer's record as it stands, its blanks filled from
    // what was taken down at the counter, or for a bill without a customer what was taken down; the
    // shop's details as they stand. Reads the database; throws OperationError when it cannot.
    static BillParties current(std::optional<qint64> customerId, const BillBuyer &takenDown,
                               const BillDelivery &delivery);
    // As the invoice was issued; none when it does not exist or never kept its parties.
    static std::optional<BillParties> issued(qint64 saleId);
    // Keeps them with the invoice; inside the caller's transaction.
    void keep(qint64 saleId) const;
};
