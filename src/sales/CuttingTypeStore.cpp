// The shop's own names of stone cuts, offered as suggestions.
#include "sales/CuttingTypeStore.h"

#include "app/ChangeHub.h"
#include "data/ColumnReader.h"
#include "data/Database.h"

CuttingTypeStore::CuttingTypeStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

void CuttingTypeStore::loadCuttingTypes()
{
    QList<CuttingType> types;
    read(QString(), [&types] {
        executeQueryEach(QStringLiteral("SELECT id, name, active, created_at FROM cutting_types WHERE active = 1 "
                                        "ORDER BY name"),
                         {}, [&types](const SqliteStatement &row) {
                             ColumnReader reader(row);
                             CuttingType type;
                             type.id = reader.integer();
                             type.name = reader.text();
                             type.active = reader.flag();
                             type.createdAt = reader.text();
                             types.append(type);
                         });
    });
    // A failed read leaves an empty list rather than a stale one.
    m_model.setRecords(std::move(types));
    // Set after a failed read too, so addCuttingType() does not load again each time; calling this
    // method directly still does.
    m_loaded = true;
    Q_EMIT cuttingTypesChanged();
}

void CuttingTypeStore::addCuttingType(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    // The check for duplicates below looks only at the list in memory, so the list has to be there
    // first.
    if (!m_loaded)
        loadCuttingTypes();
    for (const CuttingType &type : cuttingTypes()) {
        if (type.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return;
    }
    // The list holds active names only, so the table can still refuse a name that passed the
    // check. OR IGNORE then inserts nothing without an error, and no change is recorded.
    const bool added = read(QString(), [&trimmed] {
        if (executeNonQuery(QStringLiteral("INSERT OR IGNORE INTO cutting_types (name) VALUES (?)"), {trimmed})
                .rowsAffected
            > 0)
            ChangeHub::instance().record(DataKind::Settings);
    });
    // Reading again puts the new name in its sorted place and tells the listeners.
    if (added)
        loadCuttingTypes();
}

// Searches the list in memory and does not load it, so it gives nothing before the first load. The
// text may match anywhere in a name, not just at its start.
QStringList CuttingTypeStore::suggestions(const QString &typed) const
{
    QStringList names;
    for (const CuttingType &type : cuttingTypes()) {
        if (typed.isEmpty() || type.name.contains(typed, Qt::CaseInsensitive))
            names.append(type.name);
    }
    return names;
}
