// Opening the shop's database at start-up: judged first, copied before upgrades and once a day.
#include "data/DataStartup.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/DatabaseSchema.h"
#include "main/AppPaths.h"
#include "main/LogCategories.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Takes the database from a file on disk to a usable connection, and runs its backups and
// restores. open() inspects the file, then checks it on the spot or, when it is large, on a worker
// thread; either way the start ends in finishOpening() or fail(). While the worker runs, a write
// gate holds writes back until judgeCheck() has the answer. m_generation goes up with each open,
// restore and the destructor, so a check result with an older number is ignored. Daily and
// on-demand backups use a worker too, one at a time.
struct BackupOutcome
{
    bool taken = false;
    QString path;
    MessageText failure{}; // why there is no copy
};

DataFileVerdict verdictOf(const OperationError &error)
{
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    // An error that is not a DatabaseError has no SQLite code; the 0 passed instead makes
    // failureOf() answer Unopenable.
    return DataFileCheck::failureOf(database ? database->extendedCode() : 0, error.message());
}

} // namespace

DataStartup::DataStartup(const Clock &clock, QObject *parent) : DataStartup(Options(), clock, parent) {}

DataStartup::DataStartup(const Options &options, const Clock &clock, QObject *parent)
    : QObject(parent),
      m_options(options),
      m_backups(databaseFilePath(), clock),
      m_fullCheck(m_backups.databasePath(), clock)
{}

DataStartup::~DataStartup()
{
    ++m_generation;
    // The gate holds a pointer to this object, so it must be gone before the object is.
    setDatabaseWriteGate({});
    waitForWorkers();
    m_fullCheck.markClosed();
}

void DataStartup::waitForWorkers()
{
    m_check.waitForFinished();
    m_backup.waitForFinished();
}

bool DataStartup::fail(const DataFileVerdict &verdict)
{
    // Emits no signal: a caller of open() learns of the failure from the returned false, and
    // judgeCheck() emits failed() itself.
    m_verdict = verdict;
    m_checking = false;
    qCWarning(lcDatabase) << "The data file cannot be used:" << int(verdict.problem) << verdict.detail;
    refuseDatabase(QStringLiteral("The data file cannot be used: %1").arg(verdict.detail));
    return false;
}

void DataStartup::noticeSlowWork() const
{
    if (m_slowWorkNotice)
        m_slowWorkNotice();
}

bool DataStartup::open()
{
    ++m_generation;
    m_checking = false;
    setDatabaseWriteGate({});
    closeDatabase();
    m_backups.removeLeftovers();

    const QString path = databasePath();
    // The first look does not wait for a lock, so an ordinary start is not held up. Only a locked
    // file brings the notice and a second look with the full wait.
    DataFileVerdict inspected = DataFileCheck::inspect(path, 0);
    if (inspected.problem == DataFileProblem::Locked && m_options.lockWaitMs > 0) {
        noticeSlowWork();
        inspected = DataFileCheck::inspect(path, m_options.lockWaitMs);
    }
    if (!inspected.ok())
        return fail(inspected);
    try {
        SqliteConnection &connection = databaseConnection();
        // The shop's accounts are nobody else's business on a shared computer; the log and its
        // index take the file's mode when SQLite creates them.
        AppPaths::restrictToOwner(path);
        const qint64 tables =
            connection.select(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'table'"))
                .first()
                .value(QStringLiteral("n"))
                .toLongLong();
        const int version = connection.select(QStringLiteral("PRAGMA user_version")).first().first().toInt();
        m_verdict = DataFileVerdict();
        // Without tables there is nothing to check or copy, even if the file already exists.
        if (tables == 0) {
            m_verdict.isNewFile = true;
            return finishOpening();
        }
        const bool upgrade = version < currentSchemaVersion;
        if (!upgrade && !m_fullCheck.isDue())
            return finishOpening();
        // An upgrade is checked here whatever the file's size, because finishOpening() must not go
        // on to change a damaged file.
        if (upgrade || QFileInfo(path).size() < m_options.backgroundCheckFrom) {
            if (upgrade)
                noticeSlowWork();
            const DataFileVerdict checked = DataFileCheck::quickCheck(path);
            if (!checked.ok())
                return fail(checked);
            if (upgrade) {
                try {
                    // Taken after the check, so a damaged file is never copied, and before
                    // finishOpening(). If the copy fails, the upgrade does not run.
                    m_backups.take(connection.handle(), BackupKind::PreUpgrade);
                } catch (const OperationError &error) {
                    return fail(DataFileVerdict::failure(DataFileProblem::CopyFailed, error.message()));
                }
            }
            // Kept only now: a start that goes no further leaves the folder as it found it.
            m_fullCheck.recordPassed();
            return finishOpening();
        }
    } catch (const OperationError &error) {
        return fail(verdictOf(error));
    }

    // A large file: the shop shows while a worker checks it. A write in the meantime waits for the
    // check's answer and is refused when the file fails it.
    m_checking = true;
    const int generation = m_generation;
    // The worker gets only a copy of the path and touches no member of this object.
    m_check = QtConcurrent::run([path] { return DataFileCheck::quickCheck(path); });
    setDatabaseWriteGate([this, generation] {
        // The first write to arrive waits for the worker and judges the result itself. Later ones
        // skip this and meet only the verdict below.
        if (generation == m_generation && m_checking) {
            m_check.waitForFinished();
            judgeCheck(m_check.result());
        }
        if (!m_verdict.ok())
            throw DatabaseError(QStringLiteral("The data file cannot be used: %1").arg(m_verdict.detail));
    });
    auto *watcher = new QFutureWatcher<DataFileVerdict>(this);
    connect(watcher, &QFutureWatcher<DataFileVerdict>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Whichever comes first, the gate or this handler, clears m_checking, so the result is
        // judged once.
        if (generation == m_generation && m_checking)
            judgeCheck(watcher->result());
    });
    // Set after connecting, so a check that finishes quickly is still noticed.
    watcher->setFuture(m_check);
    // True means only that the start goes on: ready() or failed() follows when the check is done.
    return true;
}

// Also called by the write gate, from inside a statement about to run: the gate itself and the
// connection stay as they are here, and the rest follows from the event loop.
void DataStartup::judgeCheck(const DataFileVerdict &verdict)
{
    m_checking = false;
    m_verdict = verdict;
    if (verdict.ok())
        m_fullCheck.recordPassed();
    const int generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            // Another open or a restore may have come between the check and this queued call.
            if (generation != m_generation)
                return;
            // finishOpening() leaves its reason in m_verdict when it returns false, so both kinds
            // of failure reach failed() below.
            if (m_verdict.ok() && finishOpening())
                return;
            fail(m_verdict);
            Q_EMIT failed(m_verdict);
        },
        Qt::QueuedConnection);
}

bool DataStartup::finishOpening()
{
    // Lifted first, because the steps below may write to the database themselves.
    setDatabaseWriteGate({});
    try {
        SqliteConnection &connection = databaseConnection();
        const QString mode = connection.select(QStringLiteral("PRAGMA journal_mode")).first().first().toString();
        // The mode is stored in the file, so it is switched only where it is not set already.
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            connection.select(QStringLiteral("PRAGMA journal_mode = WAL"));
        initDatabase();
    } catch (const OperationError &error) {
        m_verdict = verdictOf(error);
        return fail(m_verdict);
    }
    m_fullCheck.markOpen();
    Q_EMIT ready();
    // Comes after ready(), so the shop does not wait for the copy.
    if (m_options.dailyBackups && m_backups.dailyIsDue())
        startBackup(BackupKind::Daily);
    return true;
}

bool DataStartup::backUpNow()
{
    return startBackup(BackupKind::OnDemand);
}

bool DataStartup::startBackup(BackupKind kind)
{
    if (m_backup.isRunning())
        return false;
    // The worker gets its own copy of the backup settings and works from the file, not from the
    // connection used on the main thread.
    const DatabaseBackups backups = m_backups;
    QFuture<BackupOutcome> work = QtConcurrent::run([backups, kind] {
        try {
            const BackupCopy copy = backups.takeFromFile(kind);
            backups.prune();
            return BackupOutcome{true, copy.path, {}};
        } catch (const OperationError &error) {
            return BackupOutcome{false, {}, error.text()};
        }
    });
    // Kept without its type, since it serves only to wait and to see whether a backup is running;
    // the watcher takes the typed result.
    m_backup = QFuture<void>(work);
    auto *watcher = new QFutureWatcher<BackupOutcome>(this);
    connect(watcher, &QFutureWatcher<BackupOutcome>::finished, this, [this, watcher] {
        watcher->deleteLater();
        // No generation is compared here: a backup's outcome is reported even if the database was
        // reopened meanwhile.
        const BackupOutcome outcome = watcher->result();
        if (outcome.taken)
            Q_EMIT backupTaken(outcome.path);
        else
            Q_EMIT backupFailed(outcome.failure);
    });
    watcher->setFuture(work);
    return true;
}

bool DataStartup::restoreLatest()
{
    const std::optional<BackupCopy> latest = m_backups.latest();
    if (!latest)
        throw OperationError(
            MessageText{QStringLiteral("noBackupToRestore"), QStringLiteral("There is no backup to restore."), {}});
    return restoreFrom(latest->path);
}

bool DataStartup::restoreFrom(const QString &backupPath)
{
    ++m_generation;
    // The workers read the file that is about to be replaced, so they finish before the connection
    // closes and the restore begins.
    waitForWorkers();
    setDatabaseWriteGate({});
    closeDatabase();
    try {
        m_backups.restore(backupPath);
    } catch (const OperationError &) {
        // Reopens the database so that the shop is not left without one, then passes on the
        // restore's own error, not the outcome of open().
        open();
        throw;
    }
    // The restored file goes through the same inspection and checks as at any start.
    return open();
}
