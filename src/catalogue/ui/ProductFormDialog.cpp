// The add/edit product form.
#include "catalogue/ui/ProductFormDialog.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "catalogue/CategoryStore.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/HsnCodes.h"
#include "catalogue/ProductSize.h"
#include "catalogue/ProductStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The unit field's values: 0 is "from the size", then each unit.
qint64 sizeUnitValue(SizeUnit unit)
{
    // Shifted by one because 0 is taken by "from the size". form() takes the one off again, so
    // SizeUnit(2) is kept in the box as 3 and read back as 2.
    return qint64(unit) + 1;
}

// Turns "nothing chosen" into an absent id: a value of 0 or below gives no id, 7 gives 7. fill()
// goes the other way with value_or(0).
std::optional<qint64> chosenId(const ChoiceBox *box)
{
    const qint64 id = box->value();
    return id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

// Creates the widgets without parents or texts, lets the layouts adopt them, connects the signals
// and ends with empty fields. Labels come from retranslate() and spacings from applyTheme(), so
// both can run again later. The stores and the draft keeper are held by reference and must outlive
// the dialog.
ProductFormDialog::ProductFormDialog(ProductStore &products, GodownStockStore &stock, ProductDraftKeeper &draft,
                                     QWidget *window)
    : ModalDialog(window),
      m_products(products),
      m_stock(stock),
      m_draft(draft),
      m_banner(new QFrame),
      m_bannerText(new QLabel),
      m_bannerClose(new QToolButton),
      m_bannerDiscard(new Button(QString(), Button::Variant::Ghost)),
      m_autoSaved(new QLabel),
      m_designNo(new LabelledInput),
      m_size(new LabelledInput),
      m_sizeUnit(new ChoiceBox),
      m_sizeUnitBox(new FieldBox(QString(), m_sizeUnit)),
      m_sizeReading(new QLabel),
      m_quantityPerBox(new LabelledInput),
      m_company(new ChoiceBox),
      m_companyBox(new FieldBox(QString(), m_company)),
      m_category(new ChoiceBox),
      m_categoryBox(new FieldBox(QString(), m_category)),
      m_price(new LabelledInput),
      m_lowStockAlert(new LabelledInput),
      m_hsnCode(new LabelledInput),
      m_description(new TextArea(3)),
      m_descriptionBox(new FieldBox(QString(), m_description)),
      m_openingSection(new QWidget),
      m_openingHeading(new QLabel),
      m_openingGodown(new ChoiceBox),
      m_openingGodownBox(new FieldBox(QString(), m_openingGodown)),
      m_openingQuantity(new LabelledInput),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_submit(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("productForm"));
    setDialogSize(Size::Large);

    m_banner->setObjectName(QStringLiteral("noticeBar"));
    m_bannerText->setWordWrap(true);
    m_bannerClose->setText(QStringLiteral("×"));
    m_bannerClose->setAutoRaise(true);
    m_bannerClose->setCursor(Qt::PointingHandCursor);
    auto *bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(m_bannerText, 1);
    bannerLayout->addWidget(m_bannerDiscard, 0, Qt::AlignVCenter);
    bannerLayout->addWidget(m_bannerClose, 0, Qt::AlignTop);
    // Only openRestored() shows the banner; the other ways of opening hide it through reset().
    m_banner->hide();
    m_autoSaved->setObjectName(QStringLiteral("mutedText"));
    m_autoSaved->hide();
    // Each save starts the timer afresh, so the note goes 1.5 seconds after the last of several
    // quick saves.
    m_autoSavedTimer.setSingleShot(true);
    m_autoSavedTimer.setInterval(1500);

    NumberEntry::allow(m_quantityPerBox->lineEdit(), 0);
    NumberEntry::allow(m_price->lineEdit(), 2);
    NumberEntry::allow(m_lowStockAlert->lineEdit(), 0);
    NumberEntry::allow(m_openingQuantity->lineEdit(), 0);
    m_size->setPlaceholderText(QStringLiteral("e.g., 60x60, 80x80"));
    m_hsnCode->setObjectName(QStringLiteral("hsnCodeInput"));
    m_hsnCode->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_openingHeading->setObjectName(QStringLiteral("sectionTitle"));

    m_sizeReading->setObjectName(QStringLiteral("mutedText"));
    m_sizeReading->setWordWrap(true);
    auto *fields = new QGridLayout;
    // The name and the size each have a row: a size with its unit and its reading needs the width.
    fields->addWidget(m_designNo, 0, 0, 1, 2, Qt::AlignTop);
    fields->addWidget(m_size, 1, 0, Qt::AlignTop);
    fields->addWidget(m_sizeUnitBox, 1, 1, Qt::AlignTop);
    fields->addWidget(m_sizeReading, 2, 0, 1, 2);
    fields->addWidget(m_quantityPerBox, 3, 0, Qt::AlignTop);
    fields->addWidget(m_companyBox, 3, 1, Qt::AlignTop);
    fields->addWidget(m_categoryBox, 4, 0, Qt::AlignTop);
    fields->addWidget(m_price, 4, 1, Qt::AlignTop);
    fields->addWidget(m_lowStockAlert, 5, 0, Qt::AlignTop);
    // The whole width, so its hint fits at the largest font size.
    fields->addWidget(m_hsnCode, 6, 0, 1, 2);
    fields->addWidget(m_descriptionBox, 7, 0, 1, 2);
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(1, 1);

    auto *openingFields = new QGridLayout;
    openingFields->setContentsMargins(0, 0, 0, 0);
    openingFields->addWidget(m_openingHeading, 0, 0, 1, 2);
    openingFields->addWidget(m_openingGodownBox, 1, 0, Qt::AlignTop);
    openingFields->addWidget(m_openingQuantity, 1, 1, Qt::AlignTop);
    openingFields->setColumnStretch(0, 1);
    openingFields->setColumnStretch(1, 1);
    // One widget holds the heading, godown and quantity, so setState() can show or hide the three
    // together.
    m_openingSection->setLayout(openingFields);

    // Under the scrolling fields, always in view.
    auto *buttons = new QHBoxLayout(footer());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_autoSaved, 1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_banner);
    layout->addLayout(fields);
    layout->addWidget(m_openingSection);

    // Tab follows this list, not the order in which the widgets were created, so a new field needs
    // its place here. The widgets must already share a window for setTabOrder(), which is why this
    // comes after the layouts.
    const QList<QWidget *> order{m_designNo->lineEdit(),
                                 m_size->lineEdit(),
                                 m_sizeUnit,
                                 m_quantityPerBox->lineEdit(),
                                 m_company,
                                 m_category,
                                 m_price->lineEdit(),
                                 m_lowStockAlert->lineEdit(),
                                 m_hsnCode->lineEdit(),
                                 m_description,
                                 m_openingGodown,
                                 m_openingQuantity->lineEdit(),
                                 m_cancel,
                                 m_submit};
    // Starts at 1 because each step links an entry to the one before it.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    for (LabelledInput *input :
         {m_designNo, m_size, m_quantityPerBox, m_price, m_lowStockAlert, m_hsnCode, m_openingQuantity}) {
        // Typing takes away the field's error at once. Text set by fill() also comes through here,
        // but changed() ignores it while m_filling is set.
        connect(input, &LabelledInput::textChanged, this, [this, input] {
            input->setError(QString());
            changed();
        });
        connect(input, &LabelledInput::returnPressed, this, &ProductFormDialog::submit);
    }
    // The unit box belongs here too, since form() writes the chosen unit into the size and the
    // draft has to follow it.
    for (ChoiceBox *box : {m_company, m_category, m_openingGodown, m_sizeUnit})
        connect(box, &QComboBox::currentIndexChanged, this, &ProductFormDialog::changed);
    // How the size will be measured at the counter, shown while it is typed.
    connect(m_size, &LabelledInput::textChanged, this, &ProductFormDialog::showSizeReading);
    // The category counts as well as the unit, because showSizeReading() reads stone sizes in a
    // different way from tiles.
    for (ChoiceBox *box : {m_sizeUnit, m_category})
        connect(box, &QComboBox::currentIndexChanged, this, &ProductFormDialog::showSizeReading);
    connect(m_description, &QPlainTextEdit::textChanged, this, &ProductFormDialog::changed);
    // What the fields mean is shown once the user leaves them: an empty box quantity is 1, an
    // empty or zero low-stock alert is 10.
    // Text that is not a number stays as typed, for the field to say what is wrong with it.
    connect(m_quantityPerBox->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!NumberEntry::reading(m_quantityPerBox->lineEdit()).isRefused())
            m_quantityPerBox->setText(QString::number(form().quantityPerBox));
    });
    connect(m_lowStockAlert->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!NumberEntry::reading(m_lowStockAlert->lineEdit()).isRefused())
            m_lowStockAlert->setText(QString::number(form().lowStockAlert));
    });

    // Closing the banner hides only the notice: the restored fields and the stored draft stay.
    // Removing them is left to the discard button.
    connect(m_bannerClose, &QToolButton::clicked, m_banner, &QWidget::hide);
    connect(m_bannerDiscard, &QPushButton::clicked, this, &ProductFormDialog::discardDraft);
    connect(&m_draft, &ProductDraftKeeper::saved, this, [this] {
        m_autoSaved->show();
        m_autoSavedTimer.start();
    });
    connect(&m_autoSavedTimer, &QTimer::timeout, m_autoSaved, &QWidget::hide);
    connect(m_cancel, &QPushButton::clicked, this, &ProductFormDialog::cancel);
    connect(m_submit, &QPushButton::clicked, this, &ProductFormDialog::submit);
    // Closing the window goes the same way as the Cancel button, so the draft is kept and the form
    // reset in both cases.
    setCloseHandler([this] { cancel(); });

    connect(&Localisation::instance(), &Localisation::languageChanged, this, &ProductFormDialog::retranslate);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &ProductFormDialog::applyTheme);
    reset();
    retranslate();
    applyTheme();
}

// Runs at the start and after every theme change, since the gaps are worked out from the theme's
// sizes.
void ProductFormDialog::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    const int gap = theme.px(1);
    if (auto *layout = qobject_cast<QVBoxLayout *>(body()->layout())) {
        layout->setSpacing(theme.px(1.25));
        // Looks for the grid of fields among the items. An item that holds a widget has no layout,
        // so the cast gives null and the banner and opening section are passed over; the section's
        // own grid is set further down.
        for (int i = 0; i < layout->count(); ++i) {
            if (auto *grid = qobject_cast<QGridLayout *>(layout->itemAt(i)->layout()))
                grid->setSpacing(gap);
        }
    }
    m_openingSection->layout()->setSpacing(gap);
    const int padding = theme.px(0.75);
    m_banner->layout()->setSpacing(padding);
}

// Sets all texts for the current language and mode. Besides language changes, setState() calls it,
// because the title and the submit button differ between adding and editing.
void ProductFormDialog::retranslate()
{
    const bool adding = m_state.mode == ProductSubmission::Mode::Add;
    setTitle(adding ? t(QStringLiteral("addNewProduct"), QStringLiteral("Add New Product"))
                    : t(QStringLiteral("editProduct"), QStringLiteral("Edit Product")));
    m_bannerText->setText(
        t(QStringLiteral("draftRestored"), QStringLiteral("Draft restored. Your previous data has been loaded.")));
    m_bannerClose->setToolTip(t(QStringLiteral("close"), QStringLiteral("Close")));
    m_bannerDiscard->setText(t(QStringLiteral("startEmpty"), QStringLiteral("Start Empty")));
    m_bannerDiscard->setToolTip(
        t(QStringLiteral("startEmptyHint"), QStringLiteral("Discard the draft and start a new product")));
    m_autoSaved->setText(t(QStringLiteral("draftAutoSaved"), QStringLiteral("Draft auto-saved")));
    m_designNo->setLabel(t(QStringLiteral("designNo"), QStringLiteral("Design No / Name")));
    m_size->setLabel(t(QStringLiteral("size"), QStringLiteral("Size")));
    m_sizeUnitBox->setLabel(t(QStringLiteral("sizeUnit"), QStringLiteral("Size Unit")));
    m_sizeUnit->setNoneText(t(QStringLiteral("sizeUnitAuto"), QStringLiteral("From the size")));
    {
        // Replacing the options can move the current index, which would look like an edit by the
        // user. The old flag is kept and put back, so a call made while another method is filling
        // does not end that method's quiet time.
        const bool wasFilling = std::exchange(m_filling, true);
        const qint64 unit = m_sizeUnit->value();
        m_sizeUnit->setOptions(
            {{sizeUnitValue(SizeUnit::Millimetre), t(QStringLiteral("unitMm"), QStringLiteral("mm"))},
             {sizeUnitValue(SizeUnit::Centimetre), t(QStringLiteral("unitCm"), QStringLiteral("cm"))},
             {sizeUnitValue(SizeUnit::Inch), t(QStringLiteral("unitInch"), QStringLiteral("inch"))},
             {sizeUnitValue(SizeUnit::Foot), t(QStringLiteral("unitFeet"), QStringLiteral("feet"))}});
        // The choice was read before the options were replaced and is set again here, so a change
        // of language keeps the user's unit.
        m_sizeUnit->setValue(unit);
        m_filling = wasFilling;
    }
    // The reading is itself a translated sentence, so it has to be built again.
    showSizeReading();
    m_quantityPerBox->setLabel(t(QStringLiteral("qtyPerBox"), QStringLiteral("Qty/Box")));
    m_companyBox->setLabel(t(QStringLiteral("company"), QStringLiteral("Company")));
    m_company->setNoneText(t(QStringLiteral("selectCompany"), QStringLiteral("Select Company")));
    m_categoryBox->setLabel(t(QStringLiteral("category"), QStringLiteral("Category")));
    m_category->setNoneText(t(QStringLiteral("selectCategory"), QStringLiteral("Select Category")));
    m_price->setLabel(t(QStringLiteral("price"), QStringLiteral("Price")));
    m_lowStockAlert->setLabel(t(QStringLiteral("lowStockAlertQuantity"), QStringLiteral("Low Stock Alert (Quantity)")));
    m_hsnCode->setLabel(t(QStringLiteral("hsnSacCode"), QStringLiteral("HSN/SAC Code")));
    m_hsnCode->setPlaceholderText(
        t(QStringLiteral("hsnCodePlaceholder"), QStringLiteral("e.g. 6907 — blank uses the category's code")));
    m_descriptionBox->setLabel(t(QStringLiteral("description"), QStringLiteral("Description")));
    m_openingHeading->setText(t(QStringLiteral("openingStockOptional"), QStringLiteral("Opening Stock (Optional)")));
    m_openingGodownBox->setLabel(t(QStringLiteral("godown"), QStringLiteral("Godown")));
    m_openingGodown->setNoneText(t(QStringLiteral("selectGodown"), QStringLiteral("Select Godown")));
    m_openingQuantity->setLabel(t(QStringLiteral("quantity"), QStringLiteral("Quantity")));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_cancel->setToolTip(QStringLiteral("Esc"));
    m_submit->setText(adding ? t(QStringLiteral("createProduct"), QStringLiteral("Create Product"))
                             : t(QStringLiteral("updateProduct"), QStringLiteral("Update Product")));
    m_submit->setToolTip(QStringLiteral("Enter"));
}

void ProductFormDialog::setChoices(const QList<Company> &companies, const QList<Category> &categories,
                                   const QList<Godown> &godowns)
{
    // New lists are not an edit by the user, so index changes caused by them must not reach the
    // draft.
    const bool wasFilling = std::exchange(m_filling, true);
    QList<SearchableSelect::Option> options;
    for (const Company &company : companies)
        options.append({company.id, company.name});
    m_company->setOptions(options);
    options.clear();
    for (const Category &category : categories)
        options.append({category.id, CategoryStore::shownName(category.id, category.name)});
    m_category->setOptions(options);
    options.clear();
    for (const Godown &godown : godowns)
        options.append({godown.id, godown.name});
    m_openingGodown->setOptions(options);
    m_filling = wasFilling;
}

// Reads the fields as they stand, with defaults for blank numbers, and checks nothing; submit()
// runs the checks before it saves the result. The draft and the size reading use it too, on
// half-typed input.
ProductForm ProductFormDialog::form() const
{
    ProductForm form;
    form.designNo = m_designNo->text();
    // A chosen unit is written into the size text itself, as the form has no separate value for
    // it; fill() splits the two again. With no unit chosen the text goes through as typed.
    form.size = m_sizeUnit->value() > 0 ? ProductSize::withUnit(m_size->text(), SizeUnit(m_sizeUnit->value() - 1))
                                        : m_size->text();
    // A blank field counts as 1, and a typed 0 is raised to 1, so a box holds at least one piece.
    form.quantityPerBox = std::max(1, int(NumberEntry::value(m_quantityPerBox->text(), 1)));
    form.companyId = chosenId(m_company);
    form.categoryId = chosenId(m_category);
    form.price = NumberEntry::value(m_price->text());
    const int alert = int(NumberEntry::value(m_lowStockAlert->text(), 10));
    // The default above covers a blank field; this line covers a typed 0, which also becomes 10,
    // while 3 stays 3.
    form.lowStockAlert = alert > 0 ? alert : 10;
    form.description = m_description->text();
    form.hsnCode = m_hsnCode->text();
    return form;
}

OpeningStock ProductFormDialog::openingStock() const
{
    // The godown id is 0 when none is chosen, the value fill() puts back for an empty opening
    // stock.
    return {m_openingGodown->value(), NumberEntry::value(m_openingQuantity->text())};
}

// The reverse of form() and openingStock(): puts values into all the fields without reporting them
// as edits. It leaves the mode, the banner and the stored draft alone.
void ProductFormDialog::fill(const ProductForm &form, const OpeningStock &opening)
{
    const bool wasFilling = std::exchange(m_filling, true);
    m_designNo->setText(form.designNo);
    // Stays empty when the size has no unit of its own. A size of 60x60 with cm after it is shown
    // as "60x60" plus the choice cm, and form() joins them again.
    std::optional<SizeUnit> unit;
    const QString bareSize = ProductSize::withoutUnit(form.size, &unit);
    // A unit written after the size is shown in its own field; any other text stays as it was typed.
    m_size->setText(unit ? bareSize : form.size);
    m_sizeUnit->setValue(unit ? sizeUnitValue(*unit) : 0);
    m_quantityPerBox->setText(QString::number(form.quantityPerBox));
    m_company->setValue(form.companyId.value_or(0));
    m_category->setValue(form.categoryId.value_or(0));
    // A price of 0 shows as an empty field, so it cannot be submitted as it is.
    m_price->setText(NumberEntry::text(form.price, true));
    m_lowStockAlert->setText(QString::number(form.lowStockAlert));
    m_description->setText(form.description);
    m_hsnCode->setText(form.hsnCode);
    m_openingGodown->setValue(opening.godownId);
    m_openingQuantity->setText(NumberEntry::text(opening.quantity, true));
    // Setting a field to the text it already has need not signal a change, so an error on an empty
    // field could stay. These are the three fields that checkRequired() marks.
    for (LabelledInput *input : {m_designNo, m_price, m_hsnCode})
        input->setError(QString());
    m_filling = wasFilling;
}

// Does not look at m_filling, so the reading also follows values set by fill(), such as those of a
// product opened for editing.
void ProductFormDialog::showSizeReading()
{
    const std::optional<qint64> category = chosenId(m_category);
    // Stone means one of the fixed categories other than tiles. With no category, or one outside
    // the fixed set, the size is not read as stone.
    const bool stone = category && CategoryStore::isFixedCategory(*category) && *category != CategoryId::tiles;
    const std::optional<ReadSize> size = ProductSize::read(form().size, stone);
    // A size that cannot be read hides the line; its old text may stay, as it is set again before
    // it next matters.
    m_sizeReading->setVisible(size.has_value());
    if (!size)
        return;
    // All four values go into one arg() call, so a translation may place them in any order and
    // inserted text is not searched for further markers.
    QString text = t(QStringLiteral("sizeReadingHint"), QStringLiteral("Measured as %1 × %2 %3: %4 sq.ft a piece"))
                       .arg(NumberText::plain(size->length), NumberText::plain(size->width),
                            ProductSize::unitSuffix(size->unit), NumberText::twoDecimals(size->squareFeet()));
    // Tells the user that the unit was worked out, so a wrong one can be put right in the unit
    // field.
    if (!size->unitStated)
        text +=
            QLatin1Char(' ') + t(QStringLiteral("sizeUnitFromMagnitude"), QStringLiteral("(unit taken from the size)"));
    m_sizeReading->setText(text);
}

// Goes back to the default values without touching m_state or the stored draft, so callers set the
// mode themselves.
void ProductFormDialog::reset()
{
    fill(ProductForm(), OpeningStock());
    m_banner->hide();
    m_autoSaved->hide();
}

void ProductFormDialog::setState(const ProductSubmission::State &state)
{
    // Has to be stored before retranslate() below, which takes the title and button text from it.
    m_state = state;
    const bool adding = state.mode == ProductSubmission::Mode::Add;
    // Editing normally hides the opening stock. It stays in view while the state still marks it as
    // pending, so that it can be entered again.
    m_openingSection->setVisible(adding || state.openingStockPending);
    retranslate();
}

void ProductFormDialog::changed()
{
    // Values set by code and edits to an existing product stop here; only what the user does to a
    // new product reaches the draft keeper.
    if (m_filling || m_state.mode != ProductSubmission::Mode::Add)
        return;
    m_draft.formChanged(form(), openingStock(), isVisible());
}

void ProductFormDialog::openForAdd()
{
    // What was typed before and never saved is offered again, not replaced by an empty form.
    if (const std::optional<ProductDraft> draft = m_draft.restorable()) {
        openRestored(*draft);
        return;
    }
    // The default state is add mode with no product. It is set first, so that nothing from an
    // earlier edit is left.
    setState({});
    reset();
    open();
    m_designNo->setFocus();
    // reset() was silent, so the empty form is reported by hand, and after open() so that it is
    // passed on as visible.
    changed();
}

void ProductFormDialog::openForEdit(const Product &product)
{
    // Edit mode is set before any field is filled, so from here on changed() keeps the product's
    // values out of the draft.
    setState({ProductSubmission::Mode::Edit, product.id, false});
    // fill() alone would leave a banner or auto-save note from an earlier opening in view.
    reset();
    fill(ProductForm::of(product), OpeningStock());
    open();
    m_designNo->setFocus();
}

void ProductFormDialog::openRestored(const ProductDraft &draft)
{
    setState({});
    // Filling the form from the draft must not save it again, nor clear it on the way.
    m_draft.keepQuiet();
    // A draft without opening stock gets an empty one, so an earlier godown or quantity does not
    // stay in the fields.
    fill(draft.form, draft.openingStock.value_or(OpeningStock()));
    m_banner->show();
    open();
    m_designNo->setFocus();
}

void ProductFormDialog::discardDraft()
{
    m_draft.remove();
    m_draft.keepQuiet();
    // Also hides the banner. The dialog stays open in its current mode, ready for typing.
    reset();
    m_designNo->setFocus();
}

// Goes through all three checks even after one fails, so every wrong field shows its message at
// once. The focus goes to the first of them in form order.
bool ProductFormDialog::checkRequired()
{
    const QString required = t(QStringLiteral("fillAllRequiredFields"), QStringLiteral("Please fill all required fields"));
    QWidget *firstWrong = nullptr;
    if (m_designNo->text().trimmed().isEmpty()) {
        m_designNo->setError(required);
        firstWrong = m_designNo;
    }
    // Blank and 0 are both refused here, as form() does not replace a missing price with a usable
    // default.
    if (!(form().price > 0)) {
        m_price->setError(required);
        if (!firstWrong)
            firstWrong = m_price;
    }
    // Blank leaves the product to its category's code; anything typed must be a code itself.
    if (!HsnCodes::isBlankOrValid(m_hsnCode->text())) {
        m_hsnCode->setError(HsnCodes::invalidText());
        if (!firstWrong)
            firstWrong = m_hsnCode;
    }
    if (firstWrong)
        firstWrong->setFocus();
    return !firstWrong;
}

// Returns false with the dialog open and its text untouched when a check or the saving fails. Only
// complete success resets and hides it.
bool ProductFormDialog::submit()
{
    // The order matters, as each check runs only if the one before it passed. Visibility comes
    // first, so a second Enter after a successful save finds the form hidden and does not submit
    // the emptied fields.
    if (!isVisible() || !FieldCheck::allValid(this) || !checkRequired())
        return false;
    // The draft goes along only when adding; an edit passes null, so an unsaved new product keeps
    // its draft.
    ProductSubmission submission(m_products, m_stock,
                                 m_state.mode == ProductSubmission::Mode::Add ? &m_draft : nullptr);
    const ProductSubmission::Result result = submission.submit(m_state, form(), openingStock());
    // Say adding created product 42 but its opening stock failed: the state comes back for editing
    // 42, and the next submit updates that product instead of creating a second one.
    if (!result.done) {
        // What was typed stays; a product that now exists is edited from here on.
        if (result.state.mode != m_state.mode || result.state.productId != m_state.productId)
            setState(result.state);
        return false;
    }
    setState({});
    reset();
    hide();
    // Sent last, when the form is already empty and hidden, so a slot that opens it again is not
    // undone by the reset.
    Q_EMIT saved();
    return true;
}

void ProductFormDialog::cancel()
{
    // The mode has to be tested before setState({}) replaces it. The draft is only told to keep
    // quiet, not removed, so openForAdd() can offer it again.
    if (m_state.mode == ProductSubmission::Mode::Add)
        m_draft.keepQuiet();
    setState({});
    reset();
    hide();
}
