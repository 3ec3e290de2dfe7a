// When the whole of the shop's file is read through for damage. Reading every page of a file of a
// few hundred megabytes takes seconds, which an old shop computer with a spinning disk feels at
// every start; so the full check runs at the first start of a day (the day's copy reads the whole
// file then anyway) and at the start after an unclean stop, and every other start makes do with the
// quick look at the header, the catalogue and the locks.
//
// Both facts are kept in small files beside the database, never in the database itself: the
// start-up judges the file before it writes a single byte to it.
// - "<name>.checked" holds the local date of the last full check the file passed.
// - "<name>.running" is there from the moment the file is opened for writing until the program
//   closes it. Found at a start, it says the run before ended without closing the file: a crash, a
//   killed process, a power cut. SQLite's write-ahead log left beside the file would not say the
//   same reliably: the quick look opens the file and so folds the log in before anyone could judge
//   it, a clean stop leaves one while another program (a backup tool) still reads the file, and a
//   crash just after a checkpoint leaves none.
#pragma once

#include "app/Clock.h"

#include <QString>

class FullCheckSchedule
{
public:
    // Reads at once whether the run before this one stopped without closing the file.
    FullCheckSchedule(const QString &databasePath, const Clock &clock);

    // True when the run before this one left the file open.
    bool followsUncleanStop() const { return m_uncleanStop; }
    // True when no full check has passed today, or the run before stopped without closing the file.
    bool isDue() const;
    // Remembers that the whole file passed its check today; the unclean stop is answered by it.
    void recordPassed();

    // The file is open for writing from here until markClosed().
    void markOpen();
    void markClosed();

    QString checkedPath() const { return m_checkedPath; }
    QString runningPath() const { return m_runningPath; }

private:
    QString m_checkedPath;
    QString m_runningPath;
    const Clock &m_clock;
    bool m_uncleanStop = false;
    bool m_open = false;
};
