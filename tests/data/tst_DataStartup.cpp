// Opening the shop's file at start-up: damaged, foreign, read-only, full and locked files are told
// apart and left exactly as they were; the check of a large file runs behind the shop and holds
// writes back; backups are taken, checked, rotated and restored.
#include "TestEnvironment.h"
#include "support/FailingVfs.h"
#include "support/FileDigest.h"
#include "support/FixedClock.h"
#include "support/ScratchDatabase.h"

#include "data/DataStartup.h"
#include "data/DatabaseError.h"
#include "data/TransactionGuard.h"
#include "main/OperationError.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>

#include <functional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(DataFileProblem)

namespace {

qint64 customerCount()
{
    return executeQuery(QStringLiteral("SELECT count(*) AS n FROM customers"))
        .first()
        .value(QStringLiteral("n"))
        .toLongLong();
}

void addCustomers(int count, const QString &prefix)
{
    TransactionGuard transaction;
    for (int index = 0; index < count; ++index) {
        executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone, address) VALUES (?, ?, ?)"),
                        {QStringLiteral("%1 %2").arg(prefix).arg(index),
                         QStringLiteral("98250%1").arg(index, 5, 10, QLatin1Char('0')),
                         QString(200, QLatin1Char('a' + index % 26))});
    }
    transaction.commit();
}

// A small shop on disk, written through and closed: the state a file is in between two starts.
void writeShop(int customers = 300)
{
    initDatabase();
    addCustomers(customers, QStringLiteral("Customer"));
    checkpointDatabase();
    closeDatabase();
}

qint64 pageSizeOf(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray header = file.read(18);
    const int size = (uchar(header.at(16)) << 8) | uchar(header.at(17));
    return size == 1 ? 65536 : size;
}

qint64 rootPageOf(const QString &table)
{
    return executeQuery(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {table})
        .first()
        .value(QStringLiteral("rootpage"))
        .toLongLong();
}

void overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(offset));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The files in the database's folder, leaving out the log and index SQLite keeps beside an open
// database in write-ahead-log mode.
QStringList filesBeside(const QString &path)
{
    QStringList names = QFileInfo(path).dir().entryList(QDir::Files);
    names.removeIf([](const QString &name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    return names;
}

using Damage = std::function<void(const QString &path)>;

// A child run of this test program: copies the file at argv[2] slowly, telling each step on its
// output, until it is killed.
int slowBackupChild(const QString &databasePath)
{
    DatabaseBackups backups(databasePath);
    try {
        backups.takeFromFile(BackupKind::OnDemand, [](double share) {
            std::printf("step %f\n", share);
            std::fflush(stdout);
            QThread::msleep(500);
        });
    } catch (const OperationError &) {
        return 1;
    }
    return 0;
}

// A child run of this test program: opens the shop in the folder at argv[2] on the day at argv[3],
// writes to it, says so on its output and waits to be killed, as a program stops in a crash or a
// power cut.
int openAndStayChild(const QString &folder, const QString &day)
{
    configureDatabaseDirectory(folder);
    FixedClock clock(QDateTime(QDate::fromString(day, Qt::ISODate), QTime(12, 0)));
    DataStartup::Options options;
    options.dailyBackups = false;
    DataStartup startup(options, clock);
    if (!startup.open())
        return 1;
    addCustomers(1, QStringLiteral("Before the crash"));
    std::printf("open\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}

// Whether a start checked the whole file: with every file counted as large, a check shows as one
// running behind the shop. Waits for it, and leaves the start closed cleanly.
bool startChecksWholeFile(const Clock &clock)
{
    DataStartup::Options options;
    options.backgroundCheckFrom = 0;
    options.dailyBackups = false;
    DataStartup startup(options, clock);
    QSignalSpy ready(&startup, &DataStartup::ready);
    if (!startup.open())
        return false;
    const bool checking = startup.isChecking();
    if (checking)
        ready.wait(5000);
    return checking && ready.size() == 1;
}

} // namespace

class DataStartupTest : public QObject
{
    Q_OBJECT

public:
    explicit DataStartupTest(TestEnvironment &) {}

private Q_SLOTS:
    void damagedStartIsToldAndLeftAlone_data();
    void damagedStartIsToldAndLeftAlone();
    void permissionsOfARealUser_data();
    void permissionsOfARealUser();
    void fullDiskAtFirstStart();
    void lockHeldElsewhereIsToldWithinSeconds();
    void healthyFileOpensAndTurnsToWriteAheadLog();
    void largeFileIsCheckedBehindTheShop();
    void wholeFileIsCheckedOnceADay();
    void wholeFileIsCheckedAfterAnUncleanStop();
    void damageFoundBehindTheShopRefusesWrites();
    void upgradeTakesACopyFirst();
    void firstStartOfTheDayTakesACopy();
    void backupsOnDemandAndFailedOnesAreTold();
    void rotationOverAHundredDays();
    void interruptedBackupLeavesNothingThatLooksGood();
    void restoreRoundTrip();
    void restoreRefusesAnUnusableCopy();
};

void DataStartupTest::damagedStartIsToldAndLeftAlone_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<int>("vfsMode"); // -1: the real file layer
    QTest::addColumn<DataFileProblem>("expected");

    QTest::newRow("random bytes") << Damage([](const QString &path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray noise(64 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char &byte : noise)
            byte = char(generator.bounded(256));
        file.write(noise);
    }) << -1 << DataFileProblem::NotADatabase;
    const auto truncatedTo = [](int percent) {
        return Damage(
            [percent](const QString &path) { QVERIFY(QFile::resize(path, QFileInfo(path).size() * percent / 100)); });
    };
    QTest::newRow("truncated at 10 %") << truncatedTo(10) << -1 << DataFileProblem::Damaged;
    QTest::newRow("truncated at 50 %") << truncatedTo(50) << -1 << DataFileProblem::Damaged;
    QTest::newRow("zeroed page in a table") << Damage([](const QString &path) {
        resetDatabaseConnection();
        const qint64 page = rootPageOf(QStringLiteral("customers"));
        closeDatabase();
        const qint64 size = pageSizeOf(path);
        overwrite(path, (page - 1) * size, QByteArray(int(size), '\0'));
    }) << -1 << DataFileProblem::Damaged;
    QTest::newRow("zero-byte file") << Damage([](const QString &path) { QVERIFY(QFile::resize(path, 0)); }) << -1
                                    << DataFileProblem::Empty;
    QTest::newRow("read-only file") << Damage() << int(FailingVfs::ReadOnlyFile) << DataFileProblem::ReadOnly;
    QTest::newRow("read-only folder") << Damage() << int(FailingVfs::ReadOnlyFolder) << DataFileProblem::ReadOnly;
    // The file's shape is behind, so a copy must come first, and there is no room for one.
    QTest::newRow("full disk before an upgrade") << Damage([](const QString &) {
        resetDatabaseConnection();
        executeNonQuery(QStringLiteral("PRAGMA user_version = 0"));
        checkpointDatabase();
        closeDatabase();
    }) << int(FailingVfs::DiskFull) << DataFileProblem::CopyFailed;
}

void DataStartupTest::damagedStartIsToldAndLeftAlone()
{
    QFETCH(Damage, damage);
    QFETCH(int, vfsMode);
    QFETCH(DataFileProblem, expected);

    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop();
    const QString path = scratch.filePath();
    if (damage)
        damage(path);
    const QByteArray before = digestOf(path);
    const QStringList filesBefore = filesBeside(path);

    {
        std::optional<FailingVfs> vfs;
        if (vfsMode >= 0)
            vfs.emplace(FailingVfs::Mode(vfsMode));
        DataStartup startup;
        QVERIFY(!startup.open());
        QCOMPARE(startup.verdict().problem, expected);
        QVERIFY(!startup.verdict().detail.isEmpty());
        // The data layer refuses the file from here on, reads included.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, executeQuery(QStringLiteral("SELECT 1")));
    }
    QCOMPARE(digestOf(path), before);
    QCOMPARE(filesBeside(path), filesBefore);
}

// With a real user's rights (not root), the system itself refuses: the same verdict as above.
void DataStartupTest::permissionsOfARealUser_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

void DataStartupTest::permissionsOfARealUser()
{
#ifdef Q_OS_WIN
    QSKIP("modes of POSIX files");
#else
    if (geteuid() == 0)
        QSKIP("root writes everywhere; the file layer above plays these cases");
    QFETCH(bool, folder);
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(20);
    const QString target = folder ? scratch.directory() : scratch.filePath();
    const QFile::Permissions previous = QFile::permissions(target);
    QFile::setPermissions(target, folder ? (QFile::ReadOwner | QFile::ExeOwner) : QFile::ReadOwner);
    const QByteArray before = digestOf(scratch.filePath());
    {
        DataStartup startup;
        QVERIFY(!startup.open());
        QCOMPARE(startup.verdict().problem, DataFileProblem::ReadOnly);
    }
    QFile::setPermissions(target, previous);
    QCOMPARE(digestOf(scratch.filePath()), before);
#endif
}

void DataStartupTest::fullDiskAtFirstStart()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    FailingVfs vfs(FailingVfs::DiskFull);
    DataStartup startup;
    QVERIFY(!startup.open());
    QCOMPARE(startup.verdict().problem, DataFileProblem::DiskFull);
}

void DataStartupTest::lockHeldElsewhereIsToldWithinSeconds()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(20);
    std::unique_ptr<SqliteConnection> other = SqliteConnection::open(scratch.filePath());
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));

    DataStartup::Options options;
    options.lockWaitMs = 300;
    DataStartup startup(options);
    int notices = 0;
    startup.setSlowWorkNotice([&notices] { ++notices; });
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!startup.open());
    QCOMPARE(notices, 1); // the window could say what it waits for
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(startup.verdict().problem, DataFileProblem::Locked);

    // Once the other program lets go, trying again opens the shop.
    other->execute(QStringLiteral("ROLLBACK"));
    QVERIFY(startup.open());
    QCOMPARE(customerCount(), 20);
}

void DataStartupTest::healthyFileOpensAndTurnsToWriteAheadLog()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(20);
    QVERIFY(QFile::setPermissions(scratch.filePath(), QFile::permissions(scratch.filePath()) | QFile::ReadOther));
    // A file an older program left in rollback-journal mode.
    {
        std::unique_ptr<SqliteConnection> old = SqliteConnection::open(scratch.filePath());
        old->select(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    DataStartup startup;
    QSignalSpy ready(&startup, &DataStartup::ready);
    int notices = 0;
    startup.setSlowWorkNotice([&notices] { ++notices; });
    QVERIFY(startup.open());
    QCOMPARE(notices, 0); // a quick open keeps the window's first paint for the shop
    QVERIFY(startup.verdict().ok());
    QVERIFY(!startup.isChecking());
    QCOMPARE(ready.size(), 1);
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA journal_mode")).first().first().toString(), QStringLiteral("wal"));
    addCustomers(1, QStringLiteral("New"));
    QCOMPARE(customerCount(), 21);
#ifndef Q_OS_WIN
    // An older version left the file readable by everyone; from now on only its owner reads it.
    for (const QString &file : QStringList{scratch.filePath(), scratch.filePath() + QStringLiteral("-wal")})
        QCOMPARE(QFile::permissions(file) & 0x0077, QFile::Permissions());
#endif
    startup.waitForWorkers();
}

void DataStartupTest::largeFileIsCheckedBehindTheShop()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(50);
    DataStartup::Options options;
    options.backgroundCheckFrom = 0; // every file counts as large
    options.dailyBackups = false;
    DataStartup startup(options);
    QSignalSpy ready(&startup, &DataStartup::ready);
    QVERIFY(startup.open());
    QVERIFY(startup.isChecking());
    // Reading goes on at once; a write waits for the check and then goes through.
    QCOMPARE(customerCount(), 50);
    addCustomers(1, QStringLiteral("Early"));
    QVERIFY(!startup.isChecking());
    QCOMPARE(customerCount(), 51);
    QVERIFY(ready.wait(5000));
    QVERIFY(startup.verdict().ok());
}

void DataStartupTest::wholeFileIsCheckedOnceADay()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(50);
    FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    QVERIFY(startChecksWholeFile(clock));
    // Later the same day only the quick look: the shop is ready at once, and writes go through.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(17, 30)));
    {
        DataStartup::Options options;
        options.backgroundCheckFrom = 0;
        options.dailyBackups = false;
        DataStartup startup(options, clock);
        QSignalSpy ready(&startup, &DataStartup::ready);
        QVERIFY(startup.open());
        QVERIFY(!startup.isChecking());
        QCOMPARE(ready.size(), 1);
        addCustomers(1, QStringLiteral("Evening"));
        QCOMPARE(customerCount(), 51);
    }
    // The next morning, and on a clock set back by a day, the whole file again.
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(8, 0)));
    QVERIFY(startChecksWholeFile(clock));
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
    QVERIFY(startChecksWholeFile(clock));
    QVERIFY(!startChecksWholeFile(clock));
}

void DataStartupTest::wholeFileIsCheckedAfterAnUncleanStop()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(50);
    FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    QVERIFY(startChecksWholeFile(clock));
    QVERIFY(!startChecksWholeFile(clock));

    // Another run of the program the same day stops without closing the file.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open-and-stay"), scratch.directory(), QStringLiteral("2026-12-15")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(10000));
    QVERIFY(child.readAll().startsWith("open"));
    child.kill();
    QVERIFY(child.waitForFinished());

    // The start after it checks the whole file, though one passed today; once that start has
    // stopped cleanly, the next one does not.
    QVERIFY(startChecksWholeFile(clock));
    QCOMPARE(customerCount(), 51);
    QVERIFY(!startChecksWholeFile(clock));
}

void DataStartupTest::damageFoundBehindTheShopRefusesWrites()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop();
    resetDatabaseConnection();
    const qint64 page = rootPageOf(QStringLiteral("customers"));
    closeDatabase();
    overwrite(scratch.filePath(), (page - 1) * pageSizeOf(scratch.filePath()),
              QByteArray(int(pageSizeOf(scratch.filePath())), '\0'));
    const QByteArray before = digestOf(scratch.filePath());

    DataStartup::Options options;
    options.backgroundCheckFrom = 0;
    DataStartup startup(options);
    QSignalSpy failed(&startup, &DataStartup::failed);
    QVERIFY(startup.open());
    // A write arriving before the answer waits for it and is refused.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Back yard')")));
    QVERIFY(failed.wait(5000));
    QCOMPARE(startup.verdict().problem, DataFileProblem::Damaged);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, executeQuery(QStringLiteral("SELECT 1")));
    startup.waitForWorkers();
    QCOMPARE(digestOf(scratch.filePath()), before);
}

void DataStartupTest::upgradeTakesACopyFirst()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(20);
    resetDatabaseConnection();
    executeNonQuery(QStringLiteral("PRAGMA user_version = 0"));
    closeDatabase();

    DataStartup::Options options;
    options.dailyBackups = false;
    {
        DataStartup startup(options);
        int notices = 0;
        startup.setSlowWorkNotice([&notices] { ++notices; });
        QVERIFY(startup.open());
        QCOMPARE(notices, 1);
        const QList<BackupCopy> copies = startup.backups().copies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().kind, BackupKind::PreUpgrade);
        QCOMPARE(executeQuery(QStringLiteral("PRAGMA user_version")).first().first().toInt(), currentSchemaVersion);
    }
    // The next start finds the file current: no second copy.
    DataStartup again(options);
    QVERIFY(again.open());
    QCOMPARE(again.backups().copies().size(), 1);
}

void DataStartupTest::firstStartOfTheDayTakesACopy()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(20);
    FixedClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    {
        DataStartup startup(clock);
        QSignalSpy taken(&startup, &DataStartup::backupTaken);
        QVERIFY(startup.open());
        QVERIFY(taken.wait(5000));
        const QList<BackupCopy> copies = startup.backups().copies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().kind, BackupKind::Daily);
        QCOMPARE(copies.first().path, taken.first().first().toString());
        QCOMPARE(copies.first().takenAt, QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
#ifndef Q_OS_WIN
        QCOMPARE(QFile::permissions(copies.first().path) & 0x0077, QFile::Permissions());
#endif
    }
    // Started again the same day: nothing new.
    clock.set(QDateTime(QDate(2026, 12, 15), QTime(17, 0)));
    DataStartup later(clock);
    QSignalSpy taken(&later, &DataStartup::backupTaken);
    QVERIFY(later.open());
    later.waitForWorkers();
    QCoreApplication::processEvents();
    QCOMPARE(taken.size(), 0);
    QCOMPARE(later.backups().copies().size(), 1);
}

void DataStartupTest::backupsOnDemandAndFailedOnesAreTold()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(20);
    // Something that is not a folder stands where the backups belong: the day's copy cannot be
    // made, which the shop is told about, and the shop opens all the same.
    const QString folder = QDir(scratch.directory()).filePath(QStringLiteral("backups"));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    DataStartup startup;
    QSignalSpy taken(&startup, &DataStartup::backupTaken);
    QSignalSpy failed(&startup, &DataStartup::backupFailed);
    QVERIFY(startup.open());
    QVERIFY(failed.wait(5000));
    const MessageText why = failed.first().first().value<MessageText>();
    QCOMPARE(why.key, QStringLiteral("backupFolderNotMade"));
    QCOMPARE(why.filled(),
             QStringLiteral("The backup folder %1 could not be created.").arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(customerCount(), 20);

    QVERIFY(QFile::remove(folder));
    QVERIFY(startup.backUpNow());
    QVERIFY(!startup.backUpNow()); // one copy at a time
    QVERIFY(taken.wait(5000));
    const QList<BackupCopy> copies = startup.backups().copies();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.first().kind, BackupKind::OnDemand);
    QCOMPARE(copies.first().path, taken.first().first().toString());
    std::unique_ptr<SqliteConnection> copy = SqliteConnection::open(copies.first().path);
    QCOMPARE(copy->select(QStringLiteral("SELECT count(*) FROM customers")).first().first().toInt(), 20);
}

void DataStartupTest::rotationOverAHundredDays()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(5);
    resetDatabaseConnection();
    FixedClock clock(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    DatabaseBackups backups(scratch.filePath(), clock);
    for (int day = 0; day < 100; ++day) {
        clock.set(QDateTime(QDate(2026, 1, 1).addDays(day), QTime(10, 0)));
        if (day == 0 || day == 49 || day == 94)
            backups.take(databaseConnection().handle(), BackupKind::PreUpgrade);
        if (day == 2)
            backups.take(databaseConnection().handle(), BackupKind::OnDemand);
        for (int start = 0; start < 2; ++start) { // two starts a day; only the first copies
            if (backups.dailyIsDue())
                backups.take(databaseConnection().handle(), BackupKind::Daily);
            backups.prune();
        }
    }
    // Day 100 is Friday 10 April: the seven days to it, and the newest copy of each of the four
    // weeks before this one (Sundays 5 April, 29, 22 and 15 March).
    QList<QDate> daily;
    QList<QDate> preUpgrade;
    QList<QDate> onDemand;
    for (const BackupCopy &copy : backups.copies()) {
        QList<QDate> &list = copy.kind == BackupKind::Daily        ? daily
                             : copy.kind == BackupKind::PreUpgrade ? preUpgrade
                                                                   : onDemand;
        list.prepend(copy.takenAt.date());
    }
    QList<QDate> expected = {QDate(2026, 3, 15), QDate(2026, 3, 22), QDate(2026, 3, 29)};
    for (int day = 4; day <= 10; ++day)
        expected.append(QDate(2026, 4, day));
    QCOMPARE(daily, expected);
    QCOMPARE(preUpgrade, (QList<QDate>{QDate(2026, 2, 19), QDate(2026, 4, 5)}));
    QCOMPARE(onDemand, QList<QDate>{QDate(2026, 1, 3)});
    QCOMPARE(backups.latest()->takenAt.date(), QDate(2026, 4, 10));
}

void DataStartupTest::interruptedBackupLeavesNothingThatLooksGood()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(3000); // enough pages for many steps
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--slow-backup"), scratch.filePath()});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(10000));
    QVERIFY(child.readAll().startsWith("step"));
    child.kill();
    QVERIFY(child.waitForFinished());

    DatabaseBackups backups(scratch.filePath());
    QVERIFY(backups.copies().isEmpty());
    QVERIFY(!backups.latest());
    QVERIFY(!QDir(backups.folder()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    // The next start clears the remains and copies in full.
    DataStartup startup;
    QSignalSpy taken(&startup, &DataStartup::backupTaken);
    QVERIFY(startup.open());
    QVERIFY(taken.wait(10000));
    QCOMPARE(QDir(backups.folder()).entryList({QStringLiteral("*.part*")}, QDir::Files), QStringList());
    QCOMPARE(backups.copies().size(), 1);
}

void DataStartupTest::restoreRoundTrip()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(10);
    DataStartup startup;
    QSignalSpy taken(&startup, &DataStartup::backupTaken);
    QVERIFY(startup.open());
    QVERIFY(taken.wait(5000));
    addCustomers(5, QStringLiteral("After the copy")); // these stay in the write-ahead log
    QVERIFY(QFileInfo(scratch.filePath() + QStringLiteral("-wal")).size() > 0);

    QVERIFY(startup.restoreLatest());
    QCOMPARE(customerCount(), 10);
    addCustomers(1, QStringLiteral("Saved after the restore"));
    QCOMPARE(customerCount(), 11);

    // The replaced file was kept as it was, its log included.
    const QList<BackupCopy> copies = startup.backups().copies();
    const auto kept = std::find_if(copies.begin(), copies.end(),
                                   [](const BackupCopy &copy) { return copy.kind == BackupKind::BeforeRestore; });
    QVERIFY(kept != copies.end());
    std::unique_ptr<SqliteConnection> old = SqliteConnection::open(kept->path);
    QCOMPARE(old->select(QStringLiteral("SELECT count(*) FROM customers")).first().first().toInt(), 15);
    // A copy kept before a restore is never offered as the one to restore.
    QCOMPARE(startup.backups().latest()->kind, BackupKind::Daily);
}

void DataStartupTest::restoreRefusesAnUnusableCopy()
{
    ScratchDatabase scratch(ScratchDatabase::Empty);
    writeShop(10);
    DatabaseBackups backups(scratch.filePath());
    QDir().mkpath(backups.folder());
    const QString fake = QDir(backups.folder()).filePath(QStringLiteral("stonewick-daily-20261214-090000.db"));
    QFile file(fake);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'z'));
    file.close();
    const QByteArray before = digestOf(scratch.filePath());

    QVERIFY_THROWS_EXCEPTION(OperationError, backups.restore(fake));
    QCOMPARE(digestOf(scratch.filePath()), before);
    QCOMPARE(backups.copies().size(), 1); // nothing kept aside: nothing was replaced
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--slow-backup") == 0) {
        QCoreApplication application(argc, argv);
        return slowBackupChild(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--open-and-stay") == 0) {
        QCoreApplication application(argc, argv);
        return openAndStayChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    TestEnvironment environment;
    QCoreApplication application(argc, argv);
    DataStartupTest test(environment);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DataStartup.moc"
