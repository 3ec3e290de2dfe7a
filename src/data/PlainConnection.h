// A bare SQLite connection for looking at a file and copying it, apart from the data layer's shared
// connection: no statement cache, no write gate, and no checkpoint when it closes, so closing
// writes nothing back into the file it looked at.
#pragma once

#include "data/NaturalCollation.h"

#include <QString>

#include <sqlite3.h>

class PlainConnection
{
public:
    PlainConnection(const QString &path, int flags, int busyTimeoutMs = 5000)
    {
        m_result = sqlite3_open_v2(path.toUtf8().constData(), &m_database, flags, nullptr);
        if (m_database) {
            sqlite3_extended_result_codes(m_database, 1);
            sqlite3_db_config(m_database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(m_database, busyTimeoutMs);
            // The schema may name the collation (an index in natural order), and checking the file
            // then needs it.
            if (m_result == SQLITE_OK)
                m_result = NaturalCollation::addTo(m_database);
        }
    }
    ~PlainConnection() { close(); }
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;

    void close()
    {
        sqlite3_close_v2(m_database);
        m_database = nullptr;
    }
    bool opened() const { return m_result == SQLITE_OK && m_database; }
    sqlite3 *handle() const { return m_database; }
    int errorCode() const { return m_database ? sqlite3_extended_errcode(m_database) : m_result; }
    QString errorText() const
    {
        return m_database ? QString::fromUtf8(sqlite3_errmsg(m_database)) : QString::fromUtf8(sqlite3_errstr(m_result));
    }

    // Runs one statement to its end; the first column of its first row comes back in `firstValue`.
    bool run(const char *sql, QString *firstValue = nullptr)
    {
        sqlite3_stmt *statement = nullptr;
        int result = sqlite3_prepare_v2(m_database, sql, -1, &statement, nullptr);
        bool first = true;
        while (result == SQLITE_OK || result == SQLITE_ROW) {
            result = sqlite3_step(statement);
            if (result == SQLITE_ROW && first && firstValue) {
                *firstValue = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
                first = false;
            }
        }
        sqlite3_finalize(statement);
        return result == SQLITE_DONE;
    }

private:
    sqlite3 *m_database = nullptr;
    int m_result = SQLITE_OK;
};
