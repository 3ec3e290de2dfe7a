// A rule of form for a text field (a phone number, a GSTIN): leaving the field with text the rule
// refuses says why under it, mending the text takes the words away, and a save asks allValid()
// first. The rules themselves live in core; the field only shows what they say.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class LabelledInput;
class QWidget;

namespace FieldCheck {

// Why a text is refused, or empty when it is good (blank included, where the field is optional).
using Rule = std::function<QString(const QString &text)>;

void attach(LabelledInput *input, Rule rule);

// Before a save: true when every checked field shown under `form` passes its rule and every number
// field (NumberEntry) there is empty or a number. Otherwise each refused field says why, the first
// of them in reading order (top to bottom, then left to right) takes the focus, and false.
bool allValid(QWidget *form);

} // namespace FieldCheck
