// A downward chevron in the widget's text colour.
#include "app/ui/Chevron.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Paints a small downward chevron, as large as the font's pixel size suggests, and lets mouse
// events through to the widget beneath it.
Chevron::Chevron(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectChevron"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize Chevron::sizeHint() const
{
    const int side = QFontInfo(font()).pixelSize();
    return {side, side};
}

void Chevron::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    // The line is a tenth of the side but at least 1.5 wide: a side of 20 gives 2, and below 15 it
    // gets no thinner.
    QPen pen(palette().color(QPalette::WindowText), std::max<qreal>(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF centre = QRectF(rect()).center();
    const qreal half = side * 0.25;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - half / 2);
    path.lineTo(centre.x(), centre.y() + half / 2);
    path.lineTo(centre.x() + half, centre.y() - half / 2);
    painter.drawPath(path);
}
