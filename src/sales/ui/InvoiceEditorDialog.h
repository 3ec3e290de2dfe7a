// "Edit Invoice": a stored invoice opened whole — customer, date, lines with their godowns,
// quantities, prices and stone sizes, discount, GST rate, payment, reference and notes — and
// written back through the sales store, which moves stock and balances to match.
#pragma once

#include "app/ui/ModalDialog.h"
#include "sales/InvoiceEdit.h"

#include <QPointer>

class Button;
class ChoiceBox;
class CuttingTypeStore;
class CustomerStore;
class DateField;
class DeliverySection;
class FieldBox;
class GstRateStore;
class LabelledInput;
class LineEntryDialog;
class ProductStore;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class SalesStore;
class SlabEditorDialog;

class InvoiceEditorDialog : public ModalDialog
{
    Q_OBJECT

public:
    // The caller loads the products, customers, GST rates and cutting types before openFor().
    InvoiceEditorDialog(SalesStore &sales, ProductStore &products, CustomerStore &customers, GstRateStore &gstRates,
                        CuttingTypeStore &cuttingTypes, QWidget *window);
    ~InvoiceEditorDialog() override;

    // Reads the sale and opens the editor; false (and nothing shown) when the sale is gone.
    bool openFor(qint64 saleId);
    // Writes through SalesStore::updateSale; on success closes and emits saved(); on failure stays
    // open with everything as typed.
    bool save();
    // Whether anything a save would write differs from the invoice as it was opened.
    bool hasChanges() const;
    // Closes, asking first when there are changes; false when the user keeps editing.
    bool cancel();

    const InvoiceEdit &edit() const { return m_edit; }

    // The widgets of one line of the table; null where the line has no such widget.
    struct LineWidgets
    {
        QLabel *number = nullptr;
        QLabel *title = nullptr;
        QLabel *tags = nullptr;
        QLabel *details = nullptr;
        Button *editSizes = nullptr;
        QLabel *godowns = nullptr;
        QLabel *fromOthers = nullptr;
        QToolButton *minus = nullptr;
        QLineEdit *quantity = nullptr;
        QToolButton *plus = nullptr;
        QLabel *quantityText = nullptr;
        QLineEdit *price = nullptr;
        QLabel *priceUnit = nullptr;
        QLabel *total = nullptr;
        QToolButton *remove = nullptr;
    };
    int lineRowCount() const { return int(m_rows.size()); }
    const LineWidgets &lineWidgets(int row) const { return m_rows.at(row); }

    QLabel *lockedNotice() const { return m_locked; }
    ChoiceBox *customerBox() const { return m_customer; }
    DateField *dateField() const { return m_date; }
    Button *addProductButton() const { return m_addProduct; }
    LabelledInput *discountInput() const { return m_discount; }
    ChoiceBox *gstBox() const { return m_gst; }
    LabelledInput *paidInput() const { return m_paid; }
    LabelledInput *referenceInput() const { return m_reference; }
    LabelledInput *notesInput() const { return m_notes; }
    DeliverySection *deliverySection() const { return m_delivery; }
    QLabel *taxHeadsLabel() const { return m_taxHeads; }
    QLabel *subtotalLabel() const { return m_subtotal; }
    QLabel *discountLabel() const { return m_discountShown; }
    QLabel *gstCaption() const { return m_gstCaption; }
    QLabel *gstLabel() const { return m_gstAmount; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *paidLabel() const { return m_paidShown; }
    QLabel *balanceLabel() const { return m_balance; }
    Button *cancelButton() const { return m_cancel; }
    Button *saveButton() const { return m_save; }
    // Made on first use, over the whole window.
    LineEntryDialog *lineDialog();
    SlabEditorDialog *slabDialog();

Q_SIGNALS:
    void saved(qint64 saleId);

private:
    void buildLines();
    void showLine(int row);
    void showFields();
    void showTotals();
    void quantityTyped(int row, bool finished);
    void openSlabEditor(int row);
    void retranslate();
    void applyTheme();
    void updateTabOrder();
    QString productDetails(const SaleLine &line) const;

    SalesStore &m_sales;
    ProductStore &m_products;
    CustomerStore &m_customers;
    GstRateStore &m_gstRates;
    CuttingTypeStore &m_cuttingTypes;
    InvoiceEdit m_edit;
    QString m_openedAs; // the edit's fingerprint when it was opened
    bool m_filling = false;
    int m_slabRow = -1;

    QLabel *m_locked;
    ChoiceBox *m_customer;
    FieldBox *m_customerBox;
    DateField *m_date;
    FieldBox *m_dateBox;
    QWidget *m_linesHost;
    QGridLayout *m_linesGrid;
    QList<QLabel *> m_headings;
    QList<LineWidgets> m_rows;
    Button *m_addProduct;
    LabelledInput *m_discount;
    ChoiceBox *m_gst;
    FieldBox *m_gstBox;
    LabelledInput *m_paid;
    LabelledInput *m_reference;
    LabelledInput *m_notes;
    DeliverySection *m_delivery;
    QLabel *m_taxHeads;
    QFrame *m_summary;
    QLabel *m_subtotalCaption;
    QLabel *m_subtotal;
    QLabel *m_discountCaption;
    QLabel *m_discountShown;
    QLabel *m_gstCaption;
    QLabel *m_gstAmount;
    QLabel *m_totalCaption;
    QLabel *m_total;
    QLabel *m_paidCaption;
    QLabel *m_paidShown;
    QLabel *m_balanceCaption;
    QLabel *m_balance;
    Button *m_cancel;
    Button *m_save;
    QPointer<LineEntryDialog> m_lineDialog;
    QPointer<SlabEditorDialog> m_slabDialog;
};
