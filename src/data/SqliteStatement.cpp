// One prepared SQLite statement: binding of positional values and typed reading of columns.
#include "data/SqliteStatement.h"

#include "data/DatabaseError.h"

#include <sqlite3.h>

namespace {

// Runs one prepared statement through its cycle: bind() fills the placeholders, step() moves to a
// row, the column readers take values from that row, and reset() readies the statement for another
// run. Both handles are borrowed, since nothing here finalizes the statement or closes the
// database. Failed binds and steps end in this helper, which must run before any other call on the
// connection, because SQLite keeps only the latest error there.
[[noreturn]] void throwLastError(sqlite3 *database)
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(database)), sqlite3_extended_errcode(database));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *database, sqlite3_stmt *statement)
    : m_database(database), m_statement(statement)
{}

// Too many values throw before anything is bound; too few are accepted. One value for two
// placeholders leaves the second as it was, which is NULL after reset(). A statement already
// stepped must be reset first, or SQLite refuses the bind.
void SqliteStatement::bind(const QVariantList &values)
{
    const int parameterCount = sqlite3_bind_parameter_count(m_statement);
    if (values.size() > parameterCount) {
        throw DatabaseError(QStringLiteral("%1 values given for a statement with %2 parameters")
                                .arg(values.size())
                                .arg(parameterCount));
    }
    for (int index = 0; index < values.size(); ++index) {
        const QVariant &value = values.at(index);
        // SQLite numbers parameters from 1, so values[0] goes to position 1.
        const int position = index + 1;
        int result = SQLITE_OK;
        // A null QString is "no value" just as an empty QVariant is; an empty one is empty text.
        const bool isNullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        if (value.isNull() || !value.isValid() || isNullText) {
            result = sqlite3_bind_null(m_statement, position);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            // A bool is stored as 0 or 1.
            case QMetaType::UChar: result = sqlite3_bind_int64(m_statement, position, value.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: result = sqlite3_bind_double(m_statement, position, value.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the local array is
                // gone by the time step() reads them. The text branch relies on the same copy.
                result = sqlite3_bind_blob64(m_statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                             SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Types without a case of their own are stored as QVariant words them, so a QDate
                // becomes text such as 2024-01-31.
                const QByteArray text = value.toString().toUtf8();
                result = sqlite3_bind_text64(m_statement, position, text.constData(), sqlite3_uint64(text.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (result != SQLITE_OK)
            throwLastError(m_database);
    }
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throwLastError(m_database);
}

// sqlite3_reset keeps the bound values, so they are cleared separately; otherwise a later, shorter
// list would run with leftovers from the previous one.
void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

// Ask this before reading the column as another type: SQLite leaves the reported type undefined
// after a conversion.
bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QVariant SqliteStatement::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(m_statement, column);
    case SQLITE_TEXT: return text(column);
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
    }
    default: return QVariant();
    }
}

// NULL reads as 0 here and in real(); only isNull() or value() tells the two apart.
qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QString SqliteStatement::text(int column) const
{
    // The text is fetched before its length, so that the byte count is that of the UTF-8 form. A
    // NULL column gives a null QString, empty text an empty one.
    const auto *characters = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(characters, sqlite3_column_bytes(m_statement, column));
}
