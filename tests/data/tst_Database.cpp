// The data layer: the shared connection, the query helpers, transactions, wiping business data
// and the Google connection record with its protected tokens.
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/ScratchDatabase.h"

#include "data/DatabaseError.h"
#include "data/GoogleTokens.h"
#include "data/SqliteConnection.h"
#include "data/TransactionGuard.h"
#include "main/SecretProtector.h"

#include <QElapsedTimer>

#include <chrono>
#include <future>
#include <thread>

namespace {

// SQLite cannot bind a table name as a parameter, so it is joined into the SQL and callers pass
// only fixed names. COUNT(*) returns one row even for an empty table, so first() always has a row
// to read.
qint64 countOf(const QString &table)
{
    return executeQuery(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
        .first()
        .value(QStringLiteral("n"))
        .toLongLong();
}

// Collects every log line written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // The lines are static and outlive each capture, so they are emptied before the handler
        // starts adding to them.
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts back the handler that was active before, so nested captures must end in reverse order
    // of creation, as locals do.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QString text() const { return s_lines.join(QLatin1Char('\n')); }

private:
    // Qt takes a plain function pointer as handler, so this must be static, and so must the list
    // it fills. Messages are not passed on to the previous handler while the capture lives.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines.append(message); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// Both tokens contain "token-value", so one search finds a leak of either. userPicture stays unset
// to test an absent value, and autoBackupEnabled is false because a missing stored value reads as
// true, so only a really stored false comes back as false.
GoogleTokens connectedAccount()
{
    GoogleTokens tokens;
    tokens.isConnected = true;
    tokens.accessToken = QStringLiteral("ya29.access-token-value");
    tokens.refreshToken = QStringLiteral("1//refresh-token-value");
    // Too large for 32 bits, so a narrowed column or conversion would show up in the round trip.
    tokens.tokenExpiresAt = 1797000000000;
    tokens.userEmail = QStringLiteral("owner@example.com");
    tokens.userName = QStringLiteral("Shop Owner");
    tokens.autoBackupEnabled = false;
    tokens.lastBackupDate = QStringLiteral("2026-12-14T10:00:00.000Z");
    tokens.lastBackupStatus = QStringLiteral("success");
    return tokens;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. A failed check returns from its slot at once,
// so cleanup that must happen belongs in destructors or before the check.
class DatabaseTest : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseTest(TestEnvironment &) {}

private Q_SLOTS:
    void unloadedDatabaseIsNamedInTheError();
    void databaseIsLoadedOnceForManyCalls();
    void failedOpenIsNotRetriedUntilReset();
    void valuesRoundTripWithTheirTypes_data();
    void valuesRoundTripWithTheirTypes();
    void queryRunsStatementsWithoutRows();
    void insertIdComesFromThatInsert();
    void duplicateNamesAreRecognisable();
    void transactionIsAllOrNothing();
    void explicitRollbackLeavesNoRows();
    void guardsNestAsSavepoints();
    void clearingWipesBusinessRowsAndKeepsCounters();
    void clearingFailureWipesNothing();
    void checkpointEmptiesTheLogAndNeverFails();
    void everyConnectionWaitsForTheDisk();
    void transactionTakesTheWriteLockAtOnce();
    void writerWaitsForAnotherWriter();
    void tokensRoundTripProtected();
    void tokenStoredFormsRead_data();
    void tokenStoredFormsRead();
    void savingTokensCreatesMissingSettingsRow();
    void loadingTokensWithoutGoogleColumnsGivesNone();
    void tokensAndValuesAreNeverLogged();
};

void DatabaseTest::unloadedDatabaseIsNamedInTheError()
{
    ScratchDatabase database;
    DatabaseBridge &bridge = databaseBridge();
    // Execute, select and close must all refuse an unknown name with this same text, which repeats
    // the name they were given.
    const QString expected = QStringLiteral("database sqlite:other.db not loaded");
    QCOMPARE(errorOf([&] { bridge.execute(QStringLiteral("sqlite:other.db"), QStringLiteral("SELECT 1")); }), expected);
    QCOMPARE(errorOf([&] { bridge.select(QStringLiteral("sqlite:other.db"), QStringLiteral("SELECT 1")); }), expected);
    QCOMPARE(errorOf([&] { bridge.close(QStringLiteral("sqlite:other.db")); }), expected);

    // Closing without a name closes every database; then the shared one is "not loaded" too.
    QVERIFY(bridge.close());
    // Asks the bridge directly, because executeQuery can open the shared database on demand and
    // could hide that it was closed.
    QCOMPARE(errorOf([&] { bridge.select(QStringLiteral("sqlite:stonewick.db"), QStringLiteral("SELECT 1")); }),
             QStringLiteral("database sqlite:stonewick.db not loaded"));
}

void DatabaseTest::databaseIsLoadedOnceForManyCalls()
{
    QTemporaryDir directory;
    // None of these three directory levels exists. SQLite creates a missing file but not missing
    // directories, so opening has to create the path first.
    const QString nested = directory.path() + QStringLiteral("/not/yet/there");
    configureDatabaseDirectory(nested);
    for (int call = 0; call < 20; ++call)
        executeQuery(QStringLiteral("SELECT 1"));
    // Twenty queries cost one load. The exact 1 also needs the count to start afresh with the new
    // directory, since earlier tests loaded databases too.
    QCOMPARE(databaseBridge().loadCount(), 1);
    QVERIFY(QFile::exists(nested + QStringLiteral("/stonewick.db")));
    // Moves the shared setting off the temporary directory, which is deleted when this function
    // returns.
    configureDatabaseDirectory(QString());
}

void DatabaseTest::failedOpenIsNotRetriedUntilReset()
{
    ScratchDatabase database(ScratchDatabase::Empty);
    // The bad file must be in place before the first access, because the database is only opened
    // when something asks for it.
    database.writeNonDatabaseFile();

    const QString first = errorOf([] { getDatabase(); });
    QVERIFY(!first.isEmpty());
    // With the bad file removed a new attempt would succeed, so getting the old error again shows
    // that no attempt was made.
    QVERIFY(QFile::remove(database.filePath()));
    // The cause is gone, but the failure stands until the connection is reset.
    QCOMPARE(errorOf([] { executeQuery(QStringLiteral("SELECT 1")); }), first);
    // The failed attempt counts as a load, and the second call added none.
    QCOMPARE(databaseBridge().loadCount(), 1);

    resetDatabaseConnection();
    QCOMPARE(executeQuery(QStringLiteral("SELECT 1 AS one")).first().value(QStringLiteral("one")).toInt(), 1);
    // The reset allows one more load but does not set the count back: one failed attempt plus one
    // successful one gives 2.
    QCOMPARE(databaseBridge().loadCount(), 2);
}

void DatabaseTest::valuesRoundTripWithTheirTypes_data()
{
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<int>("expectedType");

    // An invalid QVariant is bound as NULL and must come back invalid, not as an empty string or
    // 0.
    QTest::newRow("null") << QVariant() << QVariant() << int(QMetaType::UnknownType);
    // Bound as a 32-bit int but read back as 64-bit, the one integer type results use.
    QTest::newRow("integer") << QVariant(42) << QVariant::fromValue<qint64>(42) << int(QMetaType::LongLong);
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would return
    // 9007199254740992.
    QTest::newRow("large integer") << QVariant::fromValue<qint64>(9007199254740993LL)
                                   << QVariant::fromValue<qint64>(9007199254740993LL) << int(QMetaType::LongLong);
    // SQLite has no boolean type, so true is stored and read as the integer 1.
    QTest::newRow("flag true as 1") << QVariant(true) << QVariant::fromValue<qint64>(1) << int(QMetaType::LongLong);
    QTest::newRow("real, unrounded") << QVariant(1234.5678901234) << QVariant(1234.5678901234)
                                     << int(QMetaType::Double);
    QTest::newRow("text with Gujarati") << QVariant(QStringLiteral("ટાઇલ્સ")) << QVariant(QStringLiteral("ટાઇલ્સ"))
                                        << int(QMetaType::QString);
    // The explicit length is needed because the data starts with a zero byte; without it
    // QByteArray would stop there and be empty.
    QTest::newRow("blob") << QVariant(QByteArray("\x00\x01\xff", 3)) << QVariant(QByteArray("\x00\x01\xff", 3))
                          << int(QMetaType::QByteArray);
}

void DatabaseTest::valuesRoundTripWithTheirTypes()
{
    QFETCH(QVariant, bound);
    QFETCH(QVariant, expected);
    QFETCH(int, expectedType);
    ScratchDatabase database;
    // The column has no declared type, so SQLite stores each value as bound. A TEXT column, for
    // example, would turn 42 into '42' and spoil the type check.
    executeNonQuery(QStringLiteral("CREATE TABLE probe (value)"));
    executeNonQuery(QStringLiteral("INSERT INTO probe (value) VALUES (?)"), {bound});
    const QVariant value =
        executeQuery(QStringLiteral("SELECT value FROM probe")).first().value(QStringLiteral("value"));
    // Checked apart from the value because QVariant treats equal numbers of different types as
    // equal, so an int 42 would pass the comparison below.
    QCOMPARE(value.typeId(), expectedType);
    QCOMPARE(value, expected);
}

void DatabaseTest::queryRunsStatementsWithoutRows()
{
    ScratchDatabase database;
    // A statement that yields no rows must still be run to its end by the query helper; the next
    // query proves that the update took effect.
    const DatabaseRows result = executeQuery(QStringLiteral("UPDATE company_settings SET name = ? WHERE id = 1"),
                                             {QStringLiteral("Shree Marble")});
    QVERIFY(result.isEmpty());
    // Result rows are keyed by the alias, so the value is found under "shop" and not under "name".
    QCOMPARE(executeQuery(QStringLiteral("SELECT name AS shop FROM company_settings"))
                 .first()
                 .value(QStringLiteral("shop"))
                 .toString(),
             QStringLiteral("Shree Marble"));
    // A wrong number of values is refused with both counts named: one value was given and SELECT 1
    // has no placeholders.
    QCOMPARE(errorOf([] { executeQuery(QStringLiteral("SELECT 1"), {1}); }),
             QStringLiteral("1 values given for a statement with 0 parameters"));
}

void DatabaseTest::insertIdComesFromThatInsert()
{
    ScratchDatabase database;
    const ExecuteResult first = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')"));
    // Another insert into another table in between does not change what the first one returned.
    executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Ramesh')"));
    const ExecuteResult second = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Back yard')"));
    QCOMPARE(first.rowsAffected, 1);
    // Looks the row up by the returned id instead of expecting a fixed number, so the test does
    // not depend on where numbering starts.
    QCOMPARE(executeQuery(QStringLiteral("SELECT name FROM godowns WHERE id = ?"), {first.lastInsertId})
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("Main"));
    QCOMPARE(executeQuery(QStringLiteral("SELECT name FROM godowns WHERE id = ?"), {second.lastInsertId})
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("Back yard"));
    // Without a WHERE clause the update touches both godowns, so the count covers every changed
    // row.
    QCOMPARE(executeNonQuery(QStringLiteral("UPDATE godowns SET location = 'Ring road'")).rowsAffected, 2);
}

void DatabaseTest::duplicateNamesAreRecognisable()
{
    ScratchDatabase database;
    // The first company is inactive, which shows that an inactive row still reserves its name.
    executeNonQuery(QStringLiteral("INSERT INTO companies (name, active) VALUES ('Kavira', 0)"));
    try {
        executeNonQuery(QStringLiteral("INSERT INTO companies (name) VALUES ('Kavira')"));
        QFAIL("a duplicate name was accepted");
    } catch (const DatabaseError &error) {
        QVERIFY(error.message().contains(QLatin1String("UNIQUE constraint failed")));
        // The extended code tells the kinds of constraint failure apart; the primary code is the
        // same for all of them.
        QCOMPARE(error.extendedCode(), DatabaseError::uniqueConstraintCode);
        QVERIFY(error.isUniqueViolation());
    }
    try {
        // SQLite lets a unique column hold several NULLs, so this failure comes from the NOT NULL
        // rule. It is a constraint failure as well, yet must not be reported as a duplicate.
        executeNonQuery(QStringLiteral("INSERT INTO companies (name) VALUES (NULL)"));
        QFAIL("a missing name was accepted");
    } catch (const DatabaseError &error) {
        QVERIFY(!error.isUniqueViolation());
    }
}

void DatabaseTest::transactionIsAllOrNothing()
{
    ScratchDatabase database;
    executeNonQuery(QStringLiteral("INSERT INTO companies (name) VALUES ('Sonara')"));
    const QString error = errorOf([] {
        // The first insert succeeds and the second hits the existing 'Sonara', so there is
        // finished work to undo.
        executeTransaction({
            {QStringLiteral("INSERT INTO companies (name) VALUES (?)"), {QStringLiteral("Orinda")}},
            {QStringLiteral("INSERT INTO companies (name) VALUES (?)"), {QStringLiteral("Sonara")}},
        });
    });
    QVERIFY(error.contains(QLatin1String("UNIQUE constraint failed")));
    // Only the original 'Sonara' is left; a count of 2 would mean 'Orinda' survived the failure.
    QCOMPARE(countOf(QStringLiteral("companies")), 1);

    // Inserting 'Orinda' again also confirms the rollback, since a leftover row would make this
    // fail as a duplicate.
    executeTransaction({
        {QStringLiteral("INSERT INTO companies (name) VALUES (?)"), {QStringLiteral("Orinda")}},
        {QStringLiteral("UPDATE companies SET active = 0 WHERE name = ?"), {QStringLiteral("Sonara")}},
    });
    QCOMPARE(countOf(QStringLiteral("companies")), 2);
    QVERIFY(!databaseConnection().inTransaction());
}

void DatabaseTest::explicitRollbackLeavesNoRows()
{
    ScratchDatabase database;
    DatabaseBridge &bridge = databaseBridge();
    // Opens the shared database and returns the name the bridge knows it by; the bridge refuses
    // names that are not loaded.
    const QString db = getDatabase();
    // A transaction belongs to one connection, so these separate calls only work together if the
    // bridge sends them all through the same one.
    bridge.execute(db, QStringLiteral("BEGIN TRANSACTION"));
    bridge.execute(db, QStringLiteral("INSERT INTO godowns (name) VALUES ('A')"));
    bridge.execute(db, QStringLiteral("INSERT INTO godowns (name) VALUES ('B')"));
    bridge.execute(db, QStringLiteral("ROLLBACK"));
    QCOMPARE(countOf(QStringLiteral("godowns")), 0);
}

void DatabaseTest::guardsNestAsSavepoints()
{
    ScratchDatabase database;
    {
        TransactionGuard outer;
        executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Outer')"));
        {
            // SQLite does not allow BEGIN inside a transaction, so a guard created while another
            // is active has to use a savepoint.
            TransactionGuard inner;
            executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Inner, undone')"));
        } // not committed: only the inner work goes
        {
            TransactionGuard inner;
            executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Inner, kept')"));
            inner.commit();
        }
        // 'Outer' and 'Inner, kept' are counted before the outer commit, because a connection sees
        // its own uncommitted rows.
        QCOMPARE(countOf(QStringLiteral("godowns")), 2);
        outer.commit();
    }
    QCOMPARE(countOf(QStringLiteral("godowns")), 2);

    // An exception inside the outer scope undoes everything, committed inner work included.
    try {
        TransactionGuard outer;
        executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Lost')"));
        TransactionGuard inner;
        executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Also lost')"));
        // Committing the inner guard only merges its work into the outer transaction; nothing is
        // final until the outer guard commits.
        inner.commit();
        // 'Outer' was kept by the first block, so this throws and skips the commit below. The
        // outer guard is then destroyed uncommitted and rolls back.
        executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Outer')")); // duplicate
        outer.commit();
    } catch (const DatabaseError &) {}
    // Still the two rows from before; had the block gone through, there would be five.
    QCOMPARE(countOf(QStringLiteral("godowns")), 2);
    QVERIFY(!databaseConnection().inTransaction());
}

void DatabaseTest::clearingWipesBusinessRowsAndKeepsCounters()
{
    ScratchDatabase database;
    executeNonQuery(QStringLiteral("INSERT INTO companies (id, name) VALUES (5, 'Kavira')"));
    executeNonQuery(QStringLiteral("INSERT INTO godowns (id, name) VALUES (2, 'Main')"));
    // The rows refer to each other: product 7 to company 5, the stock to product 7 and godown 2,
    // the sale to customer 31. Wiping has to cope with these references.
    executeNonQuery(QStringLiteral("INSERT INTO products (id, design_no, company_id) VALUES (7, 'D-7', 5)"));
    executeNonQuery(QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (7, 2, 10)"));
    // The high id moves the customer counter to 31, which the last part of this test relies on.
    executeNonQuery(QStringLiteral("INSERT INTO customers (id, name) VALUES (31, 'Ramesh')"));
    executeNonQuery(
        QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, total) VALUES (3, '1', 31, 500)"));
    executeNonQuery(QStringLiteral(
        "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, total) VALUES (3, 7, 1, 500, 500)"));
    // One additional rate and two changed defaults show that clearing restores the starting
    // values, not merely that it leaves them alone.
    executeNonQuery(QStringLiteral("INSERT INTO gst_rates (name, rate) VALUES ('GST 28%', 28)"));
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Tiles'"));
    executeNonQuery(QStringLiteral("UPDATE product_categories SET active = 0 WHERE id = 4"));
    saveGoogleTokens(connectedAccount());
    // A table an older file lacks is skipped, not a failure.
    executeNonQuery(QStringLiteral("DROP TABLE quotation_items"));

    clearAllBusinessData();

    for (const char *table : {"companies", "godowns", "products", "stock", "customers", "sales", "sale_items"})
        QVERIFY2(countOf(QLatin1String(table)) == 0, table);
    // Compares the whole result, so it also proves that there is exactly one settings row and that
    // its id is 1.
    QCOMPARE(executeQuery(QStringLiteral("SELECT id, name FROM company_settings")),
             (DatabaseRows{{{QStringLiteral("id"), 1}, {QStringLiteral("name"), QStringLiteral("My Business")}}}));
    QCOMPARE(
        executeQuery(QStringLiteral("SELECT COUNT(*) FROM gst_rates WHERE is_default = 1")).first().first().toInt(), 4);
    // Four default rates and four rates in all means the added 'GST 28%' is gone.
    QCOMPARE(countOf(QStringLiteral("gst_rates")), 4);
    // Four active categories include number 4, which was switched off above.
    QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(*) FROM product_categories WHERE active = 1"))
                 .first()
                 .first()
                 .toInt(),
             4);
    QVERIFY(!loadGoogleTokens()->isConnected);
    QVERIFY(!loadGoogleTokens()->refreshToken);
    // The table dropped before clearing exists again afterwards.
    QVERIFY(ScratchDatabase::tableNames().contains(QStringLiteral("quotation_items")));

    const qint64 customerId =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Suresh')")).lastInsertId;
    // An emptied table whose counter was lost would start again at 1. A kept counter gives a
    // number above 31, so a new customer never takes the id of a wiped one.
    QVERIFY(customerId > 31);
    // Foreign key checking is a setting of the connection, so it must be on again for whatever
    // uses the shared connection next.
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA foreign_keys")).first().first().toInt(), 1);
}

void DatabaseTest::clearingFailureWipesNothing()
{
    ScratchDatabase database;
    executeNonQuery(QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'Ramesh')"));
    executeNonQuery(
        QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, total) VALUES (1, '1', 1, 500)"));
    executeNonQuery(QStringLiteral("INSERT INTO godowns (id, name) VALUES (1, 'Main')"));
    // The trigger fires once for each deleted row, so the customer inserted above is needed to
    // make clearing fail.
    executeNonQuery(QStringLiteral(
        "CREATE TRIGGER keep_customers BEFORE DELETE ON customers BEGIN SELECT RAISE(ABORT, 'customers are kept'); END"));

    const QString error = errorOf([] { clearAllBusinessData(); });
    QVERIFY2(error.contains(QLatin1String("customers are kept")), qPrintable(error));
    // Tables wiped before the failing one are back too.
    QCOMPARE(countOf(QStringLiteral("sales")), 1);
    QCOMPARE(countOf(QStringLiteral("godowns")), 1);
    QCOMPARE(countOf(QStringLiteral("customers")), 1);
    // The failing path must leave foreign key checking on too, just like the successful one.
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA foreign_keys")).first().first().toInt(), 1);
    QVERIFY(!databaseConnection().inTransaction());
}

void DatabaseTest::checkpointEmptiesTheLogAndNeverFails()
{
    {
        ScratchDatabase database;
        executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')"));
        const QString log = database.filePath() + QStringLiteral("-wal");
        // Without this check an empty log after the checkpoint would prove nothing.
        QVERIFY(QFileInfo(log).size() > 0);
        checkpointDatabase();
        // The log file must really shrink to zero bytes; a plain checkpoint copies the pages but
        // leaves the file at its size.
        QCOMPARE(QFileInfo(log).size(), 0);
    }
    {
        ScratchDatabase database;
        // Leaves write-ahead logging, so there is no log to empty, and the checkpoint must still
        // return without an error.
        executeQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
        checkpointDatabase();
        // The connection still works after the checkpoint that had nothing to do.
        QCOMPARE(countOf(QStringLiteral("company_settings")), 1);
    }
}

void DatabaseTest::everyConnectionWaitsForTheDisk()
{
    // New and existing files alike, whatever SQLite's build would default to.
    ScratchDatabase database;
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA synchronous")).first().first().toInt(), 2); // FULL
    QCOMPARE(executeQuery(QStringLiteral("PRAGMA journal_mode")).first().first().toString(), QStringLiteral("wal"));
    // The WAL mode is stored in the database file, but the synchronous level is not, so each
    // connection has to set it for itself when it opens.
    const std::unique_ptr<SqliteConnection> again = SqliteConnection::open(database.filePath());
    QCOMPARE(again->select(QStringLiteral("PRAGMA synchronous")).first().first().toInt(), 2);
    QCOMPARE(again->select(QStringLiteral("PRAGMA journal_mode")).first().first().toString(), QStringLiteral("wal"));
}

void DatabaseTest::transactionTakesTheWriteLockAtOnce()
{
    ScratchDatabase database;
    const std::unique_ptr<SqliteConnection> other = SqliteConnection::open(database.filePath());
    // With no waiting time a refusal comes at once. Waiting would be pointless, since this same
    // thread holds the lock.
    other->execute(QStringLiteral("PRAGMA busy_timeout = 0"));
    {
        // Before its first write, the transaction already keeps every other writer out, so it
        // can never be refused halfway through.
        TransactionGuard transaction;
        // Stays 0 if the second writer is let in, which then fails the comparison below.
        int code = 0;
        try {
            other->execute(QStringLiteral("BEGIN IMMEDIATE"));
        } catch (const DatabaseError &error) {
            // The low byte of an extended code is the primary code, so variants of busy match as
            // well: 517 & 0xff is 5.
            code = error.extendedCode() & 0xff;
        }
        QCOMPARE(code, 5); // SQLITE_BUSY
        transaction.commit();
    }
    // The same statement succeeds once the guard has committed, so the lock was what stopped it.
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    other->execute(QStringLiteral("ROLLBACK"));
}

void DatabaseTest::writerWaitsForAnotherWriter()
{
    ScratchDatabase database;
    countOf(QStringLiteral("godowns")); // the shared connection is open before the other writer
    std::promise<void> locked;
    // The path is copied into the thread. The promise is only referenced, which is valid because
    // the thread is joined before this function ends.
    std::thread writer([path = database.filePath(), &locked] {
        const std::unique_ptr<SqliteConnection> other = SqliteConnection::open(path);
        other->execute(QStringLiteral("BEGIN IMMEDIATE"));
        other->execute(QStringLiteral("INSERT INTO godowns (name) VALUES ('Yard')"));
        // Signalled only after the write lock is held, so the main thread is sure to meet a locked
        // database.
        locked.set_value();
        // Must stay shorter than the time a connection waits for a lock, or the waiting
        // transaction would give up.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->execute(QStringLiteral("COMMIT"));
    });
    locked.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    // Reads first, as a store does, then writes: it waits for the other writer instead of failing.
    const QString error = errorOf([] {
        // The wait happens here, because the guard takes the write lock at the start. If it began
        // with only a read, the other commit would make its snapshot stale, and SQLite would
        // refuse the later write without waiting.
        TransactionGuard transaction;
        countOf(QStringLiteral("godowns"));
        executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')"));
        transaction.commit();
    });
    // Joined before any check, because a failing check returns and destroying a thread that is
    // still joinable ends the program.
    writer.join();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(waited.elapsed() >= 200, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(countOf(QStringLiteral("godowns")), 2);
}

void DatabaseTest::tokensRoundTripProtected()
{
    ScratchDatabase database;
    const GoogleTokens saved = connectedAccount();
    saveGoogleTokens(saved);

    // Reads the raw columns past loadGoogleTokens, which would return the tokens already
    // unprotected.
    const DatabaseRow stored = ScratchDatabase::rows(QStringLiteral("app_settings")).first();
    for (const char *column : {"google_access_token", "google_refresh_token"}) {
        const QString text = stored.value(QLatin1String(column)).toString();
        QVERIFY2(SecretProtector::isProtectedForm(text), column);
        QVERIFY(!text.contains(QLatin1String("token-value")));
    }

    const std::optional<GoogleTokens> loaded = loadGoogleTokens();
    QVERIFY(loaded);
    QCOMPARE(loaded->isConnected, true);
    QCOMPARE(loaded->accessToken, saved.accessToken);
    QCOMPARE(loaded->refreshToken, saved.refreshToken);
    QCOMPARE(loaded->tokenExpiresAt, saved.tokenExpiresAt);
    QCOMPARE(loaded->userEmail, saved.userEmail);
    QCOMPARE(loaded->userName, saved.userName);
    // A picture that was never set must come back as absent, not as empty text.
    QCOMPARE(loaded->userPicture, std::optional<QString>());
    QCOMPARE(loaded->autoBackupEnabled, false);
    QCOMPARE(loaded->lastBackupDate, saved.lastBackupDate);
    QCOMPARE(loaded->lastBackupStatus.toString(), QStringLiteral("success"));

    // Disconnecting clears the tokens to null, not to protected empty text.
    saveGoogleTokens(GoogleTokens{});
    const DatabaseRow cleared = ScratchDatabase::rows(QStringLiteral("app_settings")).first();
    QVERIFY(cleared.value(QStringLiteral("google_access_token")).isNull());
    QCOMPARE(loadGoogleTokens()->isConnected, false);
}

void DatabaseTest::tokenStoredFormsRead_data()
{
    QTest::addColumn<QVariant>("storedToken");
    QTest::addColumn<QVariant>("connected");
    QTest::addColumn<QVariant>("autoBackup");
    QTest::addColumn<std::optional<QString>>("expectedToken");
    QTest::addColumn<bool>("expectedConnected");
    QTest::addColumn<bool>("expectedAutoBackup");

    // Text without a protection prefix is returned as it stands, so connections saved before
    // protection keep working.
    QTest::newRow("plain token of an older file")
        << QVariant(QStringLiteral("ya29.plain")) << QVariant(1) << QVariant(1)
        << std::optional<QString>(QStringLiteral("ya29.plain")) << true << true;
    // A token that cannot be unprotected here reads as absent, while the stored connected flag is
    // still reported as true.
    QTest::newRow("protected on another machine")
        << QVariant(QStringLiteral("dpapi:v1:AQAAANCMnd8BFdERjHoAwE")) << QVariant(1) << QVariant(0)
        << std::optional<QString>() << true << false;
    // The '*' is not a base64 character, so decoding fails and no token is returned. The NULL auto
    // backup flag reads as true.
    QTest::newRow("damaged protected value") << QVariant(QStringLiteral("sodium:v1:not*base64")) << QVariant(0)
                                             << QVariant() << std::optional<QString>() << false << true;
    // The two flags are read differently: connected is true only for 1, so 2 gives false, while
    // auto backup is false for 0 and true for NULL, 1 and 5.
    QTest::newRow("connected only when exactly 1")
        << QVariant() << QVariant(2) << QVariant(5) << std::optional<QString>() << false << true;
}

void DatabaseTest::tokenStoredFormsRead()
{
    QFETCH(QVariant, storedToken);
    QFETCH(QVariant, connected);
    QFETCH(QVariant, autoBackup);
    QFETCH(std::optional<QString>, expectedToken);
    QFETCH(bool, expectedConnected);
    QFETCH(bool, expectedAutoBackup);
    ScratchDatabase database;
    // Writes the columns directly, because saveGoogleTokens would protect the token and could not
    // produce these stored forms.
    executeNonQuery(
        QStringLiteral(
            "UPDATE app_settings SET google_access_token = ?, google_is_connected = ?, google_auto_backup = ?"),
        {storedToken, connected, autoBackup});
    const std::optional<GoogleTokens> loaded = loadGoogleTokens();
    // A token that cannot be read still leaves a usable record; only the token itself is missing.
    QVERIFY(loaded);
    QCOMPARE(loaded->accessToken, expectedToken);
    QCOMPARE(loaded->isConnected, expectedConnected);
    QCOMPARE(loaded->autoBackupEnabled, expectedAutoBackup);
}

void DatabaseTest::savingTokensCreatesMissingSettingsRow()
{
    ScratchDatabase database;
    // With the settings row gone, an UPDATE alone would change nothing and lose the tokens
    // silently, so saving has to insert the row.
    executeNonQuery(QStringLiteral("DELETE FROM app_settings"));
    QVERIFY(!loadGoogleTokens());
    saveGoogleTokens(connectedAccount());
    const std::optional<GoogleTokens> loaded = loadGoogleTokens();
    QVERIFY(loaded);
    QCOMPARE(loaded->refreshToken, connectedAccount().refreshToken);
}

void DatabaseTest::loadingTokensWithoutGoogleColumnsGivesNone()
{
    // Starts without the usual tables, so app_settings can be created here in a shape that has no
    // Google columns.
    ScratchDatabase database(ScratchDatabase::Empty);
    executeNonQuery(QStringLiteral("CREATE TABLE app_settings (id INTEGER PRIMARY KEY CHECK (id = 1), theme TEXT)"));
    executeNonQuery(QStringLiteral("INSERT INTO app_settings (id) VALUES (1)"));
    // The row exists, so the missing result is due to the missing columns and not to an empty
    // table.
    QVERIFY(!loadGoogleTokens());
    executeNonQuery(QStringLiteral("DROP TABLE app_settings"));
    QVERIFY(!loadGoogleTokens()); // a failing read gives none, never an error
}

void DatabaseTest::tokensAndValuesAreNeverLogged()
{
    ScratchDatabase database;
    // Declared after the database and therefore destroyed before it, so the earlier message
    // handler is back before the database is taken down.
    LogCapture capture;
    saveGoogleTokens(connectedAccount());
    loadGoogleTokens();
    // Makes the next save fail while it holds real tokens, since an error path is where bound
    // values could easily end up in the log.
    executeNonQuery(QStringLiteral("DROP TABLE app_settings"));
    QVERIFY(!errorOf([] { saveGoogleTokens(connectedAccount()); }).isEmpty());
    QVERIFY(!capture.text().contains(QLatin1String("token-value")));
    // The address is an ordinary value and not a secret, which shows that the rule covers
    // everything bound to a statement.
    QVERIFY(!capture.text().contains(QLatin1String("owner@example.com")));
}

STONEWICK_TEST_MAIN(DatabaseTest)
#include "tst_Database.moc"
