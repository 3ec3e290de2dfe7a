// The colours of the light and dark themes and the base font size every measure of the interface
// is a multiple of. Widgets take their look from here, never from fixed pixel values.
#pragma once

#include <QColor>
#include <QString>

struct Theme
{
    bool isDark = false;
    int baseFontSize = 16; // pixels, 12 to 24

    QColor primary;       // #0284C7
    QColor primaryHover;  // a darker shade
    QColor primarySoft;   // a light tint, for highlights
    QColor window;        // page background
    QColor surface;       // cards, dialogs, sidebar
    QColor surfaceRaised; // hovered rows, inputs
    QColor border;
    QColor text;
    QColor textMuted;
    QColor danger;
    QColor dangerHover;
    QColor success;
    QColor warning;
    QColor secondary; // grey button fill
    QColor secondaryHover;

    static Theme light(int baseFontSize = 16);
    static Theme dark(int baseFontSize = 16);
    static Theme named(const QString &name, int baseFontSize);

    // A length in pixels that is `factor` times the base font size (rounded, at least 1).
    int px(double factor) const;
};
