// One customer's page on the customers screen: the name and balance ("Pending" or "Paid"), the
// collect button while money is owed, and the invoice history whose sales open to show their lines.
#pragma once

#include "customers/CustomerRecords.h"

#include <QWidget>

class Button;
class Card;
class CustomerHistoryModel;
class QLabel;
class QTreeView;
class SalesStore;
class ViewHeader;
struct Theme;

class CustomerHistory : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerHistory(SalesStore &sales, QWidget *parent = nullptr);
    ~CustomerHistory() override;

    // Shows a customer with its sales read afresh, none of them open.
    void open(const Customer &customer);
    // The same customer as re-read after a change: the header follows, the open sale stays open.
    void setCustomer(const Customer &customer);
    // Reads the sales again, keeping the open sale open when it is still there.
    void reloadSales();
    // Forgets the sales (the screen went back to the list).
    void clear();
    qint64 customerId() const { return m_customer.id; }
    const Customer &customer() const { return m_customer; }

    // Opens the sale at a row, or closes it when it is the open one.
    void toggleSale(int row);

    Button *backButton() const { return m_back; }
    ViewHeader *header() const { return m_header; }
    QLabel *balanceLabel() const { return m_balance; }
    QLabel *balanceStateLabel() const { return m_state; }
    Button *collectButton() const { return m_collect; }
    QTreeView *salesTree() const { return m_tree; }
    CustomerHistoryModel *model() const { return m_model; }
    QLabel *emptyLabel() const { return m_empty; }

    void retranslate();
    void applyTheme(const Theme &theme);

Q_SIGNALS:
    void backRequested();
    void collectRequested();

private:
    void showCustomer();
    void showEmptyState();

    SalesStore &m_sales;
    Customer m_customer;
    Button *m_back;
    ViewHeader *m_header;
    QLabel *m_balance;
    QLabel *m_state;
    Button *m_collect;
    Card *m_card;
    QTreeView *m_tree;
    CustomerHistoryModel *m_model;
    QLabel *m_empty;
};
