#include "settings/ui/CategoriesCard.h"

CategoriesCard::CategoriesCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("productCategories"), QStringLiteral("Product Categories"), parent)
{}
