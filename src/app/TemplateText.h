// The one expander of "{name}" placeholders, behind the widget style sheets and the printed documents.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace TemplateText {

// A placeholder is a letter followed by letters and digits, optionally with ":" and a number
// ("{px:1.5}"); the braces of a style sheet rule block never match.
//
// Fills the placeholders in one pass: a value is never searched for placeholders itself, so text
// from a user that holds braces comes out as it was written. A name without a value stays as it
// stands, where a check for leftovers finds it.
QString expandTemplate(const QString &source, const QHash<QString, QString> &values);

// The distinct placeholder names in the text, in order of first appearance: how a caller finds the
// computed ones ("{px:1.5}") it has to supply.
QStringList placeholderNames(const QString &source);

} // namespace TemplateText
