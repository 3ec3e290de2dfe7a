// The shop's details printed on every document, with its logo.
#pragma once

#include "settings/ui/SettingsCard.h"

class CompanyCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit CompanyCard(const ViewContext &context, QWidget *parent = nullptr);
};
