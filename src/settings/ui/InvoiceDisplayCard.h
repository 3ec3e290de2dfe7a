// The invoice template and the elements printed invoices show.
#pragma once

#include "settings/ui/SettingsCard.h"

class InvoiceDisplayCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit InvoiceDisplayCard(const ViewContext &context, QWidget *parent = nullptr);
};
