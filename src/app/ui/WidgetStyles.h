// The style sheet of the reusable widgets (cards, buttons, inputs, dialogs and selects).
#pragma once

#include <QHash>
#include <QString>

class QLabel;
class QWidget;
struct Theme;

namespace WidgetStyles {

// Every length is a multiple of the theme's base font size, so the look scales with it.
QString styleSheet(const Theme &theme);

// Fills a style sheet template: "{px:1.5}" becomes 1.5 times the base font size in pixels, and
// "{name}" the value given for that name. Named slots rather than numbered arguments, so a rule can
// be added or dropped without shifting every value after it.
QString expand(const QString &sheetTemplate, const Theme &theme, const QHash<QString, QString> &values);

// Re-reads the style sheet for a widget after a selector property or its object name changed. The
// style change event makes frames take up new padding and border widths, which polishing alone
// leaves as they were.
void repolish(QWidget *widget);
// Gives a widget the style of another object name ("negativeFigure" for "positiveFigure", ...).
void setStyleName(QWidget *widget, const QString &name);
// A new label in the style of that name ("figureValue", "mutedText", ...).
QLabel *styledLabel(const QString &name);

} // namespace WidgetStyles
