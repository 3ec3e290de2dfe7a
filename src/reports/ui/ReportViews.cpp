// Puts the dashboard and the reports on their routes.
#include "reports/ui/ReportViews.h"

#include "app/ui/MainLayout.h"
#include "app/ui/ViewContext.h"
#include "reports/ui/DashboardView.h"

void ReportViews::registerAll(MainLayout &layout, const ViewContext &context)
{
    layout.registerView(QStringLiteral("/"), [context] { return new DashboardView(context); });
}
