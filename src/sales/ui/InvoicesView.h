// The register of every invoice: searched by number or customer, filtered by day and by kind of
// buyer, sorted by any of five columns, counted and summed as listed. From a row an invoice is
// viewed, printed or saved as a PDF, edited, collected, reminded of, or deleted.
#pragma once

#include "app/SettingsStore.h"
#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"
#include "catalogue/ProductStore.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"
#include "sales/InvoiceRegister.h"
#include "sales/SalesStore.h"

#include <QPointer>
#include <QSet>

template<typename Record>
class RecordTableModel;
class Button;
class ChoiceBox;
class DateField;
class DocumentSummaryDialog;
class InvoiceCancelDialog;
class InvoiceDeleteDialog;
class InvoiceEditorDialog;
class InvoicePreview;
class LabelledInput;
class PaymentDialog;
class QCalendarWidget;
class QFrame;
class QLabel;
class RecordTable;
class RowActionsDelegate;
class ViewHeader;

class InvoicesView : public DataView
{
    Q_OBJECT

public:
    enum Column { InvoiceNo, Date, CustomerName, Reference, Total, Status, Reminder, Actions, ColumnCount };
    enum RowAction { ViewAction, EditAction, PrintAction, DownloadAction, CollectAction, DeleteAction, CancelAction };
    enum ReminderAction { SetReminderAction, ClearReminderAction };

    explicit InvoicesView(const ViewContext &context, QWidget *parent = nullptr);
    ~InvoicesView() override;

    InvoiceRegister &invoiceRegister() { return m_register; }
    const Sale *saleAt(int row) const;

    // What a click on a sortable heading does (the other headings do nothing).
    void sortByColumn(int column);
    void setSearch(const QString &text);
    void setDateFilter(const QDate &date);
    void setCustomerType(const QString &type);

    // The row actions, also reached by keys on the current row.
    void viewRow(int row);
    void editRow(int row);
    void printRow(int row);
    void downloadRow(int row);
    void collectRow(int row);
    // Deletes a same-day mistake that carries the latest number; cancels any other invoice.
    void deleteRow(int row);
    void cancelRow(int row);
    void pickReminder(int row);
    void setReminder(int row, const QDate &date);

    bool offersCollect(const Sale &sale) const;
    bool offersDelete(const Sale &sale) const;
    bool offersReminder(const Sale &sale) const;

    ViewHeader *header() const { return m_header; }
    LabelledInput *searchInput() const { return m_search; }
    ChoiceBox *customerTypeBox() const { return m_type; }
    DateField *dateField() const { return m_date; }
    Button *clearDateButton() const { return m_clearDate; }
    RecordTable *table() const { return m_table; }
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *showingLabel() const { return m_showing; }
    QLabel *totalValueLabel() const { return m_totalValue; }
    RowActionsDelegate *actionsDelegate() const { return m_actions; }
    RowActionsDelegate *reminderDelegate() const { return m_reminders; }
    QFrame *reminderPopup() const { return m_reminderPopup; }
    QCalendarWidget *reminderCalendar() const { return m_reminderCalendar; }
    InvoicePreview *preview() const;
    PaymentDialog *paymentDialog();
    InvoiceDeleteDialog *deleteDialog();
    InvoiceCancelDialog *cancelDialog();
    InvoiceEditorDialog *editor();
    Button *summaryButton() const { return m_summaryButton; }
    DocumentSummaryDialog *summaryDialog();

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

private:
    void runQuery(const InvoiceRegisterQuery &query);
    void listingChanged();
    void showSortIndicator();
    // One line per row, or two while the date sits under the invoice number.
    void fitRowHeight(const Theme &theme);
    void openPreview(int row, bool autoSave);
    int currentRow() const;
    void selectSale(qint64 saleId);

    ViewContext m_context;
    SalesStore m_sales;
    CustomerStore m_customers;
    PaymentStore m_payments;
    ProductStore m_products;
    GstRateStore m_gstRates;
    CuttingTypeStore m_cuttingTypes;
    SettingsStore m_settings;
    InvoiceRegister m_register;
    bool m_editorStoresLoaded = false;
    bool m_dateFolded = false; // the date shown under the invoice number, for want of room

    ViewHeader *m_header;
    Button *m_summaryButton;
    QPointer<DocumentSummaryDialog> m_summary;
    LabelledInput *m_search;
    ChoiceBox *m_type;
    QLabel *m_dateCaption;
    DateField *m_date;
    Button *m_clearDate;
    RecordTable *m_table;
    RecordTableModel<Sale> *m_model;
    RowActionsDelegate *m_actions;
    RowActionsDelegate *m_reminders;
    QLabel *m_empty;
    QLabel *m_showing;
    QLabel *m_totalValue;
    QFrame *m_reminderPopup;
    QCalendarWidget *m_reminderCalendar;
    qint64 m_reminderSale = 0;
    QPointer<InvoicePreview> m_preview;
    QPointer<PaymentDialog> m_payment;
    QPointer<InvoiceDeleteDialog> m_delete;
    QPointer<InvoiceCancelDialog> m_cancel;
    QSet<QString> m_latestNumbers; // the latest number of each series, as last read
    QPointer<InvoiceEditorDialog> m_editor;
};
