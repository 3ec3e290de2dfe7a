// Bills as a list of painted lines.
#include "customers/ui/BillLineList.h"

#include "app/Theme.h"
#include "app/ui/ThemeManager.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Feeds bills to a Qt list view and paints each row by hand. setLines hands the lines to the
// model, the view asks the delegate for sizes and painting, and the delegate gets each BillLine
// back through LineRole as an address inside the model's list. That address holds only until the
// lines are replaced, so it is fetched anew for each paint and not kept. The model's two-row flag
// gives all rows one height, and the view multiplies that height by the row count to size itself.
enum Role {
    LineRole = Qt::UserRole + 1, // the row's BillLine, by pointer into the model's list
};

QFont boldFont(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont smallFont(QFont font, const Theme &theme, double factor)
{
    font.setPixelSize(theme.px(factor));
    return font;
}

} // namespace

// Owns the lines. Rows change only by a full reset in setLines, so there are no insert or remove
// signals to keep in step.
class BillLineList::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(QList<BillLine> lines)
    {
        // The swap sits between begin and end so that the view drops its old indexes before it can
        // ask about the new list.
        beginResetModel();
        m_lines = std::move(lines);
        // One line with a detail or a note makes every row two-row. It is worked out before
        // endResetModel, because views may ask for sizes as soon as the reset ends.
        m_twoRows = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const BillLine &line) {
            return !line.detail.isEmpty() || !line.amountNote.isEmpty();
        });
        endResetModel();
    }
    const QList<BillLine> &lines() const { return m_lines; }
    // Every line is as tall as the tallest, so the list lays out without measuring each one.
    bool hasTwoRows() const { return m_twoRows; }

    QString lineText(int row) const
    {
        // An out-of-range row, -1 included, reads as empty text.
        if (row < 0 || row >= m_lines.size())
            return {};
        const BillLine &line = m_lines.at(row);
        QStringList parts;
        // The tag comes before the amount, as it is painted: a line tagged FULL reads "12 · 05 Jan
        // 2025 · FULL · ₹500.00". Empty parts are skipped so that no separator is doubled.
        for (const QString &part : {line.title, line.detail, line.tag, line.amount, line.amountNote}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        return parts.join(QStringLiteral(" · "));
    }

    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_lines.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return lineText(index.row());
        // at() gives a reference to the stored element, not a copy, so the address stays good
        // until the next setLines.
        case LineRole: return QVariant::fromValue<quintptr>(quintptr(&m_lines.at(index.row())));
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Enabled but not selectable: a row can be current and get the focus background in paint,
        // yet is never selected.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    QList<BillLine> m_lines;
    bool m_twoRows = false;
};

// Paints a line: title and detail on the left, the amount (with its tag before it) and its note
// on the right, a rule underneath; the highlighted line gets an amber tint and an amber edge.
class BillLineList::Delegate : public QStyledItemDelegate
{
public:
    Delegate(const Model *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const Theme &theme = ThemeManager::instance().theme();
        // The paddings, fonts and gap must match those in paint, or the second row of text is cut
        // off or leaves a hole.
        int height = 2 * theme.px(0.5) + QFontMetrics(boldFont(option.font)).height();
        if (m_model->hasTwoRows())
            height += theme.px(0.125) + QFontMetrics(smallFont(option.font, theme, 0.8125)).height();
        return {std::max(1, option.rect.width()), height};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A model that returns nothing for LineRole gives 0 here, hence a null pointer and no
        // painting.
        const auto *line = reinterpret_cast<const BillLine *>(index.data(LineRole).value<quintptr>());
        if (!line)
            return;
        const Theme &theme = ThemeManager::instance().theme();
        // The view paints its rows with one painter; without save and restore the pen, brush and
        // font would leak into the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect area = option.rect;
        // The highlight wins over focus, so a highlighted row looks the same with or without it.
        if (line->highlighted) {
            QColor tint = theme.warning;
            tint.setAlphaF(theme.isDark ? 0.2f : 0.14f);
            painter->fillRect(area, tint);
            painter->fillRect(QRect(area.left(), area.top(), std::max(2, theme.px(0.1875)), area.height()),
                              theme.warning);
        } else if (option.state & QStyle::State_HasFocus) {
            painter->fillRect(area, theme.surfaceRaised);
        }
        painter->setPen(theme.border);
        // QRect's bottom is its last inside pixel, so the rule lies within this row and the next
        // row does not paint over it.
        painter->drawLine(area.bottomLeft(), area.bottomRight());

        const int padX = theme.px(0.75);
        const int padY = theme.px(0.5);
        const QRect content = area.adjusted(padX, padY, -padX, -padY);
        const QFont bold = boldFont(option.font);
        const QFont small = smallFont(option.font, theme, 0.8125);
        const QFontMetrics boldMetrics(bold);
        const QFontMetrics smallMetrics(small);
        const int topHeight = boldMetrics.height();
        const int secondTop = content.top() + topHeight + theme.px(0.125);

        // The right column keeps its full width; a very long invoice number gives way.
        const int amountWidth = boldMetrics.horizontalAdvance(line->amount);
        const int noteWidth = smallMetrics.horizontalAdvance(line->amountNote);
        int rightWidth = std::max(amountWidth, noteWidth);
        painter->setFont(bold);
        painter->setPen(line->owed ? theme.danger : theme.text);
        painter->drawText(QRect(content.left(), content.top(), content.width(), topHeight),
                          Qt::AlignRight | Qt::AlignVCenter, line->amount);
        if (!line->tag.isEmpty()) {
            // The tag ends a gap to the left of the amount. With content.right() 300, amount 60
            // and gap 8, its right edge is 232; a tag 40 wide starts at 192, and the right column
            // becomes 108 wide.
            const QRect tagRect = paintTag(painter, theme, small, line->tag,
                                           content.right() - amountWidth - theme.px(0.5), content.top(), topHeight);
            rightWidth = std::max(rightWidth, content.right() - tagRect.left());
        }
        if (!line->amountNote.isEmpty()) {
            painter->setFont(small);
            painter->setPen(theme.textMuted);
            painter->drawText(QRect(content.left(), secondTop, content.width(), smallMetrics.height()),
                              Qt::AlignRight | Qt::AlignVCenter, line->amountNote);
        }

        // Title and detail share what is left: content 288 wide, less 108 and a padding of 12,
        // leaves 168. The floor of 0 covers a right column wider than the row.
        const int leftWidth = std::max(0, content.width() - rightWidth - padX);
        painter->setFont(bold);
        painter->setPen(theme.text);
        painter->drawText(QRect(content.left(), content.top(), leftWidth, topHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(line->title, Qt::ElideRight, leftWidth));
        if (!line->detail.isEmpty()) {
            painter->setFont(small);
            painter->setPen(theme.textMuted);
            painter->drawText(QRect(content.left(), secondTop, leftWidth, smallMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              smallMetrics.elidedText(line->detail, Qt::ElideRight, leftWidth));
        }
        painter->restore();
    }

private:
    // A rounded mark in the success colour whose right edge is at `right`; returns where it went.
    static QRect paintTag(QPainter *painter, const Theme &theme, const QFont &font, const QString &text, int right,
                          int top, int lineHeight)
    {
        const QFont tagFont = boldFont(font);
        const QFontMetrics metrics(tagFont);
        const int padX = theme.px(0.375);
        const QSize size(metrics.horizontalAdvance(text) + 2 * padX, metrics.height());
        // Centred on the title line: a mark 16 high in a line of 20 starts 2 pixels down.
        const QRect rect(right - size.width(), top + (lineHeight - size.height()) / 2, size.width(), size.height());
        QColor fill = theme.success;
        fill.setAlphaF(theme.isDark ? 0.25f : 0.15f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        const qreal radius = size.height() / 2.0;
        painter->drawRoundedRect(rect, radius, radius);
        painter->setFont(tagFont);
        painter->setPen(theme.success);
        painter->drawText(rect, Qt::AlignCenter, text);
        return rect;
    }

    // Not owned: the list view is the parent of both model and delegate.
    const Model *m_model;
};

BillLineList::BillLineList(QWidget *parent) : QListView(parent), m_model(new Model(this))
{
    setObjectName(QStringLiteral("recordList"));
    setModel(m_model);
    setItemDelegate(new Delegate(m_model, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Holds because the delegate's height depends on font, theme and the two-row flag, never on
    // the single line.
    setUniformItemSizes(true);
    // A fixed height means the layout follows sizeHint, so whatever changes that hint must call
    // updateGeometry.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Heights are multiples of the base font size: a new theme lays the lines out again.
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] {
        scheduleDelayedItemsLayout();
        updateGeometry();
    });
}

void BillLineList::setLines(QList<BillLine> lines)
{
    m_model->setLines(std::move(lines));
    updateGeometry();
}

const QList<BillLine> &BillLineList::lines() const
{
    return m_model->lines();
}

QString BillLineList::lineText(int row) const
{
    return m_model->lineText(row);
}

void BillLineList::setVisibleLines(int lines)
{
    m_visibleLines = std::max(1, lines);
    updateGeometry();
}

QSize BillLineList::sizeHint() const
{
    // Nine lines with six visible, rows 40 high and a frame of 1 give 6 * 40 + 2 = 242. An empty
    // list is only its frame.
    const int rows = std::min(m_model->rowCount(), m_visibleLines);
    const int rowHeight = rows > 0 ? std::max(1, sizeHintForRow(0)) : 0;
    const int frame = 2 * frameWidth();
    return {QListView::sizeHint().width(), rows * rowHeight + frame};
}

QSize BillLineList::minimumSizeHint() const
{
    // The minimum height equals the preferred one, so a tight layout cannot squeeze rows away;
    // only the width may shrink.
    return {QListView::minimumSizeHint().width(), sizeHint().height()};
}
