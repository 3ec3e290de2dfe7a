#include "settings/ui/GstRatesCard.h"

GstRatesCard::GstRatesCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("gstRates"), QStringLiteral("GST Rates"), parent)
{}
