// Number fields built on line edits: what they let the user type, and what the typed text means.
#pragma once

#include <QString>

class QLineEdit;

namespace NumberEntry {
// Digits with at most `decimals` places after a point (none: whole numbers only); no sign.
void allow(QLineEdit *field, int decimals);
// The number the text stands for, or `fallback` when it is empty or unreadable.
double value(const QString &text, double fallback = 0);
// The number as a field shows it back: no needless decimals, and empty for the fallback of an
// optional field (a price of 0 shows as an empty field).
QString text(double value, bool emptyForZero = false);
} // namespace NumberEntry
