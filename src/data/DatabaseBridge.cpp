// The database operations of the platform: connections loaded by connection string
// ("sqlite:stonewick.db"), each a file in the application data directory.
#include "data/DatabaseBridge.h"

#include "data/DatabaseError.h"

#include <QDir>

// Keeps open SQLite connections in a map under the exact string given to load(), and execute() and
// select() reach them through connection(), which throws DatabaseError for a string that is not
// loaded.
DatabaseBridge::DatabaseBridge(QString applicationDataDirectory)
    : m_applicationDataDirectory(std::move(applicationDataDirectory))
{}

DatabaseBridge::~DatabaseBridge() = default;

QString DatabaseBridge::filePath(const QString &db) const
{
    // "sqlite:stonewick.db" has its colon at 6, so mid(7) gives "stonewick.db"; without a colon
    // the whole string is the file name.
    const qsizetype colon = db.indexOf(QLatin1Char(':'));
    const QString fileName = colon < 0 ? db : db.mid(colon + 1);
    return QDir(m_applicationDataDirectory).filePath(fileName);
}

QString DatabaseBridge::load(const QString &db)
{
    if (!QDir().mkpath(m_applicationDataDirectory))
        throw DatabaseError(QStringLiteral("unable to create directory %1").arg(m_applicationDataDirectory));
    // Counted before the open, so an attempt that throws there counts too.
    ++m_loadCount;
    // Opened before the map changes: if this throws, an earlier connection under the same string
    // stays loaded.
    std::shared_ptr<SqliteConnection> connection = SqliteConnection::open(filePath(db));
    m_connections.insert(db, std::move(connection));
    return db;
}

SqliteConnection &DatabaseBridge::connection(const QString &db)
{
    const auto found = m_connections.constFind(db);
    if (found == m_connections.constEnd())
        throw DatabaseError(QStringLiteral("database %1 not loaded").arg(db));
    // The map holds the shared pointer, so the reference must not be relied on after close() or
    // another load() of this string.
    return **found;
}

ExecuteResult DatabaseBridge::execute(const QString &db, const QString &query, const QVariantList &values)
{
    return connection(db).execute(query, values);
}

DatabaseRows DatabaseBridge::select(const QString &db, const QString &query, const QVariantList &values)
{
    return connection(db).select(query, values);
}

bool DatabaseBridge::close(const QString &db)
{
    if (db.isEmpty()) {
        m_connections.clear();
        return true;
    }
    // remove() returns how many entries went, so closing the same name twice throws the second
    // time.
    if (!m_connections.remove(db))
        throw DatabaseError(QStringLiteral("database %1 not loaded").arg(db));
    return true;
}
