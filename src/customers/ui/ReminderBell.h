// The bell in the sidebar's header: a red badge with the number of pending reminders, a drop-down
// listing them with "Complete" and "Dismiss", and the watcher behind it, which every three minutes
// keeps one reminder for each customer who owes and announces the reminders that have come due.
#pragma once

#include "app/Clock.h"
#include "customers/ReminderStore.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

class Notifier;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ReminderDropDown;

class ReminderBell : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int watchIntervalMilliseconds = 180000;
    static constexpr int announcementMilliseconds = 5000;
    // More due reminders than this are announced together in one notice, not one each: a shop
    // whose customers all owe would otherwise be buried in notices every three minutes.
    static constexpr int announcedOneByOne = 3;

    // The watcher starts with the bell: its first round runs as soon as the event loop turns.
    explicit ReminderBell(Notifier &notifier, Clock &clock = Clock::system(), QWidget *parent = nullptr);
    ~ReminderBell() override;

    ReminderStore &store() { return m_store; }
    // The number on the badge: every pending reminder, future ones included.
    int badgeCount() const { return static_cast<int>(m_store.reminders().size()); }
    // The open drop-down, if any.
    ReminderDropDown *dropDown() const { return m_dropDown; }

    // One round of the watcher: the customers' reminders brought up to date, the list reloaded and
    // the due reminders announced.
    void runWatcherRound();
    void openDropDown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void announceDue();
    void refreshBadge();

    Notifier &m_notifier;
    ReminderStore m_store;
    QTimer m_watch;
    QPointer<ReminderDropDown> m_dropDown;
};

// The list the bell opens; a click anywhere outside closes it.
class ReminderDropDown : public QFrame
{
    Q_OBJECT

public:
    // Blocks are made a page at a time as the list is scrolled, so thousands of reminders open at once.
    static constexpr int blocksPerPage = 30;

    ReminderDropDown(ReminderStore &store, QWidget *parent);

    // The heading's text, "Reminders (3)".
    QString heading() const;
    // The blocks made so far, in list order.
    int shownBlocks() const;
    void showMore();

private:
    void rebuild();
    void addBlock(const Reminder &reminder);
    void applyTheme();

    ReminderStore &m_store;
    QLabel *m_heading;
    QVBoxLayout *m_blocks;
    QScrollArea *m_scroll;
    int m_shown = 0;
};
