// The prefix of invoice numbers ("2026-27/" gives 2026-27/1, 2026-27/2, ...): empty by default, set
// by the shop when a financial year starts; a new prefix counts from 1.
#pragma once

#include "sales/SalesStore.h"
#include "settings/ui/SettingsCard.h"

class Button;
class LabelledInput;
class QLabel;

class InvoiceNumberingCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit InvoiceNumberingCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;

    // Stores the typed prefix; a prefix that cannot make a number stays in the field with the reason
    // under it. True when stored.
    bool save();

    LabelledInput *prefixInput() const { return m_prefix; }
    QLabel *exampleLabel() const { return m_example; }
    Button *saveButton() const { return m_save; }

private:
    void showExample();

    SalesStore m_sales;
    LabelledInput *m_prefix;
    QLabel *m_example;
    Button *m_save;
};
