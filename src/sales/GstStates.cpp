/*
 * Turns state codes and GSTINs into entries of one fixed list of states, and from them decides
 * where a supply takes place and how its tax is split. Every lookup ends in a search of that list
 * by code, so a code missing from it counts as no state at all. The place of supply is the first
 * state found among the delivery, the buyer's GSTIN, the buyer's state and the shop. Comparing it
 * with the shop's state gives the inter-state flag, the same kind of flag by which a tax amount
 * goes to IGST or is halved into CGST and SGST.
 */
#include "sales/GstStates.h"

#include "app/Localisation.h"

#include <QRegularExpression>

#include <cmath>

// Built on the first call and shared from then on, so the returned reference stays valid. Codes
// are text with their leading zero.
const QList<GstState> &GstStates::all()
{
    static const QList<GstState> states{
        {QStringLiteral("01"), QStringLiteral("Jammu and Kashmir")},
        {QStringLiteral("02"), QStringLiteral("Himachal Pradesh")},
        {QStringLiteral("03"), QStringLiteral("Punjab")},
        {QStringLiteral("04"), QStringLiteral("Chandigarh")},
        {QStringLiteral("05"), QStringLiteral("Uttarakhand")},
        {QStringLiteral("06"), QStringLiteral("Haryana")},
        {QStringLiteral("07"), QStringLiteral("Delhi")},
        {QStringLiteral("08"), QStringLiteral("Rajasthan")},
        {QStringLiteral("09"), QStringLiteral("Uttar Pradesh")},
        {QStringLiteral("10"), QStringLiteral("Bihar")},
        {QStringLiteral("11"), QStringLiteral("Sikkim")},
        {QStringLiteral("12"), QStringLiteral("Arunachal Pradesh")},
        {QStringLiteral("13"), QStringLiteral("Nagaland")},
        {QStringLiteral("14"), QStringLiteral("Manipur")},
        {QStringLiteral("15"), QStringLiteral("Mizoram")},
        {QStringLiteral("16"), QStringLiteral("Tripura")},
        {QStringLiteral("17"), QStringLiteral("Meghalaya")},
        {QStringLiteral("18"), QStringLiteral("Assam")},
        {QStringLiteral("19"), QStringLiteral("West Bengal")},
        {QStringLiteral("20"), QStringLiteral("Jharkhand")},
        {QStringLiteral("21"), QStringLiteral("Odisha")},
        {QStringLiteral("22"), QStringLiteral("Chhattisgarh")},
        {QStringLiteral("23"), QStringLiteral("Madhya Pradesh")},
        {QStringLiteral("24"), QStringLiteral("Gujarat")},
        // Registrations made before the two territories were joined in 2020 keep their code.
        {QStringLiteral("25"), QStringLiteral("Daman and Diu")},
        {QStringLiteral("26"), QStringLiteral("Dadra and Nagar Haveli and Daman and Diu")},
        {QStringLiteral("27"), QStringLiteral("Maharashtra")},
        {QStringLiteral("28"), QStringLiteral("Andhra Pradesh (before 2014)")},
        {QStringLiteral("29"), QStringLiteral("Karnataka")},
        {QStringLiteral("30"), QStringLiteral("Goa")},
        {QStringLiteral("31"), QStringLiteral("Lakshadweep")},
        {QStringLiteral("32"), QStringLiteral("Kerala")},
        {QStringLiteral("33"), QStringLiteral("Tamil Nadu")},
        {QStringLiteral("34"), QStringLiteral("Puducherry")},
        {QStringLiteral("35"), QStringLiteral("Andaman and Nicobar Islands")},
        {QStringLiteral("36"), QStringLiteral("Telangana")},
        {QStringLiteral("37"), QStringLiteral("Andhra Pradesh")},
        {QStringLiteral("38"), QStringLiteral("Ladakh")},
        {QStringLiteral("97"), QStringLiteral("Other Territory")},
    };
    return states;
}

// The translation key is built from the code, as in "gstState27", so a new state needs a text
// under its own key; the listed name is passed along with it.
QString GstState::shownName() const
{
    return t(QStringLiteral("gstState") + code, name);
}

// Gives, for example, "Maharashtra (27)" when the name is shown as listed.
QString GstState::shownLabel() const
{
    return shownName() + QStringLiteral(" (") + code + QLatin1Char(')');
}

// Surrounding spaces are ignored but the digits must match in full: " 07 " finds Delhi, "7" finds
// nothing.
std::optional<GstState> GstStates::byCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    for (const GstState &state : all()) {
        if (state.code == trimmed)
            return state;
    }
    return std::nullopt;
}

// Accepts small letters and outer spaces. The shape alone is not enough: a text starting with 39
// can fit the pattern and still fails, as no listed state has that code. The last character is
// checked only for being a digit or a letter.
bool GstStates::isGstin(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][0-9A-Z]Z[0-9A-Z]$"));
    const QString gstin = text.trimmed().toUpper();
    return shape.match(gstin).hasMatch() && byCode(gstin.left(2)).has_value();
}

std::optional<GstState> GstStates::ofGstin(const QString &gstin)
{
    if (!isGstin(gstin))
        return std::nullopt;
    // Trimmed again because the check worked on its own copy; with a leading space the first two
    // characters would not be the code. Upper case does not matter here, since both are digits.
    return byCode(gstin.trimmed().left(2));
}

QString PlaceOfSupply::text() const
{
    return state ? state->label() : QString();
}

// A chosen code that is blank or not listed counts as no choice, and the GSTIN decides.
std::optional<GstState> PlaceOfSupply::shopState(const QString &shopStateCode, const QString &shopGstin)
{
    const std::optional<GstState> chosen = GstStates::byCode(shopStateCode);
    return chosen ? chosen : GstStates::ofGstin(shopGstin);
}

// The order of the steps is the order of precedence. With the shop in 27, a delivery to 24 makes
// the bill inter-state even when the buyer's GSTIN starts with 27.
PlaceOfSupply PlaceOfSupply::of(const QString &deliveryStateCode, const QString &buyerGstin,
                                const QString &buyerStateCode, const QString &shopStateCode, const QString &shopGstin)
{
    const std::optional<GstState> shop = shopState(shopStateCode, shopGstin);
    PlaceOfSupply place;
    place.state = GstStates::byCode(deliveryStateCode);
    if (!place.state)
        place.state = GstStates::ofGstin(buyerGstin);
    if (!place.state)
        place.state = GstStates::byCode(buyerStateCode);
    // Nothing is known of the buyer's side, so the supply is taken as made in the shop's own state
    // and there is nothing to compare. If the shop's state is unknown too, the place stays empty.
    if (!place.state) {
        place.state = shop;
        return place;
    }
    // With the shop's state unknown the supply counts as within the state.
    place.interState = shop && shop->code != place.state->code;
    return place;
}

TaxSplit TaxSplit::of(double tax, bool interState)
{
    TaxSplit split;
    if (interState) {
        split.igst = tax;
        return split;
    }
    split.cgst = std::round(tax * 50.0) / 100.0; // half, to the paisa
    // The remainder and not a second rounding, so the two heads add up to the tax: 0.05 gives 0.03
    // and 0.02, where rounding both would give 0.06.
    split.sgst = tax - split.cgst;
    return split;
}
