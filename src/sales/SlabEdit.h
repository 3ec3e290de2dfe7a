// The sizes, rate and charges of one stone line while "Edit Slab Details" is open, and what saving
// them makes of the line.
#pragma once

#include "sales/SaleLine.h"

#include <QList>
#include <QString>

#include <optional>

class SlabEdit
{
public:
    // The line's rate, charges and cutting type; its sizes, or the one size its length and width
    // make, or none; an empty input row (length 0, width 0, qty 1); "Round Figure" on.
    static SlabEdit open(const SaleLine &line);

    QList<SlabSize> sizes{};
    double length = 0; // the input row, inches
    double width = 0;
    double qty = 1;
    bool roundFigure = true;
    double rate = 0;
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
    QString cuttingType{};

    // Length, width and qty of the input row all above 0.
    bool inputRowComplete() const;
    // The input row's area with the current rounding; 0 while the row is incomplete.
    double inputRowArea() const;
    // Appends the input row as a size and empties the row; nothing when the row is incomplete.
    bool addSize();
    void removeSize(int index);

    // The sum of the listed sizes.
    double totalArea() const;
    // The listed sizes plus the input row when it is complete: the area the total is priced on.
    double pricedArea() const;
    double calculatedTotal() const;

    // "Save Changes" is offered while there is a size, or the input row has a length or a width.
    bool canSave() const;
    // The sizes a save keeps: the list plus a complete input row, only those with length, width
    // and area above 0.
    QList<SlabSize> savedSizes() const;
    // The line as saving makes it, its total worked out again; none when no size is left, and the
    // editor then stays open. A Kota line keeps its quantity and godown shares and takes the first
    // size's dimensions; any other line takes its quantity and area from the sizes.
    std::optional<SaleLine> appliedTo(const SaleLine &line) const;
};
