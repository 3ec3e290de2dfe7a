// The products screen: the catalogue searched and sorted, with the form to add or edit a product
// and the draft that keeps an unfinished new product.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/RecordTable.h"
#include "app/ui/ViewContext.h"
#include "catalogue/CategoryStore.h"
#include "catalogue/CompanyStore.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductDraft.h"
#include "catalogue/ProductStore.h"

// Declares the products screen, which owns its stores, its draft keeper and the listing model, and
// offers its widgets through plain getters. The form is kept apart from the other widgets: it is
// made on demand and belongs to the window.
class Button;
class LabelledInput;
class ProductFormDialog;
class ProductListModel;
class QLabel;
class QTableView;
class RowActionsDelegate;
class ViewHeader;

class ProductsView : public DataView
{
    Q_OBJECT

public:
    explicit ProductsView(const ViewContext &context, QWidget *parent = nullptr);
    ~ProductsView() override;

    ViewHeader *header() const { return m_header; }
    Button *addButton() const { return m_add; }
    LabelledInput *searchInput() const { return m_search; }
    QTableView *table() const { return m_table; }
    ProductListModel *model() const { return m_model; }
    QLabel *emptyLabel() const { return m_empty; }
    // Made on first use, over the whole window.
    ProductFormDialog *form();

    // The row counts in the model's present order, after search and sort. A row without a product,
    // such as -1, does nothing.
    void editRow(int row);
    void deleteRow(int row);

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns(QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) const;
    void searchChanged(const QString &text);
    void headerClicked(int column);
    // Calls the model's method of the same name, then updates the sort arrow and the empty
    // message.
    void listingChanged();
    void restoreDraft();
    int currentRow() const;

    ViewContext m_context;
    // Held by value, so these members outlive the destructor's body, where the form made with them
    // is deleted.
    ProductStore m_products;
    CompanyStore m_companies;
    CategoryStore m_categories;
    GodownStockStore m_stock;
    ProductDraftKeeper m_draft;
    ViewHeader *m_header;
    Button *m_add;
    LabelledInput *m_search;
    RecordTable *m_table;
    // Set in the constructor's body with the table as its parent; fitColumns() asks it for the
    // width of its texts.
    RowActionsDelegate *m_actions = nullptr;
    ProductListModel *m_model;
    QLabel *m_empty;
    ProductFormDialog *m_form = nullptr;
};
