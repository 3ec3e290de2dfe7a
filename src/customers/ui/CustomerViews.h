// Puts the customers and pending-debts screens on their routes.
#pragma once

class MainLayout;
struct ViewContext;

namespace CustomerViews {
void registerAll(MainLayout &layout, const ViewContext &context);
} // namespace CustomerViews
