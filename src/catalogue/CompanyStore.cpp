// The manufacturers and brands of the catalogue.
#include "catalogue/CompanyStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

namespace {

// Keeps the list of active companies in step with the companies table and holds the search term of
// the views. Both queries select companyColumns and turn a row into a Company through readCompany,
// whose reads must follow that column order. A change is written and recorded with ChangeHub
// inside the write callback; after it come the success notice and loadCompanies, which replaces
// the whole list. Deleting clears a flag and keeps the row.
Company readCompany(const SqliteStatement &row)
{
    ColumnReader reader(row);
    Company company;
    company.id = reader.integer();
    company.name = reader.text();
    company.active = reader.flag();
    company.createdAt = reader.text();
    company.updatedAt = reader.text();
    return company;
}

const QString companyColumns = QStringLiteral("id, name, active, created_at, updated_at");

} // namespace

CompanyStore::CompanyStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

// Stores the term and announces it; the queries here do not filter by it. An equal term emits
// nothing, so a view that writes the term back on the signal does not start a loop.
void CompanyStore::setSearchTerm(const QString &term)
{
    if (m_searchTerm == term)
        return;
    m_searchTerm = term;
    Q_EMIT searchTermChanged(term);
}

void CompanyStore::loadCompanies()
{
    LoadingScope loading(*this);
    QList<Company> companies;
    const QString failure = t(QStringLiteral("companiesLoadFailed"), QStringLiteral("Failed to load companies"));
    const bool loaded = read(failure, [&companies] {
        executeQueryEach(QStringLiteral("SELECT ") + companyColumns
                             + QStringLiteral(" FROM companies WHERE active = 1 ORDER BY name"),
                         {}, [&companies](const SqliteStatement &row) { companies.append(readCompany(row)); });
    });
    // After a failed read the previous list stays and no signal is sent.
    if (loaded) {
        m_model.setRecords(std::move(companies));
        Q_EMIT companiesChanged();
    }
}

// Has no filter on active, so a deleted company that a product still names is found too. The
// result is empty both when no row has the id and when the read fails.
std::optional<Company> CompanyStore::getCompanyById(qint64 id)
{
    std::optional<Company> found;
    read(QString(), [id, &found] {
        executeQueryEach(QStringLiteral("SELECT ") + companyColumns + QStringLiteral(" FROM companies WHERE id = ?"),
                         {id}, [&found](const SqliteStatement &row) { found = readCompany(row); });
    });
    return found;
}

void CompanyStore::createCompany(const QString &name)
{
    // The message is chosen from the error itself: a unique violation tells the user the name is
    // taken, anything else gets the general text.
    writeWith(
        [](const OperationError &error) {
            return DatabaseError::isUniqueViolation(error)
                       ? t(QStringLiteral("companyNameTaken"),
                           QStringLiteral("A company with this name already exists"))
                       : t(QStringLiteral("companyCreateFailed"), QStringLiteral("Failed to create company"));
        },
        [&name] {
            executeNonQuery(QStringLiteral("INSERT INTO companies (name) VALUES (?)"), {name});
            ChangeHub::instance().record(DataKind::Catalogue);
        });
    notifier().success(t(QStringLiteral("companyCreated"), QStringLiteral("Company created successfully")));
    loadCompanies();
}

void CompanyStore::updateCompany(qint64 id, const FieldChanges &changes)
{
    write(t(QStringLiteral("companyUpdateFailed"), QStringLiteral("Failed to update company")), [id, &changes] {
        const UpdateAssignments update = assignments(changes, {QStringLiteral("name"), QStringLiteral("active")});
        // An empty SET clause would not be valid SQL. This return leaves only the callback, so no
        // change is recorded, but the lines after write still run.
        if (update.sql.isEmpty())
            return;
        // The id goes last because its placeholder follows those of the assignments: changing name
        // and active binds three values, the third being the id.
        executeNonQuery(QStringLiteral("UPDATE companies SET %1 WHERE id = ?").arg(update.sql),
                        update.values + QVariantList{id});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(t(QStringLiteral("companyUpdated"), QStringLiteral("Company updated successfully")));
    loadCompanies();
}

void CompanyStore::deleteCompany(qint64 id)
{
    write(t(QStringLiteral("companyDeleteFailed"), QStringLiteral("Failed to delete company")), [id] {
        executeNonQuery(QStringLiteral("UPDATE companies SET active = 0 WHERE id = ?"), {id});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(t(QStringLiteral("companyDeleted"), QStringLiteral("Company deleted successfully")));
    loadCompanies();
}
