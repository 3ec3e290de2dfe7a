// An open SQLite database file: RAII ownership of the handle and a cache of prepared statements.
#include "data/SqliteConnection.h"

#include "data/DatabaseError.h"
#include "data/NaturalCollation.h"

#include <QFileInfo>

#include <optional>

#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMilliseconds = 5000;
constexpr qsizetype statementCacheLimit = 256;

} // namespace

// Hands out a prepared statement for one run and puts it back, reset, when the run ends — also
// when the run throws. A statement already running (a nested call with the same text) gets a
// one-off copy instead of the cached one.
class SqliteConnection::Lease
{
public:
    Lease(SqliteConnection &connection, const QString &sql)
    {
        sqlite3_stmt *oneOff = nullptr;
        m_cached = connection.acquire(sql, &oneOff);
        m_raw = m_cached ? m_cached->statement : oneOff;
        if (connection.m_writeGate && !sqlite3_stmt_readonly(m_raw)) {
            try {
                connection.m_writeGate();
            } catch (...) {
                release();
                throw;
            }
        }
        m_statement.emplace(connection.m_database, m_raw);
    }
    ~Lease()
    {
        if (m_statement)
            m_statement->reset();
        release();
    }
    SqliteStatement &statement() { return *m_statement; }

private:
    void release()
    {
        if (m_cached)
            m_cached->inUse = false;
        else
            sqlite3_finalize(m_raw);
    }

    CachedStatement *m_cached = nullptr;
    sqlite3_stmt *m_raw = nullptr;
    std::optional<SqliteStatement> m_statement;
};

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &path)
{
    const bool isNewFile = !QFileInfo::exists(path) || QFileInfo(path).size() == 0;
    sqlite3 *database = nullptr;
    const int result =
        sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        const QString message =
            database ? QString::fromUtf8(sqlite3_errmsg(database)) : QString::fromUtf8(sqlite3_errstr(result));
        const int code = database ? sqlite3_extended_errcode(database) : result;
        sqlite3_close_v2(database);
        throw DatabaseError(message, code);
    }
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);

    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(database, path));
    connection->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // A bill the user was told is saved must survive a power cut: every commit waits for the disk.
    // Set here rather than left to the default SQLite was built with, which another build may lower.
    connection->execute(QStringLiteral("PRAGMA synchronous = FULL"));
    // Years of invoices make indexes of tens of megabytes that the lists walk on every keystroke:
    // kept in SQLite's own cache (64 MiB, where the default is 2) they are not copied again from
    // the system for each walk.
    connection->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    // Pages are read straight from the system's file cache rather than copied into SQLite's own
    // first: the first screens after a start read thousands of them. Beyond the first GiB of a
    // file SQLite reads as before.
    connection->select(QStringLiteral("PRAGMA mmap_size = 1073741824"));
    if (NaturalCollation::addTo(database) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(database)), sqlite3_extended_errcode(database));
    // SQLite opens lazily: reading the catalogue here makes a file that is not a database fail the
    // open itself rather than some later statement.
    connection->select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (isNewFile)
        connection->select(QStringLiteral("PRAGMA journal_mode = WAL"));
    return connection;
}

SqliteConnection::SqliteConnection(sqlite3 *database, QString path) : m_database(database), m_path(std::move(path)) {}

SqliteConnection::~SqliteConnection()
{
    for (const CachedStatement &cached : std::as_const(m_statements))
        sqlite3_finalize(cached.statement);
    sqlite3_close_v2(m_database);
}

SqliteConnection::CachedStatement *SqliteConnection::acquire(const QString &sql, sqlite3_stmt **oneOff)
{
    auto found = m_statements.find(sql);
    if (found != m_statements.end() && !found->inUse) {
        found->inUse = true;
        return &found.value();
    }

    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const int result = sqlite3_prepare_v3(m_database, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                          &statement, nullptr);
    if (result != SQLITE_OK) {
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_database)), sqlite3_extended_errcode(m_database));
    }
    if (!statement) // only blanks or a comment: nothing to run
        throw DatabaseError(QStringLiteral("empty statement"));

    if (found != m_statements.end()) {
        *oneOff = statement;
        return nullptr;
    }
    if (m_statements.size() >= statementCacheLimit) {
        for (auto it = m_statements.begin(); it != m_statements.end();) {
            if (it->inUse) {
                ++it;
            } else {
                sqlite3_finalize(it->statement);
                it = m_statements.erase(it);
            }
        }
    }
    CachedStatement &cached = m_statements[sql];
    cached.statement = statement;
    cached.inUse = true;
    return &cached;
}

ExecuteResult SqliteConnection::execute(const QString &sql, const QVariantList &values)
{
    Lease lease(*this, sql);
    SqliteStatement &statement = lease.statement();
    statement.bind(values);
    while (statement.step()) {}
    return ExecuteResult{sqlite3_changes64(m_database), sqlite3_last_insert_rowid(m_database)};
}

DatabaseRows SqliteConnection::select(const QString &sql, const QVariantList &values)
{
    DatabaseRows rows;
    QStringList names; // read once: every row then shares the same name strings
    forEachRow(sql, values, [&rows, &names](const SqliteStatement &statement) {
        const int count = statement.columnCount();
        if (names.isEmpty()) {
            for (int column = 0; column < count; ++column)
                names.append(statement.columnName(column));
        }
        DatabaseRow row;
        for (int column = 0; column < count; ++column)
            row.insert(names.at(column), statement.value(column));
        rows.append(std::move(row));
    });
    return rows;
}

void SqliteConnection::forEachRow(const QString &sql, const QVariantList &values,
                                  const std::function<void(const SqliteStatement &)> &visit)
{
    Lease lease(*this, sql);
    SqliteStatement &statement = lease.statement();
    statement.bind(values);
    while (statement.step())
        visit(statement);
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_database) == 0;
}
