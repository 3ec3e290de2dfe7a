// Whether a typed phone number is an Indian one. Blank is left to the caller (every phone field is
// optional).
//
// Every Indian number has ten digits once its prefix is taken off: "+91" or "91" in front, or the
// trunk "0". A mobile's ten digits start with 6, 7, 8 or 9. A landline's ten digits are its STD code
// without the 0 and the subscriber's number ("079 2658 1234" is 79 2658 1234); those starting with 1
// to 5 are taken only with the "0" or "+91" in front, so that a mobile number missing a digit or
// typed wrongly is not taken for a landline. Spaces and dashes may separate the digits; nothing else.
#pragma once

#include <QString>

namespace PhoneNumber {

enum class Problem {
    None,
    Characters, // anything but digits, spaces, dashes and a leading "+"
    Length,     // not ten digits after the prefix
    FirstDigit, // ten digits starting 0-5 without a prefix, or starting 0 after one
};

// The problem of a non-blank text, None when it is an Indian phone number.
Problem problem(const QString &text);
// The ten digits of a number that has no problem; empty otherwise.
QString nationalDigits(const QString &text);
// Why the text is refused, in the user's language; empty for Problem::None.
QString message(Problem problem);
// Why a typed value is refused, empty when it is blank or good: what every form and store asks.
QString refusal(const QString &text);

} // namespace PhoneNumber
