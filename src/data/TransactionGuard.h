// A scope guard for one transaction: rolled back unless committed. Guards nest as savepoints, so a
// store operation that writes in a transaction can be called from inside another one.
#pragma once

#include <QString>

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

    void commit();
    // Undoes everything since the guard began; raises the rollback's own failure, if any.
    void rollback();

private:
    SqliteConnection &m_connection;
    QString m_savepoint; // empty for the outermost transaction
    bool m_finished = false;
};
