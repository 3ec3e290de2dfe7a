// The GST rates offered on invoice lines: added here, and deleted unless they are default ones.
#pragma once

#include "settings/ui/SettingsCard.h"

class GstRatesCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit GstRatesCard(const ViewContext &context, QWidget *parent = nullptr);
};
