// How a bill's tax divides, as the counter and the invoice editor show it under the GST amount:
// CGST and SGST at half the rate each within the shop's state, IGST at the full rate across states.
#pragma once

#include "sales/LinePricing.h"

#include <QString>

namespace TaxHeads {

// Empty when the bill carries no GST.
QString text(const InvoiceTotals &totals, double gstPercent);

} // namespace TaxHeads
