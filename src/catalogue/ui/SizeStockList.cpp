// The stock of one size as a list of painted product blocks.
#include "catalogue/ui/SizeStockList.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/ThemeManager.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Shows stock grouped by product as a list of blocks painted by hand. setGroups() puts the groups
// into Model, and Delegate gets each one back through GroupRole as an address, so painting copies
// no group. sizeHint() measures a block and paint() draws it from the same paddings, fonts and
// gaps, so a change to one needs the same change in the other. The addresses point into the
// model's list and hold only until the next setGroups().
enum Role {
    GroupRole = Qt::UserRole + 1, // the row's SizeStockGroup, by pointer into the model's list
};

} // namespace

class SizeStockList::Model : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setGroups(QList<SizeStockGroup> groups)
    {
        // The reset makes the view drop what it knew of the old rows and ask again, which matters
        // because the old groups' addresses end here.
        beginResetModel();
        m_groups = std::move(groups);
        endResetModel();
    }
    const QList<SizeStockGroup> &groups() const { return m_groups; }

    // Used by both the painted block and blockText(), so the two word the total alike.
    static QString totalText(const SizeStockGroup &group)
    {
        return QStringLiteral("%1: %2").arg(t(QStringLiteral("total"), QStringLiteral("Total")),
                                            NumberText::plain(group.total));
    }

    // A block as one line of text. Design number A12 with a total of 8, 3 in Main and 5 in North,
    // gives "A12 · Total: 8 · Main 3 · North 5" in English.
    QString blockText(int row) const
    {
        if (row < 0 || row >= m_groups.size())
            return {};
        const SizeStockGroup &group = m_groups.at(row);
        QStringList parts{group.designNo, totalText(group)};
        // Both values go into one arg() call, so a "%2" inside a godown's name is not taken for a
        // placeholder.
        for (const SizeStockRow &line : group.rows)
            parts.append(QStringLiteral("%1 %2").arg(line.godownName, NumberText::plain(line.quantity)));
        return parts.join(QStringLiteral(" · "));
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_groups.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_groups.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return blockText(index.row());
        // at() does not detach the list, so this is the address of the stored group itself.
        case GroupRole: return QVariant::fromValue<quintptr>(quintptr(&m_groups.at(index.row())));
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Enabled without being selectable: a block can still become the current one by keyboard,
        // which paint() shows with a raised background.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    QList<SizeStockGroup> m_groups;
};

// Paints a block: the design number and the total on the first line, then one indented line per
// godown with its quantity at the right, and a rule under the block.
class SizeStockList::Delegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const SizeStockGroup *group = groupAt(index);
        const Theme &theme = ThemeManager::instance().theme();
        const QFontMetrics plain(option.font);
        const QFontMetrics bold(boldFont(option.font));
        const int lines = group ? int(group->rows.size()) : 0;
        // Padding above and below, the bold first line, then a gap and a plain line for each
        // godown. With a padding of 12, a bold height of 20, a plain height of 18, a gap of 4 and
        // two godowns: 24 + 20 + 2 * 22 = 88.
        const int height = 2 * theme.px(0.75) + bold.height() + lines * (plain.height() + theme.px(0.25));
        // The width is at least 1, so an option without a rectangle still gives a size that is not
        // empty.
        return {std::max(1, option.rect.width()), height};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const SizeStockGroup *group = groupAt(index);
        if (!group)
            return;
        const Theme &theme = ThemeManager::instance().theme();
        // The view uses one painter for many rows, so the pen and font set here are put back at
        // the end.
        painter->save();
        const QRect area = option.rect;
        if (option.state & QStyle::State_HasFocus)
            painter->fillRect(area, theme.surfaceRaised);
        painter->setPen(theme.border);
        // The rule lies on the block's last pixel row, inside the bottom padding, so sizeHint()
        // adds no height for it.
        painter->drawLine(area.bottomLeft(), area.bottomRight());

        const int padding = theme.px(0.75);
        const QRect content = area.adjusted(padding, padding, -padding, -padding);
        const QFont bold = boldFont(option.font);
        const QFontMetrics boldMetrics(bold);
        const QFontMetrics plainMetrics(option.font);

        // The total keeps its full width; a very long design number gives way with an ellipsis.
        painter->setFont(bold);
        const QString total = Model::totalText(*group);
        const int totalWidth = boldMetrics.horizontalAdvance(total);
        QRect line(content.left(), content.top(), content.width(), boldMetrics.height());
        painter->setPen(theme.primary);
        painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, total);
        painter->setPen(theme.text);
        // What the total and a gap leave over: a content width of 300 with a total of 80 and a
        // padding of 12 leaves 208. A block too narrow for both gives 0, not a negative width.
        const int designWidth = std::max(0, content.width() - totalWidth - padding);
        painter->drawText(QRect(line.left(), line.top(), designWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(group->designNo, Qt::ElideRight, designWidth));

        painter->setFont(option.font);
        const int indent = theme.px(1);
        // QRect::bottom() is the last pixel row inside the rectangle, so the next free row is one
        // below it.
        int top = line.bottom() + 1;
        for (const SizeStockRow &row : group->rows) {
            // The gap comes before each godown's line, the first included, which gives one gap per
            // line as sizeHint() counts them.
            top += theme.px(0.25);
            const QRect godownLine(content.left() + indent, top, content.width() - indent, plainMetrics.height());
            const QString quantity = NumberText::plain(row.quantity);
            const int quantityWidth = plainMetrics.horizontalAdvance(quantity);
            painter->setPen(theme.text);
            painter->drawText(godownLine, Qt::AlignRight | Qt::AlignVCenter, quantity);
            painter->setPen(theme.textMuted);
            const int nameWidth = std::max(0, godownLine.width() - quantityWidth - padding);
            painter->drawText(QRect(godownLine.left(), top, nameWidth, godownLine.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              plainMetrics.elidedText(row.godownName, Qt::ElideRight, nameWidth));
            top += plainMetrics.height();
        }
        painter->restore();
    }

private:
    // Takes the font by value, so the option's own font stays plain for the godown lines.
    static QFont boldFont(QFont font)
    {
        font.setWeight(QFont::DemiBold);
        return font;
    }

    const SizeStockGroup *groupAt(const QModelIndex &index) const
    {
        // An invalid index gives an empty QVariant, which reads as 0 and so as a null pointer;
        // both callers check for it.
        return reinterpret_cast<const SizeStockGroup *>(index.data(GroupRole).value<quintptr>());
    }
};

// The view takes ownership of neither a model nor a delegate set on it, so both are made its
// children and go when it does.
SizeStockList::SizeStockList(QWidget *parent) : QListView(parent), m_model(new Model(this))
{
    setObjectName(QStringLiteral("recordList"));
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Blocks can be tall, and scrolling by whole items would jump a full block at a time.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Blocks differ in height with their number of godowns; they are laid out in batches so a long
    // list shows its first blocks without measuring all of them first.
    setLayoutMode(QListView::Batched);
    setBatchSize(200);
    // Heights are multiples of the base font size: a new theme lays the blocks out again.
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] { scheduleDelayedItemsLayout(); });
}

void SizeStockList::setGroups(QList<SizeStockGroup> groups)
{
    m_model->setGroups(std::move(groups));
}

const QList<SizeStockGroup> &SizeStockList::groups() const
{
    // A reference to the model's own list, whose contents the next setGroups() replaces; a caller
    // that needs the groups for longer takes a copy.
    return m_model->groups();
}

QString SizeStockList::blockText(int row) const
{
    return m_model->blockText(row);
}
