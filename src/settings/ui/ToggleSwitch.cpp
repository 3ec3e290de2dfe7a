// The on/off switch, drawn in the colours of the current theme.
#include "settings/ui/ToggleSwitch.h"

#include "app/Theme.h"
#include "app/ui/ThemeManager.h"

#include <QPainter>

#include <algorithm>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new theme can change the lengths behind sizeHint(), so the layout is told as well as a
    // repaint asked for. With this as the context object, the connection ends when the switch is
    // destroyed.
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] {
        updateGeometry();
        update();
    });
}

QSize ToggleSwitch::sizeHint() const
{
    const Theme &theme = ThemeManager::instance().theme();
    // Room around the track for the focus ring.
    return {theme.px(2.75) + 4, theme.px(1.5) + 4};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const Theme &theme = ThemeManager::instance().theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels stay free on each side, which is the 4 added in sizeHint(). The focus ring, 2
    // wide and centred 1 pixel in, exactly fills them.
    const QRectF track = QRectF(rect()).adjusted(2, 2, -2, -2);
    const qreal radius = track.height() / 2;
    if (hasFocus()) {
        painter.setPen(QPen(theme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius + 1, radius + 1);
    }
    QColor fill = isChecked() ? theme.success : theme.secondaryHover;
    if (!isEnabled())
        fill.setAlphaF(0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    // A track 24 high gives an inset of 3 and a knob of 18; below 16 the minimum of 2 takes over.
    const qreal inset = std::max<qreal>(2, track.height() / 8);
    const qreal knob = track.height() - 2 * inset;
    // QRectF::right() is the true edge, without QRect's minus one, so both ends get the same
    // inset.
    const qreal left = isChecked() ? track.right() - inset - knob : track.left() + inset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(left, track.top() + inset, knob, knob));
}
