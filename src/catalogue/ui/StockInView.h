// The stock-in screen: one form that books a quantity of a product into a godown.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"

class Card;
class QLabel;
class StockInForm;
class ViewHeader;

class StockInView : public DataView
{
    Q_OBJECT

public:
    explicit StockInView(const ViewContext &context, QWidget *parent = nullptr);

    StockInForm *form() const { return m_form; }
    ViewHeader *header() const { return m_header; }

protected:
    void refresh() override;
    void retranslate() override;

private:
    ViewContext m_context;
    ProductStore m_products;
    GodownStockStore m_stock;
    ViewHeader *m_header;
    Card *m_card;
    StockInForm *m_form;
};
