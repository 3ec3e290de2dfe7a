// A throw-away database for one test: its own application data directory, the data layer pointed
// at it, and helpers to build older database shapes from fixture scripts and read tables back.
#pragma once

#include "data/Database.h"
#include "data/DatabaseBridge.h"
#include "data/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

class ScratchDatabase
{
public:
    enum Start { WithSchema, Empty };

    explicit ScratchDatabase(Start start = WithSchema)
    {
        configureDatabaseDirectory(m_directory.path());
        if (start == WithSchema)
            initDatabase();
    }
    // A newer scratch database made before this one goes (a member replaced in init()) keeps the
    // data layer pointed at its own directory.
    ~ScratchDatabase()
    {
        if (configuredDatabaseDirectory() == m_directory.path())
            configureDatabaseDirectory(QString());
    }

    QString directory() const { return m_directory.path(); }
    QString filePath() const { return QDir(m_directory.path()).filePath(QStringLiteral("stonewick.db")); }

    // Puts a file that is not a database where the database belongs (before anything opened it).
    void writeNonDatabaseFile() const
    {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }

    // Runs a whole SQL file (several statements) on the shared connection, as an older program
    // version would have left the database.
    static void runScriptFile(const QString &path)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        runScript(QString::fromUtf8(file.readAll()));
    }

    static void runScript(const QString &sql)
    {
        char *error = nullptr;
        const int result =
            sqlite3_exec(databaseConnection().handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString message = error ? QString::fromUtf8(error) : QString();
        sqlite3_free(error);
        QVERIFY2(result == SQLITE_OK, qPrintable(message));
    }

    static QStringList tableNames()
    {
        QStringList names;
        for (const DatabaseRow &row :
             executeQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
            names.append(row.value(QStringLiteral("name")).toString());
        return names;
    }

    static QStringList columnNames(const QString &table)
    {
        QStringList names;
        for (const DatabaseRow &row : executeQuery(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
            names.append(row.value(QStringLiteral("name")).toString());
        return names;
    }

    static DatabaseRows rows(const QString &table)
    {
        return executeQuery(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    }

    // Every table's rows and the schema catalogue, for "nothing changed" comparisons.
    static QMap<QString, DatabaseRows> snapshot()
    {
        QMap<QString, DatabaseRows> tables;
        for (const QString &table : tableNames())
            tables.insert(table, rows(table));
        tables.insert(
            QStringLiteral("sqlite_master"),
            executeQuery(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name")));
        return tables;
    }

private:
    QTemporaryDir m_directory;
};
