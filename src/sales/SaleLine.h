// A sale line as the views hold it and the documents print it, with its measured sizes and godown shares.
#pragma once

#include <QList>
#include <QString>

#include <optional>

// One measured size of a stone line. Length and width stay as entered; only the area reflects the
// "Round Figure" choice made when the size was added, so a later reprint never re-rounds.
struct SlabSize
{
    double length = 0; // inches
    double width = 0;  // inches
    // Pieces. Held as a real number because a Kota line's size carries the line's quantity, which comes
    // from godown stock and need not be whole; truncating it would misstate what was sold.
    double qty = 1;
    double area = 0; // sq.ft for all pieces of this size
};

// One godown's row of the quantity picker. When an invoice is edited, `available` already includes
// what this line had taken, so the user can keep the old allocation.
struct GodownAllocation
{
    qint64 godownId = 0;
    QString godownName{};
    double available = 0;
    double allocated = 0;
};

struct SaleLine
{
    qint64 productId = 0;
    QString productName{};              // the product's design number
    QString size{};                     // empty when the product has none
    QString companyName{};              // empty when the product has none
    std::optional<qint64> categoryId{}; // none for lines read back from the database
    double quantity = 0;                // boxes or pieces
    double unitPrice = 0;               // per box or piece, or per sq.ft for a measured line
    double total = 0;
    QList<GodownAllocation> godownAllocations{}; // only shares above 0
    QString unitType = QStringLiteral("BOX");
    std::optional<double> length{}; // inches
    std::optional<double> width{};  // inches
    std::optional<double> area{};   // sq.ft
    double wastagePercent = 0;
    double polishingCharge = 0;
    double edgeCuttingCharge = 0;
    QString cuttingType{}; // empty when none
    // None and an empty list differ: the database keeps null and "[]" apart, and both must read back as written.
    std::optional<QList<SlabSize>> slabSizes{};
};
