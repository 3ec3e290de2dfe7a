// The line entry dialog of the new sale and of the invoice editor.
#include "sales/ui/LineEntryDialog.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"
#include "catalogue/ProductSize.h"
#include "documents/Formatting.h"
#include "sales/CuttingTypeStore.h"
#include "sales/SalePayment.h"
#include "sales/SalesVocabulary.h"
#include "sales/ui/CuttingTypeCompleter.h"

#include <QCheckBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Kept as a QChar so that it can both be joined to a number with + and be passed to QString::arg
// as the repeated unit of a size.
const QChar inch = QLatin1Char('"');

// The zero indent overrides QLabel's automatic one, which depends on the frame a style gives the
// label, so the text lines up with the fields around it.
QLabel *styled(const char *name)
{
    QLabel *label = WidgetStyles::styledLabel(QLatin1String(name));
    label->setIndent(0);
    return label;
}

QString number(double value)
{
    return NumberText::plain(value);
}

QString twoDecimals(double value)
{
    return NumberText::twoDecimals(value);
}

QString money(double amount)
{
    return Formatting::formatCurrency(amount);
}

// The fallback goes straight to NumberEntry::value(). The slab quantity passes 1, because a count
// left blank means one piece; the other fields keep 0, which the callers treat as not given.
double fieldValue(const QLineEdit *field, double fallback = 0)
{
    return NumberEntry::value(field->text(), fallback);
}

// The input has no parent yet; the layout that takes it in later gives it one. With decimals at 0,
// as for the slab quantity, whole numbers are asked for; measures and money use 2.
LabelledInput *numberInput(int decimals, const QString &placeholder)
{
    auto *input = new LabelledInput;
    NumberEntry::allow(input->lineEdit(), decimals);
    input->setPlaceholderText(placeholder);
    return input;
}

// A row with a widget taking the room and another at its right: a panel's title and what it says
// beside it, a check box and its hint.
QHBoxLayout *rowWithAside(QWidget *main, QWidget *aside, bool asideStretches = false)
{
    // One of the two widgets takes the spare width: the main one by default, which pushes the
    // aside to the right edge, or the aside when asideStretches is set, which keeps a hint close
    // behind its check box.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(main, asideStretches ? 0 : 1);
    row->addWidget(aside, asideStretches ? 1 : 0);
    return row;
}

} // namespace

// The sections for tiles, marble or granite, and Kota are built once, here, and from then on
// refresh() only shows or hides them according to m_kind. Widgets are created without a parent and
// get one from the layout they are put in. Signals are connected before the closing calls fill the
// texts, the payment methods and an empty entry, so those calls already run through the normal
// handlers.
LineEntryDialog::LineEntryDialog(Variant variant, CuttingTypeStore &cuttingTypes, QWidget *window)
    : ModalDialog(window),
      m_variant(variant),
      m_cuttingTypes(cuttingTypes),
      m_sizeFilter(new ChoiceBox),
      m_sizeFilterBox(new FieldBox(QString(), m_sizeFilter)),
      m_product(new SearchableSelect),
      m_productBox(new FieldBox(QString(), m_product)),
      m_showing(styled("mutedText")),
      m_godownSection(new QFrame),
      m_godownHeading(styled("strongText")),
      m_totalQuantity(styled("strongText")),
      m_noStock(styled("emptyState")),
      m_billBySqFt(new QCheckBox),
      m_sqftFields(new QWidget),
      m_sqftLength(numberInput(2, QString())),
      m_sqftWidth(numberInput(2, QString())),
      m_perPiece(styled("mutedText")),
      m_sizeReading(styled("mutedText")),
      m_slabStockHint(styled("mutedText")),
      m_slabPanel(new QFrame),
      m_slabTitle(styled("sectionTitle")),
      m_slabKind(styled("mutedText")),
      m_cuttingType(new LabelledInput),
      m_roundFigure(new QCheckBox),
      m_roundHint(styled("mutedText")),
      m_marbleSection(new QWidget),
      m_sizesHeading(styled("strongText")),
      m_slabLength(numberInput(2, QStringLiteral("0"))),
      m_slabWidth(numberInput(2, QStringLiteral("0"))),
      m_slabQty(numberInput(0, QStringLiteral("1"))),
      m_addSize(new Button(QString(), Button::Variant::Secondary)),
      m_slabRowArea(styled("mutedText")),
      m_sizesTable(new QTableWidget),
      m_sizesTotal(styled("strongText")),
      m_kotaSection(new QWidget),
      m_kotaLength(numberInput(2, QString())),
      m_kotaWidth(numberInput(2, QString())),
      m_kotaQty(new LabelledInput),
      m_kotaHint(styled("mutedText")),
      m_kotaArea(styled("mutedText")),
      m_stoneRate(numberInput(2, QStringLiteral("0"))),
      m_unitPriceSection(new QWidget),
      m_unitPriceLabel(styled("strongText")),
      m_rupeePrefix(styled("strongText")),
      m_unitPrice(new QLineEdit),
      m_previewBox(new QFrame),
      m_previewCalculation(styled("mutedText")),
      m_previewAreaRate(styled("mutedText")),
      m_previewTotal(styled("strongText")),
      m_cart(styled("mutedText")),
      m_method(new ChoiceBox),
      m_methodBox(new FieldBox(QString(), m_method)),
      m_amountPaid(numberInput(2, QStringLiteral("0"))),
      m_done(new Button(QString(), Button::Variant::Secondary)),
      m_cancel(new Button(QString(), Button::Variant::Secondary)),
      m_addContinue(new Button(QString(), Button::Variant::Secondary)),
      m_add(new Button(QString(), Button::Variant::Primary)),
      m_complete(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("lineEntryDialog"));
    setDialogSize(Size::ExtraLarge2);

    m_productBox->labelWidget()->setBuddy(m_product);
    m_showing->setWordWrap(true);

    // Godown quantities.
    m_godownSection->setObjectName(QStringLiteral("panelBox"));
    m_noStock->setAlignment(Qt::AlignCenter);
    auto *godownLayout = new QVBoxLayout(m_godownSection);
    godownLayout->addLayout(rowWithAside(m_godownHeading, m_totalQuantity));
    m_slabStockHint->setWordWrap(true);
    godownLayout->addWidget(m_slabStockHint);
    godownLayout->addWidget(m_noStock);

    // Tiles billed by sq.ft.
    m_perPiece->setWordWrap(true);
    m_sizeReading->setWordWrap(true);
    auto *sqftLayout = new QGridLayout(m_sqftFields);
    sqftLayout->setContentsMargins(0, 0, 0, 0);
    sqftLayout->addWidget(m_sizeReading, 0, 0, 1, 2);
    sqftLayout->addWidget(m_sqftLength, 1, 0, Qt::AlignTop);
    sqftLayout->addWidget(m_sqftWidth, 1, 1, Qt::AlignTop);
    sqftLayout->addWidget(m_perPiece, 2, 0, 1, 2);

    // The slab calculator.
    m_slabPanel->setObjectName(QStringLiteral("panelBox"));
    m_cuttingCompleter = new CuttingTypeCompleter(m_cuttingTypes, m_cuttingType->lineEdit(), this);

    m_sizesTable->setObjectName(QStringLiteral("dataTable"));
    m_sizesTable->setColumnCount(6);
    m_sizesTable->verticalHeader()->hide();
    m_sizesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sizesTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_sizesTable->setFocusPolicy(Qt::NoFocus);
    // The call without a column sets the mode of every column, so the two narrow exceptions, the
    // row number (0) and the remove button (5), must come after it.
    m_sizesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_sizesTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_sizesTable->horizontalHeader()->setSectionResizeMode(5, QHeaderView::ResizeToContents);
    m_sizesTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // No scroll bars are needed because fillSizesTable() fixes the table's height to hold all its
    // rows. Changing one without the other would cut off sizes with no way to reach them.
    m_sizesTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sizesTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sizesTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(m_slabLength, 2);
    sizeRow->addWidget(m_slabWidth, 2);
    sizeRow->addWidget(m_slabQty, 1);
    sizeRow->addWidget(m_addSize, 0, Qt::AlignBottom);
    sizeRow->addWidget(m_slabRowArea, 2, Qt::AlignBottom);
    auto *marbleLayout = new QVBoxLayout(m_marbleSection);
    marbleLayout->setContentsMargins(0, 0, 0, 0);
    marbleLayout->addWidget(m_sizesHeading);
    marbleLayout->addLayout(sizeRow);
    marbleLayout->addWidget(m_sizesTable);
    marbleLayout->addWidget(m_sizesTotal);

    // The Kota quantity is not typed: refresh() writes the sum of the godown allocations into it.
    // Without focus it also drops out of the Tab path and cannot look like a field waiting for
    // input.
    m_kotaQty->lineEdit()->setReadOnly(true);
    m_kotaQty->lineEdit()->setFocusPolicy(Qt::NoFocus);
    m_kotaArea->setWordWrap(true);
    auto *kotaLayout = new QGridLayout(m_kotaSection);
    kotaLayout->setContentsMargins(0, 0, 0, 0);
    kotaLayout->addWidget(m_kotaLength, 0, 0, Qt::AlignTop);
    kotaLayout->addWidget(m_kotaWidth, 0, 1, Qt::AlignTop);
    kotaLayout->addWidget(m_kotaQty, 0, 2, Qt::AlignTop);
    kotaLayout->addWidget(m_kotaHint, 1, 2);
    kotaLayout->addWidget(m_kotaArea, 2, 0, 1, 3);
    // Equal stretch keeps length, width and quantity the same width, whatever their labels need in
    // the current language.
    for (int column = 0; column < 3; ++column)
        kotaLayout->setColumnStretch(column, 1);

    auto *slabLayout = new QVBoxLayout(m_slabPanel);
    slabLayout->addLayout(rowWithAside(m_slabTitle, m_slabKind));
    slabLayout->addWidget(m_cuttingType);
    slabLayout->addLayout(rowWithAside(m_roundFigure, m_roundHint, true));
    slabLayout->addWidget(m_marbleSection);
    slabLayout->addWidget(m_kotaSection);
    slabLayout->addWidget(m_stoneRate);

    // The rate of everything that is not marble or granite.
    m_unitPrice->setObjectName(QStringLiteral("inputField"));
    NumberEntry::allow(m_unitPrice, 2);
    m_unitPrice->setPlaceholderText(QStringLiteral("0"));
    m_unitPriceLabel->setBuddy(m_unitPrice);
    m_unitPriceLabel->setWordWrap(true);
    auto *priceRow = new QHBoxLayout;
    priceRow->setContentsMargins(0, 0, 0, 0);
    priceRow->addWidget(m_rupeePrefix);
    priceRow->addWidget(m_unitPrice, 1);
    auto *priceLayout = new QVBoxLayout(m_unitPriceSection);
    priceLayout->setContentsMargins(0, 0, 0, 0);
    priceLayout->addWidget(m_unitPriceLabel);
    priceLayout->addLayout(priceRow);

    m_previewBox->setObjectName(QStringLiteral("panelBox"));
    for (QLabel *label : {m_previewCalculation, m_previewAreaRate, m_previewTotal})
        label->setWordWrap(true);
    auto *previewLayout = new QVBoxLayout(m_previewBox);
    previewLayout->addWidget(m_previewCalculation);
    previewLayout->addWidget(m_previewAreaRate);
    previewLayout->addWidget(m_previewTotal);

    // Footer.
    m_method->setNoneRowShown(false);
    m_cart->setWordWrap(true);
    auto *paymentRow = new QHBoxLayout;
    paymentRow->setContentsMargins(0, 0, 0, 0);
    paymentRow->addWidget(m_cart, 1, Qt::AlignBottom);
    paymentRow->addWidget(m_methodBox, 1);
    paymentRow->addWidget(m_amountPaid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_addContinue);
    buttons->addWidget(m_add);
    buttons->addWidget(m_complete);
    const bool sale = m_variant == Variant::Sale;
    for (QWidget *saleOnly : std::initializer_list<QWidget *>{m_cart, m_methodBox, m_amountPaid, m_done, m_complete})
        saleOnly->setVisible(sale);
    m_cancel->setVisible(!sale);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sizeFilterBox);
    layout->addWidget(m_productBox);
    layout->addWidget(m_showing);
    layout->addWidget(m_godownSection);
    layout->addWidget(m_billBySqFt, 0, Qt::AlignLeft);
    layout->addWidget(m_sqftFields);
    layout->addWidget(m_slabPanel);
    layout->addWidget(m_unitPriceSection);
    layout->addWidget(m_previewBox);
    layout->addStretch(1);
    // The payment and the buttons stay in view under the scrolling entry.
    auto *footerLayout = new QVBoxLayout(footer());
    footerLayout->setContentsMargins(0, 0, 0, 0);
    if (sale)
        footerLayout->addLayout(paymentRow);
    else
        delete paymentRow;
    footerLayout->addLayout(buttons);

    m_complete->setToolTip(QStringLiteral("Ctrl+Enter"));
    // Qt tells the main Return key from the Enter key of the number pad, so each needs its own
    // shortcut. The context limits both to the time the focus is inside the dialog, leaving the
    // same keys free for the window behind it.
    auto *completeShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    completeShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    auto *completeShortcutPad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    completeShortcutPad->setContext(Qt::WidgetWithChildrenShortcut);
    for (QShortcut *shortcut : {completeShortcut, completeShortcutPad}) {
        // The shortcuts exist in both variants, so the variant is tested when they fire: in the
        // invoice editor Ctrl+Enter does nothing.
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_variant == Variant::Sale && isVisible())
                completeSale();
        });
    }

    // A combo box emits activated only when the user picks a row, so setting the filter from code
    // does not land here. Code that sets it must call chooseSizeFilter() itself, as
    // resetSizeFilter() and setProducts() do.
    connect(m_sizeFilter, &QComboBox::activated, this, &LineEntryDialog::chooseSizeFilter);
    connect(m_product, &SearchableSelect::valueChanged, this, &LineEntryDialog::chooseProduct);
    // Unlike activated and textEdited, toggled and textChanged also fire when code changes the
    // widget. That is why chooseProduct() and addSize() raise m_filling around their changes, or
    // refresh() would run once per field on a half-filled entry.
    connect(m_billBySqFt, &QCheckBox::toggled, this, &LineEntryDialog::refresh);
    connect(m_roundFigure, &QCheckBox::toggled, this, &LineEntryDialog::refresh);
    for (LabelledInput *input : {m_sqftLength, m_sqftWidth, m_slabLength, m_slabWidth, m_slabQty, m_kotaLength, m_kotaWidth})
        connect(input, &LabelledInput::textChanged, this, &LineEntryDialog::refresh);
    // The count is tidied when the field is left, not at each key, so it can be emptied and
    // retyped. entry() applies the same slabQuantity() meanwhile, so area and preview already use
    // the figure that will appear here.
    connect(m_slabQty->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A count of 0, or none, is one piece; text that is not a number stays, saying why.
        if (NumberEntry::reading(m_slabQty->lineEdit()).isRefused())
            return;
        const double qty = LineEntryRules::slabQuantity(fieldValue(m_slabQty->lineEdit(), 1));
        if (m_slabQty->text() != number(qty))
            m_slabQty->setText(number(qty));
    });
    // textEdited reports typing only. When rateEdited() copies the rate to the other field with
    // setText(), that field stays silent and the two cannot call each other in a loop.
    connect(m_stoneRate->lineEdit(), &QLineEdit::textEdited, this, [this] { rateEdited(m_stoneRate->lineEdit()); });
    connect(m_unitPrice, &QLineEdit::textEdited, this, [this] { rateEdited(m_unitPrice); });
    connect(m_addSize, &QPushButton::clicked, this, &LineEntryDialog::addSize);
    connect(m_method, &QComboBox::activated, this, &LineEntryDialog::paymentEdited);
    connect(m_amountPaid, &LabelledInput::textEdited, this, &LineEntryDialog::paymentEdited);
    connect(m_done, &QPushButton::clicked, this, &LineEntryDialog::closeDialog);
    connect(m_cancel, &QPushButton::clicked, this, &LineEntryDialog::cancel);
    connect(m_addContinue, &QPushButton::clicked, this, &LineEntryDialog::addAndContinue);
    connect(m_add, &QPushButton::clicked, this, &LineEntryDialog::addAndClose);
    connect(m_complete, &QPushButton::clicked, this, &LineEntryDialog::completeSale);
    // A close that goes through ModalDialog's handler is treated like Done: the entry and the size
    // filter are both cleared. The Cancel button goes through cancel() instead, which keeps the
    // filter.
    setCloseHandler([this] { closeDialog(); });

    // Texts held as data are rebuilt as well as the plain labels: payment method names, the tool
    // tips in the sizes table and the product placeholder. refresh() comes last because it
    // composes its sentences from the new words.
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
        retranslate();
        // Whether an advance is on offer is read back from the codes listed now, as no flag
        // records it. The call replaces the labels only; the method chosen is found again by its
        // code.
        setPaymentOptions(m_methodCodes.contains(PaymentMethod::advance));
        fillSizesTable();
        if (m_optionsCurrent)
            labelProductChoice();
        refresh();
    });
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &LineEntryDialog::applyTheme);
    // No advance is offered until a caller asks for it. At this first call m_methodCodes is still
    // empty, so paymentMethod() answers cash and that becomes the starting choice if it is listed.
    setPaymentOptions(false);
    retranslate();
    applyTheme();
    m_cuttingCompleter->refresh();
    rebuildGodownRows();
    resetEntry();
}

// Only texts that do not depend on the entry belong here. Anything holding a number, a product or
// a size is composed in refresh(), fillSizesTable() or labelProductChoice(), so a new text of that
// sort must go there to stay current.
void LineEntryDialog::retranslate()
{
    setTitle(m_variant == Variant::Sale
                 ? t(QStringLiteral("addProductToSale"), QStringLiteral("Add Product to Sale"))
                 : t(QStringLiteral("addProductToInvoice"), QStringLiteral("Add Product to Invoice")));
    m_sizeFilterBox->setLabel(t(QStringLiteral("filterBySize"), QStringLiteral("Filter by Size")));
    m_sizeFilter->setNoneText(t(QStringLiteral("allSizes"), QStringLiteral("All Sizes")));
    m_billBySqFt->setText(t(QStringLiteral("billBySqFt"), QStringLiteral("Bill by Sq.Ft")));
    // One translated pattern serves all four fields: with 16 put in for %1, the English reads
    // "e.g. 16".
    const QString example = t(QStringLiteral("forExample"), QStringLiteral("e.g. %1")).arg(16);
    for (LabelledInput *input : {m_sqftLength, m_sqftWidth, m_kotaLength, m_kotaWidth})
        input->setPlaceholderText(example);
    for (LabelledInput *input : {m_sqftLength, m_kotaLength})
        input->setLabel(t(QStringLiteral("lengthInches"), QStringLiteral("Length (in)")));
    for (LabelledInput *input : {m_sqftWidth, m_kotaWidth})
        input->setLabel(t(QStringLiteral("widthInches"), QStringLiteral("Width (in)")));
    m_cuttingType->setPlaceholderText(
        t(QStringLiteral("cuttingTypeExample"), QStringLiteral("e.g. Full Slab, Mandir...")));
    m_roundFigure->setText(t(QStringLiteral("roundFigure"), QStringLiteral("Round Figure")));
    m_roundHint->setText(t(QStringLiteral("roundToNearestThree"), QStringLiteral("Round to nearest ×3")));
    m_sizesHeading->setText(t(QStringLiteral("slabSizesHeading"), QStringLiteral("Sizes (Length × Width × Qty)")));
    m_slabLength->setLabel(t(QStringLiteral("length"), QStringLiteral("Length")));
    m_slabWidth->setLabel(t(QStringLiteral("width"), QStringLiteral("Width")));
    m_slabQty->setLabel(t(QStringLiteral("qty"), QStringLiteral("Qty")));
    m_addSize->setText(t(QStringLiteral("add"), QStringLiteral("Add")));
    m_addSize->setToolTip(t(QStringLiteral("addThisSize"), QStringLiteral("Add this size")));
    // The six headings match the six columns set in the constructor. fillSizesTable() writes text
    // into columns 0 to 4 and puts the remove button in column 5, so a change of order has to be
    // made in all three places.
    m_sizesTable->setHorizontalHeaderLabels({QStringLiteral("#"), t(QStringLiteral("lengthShort"), QStringLiteral("L")),
                                             t(QStringLiteral("widthShort"), QStringLiteral("W")),
                                             t(QStringLiteral("qty"), QStringLiteral("Qty")),
                                             t(QStringLiteral("area"), QStringLiteral("Area")), QString()});
    m_kotaHint->setText(t(QStringLiteral("autoFromGodowns"), QStringLiteral("Auto from godowns")));
    m_methodBox->setLabel(t(QStringLiteral("paymentMethod"), QStringLiteral("Payment Method")));
    m_amountPaid->setLabel(t(QStringLiteral("amountPaidRupees"), QStringLiteral("Amount Paid (₹)")));
    // "&&": a single ampersand would make the next letter a keyboard mnemonic and vanish.
    m_addContinue->setText(t(QStringLiteral("addAndContinue"), QStringLiteral("Add & Continue"))
                               .replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_productBox->setLabel(t(QStringLiteral("selectProduct"), QStringLiteral("Select Product")));
    m_noStock->setText(t(QStringLiteral("noStockAvailable"), QStringLiteral("No stock available")));
    m_slabStockHint->setText(t(QStringLiteral("slabsFromGodownsHint"),
                               QStringLiteral("Selling whole slabs? Enter how many leave each godown. Leave 0 for a "
                                              "piece cut from a slab: no stock is deducted.")));
    m_slabTitle->setText(t(QStringLiteral("slabCalculator"), QStringLiteral("Slab Calculator")));
    m_cuttingType->setLabel(t(QStringLiteral("cuttingType"), QStringLiteral("Cutting Type")));
    m_kotaQty->setLabel(t(QStringLiteral("qty"), QStringLiteral("Qty")));
    m_stoneRate->setLabel(t(QStringLiteral("ratePerSqftRupees"), QStringLiteral("Rate per sq.ft (₹)")));
    m_rupeePrefix->setText(t(QStringLiteral("rupees"), QStringLiteral("₹")));
    m_done->setText(t(QStringLiteral("done"), QStringLiteral("Done")));
    m_done->setToolTip(QStringLiteral("Esc"));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_cancel->setToolTip(QStringLiteral("Esc"));
    m_addContinue->setToolTip(QStringLiteral("Enter"));
    m_add->setText(m_variant == Variant::Sale ? t(QStringLiteral("addToSale"), QStringLiteral("Add to Sale"))
                                              : t(QStringLiteral("addToInvoice"), QStringLiteral("Add to Invoice")));
    m_add->setToolTip(t(QStringLiteral("addShortcutTip"), QStringLiteral("Enter (Add & Continue when it is offered)")));
    m_complete->setText(t(QStringLiteral("completeSale"), QStringLiteral("Complete Sale")));
}

// Spacing set on layouts does not follow a theme by itself, so it is applied again at each
// themeApplied signal and once at construction.
void LineEntryDialog::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    if (auto *layout = qobject_cast<QVBoxLayout *>(body()->layout()))
        layout->setSpacing(theme.px(1));
    for (QFrame *box : {m_godownSection, m_slabPanel, m_previewBox}) {
        box->layout()->setContentsMargins(theme.px(1), theme.px(0.75), theme.px(1), theme.px(0.75));
        box->layout()->setSpacing(theme.px(0.5));
    }
    for (QWidget *section : {m_sqftFields, m_marbleSection, m_kotaSection, m_unitPriceSection})
        section->layout()->setSpacing(theme.px(0.5));
    // The grid exists only while the chosen product has godown rows. rebuildGodownRows() gives a
    // new grid these same spacings and field width, so the figures in both places must be changed
    // together.
    if (m_godownGrid) {
        auto *grid = static_cast<QGridLayout *>(m_godownGrid->layout());
        grid->setHorizontalSpacing(theme.px(1));
        grid->setVerticalSpacing(theme.px(0.5));
        for (const GodownRow &row : std::as_const(m_godownRows))
            row.field->setFixedWidth(theme.px(8));
    }
}

// Replaces the catalogue the dialog works from and clears the product chosen. m_indexById and
// m_allOptions are both built by position in m_products: if the third product has id 40,
// m_indexById gives 2 for 40 and its option sits at m_allOptions[2]. m_productIndex still counts
// in the old list until chooseSizeFilter() clears it at the end, so chosenProduct() must not be
// used in between.
void LineEntryDialog::setProducts(const QList<Product> &products)
{
    m_products = products;
    m_indexById.clear();
    m_indexById.reserve(products.size());
    m_allOptions.clear();
    m_allOptions.reserve(products.size());
    for (int i = 0; i < m_products.size(); ++i) {
        const Product &product = m_products.at(i);
        m_indexById.insert(product.id, i);
        m_allOptions.append({product.id, LineEntryRules::optionLabel(product)});
    }
    m_sizes = LineEntryRules::distinctSizes(m_products);
    // Marks the product options as stale, so that chooseSizeFilter() refills them even when the
    // size chosen is the same as before.
    m_optionsCurrent = false;
    QList<SearchableSelect::Option> sizeOptions;
    sizeOptions.reserve(m_sizes.size());
    // Option ids are positions plus one, because 0 stands for all sizes.
    for (int i = 0; i < m_sizes.size(); ++i)
        sizeOptions.append({qint64(i) + 1, m_sizes.at(i)});
    // The size is remembered by its text, taken from the box because m_sizes already holds the new
    // list. Ids may shift: a size that was option 3 becomes option 4 when a new size comes in
    // ahead of it. A size that no longer exists falls back to 0, all sizes.
    const QString chosenSize = m_sizeFilter->value() > 0 ? m_sizeFilter->currentText() : QString();
    m_sizeFilter->setOptions(sizeOptions);
    const qsizetype kept = m_sizes.indexOf(chosenSize);
    m_sizeFilter->setValue(kept >= 0 ? kept + 1 : 0);
    chooseSizeFilter();
}

// The whole list is replaced, not added to. It feeds the cart count, the test in completeSale()
// and the stock already spoken for, but this last is worked out only when a product is chosen:
// godown rows already on show keep their figures.
void LineEntryDialog::setExistingLines(const QList<SaleLine> &lines)
{
    m_lines = lines;
    refresh();
}

// Keyed by product id, then godown id. Nothing is redrawn: the quantities count from the next
// product choice, so they should be set before the user picks one.
void LineEntryDialog::setStockHeldByInvoice(const QHash<QPair<qint64, qint64>, double> &held)
{
    m_heldByInvoice = held;
}

void LineEntryDialog::setPaymentOptions(bool advanceOffered)
{
    // Must be read before m_methodCodes is cleared, since paymentMethod() looks the chosen id up
    // in that list.
    const QString current = paymentMethod();
    // The credit of an advance is labelled "Advance" in this footer.
    const QList<PaymentMethodOption> methods =
        SalePayment::methods(advanceOffered, t(QStringLiteral("advance"), QStringLiteral("Advance")));
    m_methodCodes.clear();
    QList<SearchableSelect::Option> options;
    for (qsizetype i = 0; i < methods.size(); ++i) {
        m_methodCodes.append(methods.at(i).code);
        options.append({qint64(i) + 1, methods.at(i).label});
    }
    m_method->setOptions(options);
    // The chosen method is kept by code, not by position, as offering or withdrawing the advance
    // can move the others. When the chosen code is no longer listed, the first method is selected.
    const qsizetype index = m_methodCodes.indexOf(current);
    m_method->setValue(index >= 0 ? index + 1 : 1);
}

// Shows a payment decided elsewhere and emits nothing itself; paymentChanged comes from
// paymentEdited(), which answers the user's own edits. An unknown method code selects the first
// method.
void LineEntryDialog::setPayment(const QString &methodCode, double amountPaid)
{
    const qsizetype index = m_methodCodes.indexOf(methodCode);
    m_method->setValue(index >= 0 ? index + 1 : 1);
    // A zero empties the field so that its placeholder shows. While the field holds refused text
    // this is not done, because it would wipe what the user is still typing; the value then goes
    // through NumberEntry::showValue().
    if (amountPaid == 0 && !NumberEntry::reading(m_amountPaid->lineEdit()).isRefused())
        m_amountPaid->setText(QString());
    else
        NumberEntry::showValue(m_amountPaid->lineEdit(), amountPaid);
}

QString LineEntryDialog::paymentMethod() const
{
    const qint64 chosen = m_method->value();
    // Ids count from 1, so option 2 is m_methodCodes[1]. An id outside the list, as before any
    // options are set, gives cash.
    return chosen >= 1 && chosen <= m_methodCodes.size() ? m_methodCodes.at(chosen - 1) : PaymentMethod::cash;
}

double LineEntryDialog::amountPaid() const
{
    return NumberEntry::value(m_amountPaid->text());
}

void LineEntryDialog::paymentEdited()
{
    Q_EMIT paymentChanged(paymentMethod(), amountPaid());
}

// Each opening starts with an empty entry, while the size filter, the lines and the payment stay
// as they are. The cutting types are read again so that those added since the last opening are
// suggested.
void LineEntryDialog::openDialog()
{
    resetEntry();
    m_cuttingCompleter->refresh();
    open();
    m_product->setFocus(Qt::OtherFocusReason);
}

const Product *LineEntryDialog::chosenProduct() const
{
    // The pointer leads into m_products and is good only until setProducts() replaces that list.
    // It is null while nothing is chosen.
    return m_productIndex >= 0 ? &m_products.at(m_productIndex) : nullptr;
}

// Narrows the product list to the chosen size and clears the product. It runs on the user's
// choice, and from setProducts() and resetSizeFilter(), which change the filter from code.
void LineEntryDialog::chooseSizeFilter()
{
    const qint64 chosen = m_sizeFilter->value();
    // An empty size means no filter; both id 0 and an id beyond the list end up there.
    const QString size = chosen > 0 && chosen <= m_sizes.size() ? m_sizes.at(chosen - 1) : QString();
    // Twenty thousand options are set again only when the list they come from changed.
    if (m_optionsCurrent && size == m_optionsSize) {
        // Nothing to refill.
    } else if (size.isEmpty()) {
        m_product->setOptions(m_allOptions);
    } else {
        // m_allOptions runs parallel to m_products, so the label made in setProducts() is reused
        // at the same position.
        QList<SearchableSelect::Option> options;
        for (int i = 0; i < m_products.size(); ++i) {
            if (m_products.at(i).size == size)
                options.append(m_allOptions.at(i));
        }
        m_product->setOptions(options);
    }
    // Records which size the options now stand for. The next call compares against it, and
    // labelProductChoice() reads it, so it has to be set before that call.
    m_optionsSize = size;
    m_optionsCurrent = true;
    labelProductChoice();
    // A size chosen clears the product: it may not be of that size.
    if (m_productIndex >= 0)
        chooseProduct(0);
    else
        m_product->setValue(0);
}

// Works from m_optionsSize, not from the filter box, so the text describes the options really
// loaded. The count is taken from the control for the same reason.
void LineEntryDialog::labelProductChoice()
{
    if (m_optionsSize.isEmpty()) {
        m_product->setPlaceholderText(t(QStringLiteral("selectProductEllipsis"), QStringLiteral("Select product...")));
        m_showing->hide();
        return;
    }
    m_product->setPlaceholderText(
        t(QStringLiteral("selectFromSizeProducts"), QStringLiteral("Select from %1 products...")).arg(m_optionsSize));
    m_showing->setText(t(QStringLiteral("showingProductsWithSize"), QStringLiteral("Showing %1 products with size %2"))
                           .arg(m_product->options().size())
                           .arg(m_optionsSize));
    m_showing->show();
}

// The one place where an entry starts over; 0, or an id not in the catalogue, leaves no product
// chosen. It empties the previous product's fields, allocations and sizes, then fills in the new
// product's rate, default size and godown stock, and refreshes once at the end.
void LineEntryDialog::chooseProduct(qint64 productId)
{
    // While m_filling is set, refresh() returns at once, so the many setText() calls below do not
    // redraw a half-changed entry. The earlier value is put back rather than false, so a nested
    // call cannot lift the guard of the outer one.
    const bool wasFilling = std::exchange(m_filling, true);
    m_productIndex = productId ? m_indexById.value(productId, -1) : -1;
    // The control is set only when it disagrees. A call that came from its own valueChanged finds
    // the value already right and does not set it again.
    if (m_product->value() != (m_productIndex >= 0 ? productId : 0))
        m_product->setValue(m_productIndex >= 0 ? productId : 0);

    m_allocations.clear();
    m_slabSizes.clear();
    for (LabelledInput *input : {m_sqftLength, m_sqftWidth, m_slabLength, m_slabWidth, m_kotaLength, m_kotaWidth, m_cuttingType})
        input->setText(QString());
    // Round figure on, sq.ft billing off and a count of one are the starting state of each
    // product, whatever was ticked for the one before.
    m_slabQty->setText(QStringLiteral("1"));
    m_billBySqFt->setChecked(false);
    m_roundFigure->setChecked(true);

    const Product *product = chosenProduct();
    // entry() and refresh() branch on m_kind to decide which fields count, so it must be settled
    // before either runs for the new product.
    m_kind = product ? LinePricing::productClass(product->categoryId) : ProductClass::Uncategorised;
    // Both rate fields start from the product's price, the hidden one too: entry() reads the rate
    // from m_unitPrice for every kind of product.
    const QString rate = product ? NumberEntry::text(product->price, true) : QString();
    m_stoneRate->setText(rate);
    m_unitPrice->setText(rate);
    // Only a new sale suggests measures from the product's size. In the invoice editor the fields
    // stay blank, as they do when no dimensions can be made from the size.
    if (product && m_variant == Variant::Sale) {
        if (const std::optional<SizeDimensions> size = LinePricing::defaultDimensions(product->size, m_kind))
            setDimensions(size->length, size->width);
    }
    if (product) {
        // Godowns from which the invoice already holds some of this product are named to the stock
        // read, since its own quantity counts as well as what is on the shelf. With product 7
        // chosen, a held entry of 5 under (7, 2) adds godown 2 to the list.
        QList<qint64> heldGodowns;
        for (auto it = m_heldByInvoice.cbegin(); it != m_heldByInvoice.cend(); ++it) {
            if (it.key().first == product->id && it.value() > 0)
                heldGodowns.append(it.key().second);
        }
        const QList<GodownStock> stock = LineEntryRules::readGodownStock(product->id, heldGodowns);
        // The read answers at once; the check keeps the rows of the product still chosen.
        if (chosenProduct() == product) {
            // What is on offer takes in the stock read just now, what the lines already entered
            // use up, and what the invoice itself holds.
            m_allocations = LineEntryRules::offeredAllocations(product->id, stock, LineEntryRules::allocatedByLines(m_lines),
                                                               m_heldByInvoice);
        }
    }
    // The rows and the table are rebuilt from the lists just filled or cleared. m_filling has to
    // be put back before refresh(), which would otherwise do nothing.
    rebuildGodownRows();
    fillSizesTable();
    m_filling = wasFilling;
    refresh();
}

// All three pairs get the same measures although one section at most is visible. entry() reads
// just the pair that belongs to the kind of product, so the others do no harm.
void LineEntryDialog::setDimensions(double length, double width)
{
    const QString lengthText = NumberEntry::text(length, true);
    const QString widthText = NumberEntry::text(width, true);
    for (LabelledInput *input : {m_sqftLength, m_slabLength, m_kotaLength})
        input->setText(lengthText);
    for (LabelledInput *input : {m_sqftWidth, m_slabWidth, m_kotaWidth})
        input->setText(widthText);
}

void LineEntryDialog::resetEntry()
{
    chooseProduct(0);
}

// Setting the box from code does not emit activated, so the product list has to be refilled by an
// explicit call.
void LineEntryDialog::resetSizeFilter()
{
    m_sizeFilter->setValue(0);
    chooseSizeFilter();
}

// Builds one row per entry of m_allocations, in the same order. godownEdited() relies on that
// match to find the allocation by row number, so the list must not change without the rows being
// rebuilt.
void LineEntryDialog::rebuildGodownRows()
{
    auto *sectionLayout = static_cast<QVBoxLayout *>(m_godownSection->layout());
    if (m_godownGrid) {
        // The old rows may hold the focus, or be inside the key event that led here.
        m_godownGrid->hide();
        // The old grid is taken out of the layout at once, although it is deleted only when
        // control returns to the event loop; otherwise old and new rows would share the section
        // until then.
        sectionLayout->removeWidget(m_godownGrid);
        m_godownGrid->deleteLater();
        m_godownGrid = nullptr;
    }
    // These entries point at widgets inside the grid now on its way out, so they must be dropped
    // with it.
    m_godownRows.clear();
    if (m_allocations.isEmpty())
        return;

    const Theme &theme = ThemeManager::instance().theme();
    // Created without a parent; adding it to the section's layout at the end hands it over,
    // together with the rows inside it.
    m_godownGrid = new QWidget;
    auto *grid = new QGridLayout(m_godownGrid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(theme.px(1));
    grid->setVerticalSpacing(theme.px(0.5));
    grid->setColumnStretch(0, 1);
    const QString availableWord = t(QStringLiteral("available"), QStringLiteral("Available"));
    for (int row = 0; row < m_allocations.size(); ++row) {
        const GodownAllocation &allocation = m_allocations.at(row);
        GodownRow shown{new QLabel(allocation.godownName), styled("mutedText"), new QLineEdit};
        shown.name->setIndent(0);
        shown.available->setText(QStringLiteral("%1: %2").arg(availableWord, number(allocation.available)));
        shown.field->setObjectName(QStringLiteral("inputField"));
        NumberEntry::allow(shown.field, 2);
        shown.field->setPlaceholderText(QStringLiteral("0"));
        shown.field->setFixedWidth(theme.px(8));
        shown.field->setAccessibleName(
            t(QStringLiteral("godownQuantityOf"), QStringLiteral("%1 quantity")).arg(allocation.godownName));
        // A godown with nothing left is still listed, so the user sees that it is empty, but
        // nothing can be typed for it.
        shown.field->setEnabled(allocation.available > 0);
        shown.name->setBuddy(shown.field);
        grid->addWidget(shown.name, row, 0);
        grid->addWidget(shown.available, row, 1);
        grid->addWidget(shown.field, row, 2);
        // Capturing the row number is enough because rows and allocations are replaced together.
        // textEdited keeps the correction that godownEdited() writes into the field from calling
        // it again.
        connect(shown.field, &QLineEdit::textEdited, this, [this, row] { godownEdited(row); });
        m_godownRows.append(shown);
    }
    sectionLayout->addWidget(m_godownGrid);
    // Fields made after the constructor would come last in the Tab order, so the whole chain is
    // laid again.
    updateTabOrder();
}

// Takes a typed quantity into the allocation of its row and corrects the field when more was asked
// than can be given.
void LineEntryDialog::godownEdited(int row)
{
    if (row >= m_allocations.size())
        return;
    GodownAllocation &allocation = m_allocations[row];
    QLineEdit *field = m_godownRows.at(row).field;
    // Text that is not a number stays as typed, saying why; it allocates nothing meanwhile.
    const NumberInput::Reading typed = NumberEntry::reading(field);
    // An empty field counts as 0 and is left empty, since the allocation then equals what was
    // wanted and nothing is rewritten.
    const double wanted = typed.isNumber() ? typed.value : 0;
    allocation.allocated = typed.isRefused() ? 0 : LineEntryRules::clampAllocation(wanted, allocation.available);
    // If 20 is typed and clampAllocation() gives back 12, the field is changed to 12 and a note
    // beside it says why. Refused text is left out, or it would be overwritten while being typed.
    if (!typed.isRefused() && allocation.allocated != wanted) {
        field->setText(NumberEntry::text(allocation.allocated, true));
        NumberEntry::tell(field, t(QStringLiteral("cutToAvailable"), QStringLiteral("Cut to the %1 available here"))
                                     .arg(number(allocation.available)));
    }
    refresh();
}

// In the order of the allocations. The pointers last until the next rebuildGodownRows(), that is,
// until a product is chosen or the entry is cleared; the same holds for the two label lists below.
QList<QLineEdit *> LineEntryDialog::godownFields() const
{
    QList<QLineEdit *> fields;
    for (const GodownRow &row : m_godownRows)
        fields.append(row.field);
    return fields;
}

QList<QLabel *> LineEntryDialog::godownNameLabels() const
{
    QList<QLabel *> labels;
    for (const GodownRow &row : m_godownRows)
        labels.append(row.name);
    return labels;
}

QList<QLabel *> LineEntryDialog::availableLabels() const
{
    QList<QLabel *> labels;
    for (const GodownRow &row : m_godownRows)
        labels.append(row.available);
    return labels;
}

void LineEntryDialog::rateEdited(QLineEdit *source)
{
    // Kota shows both rate fields: they are one rate.
    QLineEdit *other = source == m_unitPrice ? m_stoneRate->lineEdit() : m_unitPrice;
    // Setting a field to the text it already has would still move its cursor, so equal texts are
    // left alone.
    if (other->text() != source->text())
        other->setText(source->text());
    refresh();
}

// Takes a snapshot of the fields that matter for the kind of product; the rest keep the defaults
// of LineEntry. Tiles and Kota get no qty here because their quantity is the sum of the godown
// allocations, while marble and granite have a count of their own per size.
LineEntry LineEntryDialog::entry() const
{
    LineEntry current;
    current.allocations = m_allocations;
    current.roundFigure = m_roundFigure->isChecked();
    // Right for marble and granite as well, although their visible rate field is m_stoneRate:
    // chooseProduct() and rateEdited() keep the two texts equal. Breaking that link would price
    // slabs at a stale rate.
    current.rate = fieldValue(m_unitPrice);
    if (LinePricing::isMarbleOrGranite(m_kind)) {
        current.length = fieldValue(m_slabLength->lineEdit());
        current.width = fieldValue(m_slabWidth->lineEdit());
        current.qty = LineEntryRules::slabQuantity(fieldValue(m_slabQty->lineEdit(), 1));
        current.sizes = m_slabSizes;
    } else if (m_kind == ProductClass::Kota) {
        current.length = fieldValue(m_kotaLength->lineEdit());
        current.width = fieldValue(m_kotaWidth->lineEdit());
    } else {
        // Length and width are passed on only with the box ticked, so measures left in the hidden
        // fields cannot affect a line billed by box or piece.
        current.billBySqFt = m_billBySqFt->isChecked();
        if (current.billBySqFt) {
            current.length = fieldValue(m_sqftLength->lineEdit());
            current.width = fieldValue(m_sqftWidth->lineEdit());
        }
    }
    // Trimmed here so that the line and the stored list of cutting types get the same text,
    // without stray spaces.
    if (LinePricing::isStone(m_kind))
        current.cuttingType = m_cuttingType->text().trimmed();
    return current;
}

// Needs a product first: with none chosen, the rules for a kind are not asked at all.
bool LineEntryDialog::entryComplete() const
{
    return m_productIndex >= 0 && LineEntryRules::isComplete(m_kind, entry());
}

// Moves the slab input row into the list of sizes and clears it for the next one. The button is
// disabled for an incomplete row, but the conditions are tested again here so that the method
// holds by itself.
void LineEntryDialog::addSize()
{
    if (!FieldCheck::allValid(this))
        return;
    const LineEntry current = entry();
    if (!LinePricing::isMarbleOrGranite(m_kind) || !LineEntryRules::inputRowComplete(current))
        return;
    // The area is worked out now, with Round Figure as it stands at this moment. Ticking or
    // unticking the box later does not change the area shown for sizes already in the table.
    m_slabSizes.append(LinePricing::slabSize(current.length, current.width, current.qty, current.roundFigure));
    // Clearing three fields would run refresh() for each; the guard holds it back until the table
    // is up to date too.
    const bool wasFilling = std::exchange(m_filling, true);
    m_slabLength->setText(QString());
    m_slabWidth->setText(QString());
    m_slabQty->setText(QStringLiteral("1"));
    m_filling = wasFilling;
    fillSizesTable();
    refresh();
    // Back to the first field, so that several sizes can be typed one after another without the
    // mouse.
    m_slabLength->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void LineEntryDialog::removeSize(int row)
{
    if (row < 0 || row >= m_slabSizes.size())
        return;
    // Every row below moves up by one, so the table is filled anew: each remove button carries the
    // row number it was made with and would otherwise take out the wrong size.
    m_slabSizes.removeAt(row);
    fillSizesTable();
    refresh();
}

// Draws the table wholly from m_slabSizes, which is the only record of the sizes, and must be
// called after each change to that list. The table takes over the items and buttons given to it.
void LineEntryDialog::fillSizesTable()
{
    m_sizesTable->setRowCount(int(m_slabSizes.size()));
    double totalArea = 0;
    for (int row = 0; row < m_slabSizes.size(); ++row) {
        const SlabSize &size = m_slabSizes.at(row);
        // Areas are summed unrounded and shown with two decimals only at the end, so the total can
        // differ slightly from the sum of the figures as displayed.
        totalArea += size.area;
        const QStringList cells{QString::number(row + 1), number(size.length) + inch, number(size.width) + inch,
                                number(size.qty), twoDecimals(size.area)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            item->setTextAlignment(Qt::AlignCenter);
            m_sizesTable->setItem(row, column, item);
        }
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("linkButton"));
        remove->setText(QStringLiteral("×"));
        remove->setToolTip(t(QStringLiteral("removeSize"), QStringLiteral("Remove size %1")).arg(row + 1));
        remove->setAccessibleName(t(QStringLiteral("removeSizeNumber"), QStringLiteral("Remove size %1")).arg(row + 1));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        connect(remove, &QToolButton::clicked, this, [this, row] { removeSize(row); });
        m_sizesTable->setCellWidget(row, 5, remove);
    }
    m_sizesTable->setVisible(!m_slabSizes.isEmpty());
    m_sizesTotal->setVisible(!m_slabSizes.isEmpty());
    m_sizesTotal->setText(
        t(QStringLiteral("totalAreaSqft"), QStringLiteral("Total Area: %1 sq.ft")).arg(twoDecimals(totalArea)));
    // The table shows every size without scrolling: the list is short by nature.
    int height = m_sizesTable->horizontalHeader()->sizeHint().height() + 2 * m_sizesTable->frameWidth();
    // Row heights are added one by one, as a style or font can change them. A heading of 30, three
    // rows of 30 and a frame of 1 on each side make 122.
    for (int row = 0; row < m_sizesTable->rowCount(); ++row)
        height += m_sizesTable->rowHeight(row);
    m_sizesTable->setFixedHeight(height);
}

QCompleter *LineEntryDialog::cuttingTypeCompleter() const
{
    return m_cuttingCompleter;
}

// Redraws everything that depends on the entry: which sections show, the composed texts, the
// preview and which buttons are enabled. It reads the input fields and does not alter them, apart
// from the read-only Kota quantity, whose textChanged is not connected here, so it cannot set
// itself off.
void LineEntryDialog::refresh()
{
    if (m_filling)
        return;
    const Product *product = chosenProduct();
    const bool chosen = product != nullptr;
    const bool marbleOrGranite = chosen && LinePricing::isMarbleOrGranite(m_kind);
    const bool kota = chosen && m_kind == ProductClass::Kota;
    const bool stone = marbleOrGranite || kota;
    // One snapshot serves the whole redraw and the preview, so both describe the same entry.
    const LineEntry current = entry();
    const double allocated = LinePricing::allocatedTotal(m_allocations);

    // Godowns: boxes or pieces, or for marble and granite the whole slabs that leave them.
    m_godownSection->setVisible(chosen);
    m_godownHeading->setText(
        marbleOrGranite ? t(QStringLiteral("slabsFromGodowns"), QStringLiteral("Whole Slabs from Godowns"))
                        : t(QStringLiteral("selectQtyFromGodowns"), QStringLiteral("Select Quantity from Godowns")));
    // Explains that whole slabs are optional here; for tiles and Kota the godown quantity is the
    // quantity sold, so the hint would mislead.
    m_slabStockHint->setVisible(marbleOrGranite);
    m_noStock->setVisible(m_allocations.isEmpty());
    m_totalQuantity->setVisible(!m_allocations.isEmpty());
    m_totalQuantity->setText(QStringLiteral("%1: %2").arg(t(QStringLiteral("totalQuantity"), QStringLiteral("Total Quantity")),
                                                          number(allocated)));

    // Tiles by sq.ft.
    m_billBySqFt->setVisible(chosen && !stone);
    // The tick alone is not enough: the box is hidden for stone and when no product is chosen. The
    // test also makes it certain that product is not null where its size is read below.
    const bool bySqFt = chosen && !stone && m_billBySqFt->isChecked();
    m_sqftFields->setVisible(bySqFt);
    const double sqftLength = fieldValue(m_sqftLength->lineEdit());
    const double sqftWidth = fieldValue(m_sqftWidth->lineEdit());
    const bool sqftSized = sqftLength > 0 && sqftWidth > 0;
    const std::optional<ReadSize> productSize = bySqFt ? ProductSize::read(product->size, false) : std::nullopt;
    m_sizeReading->setVisible(productSize.has_value());
    // All values go in through a single arg() call, which replaces the markers in one pass, so a
    // percent sign in the product's size text is not mistaken for a marker.
    if (productSize) {
        // Which unit the size was read in decides the bill tenfold or more: say it before the line is added.
        QString reading =
            t(QStringLiteral("sizeReadAs"), QStringLiteral("Size %1 read as %2 × %3 %4 = %5%6 × %7%6 a piece"))
                .arg(product->size, number(productSize->length), number(productSize->width),
                     ProductSize::unitSuffix(productSize->unit), twoDecimals(productSize->lengthInches()), inch,
                     twoDecimals(productSize->widthInches()));
        if (!productSize->unitStated)
            reading += QLatin1Char(' ')
                       + t(QStringLiteral("sizeUnitGuessed"),
                           QStringLiteral("(no unit given: read from its size; set the unit in the product form)"));
        m_sizeReading->setText(reading);
    }
    m_perPiece->setVisible(bySqFt && sqftSized);
    // Shows the sum itself so that wrong measures stand out: 12 by 24 inches gives 12"×24"/144 =
    // 2.00 sq.ft/pc.
    if (bySqFt && sqftSized) {
        QString text = QStringLiteral("%1%2×%3%2/144 = %4 %5")
                           .arg(number(sqftLength), inch, number(sqftWidth),
                                twoDecimals(LinePricing::sizeArea(sqftLength, sqftWidth, 1, false)),
                                t(QStringLiteral("sqftPerPiece"), QStringLiteral("sq.ft/pc")));
        // A trial line is built only to learn its billed area, so the figure here is the one the
        // real line will carry.
        const LineOutcome line = LinePricing::buildTilesLine(LineEntryRules::pricedProduct(*product), current);
        // The total is added only for products sold in boxes, once boxes have been allocated. The
        // line may be read only when the outcome was accepted.
        if (product->quantityPerBox > 0 && allocated > 0 && line.accepted())
            text += QStringLiteral(" = %1 sq.ft").arg(twoDecimals(line.line->area.value_or(0)));
        m_perPiece->setText(text);
    }

    // The slab calculator.
    m_slabPanel->setVisible(stone);
    m_marbleSection->setVisible(marbleOrGranite);
    m_kotaSection->setVisible(kota);
    if (stone) {
        const QString kind = m_kind == ProductClass::Marble    ? t(QStringLiteral("marble"), QStringLiteral("Marble"))
                             : m_kind == ProductClass::Granite ? t(QStringLiteral("granite"), QStringLiteral("Granite"))
                                                               : t(QStringLiteral("kota"), QStringLiteral("Kota"));
        QString stock;
        // Kota takes its quantity from the godowns, so stock goes down with it. Marble and granite
        // may be sold as a cut piece: 2 slabs allocated reads as 2 deducted, none allocated as no
        // deduction.
        if (kota)
            stock = t(QStringLiteral("stockDeducted"), QStringLiteral("Stock deducted"));
        else if (allocated > 0)
            stock = t(QStringLiteral("slabsDeducted"), QStringLiteral("%1 slab(s) deducted from stock"))
                        .arg(number(allocated));
        else
            stock = t(QStringLiteral("cutPieceNoDeduction"), QStringLiteral("Cut piece: no stock deducted"));
        m_slabKind->setText(QStringLiteral("%1 - %2").arg(kind, stock));
    }
    if (marbleOrGranite) {
        // The same rule guards addSize(), so the button is live exactly when pressing it can add a
        // size.
        m_addSize->setEnabled(LineEntryRules::inputRowComplete(current));
        const bool sized = current.length > 0 && current.width > 0;
        m_slabRowArea->setVisible(sized);
        if (sized) {
            QString text;
            // The rounded measures are shown in front because the area after them is worked out
            // from those, not from what was typed.
            if (current.roundFigure)
                text = QStringLiteral("(%1×%2) ").arg(number(LinePricing::roundFigure(current.length)),
                                                      number(LinePricing::roundFigure(current.width)));
            text += QStringLiteral("= %1 %2").arg(
                twoDecimals(LinePricing::sizeArea(current.length, current.width, current.qty, current.roundFigure)),
                t(QStringLiteral("sqft"), QStringLiteral("sq.ft")));
            m_slabRowArea->setText(text);
        }
    }
    if (kota) {
        // Written even while no size is given, so the quantity follows the godown rows as they are
        // edited.
        m_kotaQty->setText(number(allocated));
        const bool sized = current.length > 0 && current.width > 0;
        m_kotaArea->setVisible(sized);
        if (sized) {
            QString text;
            if (current.roundFigure)
                text = QStringLiteral("%1%2→%3%2 × %4%2→%5%2 × %6:")
                           .arg(number(current.length), inch, number(LinePricing::roundFigure(current.length)),
                                number(current.width), number(LinePricing::roundFigure(current.width)), number(allocated));
            else
                text = QStringLiteral("%1%2 × %3%2 × %4:").arg(number(current.length), inch, number(current.width), number(allocated));
            text += QStringLiteral(" %1 %2").arg(
                twoDecimals(LinePricing::sizeArea(current.length, current.width, allocated, current.roundFigure)),
                t(QStringLiteral("sqft"), QStringLiteral("sq.ft")));
            m_kotaArea->setText(text);
        }
    }

    // The rate of what is not marble or granite.
    m_unitPriceSection->setVisible(chosen && !marbleOrGranite);
    // The product's own price stays in the label after the rate has been changed, as a reminder of
    // what it was.
    if (chosen) {
        m_unitPriceLabel->setText(QStringLiteral("%1 (%2: %3)").arg(t(QStringLiteral("unitPrice"), QStringLiteral("Unit Price")),
                                                                     t(QStringLiteral("default"), QStringLiteral("Default")),
                                                                     money(product->price)));
    }

    refreshPreview(current);

    // Footer.
    const int lines = int(m_lines.size());
    m_cart->setText(lines > 0 ? t(QStringLiteral("itemsInCart"), QStringLiteral("%1 item(s) in cart")).arg(lines)
                              : QString());
    // Stone lines are added one at a time and close the dialog. Hiding this button is what carries
    // that rule: addAndContinue() and keyPressEvent() both look at its visibility.
    m_addContinue->setVisible(!stone);
    m_addContinue->setEnabled(chosen && !stone && allocated > 0);
    // Reads the entry again through entryComplete(), the same test completeSale() uses to decide
    // whether the entry becomes a line.
    m_add->setEnabled(entryComplete());
}

// Shows the price of the entry before it is added, and hides the box while there is too little to
// work out. Tiles need an allocated quantity, marble and granite at least one size, Kota a length
// and a width.
void LineEntryDialog::refreshPreview(const LineEntry &current)
{
    const Product *product = chosenProduct();
    bool shown = false;
    if (product) {
        const PricedProduct priced = LineEntryRules::pricedProduct(*product);
        const double allocated = LinePricing::allocatedTotal(current.allocations);
        const bool marbleOrGranite = LinePricing::isMarbleOrGranite(m_kind);
        const QString areaXRate = t(QStringLiteral("areaXRate"), QStringLiteral("Area × Rate"));
        const QString totalWord = t(QStringLiteral("total"), QStringLiteral("Total"));
        const QString sqftWord = t(QStringLiteral("sqft"), QStringLiteral("sq.ft"));
        if (!LinePricing::isStone(m_kind) && allocated > 0) {
            // With sq.ft billing ticked but not yet acceptable, the preview falls back to the
            // price by box or piece, so a copy with the tick removed is kept ready for that case.
            LineEntry byBox = current;
            byBox.billBySqFt = false;
            const LineOutcome sqft = LinePricing::buildTilesLine(priced, current);
            const bool bySqFt = current.billBySqFt && sqft.accepted();
            const SaleLine line = bySqFt ? *sqft.line : *LinePricing::buildTilesLine(priced, byBox).line;
            if (bySqFt) {
                // A product with no count per box is reckoned as one piece to the box, which
                // leaves the product of the three factors correct. A piece of 2.00 sq.ft, 4 to a
                // box and 5 boxes reads 2.00×4×5 = 40.00 sq.ft, followed by the rate.
                const double perBox = priced.quantityPerBox.value_or(0) > 0 ? *priced.quantityPerBox : 1.0;
                m_previewCalculation->setText(
                    QStringLiteral("%1×%2×%3 = %4 %6 × %5/%6")
                        .arg(twoDecimals(LinePricing::sizeArea(current.length, current.width, 1, false)),
                             number(perBox), number(allocated), twoDecimals(line.area.value_or(0)),
                             money(line.unitPrice), sqftWord));
            } else {
                m_previewCalculation->setText(QStringLiteral("%1 × %2").arg(number(allocated), money(line.unitPrice)));
            }
            m_previewAreaRate->hide();
            m_previewTotal->setText(QStringLiteral("%1: %2").arg(t(QStringLiteral("itemTotal"), QStringLiteral("Item Total")),
                                                                 money(line.total)));
            shown = true;
        } else if (marbleOrGranite && (!current.sizes.isEmpty() || LineEntryRules::inputRowComplete(current))) {
            const LineOutcome outcome = LinePricing::buildMarbleGraniteLine(priced, current);
            const SaleLine &line = *outcome.line;
            // A complete input row counts as a size although Add was not pressed: two sizes in the
            // table and a third typed above them show as 3.
            const qsizetype count = current.sizes.size() + (LineEntryRules::inputRowComplete(current) ? 1 : 0);
            m_previewCalculation->setText(t(QStringLiteral("sizesArea"), QStringLiteral("%1 size(s): %2 sq.ft"))
                                              .arg(count)
                                              .arg(twoDecimals(line.area.value_or(0))));
            // Area times rate is shown apart from the total, which is taken from the line as built
            // and not worked out again here.
            m_previewAreaRate->setText(QStringLiteral("%1: %2").arg(areaXRate, money(line.area.value_or(0) * line.unitPrice)));
            m_previewAreaRate->show();
            m_previewTotal->setText(QStringLiteral("%1: %2").arg(totalWord, money(line.total)));
            shown = true;
        } else if (m_kind == ProductClass::Kota && current.length > 0 && current.width > 0) {
            // These rounded measures are for display only. Kota is previewed from its measures
            // without building a line, so the box appears as soon as both are given, even while
            // the quantity is still 0.
            const double length = current.roundFigure ? LinePricing::roundFigure(current.length) : current.length;
            const double width = current.roundFigure ? LinePricing::roundFigure(current.width) : current.width;
            // Takes the measures as typed, with the flag, since sizeArea() does the rounding
            // itself; the two values above are not passed in.
            const double area = LinePricing::sizeArea(current.length, current.width, allocated, current.roundFigure);
            m_previewCalculation->setText(
                QStringLiteral("%1%2×%3%2×%4: %5 %6")
                    .arg(number(length), inch, number(width), number(allocated), twoDecimals(area), sqftWord));
            m_previewAreaRate->setText(QStringLiteral("%1: %2").arg(areaXRate, money(area * current.rate)));
            m_previewAreaRate->show();
            // The wastage and the two charges are not asked for in this dialog: entry() leaves
            // them at the defaults of LineEntry.
            m_previewTotal->setText(QStringLiteral("%1: %2").arg(
                totalWord, money(LinePricing::measuredLineTotal(area, current.rate, current.wastagePercent,
                                                                current.polishingCharge, current.edgeCuttingCharge))));
            shown = true;
        }
    }
    m_previewBox->setVisible(shown);
}

// Links each control to the next, in the order they are seen from top to bottom. Hidden and
// disabled ones are listed too, as Qt passes over them when Tab is pressed. A new input has to be
// put in this list, or it will be reached out of turn.
void LineEntryDialog::updateTabOrder()
{
    QList<QWidget *> order{m_sizeFilter, m_product};
    for (const GodownRow &row : std::as_const(m_godownRows))
        order.append(row.field);
    order << m_billBySqFt << m_sqftLength->lineEdit() << m_sqftWidth->lineEdit() << m_cuttingType->lineEdit()
          << m_roundFigure << m_slabLength->lineEdit() << m_slabWidth->lineEdit() << m_slabQty->lineEdit() << m_addSize
          << m_kotaLength->lineEdit() << m_kotaWidth->lineEdit() << m_stoneRate->lineEdit() << m_unitPrice << m_method
          << m_amountPaid->lineEdit() << m_done << m_cancel << m_addContinue << m_add << m_complete;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// Turns the entry into a line, or returns false and leaves everything typed in place to be
// corrected. The tests run from the cheapest to the one that asks the user, and nothing is changed
// until all have passed.
bool LineEntryDialog::addLine()
{
    if (!FieldCheck::allValid(this))
        return false;
    const Product *product = chosenProduct();
    if (!product) {
        MessageBoxes::alert(window(),
                            t(QStringLiteral("pleaseSelectProduct"), QStringLiteral("Please select a product")));
        return false;
    }
    const LineEntry current = entry();
    // Refusals come from the pricing rules with their message ready to show, so this dialog need
    // not know why an entry was turned down.
    const LineOutcome outcome = LinePricing::buildLine(LineEntryRules::pricedProduct(*product), current);
    if (!outcome.accepted()) {
        MessageBoxes::alert(window(), outcome.refusal);
        return false;
    }
    const SaleLine line = *outcome.line;
    if (!LinePricing::isStone(m_kind) && current.billBySqFt) {
        // Catches millimetres typed as inches: a tile of 600 by 600 would come to 600×600/144 =
        // 2500 sq.ft a piece. The user may still insist, and answering no keeps the entry.
        const double piece = LinePricing::sizeArea(current.length, current.width, 1, false);
        if (piece > ProductSize::plausibleTileSquareFeet
            && !MessageBoxes::confirm(
                window(), t(QStringLiteral("implausibleTileArea"),
                            QStringLiteral("One piece of %1%2 × %3%2 is %4 sq.ft, larger than any tile. Were the "
                                           "length and width typed in inches? Add the line anyway?"))
                              .arg(number(current.length), inch, number(current.width), twoDecimals(piece))))
            return false;
    }
    // Added before the signal, so that a receiver answering with setExistingLines() has the last
    // word. Added afterwards, the line would be in the list twice.
    m_lines.append(line);
    // A cutting type is stored only once its line has been accepted, so an entry that is refused
    // leaves no trace in the suggestions.
    if (LinePricing::isStone(m_kind) && !current.cuttingType.isEmpty())
        m_cuttingTypes.addCuttingType(current.cuttingType);
    // A receiver may call setProducts(), after which the product pointer taken above is no longer
    // valid; it must not be used past this point.
    Q_EMIT lineAdded(line);
    // Comes after the line is in m_lines, so the next product chosen has its stock reduced by what
    // was just added.
    resetEntry();
    return true;
}

bool LineEntryDialog::addAndContinue()
{
    // Hidden for stone, and not visible while the dialog itself is closed; in both cases no line
    // is added.
    if (!m_addContinue->isVisible() || !addLine())
        return false;
    m_product->setFocus(Qt::OtherFocusReason);
    return true;
}

bool LineEntryDialog::addAndClose()
{
    // A refused line keeps the dialog open with the entry as typed.
    if (!addLine())
        return false;
    closeDialog();
    return true;
}

// Settles what happens to the entry on show before the sale is completed. A complete one is added
// first, and a refusal there stops the sale. An incomplete one is dropped if there are other
// lines: with two lines in the cart and a third half typed, the sale goes ahead with two. With no
// lines at all, the user is told to add one.
void LineEntryDialog::completeSale()
{
    if (!FieldCheck::allValid(this))
        return;
    if (entryComplete()) {
        if (!addLine())
            return;
    } else if (m_lines.isEmpty()) {
        MessageBoxes::alert(window(),
                            t(QStringLiteral("addItemToCompleteSale"),
                              QStringLiteral("Please add at least one item or fill in details to complete the sale")));
        return;
    }
    // Closed before the signal, so whoever completes the sale finds this dialog hidden and its
    // entry cleared. The lines and the payment are left as they were.
    closeDialog();
    Q_EMIT completeSaleRequested();
}

void LineEntryDialog::closeDialog()
{
    // Hidden first, so the user does not see the fields being emptied.
    hide();
    resetEntry();
    resetSizeFilter();
}

// Differs from closeDialog() in keeping the size filter, so the next opening still offers products
// of the same size.
void LineEntryDialog::cancel()
{
    hide();
    resetEntry();
}

// Enter works as the dialog's main action from any field. Ctrl+Enter carries a modifier and is
// left to the shortcuts set in the constructor; all other keys go on to ModalDialog.
void LineEntryDialog::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Enter on a button presses that button (Done must not add); anywhere else it adds the line,
        // keeping the dialog open when "Add & Continue" is offered.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && isAncestorOf(button))
            button->click();
        else if (m_addContinue->isVisible() && m_addContinue->isEnabled())
            addAndContinue();
        else
            addAndClose();
        return;
    }
    ModalDialog::keyPressEvent(event);
}
