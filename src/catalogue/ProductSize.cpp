// Reading a product's size text into sides and a unit.
#include "catalogue/ProductSize.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// One capture: the unit; a word unit must not run on into a longer word ("60x60 india" has none).
const QString unitPattern = QStringLiteral("((?:mm|cm|inches|inch|in|feet|foot|ft)(?![a-z])|\"|')");

// Expects a token already lower-cased by normalised(). A capture group that took no part in a
// match arrives as an empty text and gives no unit, which is what lets read() go on to the next
// place a unit may stand.
std::optional<SizeUnit> unitOf(const QString &token)
{
    if (token == QLatin1String("mm"))
        return SizeUnit::Millimetre;
    if (token == QLatin1String("cm"))
        return SizeUnit::Centimetre;
    if (token == QLatin1String("in") || token == QLatin1String("inch") || token == QLatin1String("inches")
        || token == QLatin1String("\""))
        return SizeUnit::Inch;
    if (token == QLatin1String("ft") || token == QLatin1String("feet") || token == QLatin1String("foot")
        || token == QLatin1String("'"))
        return SizeUnit::Foot;
    return std::nullopt;
}

// Each replacement puts one character in place of one. withoutUnit() counts on that when it cuts
// the original text at a length measured in this form.
QString normalised(const QString &text)
{
    QString plain = text.toLower();
    plain.replace(QChar(0x2033), QLatin1Char('"'));  // ″
    plain.replace(QChar(0x2032), QLatin1Char('\'')); // ′
    plain.replace(QChar(0x201D), QLatin1Char('"'));  // ” typed by some keyboards for inches
    plain.replace(QChar(0x2019), QLatin1Char('\''));
    plain.replace(QChar(0x00D7), QLatin1Char('x')); // ×
    plain.replace(QLatin1Char('*'), QLatin1Char('x'));
    return plain;
}

// The tests run from small to large and the first that holds decides, so their order matters: 2x4
// is feet, 5x5 inches, 30x60 centimetres. 20x200 fails the centimetre test on its larger side and
// ends as millimetres.
SizeUnit unitByMagnitude(double larger, double smaller, bool measuredStone)
{
    if (measuredStone)
        return SizeUnit::Inch;
    if (larger <= 4)
        return SizeUnit::Foot;
    if (larger < 30)
        return SizeUnit::Inch;
    // "80x120" is a large tile in centimetres; "100x100" and "200x300" are millimetres.
    if (smaller < 100 && larger < 200)
        return SizeUnit::Centimetre;
    return SizeUnit::Millimetre;
}

} // namespace

double ReadSize::lengthInches() const
{
    return ProductSize::inches(length, unit);
}

double ReadSize::widthInches() const
{
    return ProductSize::inches(width, unit);
}

double ReadSize::squareFeet() const
{
    // A square foot has 12 x 12 = 144 square inches. 600x600 mm is about 23.62 inches a side, so
    // 558 square inches or 3.875 square feet.
    return lengthInches() * widthInches() / 144.0;
}

namespace ProductSize {

double inches(double value, SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Millimetre: return value / 25.4;
    case SizeUnit::Centimetre: return value / 2.54;
    case SizeUnit::Foot: return value * 12;
    case SizeUnit::Inch: break;
    }
    return value;
}

std::optional<ReadSize> read(const QString &text, bool measuredStone)
{
    // unitPattern is itself a capture group and goes in twice, so groups 1 and 3 are the numbers
    // and 2 and 4 their units. Another group in the pattern would shift these numbers in read().
    static const QRegularExpression pair(
        QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*%1?\\s*x\\s*(\\d+(?:\\.\\d+)?)\\s*%1?").arg(unitPattern));
    // The look-behind stops a unit being found at the end of a word, such as the "in" of "plain";
    // a digit before it is allowed, as in "10mm".
    static const QRegularExpression laterUnit(QStringLiteral("(?<![a-z])") + unitPattern);
    const QString plain = normalised(text);
    const QRegularExpressionMatch match = pair.match(plain);
    if (!match.hasMatch())
        return std::nullopt;
    ReadSize size;
    size.length = match.captured(1).toDouble();
    size.width = match.captured(3).toDouble();
    if (!(size.length > 0 && size.width > 0))
        return std::nullopt;
    // One unit serves both sides. The one after the second number is preferred, and the one after
    // the first is used when that is absent, as in "60cm x 60".
    std::optional<SizeUnit> unit = unitOf(match.captured(4));
    if (!unit)
        unit = unitOf(match.captured(2));
    if (!unit) {
        // "600x600x10 mm": the unit written once, after a thickness.
        const QRegularExpressionMatch later = laterUnit.match(plain, match.capturedEnd(0));
        if (later.hasMatch())
            unit = unitOf(later.captured(1));
    }
    size.unitStated = unit.has_value();
    size.unit = unit.value_or(
        unitByMagnitude(std::max(size.length, size.width), std::min(size.length, size.width), measuredStone));
    return size;
}

// Each suffix is a token unitOf() knows, so a size written by withUnit() reads back in the same
// unit.
QString unitSuffix(SizeUnit unit)
{
    switch (unit) {
    case SizeUnit::Millimetre: return QStringLiteral("mm");
    case SizeUnit::Centimetre: return QStringLiteral("cm");
    case SizeUnit::Foot: return QStringLiteral("ft");
    case SizeUnit::Inch: break;
    }
    return QStringLiteral("in");
}

// The greedy first group runs to the last digit before the closing unit: "60x60 cm" gives "60x60",
// five characters, and those are kept from the trimmed text. No pair of sides is needed, so "12
// mm" becomes "12". A given pointer is overwritten either way, with no unit when none was found.
QString withoutUnit(const QString &text, std::optional<SizeUnit> *unit)
{
    static const QRegularExpression trailing(QStringLiteral("^(.*\\d)\\s*") + unitPattern + QStringLiteral("\\s*$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = trailing.match(normalised(trimmed));
    if (unit)
        *unit = match.hasMatch() ? unitOf(match.captured(2)) : std::nullopt;
    // The lower-cased match only says where the unit starts; the text keeps its own letters.
    return match.hasMatch() ? trimmed.left(match.capturedLength(1)) : trimmed;
}

// The old unit comes off first, so "60x60 mm" with centimetres becomes "60x60 cm" and not a text
// with two units. read() is asked only whether there is a pair, so the stone flag passed to it has
// no effect on the result.
QString withUnit(const QString &text, SizeUnit unit)
{
    const QString bare = withoutUnit(text);
    // Words without a pair of sides ("Random", "Slab") take no unit.
    return read(bare, false) ? bare + QLatin1Char(' ') + unitSuffix(unit) : bare;
}

} // namespace ProductSize
