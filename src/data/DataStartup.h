// Opening the shop's database at start-up: the file is judged before anything is written to it,
// copied before its shape is upgraded, and copied once a day. The whole file is checked at the first
// start of a day, after an unclean stop and before an upgrade (FullCheckSchedule); a large file on a
// worker while the shop already shows, and writes wait for that check, so nothing reaches a file that
// fails it.
#pragma once

#include "data/DataFileCheck.h"
#include "data/DatabaseBackups.h"
#include "data/FullCheckSchedule.h"
#include "main/OperationError.h"

#include <QFuture>
#include <QObject>

#include <functional>

class DataStartup : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // How long the start-up waits for another program's write lock before saying so.
        int lockWaitMs = 2000;
        // Files from this size on are checked on a worker; smaller ones before the shop shows.
        qint64 backgroundCheckFrom = 16 * 1024 * 1024;
        // Whether the first start of a day takes a copy.
        bool dailyBackups = true;
    };

    // For the data layer's configured directory (the platform's application data directory when
    // none is configured).
    explicit DataStartup(const Clock &clock = Clock::system(), QObject *parent = nullptr);
    DataStartup(const Options &options, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    // A clean stop: the next start need not check the whole file for it.
    ~DataStartup() override;

    // Judges and opens the file. False when it must not be used: verdict() says why, and the data
    // layer refuses every statement. True when the shop may show; a check may still be running
    // (isChecking()), and a failure found by it is told by failed().
    bool open();
    // Closes the file, puts the newest backup in its place (the current file is kept beside the
    // backups) and opens again. Raises OperationError when the backup cannot be used or the
    // current file cannot be kept, with nothing changed; otherwise returns open()'s answer.
    bool restoreLatest();
    // The same with a chosen copy. When the copy cannot be used or the current file cannot be kept,
    // the current file is opened again, as it was, before the OperationError is raised.
    bool restoreFrom(const QString &backupPath);

    // Called, on the calling thread, just before open() starts on something that may take seconds
    // (waiting for another program's lock, checking and copying a file before its upgrade), so the
    // window can say what it is doing first. Quick opens never call it.
    void setSlowWorkNotice(std::function<void()> notice) { m_slowWorkNotice = std::move(notice); }

    const DataFileVerdict &verdict() const { return m_verdict; }
    bool isChecking() const { return m_checking; }
    const DatabaseBackups &backups() const { return m_backups; }
    const FullCheckSchedule &fullCheckSchedule() const { return m_fullCheck; }
    // True while a worker still copies the file.
    bool isBackingUp() const { return m_backup.isRunning(); }
    QString databasePath() const { return m_backups.databasePath(); }

    // Takes a copy on demand on a worker; told by backupTaken or backupFailed. False (and nothing
    // started) while another copy is being taken.
    bool backUpNow();

    // Waits for the worker still copying or checking (tests; the host before it exits).
    void waitForWorkers();

Q_SIGNALS:
    // The check that ran on a worker found the file unusable; the data layer already refuses it.
    void failed(const DataFileVerdict &verdict);
    // The check passed (or was not needed) and the schema routine has run.
    void ready();
    void backupTaken(const QString &path);
    void backupFailed(const MessageText &message);

private:
    bool fail(const DataFileVerdict &verdict);
    void judgeCheck(const DataFileVerdict &verdict);
    bool finishOpening();
    bool startBackup(BackupKind kind);

    void noticeSlowWork() const;

    Options m_options;
    std::function<void()> m_slowWorkNotice;
    DatabaseBackups m_backups;
    FullCheckSchedule m_fullCheck;
    DataFileVerdict m_verdict;
    QFuture<DataFileVerdict> m_check;
    QFuture<void> m_backup;
    bool m_checking = false;
    int m_generation = 0; // a check of an earlier open() reports nothing
};
