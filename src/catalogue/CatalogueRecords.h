// The records of the catalogue and the stock as the stores hold them for the views.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

struct ProductAttribute
{
    QString name;
    QString value;
};

struct Product
{
    qint64 id = 0;
    QString designNo;
    QString size; // null or empty when the product has no size
    int quantityPerBox = 1;
    std::optional<qint64> companyId;
    std::optional<qint64> categoryId;
    double price = 0;
    int lowStockAlert = 10;
    QString imagePath;
    QString description;
    bool active = true;
    QString createdAt;
    QString updatedAt;
    QString hsnCode;                    // null when the product has none of its own
    QString companyName;                // joined; null without a company
    QString categoryName;               // joined; null without a category (and not read by getProductById)
    QList<ProductAttribute> attributes; // read by getProductById only
};

// What a new product is made of. Empty texts and zero ids or counts mean "not given".
struct NewProduct
{
    QString designNo;
    QString size;
    int quantityPerBox = 0;
    qint64 companyId = 0;
    qint64 categoryId = 0;
    double price = 0;
    int lowStockAlert = 0;
    QString imagePath;
    QString description;
    QString hsnCode; // empty: the category's code applies
    QList<ProductAttribute> attributes;
};

struct Company
{
    qint64 id = 0;
    QString name;
    bool active = true;
    QString createdAt;
    QString updatedAt;
};

struct Category
{
    qint64 id = 0;
    QString name;
    bool active = true;
    QString createdAt;
    QString hsnCode; // the default of its products; null when none
};

struct Godown
{
    qint64 id = 0;
    QString name;
    QString location; // null when none
    bool active = true;
    QString createdAt;
    QString updatedAt;
};

// A stock row with the names the stock views show beside it.
struct StockEntry
{
    qint64 id = 0;
    qint64 productId = 0;
    qint64 godownId = 0;
    double quantity = 0;
    QString updatedAt;
    QString productName; // the product's design number
    QString productSize;
    std::optional<qint64> companyId;
    QString companyName;
    QString godownName;
};

// One booking of stock into, or out of, one godown.
struct StockMovement
{
    qint64 productId = 0;
    qint64 godownId = 0;
    double quantity = 0;
    QString notes;
};

struct StockTransfer
{
    qint64 productId = 0;
    qint64 fromGodownId = 0;
    qint64 toGodownId = 0;
    double quantity = 0;
    QString notes;
};

// Plain values: lists of them may be moved in memory as a whole.
Q_DECLARE_TYPEINFO(Product, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(StockEntry, Q_RELOCATABLE_TYPE);
