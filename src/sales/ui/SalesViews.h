// Puts the sales screens on their routes.
#pragma once

class MainLayout;
struct ViewContext;

namespace SalesViews {
void registerAll(MainLayout &layout, const ViewContext &context);
} // namespace SalesViews
