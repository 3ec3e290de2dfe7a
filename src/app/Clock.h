// "Now" for everything that depends on the date (sales, reminders, backups, reports), so tests can
// fix it.
#pragma once

#include <QDate>
#include <QDateTime>

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    QDate todayLocal() const { return now().toLocalTime().date(); }
    QDate todayUtc() const { return now().toUTC().date(); }

    // The real clock of the machine.
    static Clock &system();
};
