// Numbers as plain text for messages, documents and measurements: no grouping, no locale, the C
// decimal point, so a quantity reads the same in every message and every language.
#pragma once

#include <QString>

namespace NumberText {

// As many digits as the number needs and no more: "12", "0.5", "31.25". Fifteen significant
// digits hide the dust of sums of fractions (0.7 − 0.4 reads "0.3"), which a reader would take
// for a different quantity.
inline QString plain(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', 15);
}

// Exactly two decimals: "31.50".
inline QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace NumberText
