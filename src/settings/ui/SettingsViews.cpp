/*
 * Registers a maker for the "/settings" route; the lambda copies the context, so the caller's
 * reference need not stay alive.
 */
#include "settings/ui/SettingsViews.h"

#include "app/ui/MainLayout.h"
#include "app/ui/ViewContext.h"
#include "settings/ui/SettingsView.h"

void SettingsViews::registerAll(MainLayout &layout, const ViewContext &context)
{
    layout.registerView(QStringLiteral("/settings"), [context] { return new SettingsView(context); });
}
