// A scope guard for one transaction: rolled back unless committed. Guards nest as savepoints, so a
// store operation that writes in a transaction can be called from inside another one.
#pragma once

#include <QString>

#include <functional>

class SqliteConnection;

class TransactionGuard
{
public:
    // Begins on the shared data-layer connection.
    TransactionGuard();
    explicit TransactionGuard(SqliteConnection &connection);
    ~TransactionGuard();

    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Told after every outermost transaction ends: true after its COMMIT, false after a rollback
    // (also when SQLite had already ended it). Savepoints of nested guards are not reported.
    using EndListener = std::function<void(bool committed)>;
    static void setEndListener(EndListener listener);

    void commit();
    // Undoes everything since the guard began; raises the rollback's own failure, if any.
    void rollback();

private:
    SqliteConnection &m_connection;
    QString m_savepoint; // empty for the outermost transaction
    bool m_finished = false;

    void reportEnd(bool committed) const;
};
