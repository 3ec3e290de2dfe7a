#include "settings/ui/CompanyCard.h"

CompanyCard::CompanyCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("companyInformation"), QStringLiteral("Company Information"), parent)
{}
