// The slab editor's sizes and their save rules.
#include "sales/SlabEdit.h"

#include "sales/LinePricing.h"

// Holds a working copy of one stone line's sizes, rate and charges, and turns it back into a line
// on saving. open() fills the copy, addSize() and removeSize() change the list, and the area and
// total methods work from the current fields on each call. A complete input row counts in the
// priced area and in the save even before it is added. appliedTo() builds a new line and leaves
// the one it is given unchanged.
SlabEdit SlabEdit::open(const SaleLine &line)
{
    SlabEdit edit;
    edit.rate = line.unitPrice;
    edit.wastagePercent = line.wastagePercent;
    edit.polishingCharge = line.polishingCharge;
    edit.edgeCuttingCharge = line.edgeCuttingCharge;
    edit.cuttingType = line.cuttingType;
    if (line.slabSizes && !line.slabSizes->isEmpty()) {
        edit.sizes = *line.slabSizes;
    } else if (line.length.value_or(0) > 0 && line.width.value_or(0) > 0) {
        // The line's whole quantity becomes the pieces of this one size. Stored sizes win over
        // length and width when both exist.
        edit.sizes.append(LinePricing::slabSize(*line.length, *line.width, line.quantity, true));
    }
    return edit;
}

bool SlabEdit::inputRowComplete() const
{
    return length > 0 && width > 0 && qty > 0;
}

double SlabEdit::inputRowArea() const
{
    return inputRowComplete() ? LinePricing::sizeArea(length, width, qty, roundFigure) : 0.0;
}

bool SlabEdit::addSize()
{
    if (!inputRowComplete())
        return false;
    // The area is fixed here with the rounding in force now; switching roundFigure later does not
    // rework listed sizes.
    sizes.append(LinePricing::slabSize(length, width, qty, roundFigure));
    length = 0;
    width = 0;
    qty = 1;
    return true;
}

void SlabEdit::removeSize(int index)
{
    if (index >= 0 && index < sizes.size())
        sizes.removeAt(index);
}

double SlabEdit::totalArea() const
{
    double area = 0;
    for (const SlabSize &size : sizes)
        area += size.area;
    return area;
}

double SlabEdit::pricedArea() const
{
    return totalArea() + inputRowArea();
}

double SlabEdit::calculatedTotal() const
{
    // Wastage enlarges the area before the rate applies; the charges are flat. Area 10, wastage
    // 10, rate 50 and polishing 100 give 10 * 1.1 * 50 + 100 = 650.
    return pricedArea() * (1 + wastagePercent / 100.0) * rate + polishingCharge + edgeCuttingCharge;
}

bool SlabEdit::canSave() const
{
    // A length alone is enough here, yet appliedTo() can still return nothing.
    return !sizes.isEmpty() || length > 0 || width > 0;
}

QList<SlabSize> SlabEdit::savedSizes() const
{
    QList<SlabSize> candidates = sizes;
    if (inputRowComplete())
        candidates.append(LinePricing::slabSize(length, width, qty, roundFigure));
    QList<SlabSize> kept;
    for (const SlabSize &size : std::as_const(candidates)) {
        if (size.length > 0 && size.width > 0 && size.area > 0)
            kept.append(size);
    }
    return kept;
}

std::optional<SaleLine> SlabEdit::appliedTo(const SaleLine &line) const
{
    const QList<SlabSize> kept = savedSizes();
    if (kept.isEmpty())
        return std::nullopt;
    SaleLine edited = line;
    edited.unitPrice = rate;
    edited.wastagePercent = wastagePercent;
    edited.polishingCharge = polishingCharge;
    edited.edgeCuttingCharge = edgeCuttingCharge;
    edited.cuttingType = cuttingType.trimmed();
    if (LinePricing::productClass(line.categoryId) == ProductClass::Kota) {
        // A Kota line's pieces come from the godowns: one size, as many pieces as the line holds.
        const SlabSize &first = kept.first();
        edited.length = first.length;
        edited.width = first.width;
        // Uses the line's quantity, not the size's own qty, so the area matches the pieces held.
        edited.area = LinePricing::sizeArea(first.length, first.width, line.quantity, roundFigure);
        edited.slabSizes = QList<SlabSize>{LinePricing::slabSize(first.length, first.width, line.quantity, roundFigure)};
    } else {
        double quantity = 0;
        double area = 0;
        for (const SlabSize &size : kept) {
            quantity += size.qty;
            area += size.area;
        }
        edited.quantity = quantity;
        edited.area = area;
        edited.slabSizes = kept;
        if (kept.size() == 1) {
            edited.length = kept.first().length;
            edited.width = kept.first().width;
        } else {
            // Several sizes share no single length and width, so both are emptied.
            edited.length.reset();
            edited.width.reset();
        }
    }
    // Comes last because it prices the line from the fields set above.
    edited.total = LinePricing::lineTotal(edited);
    return edited;
}
