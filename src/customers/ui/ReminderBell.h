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
class PagedBlockList;
class QKeyEvent;
class QLabel;
class ReminderDropDown;

class ReminderBell : public QToolButton
{
    Q_OBJECT

public:
    static constexpr int watchIntervalMilliseconds = 180000;
    // The first round waits until the window has been drawn.
    static constexpr int firstRoundDelayMilliseconds = 300;
    static constexpr int announcementMilliseconds = 5000;
    // More due reminders than this are announced together in one notice, not one each: a shop
    // whose customers all owe would otherwise be buried in notices every three minutes.
    static constexpr int announcedOneByOne = 3;
    // Reminders made in one go; more are made on the following turns of the event loop.
    static constexpr int createdAtOnce = 500;

    // The watcher waits for startWatcher().
    explicit ReminderBell(Notifier &notifier, Clock &clock = Clock::system(), QWidget *parent = nullptr);
    ~ReminderBell() override;

    ReminderStore &store() { return m_store; }
    // The number on the badge: every pending reminder, future ones included.
    int badgeCount() const { return static_cast<int>(m_store.reminders().size()); }
    // The open drop-down, if any.
    ReminderDropDown *dropDown() const { return m_dropDown; }

    // One round of the watcher: the customers' reminders brought up to date, the list reloaded and
    // the due reminders announced. Where many customers need a reminder at once the round goes on
    // over the next turns of the event loop; roundRunning() says so.
    void runWatcherRound();
    // The first round as soon as the window is drawn, then one every three minutes. Once only.
    void startWatcher();
    bool watching() const { return m_watch.isActive(); }
    bool roundRunning() const { return m_roundRunning; }
    void openDropDown();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The rest of a round; only the watcher's own rounds announce what is due.
    void continueRound(bool announce);
    void announceDue();
    void refreshBadge();

    Notifier &m_notifier;
    ReminderStore m_store;
    QTimer m_watch;
    bool m_roundRunning = false;
    QPointer<ReminderDropDown> m_dropDown;
};

// The list the bell opens; a click anywhere outside closes it.
class ReminderDropDown : public QFrame
{
    Q_OBJECT

public:
    ReminderDropDown(ReminderStore &store, QWidget *parent);

    // The heading's text, "Reminders (3)".
    QString heading() const;
    // The blocks made so far, in list order.
    int shownBlocks() const;
    void showMore();

protected:
    // Escape closes the list, as a click outside it does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    QWidget *makeBlock(const Reminder &reminder);
    void applyTheme();

    ReminderStore &m_store;
    QLabel *m_heading;
    // Made a page at a time as the list is scrolled, so thousands of reminders open at once.
    PagedBlockList *m_list;
};
