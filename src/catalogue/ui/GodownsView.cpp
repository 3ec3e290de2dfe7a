// The godowns screen.
#include "catalogue/ui/GodownsView.h"

#include "app/Localisation.h"
#include "catalogue/ui/StockInForm.h"

namespace {

// Drives the shared card screen for godowns from the inherited m_stock, which supplies both the
// godown list and the stock rows. A changed list reaches showRecords() through godownsChanged, and
// creating, updating and deleting go straight to the same store. Searching plays no part:
// cardRecords() ignores its flag and returns all godowns. The stock form is tied to the godown it
// was opened for.
RecordCardsView::Texts godownTexts()
{
    return {
        .title = {QStringLiteral("godowns"), QStringLiteral("Godowns")},
        .subtitle = {QStringLiteral("manageGodowns"), QStringLiteral("Manage your storage locations")},
        .addButton = {QStringLiteral("addGodown"), QStringLiteral("Add Godown")},
        .searchPlaceholder = {},
        .loading = {},
        .emptyList = {QStringLiteral("noGodownsFound"), QStringLiteral("No godowns found. Add one to get started.")},
        .deleteQuestion = {QString(), QStringLiteral("Are you sure you want to delete this godown?")},
        .addTitle = {QStringLiteral("addNewGodown"), QStringLiteral("Add New Godown")},
        .editTitle = {QStringLiteral("editGodown"), QStringLiteral("Edit Godown")},
        .nameLabel = {QStringLiteral("godownName"), QStringLiteral("Godown Name")},
        .namePlaceholder = {QString(), QStringLiteral("e.g., Main Warehouse")},
        .locationLabel = {QStringLiteral("location"), QStringLiteral("Location")},
        .locationPlaceholder = {QString(), QStringLiteral("e.g., City Center, Building A")},
        .createButton = {QStringLiteral("createGodown"), QStringLiteral("Create Godown")},
        .updateButton = {QStringLiteral("updateGodown"), QStringLiteral("Update Godown")},
    };
}

} // namespace

GodownsView::GodownsView(const ViewContext &context, QWidget *parent)
    : RecordCardsView(context, godownTexts(),
                      {RecordStockModel::Column::ProductName, RecordStockModel::Column::Size,
                       RecordStockModel::Column::Quantity, RecordStockModel::Column::LastUpdated},
                      parent)
{
    setObjectName(QStringLiteral("godownsView"));
    connect(&m_stock, &GodownStockStore::godownsChanged, this, [this] { showRecords(); });
    // Comes last, once the connection is made, and in this constructor so that virtual calls reach
    // the overrides of this class.
    finishSetup();
}

void GodownsView::load()
{
    m_stock.loadGodowns();
}

QList<RecordCardsView::CardRecord> GodownsView::cardRecords(bool) const
{
    QList<CardRecord> records;
    // The flag at the end tells whether there is a location: "City Center" gives true, an empty
    // location false.
    for (const Godown &godown : m_stock.godowns())
        records.append({godown.id, godown.name, godown.location, godown.location, !godown.location.isEmpty()});
    return records;
}

void GodownsView::saveRecord(qint64 id, const QString &name, const QString &location)
{
    // An id of 0 creates a godown; any other id updates that one, with name and location together.
    if (id)
        m_stock.updateGodown(id, name, location);
    else
        m_stock.createGodown(name, location);
}

void GodownsView::deleteRecord(qint64 id)
{
    m_stock.deleteGodown(id);
}

QString GodownsView::stockSubtitle(const CardRecord &record) const
{
    // A godown without a location falls back to a general text, so the subtitle is not blank.
    return record.location.isEmpty() ? t(QStringLiteral("godownDetails"), QStringLiteral("Godown Details"))
                                     : record.location;
}

void GodownsView::prepareStockForm(StockInForm &form, qint64 id)
{
    // Loaded before products() is read below. The whole list is offered, not just what the godown
    // already holds, so a product new to it can be entered.
    m_products.loadProducts();
    // With the godown fixed there is nothing to choose, so no godown list is passed.
    form.setFixedGodown(id);
    form.setProducts(m_products.products());
}
