// Timings of the catalogue and stock screens.
#include "ViewBench.h"

#include "catalogue/ui/StockInView.h"

void measureCatalogueViews(const QString &only)
{
    const auto wanted = [&only](const QString &route) { return only.isEmpty() || route == only; };

    if (wanted(QStringLiteral("/stock-in"))) {
        ViewBench::measure(QStringLiteral("view:/stock-in:open"), [] {
            StockInView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
    }
}
