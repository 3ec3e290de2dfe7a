// The options of the product and godown selects, as every catalogue and stock screen labels them.
#pragma once

#include "app/ui/SearchableSelect.h"
#include "catalogue/CatalogueRecords.h"

namespace CatalogueChoices {
enum class ProductLabel {
    DesignNo,         // "D-101"
    DesignNoWithSize, // "D-101 (60x60)", or the design number alone without a size
};
QList<SearchableSelect::Option> products(const QList<Product> &products, ProductLabel label);
// "{name} - {location}", or the name alone without a location.
QList<SearchableSelect::Option> godowns(const QList<Godown> &godowns);
QString productLabel(const Product &product, ProductLabel label);
QString godownLabel(const Godown &godown);
} // namespace CatalogueChoices
