// The columns the catalogue's tables show over the stores' record lists.
#include "catalogue/ui/CatalogueColumns.h"

namespace {
// Describes the catalogue's tables as data: each function returns a list of columns, and each
// column has a key, a heading, a function that reads its value from a record and, for numbers, the
// right alignment defined here. The order in a list is the order of the columns.
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
}

QList<RecordTableModel<Product>::Column> CatalogueColumns::products()
{
    // The values are handed over as they are in the record, so a price reaches the table as a
    // number and not as formatted text. The functions capture nothing, so the list can outlive
    // this call.
    return {
        {QStringLiteral("designNo"), QStringLiteral("Design No / Name"),
         [](const Product &p) { return QVariant(p.designNo); }},
        {QStringLiteral("size"), QStringLiteral("Size"), [](const Product &p) { return QVariant(p.size); }},
        {QStringLiteral("company"), QStringLiteral("Company"),
         [](const Product &p) { return QVariant(p.companyName); }},
        {QStringLiteral("category"), QStringLiteral("Category"),
         [](const Product &p) { return QVariant(p.categoryName); }},
        {QStringLiteral("qtyPerBox"), QStringLiteral("Qty/Box"),
         [](const Product &p) { return QVariant(p.quantityPerBox); }, right},
        {QStringLiteral("price"), QStringLiteral("Price"), [](const Product &p) { return QVariant(p.price); }, right},
    };
}

QList<RecordTableModel<Company>::Column> CatalogueColumns::companies()
{
    // The outer braces make the list and the inner ones its single column; both are needed.
    return {{QStringLiteral("companyName"), QStringLiteral("Company Name"),
             [](const Company &c) { return QVariant(c.name); }}};
}

QList<RecordTableModel<Category>::Column> CatalogueColumns::categories()
{
    return {
        {QStringLiteral("category"), QStringLiteral("Category"), [](const Category &c) { return QVariant(c.name); }}};
}

QList<RecordTableModel<Godown>::Column> CatalogueColumns::godowns()
{
    // Neither column names an alignment, so both keep the default of the column type.
    return {
        {QStringLiteral("godownName"), QStringLiteral("Godown Name"), [](const Godown &g) { return QVariant(g.name); }},
        {QStringLiteral("location"), QStringLiteral("Location"), [](const Godown &g) { return QVariant(g.location); }},
    };
}

QList<RecordTableModel<StockEntry>::Column> CatalogueColumns::stock()
{
    // The names of the product, company and godown are read from the stock entry itself, so no
    // other list has to be loaded to show a row. The key of the design number here is
    // "designNumber", while products() uses "designNo": code that looks up a column by key has to
    // use the one of its own table.
    return {
        {QStringLiteral("designNumber"), QStringLiteral("Design No"),
         [](const StockEntry &s) { return QVariant(s.productName); }},
        {QStringLiteral("size"), QStringLiteral("Size"), [](const StockEntry &s) { return QVariant(s.productSize); }},
        {QStringLiteral("company"), QStringLiteral("Company"),
         [](const StockEntry &s) { return QVariant(s.companyName); }},
        {QStringLiteral("godown"), QStringLiteral("Godown"),
         [](const StockEntry &s) { return QVariant(s.godownName); }},
        {QStringLiteral("quantity"), QStringLiteral("Quantity"),
         [](const StockEntry &s) { return QVariant(s.quantity); }, right},
    };
}
