// What a typed number means: digits, optionally grouped the Indian way ("1,50,000"), a point and
// decimals, and a sign only where the field takes one. Anything else is named, never guessed at.
#pragma once

#include <QString>

struct NumberRules
{
    int decimals = 2;       // places after the point; 0 takes whole numbers only
    bool allowSign = false; // a leading "-" (or "+")
};

namespace NumberInput {

enum class Problem {
    None,
    Letters,  // "abc", "1e9"
    Sign,     // "-3" where the field takes no sign
    Grouping, // "150,000", "1,5": commas not in the Indian places
    Whole,    // "12.5" where only whole numbers go
    Decimals, // more places than the field keeps
    TooLarge, // more than twelve digits before the point
    Shape,    // anything else that is not a number: "1.2.3", "5%", a lone "-"
};

struct Reading
{
    bool empty = true;
    Problem problem = Problem::None;
    double value = 0;

    bool isNumber() const { return !empty && problem == Problem::None; }
    bool isRefused() const { return !empty && problem != Problem::None; }
};

// Spaces around the text do not count; digits of other scripts (Gujarati, Devanagari) read as
// their values.
Reading read(const QString &text, const NumberRules &rules);

// What is wrong and what to type instead, in the user's language; empty for Problem::None.
QString message(Problem problem, const NumberRules &rules);

} // namespace NumberInput
