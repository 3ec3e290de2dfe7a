// An open SQLite database file: RAII ownership of the handle and a cache of prepared statements.
#pragma once

#include "data/SqliteStatement.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

struct ExecuteResult
{
    qint64 rowsAffected = 0;
    qint64 lastInsertId = 0;
};

using DatabaseRow = QVariantMap;
using DatabaseRows = QList<DatabaseRow>;

class SqliteConnection
{
public:
    // Opens or creates the file. Every connection has foreign keys on, extended result codes, a
    // busy timeout of five seconds, synchronous FULL and the NATURAL_ORDER collation
    // (NaturalOrder's rule); a file created here starts in write-ahead-log mode.
    static std::unique_ptr<SqliteConnection> open(const QString &path);
    ~SqliteConnection();

    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Runs one statement to completion; the row id is that of this statement's insert.
    ExecuteResult execute(const QString &sql, const QVariantList &values = {});
    // Runs one statement and collects its rows (none for statements that return no rows).
    DatabaseRows select(const QString &sql, const QVariantList &values = {});
    // Runs one statement and hands each row to the visitor without building maps.
    void forEachRow(const QString &sql, const QVariantList &values,
                    const std::function<void(const SqliteStatement &)> &visit);

    bool inTransaction() const;

    // Called before every statement that writes, on the thread that runs it; it may wait, or
    // refuse the write by throwing. Empty for none.
    void setWriteGate(std::function<void()> gate) { m_writeGate = std::move(gate); }
    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_database; }

private:
    class Lease;
    struct CachedStatement
    {
        sqlite3_stmt *statement = nullptr;
        bool inUse = false;
    };

    SqliteConnection(sqlite3 *database, QString path);
    CachedStatement *acquire(const QString &sql, sqlite3_stmt **oneOff);

    sqlite3 *m_database;
    QString m_path;
    QHash<QString, CachedStatement> m_statements;
    std::function<void()> m_writeGate;
};
