// The form that books stock into a godown: product, godown (chosen, or fixed by the screen),
// quantity and notes. The stock-in screen and the stock screens of a company and of a godown use it.
#pragma once

#include "catalogue/CatalogueRecords.h"
#include "catalogue/ui/CatalogueChoices.h"

#include <QWidget>

class Button;
class FieldBox;
class GodownStockStore;
class LabelledInput;
class QLabel;
class SearchableSelect;
class TextArea;

class StockInForm : public QWidget
{
    Q_OBJECT

public:
    enum class SecondaryAction {
        Reset, // "Reset": clears the form and stays
        Cancel // "Cancel": clears the form and asks to leave it (cancelled())
    };

    StockInForm(GodownStockStore &stock, CatalogueChoices::ProductLabel productLabel, SecondaryAction secondary,
                QWidget *parent = nullptr);

    // The choices; a chosen product or godown that is still offered stays chosen.
    void setProducts(const QList<Product> &products);
    void setGodowns(const QList<Godown> &godowns);
    // A godown fixed by the screen hides the godown select.
    void setFixedGodown(qint64 godownId);
    qint64 fixedGodown() const { return m_fixedGodown; }

    // The heading above the fields ("Add Stock" on the stock screens); none by default.
    void setHeading(const QString &heading);

    // Empties every field.
    void clear();
    // Books the entry. Without a product, a godown or a quantity above 0 it alerts "Please fill
    // all required fields" and books nothing. True when the stock was booked (the form is then
    // cleared); on failure the store has told the user and the form keeps what was typed.
    bool submit();

    SearchableSelect *productSelect() const { return m_product; }
    SearchableSelect *godownSelect() const { return m_godown; }
    LabelledInput *quantityInput() const { return m_quantity; }
    TextArea *notesInput() const { return m_notes; }
    Button *submitButton() const { return m_submit; }
    Button *secondaryButton() const { return m_secondary; }

    void retranslate();

Q_SIGNALS:
    void booked();
    void cancelled();

private:
    GodownStockStore &m_stock;
    CatalogueChoices::ProductLabel m_productLabel;
    SecondaryAction m_secondaryAction;
    qint64 m_fixedGodown = 0;
    QLabel *m_heading;
    SearchableSelect *m_product;
    FieldBox *m_productBox;
    SearchableSelect *m_godown;
    FieldBox *m_godownBox;
    LabelledInput *m_quantity;
    TextArea *m_notes;
    FieldBox *m_notesBox;
    Button *m_secondary;
    Button *m_submit;
};
