// What a typed number means.
#include "app/NumberInput.h"

#include "app/Localisation.h"

#include <QRegularExpression>

namespace {

// Turns typed text into a number, or into a named reason for refusing it, and words that reason
// for the user. read() first brings digits and the minus to ASCII, then runs its checks in a fixed
// order and returns at the first that fails, so a text with several faults reports one. message()
// takes the same rules as read(), since its example and limit come from them.
constexpr int maximumWholeDigits = 12;

// Digits of any script as ASCII, the typographic minus as "-": the rest stays as typed so the
// reader can name it.
QString plainDigits(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar character : text) {
        if (character.isDigit() && character.digitValue() >= 0)
            plain.append(QChar(u'0' + character.digitValue()));
        else if (character == QChar(0x2212))
            plain.append(QLatin1Char('-'));
        else
            plain.append(character);
    }
    return plain;
}

// True for an empty text too, which lets read() accept a number with nothing on one side of the
// point.
bool allDigits(QStringView text)
{
    for (const QChar character : text) {
        if (character < u'0' || character > u'9')
            return false;
    }
    return true;
}

} // namespace

NumberInput::Reading NumberInput::read(const QString &text, const NumberRules &rules)
{
    Reading reading;
    QString rest = plainDigits(text.trimmed());
    // Blank input returns the default Reading, which is neither a number nor refused.
    if (rest.isEmpty())
        return reading;
    reading.empty = false;
    auto refuse = [&reading](Problem problem) {
        reading.problem = problem;
        return reading;
    };

    // Letters are looked for before the sign, so "-1e9" is Letters even where no sign is allowed.
    for (const QChar character : rest) {
        if (character.isLetter())
            return refuse(Problem::Letters);
    }
    bool negative = false;
    if (rest.front() == u'-' || rest.front() == u'+') {
        if (!rules.allowSign)
            return refuse(Problem::Sign);
        negative = rest.front() == u'-';
        // One sign is taken off; in "--3" the second stays and fails below as Shape.
        rest.remove(0, 1);
    }
    const qsizetype point = rest.indexOf(u'.');
    const QString whole = point < 0 ? rest : rest.left(point);
    const QString fraction = point < 0 ? QString() : rest.mid(point + 1);
    // One side of the point may be empty (".5", "5."), not both. The split is at the first point,
    // so "1.2.3" leaves "2.3" as the fraction and is Shape, while a comma after the point is
    // Grouping.
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(fraction) || !allDigits(QString(whole).remove(u',')))
        return refuse(fraction.contains(u',') ? Problem::Grouping : Problem::Shape);
    if (whole.contains(u',')) {
        // The last three digits, then groups of two: 1,000 · 10,000 · 1,50,000 · 1,00,00,000.
        static const QRegularExpression indian(QStringLiteral("^[0-9]{1,2}(,[0-9]{2})*,[0-9]{3}$"));
        if (!indian.match(whole).hasMatch())
            return refuse(Problem::Grouping);
    }
    // Places are counted as typed: "12.50" has two, and "12." has none, so it passes as a whole
    // number.
    if (fraction.size() > rules.decimals)
        return refuse(rules.decimals == 0 ? Problem::Whole : Problem::Decimals);
    QString digits = QString(whole).remove(u',');
    // Leading zeros go before the length is checked, so they don't count towards the limit; the
    // last digit stays, so "000" becomes "0".
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    if (digits.size() > maximumWholeDigits)
        return refuse(Problem::TooLarge);
    const double value = (digits.isEmpty() ? QStringLiteral("0") : digits).append(u'.').append(fraction).toDouble();
    // "-0" gives plain 0, not a negative zero.
    reading.value = negative && value != 0 ? -value : value;
    return reading;
}

QString NumberInput::message(Problem problem, const NumberRules &rules)
{
    const QString example = rules.decimals > 0 ? QStringLiteral("1,50,000 / 12.5") : QStringLiteral("1,50,000");
    switch (problem) {
    case Problem::None: return {};
    case Problem::Letters:
        return t(QStringLiteral("numberHasLetters"), QStringLiteral("Only digits here, like %1")).arg(example);
    case Problem::Sign:
        return t(QStringLiteral("numberHasSign"), QStringLiteral("No + or − here: type the number alone"));
    case Problem::Grouping:
        return t(QStringLiteral("numberGrouping"), QStringLiteral("Commas go as in 1,50,000, or type 150000"));
    case Problem::Whole: return t(QStringLiteral("numberWhole"), QStringLiteral("Whole numbers only here"));
    case Problem::Decimals:
        return t(QStringLiteral("numberDecimals"), QStringLiteral("At most %1 digits after the point"))
            .arg(rules.decimals);
    case Problem::TooLarge:
        return t(QStringLiteral("numberTooLarge"), QStringLiteral("Too large: at most %1 digits before the point"))
            .arg(maximumWholeDigits);
    case Problem::Shape:
        return t(QStringLiteral("numberShape"), QStringLiteral("Not a number: type digits, like %1")).arg(example);
    }
    return {};
}
