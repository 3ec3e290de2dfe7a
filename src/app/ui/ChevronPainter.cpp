// The downward chevron of every drop-down.
#include "app/ui/ChevronPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Strokes a downward chevron in the middle of an area, and saves and restores the painter so that
// the caller's pen and render hints survive.
void ChevronPainter::paint(QPainter &painter, const QRectF &area, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(area.width(), area.height());
    QPen pen(colour, std::max<qreal>(1.5, side / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF centre = area.center();
    // The mark is half the side wide and a quarter high: a side of 16 gives 8 by 4.
    const qreal half = side * 0.25;
    QPainterPath path;
    path.moveTo(centre.x() - half, centre.y() - half / 2);
    path.lineTo(centre.x(), centre.y() + half / 2);
    path.lineTo(centre.x() + half, centre.y() - half / 2);
    painter.drawPath(path);
    painter.restore();
}
