// The transfer screen: one form that moves a quantity of a product from one godown to another.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"

class Button;
class Card;
class FieldBox;
class LabelledInput;
class ChoiceBox;
class TextArea;
class ViewHeader;

class TransferView : public DataView
{
    Q_OBJECT

public:
    explicit TransferView(const ViewContext &context, QWidget *parent = nullptr);

    // Empties every field.
    void clear();
    // Moves the stock. Without product, source, destination or a quantity above 0 it alerts
    // "Please fill all required fields"; with the same godown on both sides it alerts that they
    // must differ. True when the stock moved (the form is then cleared); on failure the store has
    // told the user and the form keeps what was typed.
    bool submit();

    ViewHeader *header() const { return m_header; }
    ChoiceBox *productBox() const { return m_product; }
    ChoiceBox *fromBox() const { return m_from; }
    ChoiceBox *toBox() const { return m_to; }
    LabelledInput *quantityInput() const { return m_quantity; }
    TextArea *notesInput() const { return m_notes; }
    Button *resetButton() const { return m_reset; }
    Button *submitButton() const { return m_submit; }

    qint64 chosenProduct() const;
    qint64 chosenSource() const;
    qint64 chosenDestination() const;

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

private:
    ViewContext m_context;
    ProductStore m_products;
    GodownStockStore m_stock;
    ViewHeader *m_header;
    Card *m_card;
    ChoiceBox *m_product;
    FieldBox *m_productBox;
    ChoiceBox *m_from;
    FieldBox *m_fromBox;
    ChoiceBox *m_to;
    FieldBox *m_toBox;
    LabelledInput *m_quantity;
    TextArea *m_notes;
    FieldBox *m_notesBox;
    Button *m_reset;
    Button *m_submit;
};
