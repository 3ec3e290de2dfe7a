// The columns the customers' table shows over the store's record list.
#pragma once

#include "app/ui/RecordTableModel.h"
#include "customers/CustomerRecords.h"

namespace CustomerColumns {
QList<RecordTableModel<Customer>::Column> customers();
} // namespace CustomerColumns
