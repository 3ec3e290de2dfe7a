#include "settings/ui/DatabaseCard.h"

DatabaseCard::DatabaseCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("databaseManagement"), QStringLiteral("Database Management"), parent)
{}
