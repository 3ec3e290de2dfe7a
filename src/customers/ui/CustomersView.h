// The customers screen: the list with its search and sort, the add/edit form, deletion, and one
// customer's page with its balance and invoice history; money is collected from either.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/RecordTable.h"
#include "app/ui/ViewContext.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "sales/SalesStore.h"

#include <QPointer>

class Button;
class ChoiceBox;
class CustomerFormDialog;
class CustomerHistory;
class CustomerListModel;
class LabelledInput;
class PaymentDialog;
class QLabel;
class QStackedWidget;
class QTableView;
class RowActionsDelegate;
class ViewHeader;

class CustomersView : public DataView
{
    Q_OBJECT

public:
    explicit CustomersView(const ViewContext &context, QWidget *parent = nullptr);
    ~CustomersView() override;

    ViewHeader *header() const { return m_header; }
    Button *addButton() const { return m_add; }
    LabelledInput *searchInput() const { return m_search; }
    ChoiceBox *sortBox() const { return m_sort; }
    QTableView *table() const { return m_table; }
    CustomerListModel *model() const { return m_model; }
    RowActionsDelegate *actionsDelegate() const { return m_actions; }
    QLabel *emptyLabel() const { return m_empty; }
    CustomerHistory *history() const { return m_history; }
    bool isHistoryShown() const;
    // Made on first use, over the whole window.
    CustomerFormDialog *form();
    PaymentDialog *paymentDialog();

    void openHistory(int row);
    void showList();
    void editRow(int row);
    void deleteRow(int row);
    // Opens the payment dialog for the customer at a row, whatever the balance.
    void collectRow(int row);

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

private:
    void listingChanged();
    int currentRow() const;
    void collectFrom(const Customer &customer);
    // After a payment: the list, and the shown customer's balance and sales, read again.
    void paymentCompleted();

    ViewContext m_context;
    CustomerStore m_customers;
    SalesStore m_sales;
    PaymentStore m_payments;
    QStackedWidget *m_pages;
    QWidget *m_listPage;
    ViewHeader *m_header;
    Button *m_add;
    LabelledInput *m_search;
    ChoiceBox *m_sort;
    RecordTable *m_table;
    CustomerListModel *m_model;
    RowActionsDelegate *m_actions;
    QLabel *m_empty;
    CustomerHistory *m_history;
    QPointer<CustomerFormDialog> m_form;
    QPointer<PaymentDialog> m_payment;
};
