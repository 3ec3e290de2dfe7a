// The style sheet of the reusable widgets (cards, buttons, inputs, dialogs and selects).
#pragma once

#include <QHash>
#include <QString>

struct Theme;

namespace WidgetStyles {

// Every length is a multiple of the theme's base font size, so the look scales with it.
QString styleSheet(const Theme &theme);

// Fills a style sheet template: "{px:1.5}" becomes 1.5 times the base font size in pixels, and
// "{name}" the value given for that name. Named slots rather than numbered arguments, so a rule can
// be added or dropped without shifting every value after it.
QString expand(const QString &sheetTemplate, const Theme &theme, const QHash<QString, QString> &values);

} // namespace WidgetStyles
