// Puts the settings screen on its route.
#pragma once

class MainLayout;
struct ViewContext;

namespace SettingsViews {
void registerAll(MainLayout &layout, const ViewContext &context);
}
