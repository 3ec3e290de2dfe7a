// The schema routine run at every start: the compiled-in schema script and the upgrade steps that
// bring an older database file up to the current shape without losing rows.
#pragma once

#include <QString>
#include <QStringList>

// The shape the schema routine brings a file to, kept in the file's user_version: a file with a
// lower number (every file of the versions before it has 0) is about to be upgraded, with a copy
// taken first and the user told that it takes a moment.
//  1: the shape of the first release.
//  2: the invoices register's indexes, which take seconds to build on years of invoices.
//  3: the dashboard's indexes: the sales of each product, the stock of each product and the
//     balances by payment state.
//  4: the running value of all invoices, and the indexes of products and customers in use.
//  5: HSN codes of products and categories, the shop's state and its bank details.
//  6: one series of invoice numbers that never hands a number out twice, and cancelled invoices.
//  7: the GST rate of each invoice and its round off to the rupee.
//  8: each invoice keeps its parties, place of supply and line descriptions as issued; customers
//     have a state.
inline constexpr int currentSchemaVersion = 8;

// Splits the schema script into statements: comment lines dropped, trigger bodies kept whole.
QStringList splitSqlStatements(const QString &script);

// The text of the compiled-in schema script; throws OperationError when it cannot be read.
QString migrationScript();

// Runs the schema script and the upgrade steps on the shared connection, then records the shape
// reached. A statement that does not apply is logged and skipped; a failure of the file itself
// (full disk, read-only, damaged, locked), an unopenable database or an unreadable script is raised.
void initDatabase();
