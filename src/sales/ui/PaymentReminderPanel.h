// The panel of invoices whose payment reminder date has come, floating in the window's top right
// corner over every screen: one row per unpaid invoice with "Later" (put aside until the program
// starts again) and "Done" (the reminder cleared). Read again every five minutes and whenever an
// invoice or payment changes; with nothing to show it is hidden.
#pragma once

#include "app/Clock.h"
#include "sales/SalesStore.h"

#include <QFrame>
#include <QSet>
#include <QTimer>

#include <functional>

class Notifier;
class PagedBlockList;
class QLabel;
class QToolButton;

class PaymentReminderPanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int refreshMilliseconds = 300000;
    static constexpr int firstReadDelayMilliseconds = 300;

    // `window` is the widget the panel floats over; it follows the window's size.
    PaymentReminderPanel(Notifier &notifier, QWidget *window, Clock &clock = Clock::system());

    // The due reminders shown, put-aside ones left out.
    QList<DueReminder> shown() const;
    // "2 pending collections".
    QString countLine() const;
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    void reload();
    void putAside(qint64 saleId);
    void putAllAside();
    void markDone(qint64 saleId);
    // An area of the window the panel stands below (the screen's header with its buttons).
    void setKeepClear(std::function<QRect()> area);
    // Moves the panel to the top right corner, below the area kept clear.
    void place();

Q_SIGNALS:
    // Where the panel now stands in the window; an empty rectangle once it is hidden.
    void placed(const QRect &geometry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    QWidget *makeRow(const DueReminder &reminder);
    void applyTheme();

    SalesStore m_sales;
    QList<DueReminder> m_due;
    QSet<qint64> m_putAside;
    bool m_expanded = true;
    QTimer m_refresh;
    std::function<QRect()> m_keepClear;
    QFrame *m_header;
    QLabel *m_bellIcon = nullptr;
    QLabel *m_count;
    QToolButton *m_close;
    // Rows made a page at a time as the list is scrolled: a shop may have thousands due.
    PagedBlockList *m_list;
};
