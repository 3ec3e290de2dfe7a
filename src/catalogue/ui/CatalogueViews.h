// Puts the catalogue and stock screens on their routes.
#pragma once

class MainLayout;
struct ViewContext;

namespace CatalogueViews {
void registerAll(MainLayout &layout, const ViewContext &context);
} // namespace CatalogueViews
