// The GST rates offered on invoice lines: added here, and deleted unless they are default ones.
#pragma once

#include "sales/GstRateStore.h"
#include "settings/ui/SettingsCard.h"

class Button;
class LabelledInput;
class RemovableItemGrid;

class GstRatesCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit GstRatesCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // Adds the rate the row holds; the row empties when it was added and keeps its values when not.
    void addRate();

    RemovableItemGrid *rateGrid() const { return m_grid; }
    LabelledInput *nameInput() const { return m_name; }
    LabelledInput *rateInput() const { return m_rate; }
    Button *addButton() const { return m_add; }

private:
    void showRates();
    void deleteRate(qint64 id);

    GstRateStore m_rates;
    RemovableItemGrid *m_grid;
    LabelledInput *m_name;
    LabelledInput *m_rate;
    Button *m_add;
};
