#include "settings/ui/AppearanceCard.h"

AppearanceCard::AppearanceCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("appearance"), QStringLiteral("Appearance"), parent)
{}
