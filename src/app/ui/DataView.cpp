// The base of every screen that shows stored data: refreshed when shown and when its data changes.
#include "app/ui/DataView.h"

#include <QShowEvent>
#include <QTimer>

DataView::DataView(DataKinds shows, QWidget *parent) : QWidget(parent), m_shows(shows)
{
    // The view is the context: the connection dies with it.
    connect(&ChangeHub::instance(), &ChangeHub::changed, this, &DataView::dataChanged);
}

void DataView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from being minimised shows the same screen; nothing was read meanwhile
    // that the change announcements did not already bring.
    if (!event->spontaneous())
        refreshNow();
}

void DataView::dataChanged(DataKinds kinds)
{
    // A hidden view reads nothing now: it reads everything when it is shown.
    if (!(kinds & m_shows) || !isVisible() || m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending && isVisible())
            refreshNow();
        m_refreshPending = false;
    });
}

void DataView::refreshNow()
{
    m_refreshPending = false;
    refresh();
}
