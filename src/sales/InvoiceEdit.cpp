// An invoice being edited and the rules of its changes.
#include "sales/InvoiceEdit.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "catalogue/StockLedger.h"
#include "documents/StoredInvoice.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "sales/BillParties.h"
#include "sales/CuttingTypeStore.h"
#include "sales/SaleBill.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

// Within this a stored line total is the one the rules give, and is kept as stored.
constexpr double storedTotalTolerance = 0.02;

// Sums the shares as they stand; no shares give 0.
double allocatedSum(const QList<GodownAllocation> &allocations)
{
    double sum = 0;
    for (const GodownAllocation &allocation : allocations)
        sum += allocation.allocated;
    return sum;
}

// The pointer leads into the caller's list and holds only while that list lives and is not
// changed. It is null when the product is not among those loaded, and the line then opens with
// just what the invoice stored.
const Product *findProduct(const QList<Product> &products, qint64 id)
{
    const auto found = std::find_if(products.cbegin(), products.cend(), [id](const Product &p) { return p.id == id; });
    return found == products.cend() ? nullptr : &*found;
}

// The stored line as the documents read it, with what only the loaded product knows: its category,
// and its size and company where the line has none.
SaleLine lineFrom(const SaleItemDetail &item, const Product *product)
{
    SaleLine line = StoredInvoice::lineOf(item);
    if (product) {
        line.categoryId = product->categoryId;
        if (line.productName.isEmpty())
            line.productName = product->designNo;
        if (line.size.isEmpty())
            line.size = product->size;
        if (line.companyName.isEmpty())
            line.companyName = product->companyName;
    }
    // The price is worked out only after the category is filled in. A stored 1180.01 against a
    // computed 1180.00 is kept, so opening an invoice does not shift its total by a rounding; a
    // stored 1180.05 gives way to the computed figure.
    const double recomputed = LinePricing::lineTotal(line);
    line.total = std::abs(recomputed - item.total) < storedTotalTolerance ? item.total : recomputed;
    return line;
}

} // namespace

// Copies the sale into an editable state in three steps: the header and issued parties, the GST
// choices with the invoice's own rate selected, then the lines with their godown shares. Nothing
// here writes to the sale.
InvoiceEdit InvoiceEdit::open(const Sale &sale, const QList<SaleItemDetail> &items, const QList<Product> &products,
                              const StockLookup &stockOf, const QList<GstRate> &activeRates,
                              const QStringList &returnNumbers)
{
    InvoiceEdit edit;
    edit.m_saleId = sale.id;
    edit.m_invoiceNumber = sale.invoiceNumber;
    edit.m_customerId = sale.customerId;
    // Kept apart from the customer being edited, so that totals can tell whether the bill still
    // goes to the buyer it was issued to.
    edit.m_issuedCustomerId = sale.customerId;
    // A failed read is logged and the invoice still opens. The issued and the edited delivery are
    // then both blank, so update sees no change and sends no delivery.
    try {
        if (const std::optional<BillParties> issued = BillParties::issued(sale.id)) {
            edit.m_issuedBuyer = issued->buyer;
            edit.m_issuedDelivery = issued->delivery;
            edit.m_delivery = issued->delivery;
        }
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading the invoice's parties failed:" << error.message();
    }
    // Keeps only the yyyy-MM-dd part of a stored timestamp.
    edit.m_saleDate = sale.saleDate.left(10);
    edit.m_discount = sale.discount;
    edit.m_paid = sale.paid;
    edit.m_reference = sale.reference;
    edit.m_notes = sale.notes;
    edit.m_returnNumbers = returnNumbers;

    // An invoice whose rate is no longer offered keeps it as a choice of its own: falling back to
    // "No GST" would save it without its tax.
    edit.m_roundToRupee = sale.roundOff.has_value();
    // The rate recorded with the sale wins; only a sale without one has its rate worked back from
    // the amounts.
    const double recovered =
        sale.gstRate.value_or(LinePricing::recoveredGstRate(sale.subtotal, sale.discount, sale.tax));
    edit.m_gstChoices = activeRates;
    const auto same = std::find_if(activeRates.cbegin(), activeRates.cend(),
                                   [recovered](const GstRate &rate) { return LinePricing::sameGstRate(rate.rate, recovered); });
    if (same != activeRates.cend()) {
        edit.m_gstRateId = same->id;
    } else {
        // This choice must be in the list under its own id, because setGstRateId accepts, and
        // gstPercent looks up, only ids found there.
        GstRate own;
        own.id = ownGstRateId;
        own.name = t(QStringLiteral("gst"), QStringLiteral("GST")) + QLatin1Char(' ') + NumberText::plain(recovered)
                   + QLatin1Char('%');
        // The exact rate behind the stored tax, so that an unchanged save writes the same tax.
        const double taxable = sale.subtotal - sale.discount;
        // With a subtotal of 1000, a discount of 100 and a tax of 162, the taxable amount is 900
        // and the rate 162 / 900 * 100 = 18. The test for a positive taxable amount keeps a fully
        // discounted bill from dividing by zero.
        own.rate = sale.gstRate                       ? *sale.gstRate
                   : taxable > 0 && sale.subtotal > 0 ? sale.tax / taxable * 100.0
                                                      : recovered;
        edit.m_gstChoices.append(own);
        edit.m_gstRateId = ownGstRateId;
    }

    for (const SaleItemDetail &item : items) {
        const Product *product = findProduct(products, item.productId);
        SaleLine line = lineFrom(item, product);
        // A line without recorded deductions keeps the allocations lineFrom gave it.
        if (item.stockDeductions) {
            // One share per godown, whatever number of rows recorded it.
            QList<GodownAllocation> shares;
            // Maps a godown to its position in shares, so the shares stay in the order in which
            // the godowns first appear.
            QHash<qint64, qsizetype> indexOf;
            for (const StockDeduction &deduction : *item.stockDeductions) {
                // Keyed by product and godown across the whole invoice, so two lines of one
                // product from one godown add up here, while shares stays per line.
                edit.m_heldByInvoice[{item.productId, deduction.godownId}] += deduction.quantity;
                if (const auto known = indexOf.constFind(deduction.godownId); known != indexOf.cend()) {
                    shares[*known].allocated += deduction.quantity;
                    continue;
                }
                indexOf.insert(deduction.godownId, shares.size());
                shares.append({deduction.godownId, deduction.godownName, 0, deduction.quantity});
            }
            // Runs after the merge, since it needs each share's full quantity. What the line
            // already took counts as available to it: 20 in stock and 15 taken give 35.
            for (GodownAllocation &share : shares)
                share.available = stockOf(item.productId, share.godownId) + share.allocated;
            line.godownAllocations = shares;
        }
        edit.m_lines.append(line);
    }
    return edit;
}

// Keeps each godown's proportion of the line: 10 split as 6 and 4 becomes 9 and 6 at 15. With no
// old quantity there is no proportion to keep, and the shares come back unchanged.
QList<GodownAllocation> InvoiceEdit::rescaledAllocations(const QList<GodownAllocation> &allocations,
                                                         double oldQuantity, double newQuantity)
{
    if (oldQuantity <= 0 || allocations.isEmpty())
        return allocations;
    QList<GodownAllocation> scaled = allocations;
    for (GodownAllocation &allocation : scaled)
        allocation.allocated = std::max(0.0, allocation.allocated * newQuantity / oldQuantity);
    // What proportion leaves over by rounding goes to the last godown, twice over for what the
    // first correction's own rounding leaves.
    GodownAllocation &last = scaled.last();
    // The sum is taken afresh for each correction, since the first one changes it. The floor at 0
    // keeps the last share from turning negative.
    if (const double sum = allocatedSum(scaled); std::abs(sum - newQuantity) > 1e-9)
        last.allocated = std::max(0.0, last.allocated + newQuantity - sum);
    if (const double sum = allocatedSum(scaled); std::abs(sum - newQuantity) > 1e-6)
        last.allocated = std::max(0.0, last.allocated + newQuantity - sum);
    // The cap comes last and moves nothing to another godown. In the split of 9 and 6, a first
    // godown with only 8 available ends at 8 and 6, and the missing 1 is what leftToOtherGodowns
    // reports.
    for (GodownAllocation &allocation : scaled)
        allocation.allocated = std::min(allocation.allocated, allocation.available);
    return scaled;
}

// Does not look at linesLocked, so the payment can change on an invoice whose lines cannot. A
// negative amount is ignored and the old one stays.
void InvoiceEdit::setPaid(double paid)
{
    if (paid >= 0)
        m_paid = paid;
}

// False means nothing changed. The amount is not compared with the subtotal here.
bool InvoiceEdit::setDiscount(double discount)
{
    if (linesLocked() || discount < 0)
        return false;
    m_discount = discount;
    return true;
}

// An id outside the choices is refused, because gstPercent would find no rate for it and return 0.
bool InvoiceEdit::setGstRateId(qint64 id)
{
    if (linesLocked())
        return false;
    const bool offered = std::any_of(m_gstChoices.cbegin(), m_gstChoices.cend(),
                                     [id](const GstRate &rate) { return rate.id == id; });
    if (!offered)
        return false;
    m_gstRateId = id;
    return true;
}

double InvoiceEdit::gstPercent() const
{
    for (const GstRate &rate : m_gstChoices) {
        if (rate.id == m_gstRateId)
            return rate.rate;
    }
    return 0;
}

bool InvoiceEdit::lineChangeable(int row) const
{
    return !linesLocked() && row >= 0 && row < m_lines.size();
}

// The row check must come first, as at() needs a valid row. Stone lines are refused here;
// applySlabEdit changes them through their slabs.
bool InvoiceEdit::quantityEditable(int row) const
{
    return lineChangeable(row) && !LinePricing::isStone(LinePricing::productClass(m_lines.at(row).categoryId));
}

// Scales the godown shares and, for a measured line, the area along with the quantity, then prices
// the line again. A refused change leaves the line as it was.
bool InvoiceEdit::setQuantity(int row, double quantity)
{
    if (!quantityEditable(row) || quantity < 0)
        return false;
    SaleLine &line = m_lines[row];
    // Taken before the line is overwritten, because the shares and the area are both scaled by new
    // over old. The check below also keeps that division from meeting 0.
    const double old = line.quantity;
    // A line stepped down to nothing stays so until it is removed and added again.
    if (old <= 0)
        return false;
    line.quantity = quantity;
    line.godownAllocations = rescaledAllocations(line.godownAllocations, old, quantity);
    // Only a line sold by area with all its measures is scaled: 100 square feet for 10 pieces
    // become 120 for 12. The total is computed after this, so that it sees the new area.
    if (line.unitType == QLatin1String("SQFT") && line.area.value_or(0) > 0 && line.length.value_or(0) > 0
        && line.width.value_or(0) > 0)
        line.area = *line.area * quantity / old;
    line.total = LinePricing::lineTotal(line);
    return true;
}

// The row is checked here as well, because its quantity is read before setQuantity can check it. A
// step below zero is refused and not cut to 0: 0.5 stepped by -1 stays 0.5.
bool InvoiceEdit::stepQuantity(int row, double step)
{
    return row >= 0 && row < m_lines.size() && setQuantity(row, m_lines.at(row).quantity + step);
}

// Unlike the quantity, the price can be changed on stone lines too.
bool InvoiceEdit::setUnitPrice(int row, double price)
{
    if (!lineChangeable(row) || price < 0)
        return false;
    SaleLine &line = m_lines[row];
    line.unitPrice = price;
    line.total = LinePricing::lineTotal(line);
    return true;
}

// The rows after this one move up, so row numbers a caller holds for them no longer fit. The
// quantities recorded as held by the invoice stay as they were on opening.
bool InvoiceEdit::removeLine(int row)
{
    if (!lineChangeable(row))
        return false;
    m_lines.removeAt(row);
    return true;
}

// The line goes in as given, with its total and shares neither computed nor checked, so the caller
// must have them ready.
bool InvoiceEdit::addLine(const SaleLine &line)
{
    if (linesLocked())
        return false;
    m_lines.append(line);
    return true;
}

// Refuses a locked invoice, a bad row or an edit that cannot be saved before the cutting type is
// passed to the store.
bool InvoiceEdit::applySlabEdit(int row, const SlabEdit &edit, CuttingTypeStore &cuttingTypes)
{
    if (!lineChangeable(row) || !edit.canSave())
        return false;
    if (!edit.cuttingType.trimmed().isEmpty())
        cuttingTypes.addCuttingType(edit.cuttingType);
    // The edit works on a result of its own, and the line is replaced only when there is one, so a
    // failed edit leaves no half-changed line.
    const std::optional<SaleLine> edited = edit.appliedTo(m_lines.at(row));
    if (!edited)
        return false;
    m_lines[row] = *edited;
    return true;
}

// A line without shares gives 0, as there is no split to complete. Shares that exceed the
// quantity, or fall short by no more than the tolerance, also give 0.
double InvoiceEdit::leftToOtherGodowns(int row) const
{
    if (row < 0 || row >= m_lines.size())
        return 0;
    const SaleLine &line = m_lines.at(row);
    if (line.godownAllocations.isEmpty())
        return 0;
    const double left = line.quantity - allocatedSum(line.godownAllocations);
    return left > StockLedger::quantityTolerance ? left : 0.0;
}

// Computed afresh on each call, so there is no stored total to keep in step with edits. Once the
// customer changes, a blank buyer is passed, so that the old buyer's details do not bear on the
// new customer's tax.
InvoiceTotals InvoiceEdit::totals() const
{
    return LinePricing::invoiceTotals(
        SaleBill::figures(m_lines, m_customerId, m_discount, gstPercent(), m_roundToRupee,
                          m_customerId == m_issuedCustomerId ? m_issuedBuyer : BillBuyer{}, m_delivery),
        m_paid);
}

// Builds what a save would write from the current state without changing it; fingerprint relies on
// this as well.
SaleUpdate InvoiceEdit::update() const
{
    SaleUpdate update;
    update.saleId = m_saleId;
    update.customerId = m_customerId;
    // A date shorter than ten characters, or one that does not parse, leaves the update's date
    // unset. In India, 5 March at noon is written as 06:30 UTC on the same day.
    if (m_saleDate.size() >= 10) {
        // Midday keeps the calendar day the same in every time zone the shop could be in.
        const QDate day = QDate::fromString(m_saleDate.left(10), Qt::ISODate);
        if (day.isValid())
            update.saleDate = QDateTime(day, QTime(12, 0), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs);
    }
    for (const SaleLine &line : m_lines) {
        SaleItemInput item = LinePricing::itemInput(line);
        // Cleared first, so that the item carries shares only when at least one is above zero.
        // Godowns scaled down to 0 drop out, and a line with none left has no shares at all
        // instead of an empty list.
        item.godownAllocations.reset();
        QList<AllocationInput> shares;
        for (const GodownAllocation &allocation : line.godownAllocations) {
            if (allocation.allocated > 0)
                shares.append({allocation.godownId, allocation.allocated});
        }
        if (!shares.isEmpty())
            item.godownAllocations = shares;
        update.items.append(item);
    }
    // The tax comes from the same totals the editor reports, so the amount written cannot differ
    // from them.
    const InvoiceTotals figures = totals();
    update.discount = m_discount;
    update.tax = figures.gstAmount;
    update.gstRate = gstPercent();
    update.roundToRupee = m_roundToRupee;
    update.paid = m_paid;
    // A reference of nothing but spaces is written as empty; any other keeps its spaces as typed.
    update.reference = m_reference.trimmed().isEmpty() ? QString() : m_reference;
    update.notes = m_notes;
    // Unchanged, the invoice keeps the delivery it was issued with.
    if (m_delivery.address.trimmed() != m_issuedDelivery.address.trimmed()
        || m_delivery.stateCode.trimmed() != m_issuedDelivery.stateCode.trimmed())
        update.delivery = m_delivery;
    return update;
}

// Built from update and not from the fields, so differences that update evens out, such as a
// reference of spaces against an empty one, do not count as a change.
QString InvoiceEdit::fingerprint() const
{
    const SaleUpdate written = update();
    QJsonArray items;
    for (const SaleItemInput &item : written.items) {
        QJsonArray shares;
        for (const AllocationInput &share : item.godownAllocations.value_or(QList<AllocationInput>{}))
            shares.append(QJsonArray{share.godownId, share.quantity});
        // The values have no names, so their order is what gives them meaning. A missing measure
        // is written as -1, to keep it apart from a measure of 0.
        items.append(QJsonArray{item.productId, item.quantity, item.unitPrice, item.unitType, item.length.value_or(-1),
                                item.width.value_or(-1), item.area.value_or(-1), item.wastagePercent,
                                item.polishingCharge, item.edgeCuttingCharge, item.cuttingType,
                                item.slabSizes ? LinePricing::slabSizesToJson(*item.slabSizes) : QString(), shares});
    }
    const QJsonArray whole{written.customerId ? QJsonValue(*written.customerId) : QJsonValue(),
                           written.saleDate,
                           items,
                           written.discount,
                           written.tax,
                           written.paid,
                           written.reference,
                           written.notes,
                           written.delivery ? written.delivery->address : QString(),
                           written.delivery ? written.delivery->stateCode : QString()};
    return QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Compact));
}

// Any one sign is enough: a line in another unit still counts as measured when it has a length. A
// missing measure and a measure of 0 are treated alike.
bool InvoiceEdit::isMeasured(const SaleLine &line)
{
    return line.unitType == QLatin1String("SQFT") || line.area.value_or(0) > 0 || line.length.value_or(0) > 0
           || line.width.value_or(0) > 0;
}

// The word follows the product's class and not the line's unit, so tiles sold by the square foot
// are still counted in boxes. A class that is neither marble, granite nor tiles gets the word for
// pieces.
QString InvoiceEdit::noun(const SaleLine &line)
{
    const ProductClass kind = LinePricing::productClass(line.categoryId);
    if (LinePricing::isMarbleOrGranite(kind))
        return t(QStringLiteral("slabUnit"), QStringLiteral("slab"));
    return kind == ProductClass::Tiles ? t(QStringLiteral("box"), QStringLiteral("box"))
                                       : t(QStringLiteral("pieces"), QStringLiteral("pcs"));
}
