// The colours of the light and dark themes and the base font size.
#include "app/Theme.h"

#include <algorithm>
#include <cmath>

// Builds the two colour sets as plain values, picks one by name and turns multiples of the base
// font size into whole pixels. Both builders set each colour of the struct, because a QColor left
// out would stay invalid; a colour added to the struct needs a value in both.
Theme Theme::light(int baseFontSize)
{
    Theme theme;
    theme.isDark = false;
    theme.baseFontSize = baseFontSize;
    theme.primary = QColor(0x02, 0x84, 0xC7);
    theme.primaryHover = QColor(0x03, 0x69, 0xA1);
    theme.primarySoft = QColor(0xE0, 0xF2, 0xFE);
    theme.window = QColor(0xF8, 0xFA, 0xFC);
    theme.surface = QColor(0xFF, 0xFF, 0xFF);
    theme.surfaceRaised = QColor(0xF1, 0xF5, 0xF9);
    theme.border = QColor(0xE2, 0xE8, 0xF0);
    theme.text = QColor(0x0F, 0x17, 0x2A);
    theme.textMuted = QColor(0x64, 0x74, 0x8B);
    theme.danger = QColor(0xDC, 0x26, 0x26);
    theme.dangerHover = QColor(0xB9, 0x1C, 0x1C);
    theme.success = QColor(0x16, 0xA3, 0x4A);
    theme.warning = QColor(0xD9, 0x77, 0x06);
    theme.secondary = QColor(0xE2, 0xE8, 0xF0);
    theme.secondaryHover = QColor(0xCB, 0xD5, 0xE1);
    return theme;
}

Theme Theme::dark(int baseFontSize)
{
    Theme theme;
    theme.isDark = true;
    theme.baseFontSize = baseFontSize;
    theme.primary = QColor(0x0E, 0xA5, 0xE9);
    theme.primaryHover = QColor(0x02, 0x84, 0xC7);
    theme.primarySoft = QColor(0x0C, 0x4A, 0x6E);
    theme.window = QColor(0x0B, 0x11, 0x1E);
    theme.surface = QColor(0x11, 0x18, 0x27);
    theme.surfaceRaised = QColor(0x1E, 0x29, 0x3B);
    theme.border = QColor(0x33, 0x41, 0x55);
    theme.text = QColor(0xE2, 0xE8, 0xF0);
    theme.textMuted = QColor(0x94, 0xA3, 0xB8);
    theme.danger = QColor(0xEF, 0x44, 0x44);
    theme.dangerHover = QColor(0xDC, 0x26, 0x26);
    theme.success = QColor(0x22, 0xC5, 0x5E);
    theme.warning = QColor(0xF5, 0x9E, 0x0B);
    theme.secondary = QColor(0x33, 0x41, 0x55);
    theme.secondaryHover = QColor(0x47, 0x55, 0x69);
    return theme;
}

// Only the exact, lower-case "dark" gives the dark theme; any other name, an empty one included,
// falls back to light.
Theme Theme::named(const QString &name, int baseFontSize)
{
    return name == QLatin1String("dark") ? dark(baseFontSize) : light(baseFontSize);
}

// Halves round up: at base size 12, px(0.375) is 4.5 and gives 5, while at 16, px(0.7) is 11.2 and
// gives 11. The floor of 1 keeps a thin line from vanishing.
int Theme::px(double factor) const
{
    return std::max(1, int(std::lround(factor * baseFontSize)));
}
