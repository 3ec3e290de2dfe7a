// The states and union territories of India with their two-digit GST codes, the place of supply of
// a bill, and how a bill's tax is shown: CGST and SGST at half the rate each within the shop's
// state, IGST at the full rate for a buyer in another state; the total tax is the same either way.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct GstState
{
    QString code; // "24"
    QString name; // "Gujarat"

    // "Gujarat (24)", as bills show a state: printed papers keep the name the registration uses.
    QString label() const { return name + QStringLiteral(" (") + code + QLatin1Char(')'); }
    // The name in the language of the interface ("ગુજરાત"), and with the code ("ગુજરાત (24)"), as
    // screens show a state.
    QString shownName() const;
    QString shownLabel() const;
};

namespace GstStates {

// Every state and union territory, by code.
const QList<GstState> &all();
std::optional<GstState> byCode(const QString &code);
// Whether the text has the shape of a GSTIN: two digits of a known state, a PAN (five letters, four
// digits, a letter), one letter or digit, "Z" and one letter or digit; spaces around and letter case
// do not matter.
bool isGstin(const QString &text);
// The state a GSTIN is registered in; none when the text is not a GSTIN.
std::optional<GstState> ofGstin(const QString &gstin);

} // namespace GstStates

struct PlaceOfSupply
{
    std::optional<GstState> state; // none when neither the buyer nor the shop names one
    bool interState = false;       // the buyer's state is known and is not the shop's

    // "Gujarat (24)", or empty when no state is known.
    QString text() const;

    // The state the goods go to: the delivery state when the bill names one; else the buyer's, the
    // one its GSTIN names or else the one chosen for it; else the shop's own, the state chosen in
    // the shop's details or else the one its GSTIN names. The tax is IGST when that state is known
    // and is not the shop's.
    static PlaceOfSupply of(const QString &deliveryStateCode, const QString &buyerGstin, const QString &buyerStateCode,
                            const QString &shopStateCode, const QString &shopGstin);
    // The same for a bill without a delivery state, to a buyer known only by its GSTIN.
    static PlaceOfSupply of(const QString &buyerGstin, const QString &shopStateCode, const QString &shopGstin)
    {
        return of(QString(), buyerGstin, QString(), shopStateCode, shopGstin);
    }
    // The shop's state: the one chosen in its details, else the one its GSTIN names.
    static std::optional<GstState> shopState(const QString &shopStateCode, const QString &shopGstin);
};

struct TaxSplit
{
    double cgst = 0;
    double sgst = 0;
    double igst = 0;

    // Within a state the tax is halved (the second half takes what rounding left, so the two add up
    // to the tax exactly); across states it is all IGST.
    static TaxSplit of(double tax, bool interState);
};
