// The style sheet of the reusable widgets (cards, buttons, inputs, dialogs and selects).
#pragma once

#include <QString>

struct Theme;

namespace WidgetStyles {

// Every length is a multiple of the theme's base font size, so the look scales with it.
QString styleSheet(const Theme &theme);

} // namespace WidgetStyles
