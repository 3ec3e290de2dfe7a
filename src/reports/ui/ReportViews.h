// Puts the dashboard and the reports on their routes.
#pragma once

class MainLayout;
struct ViewContext;

namespace ReportViews {
void registerAll(MainLayout &layout, const ViewContext &context);
} // namespace ReportViews
