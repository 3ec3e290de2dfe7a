#include "catalogue/HsnCodes.h"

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
