// The data layer: the one shared database connection and the query helpers every store uses.
#include "data/Database.h"

#include "data/DatabaseBridge.h"
#include "data/DatabaseError.h"
#include "data/DatabaseSchema.h"
#include "data/TransactionGuard.h"
#include "main/AppInfo.h"
#include "main/AppPaths.h"
#include "main/LogCategories.h"

#include <memory>
#include <optional>

namespace {

// Keeps one SQLite connection for the whole program and runs the helpers' statements on it. A
// helper asks databaseConnection, which goes through getDatabase; that opens the file on first
// use, or throws again the failure kept from an earlier attempt. The bridge, the open flag, that
// failure and the write gate sit in one static DataLayerState, and closing, refusing or changing
// directory works by altering them together.
struct OpenFailure
{
    QString message;
    int code = 0;
};

struct DataLayerState
{
    QString configuredDirectory;
    std::unique_ptr<DatabaseBridge> bridge;
    // True once getDatabase has loaded the file, set the lock timeout and installed the gate; a
    // bridge may exist while this is still false.
    bool isOpen = false;
    // Set by a failed open or by refuseDatabase; while it holds a value, getDatabase throws it
    // instead of trying the file.
    std::optional<OpenFailure> failure;
    // Outlives the connection: getDatabase installs it on each newly opened one, and
    // configureDatabaseDirectory leaves it in place.
    std::function<void()> writeGate;
};

DataLayerState &state()
{
    static DataLayerState instance;
    return instance;
}

const QString &connectionString()
{
    static const QString value = AppInfo::databaseConnection;
    return value;
}

// Tables wiped by clearAllBusinessData, children before parents.
const char *const businessTables[] = {
    "sale_item_stock_deductions",
    "sale_items",
    "return_items",
    "quotation_items",
    "stock_transactions",
    "payments",
    "reminders",
    "stock",
    "product_attributes",
    "returns",
    "quotations",
    "sales",
    "invoice_series",
    "products",
    "godowns",
    "customers",
    "companies",
    "product_categories",
    "gst_rates",
    "company_settings",
    "app_settings",
};

// SQLite has no separate error code for a missing table, so the message text decides: "no such
// table: stock" matches, a failed constraint does not.
bool isMissingTable(const DatabaseError &error)
{
    return error.message().startsWith(QLatin1String("no such table"));
}

} // namespace

// Builds the bridge on demand without marking the database open. When the platform names no
// directory it throws before the bridge is assigned, so a later direct call looks the directory up
// again.
DatabaseBridge &databaseBridge()
{
    DataLayerState &current = state();
    if (!current.bridge) {
        QString directory = current.configuredDirectory;
        if (directory.isEmpty()) {
            const std::optional<QString> resolved = AppPaths::applicationDataDirectory();
            if (!resolved)
                throw DatabaseError(AppPaths::noPathMessage());
            directory = *resolved;
        }
        current.bridge = std::make_unique<DatabaseBridge>(directory);
    }
    return *current.bridge;
}

// Destroys the bridge, so a reference taken earlier from databaseBridge must not be used
// afterwards.
void configureDatabaseDirectory(const QString &applicationDataDirectory)
{
    DataLayerState &current = state();
    current.bridge.reset();
    current.isOpen = false;
    current.failure.reset();
    current.configuredDirectory = applicationDataDirectory;
}

QString configuredDatabaseDirectory()
{
    return state().configuredDirectory;
}

QString getDatabase()
{
    DataLayerState &current = state();
    if (current.isOpen)
        return connectionString();
    if (current.failure)
        throw DatabaseError(current.failure->message, current.failure->code);
    try {
        DatabaseBridge &bridge = databaseBridge();
        bridge.load(connectionString());
        // SQLite then keeps trying for up to 5000 ms, five seconds, when another connection holds
        // a lock, before it reports busy.
        bridge.execute(connectionString(), QStringLiteral("PRAGMA busy_timeout = 5000"));
        // Installed before isOpen is set, so a connection handed out through getDatabase already
        // carries the gate.
        bridge.connection(connectionString()).setWriteGate(current.writeGate);
        current.isOpen = true;
    } catch (const DatabaseError &error) {
        qCWarning(lcDatabase) << "Opening the database failed:" << error.message();
        current.failure = OpenFailure{error.message(), error.extendedCode()};
        throw;
    }
    return connectionString();
}

SqliteConnection &databaseConnection()
{
    return databaseBridge().connection(getDatabase());
}

DatabaseRows executeQuery(const QString &sql, const QVariantList &params)
{
    return databaseConnection().select(sql, params);
}

ExecuteResult executeNonQuery(const QString &sql, const QVariantList &params)
{
    return databaseConnection().execute(sql, params);
}

void executeQueryEach(const QString &sql, const QVariantList &params,
                      const std::function<void(const SqliteStatement &)> &visit)
{
    databaseConnection().forEachRow(sql, params, visit);
}

void executeTransaction(const QList<TransactionStatement> &statements)
{
    SqliteConnection &connection = databaseConnection();
    TransactionGuard transaction(connection);
    try {
        for (const TransactionStatement &statement : statements)
            connection.execute(statement.query, statement.params);
        // The commit sits inside the try, so a failing commit is rolled back and rethrown just
        // like a failing statement.
        transaction.commit();
    } catch (const DatabaseError &) {
        transaction.rollback(); // a failing rollback replaces the step's failure
        throw;
    }
}

QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Builds a JSON array as text: the ids 3 and 7 give [3,7], and an empty list gives [], for which
// json_each yields no rows, so the IN condition matches nothing.
QString idListParameter(const QList<qint64> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (const qint64 id : ids)
        parts.append(QString::number(id));
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

void resetDatabaseConnection()
{
    DataLayerState &current = state();
    if (current.bridge && current.isOpen) {
        try {
            current.bridge->close();
        } catch (const DatabaseError &error) {
            qCWarning(lcDatabase) << "Closing the database failed:" << error.message();
        }
    }
    current.isOpen = false;
    // Must be cleared before getDatabase runs, which would otherwise throw the old failure instead
    // of opening the file.
    current.failure.reset();
    getDatabase();
}

// Asks the bridge rather than getDatabase, so the path is available while the database is closed
// or refused.
QString databaseFilePath()
{
    return databaseBridge().filePath(connectionString());
}

void closeDatabase()
{
    DataLayerState &current = state();
    if (current.bridge)
        current.bridge->close();
    current.isOpen = false;
    current.failure.reset();
}

void refuseDatabase(const QString &reason, int code)
{
    // Close first: closeDatabase clears the remembered failure, so a reason stored before it would
    // be lost and the next statement would open the file.
    closeDatabase();
    state().failure = OpenFailure{reason, code};
}

void setDatabaseWriteGate(std::function<void()> gate)
{
    DataLayerState &current = state();
    current.writeGate = std::move(gate);
    // Uses the stored gate, because the parameter has been moved from by now. With no open
    // connection, getDatabase installs it later.
    if (current.isOpen && current.bridge)
        current.bridge->connection(connectionString()).setWriteGate(current.writeGate);
}

void checkpointDatabase()
{
    try {
        executeQuery(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const DatabaseError &error) {
        qCWarning(lcDatabase) << "Checkpoint failed:" << error.message();
    }
}

void clearAllBusinessData()
{
    SqliteConnection &connection = databaseConnection();
    // The pragma has no effect inside a transaction, so it brackets the transaction.
    connection.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    try {
        // Declared inside the try, so the guard is destroyed before the handler below turns
        // foreign keys back on.
        TransactionGuard transaction(connection);
        for (const char *table : businessTables) {
            try {
                connection.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
            } catch (const DatabaseError &error) {
                if (!isMissingTable(error))
                    throw;
                qCInfo(lcDatabase) << "Clearing skipped a missing table:" << table;
            }
        }
        transaction.commit();
        connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        // Runs after the commit: if it throws, the rows are already gone, and the handler reports
        // the failure without bringing them back.
        initDatabase();
    } catch (const DatabaseError &error) {
        qCWarning(lcDatabase) << "Clearing business data failed:" << error.message();
        try {
            // The connection is shared, so foreign keys left off would stay off for later
            // statements. A failure here is swallowed to let the first error reach the caller.
            connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (const DatabaseError &) {}
        throw;
    }
}
