// The database operations of the platform: connections loaded by connection string
// ("sqlite:stonewick.db"), each a file in the application data directory.
#pragma once

#include "data/SqliteConnection.h"

#include <QMap>
#include <QString>

#include <memory>

class DatabaseBridge
{
public:
    explicit DatabaseBridge(QString applicationDataDirectory);
    ~DatabaseBridge();

    // Opens the file named after the first ":" of the connection string inside the application data
    // directory (creating the directory) and keeps it under that string, replacing an earlier one.
    QString load(const QString &db);
    ExecuteResult execute(const QString &db, const QString &query, const QVariantList &values = {});
    DatabaseRows select(const QString &db, const QString &query, const QVariantList &values = {});
    // Closes one connection, or every connection when no name is given.
    bool close(const QString &db = {});

    // The loaded connection itself, for the data layer's transactions and row visitors.
    SqliteConnection &connection(const QString &db);
    bool isLoaded(const QString &db) const { return m_connections.contains(db); }
    QString filePath(const QString &db) const;
    int loadCount() const { return m_loadCount; }

private:
    QString m_applicationDataDirectory;
    QMap<QString, std::shared_ptr<SqliteConnection>> m_connections;
    int m_loadCount = 0;
};
