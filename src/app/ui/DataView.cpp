// The base of every screen that shows stored data: refreshed when shown and when its data changes.
#include "app/ui/DataView.h"

#include "app/Localisation.h"
#include "app/ui/Card.h"
#include "app/ui/ThemeManager.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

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
    if (!event->spontaneous()) {
        refreshNow();
        if (m_initialFocus)
            m_initialFocus->setFocus(Qt::OtherFocusReason);
    }
}

QVBoxLayout *DataView::pageLayout()
{
    if (!m_page) {
        m_page = new QVBoxLayout(this);
        const auto place = [this](const Theme &theme) {
            const int margin = theme.px(1.5);
            m_page->setContentsMargins(margin, margin, margin, margin);
            m_page->setSpacing(theme.px(1.25));
        };
        place(ThemeManager::instance().theme());
        connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, place);
    }
    return m_page;
}

void DataView::placeFormCard(QWidget *header, Card *card)
{
    auto *row = new QHBoxLayout;
    row->addWidget(card, 1);
    row->addStretch(0);
    QVBoxLayout *page = pageLayout();
    page->addWidget(header);
    page->addLayout(row);
    page->addStretch(1);
    const auto size = [card](const Theme &theme) {
        card->setMaximumWidth(theme.px(42));
        const int padding = theme.px(1.5);
        if (QLayout *body = card->body()->layout())
            body->setContentsMargins(padding, padding, padding, padding);
    };
    size(ThemeManager::instance().theme());
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, size);
}

void DataView::finishSetup()
{
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] { retranslate(); });
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this](const Theme &theme) { applyTheme(theme); });
    retranslate();
    applyTheme(ThemeManager::instance().theme());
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
