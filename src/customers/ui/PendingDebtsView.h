// The pending-debts screen: who owes the shop, highest first, with the totals; money is collected
// from here, phone numbers added, and reminders sent on WhatsApp in Gujarati or Hindi.
#pragma once

#include "app/SettingsStore.h"
#include "app/ui/DataView.h"
#include "app/ui/RecordTable.h"
#include "app/ui/ViewContext.h"
#include "customers/CustomerStore.h"
#include "customers/DebtReminder.h"
#include "customers/PaymentStore.h"
#include "sales/SalesStore.h"

#include <QPointer>

class Card;
class ChoiceBox;
class PaymentDialog;
class PendingDebtsModel;
class PhoneDialog;
class QLabel;
class QTableView;
class RowActionsDelegate;
class ViewHeader;

class PendingDebtsView : public DataView
{
    Q_OBJECT

public:
    QLabel *walkInUnpaidLabel() const { return m_walkInUnpaid; }
    explicit PendingDebtsView(const ViewContext &context, QWidget *parent = nullptr);
    ~PendingDebtsView() override;

    ViewHeader *header() const { return m_header; }
    ChoiceBox *languageBox() const { return m_language; }
    QLabel *totalPendingLabel() const { return m_total; }
    QLabel *debtorCountLabel() const { return m_count; }
    QLabel *averageDebtLabel() const { return m_average; }
    QTableView *table() const { return m_table; }
    PendingDebtsModel *model() const { return m_model; }
    RowActionsDelegate *phoneDelegate() const { return m_phoneActions; }
    RowActionsDelegate *actionsDelegate() const { return m_actions; }
    QLabel *emptyLabel() const { return m_empty; }
    // Made on first use, over the whole window.
    PhoneDialog *phoneDialog();
    PaymentDialog *paymentDialog();

    DebtReminder::Language messageLanguage() const;
    // The reminder link of the customer at a row; empty without a phone.
    QString reminderLink(int row) const;

    void collectRow(int row);
    void editPhoneRow(int row);
    // Opens the WhatsApp reminder of the customer at a row.
    void remindRow(int row);

protected:
    void refresh() override;
    void retranslate() override;
    void showWalkInUnpaid();
    void applyTheme(const Theme &theme) override;

private:
    int currentRow() const;

    ViewContext m_context;
    CustomerStore m_customers;
    SalesStore m_sales;
    PaymentStore m_payments;
    SettingsStore m_settings;
    ViewHeader *m_header;
    ChoiceBox *m_language;
    QLabel *m_totalCaption;
    QLabel *m_total;
    QLabel *m_countCaption;
    QLabel *m_count;
    QLabel *m_averageCaption;
    QLabel *m_average;
    Card *m_listCard;
    RecordTable *m_table;
    PendingDebtsModel *m_model;
    RowActionsDelegate *m_phoneActions;
    RowActionsDelegate *m_actions;
    QLabel *m_empty;
    QLabel *m_walkInUnpaid;
    QPointer<PhoneDialog> m_phoneDialog;
    QPointer<PaymentDialog> m_payment;
};
