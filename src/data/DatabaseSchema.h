// The schema routine run at every start: the compiled-in schema script and the upgrade steps that
// bring an older database file up to the current shape without losing rows.
#pragma once

#include <QString>
#include <QStringList>

// Splits the schema script into statements: comment lines dropped, trigger bodies kept whole.
QStringList splitSqlStatements(const QString &script);

// The text of the compiled-in schema script; throws OperationError when it cannot be read.
QString migrationScript();

// Runs the schema script and the upgrade steps on the shared connection. A failing statement is
// logged and skipped; only an unopenable database or an unreadable script is raised.
void initDatabase();
