// The removal of chosen products with their stock, confirmed by typing DELETE.
#pragma once

#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "settings/ui/SettingsCard.h"

#include <QPointer>

class Button;
class ClearProductDataDialog;
class QFrame;
class QLabel;

class ClearProductDataCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit ClearProductDataCard(const ViewContext &context, QWidget *parent = nullptr);
    ~ClearProductDataCard() override;

    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // Opens the deletion dialog over the window, fresh: all sizes, nothing ticked.
    void openDialog();
    // The dialog once it was opened.
    ClearProductDataDialog *dialog() const;
    Button *openButton() const { return m_open; }

private:
    ProductStore m_products;
    GodownStockStore m_stock;
    QFrame *m_panel;
    QLabel *m_heading;
    QLabel *m_text;
    Button *m_open;
    QPointer<ClearProductDataDialog> m_dialog;
};
