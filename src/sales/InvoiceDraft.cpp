// The new-sale screen's state and its draft.
#include "sales/InvoiceDraft.h"

#include "main/KeyValueStore.h"
#include "sales/LinePricing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace {

// Save, restore and clear all use this one key, so there is a single draft slot and not one per
// customer or day.
const QString key = QString::fromLatin1(InvoiceDraft::storageKey);

// An empty optional is written as JSON null, not 0, so numberOrNone can give it back as empty.
QJsonValue optionalNumber(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

std::optional<double> numberOrNone(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// A missing key or a value that is not a string gives empty text, which fromJson takes as "leave
// the base's value".
QString textOf(const QJsonObject &object, const char *name)
{
    return object.value(QLatin1String(name)).toString();
}

// A missing, null or non-numeric value gives 0. Ids are read this way too, through a double, which
// holds whole numbers exactly up to 2^53.
double numberOf(const QJsonObject &object, const char *name)
{
    return object.value(QLatin1String(name)).toDouble();
}

} // namespace

// Everything but the date keeps the defaults of the struct: walk-in on, "CASH" and GST rate id 1.
NewSaleState NewSaleState::fresh(const QString &saleDate)
{
    NewSaleState state;
    state.saleDate = saleDate;
    return state;
}

// Walk-in is on by default, so even an untouched screen counts as worth keeping; save skips a
// state only when walk-in is off and hasContent finds nothing.
bool NewSaleState::worthKeeping() const
{
    return walkIn || hasContent();
}

// Search text, discount, paid amount and the buyer's typed details do not count as content by
// themselves.
bool NewSaleState::hasContent() const
{
    return !lines.isEmpty() || customerId.has_value() || !notes.isEmpty() || !reference.isEmpty()
           || !delivery.address.isEmpty() || !delivery.stateCode.isEmpty();
}

// The caller works out gstAmount; it is an amount of money and not a percentage, and it is copied
// as it is.
SaleInput NewSaleState::toSaleInput(double gstAmount) const
{
    SaleInput input;
    input.customerId = customerId;
    // Midnight is taken in UTC and not in local time, so "2024-03-05" becomes
    // "2024-03-05T00:00:00.000Z" on a machine in any time zone. A date that does not parse gives
    // an empty string.
    input.saleDate = QDate::fromString(saleDate, Qt::ISODate).startOfDay(QTimeZone::utc()).toUTC().toString(Qt::ISODateWithMs);
    for (const SaleLine &line : lines)
        input.items.append(LinePricing::itemInput(line));
    input.discount = discount;
    input.tax = gstAmount;
    input.paid = paid;
    input.paymentMethod = paymentMethod;
    input.reference = reference;
    input.notes = notes;
    input.buyer = buyer;
    input.delivery = delivery;
    return input;
}

// The key names are matched by hand in lineFromJson. Changing one means changing both, and drafts
// stored under the old name would then read back with that field at its default.
QJsonObject InvoiceDraft::lineToJson(const SaleLine &line)
{
    QJsonArray allocations;
    for (const GodownAllocation &allocation : line.godownAllocations) {
        allocations.append(QJsonObject{{QStringLiteral("godown_id"), allocation.godownId},
                                       {QStringLiteral("godown_name"), allocation.godownName},
                                       {QStringLiteral("available"), allocation.available},
                                       {QStringLiteral("allocated"), allocation.allocated}});
    }
    // This stays null unless the line has slab sizes, so "no sizes" and "an empty list of sizes"
    // remain different in the draft.
    QJsonValue sizes;
    if (line.slabSizes) {
        QJsonArray list;
        for (const SlabSize &size : *line.slabSizes) {
            list.append(QJsonObject{{QStringLiteral("length"), size.length},
                                    {QStringLiteral("width"), size.width},
                                    {QStringLiteral("qty"), size.qty},
                                    {QStringLiteral("area"), size.area}});
        }
        sizes = list;
    }
    return {
        {QStringLiteral("product_id"), line.productId},
        {QStringLiteral("product_name"), line.productName},
        {QStringLiteral("size"), line.size},
        {QStringLiteral("company_name"), line.companyName},
        {QStringLiteral("category_id"), line.categoryId ? QJsonValue(*line.categoryId) : QJsonValue()},
        {QStringLiteral("quantity"), line.quantity},
        {QStringLiteral("unit_price"), line.unitPrice},
        {QStringLiteral("total"), line.total},
        {QStringLiteral("godown_allocations"), allocations},
        {QStringLiteral("unit_type"), line.unitType},
        {QStringLiteral("length"), optionalNumber(line.length)},
        {QStringLiteral("width"), optionalNumber(line.width)},
        {QStringLiteral("area"), optionalNumber(line.area)},
        {QStringLiteral("wastage_percent"), line.wastagePercent},
        {QStringLiteral("polishing_charge"), line.polishingCharge},
        {QStringLiteral("edge_cutting_charge"), line.edgeCuttingCharge},
        {QStringLiteral("cutting_type"), line.cuttingType},
        {QStringLiteral("slab_sizes"), sizes},
    };
}

// Starts from a default line and fills in what the object holds. The total is taken as stored and
// not priced again, so a restored line shows the figure it had when it was saved.
SaleLine InvoiceDraft::lineFromJson(const QJsonObject &object)
{
    SaleLine line;
    line.productId = qint64(numberOf(object, "product_id"));
    line.productName = textOf(object, "product_name");
    line.size = textOf(object, "size");
    line.companyName = textOf(object, "company_name");
    if (const QJsonValue category = object.value(QStringLiteral("category_id")); category.isDouble())
        line.categoryId = qint64(category.toDouble());
    line.quantity = numberOf(object, "quantity");
    line.unitPrice = numberOf(object, "unit_price");
    line.total = numberOf(object, "total");
    // A missing key gives an empty array, so the loop simply does not run. The braces below fill
    // the allocation by position, so their order must follow the order of its fields.
    for (const QJsonValue &value : object.value(QStringLiteral("godown_allocations")).toArray()) {
        const QJsonObject allocation = value.toObject();
        line.godownAllocations.append({qint64(numberOf(allocation, "godown_id")), textOf(allocation, "godown_name"),
                                       numberOf(allocation, "available"), numberOf(allocation, "allocated")});
    }
    // An empty or missing unit leaves the one a new SaleLine starts with.
    const QString unit = textOf(object, "unit_type");
    if (!unit.isEmpty())
        line.unitType = unit;
    line.length = numberOrNone(object.value(QStringLiteral("length")));
    line.width = numberOrNone(object.value(QStringLiteral("width")));
    line.area = numberOrNone(object.value(QStringLiteral("area")));
    line.wastagePercent = numberOf(object, "wastage_percent");
    line.polishingCharge = numberOf(object, "polishing_charge");
    line.edgeCuttingCharge = numberOf(object, "edge_cutting_charge");
    line.cuttingType = textOf(object, "cutting_type");
    // The test is for an array because null must leave slabSizes empty, while an empty array must
    // give a list that is present with nothing in it.
    if (const QJsonValue sizes = object.value(QStringLiteral("slab_sizes")); sizes.isArray()) {
        QList<SlabSize> list;
        for (const QJsonValue &value : sizes.toArray()) {
            const QJsonObject size = value.toObject();
            list.append({numberOf(size, "length"), numberOf(size, "width"), numberOf(size, "qty"), numberOf(size, "area")});
        }
        line.slabSizes = list;
    }
    return line;
}

// The save time is stored in UTC for the record; fromJson takes nothing from it.
QJsonObject InvoiceDraft::toJson(const NewSaleState &state, const QDateTime &savedAt)
{
    QJsonArray items;
    for (const SaleLine &line : state.lines)
        items.append(lineToJson(line));
    return {
        {QStringLiteral("customerSearch"), state.customerSearch},
        {QStringLiteral("selectedCustomerId"), state.customerId ? QJsonValue(*state.customerId) : QJsonValue()},
        {QStringLiteral("isWalkIn"), state.walkIn},
        {QStringLiteral("items"), items},
        {QStringLiteral("saleDate"), state.saleDate},
        {QStringLiteral("saleDiscount"), state.discount},
        {QStringLiteral("selectedGSTId"), state.gstRateId},
        {QStringLiteral("paidAmount"), state.paid},
        {QStringLiteral("notes"), state.notes},
        {QStringLiteral("reference"), state.reference},
        {QStringLiteral("paymentMethod"), state.paymentMethod},
        {QStringLiteral("buyer"), QJsonObject{{QStringLiteral("name"), state.buyer.name},
                                              {QStringLiteral("phone"), state.buyer.phone},
                                              {QStringLiteral("address"), state.buyer.address},
                                              {QStringLiteral("gstin"), state.buyer.gstin},
                                              {QStringLiteral("stateCode"), state.buyer.stateCode}}},
        {QStringLiteral("delivery"), QJsonObject{{QStringLiteral("address"), state.delivery.address},
                                                 {QStringLiteral("stateCode"), state.delivery.stateCode}}},
        {QStringLiteral("savedAt"), savedAt.toUTC().toString(Qt::ISODateWithMs)},
    };
}

// Zero and empty fields do not overwrite, so the draft comes back exactly only over a fresh base:
// with a base discount of 50 and a stored discount of 0, the result is 50.
NewSaleState InvoiceDraft::fromJson(const QJsonObject &object, NewSaleState base)
{
    if (const QString search = textOf(object, "customerSearch"); !search.isEmpty())
        base.customerSearch = search;
    // A draft without a customer holds null here, which reads as 0 and fails the test.
    if (const double customer = numberOf(object, "selectedCustomerId"); customer > 0)
        base.customerId = qint64(customer);
    // Tested by type and not by value, because false has a meaning: without this a draft with
    // walk-in off would come back with it on.
    if (const QJsonValue walkIn = object.value(QStringLiteral("isWalkIn")); walkIn.isBool())
        base.walkIn = walkIn.toBool();
    // Stored lines replace the base's lines as a whole; without the clear, both sets would end up
    // on the bill.
    if (const QJsonArray items = object.value(QStringLiteral("items")).toArray(); !items.isEmpty()) {
        base.lines.clear();
        for (const QJsonValue &item : items)
            base.lines.append(lineFromJson(item.toObject()));
    }
    if (const QString date = textOf(object, "saleDate"); !date.isEmpty())
        base.saleDate = date;
    if (const double discount = numberOf(object, "saleDiscount"); discount != 0)
        base.discount = discount;
    if (const double rate = numberOf(object, "selectedGSTId"); rate > 0)
        base.gstRateId = qint64(rate);
    if (const double paid = numberOf(object, "paidAmount"); paid != 0)
        base.paid = paid;
    if (const QString notes = textOf(object, "notes"); !notes.isEmpty())
        base.notes = notes;
    if (const QString reference = textOf(object, "reference"); !reference.isEmpty())
        base.reference = reference;
    if (const QString method = textOf(object, "paymentMethod"); !method.isEmpty())
        base.paymentMethod = method;
    // toJson writes this object with all its keys even when the texts are blank, so a blank buyer
    // in a draft does replace the base's. The base's buyer stays only when the key is missing or
    // its object is empty.
    const QJsonObject buyer = object.value(QStringLiteral("buyer")).toObject();
    if (!buyer.isEmpty()) {
        base.buyer = BillBuyer{textOf(buyer, "name"), textOf(buyer, "phone"), textOf(buyer, "address"),
                               textOf(buyer, "gstin"), textOf(buyer, "stateCode")};
    }
    const QJsonObject delivery = object.value(QStringLiteral("delivery")).toObject();
    if (!delivery.isEmpty())
        base.delivery = BillDelivery{textOf(delivery, "address"), textOf(delivery, "stateCode")};
    return base;
}

// A state not worth keeping returns before the store is touched, so an earlier draft stays there;
// removing it takes a call to clear.
void InvoiceDraft::save(KeyValueStore &store, const NewSaleState &state, const QDateTime &savedAt)
{
    if (!state.worthKeeping())
        return;
    store.setItem(key, QString::fromUtf8(QJsonDocument(toJson(state, savedAt)).toJson(QJsonDocument::Compact)));
}

// The stored text is left in place whether or not it can be read, and the base is copied, so the
// caller's state does not change.
std::optional<NewSaleState> InvoiceDraft::restore(const KeyValueStore &store, const NewSaleState &base)
{
    const std::optional<QString> stored = store.getItem(key);
    if (!stored)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    // The second test is needed because a JSON array parses without error yet has no fields to
    // read.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return fromJson(document.object(), base);
}

// Only the stored copy goes, not the screen's state, so a save made afterwards writes the draft
// again.
void InvoiceDraft::clear(KeyValueStore &store)
{
    store.removeItem(key);
}
