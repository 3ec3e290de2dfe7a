// Puts the customers and pending-debts screens on their routes.
#include "customers/ui/CustomerViews.h"

#include "app/ui/MainLayout.h"
#include "app/ui/ViewContext.h"
#include "customers/ui/CustomersView.h"
#include "customers/ui/PendingDebtsView.h"

// Maps two routes to factories that build their screens on demand; each lambda copies the context,
// so it does not depend on the caller's object afterwards.
void CustomerViews::registerAll(MainLayout &layout, const ViewContext &context)
{
    layout.registerView(QStringLiteral("/customers"), [context] { return new CustomersView(context); });
    layout.registerView(QStringLiteral("/pending-debts"), [context] { return new PendingDebtsView(context); });
}
