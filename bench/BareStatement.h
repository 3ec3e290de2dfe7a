// A prepared SQLite statement used directly, without the data layer: for bulk generation and the floors.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// Prepared once and run many times. Values are bound by position from 1; a failing step throws
// std::runtime_error with SQLite's message, because a benchmark that silently wrote nothing would
// time the wrong thing.
class BareStatement
{
public:
    BareStatement(sqlite3 *database, const char *sql);
    ~BareStatement();

    BareStatement(const BareStatement &) = delete;
    BareStatement &operator=(const BareStatement &) = delete;

    // Binds the values in order, runs the statement to completion and resets it; returns the
    // row id of the connection's latest insert.
    template<typename... Values>
    qint64 run(const Values &...values)
    {
        int index = 0;
        (bindAt(++index, values), ...);
        return finish();
    }

    // For queries: bind, then call next() until it returns false; reset() before the next use.
    template<typename... Values>
    void start(const Values &...values)
    {
        int index = 0;
        (bindAt(++index, values), ...);
    }
    bool next();
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    void reset();

private:
    void bindAt(int index, int value);
    void bindAt(int index, qint64 value);
    void bindAt(int index, double value);
    void bindAt(int index, const char *value);
    void bindAt(int index, const QByteArray &value);
    void bindAt(int index, const QString &value);
    void bindAt(int index, std::nullptr_t);
    template<typename Value>
    void bindAt(int index, const std::optional<Value> &value)
    {
        if (value)
            bindAt(index, *value);
        else
            bindAt(index, nullptr);
    }
    void check(int result) const;
    qint64 finish();

    sqlite3 *m_database;
    sqlite3_stmt *m_statement = nullptr;
};

// Runs one statement without parameters or rows (BEGIN, COMMIT, PRAGMA ...).
void bareExecute(sqlite3 *database, const char *sql);
