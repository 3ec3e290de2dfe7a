// A prepared SQLite statement used directly, without the data layer.
#include "BareStatement.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

// Wraps one prepared statement on a connection that it borrows and does not close. Values go in
// through the bindAt overloads; run() ends in finish(), which steps to the end and resets, while a
// query goes through start(), next() and the column readers until reset(). Failures of prepare,
// bind and step are thrown with the connection's current error message, so that message has to be
// read before another call replaces it.
BareStatement::BareStatement(sqlite3 *database, const char *sql) : m_database(database)
{
    check(sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr));
}

BareStatement::~BareStatement()
{
    sqlite3_finalize(m_statement);
}

void BareStatement::check(int result) const
{
    // Three codes count as success because finish() passes in the result of a step, which ends in
    // SQLITE_DONE and not in SQLITE_OK.
    if (result != SQLITE_OK && result != SQLITE_ROW && result != SQLITE_DONE)
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(m_database));
}

void BareStatement::bindAt(int index, int value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void BareStatement::bindAt(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void BareStatement::bindAt(int index, double value)
{
    check(sqlite3_bind_double(m_statement, index, value));
}

void BareStatement::bindAt(int index, const char *value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before the
    // step.
    check(value ? sqlite3_bind_text(m_statement, index, value, -1, SQLITE_TRANSIENT)
                : sqlite3_bind_null(m_statement, index));
}

void BareStatement::bindAt(int index, const QByteArray &value)
{
    check(value.isNull()
              ? sqlite3_bind_null(m_statement, index)
              : sqlite3_bind_text(m_statement, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
}

void BareStatement::bindAt(int index, const QString &value)
{
    // A null string becomes NULL, while an empty one stays empty text.
    bindAt(index, value.isNull() ? QByteArray() : value.toUtf8());
}

void BareStatement::bindAt(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_statement, index));
}

qint64 BareStatement::finish()
{
    int result;
    while ((result = sqlite3_step(m_statement)) == SQLITE_ROW) {}
    const qint64 rowId = sqlite3_last_insert_rowid(m_database);
    // Reset comes before the check, so a run that throws still leaves the statement ready to bind
    // again.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    check(result);
    return rowId;
}

bool BareStatement::next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE) {
        // Copied before the reset, since SQLite owns the message and later calls may overwrite it.
        const std::string message = sqlite3_errmsg(m_database);
        sqlite3_reset(m_statement);
        throw std::runtime_error("SQLite: " + message);
    }
    return false;
}

qint64 BareStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double BareStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString BareStatement::text(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)) : QString();
}

void BareStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void bareExecute(sqlite3 *database, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(std::string("SQLite: ") + message + " in " + sql);
    }
}
