// Who a tax invoice is between, as it was issued.
#include "sales/BillParties.h"

#include "data/ColumnReader.h"
#include "data/Database.h"

namespace {

// A blank detail of the record takes what was taken down at the counter; a stored one stands.
void fillBlanks(BillBuyer &buyer, const BillBuyer &takenDown)
{
    // Each field is judged by itself, so a record with a name but no phone keeps its name and
    // takes only the phone. Spaces alone count as blank. A stored value that stands is left
    // exactly as it is, while one taken over is trimmed.
    const auto fill = [](QString &stored, const QString &given) {
        if (stored.trimmed().isEmpty())
            stored = given.trimmed();
    };
    fill(buyer.name, takenDown.name);
    fill(buyer.phone, takenDown.phone);
    fill(buyer.address, takenDown.address);
    fill(buyer.gstin, takenDown.gstin);
    fill(buyer.stateCode, takenDown.stateCode);
}

} // namespace

// Works in steps that build on each other: the buyer's fields, then the buyer's state, the
// delivery, the shop and last the place of supply, which needs all the state codes settled.
// Nothing is written here; keep() stores the result.
BillParties BillParties::current(std::optional<qint64> customerId, const BillBuyer &takenDown,
                                 const BillDelivery &delivery)
{
    BillParties parties;
    // Without an id, or with one that matches no row, the buyer stays empty here and every field
    // comes from what was taken down.
    if (customerId) {
        executeQueryEach(QStringLiteral("SELECT name, phone, address, gstin, state_code FROM customers WHERE id = ?"),
                         {*customerId}, [&parties](const SqliteStatement &row) {
                             // The reader moves on one column with each call, so the reads must
                             // stay in the order of the SELECT list.
                             ColumnReader reader(row);
                             parties.buyer.name = reader.text();
                             parties.buyer.phone = reader.text();
                             parties.buyer.address = reader.text();
                             parties.buyer.gstin = reader.text();
                             parties.buyer.stateCode = reader.text().trimmed();
                         });
    }
    // Must come before the state is settled, because the GSTIN that decides it may be the one
    // taken down at the counter.
    fillBlanks(parties.buyer, takenDown);
    // A state the GSTIN names is the buyer's state, whatever else was chosen.
    if (const std::optional<GstState> registered = GstStates::ofGstin(parties.buyer.gstin))
        parties.buyer.stateCode = registered->code;
    else if (!GstStates::byCode(parties.buyer.stateCode))
        parties.buyer.stateCode.clear();

    parties.delivery.address = delivery.address.trimmed();
    // The lookup ignores surrounding spaces, so the code is trimmed to be kept in its listed form.
    // An unknown code becomes empty, which leaves the place of supply to the buyer's details.
    parties.delivery.stateCode = GstStates::byCode(delivery.stateCode) ? delivery.stateCode.trimmed() : QString();

    // Held apart from the shop's own field, which is to carry the resolved state and not the raw
    // setting.
    QString chosenState;
    executeQueryEach(QStringLiteral("SELECT name, address, phone, email, gstin, state_code FROM company_settings "
                                    "WHERE id = 1"),
                     {}, [&parties, &chosenState](const SqliteStatement &row) {
                         ColumnReader reader(row);
                         parties.shop.name = reader.text().trimmed();
                         parties.shop.address = reader.text().trimmed();
                         parties.shop.phone = reader.text().trimmed();
                         parties.shop.email = reader.text().trimmed();
                         parties.shop.gstin = reader.text().trimmed();
                         chosenState = reader.text();
                     });
    const std::optional<GstState> shopState = PlaceOfSupply::shopState(chosenState, parties.shop.gstin);
    parties.shop.stateCode = shopState ? shopState->code : QString();
    // The shop's GSTIN is passed empty because it has already had its say in the shop's state code
    // just above.
    parties.place = PlaceOfSupply::of(parties.delivery.stateCode, parties.buyer.gstin, parties.buyer.stateCode,
                                      parties.shop.stateCode, QString());
    return parties;
}

std::optional<BillParties> BillParties::issued(qint64 saleId)
{
    std::optional<BillParties> found;
    // keep() always writes 0 or 1 to inter_state, so NULL marks a sale whose parties were never
    // kept. Such a sale gives the same empty result as an unknown id.
    executeQueryEach(
        QStringLiteral("SELECT buyer_name, buyer_phone, buyer_address, buyer_gstin, buyer_state_code, "
                       "delivery_address, delivery_state_code, shop_name, shop_address, shop_phone, shop_email, "
                       "shop_gstin, shop_state_code, supply_state_code, inter_state FROM sales "
                       "WHERE id = ? AND inter_state IS NOT NULL"),
        {saleId}, [&found](const SqliteStatement &row) {
            ColumnReader reader(row);
            BillParties parties;
            // Braces evaluate their items from left to right, which ties each read to its column.
            // Parentheses would not promise that order. The columns, these reads and the members
            // of the structs must therefore change together.
            parties.buyer = BillBuyer{reader.text(), reader.text(), reader.text(), reader.text(), reader.text()};
            parties.delivery = BillDelivery{reader.text(), reader.text()};
            parties.shop =
                BillShop{reader.text(), reader.text(), reader.text(), reader.text(), reader.text(), reader.text()};
            parties.place.state = GstStates::byCode(reader.text());
            // Taken as stored and not worked out again from the states, so a reprint keeps the tax
            // heads it was issued with.
            parties.place.interState = reader.flag();
            found = parties;
        });
    return found;
}

void BillParties::keep(qint64 saleId) const
{
    // Overwrites all fifteen columns at once, so an edited invoice keeps nothing of its earlier
    // parties. The values are bound by position and must follow the order of the placeholders,
    // with the sale's id last.
    executeNonQuery(QStringLiteral("UPDATE sales SET buyer_name = ?, buyer_phone = ?, buyer_address = ?, "
                                   "buyer_gstin = ?, buyer_state_code = ?, delivery_address = ?, "
                                   "delivery_state_code = ?, shop_name = ?, shop_address = ?, shop_phone = ?, "
                                   "shop_email = ?, shop_gstin = ?, shop_state_code = ?, supply_state_code = ?, "
                                   "inter_state = ? WHERE id = ?"),
                    {buyer.name, buyer.phone, buyer.address, buyer.gstin, buyer.stateCode, delivery.address,
                     delivery.stateCode, shop.name, shop.address, shop.phone, shop.email, shop.gstin, shop.stateCode,
                     place.state ? place.state->code : QString(), place.interState ? 1 : 0, saleId});
}
