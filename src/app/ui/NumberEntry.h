// The one number field of every screen, built on a line edit: every keystroke stays in the field,
// and while the text is not a number the field turns red and says why and what to type. What the
// typed text means is read by NumberInput (core).
#pragma once

#include "app/NumberInput.h"

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace NumberEntry {

// Makes the line edit a number field with `decimals` places (none: whole numbers only); a sign
// only when `allowSign`. A field inside a LabelledInput says why under itself; a bare field (a
// grid cell, a row of godowns) in a small note just below it.
void allow(QLineEdit *field, int decimals, bool allowSign = false);
// Words of the field's own for a typed sign, where the sign is chosen elsewhere (an opening
// balance's debit or credit).
void setSignMessage(QLineEdit *field, const QString &key, const QString &english);

// What a number field's text reads as under its own rules (an empty reading for a line edit that
// is not a number field).
NumberInput::Reading reading(const QLineEdit *field);
// The number the text stands for, or `fallback` when it is empty or not a number. For what the
// screen shows while the user types: a save first asks FieldCheck::allValid(), so no fallback is stored in
// place of text that is not a number.
double value(const QString &text, double fallback = 0);
// The number as a field shows it back: no needless decimals, and empty for the fallback of an
// optional field (a price of 0 shows as an empty field).
QString text(double value, bool emptyForZero = false);

// Puts a value the screen holds into the field, unless the field reads that value already ("1,000"
// for 1000 stays as typed) or holds text that is not a number, which stays, saying why, until the
// user mends it.
void showValue(QLineEdit *field, double value, bool emptyForZero = true);

// Says at the field why the program changed what was typed (a quantity cut to what a godown
// holds); the next change of the text takes the note away.
void tell(QLineEdit *field, const QString &message);
// The note or the refusal the field shows now; empty when it shows none.
QString shownMessage(const QLineEdit *field);

// The number fields shown under `form` whose text is not a number, each now saying why. A save
// asks FieldCheck::allValid(), which asks this.
QList<QWidget *> refusedFields(QWidget *form);

} // namespace NumberEntry
