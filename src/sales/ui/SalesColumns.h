// The columns the billing tables show over the stores' record lists: invoices, GST rates, cutting types.
#pragma once

#include "app/ui/RecordTableModel.h"
#include "sales/BillingLookupRecords.h"
#include "sales/InvoiceRecords.h"

namespace SalesColumns {
QList<RecordTableModel<Sale>::Column> invoices();
QList<RecordTableModel<GstRate>::Column> gstRates();
QList<RecordTableModel<CuttingType>::Column> cuttingTypes();
} // namespace SalesColumns
