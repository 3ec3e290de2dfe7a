// The manufacturers and brands of the catalogue.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "catalogue/CatalogueRecords.h"

// Holds the active companies for the views, together with their search term. Every create, update
// or delete ends by reloading the list, which emits companiesChanged.
class CompanyStore : public Store
{
    Q_OBJECT

public:
    explicit CompanyStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<Company> &companies() const { return m_model.records(); }
    RecordList<Company> *model() { return &m_model; }
    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString &term);

    void loadCompanies();
    // Finds deleted companies as well; empty when there is no such row or the read failed.
    std::optional<Company> getCompanyById(qint64 id);
    // Names are unique over the whole table, deleted companies included.
    void createCompany(const QString &name);
    void updateCompany(qint64 id, const FieldChanges &changes);
    void deleteCompany(qint64 id);

Q_SIGNALS:
    void companiesChanged();
    void searchTermChanged(const QString &term);

private:
    RecordList<Company> m_model;
    QString m_searchTerm;
};
