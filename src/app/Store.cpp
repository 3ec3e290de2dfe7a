// What every store shares: the notifier, the loading flag, failure reporting.
#include "app/Store.h"

// Builds the assignments of an UPDATE, raises refusals and keeps the loading flag, which
// LoadingScope sets and clears.
Store::Store(Notifier &notifier, QObject *parent) : QObject(parent), m_notifier(notifier) {}

UpdateAssignments Store::assignments(const FieldChanges &changes, const QStringList &knownColumns)
{
    UpdateAssignments result;
    QStringList parts;
    for (const auto &[column, value] : changes) {
        if (!knownColumns.contains(column))
            throw OperationError(QStringLiteral("unknown field: %1").arg(column));
        // Names go into the text and values are bound, so both must be appended in step: name and
        // phone give "name = ?, phone = ?".
        parts.append(column + QStringLiteral(" = ?"));
        result.values.append(value);
    }
    result.sql = parts.join(QStringLiteral(", "));
    return result;
}

void Store::refuse(const QString &message) const
{
    m_notifier.error(message);
    // Thrown as ReportedError so that an enclosing write() passes it on without a second toast.
    throw ReportedError(message);
}

void Store::setLoading(bool loading)
{
    // Only a real change is signalled.
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged(loading);
}
