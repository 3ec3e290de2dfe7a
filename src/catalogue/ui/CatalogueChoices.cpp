// The options of the product and godown selects.
#include "catalogue/ui/CatalogueChoices.h"

// Turns product and godown records into select options, each pairing a record's id with its label.
// The list functions keep the order of the records they are given and take their texts from the
// label functions, so a label built on its own matches the one in the select.
QString CatalogueChoices::productLabel(const Product &product, ProductLabel label)
{
    if (label == ProductLabel::DesignNoWithSize && !product.size.isEmpty())
        return QStringLiteral("%1 (%2)").arg(product.designNo, product.size);
    return product.designNo;
}

QString CatalogueChoices::godownLabel(const Godown &godown)
{
    // Both values go into one arg() call, so a "%2" inside a name is not taken for the placeholder
    // of the location.
    return godown.location.isEmpty() ? godown.name : QStringLiteral("%1 - %2").arg(godown.name, godown.location);
}

QList<SearchableSelect::Option> CatalogueChoices::products(const QList<Product> &products, ProductLabel label)
{
    QList<SearchableSelect::Option> options;
    options.reserve(products.size());
    for (const Product &product : products)
        options.append({product.id, productLabel(product, label)});
    return options;
}

QList<SearchableSelect::Option> CatalogueChoices::godowns(const QList<Godown> &godowns)
{
    QList<SearchableSelect::Option> options;
    options.reserve(godowns.size());
    for (const Godown &godown : godowns)
        options.append({godown.id, godownLabel(godown)});
    return options;
}
