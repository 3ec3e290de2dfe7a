// The figures of a sale as the shop's data makes them: the HSN code of each line's product and
// whether the buyer is in another state, read from the database, then worked out by BillFigures.
// The counter shows what the sales store will store.
#pragma once

#include "sales/BillFigures.h"
#include "sales/SaleLine.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace SaleBill {

// The code each product shows on a bill, in the given order; empty where neither the product nor
// its category has one, or when the codes cannot be read (the bill still adds up).
QStringList hsnCodes(const QList<qint64> &productIds);
// Whether the tax is IGST: the buyer's GSTIN names a state other than the shop's. A walk-in buyer,
// or one without a GSTIN, is supplied within the shop's state.
bool interState(std::optional<qint64> customerId);
BillFigures figures(const QList<qint64> &productIds, const QList<double> &lineAmounts, std::optional<qint64> customerId,
                    double discount, double gstRate, bool roundToRupee);
// The same for the lines a screen holds.
BillFigures figures(const QList<SaleLine> &lines, std::optional<qint64> customerId, double discount, double gstRate,
                    bool roundToRupee);

} // namespace SaleBill
