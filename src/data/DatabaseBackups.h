// Local copies of the shop's database in a "backups" folder beside it: taken with SQLite's online
// backup API, checked before they get their name, rotated, and put back on request.
#pragma once

#include "app/Clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

enum class BackupKind {
    Daily,         // at the first start of a day
    PreUpgrade,    // before the schema routine changes the file's shape
    OnDemand,      // asked for by the user; never removed by the program
    BeforeRestore, // the file a restore replaced, kept as it was; never removed by the program
};

struct BackupCopy
{
    QString path;
    BackupKind kind = BackupKind::Daily;
    QDateTime takenAt; // local time, to the second, as in the file name
};

class DatabaseBackups
{
public:
    static constexpr int dailyKept = 7;
    static constexpr int weeklyKept = 4;
    static constexpr int preUpgradeDaysKept = 90;

    explicit DatabaseBackups(QString databasePath, const Clock &clock = Clock::system());

    QString databasePath() const { return m_databasePath; }
    QString folder() const;

    // Copies the database open on `source` into a new copy of the given kind. The copy is written
    // under a temporary name, synced, checked with quick_check, and only then renamed, so a copy
    // that is cut short (a crash, a kill, a full disk) never looks like a good one. `progress` gets
    // the share done (0..1) after each step of the copy. Raises OperationError, with nothing left behind.
    BackupCopy take(sqlite3 *source, BackupKind kind, const std::function<void(double)> &progress = {}) const;
    // The same from a read-only connection of its own on the database file: for a worker thread.
    BackupCopy takeFromFile(BackupKind kind, const std::function<void(double)> &progress = {}) const;

    // True when no daily copy of today (local date) exists yet.
    bool dailyIsDue() const;
    // Every copy in the folder, newest first; temporary and foreign files are not listed.
    QList<BackupCopy> copies() const;
    // The newest copy a restore can use: daily, pre-upgrade or on demand.
    std::optional<BackupCopy> latest() const;
    // Removes the copies past keeping: all but the last 7 daily ones, except the newest of each of
    // the 4 weeks before this one, and pre-upgrade copies older than 90 days. Copies taken on demand
    // or before a restore stay. Returns the paths removed.
    QStringList prune() const;
    // Removes temporary files left by a copy that never finished.
    void removeLeftovers() const;

    // Puts `backupPath` in place of the database file. The copy is checked first; then the current
    // file (with its write-ahead log, if any) is kept as a before-restore copy, the log and its
    // index are removed, and the copy replaces the file in one rename. The data layer must have
    // closed the file. Raises OperationError with the database file untouched when the copy is
    // unusable or the current file cannot be kept. Returns the before-restore copy (none when there
    // was no file to keep).
    std::optional<BackupCopy> restore(const QString &backupPath) const;

private:
    QString nameFor(BackupKind kind, const QDateTime &at) const;
    QDateTime stamp() const;
    QString freshPath(BackupKind kind, const QDateTime &at) const;

    QString m_databasePath;
    const Clock &m_clock;
};
