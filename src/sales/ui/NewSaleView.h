// The counter screen: a customer or a walk-in buyer, the lines added through the line entry
// dialog, notes, the summary with discount, GST and payment, and "Complete Sale", which writes the
// sale and opens its invoice (saved as a PDF by itself). Everything typed is kept as a draft while
// the program runs, so leaving the screen loses nothing.
#pragma once

#include "app/SettingsStore.h"
#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"
#include "catalogue/ProductStore.h"
#include "customers/CustomerStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"
#include "sales/InvoiceDraft.h"
#include "sales/LinePricing.h"
#include "sales/SalesStore.h"

#include <QPointer>
#include <QTimer>

class BuyerDetailsDialog;
class Button;
class Card;
class ChoiceBox;
class CustomerPicker;
class DateField;
class DeliverySection;
class InvoicePreview;
class LabelledInput;
class LineEntryDialog;
class QBoxLayout;
class QFrame;
class QLabel;
class QVBoxLayout;
class QuickCustomerDialog;
class RecordTable;
class RowActionsDelegate;
class SaleLinesModel;
class TextArea;
class ViewHeader;

class NewSaleView : public DataView
{
    Q_OBJECT

public:
    explicit NewSaleView(const ViewContext &context, QWidget *parent = nullptr);
    ~NewSaleView() override;

    const NewSaleState &state() const { return m_state; }
    InvoiceTotals totals() const;
    bool roundsToRupee() const;
    double gstPercent() const;
    // The credit of the chosen customer (0 without one).
    double availableCredit() const;

    ViewHeader *header() const { return m_header; }
    QLabel *draftSavedLabel() const { return m_draftSaved; }
    Button *clearDraftButton() const { return m_clearDraft; }
    QFrame *restoredNotice() const { return m_restoredNotice; }
    CustomerPicker *customerPicker() const { return m_customerPicker; }
    QFrame *customerTag() const { return m_customerTag; }
    QLabel *customerTagLabel() const { return m_customerTagLabel; }
    LabelledInput *referenceInput() const { return m_reference; }
    DateField *dateField() const { return m_date; }
    DeliverySection *deliverySection() const { return m_delivery; }
    Button *addProductButton() const { return m_addProduct; }
    RecordTable *linesTable() const { return m_linesTable; }
    QLabel *noItemsLabel() const { return m_noItems; }
    TextArea *notesInput() const { return m_notes; }
    QLabel *subtotalLabel() const { return m_subtotal; }
    LabelledInput *discountInput() const { return m_discount; }
    QLabel *taxableLabel() const { return m_taxable; }
    ChoiceBox *gstBox() const { return m_gst; }
    QLabel *gstAmountCaption() const { return m_gstCaption; }
    QLabel *gstAmountLabel() const { return m_gstAmount; }
    QLabel *noGstNote() const { return m_noGstNote; }
    QLabel *taxHeadsLabel() const { return m_taxHeads; }
    QLabel *roundOffCaption() const { return m_roundOffCaption; }
    QLabel *roundOffLabel() const { return m_roundOff; }
    QLabel *totalLabel() const { return m_total; }
    ChoiceBox *methodBox() const { return m_method; }
    QLabel *creditLabel() const { return m_credit; }
    LabelledInput *paidInput() const { return m_paid; }
    QLabel *balanceLabel() const { return m_balance; }
    Button *completeButton() const { return m_complete; }
    QVBoxLayout *recentList() const { return m_recentList; }
    // Made on first use, over the whole window.
    LineEntryDialog *lineDialog();
    QuickCustomerDialog *customerDialog();
    // Made on first use: what a large bill to a buyer without a GSTIN must name.
    BuyerDetailsDialog *buyerDialog();
    // The invoice of the last completed sale, while it is open.
    InvoicePreview *preview() const;

    void chooseCustomer(qint64 customerId);
    void chooseWalkIn();
    void clearCustomer();
    void addLine(const SaleLine &line);
    void removeLine(int row);
    void setPaymentMethod(const QString &code);
    // Writes the sale and opens its invoice; false when nothing was written.
    bool completeSale();
    // "Clear Draft": the draft goes and the screen starts afresh, payment by cash.
    void clearDraft();

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeColumns();
    void returnToTop();
    void buildCustomerCard(Card *card);
    void buildSummaryCard(Card *card);
    // The state as the widgets show it, after the user changed one of them.
    void stateChanged();
    // Shows the state in every widget, without counting it as the user's change.
    void showState();
    void showTotals();
    // The line table and the dialog's other lines, after the lines changed.
    void showLines();
    void showCustomer();
    void showMethods();
    void showRecentSales();
    void restoreDraftOnce();
    void writeDraft();
    void dropDraft();
    // A walk-in bill with money unpaid asks whose bill it is; true when the sale may go ahead.
    bool settleWalkInBalance();
    // A large bill to a buyer without a GSTIN names the buyer, the address and the state: what the
    // record lacks and was not yet taken down is asked first. True when nothing is missing.
    bool buyerDetailsComplete();
    void buyerDetailsGiven();
    // The rate a fresh bill starts at: the shop's usual one when it has a GSTIN, else "No GST".
    qint64 startingGstRate() const;
    void loadProductsIfStale();
    void resetAfterSale(bool keepMethod);
    std::optional<Customer> chosenCustomer() const;
    QString todayUtc() const;

    ViewContext m_context;
    ProductStore m_products;
    CustomerStore m_customers;
    SalesStore m_sales;
    GstRateStore m_gstRates;
    CuttingTypeStore m_cuttingTypes;
    SettingsStore m_settings;
    NewSaleState m_state;
    bool m_showing = false; // the widgets are being set from the state
    bool m_restored = false;
    QTimer m_draftSavedTimer;
    // The draft is written at once, then at most every half second while the bill keeps changing.
    QTimer m_draftWrite;
    bool m_draftWritePending = false;
    bool m_productsStale = true;
    QTimer m_productLoad;

    ViewHeader *m_header;
    QLabel *m_draftSaved;
    Button *m_clearDraft;
    QFrame *m_restoredNotice;
    QLabel *m_restoredText;
    Card *m_customerCard;
    CustomerPicker *m_customerPicker;
    QFrame *m_customerTag;
    QLabel *m_customerTagLabel;
    LabelledInput *m_reference;
    QLabel *m_dateLabel;
    DateField *m_date;
    DeliverySection *m_delivery;
    Card *m_itemsCard;
    Button *m_addProduct;
    RecordTable *m_linesTable;
    SaleLinesModel *m_lines;
    RowActionsDelegate *m_lineActions;
    QLabel *m_noItems;
    Card *m_notesCard;
    TextArea *m_notes;
    Card *m_summaryCard;
    QLabel *m_subtotalCaption;
    QLabel *m_subtotal;
    LabelledInput *m_discount;
    QLabel *m_taxableCaption;
    QLabel *m_taxable;
    QLabel *m_gstLabel;
    ChoiceBox *m_gst;
    QLabel *m_gstCaption;
    QLabel *m_gstAmount;
    QLabel *m_noGstNote;
    QLabel *m_taxHeads;
    QLabel *m_roundOffCaption;
    QLabel *m_roundOff;
    QLabel *m_totalCaption;
    QLabel *m_total;
    QLabel *m_methodLabel;
    ChoiceBox *m_method;
    QLabel *m_credit;
    LabelledInput *m_paid;
    QLabel *m_balanceCaption;
    QLabel *m_balance;
    Button *m_complete;
    Card *m_recentCard;
    QVBoxLayout *m_recentList;
    QBoxLayout *m_columns = nullptr;
    QPointer<LineEntryDialog> m_lineDialog;
    QPointer<QuickCustomerDialog> m_customerDialog;
    QPointer<BuyerDetailsDialog> m_buyerDialog;
    QPointer<InvoicePreview> m_preview;
    QList<QString> m_methodCodes; // the method box's entries, in order
};
