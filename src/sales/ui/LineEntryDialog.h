// Picking a product and saying how much of it is sold (boxes from godowns, measured sizes, measured
// pieces from godowns), turned into one sale line for the new sale or the invoice being edited.
#pragma once

#include "app/ui/ModalDialog.h"
#include "app/ui/SearchableSelect.h"
#include "catalogue/CatalogueRecords.h"
#include "sales/LineEntryRules.h"
#include "sales/LinePricing.h"
#include "sales/SaleLine.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>

class Button;
class ChoiceBox;
class CuttingTypeCompleter;
class CuttingTypeStore;
class FieldBox;
class LabelledInput;
class QCheckBox;
class QCompleter;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

class LineEntryDialog : public ModalDialog
{
    Q_OBJECT

public:
    enum class Variant { Sale, Invoice };

    LineEntryDialog(Variant variant, CuttingTypeStore &cuttingTypes, QWidget *window);

    Variant variant() const { return m_variant; }

    void setProducts(const QList<Product> &products);
    // The lines already on the sale or invoice: counted in the cart and taken off each godown's stock.
    void setExistingLines(const QList<SaleLine> &lines);
    const QList<SaleLine> &existingLines() const { return m_lines; }
    // Invoice variant: what the invoice had already taken, (product id, godown id) → quantity, which
    // counts as available again while it is edited.
    void setStockHeldByInvoice(const QHash<QPair<qint64, qint64>, double> &held);
    // Sale variant footer: the methods offered (ADVANCE only when the view offers it) and the current
    // method and amount. Neither call emits paymentChanged().
    void setPaymentOptions(bool advanceOffered);
    void setPayment(const QString &methodCode, double amountPaid);
    QString paymentMethod() const;
    double amountPaid() const;

    // Empties the entry and opens with the focus in the product selector.
    void openDialog();

    // The entry as it stands, and whether it makes a line that can be added.
    qint64 chosenProductId() const { return m_productIndex >= 0 ? m_products.at(m_productIndex).id : 0; }
    ProductClass chosenClass() const { return m_kind; }
    LineEntry entry() const;
    bool entryComplete() const;
    QList<GodownAllocation> allocations() const { return m_allocations; }
    QList<SlabSize> slabSizes() const { return m_slabSizes; }

    // Builds the line; a refusal is shown in a message box and changes nothing. True when added.
    bool addLine();
    bool addAndContinue();
    bool addAndClose();
    void completeSale();
    // Done (sale) or the close control: empties the entry and the size filter.
    void closeDialog();
    // Cancel (invoice): empties the entry.
    void cancel();

    ChoiceBox *sizeFilterBox() const { return m_sizeFilter; }
    SearchableSelect *productSelect() const { return m_product; }
    QLabel *showingLabel() const { return m_showing; }
    QFrame *godownSection() const { return m_godownSection; }
    QLabel *totalQuantityLabel() const { return m_totalQuantity; }
    QLabel *noStockLabel() const { return m_noStock; }
    QList<QLineEdit *> godownFields() const;
    QList<QLabel *> godownNameLabels() const;
    QList<QLabel *> availableLabels() const;
    QCheckBox *billBySqFtCheck() const { return m_billBySqFt; }
    LabelledInput *sqftLengthInput() const { return m_sqftLength; }
    LabelledInput *sqftWidthInput() const { return m_sqftWidth; }
    QLabel *perPieceLabel() const { return m_perPiece; }
    QLabel *sizeReadingLabel() const { return m_sizeReading; }
    QLabel *slabStockHintLabel() const { return m_slabStockHint; }
    QFrame *slabPanel() const { return m_slabPanel; }
    QLabel *slabKindLabel() const { return m_slabKind; }
    LabelledInput *cuttingTypeInput() const { return m_cuttingType; }
    QCompleter *cuttingTypeCompleter() const;
    QCheckBox *roundFigureCheck() const { return m_roundFigure; }
    LabelledInput *slabLengthInput() const { return m_slabLength; }
    LabelledInput *slabWidthInput() const { return m_slabWidth; }
    LabelledInput *slabQtyInput() const { return m_slabQty; }
    Button *addSizeButton() const { return m_addSize; }
    QLabel *slabRowAreaLabel() const { return m_slabRowArea; }
    QTableWidget *sizesTable() const { return m_sizesTable; }
    QLabel *sizesTotalLabel() const { return m_sizesTotal; }
    LabelledInput *kotaLengthInput() const { return m_kotaLength; }
    LabelledInput *kotaWidthInput() const { return m_kotaWidth; }
    LabelledInput *kotaQtyInput() const { return m_kotaQty; }
    QLabel *kotaAreaLabel() const { return m_kotaArea; }
    LabelledInput *stoneRateInput() const { return m_stoneRate; }
    QLabel *unitPriceLabel() const { return m_unitPriceLabel; }
    QLineEdit *unitPriceField() const { return m_unitPrice; }
    QFrame *previewBox() const { return m_previewBox; }
    QLabel *previewCalculationLabel() const { return m_previewCalculation; }
    QLabel *previewAreaRateLabel() const { return m_previewAreaRate; }
    QLabel *previewTotalLabel() const { return m_previewTotal; }
    QLabel *cartLabel() const { return m_cart; }
    ChoiceBox *paymentMethodBox() const { return m_method; }
    LabelledInput *amountPaidInput() const { return m_amountPaid; }
    Button *doneButton() const { return m_done; }
    Button *cancelButton() const { return m_cancel; }
    Button *addAndContinueButton() const { return m_addContinue; }
    Button *addButton() const { return m_add; }
    Button *completeSaleButton() const { return m_complete; }

Q_SIGNALS:
    void lineAdded(const SaleLine &line);
    void paymentChanged(const QString &methodCode, double amountPaid);
    // After the dialog added a complete line (if it held one) and closed.
    void completeSaleRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct GodownRow
    {
        QLabel *name;
        QLabel *available;
        QLineEdit *field;
    };

    void chooseSizeFilter();
    void chooseProduct(qint64 productId);
    void resetEntry();
    void resetSizeFilter();
    void rebuildGodownRows();
    void godownEdited(int row);
    void addSize();
    void removeSize(int row);
    void fillSizesTable();
    void setDimensions(double length, double width);
    void rateEdited(QLineEdit *source);
    void paymentEdited();
    void refresh();
    void refreshPreview(const LineEntry &current);
    void updateTabOrder();
    // The product field's hint and the line under it, for the size the list is narrowed to.
    void labelProductChoice();
    void retranslate();
    void applyTheme();
    const Product *chosenProduct() const;

    Variant m_variant;
    CuttingTypeStore &m_cuttingTypes;

    QList<Product> m_products;
    QHash<qint64, int> m_indexById;
    QList<SearchableSelect::Option> m_allOptions;
    QStringList m_sizes;
    QString m_optionsSize; // the size the selector's options were taken for
    bool m_optionsCurrent = false;
    QList<SaleLine> m_lines;
    GodownShares m_heldByInvoice;
    QStringList m_methodCodes;

    int m_productIndex = -1;
    ProductClass m_kind = ProductClass::Uncategorised;
    QList<GodownAllocation> m_allocations;
    QList<SlabSize> m_slabSizes;
    bool m_filling = false;

    ChoiceBox *m_sizeFilter;
    FieldBox *m_sizeFilterBox;
    SearchableSelect *m_product;
    FieldBox *m_productBox;
    QLabel *m_showing;

    QFrame *m_godownSection;
    QLabel *m_godownHeading;
    QLabel *m_totalQuantity;
    QLabel *m_noStock;
    QWidget *m_godownGrid = nullptr;
    QList<GodownRow> m_godownRows;

    QCheckBox *m_billBySqFt;
    QWidget *m_sqftFields;
    LabelledInput *m_sqftLength;
    LabelledInput *m_sqftWidth;
    QLabel *m_perPiece;
    QLabel *m_sizeReading;
    QLabel *m_slabStockHint;

    QFrame *m_slabPanel;
    QLabel *m_slabTitle;
    QLabel *m_slabKind;
    LabelledInput *m_cuttingType;
    CuttingTypeCompleter *m_cuttingCompleter = nullptr;
    QCheckBox *m_roundFigure;
    QLabel *m_roundHint;
    QWidget *m_marbleSection;
    QLabel *m_sizesHeading;
    LabelledInput *m_slabLength;
    LabelledInput *m_slabWidth;
    LabelledInput *m_slabQty;
    Button *m_addSize;
    QLabel *m_slabRowArea;
    QTableWidget *m_sizesTable;
    QLabel *m_sizesTotal;
    QWidget *m_kotaSection;
    LabelledInput *m_kotaLength;
    LabelledInput *m_kotaWidth;
    LabelledInput *m_kotaQty;
    QLabel *m_kotaHint;
    QLabel *m_kotaArea;
    LabelledInput *m_stoneRate;

    QWidget *m_unitPriceSection;
    QLabel *m_unitPriceLabel;
    QLabel *m_rupeePrefix;
    QLineEdit *m_unitPrice;

    QFrame *m_previewBox;
    QLabel *m_previewCalculation;
    QLabel *m_previewAreaRate;
    QLabel *m_previewTotal;

    QLabel *m_cart;
    ChoiceBox *m_method;
    FieldBox *m_methodBox;
    LabelledInput *m_amountPaid;
    Button *m_done;
    Button *m_cancel;
    Button *m_addContinue;
    Button *m_add;
    Button *m_complete;
};
