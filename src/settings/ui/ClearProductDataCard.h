// The removal of chosen products with their stock, confirmed by typing DELETE.
#pragma once

#include "settings/ui/SettingsCard.h"

class ClearProductDataCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit ClearProductDataCard(const ViewContext &context, QWidget *parent = nullptr);
};
