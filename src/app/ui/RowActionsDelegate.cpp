// The painted actions of a table cell.
#include "app/ui/RowActionsDelegate.h"

#include "app/Theme.h"
#include "app/ui/ThemeManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Paints a row's actions straight into a table cell, as icons or words, and turns clicks on them
// into actionTriggered() with the action's id and row. layout() alone decides where each action
// lies; painting, clicks, tooltips and the preferred width all go through it, so what is drawn and
// what reacts agree. It measures with the same bolder font that paint() draws words in. Rectangles
// are matched back to actions by id, so ids must be unique within a delegate.
QFont actionFont(const QFont &font)
{
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    return bold;
}

QColor toneColour(RowActionsDelegate::Tone tone, const Theme &theme)
{
    switch (tone) {
    case RowActionsDelegate::Tone::Danger: return theme.danger;
    case RowActionsDelegate::Tone::Success: return theme.success;
    // Primary leaves the switch and shares the return below, which also covers a value outside the
    // enumeration.
    case RowActionsDelegate::Tone::Primary: break;
    }
    return theme.primary;
}

} // namespace

RowActionsDelegate::RowActionsDelegate(QList<Action> actions, QObject *parent)
    : QStyledItemDelegate(parent), m_actions(std::move(actions))
{}

QPixmap RowActionsDelegate::iconPixmap(const QString &name, const QColor &colour, int size) const
{
    // The key holds all that changes the picture, for example "edit/#2060c0/16", so a theme with
    // other colours gets entries of its own instead of icons in the old ones.
    const QString key = name + QLatin1Char('/') + colour.name() + QLatin1Char('/') + QString::number(size);
    auto found = m_icons.constFind(key);
    if (found == m_icons.cend())
        found = m_icons.insert(key, ThemeManager::navigationIcon(name, colour, size).pixmap(size, size));
    return *found;
}

QString RowActionsDelegate::textOf(const Action &action, const QModelIndex &index)
{
    // preferredWidth() gets here with an invalid index, so a rowText function must cope with one.
    return action.rowText ? action.rowText(index) : action.text();
}

bool RowActionsDelegate::offers(int actionId, const QModelIndex &index) const
{
    return !m_offered || m_offered(actionId, index);
}

// Gives the id and rectangle of each action shown, from left to right. With a line height of 16
// the gap is 8, and three icons take 16 + 24 + 24 = 64 pixels. In a cell from 0 to 199 they start
// at 4, 28 and 52, or beside text at 196 - 64 = 132, 156 and 180. If the row does not offer the
// second, the third stays at 52 when slots are kept and moves to 28 otherwise.
QList<QPair<int, QRect>> RowActionsDelegate::layout(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics metrics(actionFont(option.font));
    const int gap = metrics.height() / 2;
    // Each action's slot: an action the row does not offer leaves its slot empty when the slots are
    // kept, so that icons stay in columns from row to row; otherwise the others close up.
    struct Slot
    {
        int id;
        int width;
        bool shown;
    };
    QList<Slot> slots;
    int total = 0;
    for (const Action &action : m_actions) {
        const bool shown = !index.isValid() || offers(action.id, index);
        if (!shown && !m_keepSlots)
            continue;
        // An icon is as wide as the line is high; a text gets a little room on both sides.
        const int width =
            action.icon.isEmpty() ? metrics.horizontalAdvance(textOf(action, index)) + gap : metrics.height();
        total += width + (slots.isEmpty() ? 0 : gap);
        slots.append({action.id, width, shown});
    }
    const QRect cell = option.rect.adjusted(gap / 2, 0, -gap / 2, 0);
    int x = m_besideText ? cell.right() + 1 - total : cell.left();
    QList<QPair<int, QRect>> rects;
    for (const Slot &slot : std::as_const(slots)) {
        if (slot.shown)
            rects.append({slot.id, QRect(x, cell.top(), slot.width, cell.height())});
        // Moves on for a hidden slot too; this is what keeps its place empty.
        x += slot.width + gap;
    }
    return rects;
}

// The rectangle is null when the row does not offer the action or no action has this id.
QRect RowActionsDelegate::actionRect(const QStyleOptionViewItem &option, const QModelIndex &index, int actionId) const
{
    for (const auto &[id, rect] : layout(option, index)) {
        if (id == actionId)
            return rect;
    }
    return {};
}

int RowActionsDelegate::preferredWidth(const QFont &font) const
{
    // Laid out from the left in a wide cell, whatever the delegate's own alignment.
    QStyleOptionViewItem cell;
    cell.font = font;
    cell.rect = QRect(0, 0, 10000, QFontMetrics(font).height());
    const QList<QPair<int, QRect>> rects = layout(cell, QModelIndex());
    const int gap = QFontMetrics(actionFont(font)).height() / 2;
    if (rects.isEmpty())
        return gap;
    // Only the distance between the outer edges counts, so the side the actions are laid out from
    // makes no difference. The extra gap restores the half gap layout() takes off each side: three
    // 16-pixel icons need 64 + 8 = 72.
    return rects.last().second.right() - rects.first().second.left() + 1 + gap;
}

void RowActionsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QList<QPair<int, QRect>> rects = layout(option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    if (m_besideText && !rects.isEmpty()) {
        // The whole cell's background first, then the text in the room the actions leave.
        QStyleOptionViewItem background = cell;
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        // The text ends before the first action shown, so a long one is not drawn under the
        // actions.
        cell.rect.setRight(rects.first().second.left() - 1);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const Theme &theme = ThemeManager::instance().theme();
    // The view paints its other cells with the same painter, so the font and pen set here must not
    // stay.
    painter->save();
    painter->setFont(actionFont(option.font));
    for (const auto &[id, rect] : rects) {
        for (const Action &action : m_actions) {
            if (action.id != id)
                continue;
            const QColor colour = toneColour(action.tone, theme);
            if (action.icon.isEmpty()) {
                painter->setPen(colour);
                painter->drawText(rect, Qt::AlignCenter, textOf(action, index));
            } else {
                // The row may be lower than a line of text; the icon then shrinks to fit.
                const int size = std::min(rect.height(), QFontMetrics(option.font).height());
                const QPixmap pixmap = iconPixmap(action.icon, colour, size);
                painter->drawPixmap(QRect(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size),
                                    pixmap);
            }
        }
    }
    painter->restore();
}

QSize RowActionsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without text beside them the actions alone set the width, the same for every row whatever it
    // offers. The height stays the base class's.
    if (!m_besideText)
        size.setWidth(preferredWidth(option.font));
    return size;
}

// The view passes mouse events here even when its edit triggers are off, so the actions work in a
// table that edits nothing in place.
bool RowActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint at = mouse->position().toPoint();
            for (const auto &[id, rect] : layout(option, index)) {
                if (rect.contains(at)) {
                    // The row is that of the model the view shows; behind a proxy the receiver has
                    // to map it. Nothing uses the index after the signal, since a receiver may
                    // remove the row.
                    Q_EMIT actionTriggered(id, index.row());
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RowActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip) {
        for (const auto &[id, rect] : layout(option, index)) {
            if (!rect.contains(event->pos()))
                continue;
            for (const Action &action : m_actions) {
                // An action without a tip, like a pointer between actions, falls through to the
                // base class, which shows the model's own tooltip if there is one.
                if (action.id == id && action.tip) {
                    QToolTip::showText(event->globalPos(), action.tip(), view, rect);
                    return true;
                }
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
