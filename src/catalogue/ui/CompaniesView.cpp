// The companies screen.
#include "catalogue/ui/CompaniesView.h"

#include "app/Localisation.h"
#include "catalogue/ui/StockInForm.h"
#include "documents/Formatting.h"

namespace {

// Feeds the shared card screen with companies: the fixed texts and stock columns go to the base
// constructor, and the overrides supply cards, saving, deleting and the stock form. The store's
// signals for a changed list, search term or loading state all lead to showRecords(), while
// cardRecords() turns the store's current list into cards. Edits, deletions and the search term go
// to m_companies; godowns come from the inherited m_stock and products from m_products.
RecordCardsView::Texts companyTexts()
{
    // Designated initialisers have to follow the order in which Texts declares its fields. The
    // location texts stay empty because a company is saved without a location.
    return {
        .title = {QStringLiteral("companies"), QStringLiteral("Companies")},
        .subtitle = {QStringLiteral("manageTileManufacturers"), QStringLiteral("Manage tile manufacturers and brands")},
        .addButton = {QStringLiteral("addCompany"), QStringLiteral("Add Company")},
        .searchPlaceholder = {QStringLiteral("searchCompanies"), QStringLiteral("Search companies...")},
        .loading = {QStringLiteral("loading"), QStringLiteral("Loading...")},
        .emptyList = {QStringLiteral("noCompaniesFound"), QStringLiteral("No companies found")},
        .deleteQuestion = {QStringLiteral("deleteCompanyConfirm"),
                           QStringLiteral("Are you sure you want to delete this company?")},
        .addTitle = {QStringLiteral("addNewCompanyTitle"), QStringLiteral("Add New Company")},
        .editTitle = {QStringLiteral("editCompany"), QStringLiteral("Edit Company")},
        .nameLabel = {QStringLiteral("companyNameLabel"), QStringLiteral("Company Name")},
        .namePlaceholder = {QStringLiteral("enterCompanyName"), QStringLiteral("Enter company name")},
        .locationLabel = {},
        .locationPlaceholder = {},
        .createButton = {QStringLiteral("createCompanyBtn"), QStringLiteral("Create Company")},
        .updateButton = {QStringLiteral("updateCompany"), QStringLiteral("Update Company")},
    };
}

} // namespace

CompaniesView::CompaniesView(const ViewContext &context, QWidget *parent)
    : RecordCardsView(context, companyTexts(),
                      {RecordStockModel::Column::ProductName, RecordStockModel::Column::Size,
                       RecordStockModel::Column::Godown, RecordStockModel::Column::Quantity},
                      parent),
      m_companies(context.notifier)
{
    setObjectName(QStringLiteral("companiesView"));
    connect(&m_companies, &CompanyStore::companiesChanged, this, [this] { showRecords(); });
    connect(&m_companies, &CompanyStore::searchTermChanged, this, [this] { showRecords(); });
    connect(&m_companies, &CompanyStore::loadingChanged, this, [this] { showRecords(); });
    // Called here and not from the base constructor, where a virtual call would not reach this
    // class's overrides and m_companies would not exist yet.
    finishSetup();
}

void CompaniesView::load()
{
    m_companies.loadCompanies();
}

QList<RecordCardsView::CardRecord> CompaniesView::cardRecords(bool searched) const
{
    // Without a search the term is empty, so the filter below lets every company through.
    const QString term = searched ? m_companies.searchTerm() : QString();
    const QString added = t(QStringLiteral("added"), QStringLiteral("Added"));
    QList<CardRecord> records;
    for (const Company &company : m_companies.companies()) {
        // Matches anywhere in the name and ignores case: "tile" keeps "Best Tiles".
        if (!term.isEmpty() && !company.name.contains(term, Qt::CaseInsensitive))
            continue;
        // Where a godown card carries its location twice, a company card has an empty string and
        // then the creation time.
        records.append({company.id, company.name, QString(),
                        QStringLiteral("%1 %2").arg(added, Formatting::screenTimestamp(company.createdAt)), false});
    }
    return records;
}

void CompaniesView::saveRecord(qint64 id, const QString &name, const QString &)
{
    // An id of 0 stands for a new company; any other id updates that company, and only its name.
    if (id)
        m_companies.updateCompany(id, {{QStringLiteral("name"), name}});
    else
        m_companies.createCompany(name);
}

void CompaniesView::deleteRecord(qint64 id)
{
    m_companies.deleteCompany(id);
}

QString CompaniesView::stockSubtitle(const CardRecord &) const
{
    return t(QStringLiteral("stockDetails"), QStringLiteral("Stock Details"));
}

void CompaniesView::prepareStockForm(StockInForm &form, qint64 id)
{
    // Both loads come before the lists are read, since the form is given its products and godowns
    // once, here.
    m_products.loadProducts();
    m_stock.loadGodowns();
    QList<Product> products;
    for (const Product &product : m_products.products()) {
        if (product.companyId == id)
            products.append(product);
    }
    // No godown is fixed for a company, so the form also needs the godown list to choose from.
    form.setFixedGodown(0);
    form.setProducts(products);
    form.setGodowns(m_stock.godowns());
}

void CompaniesView::searchChanged(const QString &text)
{
    // No redraw is asked for here: it follows from the store's searchTermChanged signal.
    m_companies.setSearchTerm(text);
}
