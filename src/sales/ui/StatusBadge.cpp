// The payment status badge of list rows.
#include "sales/ui/StatusBadge.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "sales/SalesVocabulary.h"

#include <QPainter>

#include <algorithm>

namespace {

// At least one pixel, because Qt does not accept a pixel size of zero or less.
QFont badgeFont(const QFont &font, const Theme &theme)
{
    QFont small = font;
    small.setPixelSize(std::max(1, theme.px(0.75)));
    small.setWeight(QFont::DemiBold);
    return small;
}

} // namespace

QString StatusBadge::label(const QString &status)
{
    // Capitals where the script has them, as the badge always read in English.
    if (status == PaymentStatus::paid)
        return t(QStringLiteral("paid"), QStringLiteral("Paid")).toUpper();
    if (status == PaymentStatus::partial)
        return t(QStringLiteral("partial"), QStringLiteral("Partial")).toUpper();
    if (status == PaymentStatus::pending)
        return t(QStringLiteral("pending"), QStringLiteral("Pending")).toUpper();
    if (status == InvoiceState::cancelled)
        return t(QStringLiteral("cancelledBadge"), QStringLiteral("Cancelled")).toUpper();
    // A status outside the four known ones is shown as it stands, neither translated nor put in
    // capitals.
    return status;
}

// Measures the same words in the same font that paint() draws. The added theme.px(1) becomes the
// padding, half on each side, as the text is centred.
int StatusBadge::width(const QString &status, const QFont &font, const Theme &theme)
{
    return QFontMetrics(badgeFont(font, theme)).horizontalAdvance(label(status)) + theme.px(1);
}

void StatusBadge::paint(QPainter *painter, const QRect &area, const QString &status, const QFont &font,
                        const Theme &theme)
{
    const QColor colour = status == PaymentStatus::paid      ? theme.success
                          : status == PaymentStatus::partial ? theme.warning
                          : status == PaymentStatus::pending ? theme.danger
                                                             : theme.textMuted;
    const QFont small = badgeFont(font, theme);
    const QFontMetrics metrics(small);
    const int height = metrics.height() + theme.px(0.25);
    // Half the height above the centre line: a badge 18 pixels high starts 9 above it. In a narrow
    // cell the badge is cut to the cell's width.
    const QRect badge(area.left(), area.center().y() - height / 2, std::min(width(status, font, theme), area.width()),
                      height);
    QColor fill = colour;
    // The fill is a thin tint of the text's colour, a little stronger on dark themes.
    fill.setAlphaF(theme.isDark ? 0.25 : 0.15);
    // Saved and restored so the caller's pen, brush and font are unchanged for the rest of the
    // row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    // A radius of half the height makes both ends full half circles.
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setPen(colour);
    painter->setFont(small);
    painter->drawText(badge, Qt::AlignCenter, label(status));
    painter->restore();
}
