// Applies a theme to the whole application: palette, fonts (Noto Sans with its Gujarati and
// Devanagari faces, chosen explicitly) and one style sheet whose every size follows the base size.
#pragma once

#include "app/Theme.h"

#include <QIcon>
#include <QObject>

class ThemeManager : public QObject
{
    Q_OBJECT

public:
    static ThemeManager &instance();

    const Theme &theme() const { return m_theme; }
    void apply(const Theme &theme);

    // The families every text is drawn with, in order of preference.
    static QStringList fontFamilies();
    // A line icon from icons/nav, drawn in the given colour.
    static QIcon navigationIcon(const QString &name, const QColor &colour, int size);

Q_SIGNALS:
    void themeApplied(const Theme &theme);

private:
    ThemeManager() = default;
    static QString shellStyleSheet(const Theme &theme);

    Theme m_theme = Theme::light();
    bool m_styleSet = false;
};
