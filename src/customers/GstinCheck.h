// Whether a typed GSTIN can be a real one: its form, its state code and its check character. Blank
// is left to the caller (the field is optional wherever a GSTIN is typed).
#pragma once

#include <QChar>
#include <QString>

namespace GstinCheck {

enum class Problem {
    None,
    Length,         // not 15 letters and digits
    Form,           // not state code, PAN (AAAAA9999A), entity, "Z", check character
    StateCode,      // the first two digits name no state or territory
    CheckCharacter, // the last character does not follow from the first fourteen
};

// Trimmed, upper case: how a GSTIN is checked and stored.
QString normalised(const QString &text);
// The problem of a non-blank text, None when it is a GSTIN.
Problem problem(const QString &text);
// The check character of the first fourteen characters of a GSTIN (upper case): the mod-36
// checksum of the GST network. A null QChar when they hold anything but 0-9 and A-Z.
QChar checkCharacter(const QString &firstFourteen);
// Why the text is refused, in the user's language; empty for Problem::None.
QString message(Problem problem);
// Why a typed value is refused, empty when it is blank or good: what every form and store asks.
QString refusal(const QString &text);

} // namespace GstinCheck
