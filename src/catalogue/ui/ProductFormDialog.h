// The add/edit product form: its fields, the opening stock of a new product, the draft banner and
// note, and what Create/Update do (through ProductSubmission).
#pragma once

#include "app/ui/ModalDialog.h"
#include "catalogue/ProductDraft.h"
#include "catalogue/ProductSubmission.h"

#include <QTimer>

class Button;
class ChoiceBox;
class FieldBox;
class GodownStockStore;
class LabelledInput;
class ProductStore;
class QFrame;
class QLabel;
class QToolButton;
class TextArea;

class ProductFormDialog : public ModalDialog
{
    Q_OBJECT

public:
    ProductFormDialog(ProductStore &products, GodownStockStore &stock, ProductDraftKeeper &draft, QWidget *window);

    void setChoices(const QList<Company> &companies, const QList<Category> &categories, const QList<Godown> &godowns);

    // An empty form for a new product.
    void openForAdd();
    // The product's fields for editing; the draft is never touched while editing.
    void openForEdit(const Product &product);
    // A new-product form filled from a draft, with the restore banner.
    void openRestored(const ProductDraft &draft);

    ProductSubmission::State state() const { return m_state; }
    ProductForm form() const;
    OpeningStock openingStock() const;

    // Checks the required fields and the HSN code, and runs Create/Update. True when everything was saved and the
    // form closed.
    bool submit();
    // Cancel, Escape, the close button: the form resets and closes, the stored draft stays.
    void cancel();

    LabelledInput *designNoInput() const { return m_designNo; }
    LabelledInput *sizeInput() const { return m_size; }
    ChoiceBox *sizeUnitBox() const { return m_sizeUnit; }
    QLabel *sizeReadingLabel() const { return m_sizeReading; }
    LabelledInput *quantityPerBoxInput() const { return m_quantityPerBox; }
    ChoiceBox *companyBox() const { return m_company; }
    ChoiceBox *categoryBox() const { return m_category; }
    LabelledInput *priceInput() const { return m_price; }
    LabelledInput *lowStockAlertInput() const { return m_lowStockAlert; }
    TextArea *descriptionInput() const { return m_description; }
    LabelledInput *hsnCodeInput() const { return m_hsnCode; }
    ChoiceBox *openingGodownBox() const { return m_openingGodown; }
    LabelledInput *openingQuantityInput() const { return m_openingQuantity; }
    QWidget *openingStockSection() const { return m_openingSection; }
    QFrame *restoreBanner() const { return m_banner; }
    QToolButton *restoreBannerClose() const { return m_bannerClose; }
    Button *restoreBannerDiscard() const { return m_bannerDiscard; }
    QLabel *autoSavedNote() const { return m_autoSaved; }
    Button *submitButton() const { return m_submit; }
    Button *cancelButton() const { return m_cancel; }

    void retranslate();

Q_SIGNALS:
    // The product (and its opening stock) were saved and the form closed.
    void saved();

private:
    void fill(const ProductForm &form, const OpeningStock &opening);
    void reset();
    void setState(const ProductSubmission::State &state);
    // Tells the draft keeper of a change, in add mode only.
    void changed();
    void showSizeReading();
    // "Start Empty" on the restored draft: the draft goes, the form is empty.
    void discardDraft();
    void applyTheme();
    bool checkRequired();

    ProductStore &m_products;
    GodownStockStore &m_stock;
    ProductDraftKeeper &m_draft;
    ProductSubmission::State m_state;
    bool m_filling = false;

    QFrame *m_banner;
    QLabel *m_bannerText;
    QToolButton *m_bannerClose;
    Button *m_bannerDiscard;
    QLabel *m_autoSaved;
    QTimer m_autoSavedTimer;
    LabelledInput *m_designNo;
    LabelledInput *m_size;
    ChoiceBox *m_sizeUnit;
    FieldBox *m_sizeUnitBox;
    QLabel *m_sizeReading;
    LabelledInput *m_quantityPerBox;
    ChoiceBox *m_company;
    FieldBox *m_companyBox;
    ChoiceBox *m_category;
    FieldBox *m_categoryBox;
    LabelledInput *m_price;
    LabelledInput *m_lowStockAlert;
    LabelledInput *m_hsnCode;
    TextArea *m_description;
    FieldBox *m_descriptionBox;
    QWidget *m_openingSection;
    QLabel *m_openingHeading;
    ChoiceBox *m_openingGodown;
    FieldBox *m_openingGodownBox;
    LabelledInput *m_openingQuantity;
    Button *m_cancel;
    Button *m_submit;
};
