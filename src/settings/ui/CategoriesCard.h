// The product categories: added here, and deleted unless they are default ones.
#pragma once

#include "settings/ui/SettingsCard.h"

class CategoriesCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit CategoriesCard(const ViewContext &context, QWidget *parent = nullptr);
};
