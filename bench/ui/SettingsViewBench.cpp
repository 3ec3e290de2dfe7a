// Timings of the settings screen: opened and drawn, with every card reading what it shows.
#include "ViewBench.h"

#include "app/SettingsStore.h"
#include "settings/ui/SettingsView.h"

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
}
