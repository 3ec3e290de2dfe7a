#include "settings/ui/InvoiceDisplayCard.h"

InvoiceDisplayCard::InvoiceDisplayCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("invoiceDisplaySettings"), QStringLiteral("Invoice Display Settings"), parent)
{}
