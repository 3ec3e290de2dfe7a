// The figures of a sale as the shop's data makes them: the HSN code of each line's product and
// whether the buyer is in another state, read from the database, then worked out by BillFigures.
// The counter shows what the sales store will store.
#pragma once

#include "sales/BillFigures.h"
#include "sales/InvoiceRecords.h"
#include "sales/SaleLine.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace SaleBill {

// The code each product shows on a bill, in the given order; empty where neither the product nor
// its category has one, or when the codes cannot be read (the bill still adds up).
QStringList hsnCodes(const QList<qint64> &productIds);
// Whether the tax is IGST: the place of supply (the delivery state, else the buyer's, else the
// shop's) is a state other than the shop's. False when the records cannot be read.
bool interState(std::optional<qint64> customerId, const BillBuyer &takenDown = {}, const BillDelivery &delivery = {});
// The figures of the lines a screen holds, as the sales store will work them out.
BillFigures figures(const QList<SaleLine> &lines, std::optional<qint64> customerId, double discount, double gstRate,
                    bool roundToRupee, const BillBuyer &takenDown = {}, const BillDelivery &delivery = {});

} // namespace SaleBill
