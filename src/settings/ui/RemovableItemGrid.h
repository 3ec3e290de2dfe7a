// A small grid of named entries (GST rates, categories), each a framed tile with an optional edit
// button and an optional delete button; the tiles reflow to the width of the card.
#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class Button;
class CardGrid;
class QHBoxLayout;
struct Theme;

class RemovableItemGrid : public QWidget
{
    Q_OBJECT

public:
    struct Item
    {
        qint64 id = 0;
        QString title;
        QString detail; // a second, muted line; none when empty
        bool removable = false;
        QString editHint; // the edit button's tooltip; no edit button when empty
    };

    explicit RemovableItemGrid(QWidget *parent = nullptr);

    // Replaces the tiles. Safe from inside a delete button's own press: old tiles go later.
    void setItems(const QList<Item> &items);
    const QList<Item> &items() const { return m_items; }
    // The delete button of the entry, or none when it has none or is not shown.
    Button *deleteButton(qint64 id) const;
    // The edit button of the entry, or none when it has none.
    Button *editButton(qint64 id) const;

    void retranslate();
    void applyTheme(const Theme &theme);

Q_SIGNALS:
    void removeRequested(qint64 id);
    void editRequested(qint64 id);

private:
    int columnWidth(const Theme &theme) const;
    // The grid's columns, the tiles' padding and the edit buttons' icon for the theme.
    void styleTiles(const Theme &theme);
    static Button *buttonOf(const QList<QPair<qint64, Button *>> &buttons, qint64 id);

    CardGrid *m_grid;
    QList<Item> m_items;
    QList<QPair<qint64, Button *>> m_buttons;
    QList<QPair<qint64, Button *>> m_editButtons;
    QList<QHBoxLayout *> m_rows; // each tile's row, for its padding
};
