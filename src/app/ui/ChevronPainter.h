// The downward chevron of every drop-down, drawn rather than taken from a font so that it looks the
// same whatever fonts are installed.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace ChevronPainter {
// Draws the chevron centred in `area`, sized by the smaller side of it.
void paint(QPainter &painter, const QRectF &area, const QColor &colour);
} // namespace ChevronPainter
