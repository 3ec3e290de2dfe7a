// Draws a table's cells as single lines of plain text laid out once.
#include "app/ui/PlainTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// Enough for every text a screen shows at once and the next few keystrokes' worth; a full cache
// starts again rather than grow with every row ever seen.
constexpr qsizetype maximumTexts = 4096;

} // namespace

PlainTextDelegate::PlainTextDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void PlainTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style draws the cell (background, selection, the line under it) without its text.
    item.text.clear();
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (text.isEmpty())
        return;

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QStaticText &line = laidOut(text, item.font);
    const QSizeF size = line.size();
    qreal x = area.left();
    if (item.displayAlignment & Qt::AlignRight)
        x = area.left() + area.width() - size.width();
    else if (item.displayAlignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role = (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setClipRect(area);
    painter->setFont(item.font);
    painter->setPen(item.palette.color(group, role));
    painter->drawStaticText(QPointF(x, y), line);
    painter->restore();
}

const QStaticText &PlainTextDelegate::laidOut(const QString &text, const QFont &font) const
{
    if (font != m_font || m_texts.size() >= maximumTexts) {
        m_texts.clear();
        m_font = font;
    }
    auto found = m_texts.find(text);
    if (found == m_texts.end()) {
        QStaticText line(text);
        line.setTextFormat(Qt::PlainText);
        line.setPerformanceHint(QStaticText::AggressiveCaching);
        line.prepare(QTransform(), font);
        found = m_texts.insert(text, line);
    }
    return *found;
}
