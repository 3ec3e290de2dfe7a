// The copies of the shop's data file kept beside it: taken now, or put back.
#pragma once

#include "settings/ui/SettingsCard.h"

class DatabaseCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit DatabaseCard(const ViewContext &context, QWidget *parent = nullptr);
};
