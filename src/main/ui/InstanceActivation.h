// Bringing the running program's window forward when a later start on the same data folder asks.
#pragma once

class QWidget;

// Shows the window if hidden, restores it if minimised (back to maximised when it was maximised
// before), raises it above the other windows and gives it the keyboard focus.
void bringToFront(QWidget *window);
