/*
 * Checks HSN/SAC codes and works out which code each product shows. The fallback from product to
 * category lives in effective; forProducts applies it to the rows of one query, and inOrder lines
 * that result up with the caller's list.
 */
#include "catalogue/HsnCodes.h"

#include "app/Localisation.h"
#include "data/Database.h"
#include "data/SqliteStatement.h"

#include <QRegularExpression>

bool HsnCodes::isValid(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^([0-9]{4}|[0-9]{6}|[0-9]{8})$"));
    return digits.match(text.trimmed()).hasMatch();
}

bool HsnCodes::isBlankOrValid(const QString &text)
{
    return text.trimmed().isEmpty() || isValid(text);
}

QString HsnCodes::invalidText()
{
    return t(QStringLiteral("hsnCodeInvalid"), QStringLiteral("HSN/SAC code must be 4, 6 or 8 digits"));
}

QString HsnCodes::effective(const QString &productCode, const QString &categoryCode)
{
    // Spaces alone count as no code, so "  " with category code "6907" gives "6907". Neither code
    // is checked for validity here.
    const QString own = productCode.trimmed();
    return own.isEmpty() ? categoryCode.trimmed() : own;
}

QHash<qint64, QString> HsnCodes::forProducts(const QList<qint64> &productIds)
{
    QHash<qint64, QString> codes;
    if (productIds.isEmpty())
        return codes;
    // The LEFT JOIN keeps products without a category, which then show only their own code.
    executeQueryEach(QStringLiteral("SELECT p.id, p.hsn_code, c.hsn_code FROM products p "
                                    "LEFT JOIN product_categories c ON c.id = p.category_id "
                                    "WHERE p.id IN (SELECT value FROM json_each(?))"),
                     {idListParameter(productIds)}, [&codes](const SqliteStatement &row) {
                         codes.insert(row.integer(0), effective(row.text(1), row.text(2)));
                     });
    return codes;
}

QStringList HsnCodes::inOrder(const QList<qint64> &productIds)
{
    const QHash<qint64, QString> codes = forProducts(productIds);
    QStringList ordered;
    // An id that was not found still adds an empty entry, so positions match productIds, repeats
    // included.
    for (const qint64 id : productIds)
        ordered.append(codes.value(id));
    return ordered;
}
