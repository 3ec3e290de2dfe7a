// Local copies of the shop's database: taken, checked, rotated and put back.
#include "data/DatabaseBackups.h"

#include "data/DataFileCheck.h"
#include "data/PlainConnection.h"
#include "main/AppPaths.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <sqlite3.h>

namespace {

// Copies the live SQLite file into a folder beside it and can put such a copy back. The file names
// are the only index: kind and time are written into each name, and copies() parses them again for
// the daily, newest and pruning decisions. A new copy is built under a temporary name, checked,
// and renamed last, so an unfinished one is not listed. Restoring runs the other way: the chosen
// copy is checked, the current file is kept aside, and then the contents are replaced.
MessageText folderNotMade(const QString &folder)
{
    return {QStringLiteral("backupFolderNotMade"),
            QStringLiteral("The backup folder %1 could not be created."),
            {QDir::toNativeSeparators(folder)}};
}

MessageText notMade(const QString &why)
{
    return {QStringLiteral("backupNotMade"), QStringLiteral("The backup could not be made: %1"), {why}};
}

MessageText notCopied(const QString &why)
{
    return {QStringLiteral("backupNotCopied"), QStringLiteral("The backup could not be copied: %1"), {why}};
}

// The whole file in one step: the copy reads one snapshot under one read lock, which in
// write-ahead-log mode holds no writer back. Copied in parts, a write by the shop between two parts
// would start the copy over, and a busy afternoon could keep it from ever finishing.
constexpr int pagesPerStep = -1;
// Eight digits, a dash and six digits. The pattern in copies() expects exactly this shape, so the
// two must change together.
const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");
// Goes after the full name, giving an ending of .db.part, which the *.db filter in copies() does
// not pick up.
const QString partSuffix = QStringLiteral(".part");

struct KindName
{
    BackupKind kind;
    QLatin1StringView name;
};

// These words become part of file names on disk. Renaming one makes existing copies of that kind
// unknown to copies(), so they are neither offered nor pruned. The pattern there accepts
// lower-case letters and dashes. A kind without a row gets an empty name, which that pattern does
// not match either.
constexpr KindName kindNames[] = {
    {BackupKind::Daily, QLatin1StringView("daily")},
    {BackupKind::PreUpgrade, QLatin1StringView("pre-upgrade")},
    {BackupKind::OnDemand, QLatin1StringView("manual")},
    {BackupKind::BeforeRestore, QLatin1StringView("before-restore")},
};

QString kindName(BackupKind kind)
{
    for (const KindName &entry : kindNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    return QString();
}

std::optional<BackupKind> kindNamed(const QString &name)
{
    for (const KindName &entry : kindNames) {
        if (entry.name == name)
            return entry.kind;
    }
    return std::nullopt;
}

// Whether a file holds the shop's tables: a copy of some other database is no backup of the shop.
bool holdsShop(const QString &path)
{
    // A sound SQLite file of any origin can pass the quick check, so the sales table is looked for
    // as well. A file that does not open or a query that fails counts as no shop.
    PlainConnection connection(path, SQLITE_OPEN_READONLY);
    QString count;
    return connection.opened()
           && connection.run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sales'", &count)
           && count == QLatin1String("1");
}

// The empty suffix stands for the file itself. Files that do not exist are no error, since the
// result of each removal is ignored.
void removeWithCompanions(const QString &path)
{
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// Qt counts Monday as 1 and Sunday as 7, so this gives the Monday: a Thursday is day 4, and 1 - 4
// goes back three days.
QDate weekStart(const QDate &date)
{
    return date.addDays(1 - date.dayOfWeek());
}

} // namespace

DatabaseBackups::DatabaseBackups(QString databasePath, const Clock &clock)
    : m_databasePath(std::move(databasePath)), m_clock(clock)
{}

QString DatabaseBackups::folder() const
{
    return QFileInfo(m_databasePath).absoluteDir().filePath(QStringLiteral("backups"));
}

// With a database called shop.db, a daily copy is named shop-daily- followed by the stamp and .db.
QString DatabaseBackups::nameFor(BackupKind kind, const QDateTime &at) const
{
    return QStringLiteral("%1-%2-%3.db")
        .arg(QFileInfo(m_databasePath).completeBaseName(), kindName(kind), at.toString(stampFormat));
}

// Local time with the milliseconds dropped, so the time in a returned BackupCopy equals the one
// copies() later reads from the file name.
QDateTime DatabaseBackups::stamp() const
{
    const QDateTime now = m_clock.now().toLocalTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

QString DatabaseBackups::freshPath(BackupKind kind, const QDateTime &at) const
{
    const QDir directory(folder());
    const QString name = nameFor(kind, at);
    QString path = directory.filePath(name);
    // Two copies within one second (a restore right after an upgrade, say) keep both.
    for (int extra = 2; QFileInfo::exists(path); ++extra)
        path = directory.filePath(name.chopped(3) + QStringLiteral("-%1.db").arg(extra));
    return path;
}

// Reads through the caller's open connection, so committed changes still in the write-ahead log
// are part of the copy. Returns after the copy has its final name; every failure on the way is
// raised as OperationError.
BackupCopy DatabaseBackups::take(sqlite3 *source, BackupKind kind, const std::function<void(double)> &progress) const
{
    if (!QDir().mkpath(folder()))
        throw OperationError(folderNotMade(folder()));
    AppPaths::restrictToOwner(folder(), true);
    const QDateTime at = stamp();
    const QString finalPath = freshPath(kind, at);
    const QString temporary = finalPath + partSuffix;
    // SQLite could take a stale journal or log beside the new file for its own, so remains under
    // the same name go first.
    removeWithCompanions(temporary);

    // Never returns normally. The declared return type merely lets callers write return fail(...),
    // which makes the end of each path plain.
    const auto fail = [&temporary](const MessageText &why) -> BackupCopy {
        removeWithCompanions(temporary);
        qCWarning(lcDatabase) << "Backup failed:" << why.filled();
        throw OperationError(why);
    };

    PlainConnection copy(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!copy.opened())
        return fail(notMade(copy.errorText()));
    AppPaths::restrictToOwner(temporary);
    copy.run("PRAGMA synchronous = FULL");
    // SQLite records a failure to start the backup on the destination connection, which is why the
    // error text is taken from the copy and not from the source.
    sqlite3_backup *backup = sqlite3_backup_init(copy.handle(), "main", source, "main");
    if (!backup)
        return fail(notMade(copy.errorText()));
    int result = SQLITE_OK;
    // A step of -1 pages ends in SQLITE_DONE when it succeeds, so in practice another round means
    // the file was busy or locked, after a pause of 20 ms. Progress is copied pages over all
    // pages: with 1000 pages and 250 remaining it is 0.75. A total of zero is skipped to avoid
    // dividing by it.
    do {
        result = sqlite3_backup_step(backup, pagesPerStep);
        if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
            sqlite3_sleep(20);
        const int total = sqlite3_backup_pagecount(backup);
        if (progress && total > 0)
            progress(double(total - sqlite3_backup_remaining(backup)) / total);
    } while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED);
    // Called before the result is judged, so the backup handle is released on success and on
    // failure, and before the copy's connection closes.
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE)
        return fail(notMade(QString::fromUtf8(sqlite3_errstr(result))));

    // One self-contained file: a copy in write-ahead-log mode would need companions to be read.
    if (!copy.run("PRAGMA journal_mode = DELETE"))
        return fail(notMade(copy.errorText()));
    // Closed before the check and the rename: the check then sees the finished file, and Windows
    // may refuse to rename a file that is still open.
    copy.close();
    const DataFileVerdict verdict = DataFileCheck::quickCheck(temporary);
    if (!verdict.ok())
        return fail({QStringLiteral("backupCopyFailedCheck"),
                     QStringLiteral("The backup could not be made: the copy did not pass its check (%1)"),
                     {verdict.detail}});
    // QFile::rename does not overwrite, so if a file has meanwhile appeared under the final name,
    // this fails and that file is left alone.
    if (!QFile::rename(temporary, finalPath))
        return fail({QStringLiteral("backupCopyNotNamed"),
                     QStringLiteral("The backup could not be made: the copy could not be named %1"),
                     {QDir::toNativeSeparators(finalPath)}});
    qCInfo(lcDatabase) << "Backup written:" << finalPath;
    return BackupCopy{finalPath, kind, at};
}

// For callers without an open connection: it opens a read-only one of its own, which stays open
// until take has returned or thrown.
BackupCopy DatabaseBackups::takeFromFile(BackupKind kind, const std::function<void(double)> &progress) const
{
    PlainConnection source(m_databasePath, SQLITE_OPEN_READONLY);
    if (!source.opened())
        throw OperationError(notMade(source.errorText()));
    return take(source.handle(), kind, progress);
}

QList<BackupCopy> DatabaseBackups::copies() const
{
    // For a base name of shop, shop-pre-upgrade- plus stamp plus -2.db gives the kind pre-upgrade
    // and the stamp, without the -2. The base name is escaped because it may hold characters with
    // a meaning in patterns.
    const QRegularExpression pattern(
        QStringLiteral("^%1-([a-z-]+)-(\\d{8}-\\d{6})(?:-\\d+)?\\.db$")
            .arg(QRegularExpression::escape(QFileInfo(m_databasePath).completeBaseName())));
    QList<BackupCopy> found;
    const QFileInfoList files = QDir(folder()).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = pattern.match(file.fileName());
        if (!match.hasMatch())
            continue;
        const std::optional<BackupKind> kind = kindNamed(match.captured(1));
        const QDateTime at = QDateTime::fromString(match.captured(2), stampFormat);
        // Names that fit the pattern but carry an unknown kind or an impossible date, such as
        // month 13, are passed over, so prune cannot delete them.
        if (kind && at.isValid())
            found.append(BackupCopy{file.absoluteFilePath(), *kind, at});
    }
    // Newest first: latest() takes the first fitting entry and prune() counts from the top, so
    // both depend on this order. Equal times are ordered by path to keep the result stable.
    std::sort(found.begin(), found.end(), [](const BackupCopy &a, const BackupCopy &b) {
        return a.takenAt != b.takenAt ? a.takenAt > b.takenAt : a.path > b.path;
    });
    return found;
}

// Goes by the local calendar day, not by 24 hours: a copy from 23:50 does not stop one at 00:10.
// Copies of other kinds do not count.
bool DatabaseBackups::dailyIsDue() const
{
    const QDate today = m_clock.now().toLocalTime().date();
    for (const BackupCopy &copy : copies()) {
        if (copy.kind == BackupKind::Daily && copy.takenAt.date() == today)
            return false;
    }
    return true;
}

std::optional<BackupCopy> DatabaseBackups::latest() const
{
    for (const BackupCopy &copy : copies()) {
        // A file set aside by a restore is newer than the backup that replaced it. Were it
        // eligible, a second restore of the latest copy would bring back the very file that was
        // just replaced.
        if (copy.kind != BackupKind::BeforeRestore)
            return copy;
    }
    return std::nullopt;
}

QStringList DatabaseBackups::prune() const
{
    const QDateTime now = m_clock.now().toLocalTime();
    const QDate thisWeek = weekStart(now.date());
    QSet<QDate> weeksSeen;
    int dailySeen = 0;
    QStringList removed;
    for (const BackupCopy &copy : copies()) { // newest first
        // Kinds without a rule below, on-demand copies and files set aside by a restore, stay
        // until someone removes them.
        bool keep = true;
        if (copy.kind == BackupKind::Daily) {
            const QDate week = weekStart(copy.takenAt.date());
            const bool newestOfWeek = !weeksSeen.contains(week);
            weeksSeen.insert(week);
            // Covers the weeklyKept full weeks before this one. With a value of 4, say, the
            // Mondays 7, 14, 21 and 28 days before this week's Monday qualify; the current week is
            // left to the daily count.
            const bool weekly = newestOfWeek && week < thisWeek && week >= thisWeek.addDays(-7 * weeklyKept);
            // The count stands on the left so that it rises for every daily copy; behind the
            // weekly test, the short-circuit would skip it for weekly copies.
            keep = ++dailySeen <= dailyKept || weekly;
        } else if (copy.kind == BackupKind::PreUpgrade) {
            keep = copy.takenAt >= now.addDays(-preUpgradeDaysKept);
        }
        if (keep)
            continue;
        // A file that cannot be removed is logged and left out of the result; it stays listed, so
        // the next prune tries it again.
        if (QFile::remove(copy.path))
            removed.append(copy.path);
        else
            qCWarning(lcDatabase) << "An old backup could not be removed:" << copy.path;
    }
    return removed;
}

// Also catches companions such as .db.part-journal. It must not run while take is writing, because
// it cannot tell a copy in progress from an abandoned one.
void DatabaseBackups::removeLeftovers() const
{
    const QFileInfoList files = QDir(folder()).entryInfoList({QStringLiteral("*.part*")}, QDir::Files);
    for (const QFileInfo &file : files) {
        if (file.fileName().contains(partSuffix)) {
            qCInfo(lcDatabase) << "Removing an unfinished backup:" << file.fileName();
            QFile::remove(file.absoluteFilePath());
        }
    }
}

// The database must be closed by the caller first: the current file is copied as plain bytes and
// then replaced, which a connection still writing to it would upset. Returns the copy set aside,
// or nothing when there was no current file.
std::optional<BackupCopy> DatabaseBackups::restore(const QString &backupPath) const
{
    const DataFileVerdict verdict = DataFileCheck::quickCheck(backupPath);
    if (!verdict.ok() || !holdsShop(backupPath))
        throw OperationError(verdict.ok()
                                 ? MessageText{QStringLiteral("backupHoldsNoShop"),
                                               QStringLiteral("The backup %1 cannot be used: it holds no shop"),
                                               {QDir::toNativeSeparators(backupPath)}}
                                 : MessageText{QStringLiteral("backupUnusable"),
                                               QStringLiteral("The backup %1 cannot be used: %2"),
                                               {QDir::toNativeSeparators(backupPath), verdict.detail}});

    // The file being replaced is kept exactly as it is, write-ahead log included, before anything
    // changes: whatever was wrong with it, it may still hold the latest bills.
    std::optional<BackupCopy> kept;
    const QString log = m_databasePath + QStringLiteral("-wal");
    if (QFileInfo::exists(m_databasePath)) {
        if (!QDir().mkpath(folder()))
            throw OperationError(folderNotMade(folder()));
        AppPaths::restrictToOwner(folder(), true);
        const QDateTime at = stamp();
        const QString safety = freshPath(BackupKind::BeforeRestore, at);
        // The log is stored under the safety copy's name plus -wal, where SQLite looks for it, so
        // bills committed but not yet moved into the main file can still be read. The -shm index
        // is not needed, as SQLite rebuilds it from the log.
        const bool copied = QFile::copy(m_databasePath, safety)
                            && (!QFileInfo::exists(log) || QFile::copy(log, safety + QStringLiteral("-wal")));
        if (!copied) {
            // Without its log the copy could lack the latest bills, so a half-kept pair is removed
            // and the restore stops with the current file untouched.
            removeWithCompanions(safety);
            throw OperationError(MessageText{QStringLiteral("restoreNothingKeptAside"),
                                             QStringLiteral("The current data file could not be kept aside, so "
                                                            "nothing was restored. Free some disk space and try "
                                                            "again."),
                                             {}});
        }
        AppPaths::restrictToOwner(safety);
        kept = BackupCopy{safety, BackupKind::BeforeRestore, at};
    }

    QFile source(backupPath);
    // QSaveFile collects the data in a temporary file and replaces the target at commit, so a copy
    // that breaks off midway leaves the current file's contents as they were.
    QSaveFile target(m_databasePath);
    // The target is not tried when the source fails to open, so whether the source is open tells
    // which of the two errors to report.
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        throw OperationError(notCopied(source.isOpen() ? target.errorString() : source.errorString()));
    while (!source.atEnd()) {
        // Reads up to 1 MiB at a time, so a large file never sits in memory whole: 2.5 MiB takes
        // three rounds. An empty chunk before the end means the read failed.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            throw OperationError(notCopied(target.errorString()));
        }
    }
    // The log and its index belong to the file being replaced; left in place, SQLite would replay
    // them over the restored copy.
    QFile::remove(log);
    QFile::remove(m_databasePath + QStringLiteral("-shm"));
    if (!target.commit())
        throw OperationError(notCopied(target.errorString()));
    AppPaths::restrictToOwner(m_databasePath);
    qCInfo(lcDatabase) << "Restored" << backupPath << "over" << m_databasePath;
    return kept;
}
