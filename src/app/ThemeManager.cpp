// Applies a theme to the whole application: palette, fonts and the style sheet.
#include "app/ThemeManager.h"

#include "app/WidgetStyles.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <QSvgRenderer>

namespace {

// Turns a Theme into the look of the running application: apply() stores it, sets style, palette,
// font and style sheet, and last emits themeApplied. The style sheet is the shell's rules, filled
// in here with colours and pixel lengths, followed by those of the reusable widgets. Widgets that
// work out their own sizes or pictures do so again when the signal arrives, so the theme must be
// stored before it goes out. Icons are drawn separately, from the colour and size the caller
// passes.
QString rgb(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// Alpha is a fraction from 0 to 1: the light theme's textMuted at 0.12 becomes "rgba(100, 116,
// 139, 0.12)".
QString rgba(const QColor &colour, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

} // namespace

ThemeManager &ThemeManager::instance()
{
    static ThemeManager manager;
    return manager;
}

QStringList ThemeManager::fontFamilies()
{
    return {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Gujarati"), QStringLiteral("Noto Sans Devanagari")};
}

QIcon ThemeManager::navigationIcon(const QString &name, const QColor &colour, int size)
{
    QFile file(QStringLiteral(":/icons/nav/%1.svg").arg(name));
    // A name without a drawing gives a null icon, not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    // The drawing is recoloured in its source text, so only parts written as "#000000" take the
    // colour; black spelt another way stays black.
    svg.replace("#000000", colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels but painted in logical ones: size 28 at scale 2 makes
    // it 56 pixels wide, still drawn into a 28 by 28 rectangle. The ratio has to be set before the
    // painter starts on it.
    QPixmap pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return QIcon(pixmap);
}

// Each arg() call fills the lowest-numbered markers still left, so the order of the calls is the
// numbering: the first call fills %1 to %4, the next %5, and the last %16 and %17. A value added
// in the middle shifts the number of each one after it.
QString ThemeManager::shellStyleSheet(const Theme &t)
{
    return QStringLiteral(R"(
QWidget#mainLayout { background: %1; }
QFrame#sidebar { background: %2; border: none; border-right: 1px solid %3; }
QLabel#brandName { color: %4; font-size: %5px; font-weight: 700; }
QLabel#brandTagline { color: %6; font-size: %7px; }
QLabel#sidebarFooter { color: %6; font-size: %8px; }
QToolButton#reminderBell { border: none; border-radius: %9px; padding: %10px; background: transparent; }
QToolButton#reminderBell:hover { background: %11; }
QWidget#navigationRow { border-radius: %9px; }
QWidget#navigationRow:hover { background: %11; }
QWidget#navigationRow[current="true"] { background: %12; }
QWidget#navigationRow QLabel#navigationLabel { color: %4; font-size: %13px; }
QWidget#navigationRow[current="true"] QLabel#navigationLabel { color: #ffffff; font-weight: 600; }
QLabel#navigationGrip { color: %6; font-size: %8px; }
QWidget#navigationRow[current="true"] QLabel#navigationGrip { color: #e0f2fe; }
QFrame#dropLine { background: %12; border: none; }
QScrollArea#navigationScroll, QScrollArea#navigationScroll > QWidget > QWidget { background: transparent; border: none; }
QStackedWidget#content { background: %1; }
QFrame#toast { border-radius: %9px; padding: %10px %14px; background: %2; border: 1px solid %3; }
QFrame#toast QLabel { color: %4; font-size: %13px; }
QFrame#toast[kind="success"] { border-left: %15px solid %16; }
QFrame#toast[kind="error"] { border-left: %15px solid %17; }
QFrame#toast[kind="info"] { border-left: %15px solid %12; }
QToolTip { color: %4; background: %2; border: 1px solid %3; padding: %10px; }
)")
        .arg(rgb(t.window), rgb(t.surface), rgb(t.border), rgb(t.text))
        .arg(t.px(1.5))
        .arg(rgb(t.textMuted))
        .arg(t.px(0.75))
        .arg(t.px(0.7))
        .arg(t.px(0.5))
        .arg(t.px(0.375))
        .arg(rgba(t.textMuted, 0.12), rgb(t.primary))
        .arg(t.px(0.875))
        .arg(t.px(0.75))
        .arg(t.px(0.25))
        .arg(rgb(t.success), rgb(t.danger));
}

void ThemeManager::apply(const Theme &theme)
{
    // Stored before the check, so the theme is kept even without an application object, though
    // then nothing is applied and no signal goes out.
    m_theme = theme;
    if (!qApp)
        return;
    // The style comes before the palette, because a change of style can reset the application's
    // palette. The application takes ownership of the style object.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette;
    palette.setColor(QPalette::Window, theme.window);
    palette.setColor(QPalette::WindowText, theme.text);
    palette.setColor(QPalette::Base, theme.surface);
    palette.setColor(QPalette::AlternateBase, theme.surfaceRaised);
    palette.setColor(QPalette::Text, theme.text);
    palette.setColor(QPalette::PlaceholderText, theme.textMuted);
    palette.setColor(QPalette::Button, theme.surface);
    palette.setColor(QPalette::ButtonText, theme.text);
    palette.setColor(QPalette::Highlight, theme.primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, theme.surface);
    palette.setColor(QPalette::ToolTipText, theme.text);
    palette.setColor(QPalette::Link, theme.primary);
    palette.setColor(QPalette::Mid, theme.border);
    // setColor() without a group sets the disabled colours too, so these three must follow the
    // general calls or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, theme.textMuted);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, theme.textMuted);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, theme.textMuted);
    QApplication::setPalette(palette);

    QFont font;
    font.setFamilies(fontFamilies());
    // Set in pixels, not points, so that text keeps step with the lengths Theme::px() gives.
    font.setPixelSize(theme.baseFontSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);

    qApp->setStyleSheet(shellStyleSheet(theme) + WidgetStyles::styleSheet(theme));
    Q_EMIT themeApplied(theme);
}
