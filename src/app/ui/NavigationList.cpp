// The sidebar's list of views, in the user's order, reordered by dragging.
#include "app/ui/NavigationList.h"

#include "app/ui/NavigationRow.h"
#include "app/ui/ThemeManager.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

// Keeps the items and one row widget for each, restoring the order from storage and saving it
// after a drop. Signals from a row's grip drive beginGesture(), continueGesture() and
// endGesture(), which share the pressed row, the press position and the drag flag. A drop on
// another row changes the items and rebuilds the rows from them, while a press that never became a
// drag can end as a navigation request.
NavigationList::NavigationList(KeyValueStore &storage, QWidget *parent)
    : QWidget(parent), m_storage(storage), m_layout(new QVBoxLayout(this)), m_dropLine(new QFrame(this))
{
    setObjectName(QStringLiteral("navigationList"));
    const auto applyTheme = [this] {
        const Theme &theme = ThemeManager::instance().theme();
        m_layout->setContentsMargins(theme.px(0.5), theme.px(0.25), theme.px(0.5), theme.px(0.25));
        m_layout->setSpacing(theme.px(0.125));
    };
    applyTheme();
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, applyTheme);
    m_dropLine->setObjectName(QStringLiteral("dropLine"));
    m_dropLine->hide();
    m_items = NavigationItems::restore(m_storage.getItem(NavigationItems::storageKey));
    rebuild();
}

void NavigationList::rebuild()
{
    for (NavigationRow *row : std::as_const(m_rows)) {
        m_layout->removeWidget(row);
        // Deletion is deferred because endGesture() calls rebuild() while handling a signal from
        // one of these rows; deleting it at once would destroy the sender in the middle of its own
        // signal.
        row->deleteLater();
    }
    m_rows.clear();
    // The rows are already out, so this removes the stretch left by the previous rebuild; takeAt()
    // hands over ownership of the item.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    for (const NavigationItem &item : std::as_const(m_items)) {
        auto *row = new NavigationRow(item, this);
        row->setCurrent(item.path == m_currentPath);
        connect(row, &NavigationRow::clicked, this, &NavigationList::navigateRequested);
        connect(row, &NavigationRow::gripPressed, this, &NavigationList::beginGesture);
        connect(row, &NavigationRow::gripMoved, this, &NavigationList::continueGesture);
        connect(row, &NavigationRow::gripReleased, this, &NavigationList::endGesture);
        m_layout->addWidget(row);
        m_rows.append(row);
    }
    m_layout->addStretch(1);
    m_dropLine->raise();
}

void NavigationList::setCurrentPath(const QString &path)
{
    m_currentPath = path;
    for (NavigationRow *row : std::as_const(m_rows))
        row->setCurrent(row->item().path == path);
}

int NavigationList::rowIndexAt(const QPoint &globalPosition) const
{
    const QPoint local = mapFromGlobal(globalPosition);
    for (int index = 0; index < m_rows.size(); ++index) {
        const QRect geometry = m_rows.at(index)->geometry();
        // Only the height counts, so the pointer may stray sideways. The spacing between rows and
        // the stretch below them belong to no row and give -1.
        if (local.y() >= geometry.top() && local.y() <= geometry.bottom())
            return index;
    }
    return -1;
}

void NavigationList::showDropLine(int index)
{
    if (index < 0) {
        m_dropLine->hide();
        return;
    }
    const QRect geometry = m_rows.at(index)->geometry();
    const int thickness = std::max(2, ThemeManager::instance().theme().px(0.125));
    // The line straddles the row's top edge: with a thickness of 2 and a top of 40 it covers y 39
    // and 40.
    m_dropLine->setGeometry(geometry.left(), geometry.top() - thickness / 2, geometry.width(), thickness);
    m_dropLine->show();
    m_dropLine->raise();
}

void NavigationList::beginGesture(NavigationRow *row, const QPoint &globalPosition)
{
    m_pressedRow = row;
    m_pressPosition = globalPosition;
    m_dragging = false;
}

void NavigationList::continueGesture(const QPoint &globalPosition)
{
    if (!m_pressedRow)
        return;
    // A move of 5 pixels is still a click and 6 starts the drag; moving back afterwards does not
    // undo it.
    if (!m_dragging && std::abs(globalPosition.y() - m_pressPosition.y()) > dragThreshold) {
        m_dragging = true;
        auto *faded = new QGraphicsOpacityEffect(m_pressedRow);
        faded->setOpacity(0.5);
        m_pressedRow->setGraphicsEffect(faded);
    }
    if (m_dragging)
        showDropLine(rowIndexAt(globalPosition));
}

void NavigationList::endDragLook()
{
    if (m_pressedRow)
        m_pressedRow->setGraphicsEffect(nullptr);
    m_dropLine->hide();
}

void NavigationList::endGesture(const QPoint &globalPosition)
{
    NavigationRow *row = m_pressedRow;
    const bool dragged = m_dragging;
    // Must run before m_pressedRow is cleared, since it takes the fading off that row. The state
    // is then reset before any signal or rebuild, so no pointer to a discarded row stays behind.
    endDragLook();
    m_pressedRow = nullptr;
    m_dragging = false;
    if (!row)
        return;
    const int target = rowIndexAt(globalPosition);
    const int source = int(m_rows.indexOf(row));
    if (!dragged) {
        // Too short to be a drag: a plain click on the row it started on.
        if (target == source)
            Q_EMIT navigateRequested(row->item().path);
        return;
    }
    // The release that ends a drag never navigates.
    if (target < 0 || target == source)
        return;
    m_items = NavigationItems::moved(m_items, source, target);
    // Saved and rebuilt before the signal, so listeners to orderChanged() find the new order in
    // the items and the rows.
    m_storage.setItem(NavigationItems::storageKey, NavigationItems::serialise(m_items));
    rebuild();
    Q_EMIT orderChanged();
}
