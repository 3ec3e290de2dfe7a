// Timings of the dashboard: the screen opened and drawn, and each of its readings on its own.
#include "ViewBench.h"

#include "reports/DashboardFigures.h"
#include "reports/ui/DashboardView.h"

void measureReportViews(const QString &only)
{
    if (!(only.isEmpty() || only == QLatin1String("/")))
        return;
    ViewBench::measure(QStringLiteral("view:/:open"), [] {
        DashboardView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
    });
    DashboardFigures figures(ViewBench::context().notifier, Clock::system());
    ViewBench::measure(QStringLiteral("store:dashboard:figures"), [&figures] { figures.totals(); });
    ViewBench::measure(QStringLiteral("store:dashboard:trend"), [&figures] { figures.salesTrend(); });
    ViewBench::measure(QStringLiteral("store:dashboard:product-sales"), [&figures] { figures.productSales(); });
}
