// Theme, language and font size, applied at once and kept, with a preview of the text size.
#pragma once

#include "settings/ui/SettingsCard.h"

class AppearanceCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit AppearanceCard(const ViewContext &context, QWidget *parent = nullptr);
};
