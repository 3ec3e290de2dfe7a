// Puts the sales screens on their routes.
#include "sales/ui/SalesViews.h"

#include "app/ui/MainLayout.h"
#include "app/ui/ViewContext.h"
#include "sales/ui/InvoicesView.h"
#include "sales/ui/NewSaleView.h"

void SalesViews::registerAll(MainLayout &layout, const ViewContext &context)
{
    // Each factory captures its own copy of the context, so it can still build its screen after
    // registerAll has returned.
    layout.registerView(QStringLiteral("/sales"), [context] { return new NewSaleView(context); });
    layout.registerView(QStringLiteral("/invoices"), [context] { return new InvoicesView(context); });
}
