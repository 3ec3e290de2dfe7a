// Timings of the settings screen: opened and drawn, with every card reading what it shows.
#include "ViewBench.h"

#include "app/SettingsStore.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "settings/ui/ClearProductDataDialog.h"
#include "settings/ui/SettingsView.h"

#include <QApplication>

void measureSettingsViews(const QString &only)
{
    if (!(only.isEmpty() || only == QLatin1String("/settings")))
        return;
    SettingsStore settings(ViewBench::context().persistentStore);
    ViewContext context = ViewBench::context();
    context.settings = &settings;
    ViewBench::measure(QStringLiteral("view:/settings:open"), [&context] {
        SettingsView view(context);
        ViewBench::showAndPaint(&view);
    });
    // The removal dialog over every product of the shop.
    QWidget window;
    window.resize(1400, 900);
    window.show();
    ProductStore products(context.notifier);
    GodownStockStore stock(context.notifier);
    ClearProductDataDialog dialog(products, stock, context.notifier, &window);
    ViewBench::measure(QStringLiteral("view:/settings:clear-products-dialog"), [&dialog] {
        dialog.openFresh();
        QApplication::processEvents();
        dialog.cancel();
    });
}
