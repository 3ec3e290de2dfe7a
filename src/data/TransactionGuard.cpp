// A scope guard for one transaction: rolled back unless committed. Guards nest as savepoints.
#include "data/TransactionGuard.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqliteConnection.h"
#include "main/LogCategories.h"

namespace {
int openSavepoints = 0;

TransactionGuard::EndListener &endListener()
{
    static TransactionGuard::EndListener listener;
    return listener;
}
} // namespace

void TransactionGuard::setEndListener(EndListener listener)
{
    endListener() = std::move(listener);
}

void TransactionGuard::reportEnd(bool committed) const
{
    if (m_savepoint.isEmpty() && endListener())
        endListener()(committed);
}

TransactionGuard::TransactionGuard() : TransactionGuard(databaseConnection()) {}

TransactionGuard::TransactionGuard(SqliteConnection &connection) : m_connection(connection)
{
    if (m_connection.inTransaction()) {
        m_savepoint = QStringLiteral("nested_%1").arg(++openSavepoints);
        try {
            m_connection.execute(QStringLiteral("SAVEPOINT ") + m_savepoint);
        } catch (...) {
            --openSavepoints;
            throw;
        }
    } else {
        // IMMEDIATE takes the write lock at once, waiting (busy timeout) while another connection
        // holds it. A deferred transaction would take it only at its first write, and then a
        // writer elsewhere makes it fail at once with "database is locked" halfway through.
        m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

TransactionGuard::~TransactionGuard()
{
    if (m_finished)
        return;
    try {
        rollback();
    } catch (const DatabaseError &error) {
        qCWarning(lcDatabase) << "Rollback failed:" << error.message();
    }
}

void TransactionGuard::commit()
{
    if (m_finished)
        return;
    if (m_savepoint.isEmpty()) {
        m_connection.execute(QStringLiteral("COMMIT"));
    } else {
        m_connection.execute(QStringLiteral("RELEASE ") + m_savepoint);
        --openSavepoints;
    }
    m_finished = true;
    reportEnd(true);
}

void TransactionGuard::rollback()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_savepoint.isEmpty())
        --openSavepoints;
    // SQLite may already have ended the transaction itself (after a full disk, for example).
    if (!m_connection.inTransaction()) {
        reportEnd(false);
        return;
    }
    if (m_savepoint.isEmpty()) {
        // Reported even when the ROLLBACK itself fails: nothing of the transaction is kept.
        struct Report
        {
            const TransactionGuard *guard;
            ~Report() { guard->reportEnd(false); }
        } report{this};
        m_connection.execute(QStringLiteral("ROLLBACK"));
    } else {
        m_connection.execute(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_connection.execute(QStringLiteral("RELEASE ") + m_savepoint);
    }
}
