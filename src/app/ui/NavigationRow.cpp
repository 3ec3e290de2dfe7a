// One row of the sidebar: drag grip, icon and label.
#include "app/ui/NavigationRow.h"

#include "app/Localisation.h"
#include "app/ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

// The three labels are children of the row from the start. Everything measured in theme units is
// left to applyTheme(), which runs once at the end of the constructor and again on each
// themeApplied.
NavigationRow::NavigationRow(const NavigationItem &item, QWidget *parent)
    : QWidget(parent), m_item(item), m_grip(new QLabel(this)), m_icon(new QLabel(this)), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("navigationRow"));
    // Qt does not paint a style sheet's background for a plain QWidget subclass unless this
    // attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setProperty("path", item.path);

    m_grip->setObjectName(QStringLiteral("navigationGrip"));
    m_grip->setCursor(Qt::SizeVerCursor);
    Localisation::instance().bind(m_grip, "toolTip", QStringLiteral("dragToReorder"),
                                  QStringLiteral("Drag to reorder"));
    // A QLabel has no press, move or release signals, so eventFilter() sees the grip's events
    // first and turns them into the three grip signals.
    m_grip->installEventFilter(this);
    m_grip->setVisible(false);
    // The grip keeps its place when hidden, so rows do not shift under the pointer.
    QSizePolicy gripPolicy = m_grip->sizePolicy();
    gripPolicy.setRetainSizeWhenHidden(true);
    m_grip->setSizePolicy(gripPolicy);
    m_label->setObjectName(QStringLiteral("navigationLabel"));
    Localisation::instance().bind(m_label, "text", item.labelKey);
    Localisation::instance().bind(this, "accessibleName", item.labelKey);
    // The tip joins the translated label with the shortcut in the platform's own notation, which
    // binding a single key cannot do. It is therefore rebuilt as a whole on each language change.
    const auto relabelTip = [this] {
        setToolTip(t(QStringLiteral("openScreenWithKey"), QStringLiteral("%1 — press %2 to open"))
                       .arg(t(m_item.labelKey), m_item.shortcut().toString(QKeySequence::NativeText)));
    };
    relabelTip();
    connect(&Localisation::instance(), &Localisation::languageChanged, this, relabelTip);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grip);
    layout->addWidget(m_icon);
    layout->addWidget(m_label, 1);
    // Must follow the creation of the layout, since applyTheme() uses layout() without a null
    // check.
    applyTheme();
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &NavigationRow::applyTheme);
}

void NavigationRow::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    layout()->setContentsMargins(theme.px(0.25), theme.px(0.55), theme.px(0.75), theme.px(0.55));
    layout()->setSpacing(theme.px(0.5));
    refreshIcon();
}

void NavigationRow::refreshIcon()
{
    const Theme &theme = ThemeManager::instance().theme();
    const int size = theme.px(1.25);
    // The colour is baked into the pixmap, so a style sheet cannot change it later. Both a new
    // theme and a change of the current row have to come back here to draw the icons again.
    const QColor colour = m_current ? QColor(Qt::white) : theme.textMuted;
    m_icon->setPixmap(ThemeManager::navigationIcon(m_item.icon, colour, size).pixmap(size, size));
    m_icon->setFixedSize(size, size);
    // Drawn rather than written: a braille or symbol character would send the first layout of
    // the sidebar looking through every font on the computer for it.
    const int gripSize = theme.px(0.875);
    const QColor gripColour = m_current ? QColor(0xe0, 0xf2, 0xfe) : theme.textMuted;
    m_grip->setPixmap(
        ThemeManager::navigationIcon(QStringLiteral("grip"), gripColour, gripSize).pixmap(gripSize, gripSize));
    m_grip->setFixedSize(gripSize, gripSize);
}

void NavigationRow::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    setProperty("current", current);
    // A style sheet rule that selects on a property is not looked up again when the property
    // changes. Unpolishing and polishing forces that, and the labels need it too because their
    // rules may depend on the row's state.
    style()->unpolish(this);
    style()->polish(this);
    for (QLabel *label : {m_grip, m_label}) {
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
    refreshIcon();
}

bool NavigationRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grip) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                Q_EMIT gripPressed(this, mouse->globalPosition().toPoint());
                // Consuming the press keeps it from the row's mousePressEvent(), so m_pressed
                // stays unset and a drag by the grip does not end in clicked().
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            // The label has no mouse tracking, so moves arrive while a button is held. Qt keeps
            // sending them to the grip even when the pointer has left it.
            Q_EMIT gripMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                Q_EMIT gripReleased(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                return true;
            }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationRow::enterEvent(QEnterEvent *event)
{
    m_grip->setVisible(true);
    QWidget::enterEvent(event);
}

void NavigationRow::leaveEvent(QEvent *event)
{
    m_grip->setVisible(false);
    QWidget::leaveEvent(event);
}

void NavigationRow::mousePressEvent(QMouseEvent *event)
{
    // Assigned rather than just set: pressing another button while the left one is held cancels
    // the pending click.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void NavigationRow::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // A click needs both ends on the row, so the user can back out by sliding off before letting
    // go.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(m_item.path);
    QWidget::mouseReleaseEvent(event);
}

void NavigationRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT clicked(m_item.path);
        // Returning without the base class keeps the key from going on to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}
