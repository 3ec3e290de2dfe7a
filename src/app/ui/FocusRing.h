// Marks the widget that took the focus from the keyboard, so the style sheet can ring it: a focus
// reached by Tab or a shortcut is shown, one given by a click is not.
#pragma once

#include <QObject>

class QWidget;

class FocusRing : public QObject
{
    Q_OBJECT

public:
    // The widget property the style sheet's rings select on.
    static constexpr const char *property = "keyboardFocus";

    // Starts watching the application's focus; once, however often it is called.
    static void watch();
    static bool isRinged(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent) : QObject(parent) {}
    static void mark(QWidget *widget, bool ringed);

    // Whether the focus is being moved from the keyboard: set by Tab and shortcuts, cleared by a
    // click, and kept across focus that moves on its own (a dialog closing, a window coming back).
    bool m_fromKeyboard = false;
};
