// Whether a typed GSTIN can be a real one.
#include "customers/GstinCheck.h"

#include "app/Localisation.h"
#include "sales/GstStates.h"

#include <QRegularExpression>

namespace {

// Tests a GSTIN by length, form, state code and check character, and turns the first failure into
// a message; refusal() joins these steps for callers and lets blank text pass. A character's place
// in this string is its value in the checksum, 0 to 35, so the order must not change.
const QString characters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

} // namespace

QString GstinCheck::normalised(const QString &text)
{
    return text.trimmed().toUpper();
}

QChar GstinCheck::checkCharacter(const QString &firstFourteen)
{
    if (firstFourteen.size() != 14)
        return {};
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int value = int(characters.indexOf(firstFourteen.at(i)));
        if (value < 0)
            return {};
        // Values at odd indexes count double, and the product's two base-36 digits are added: Z at
        // index 13 gives 70, so 1 + 34 = 35.
        const int product = value * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // 24AAACS1234F1Z sums to 182, remainder 2, so index 34: Y. The outer remainder turns 36 into 0
    // when the sum divides evenly.
    return characters.at((36 - sum % 36) % 36);
}

GstinCheck::Problem GstinCheck::problem(const QString &text)
{
    const QString gstin = normalised(text);
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[0-9A-Z]{15}$"));
    if (!lettersAndDigits.match(gstin).hasMatch())
        return Problem::Length;
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}[A-Z]{5}[0-9]{4}[A-Z][0-9A-Z]Z[0-9A-Z]$"));
    if (!form.match(gstin).hasMatch())
        return Problem::Form;
    if (!GstStates::byCode(gstin.left(2)))
        return Problem::StateCode;
    // The tests above guarantee fifteen characters from the table, so both the calculation and
    // at(14) are within range.
    if (checkCharacter(gstin.left(14)) != gstin.at(14))
        return Problem::CheckCharacter;
    return Problem::None;
}

QString GstinCheck::message(Problem problem)
{
    switch (problem) {
    case Problem::None: return {};
    case Problem::Length:
        return t(QStringLiteral("gstinLength"),
                 QStringLiteral("A GSTIN has 15 letters and digits, like 24AAACS1234F1ZY"));
    case Problem::Form:
        return t(QStringLiteral("gstinForm"),
                 QStringLiteral("Not a GSTIN: state code, PAN (AAAAA9999A), a digit, Z, a check character"));
    case Problem::StateCode:
        return t(QStringLiteral("gstinStateCode"), QStringLiteral("The first two digits are no state's GST code"));
    case Problem::CheckCharacter:
        return t(QStringLiteral("gstinCheckCharacter"),
                 QStringLiteral("The last character does not match: check the GSTIN for a typing slip"));
    }
    return {};
}

QString GstinCheck::refusal(const QString &text)
{
    return text.trimmed().isEmpty() ? QString() : message(problem(text));
}
