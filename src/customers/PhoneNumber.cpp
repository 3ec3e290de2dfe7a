// Whether a typed phone number is an Indian one.
#include "customers/PhoneNumber.h"

#include "app/Localisation.h"

namespace {

// `digits` is filled only when no problem was found, which is what nationalDigits() relies on.
struct Split
{
    PhoneNumber::Problem problem = PhoneNumber::Problem::None;
    QString digits; // the ten digits
};

// Collects the digits, takes off one prefix, then checks the length and the first digit, stopping
// at the first problem. "079 2658 1234" has eleven digits, loses its 0 and gives 7926581234.
Split split(const QString &text)
{
    Split result;
    const QString trimmed = text.trimmed();
    QString digits;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar character = trimmed.at(i);
        // Compared with '0' to '9' because QChar::isDigit() also accepts the digits of other
        // scripts.
        if (character >= u'0' && character <= u'9')
            digits.append(character);
        else if (!(character == u' ' || character == u'-' || (character == u'+' && i == 0))) {
            result.problem = PhoneNumber::Problem::Characters;
            return result;
        }
    }
    const bool plus = trimmed.startsWith(u'+');
    bool prefixed = false;
    if (plus) {
        if (!digits.startsWith(QStringLiteral("91"))) {
            // Only Indian numbers: a "+" must be followed by the country code 91.
            result.problem = PhoneNumber::Problem::FirstDigit;
            return result;
        }
        digits.remove(0, 2);
        prefixed = true;
    } else if (digits.size() == 12 && digits.startsWith(QStringLiteral("91"))) {
        // Taken off only at twelve digits, so a ten-digit mobile number that itself starts with 91
        // stays whole.
        digits.remove(0, 2);
        prefixed = true;
    } else if (digits.size() == 11 && digits.startsWith(u'0')) {
        digits.remove(0, 1);
        prefixed = true;
    }
    if (digits.size() != 10) {
        result.problem = PhoneNumber::Problem::Length;
        return result;
    }
    const QChar first = digits.front();
    const bool mobile = first >= u'6';
    // With its 0, "022 2345 6789" passes as 2223456789; the same ten digits typed without a prefix
    // are refused.
    const bool landline = prefixed && first >= u'1';
    if (!mobile && !landline) {
        result.problem = PhoneNumber::Problem::FirstDigit;
        return result;
    }
    result.digits = digits;
    return result;
}

} // namespace

PhoneNumber::Problem PhoneNumber::problem(const QString &text)
{
    return split(text).problem;
}

QString PhoneNumber::nationalDigits(const QString &text)
{
    return split(text).digits;
}

QString PhoneNumber::message(Problem problem)
{
    switch (problem) {
    case Problem::None: return {};
    case Problem::Characters:
        return t(QStringLiteral("phoneCharacters"),
                 QStringLiteral("Only digits, spaces and dashes, with +91 in front if you like"));
    case Problem::Length:
        return t(QStringLiteral("phoneLength"),
                 QStringLiteral("A phone number has 10 digits after +91 or 0, like 98250 12345"));
    case Problem::FirstDigit:
        return t(QStringLiteral("phoneFirstDigit"),
                 QStringLiteral("A mobile number starts with 6 to 9; type a landline with its STD code and 0"));
    }
    // Reached only by a value outside the enumerators.
    return {};
}

QString PhoneNumber::refusal(const QString &text)
{
    // Blank is tested first because problem() would report it as a wrong length.
    return text.trimmed().isEmpty() ? QString() : message(problem(text));
}
