// A product's size text ("600x600 mm", "2x2 ft", "12x18") read as two sides with their unit, and the
// sides in inches, which is how the counter measures.
#pragma once

#include <QString>

#include <optional>

enum class SizeUnit { Millimetre, Centimetre, Inch, Foot };

struct ReadSize
{
    double length = 0; // in `unit`
    double width = 0;
    SizeUnit unit = SizeUnit::Inch;
    bool unitStated = false; // false: the unit was taken from the size's magnitude

    double lengthInches() const;
    double widthInches() const;
    // One piece of this size, in square feet.
    double squareFeet() const;
};

namespace ProductSize {

// Above this a piece is not a tile any shop sells (a 4 ft × 8 ft sheet is 32 sq.ft): the counter
// asks before billing it.
constexpr double plausibleTileSquareFeet = 32;

// The first "A x B" pair of the text (also "A×B", "A*B", "A X B") with its unit when one is written:
// "mm", "cm", "in"/"inch"/"inches"/"\""/"″", "ft"/"feet"/"foot"/"'"/"′", after either number or
// after the pair. A size written without a unit is read by its larger side:
//  - tiles and everything sold by the box, by the larger side: up to 4 feet ("2x2", "2x4"), under 30
//    inches ("12x18", "24x24"), centimetres while the smaller side is under 100 and the larger under
//    200 ("30x60", "60x60", "80x120"), else millimetres ("100x100", "600x1200");
//  - marble, granite and Kota (`measuredStone`): inches, the unit stone is measured in at the counter.
// None when the text holds no pair or a side is 0.
std::optional<ReadSize> read(const QString &text, bool measuredStone);

double inches(double value, SizeUnit unit);
// "mm", "cm", "in", "ft": the suffix the product form writes after a size.
QString unitSuffix(SizeUnit unit);
// The size text with the unit written after it, replacing one already there ("60x60" + cm →
// "60x60 cm"); a text without a pair of sides stays as it is.
QString withUnit(const QString &text, SizeUnit unit);
// The text without a unit written after the pair, and the unit it had.
QString withoutUnit(const QString &text, std::optional<SizeUnit> *unit = nullptr);

} // namespace ProductSize
