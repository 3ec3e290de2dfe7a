#include "catalogue/HsnCodes.h"

#include "data/Database.h"
#include "data/SqliteStatement.h"

#include <QRegularExpression>

bool HsnCodes::isValid(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^([0-9]{4}|[0-9]{6}|[0-9]{8})$"));
    return digits.match(text.trimmed()).hasMatch();
}

QString HsnCodes::effective(const QString &productCode, const QString &categoryCode)
{
    const QString own = productCode.trimmed();
    return own.isEmpty() ? categoryCode.trimmed() : own;
}

QHash<qint64, QString> HsnCodes::forProducts(const QList<qint64> &productIds)
{
    QHash<qint64, QString> codes;
    if (productIds.isEmpty())
        return codes;
    QVariantList ids;
    QStringList marks;
    for (const qint64 id : productIds) {
        ids.append(id);
        marks.append(QStringLiteral("?"));
    }
    executeQueryEach(QStringLiteral("SELECT p.id, p.hsn_code, c.hsn_code FROM products p "
                                    "LEFT JOIN product_categories c ON c.id = p.category_id WHERE p.id IN (%1)")
                         .arg(marks.join(QLatin1Char(','))),
                     ids, [&codes](const SqliteStatement &row) {
                         codes.insert(row.integer(0), effective(row.text(1), row.text(2)));
                     });
    return codes;
}
