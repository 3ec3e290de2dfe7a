// Numbers as plain text for messages, documents and measurements: no grouping, no locale, the C
// decimal point, so a quantity reads the same in every message and every language. Large counts
// shown as figures on a screen use the user's own digit grouping instead (grouped()).
#pragma once

#include <QLocale>
#include <QString>

#include <cmath>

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

// In the user's locale, with its digit grouping and decimal point and at most three decimals:
// "1,23,456.5" in India, "123,456.5" in the United States.
inline QString grouped(double value)
{
    const double rounded = std::round(value * 1000) / 1000;
    if (rounded == 0)
        return QStringLiteral("0"); // never "-0"
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(rounded, 'f', QLocale::FloatingPointShortest);
}

} // namespace NumberText
