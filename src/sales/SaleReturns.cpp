// The returns booked against an invoice.
#include "sales/SaleReturns.h"

#include "data/Database.h"

QStringList SaleReturns::numbersFor(qint64 saleId)
{
    QStringList numbers;
    // A return is tied to the invoice itself, and each of its lines to one of the invoice's lines;
    // older returns may carry only the second link.
    executeQueryEach(QStringLiteral("SELECT r.return_number FROM returns r WHERE r.sale_id = ?1 "
                                    "OR r.id IN (SELECT ri.return_id FROM return_items ri "
                                    "JOIN sale_items si ON si.id = ri.sale_item_id WHERE si.sale_id = ?1) "
                                    "ORDER BY r.id"),
                     {saleId}, [&numbers](const SqliteStatement &row) { numbers.append(row.text(0)); });
    return numbers;
}

QString SaleReturns::linesLockedMessage(const QStringList &returnNumbers)
{
    return QStringLiteral("This invoice has returns (%1). Its items cannot be changed; the customer, date, "
                          "payment, reference and notes can.")
        .arg(returnNumbers.join(QStringLiteral(", ")));
}
