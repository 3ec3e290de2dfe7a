// Puts the catalogue and stock screens on their routes.
#include "catalogue/ui/CatalogueViews.h"

#include "app/ui/MainLayout.h"
#include "app/ui/ViewContext.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/StockInView.h"

void CatalogueViews::registerAll(MainLayout &layout, const ViewContext &context)
{
    layout.registerView(QStringLiteral("/stock-in"), [context] { return new StockInView(context); });
    layout.registerView(QStringLiteral("/companies"), [context] { return new CompaniesView(context); });
    layout.registerView(QStringLiteral("/godowns"), [context] { return new GodownsView(context); });
}
