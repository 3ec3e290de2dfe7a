// Small actions painted in a table cell ("Edit", "Delete", "Collect", ...), not made of widgets, so a
// list of thousands of rows costs nothing to scroll. A click on one says which action and row it hit.
// The cell may also show its own text: the actions then sit at its right end.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

class RowActionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum class Tone { Primary, Danger, Success };

    struct Action
    {
        int id = 0;
        std::function<QString()> text; // read at each paint, so a change of language shows at once
        Tone tone = Tone::Primary;
        std::function<QString()> tip = {}; // the tooltip over the action, with its key; none when empty
        // A text that depends on the row (a date to change, say); asked with an invalid index for
        // the widest text it can show. `text` is used when empty.
        std::function<QString(const QModelIndex &)> rowText = {};
        // A line icon of icons/nav drawn instead of the text, in the tone's colour; the text then
        // names the action for the tooltip and for accessibility only.
        QString icon = {};
    };

    // Which of the actions a row offers; all of them when none is set.
    using Offered = std::function<bool(int actionId, const QModelIndex &index)>;

    explicit RowActionsDelegate(QList<Action> actions, QObject *parent = nullptr);

    void setOffered(Offered offered) { m_offered = std::move(offered); }
    // With the cell's text beside them, the actions are laid out from the right end of the cell.
    void setBesideText(bool besideText) { m_besideText = besideText; }
    // Actions a row does not offer leave their place empty instead of letting the others close up.
    void setKeepSlots(bool keep) { m_keepSlots = keep; }

    // Where an action is drawn inside a cell; empty when the row does not offer it.
    QRect actionRect(const QStyleOptionViewItem &option, const QModelIndex &index, int actionId) const;
    // The width the actions take in this font, with the cell's padding.
    int preferredWidth(const QFont &font) const;
    bool offers(int actionId, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void actionTriggered(int actionId, int row);

private:
    static QString textOf(const Action &action, const QModelIndex &index);
    // The offered actions' rectangles, in the order of the list.
    QList<QPair<int, QRect>> layout(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QPixmap iconPixmap(const QString &name, const QColor &colour, int size) const;

    QList<Action> m_actions;
    mutable QHash<QString, QPixmap> m_icons; // drawn once per name, colour and size
    Offered m_offered;
    bool m_besideText = false;
    bool m_keepSlots = false;
};
