// The tiles of the GST rates and categories cards.
#include "settings/ui/RemovableItemGrid.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/CardGrid.h"
#include "app/ui/ThemeManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

// Shows a list of entries as tiles in a reflowing grid and reports presses on their edit and
// delete buttons by entry id. setItems builds the tiles and records their rows and buttons, which
// styleTiles and retranslate later update in place without rebuilding. The grid changes no entry
// itself: it emits a request, and its owner supplies a new list through setItems.
RemovableItemGrid::RemovableItemGrid(QWidget *parent) : QWidget(parent), m_grid(new CardGrid)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    applyTheme(ThemeManager::instance().theme());
}

void RemovableItemGrid::setItems(const QList<Item> &items)
{
    // Stored before the tiles are styled and labelled, because columnWidth reads the edit hints
    // and retranslate the titles from m_items.
    m_items = items;
    // These lists point into the previous tiles; emptying them keeps lookups and restyling away
    // from widgets that are being replaced.
    m_buttons.clear();
    m_editButtons.clear();
    m_rows.clear();
    QList<QWidget *> tiles;
    const Theme &theme = ThemeManager::instance().theme();
    for (const Item &item : items) {
        auto *tile = new QFrame;
        tile->setObjectName(QStringLiteral("panelBox"));
        auto *row = new QHBoxLayout(tile);
        m_rows.append(row);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *title = new QLabel(item.title);
        title->setObjectName(QStringLiteral("strongText"));
        title->setWordWrap(true);
        texts->addWidget(title);
        if (!item.detail.isEmpty()) {
            auto *detail = new QLabel(item.detail);
            detail->setObjectName(QStringLiteral("mutedText"));
            texts->addWidget(detail);
        }
        row->addLayout(texts, 1);
        if (!item.editHint.isEmpty()) {
            auto *edit = new Button(QString(), Button::Variant::Ghost, Button::Size::Small);
            edit->setObjectName(QStringLiteral("editItem"));
            edit->setToolTip(item.editHint);
            edit->setAccessibleName(item.editHint);
            row->addWidget(edit, 0, Qt::AlignVCenter);
            // The id is copied for the lambda, which runs long after the loop's item reference has
            // ended.
            const qint64 id = item.id;
            connect(edit, &QPushButton::clicked, this, [this, id] { Q_EMIT editRequested(id); });
            m_editButtons.append({id, edit});
        }
        // Every tile keeps the button's room, shown or not, so tiles with and without one are alike.
        auto *remove = new Button(QStringLiteral("✕"), Button::Variant::Ghost, Button::Size::Small);
        QSizePolicy policy = remove->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        remove->setSizePolicy(policy);
        row->addWidget(remove, 0, Qt::AlignVCenter);
        if (item.removable) {
            remove->setObjectName(QStringLiteral("removeItem"));
            const qint64 id = item.id;
            connect(remove, &QPushButton::clicked, this, [this, id] { Q_EMIT removeRequested(id); });
            // Only removable entries are recorded, so deleteButton returns null for the others
            // although their tile has a hidden button.
            m_buttons.append({id, remove});
        } else {
            // Hidden but still laid out, thanks to the size policy set above; it gets no click
            // connection either.
            remove->setVisible(false);
            remove->setEnabled(false);
        }
        tiles.append(tile);
    }
    // Runs once all rows and edit buttons are recorded, as it sets padding and icons by going
    // through those lists.
    styleTiles(theme);
    m_grid->setCards(tiles);
    retranslate();
}

void RemovableItemGrid::styleTiles(const Theme &theme)
{
    m_grid->setColumnWidth(columnWidth(theme), theme.px(0.5));
    const int padding = theme.px(0.625);
    // The left side gets the full padding and the other three half of it: a padding of 10 gives 10
    // on the left and 5 elsewhere.
    for (QHBoxLayout *row : std::as_const(m_rows))
        row->setContentsMargins(padding, padding / 2, padding / 2, padding / 2);
    const int iconSize = theme.px(1);
    const QIcon icon = ThemeManager::navigationIcon(QStringLiteral("edit"), theme.textMuted, iconSize);
    for (const auto &[id, edit] : std::as_const(m_editButtons)) {
        edit->setIcon(icon);
        edit->setIconSize(QSize(iconSize, iconSize));
    }
}

// One entry with an edit hint is enough to widen the columns for all tiles, from 9 to 11.5 theme
// units. With no entries, as during construction, the narrow width applies.
int RemovableItemGrid::columnWidth(const Theme &theme) const
{
    // A tile with two buttons needs the room of both beside its name ("Granite", "HSN 68029900").
    const bool twoButtons =
        std::any_of(m_items.cbegin(), m_items.cend(), [](const Item &item) { return !item.editHint.isEmpty(); });
    return theme.px(twoButtons ? 11.5 : 9);
}

// Returns the first button recorded under the id, or null when there is none, so callers must test
// the result.
Button *RemovableItemGrid::buttonOf(const QList<QPair<qint64, Button *>> &buttons, qint64 id)
{
    for (const auto &[itemId, button] : buttons) {
        if (itemId == id)
            return button;
    }
    return nullptr;
}

Button *RemovableItemGrid::deleteButton(qint64 id) const
{
    return buttonOf(m_buttons, id);
}

Button *RemovableItemGrid::editButton(qint64 id) const
{
    return buttonOf(m_editButtons, id);
}

// Builds each delete button's tooltip and accessible name from the translated word and the entry's
// title, such as "Delete Granite". Edit hints, titles and details arrive as finished text from the
// caller, so a change of language reaches them only through another setItems call.
void RemovableItemGrid::retranslate()
{
    for (int index = 0; index < m_buttons.size(); ++index) {
        Button *button = m_buttons.at(index).second;
        const qint64 id = m_buttons.at(index).first;
        QString name;
        for (const Item &item : std::as_const(m_items)) {
            if (item.id == id)
                name = item.title;
        }
        const QString text = t(QStringLiteral("delete"), QStringLiteral("Delete")) + QStringLiteral(" ") + name;
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
}

void RemovableItemGrid::applyTheme(const Theme &theme)
{
    // The tiles stay; their padding and the edit icon follow the base size and the colours.
    styleTiles(theme);
}
