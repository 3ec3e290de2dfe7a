// Judging the shop's database file at start-up without writing to it.
#include "data/DataFileCheck.h"

#include "data/PlainConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include <sqlite3.h>

namespace {

// Decides whether a database file can be used, going from cheap tests to costlier ones. inspect()
// looks at existence, size and the first 100 bytes, and lets SQLite open the file only when these
// hold; then it tries reading, the folder and the write lock. quickCheck() is the separate, slower
// pass over the content. Both stop at the first problem and return it as a DataFileVerdict, with
// SQLite's own codes translated by problemOf().
constexpr qint64 headerSize = 100;
// The length is given because the zero byte at the end is part of the signature; without it
// QByteArray would stop at 15 bytes.
const QByteArray headerMagic("SQLite format 3\0", 16);

DataFileVerdict failureOfConnection(const PlainConnection &connection)
{
    return DataFileCheck::failureOf(connection.errorCode(), connection.errorText());
}

bool folderTakesNewFiles(const QString &folder)
{
    // Creates a real file, since permission flags alone do not settle the question. The X's become
    // a unique name, and the file is removed when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    return probe.open();
}

// The page count the header claims, when the header says it can be trusted (SQLite writes the
// change counter and its copy together; an older program may leave them apart).
qint64 claimedSize(const QByteArray &header)
{
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    quint32 pageSize = qFromBigEndian<quint16>(bytes + 16);
    // 65536 does not fit into the two-byte field, so the format stores it as 1.
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    // 0 stands for "no claim", and inspect() never finds that larger than the file.
    if (pageCount == 0 || changeCounter != validFor || pageSize < 512)
        return 0;
    // Widened before multiplying: 100000 pages of 65536 bytes would overflow 32 bits.
    return qint64(pageCount) * pageSize;
}

} // namespace

DataFileProblem DataFileCheck::problemOf(int extendedCode)
{
    // The low byte of an extended code is the primary one: 266, a failed read, becomes 10,
    // SQLITE_IOERR.
    switch (extendedCode & 0xff) {
    case SQLITE_NOTADB: return DataFileProblem::NotADatabase;
    case SQLITE_CORRUPT: return DataFileProblem::Damaged;
    case SQLITE_FULL: return DataFileProblem::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return DataFileProblem::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DataFileProblem::Locked;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_NOLFS: return DataFileProblem::Unopenable;
    default: return DataFileProblem::None;
    }
}

DataFileVerdict DataFileCheck::failureOf(int extendedCode, const QString &detail)
{
    const DataFileProblem problem = problemOf(extendedCode);
    // Without this replacement, a failure whose code maps to None would pass ok().
    return DataFileVerdict::failure(problem == DataFileProblem::None ? DataFileProblem::Unopenable : problem, detail);
}

DataFileVerdict DataFileCheck::inspect(const QString &path, int lockWaitMs)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!info.exists()) {
        // A folder that does not exist yet is no problem here: the file is still reported as new.
        if (QFileInfo(folder).isDir() && !folderTakesNewFiles(folder))
            return DataFileVerdict::failure(DataFileProblem::ReadOnly,
                                            QStringLiteral("the folder cannot be written to"));
        DataFileVerdict verdict;
        verdict.isNewFile = true;
        return verdict;
    }
    if (!info.isFile())
        return DataFileVerdict::failure(DataFileProblem::Unopenable, QStringLiteral("the path is not a file"));
    if (info.size() == 0)
        return DataFileVerdict::failure(DataFileProblem::Empty, QStringLiteral("the file is 0 bytes long"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DataFileVerdict::failure(DataFileProblem::Unopenable, file.errorString());
    const QByteArray header = file.read(headerSize);
    file.close();
    if (header.size() < headerSize || !header.startsWith(headerMagic))
        return DataFileVerdict::failure(DataFileProblem::NotADatabase,
                                        QStringLiteral("the file does not start as a database does"));
    // While a write-ahead log is there, the file may legitimately lag behind its header.
    const QFileInfo log(path + QStringLiteral("-wal"));
    const qint64 claimed = claimedSize(header);
    // Only a file that is too short counts as damaged. With 25 pages of 4096 bytes the header
    // claims 102400, so a file of 98304 bytes lacks a page.
    if ((!log.exists() || log.size() == 0) && claimed > info.size())
        return DataFileVerdict::failure(
            DataFileProblem::Damaged,
            QStringLiteral("the file is %1 bytes long but its header counts %2 bytes").arg(info.size()).arg(claimed));

    // SQLITE_OPEN_CREATE is left out, so a file that disappears meanwhile is not replaced by an
    // empty one.
    PlainConnection connection(path, SQLITE_OPEN_READWRITE, lockWaitMs);
    if (!connection.opened())
        return failureOfConnection(connection);
    // SQLite may open a write-protected file read-only although writing was asked for, so a
    // successful open proves nothing yet.
    if (sqlite3_db_readonly(connection.handle(), "main") == 1)
        return DataFileVerdict::failure(DataFileProblem::ReadOnly, QStringLiteral("the file cannot be written to"));
    // SQLite puts off reading the file until the first statement, so this is where many faults
    // first show.
    if (!connection.run("SELECT count(*) FROM sqlite_master")) {
        DataFileVerdict verdict = failureOfConnection(connection);
        // The file itself opened, so a file that cannot be opened now is a companion file (the
        // log or its index) that the folder does not let SQLite create.
        if ((connection.errorCode() & 0xff) == SQLITE_CANTOPEN)
            verdict.problem = DataFileProblem::ReadOnly;
        return verdict;
    }
    // A writable file is not enough, since SQLite creates its journal or log beside it.
    if (!folderTakesNewFiles(folder))
        return DataFileVerdict::failure(DataFileProblem::ReadOnly, QStringLiteral("the folder cannot be written to"));
    // Taking the write lock writes nothing; it only tells whether another program holds it.
    if (!connection.run("BEGIN IMMEDIATE"))
        return failureOfConnection(connection);
    // Gives the lock back at once, before the data layer opens the file.
    connection.run("ROLLBACK");
    return {};
}

DataFileVerdict DataFileCheck::quickCheck(const QString &path)
{
    PlainConnection connection(path, SQLITE_OPEN_READONLY);
    if (!connection.opened())
        return failureOfConnection(connection);
    QString firstLine;
    // The limit ends the report after five problems; only its first line is kept.
    if (!connection.run("PRAGMA quick_check(5)", &firstLine))
        return failureOfConnection(connection);
    // The statement can succeed and still report damage: a sound file yields the single row "ok".
    if (firstLine != QLatin1String("ok"))
        return DataFileVerdict::failure(DataFileProblem::Damaged, firstLine);
    return {};
}
