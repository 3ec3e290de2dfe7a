// Timings of the settings screen: opened and drawn, with every card reading what it shows; and a
// theme or font size switched from it in the whole window.
#include "ViewBench.h"

#include "app/SettingsStore.h"
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/MainLayout.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "main/TemporaryKeyValueStore.h"
#include "settings/ui/ClearProductDataDialog.h"
#include "settings/ui/SettingsView.h"

#include <QApplication>

namespace {

// The theme and the font size switched on the settings screen of the whole window, every screen built
// once before as after a day's work: each switch reaches every widget of every screen, and the one
// showing lays itself out and paints again.
void measureAppearanceSwitches()
{
    TemporaryKeyValueStore persistent;
    TemporaryKeyValueStore temporary;
    persistent.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    QWidget window;
    window.resize(1400, 900);
    ApplicationRoot root(&window, persistent, temporary);
    root.applyPreferences();
    window.show();
    root.showShop();
    for (const QString &path : MainLayout::routePaths()) {
        root.layout()->navigate(path);
        ViewBench::settle(&window);
    }
    root.layout()->navigate(QStringLiteral("/settings"));
    ViewBench::settle(&window);
    SettingsStore &settings = root.settings();
    bool dark = false;
    ViewBench::measure(QStringLiteral("view:/settings:theme-switch"), [&] {
        dark = !dark;
        settings.setTheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ViewBench::settle(&window);
    });
    settings.setTheme(QStringLiteral("light"));
    bool large = false;
    ViewBench::measure(QStringLiteral("view:/settings:font-size"), [&] {
        large = !large;
        settings.setFontSize(large ? 24 : 16);
        ViewBench::settle(&window);
    });
    settings.setFontSize(16);
    ViewBench::settle(&window);
}

} // namespace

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
    measureAppearanceSwitches();
}
