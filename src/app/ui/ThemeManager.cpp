// Applies a theme to the whole application: palette, fonts and the style sheet.
#include "app/ui/ThemeManager.h"

#include "app/ui/FocusRing.h"
#include "app/ui/WidgetStyles.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QSvgRenderer>

namespace {

QString rgb(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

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
    // Every sidebar row, card button and table action asks for the same few drawings again and
    // again; each is drawn from its SVG once per colour and size.
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString key =
        QStringLiteral("stonewick-icon|%1|%2|%3|%4").arg(name, colour.name(QColor::HexArgb)).arg(size).arg(scale);
    if (QPixmap found; QPixmapCache::find(key, &found))
        return QIcon(found);
    QFile file(QStringLiteral(":/icons/nav/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("#000000", colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPixmap pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    QPixmapCache::insert(key, pixmap);
    return QIcon(pixmap);
}

QString ThemeManager::shellStyleSheet(const Theme &t)
{
    const QHash<QString, QString> values{
        {QStringLiteral("window"), rgb(t.window)},
        {QStringLiteral("surface"), rgb(t.surface)},
        {QStringLiteral("border"), rgb(t.border)},
        {QStringLiteral("text"), rgb(t.text)},
        {QStringLiteral("muted"), rgb(t.textMuted)},
        {QStringLiteral("hover"), rgba(t.textMuted, 0.12)},
        {QStringLiteral("primary"), rgb(t.primary)},
        {QStringLiteral("success"), rgb(t.success)},
        {QStringLiteral("danger"), rgb(t.danger)},
        {QStringLiteral("warning"), rgb(t.warning)},
        {QStringLiteral("scrollHandle"), rgba(t.textMuted, 0.45)},
        {QStringLiteral("markRadius"), QString::number(std::max(1, t.px(0.125)))},
        {QStringLiteral("scrollRadius"), QString::number(std::max(1, t.px(0.1875)))},
    };
    return WidgetStyles::expand(QStringLiteral(R"(
QWidget#mainLayout { background: {window}; }
QFrame#sidebar { background: {surface}; border: none; border-right: 1px solid {border}; }
QLabel#brandName { color: {text}; font-size: {px:1.5}; font-weight: 700; }
QLabel#brandTagline { color: {muted}; font-size: {px:0.75}; }
QLabel#sidebarFooter { color: {muted}; font-size: {px:0.7}; }
QToolButton#reminderBell { border: none; border-radius: {px:0.5}; padding: {px:0.375}; background: transparent; }
QToolButton#reminderBell:hover { background: {hover}; }
QWidget#navigationRow { border-radius: {px:0.5}; }
QWidget#navigationRow:hover { background: {hover}; }
QWidget#navigationRow[current="true"] { background: {primary}; }
QWidget#navigationRow QLabel#navigationLabel { color: {text}; font-size: {px:0.875}; }
QWidget#navigationRow[current="true"] QLabel#navigationLabel { color: #ffffff; font-weight: 600; }
QFrame#dropLine { background: {primary}; border: none; }
QScrollArea#navigationScroll, QScrollArea#navigationScroll > QWidget > QWidget { background: transparent; border: none; }
QStackedWidget#content { background: {window}; }
QFrame#toast { border-radius: {px:0.5}; background: {surface}; border: 1px solid {border}; }
QFrame#toast QLabel { color: {text}; font-size: {px:0.875}; }
QFrame#toastMark { border-radius: {markRadius}px; border: none; }
QFrame#toastMark[kind="success"] { background: {success}; }
QFrame#toastMark[kind="error"] { background: {danger}; }
QFrame#toastMark[kind="info"] { background: {primary}; }
QFrame#toastMark[kind="announcement"] { background: {warning}; }
QFrame#toast QLabel#toastTitle { font-weight: 700; }
QFrame#toast QLabel#toastSymbol { font-size: {px:1.125}; }
QScrollBar:vertical { background: transparent; width: {px:0.375}; margin: 0; }
QScrollBar:horizontal { background: transparent; height: {px:0.375}; margin: 0; }
QScrollBar::handle:vertical { background: {scrollHandle}; border-radius: {scrollRadius}px; min-height: {px:0.75}; }
QScrollBar::handle:horizontal { background: {scrollHandle}; border-radius: {scrollRadius}px; min-width: {px:0.75}; }
QScrollBar::handle:hover { background: {muted}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QToolTip { color: {text}; background: {surface}; border: 1px solid {border}; padding: {px:0.375}; }
)"),
                                t, values);
}

void ThemeManager::apply(const Theme &theme)
{
    m_theme = theme;
    if (!qApp)
        return;
    // Every step below goes through every widget of every screen built so far; each is taken only
    // when it changes something. The style is set once: setting it again would unpolish and polish
    // them all once more and put the style's own palette back in between.
    if (!m_styleSet) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        m_styleSet = true;
    }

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
    palette.setColor(QPalette::Disabled, QPalette::Text, theme.textMuted);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, theme.textMuted);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, theme.textMuted);
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);

    QFont font;
    font.setFamilies(fontFamilies());
    font.setPixelSize(theme.baseFontSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (font != QApplication::font())
        QApplication::setFont(font);

    const QString sheet = shellStyleSheet(theme) + WidgetStyles::styleSheet(theme);
    if (sheet != qApp->styleSheet()) {
        // Qt answers a changed sheet by polishing every widget together with all its descendants,
        // so a widget is polished once for each level above it: some fourteen times for a field
        // deep in a screen. Taking the sheet away and setting the new one polishes each widget
        // twice, whatever its depth.
        if (!qApp->styleSheet().isEmpty())
            qApp->setStyleSheet(QString());
        qApp->setStyleSheet(sheet);
    }
    FocusRing::watch();
    Q_EMIT themeApplied(theme);
}
