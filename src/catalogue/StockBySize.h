// All the stock of one size, product by product, as the stock view shows it and as the spreadsheet
// the shop hands to a customer or a supplier.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct SizeStockRow
{
    qint64 productId = 0;
    QString designNo;
    QString size;
    double price = 0;
    QString godownName;
    std::optional<qint64> companyId;
    QString companyName; // empty without a company
    double quantity = 0;
};

struct SizeStockGroup
{
    qint64 productId = 0;
    QString designNo;
    QList<SizeStockRow> rows;
    double total = 0;
};

namespace StockBySize {

// The distinct non-empty sizes of the active products, in plain character-code order.
QStringList sizes();

// The stock rows holding more than 0 of the active products of exactly this size (of one company
// when given), by design number and, within a product, the largest quantity first. Godowns count
// whether active or not: stock in a closed godown is still stock.
QList<SizeStockRow> rows(const QString &size, std::optional<qint64> companyId = std::nullopt);

// The rows gathered by product, in the order the products first appear, with each one's total.
QList<SizeStockGroup> groups(const QList<SizeStockRow> &rows);

// "stock_{size}.xlsx", every "*" and lower-case "x" of the size turned into "_" ("80*120" gives
// stock_80_120.xlsx, "60X60" stays stock_60X60.xlsx), then made safe as one file name: a size
// typed as "60/60" or "..\\x" never names another folder.
QString exportFileName(const QString &size);

// The rows as a workbook with one sheet "Stock": a bold heading row "SR NO", "SIZE", "DESIGN NO",
// "QTY BOX", "GODOWN", "COMPANY", "PRICE" and one row per stock row, in order, numbered from 1.
// Numbers are written as numbers and texts as texts, never as formulas. Raises OperationError.
QByteArray workbook(const QList<SizeStockRow> &rows);

} // namespace StockBySize
