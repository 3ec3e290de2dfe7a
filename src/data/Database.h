// The data layer: the one shared database connection and the query helpers every store uses.
#pragma once

#include "data/SqliteConnection.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class DatabaseBridge;

struct TransactionStatement
{
    QString query;
    QVariantList params = {};
};

// Points the data layer at an application data directory and forgets any open connection; without
// it the platform's application data directory is used. Tests give each case its own directory.
void configureDatabaseDirectory(const QString &applicationDataDirectory);
// The directory given last; empty for the platform's own.
QString configuredDatabaseDirectory();

// Opens the database on first use and shares it; returns the connection string. A failed open is
// remembered and reported again to every caller until resetDatabaseConnection.
QString getDatabase();

// Runs any statement and returns its rows (an empty list for statements without rows).
DatabaseRows executeQuery(const QString &sql, const QVariantList &params = {});
// Runs a statement; the result carries the affected rows and the id of this statement's insert.
ExecuteResult executeNonQuery(const QString &sql, const QVariantList &params = {});
// Runs a query and hands each row to the visitor: for large lists, without building maps.
void executeQueryEach(const QString &sql, const QVariantList &params,
                      const std::function<void(const SqliteStatement &)> &visit);
// Runs the statements in order inside one transaction: all or nothing.
void executeTransaction(const QList<TransactionStatement> &statements);

// An empty text as NULL: for optional text columns, where "not given" is stored as no value.
QVariant textOrNull(const QString &text);

// A list of ids as one bound value, for "id IN (SELECT value FROM json_each(?))": one statement
// whatever the length of the list, with no placeholders to count.
QString idListParameter(const QList<qint64> &ids);

// Closes every loaded database and opens the file afresh (after a restore replaced it).
void resetDatabaseConnection();
// Closes the shared connection; the next statement opens the file again.
void closeDatabase();
// The shop's database file in the configured (or the platform's) application data directory.
QString databaseFilePath();
// Closes the shared connection and refuses to open the file again, with `reason` as every later
// caller's error, until configureDatabaseDirectory or resetDatabaseConnection: for a file that
// failed its start-up check, so that nothing is ever written to it.
void refuseDatabase(const QString &reason, int code = 0);
// Called before every statement that writes on the shared connection, now and after any reopen;
// empty for none. The start-up check holds writes back with it until it has judged the file.
void setDatabaseWriteGate(std::function<void()> gate);
// Copies the write-ahead log into the database file; failures are logged, never raised.
void checkpointDatabase();
// Deletes every business row in one transaction and re-creates the default rows.
void clearAllBusinessData();

// The loaded connection, opening it if needed: for transaction guards and row visitors.
SqliteConnection &databaseConnection();
// The bridge behind the data layer (for the schema routine and tests).
DatabaseBridge &databaseBridge();
