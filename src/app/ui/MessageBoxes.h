// The system's question and alert boxes, in the user's language, with the text the screen gives.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace MessageBoxes {
// A yes/no question; true when the user said yes. Escape and closing the box mean no.
bool confirm(QWidget *parent, const QString &question);
// Asks, and on yes runs a store's write. A write that fails has told the user why (the store shows
// it); nothing more is done. True when the write ran through.
bool confirmThenWrite(QWidget *parent, const QString &question, const std::function<void()> &write);
// A question with several answers, one button each, the first the default; the index of the one
// chosen, or -1 for Escape or the last answer, which is always the way out (Cancel).
int choose(QWidget *parent, const QString &question, const QStringList &answers);
// A message with one button.
void alert(QWidget *parent, const QString &message);
} // namespace MessageBoxes
