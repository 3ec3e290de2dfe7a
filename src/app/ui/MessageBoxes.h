// The system's question and alert boxes, in the user's language, with the text the screen gives.
#pragma once

#include <QString>

class QWidget;

namespace MessageBoxes {
// A yes/no question; true when the user said yes. Escape and closing the box mean no.
bool confirm(QWidget *parent, const QString &question);
// A message with one button.
void alert(QWidget *parent, const QString &message);
} // namespace MessageBoxes
