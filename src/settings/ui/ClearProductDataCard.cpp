#include "settings/ui/ClearProductDataCard.h"

ClearProductDataCard::ClearProductDataCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("clearProductData"), QStringLiteral("Clear Product Data"), parent)
{}
