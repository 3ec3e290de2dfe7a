// Cells with a second line.
#include "app/ui/TwoLineDelegate.h"

#include "app/Theme.h"
#include "app/ui/ThemeManager.h"

#include <QApplication>
#include <QPainter>

// Draws a table cell in two steps: the style paints the cell without its text, then paintText()
// puts one or two lines on top. The second line comes from the model through the role given here,
// and an empty one leaves a single centred line. secondLineFont() is shared by rowHeight() and
// paintText(), so measured and drawn heights agree.
TwoLineDelegate::TwoLineDelegate(int secondLineRole, QObject *parent)
    : QStyledItemDelegate(parent), m_secondLineRole(secondLineRole)
{}

QFont TwoLineDelegate::secondLineFont(const QFont &font, const Theme &theme)
{
    QFont small = font;
    small.setPixelSize(std::max(1, theme.px(0.8125)));
    small.setWeight(QFont::Normal);
    return small;
}

int TwoLineDelegate::rowHeight(const QFont &font, const Theme &theme)
{
    return QFontMetrics(font).height() + QFontMetrics(secondLineFont(font, theme)).height() + theme.px(0.75);
}

void TwoLineDelegate::paintText(QPainter *painter, const QRect &area, Qt::Alignment alignment, const QFont &font,
                                const QString &text, const QString &second, const Theme &theme)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    const QFontMetrics metrics(font);
    painter->setFont(font);
    if (second.isEmpty()) {
        painter->drawText(area, horizontal | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, area.width()));
        return;
    }
    const QFont small = secondLineFont(font, theme);
    const QFontMetrics smallMetrics(small);
    // Centres the pair: in a row 48 high with lines of 20 and 16, the text starts 6 below the top.
    const int top = area.top() + (area.height() - metrics.height() - smallMetrics.height()) / 2;
    painter->drawText(QRect(area.left(), top, area.width(), metrics.height()), horizontal | Qt::AlignVCenter,
                      metrics.elidedText(text, Qt::ElideRight, area.width()));
    // The first line has to be drawn before this, as font and pen change for good; the caller
    // restores them.
    painter->setFont(small);
    painter->setPen(theme.textMuted);
    painter->drawText(QRect(area.left(), top + metrics.height(), area.width(), smallMetrics.height()),
                      horizontal | Qt::AlignVCenter, smallMetrics.elidedText(second, Qt::ElideRight, area.width()));
}

void TwoLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // Emptied so that the style draws background, selection and focus but not the text a second
    // time.
    cell.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const Theme &theme = ThemeManager::instance().theme();
    const int padding = theme.px(0.5);
    painter->save();
    painter->setPen(cell.state & QStyle::State_Selected ? cell.palette.color(QPalette::HighlightedText)
                                                        : cell.palette.color(QPalette::Text));
    // A colour from the model wins over the selection's text colour too.
    if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.canConvert<QColor>())
        painter->setPen(foreground.value<QColor>());
    // The untouched option.rect is narrowed at the sides only, keeping the full height for
    // centring.
    paintText(painter, option.rect.adjusted(padding, 0, -padding, 0), cell.displayAlignment, cell.font, text,
              index.data(m_secondLineRole).toString(), theme);
    painter->restore();
}
