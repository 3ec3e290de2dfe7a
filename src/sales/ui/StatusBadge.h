// An invoice's payment status as a rounded badge in a list row: green when paid, amber when part
// paid, red when pending, grey for any other word (a cancelled invoice's among them).
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
struct Theme;

namespace StatusBadge {

// The words on the badge of a status code, in the current language.
QString label(const QString &status);
// Draws the badge at the left of `area`, centred on its height, in a smaller bold cut of `font`.
void paint(QPainter *painter, const QRect &area, const QString &status, const QFont &font, const Theme &theme);
// The width the badge of this status takes.
int width(const QString &status, const QFont &font, const Theme &theme);

} // namespace StatusBadge
