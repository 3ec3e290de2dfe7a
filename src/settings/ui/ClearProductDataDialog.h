// Choosing products to remove for good, with their stock: filtered by size, ticked one by one or
// all at once, and confirmed by typing DELETE.
#pragma once

#include "app/ui/ModalDialog.h"

class Button;
class ChoiceBox;
class GodownStockStore;
class LabelledInput;
class Notifier;
class ProductDeletionModel;
class ProductStore;
class QLabel;
class QPushButton;
class RecordTable;
struct Theme;

class ClearProductDataDialog : public ModalDialog
{
    Q_OBJECT

public:
    ClearProductDataDialog(ProductStore &products, GodownStockStore &stock, Notifier &notifier, QWidget *window);

    // Reads the products and opens on all sizes, nothing ticked and an empty confirmation.
    void openFresh();
    // Removes the ticked products and their stock; the dialog closes when they are gone and stays,
    // with its ticks, when anything failed.
    void deleteTicked();
    // Closes and forgets the ticks and the confirmation.
    void cancel();

    bool isDeleting() const { return m_deleting; }

    ProductDeletionModel *model() const { return m_model; }
    ChoiceBox *sizeFilter() const { return m_sizeFilter; }
    Button *selectAllButton() const { return m_selectAll; }
    RecordTable *table() const { return m_table; }
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *clearSelectionButton() const { return m_clearSelection; }
    QLabel *warningLabel() const { return m_warning; }
    LabelledInput *confirmInput() const { return m_confirm; }
    Button *cancelButton() const { return m_cancel; }
    Button *deleteButton() const { return m_delete; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();
    void sizeChosen();
    void headerPressed(int section);
    void showState();
    void retranslate();
    void applyTheme(const Theme &theme);

    ProductStore &m_products;
    GodownStockStore &m_stock;
    Notifier &m_notifier;
    ProductDeletionModel *m_model;
    QLabel *m_filterLabel;
    ChoiceBox *m_sizeFilter;
    Button *m_selectAll;
    RecordTable *m_table;
    QLabel *m_empty;
    QLabel *m_count;
    QPushButton *m_clearSelection;
    QLabel *m_warning;
    LabelledInput *m_confirm;
    Button *m_cancel;
    Button *m_delete;
    bool m_deleting = false;
};
