// The columns the catalogue's tables show over the stores' record lists.
#pragma once

#include "app/ui/RecordTableModel.h"
#include "catalogue/CatalogueRecords.h"

namespace CatalogueColumns {
QList<RecordTableModel<Product>::Column> products();
QList<RecordTableModel<Company>::Column> companies();
QList<RecordTableModel<Category>::Column> categories();
QList<RecordTableModel<Godown>::Column> godowns();
QList<RecordTableModel<StockEntry>::Column> stock();
} // namespace CatalogueColumns
