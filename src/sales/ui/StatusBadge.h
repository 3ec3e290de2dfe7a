// An invoice's payment status as a rounded badge in a list row: green PAID, amber PARTIAL, red
// PENDING, grey for any other word.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
struct Theme;

namespace StatusBadge {

// Draws the badge at the left of `area`, centred on its height, in a smaller bold cut of `font`.
void paint(QPainter *painter, const QRect &area, const QString &status, const QFont &font, const Theme &theme);
// The width the badge of this status takes.
int width(const QString &status, const QFont &font, const Theme &theme);

} // namespace StatusBadge
