// Puts the catalogue and stock screens on their routes.
#include "catalogue/ui/CatalogueViews.h"

#include "app/ui/MainLayout.h"
#include "app/ui/ViewContext.h"
#include "catalogue/ui/ProductsView.h"
#include "catalogue/ui/StockAdjustView.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/StockInView.h"
#include "catalogue/ui/StockView.h"
#include "catalogue/ui/TransferView.h"

// Gives the layout one factory per route, so registering a screen does not build it: a view is
// created when its factory is called. Adding a screen takes its include and one more line here.
void CatalogueViews::registerAll(MainLayout &layout, const ViewContext &context)
{
    // Each lambda holds its own copy of the context, so it can run after the caller's object is
    // gone. Every call returns a new view, and no pointer to it is kept here.
    layout.registerView(QStringLiteral("/products"), [context] { return new ProductsView(context); });
    layout.registerView(QStringLiteral("/stock-adjust"), [context] { return new StockAdjustView(context); });
    layout.registerView(QStringLiteral("/stock-in"), [context] { return new StockInView(context); });
    layout.registerView(QStringLiteral("/stock-view"), [context] { return new StockView(context); });
    layout.registerView(QStringLiteral("/transfer-stock"), [context] { return new TransferView(context); });
    layout.registerView(QStringLiteral("/companies"), [context] { return new CompaniesView(context); });
    layout.registerView(QStringLiteral("/godowns"), [context] { return new GodownsView(context); });
}
