// Number fields built on line edits.
#include "app/ui/NumberEntry.h"

#include "app/NumberText.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <cmath>

void NumberEntry::allow(QLineEdit *field, int decimals)
{
    const QString pattern = decimals > 0 ? QStringLiteral("\\d{0,12}(\\.\\d{0,%1})?").arg(decimals)
                                         : QStringLiteral("\\d{0,12}");
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setInputMethodHints(decimals > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
}

double NumberEntry::value(const QString &text, double fallback)
{
    bool readable = false;
    const double number = text.trimmed().toDouble(&readable);
    return readable && std::isfinite(number) ? number : fallback;
}

QString NumberEntry::text(double value, bool emptyForZero)
{
    if (emptyForZero && value == 0)
        return {};
    return NumberText::plain(value);
}
