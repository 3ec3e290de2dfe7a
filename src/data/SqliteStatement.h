// One prepared SQLite statement: binding of positional values and typed reading of columns.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *database, sqlite3_stmt *statement);

    // Binds values to the ? placeholders in order: null (and a null QString) as NULL, bool and integers as INTEGER,
    // floating point as REAL, QByteArray as BLOB, anything else as TEXT.
    void bind(const QVariantList &values);
    // Advances to the next row; false when the statement is done. Throws DatabaseError on failure.
    bool step();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    // NULL → null QVariant, INTEGER → qint64, REAL → double, TEXT → QString, BLOB → QByteArray.
    QVariant value(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;

    sqlite3_stmt *handle() const { return m_statement; }

private:
    sqlite3 *m_database;
    sqlite3_stmt *m_statement;
};
