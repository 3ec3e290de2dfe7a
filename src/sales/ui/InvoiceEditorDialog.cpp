// The invoice editor.
#include "sales/ui/InvoiceEditorDialog.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/DateField.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"
#include "catalogue/ProductStore.h"
#include "catalogue/StockLedger.h"
#include "customers/CustomerStore.h"
#include "documents/Formatting.h"
#include "main/OperationError.h"
#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"
#include "sales/SaleReturns.h"
#include "sales/SalesStore.h"
#include "sales/ui/DeliverySection.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/SaleLinesModel.h"
#include "sales/ui/SlabEditorDialog.h"
#include "sales/ui/StateSelect.h"
#include "sales/ui/TaxHeads.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Edits one saved invoice on a working copy, m_edit, and hands the whole copy to the store only on
// save. openFor fills the copy, remembers its fingerprint, then fills the fields and the line grid
// from it. After that the handlers change m_edit first and redraw from it, with showLine for one
// row and showTotals for the figures and the Save button. m_rows holds the widgets of the lines in
// the same order as m_edit.lines(), so adding or removing a line has to be followed by buildLines.
enum Column { NumberColumn, ProductColumn, GodownsColumn, QuantityColumn, PriceColumn, TotalColumn, RemoveColumn };

const QString inch = QStringLiteral("\"");
const QString times = QStringLiteral(" × ");

// Zero indent keeps the texts of framed and unframed labels on the same left edge, as QLabel may
// otherwise add an indent of its own beside a frame.
QLabel *textLabel(const char *styleName, bool wraps = false)
{
    QLabel *label = WidgetStyles::styledLabel(QLatin1String(styleName));
    label->setIndent(0);
    label->setWordWrap(wraps);
    return label;
}

LabelledInput *amountInput()
{
    auto *input = new LabelledInput;
    NumberEntry::allow(input->lineEdit(), 2);
    input->setPlaceholderText(QStringLiteral("0"));
    return input;
}

// Strong focus lets a click take the focus from the quantity field. Without it the field would
// stay focused, setTextKeepingTyping would pass it over, and the stepped quantity would not
// appear.
QToolButton *stepButton(const QString &text)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("linkButton"));
    button->setText(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// A cell of the line grid: its widgets one under another (or side by side), no margins.
QWidget *cell(QBoxLayout::Direction direction, const QList<QWidget *> &widgets)
{
    // The layout makes the widgets children of the holder. buildLines and showLine rely on that:
    // they reach a whole cell through parentWidget() of a widget inside it.
    auto *holder = new QWidget;
    auto *layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // The grid gives the cell the height its wrapped texts need for the width; the rest stays below.
    layout->addStretch(1);
    return holder;
}

// The rate as its choice shows it; an invoice's own rate may carry more digits than it is read to.
QString gstChoiceLabel(const GstRate &rate)
{
    // A rate of 18.333 becomes 1833.3, rounds to 1833 and shows as 18.33. Name and figure go in
    // with one arg call, so a percent sign and digit inside a name are not taken for a place to
    // fill.
    return QStringLiteral("%1 (%2%)").arg(rate.name, NumberText::plain(std::round(rate.rate * 100) / 100));
}

// Writes only to a field that is not being typed in. Setting the text of a focused field would
// move the cursor to the end and could replace a half-typed number.
void setTextKeepingTyping(QLineEdit *field, const QString &text)
{
    if (!field->hasFocus() && field->text() != text)
        field->setText(text);
}

} // namespace

// Some members are built from others: the field boxes take their inputs and m_linesGrid takes
// m_linesHost. C++ initialises members in the order the class declares them, whatever the order
// here, so each must be declared after the one it uses.
InvoiceEditorDialog::InvoiceEditorDialog(SalesStore &sales, ProductStore &products, CustomerStore &customers,
                                         GstRateStore &gstRates, CuttingTypeStore &cuttingTypes, QWidget *window)
    : ModalDialog(window),
      m_sales(sales),
      m_products(products),
      m_customers(customers),
      m_gstRates(gstRates),
      m_cuttingTypes(cuttingTypes),
      m_locked(textLabel("noticeBar", true)),
      m_customer(new ChoiceBox),
      m_customerBox(new FieldBox(QString(), m_customer)),
      m_date(new DateField),
      m_dateBox(new FieldBox(QString(), m_date)),
      m_linesHost(new QWidget),
      m_linesGrid(new QGridLayout(m_linesHost)),
      m_addProduct(new Button(QString(), Button::Variant::Secondary)),
      m_discount(amountInput()),
      m_gst(new ChoiceBox),
      m_gstBox(new FieldBox(QString(), m_gst)),
      m_paid(amountInput()),
      m_reference(new LabelledInput),
      m_notes(new LabelledInput),
      m_delivery(new DeliverySection),
      m_taxHeads(textLabel("mutedText")),
      m_summary(new QFrame),
      m_subtotalCaption(textLabel("mutedText")),
      m_subtotal(textLabel("strongText")),
      m_discountCaption(textLabel("mutedText")),
      m_discountShown(textLabel("strongText")),
      m_gstCaption(textLabel("mutedText")),
      m_gstAmount(textLabel("strongText")),
      m_totalCaption(textLabel("sectionTitle")),
      m_total(textLabel("figureValue")),
      m_paidCaption(textLabel("mutedText")),
      m_paidShown(textLabel("positiveText")),
      m_balanceCaption(textLabel("strongText")),
      m_balance(textLabel("negativeText"))
{
    m_cancel = new Button(QString(), Button::Variant::Secondary);
    m_save = new Button(QString(), Button::Variant::Primary);
    setObjectName(QStringLiteral("invoiceEditorDialog"));
    setDialogSize(Size::ExtraLarge4);

    // An invoice has to name one of the offered rates, whereas the customer box uses its none row
    // for a walk-in sale.
    m_gst->setNoneRowShown(false);
    m_locked->hide();
    m_addProduct->setObjectName(QStringLiteral("addProductButton"));

    auto *top = new QGridLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_customerBox, 0, 0);
    top->addWidget(m_dateBox, 0, 1, Qt::AlignTop);
    top->setColumnStretch(0, 2);
    top->setColumnStretch(1, 1);

    m_linesHost->setObjectName(QStringLiteral("panelBox"));
    m_linesHost->setAttribute(Qt::WA_StyledBackground);
    // The headings take grid row 0, which is why line n of the invoice sits in grid row n + 1.
    // They are appended in the order of Column, and retranslate depends on that order.
    for (int column = NumberColumn; column <= RemoveColumn; ++column) {
        QLabel *heading = textLabel("inputLabel");
        m_headings.append(heading);
        const bool figure = column == TotalColumn;
        m_linesGrid->addWidget(heading, 0, column, figure ? Qt::AlignRight : Qt::AlignLeft);
    }
    m_linesGrid->setColumnStretch(ProductColumn, 3);
    m_linesGrid->setColumnStretch(GodownsColumn, 2);

    auto *fields = new QGridLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(m_discount, 0, 0, Qt::AlignTop);
    fields->addWidget(m_gstBox, 0, 1, Qt::AlignTop);
    fields->addWidget(m_paid, 1, 0, Qt::AlignTop);
    fields->addWidget(m_reference, 1, 1, Qt::AlignTop);
    fields->addWidget(m_notes, 2, 0, 1, 2);
    fields->addWidget(m_delivery, 3, 0, 1, 2);
    fields->setColumnStretch(0, 1);
    fields->setColumnStretch(1, 1);

    m_summary->setObjectName(QStringLiteral("panelBox"));
    auto *summary = new QGridLayout(m_summary);
    const QList<QPair<QLabel *, QLabel *>> figures{{m_subtotalCaption, m_subtotal}, {m_discountCaption, m_discountShown},
                                                  {m_gstCaption, m_gstAmount},      {m_totalCaption, m_total},
                                                  {m_paidCaption, m_paidShown},     {m_balanceCaption, m_balance}};
    for (const auto &[caption, value] : figures) {
        // The row count is read afresh for each pair because the tax line takes a row of its own.
        // An empty grid already counts one row, so the subtotal goes to row 1, the discount to 2,
        // GST to 3, the tax heads to 4 and the total to 5.
        const int row = summary->rowCount();
        summary->addWidget(caption, row, 0);
        summary->addWidget(value, row, 1, Qt::AlignRight);
        // How the tax divides, under the tax: the delivery state decides it.
        if (value == m_gstAmount)
            summary->addWidget(m_taxHeads, row + 1, 0, 1, 2);
    }
    m_taxHeads->setWordWrap(true);
    summary->setColumnStretch(0, 1);

    auto *lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addLayout(fields, 3);
    lower->addWidget(m_summary, 2, Qt::AlignTop);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_locked);
    layout->addLayout(top);
    layout->addWidget(m_linesHost);
    layout->addWidget(m_addProduct, 0, Qt::AlignLeft);
    layout->addLayout(lower);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout(footer());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    // activated comes only from a choice made by the user, so filling the box in showFields does
    // not arrive here and needs no guard. The none row reads as no positive id and is stored as no
    // customer.
    connect(m_customer, &QComboBox::activated, this, [this] {
        const qint64 id = m_customer->value();
        m_edit.setCustomerId(id > 0 ? std::optional<qint64>(id) : std::nullopt);
        showTotals();
    });
    connect(m_delivery, &DeliverySection::deliveryChanged, this, [this] {
        // showFields sets this section while m_filling is true. Taking that for an edit would
        // write the widget's reading back into the copy and could make an untouched invoice count
        // as changed.
        if (m_filling)
            return;
        m_edit.setDelivery(m_delivery->delivery());
        showTotals();
    });
    connect(m_date, &DateField::entryChanged, this, [this] {
        if (m_filling)
            return;
        const QDate day = m_date->date();
        // A date that is incomplete or impossible is stored as empty text, so the earlier day does
        // not stay in the copy unnoticed while the field shows something else.
        m_edit.setSaleDate(day.isValid() ? day.toString(Qt::ISODate) : QString());
    });
    connect(m_discount, &LabelledInput::textEdited, this, [this](const QString &text) {
        // Refused text leaves the last good discount in the copy and the totals as they were; the
        // paid amount below works the same way. save checks the fields before it uses the copy.
        if (NumberEntry::reading(m_discount->lineEdit()).isRefused())
            return;
        m_edit.setDiscount(NumberEntry::value(text));
        showTotals();
    });
    connect(m_gst, &QComboBox::activated, this, [this] {
        m_edit.setGstRateId(m_gst->value());
        showTotals();
    });
    connect(m_paid, &LabelledInput::textEdited, this, [this](const QString &text) {
        if (NumberEntry::reading(m_paid->lineEdit()).isRefused())
            return;
        m_edit.setPaid(NumberEntry::value(text));
        showTotals();
    });
    connect(m_reference, &LabelledInput::textEdited, this, [this](const QString &text) { m_edit.setReference(text); });
    connect(m_notes, &LabelledInput::textEdited, this, [this](const QString &text) { m_edit.setNotes(text); });
    // lineDialog() is called on each click, not once here, because it also brings the products and
    // lines in the dialog up to date.
    connect(m_addProduct, &QPushButton::clicked, this, [this] { lineDialog()->openDialog(); });
    connect(m_cancel, &QPushButton::clicked, this, &ModalDialog::requestClose);
    // Cancel, Escape, the close button and a click beside the dialog all ask before changes go.
    setCloseHandler([this] { cancel(); });
    setEnterHandler([this] { save(); });
    connect(m_save, &QPushButton::clicked, this, &InvoiceEditorDialog::save);
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &InvoiceEditorDialog::retranslate);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &InvoiceEditorDialog::applyTheme);
    // These come last because they reach nearly every widget. Both also run again from buildLines,
    // and at this point they find no rows and a copy that holds no invoice yet.
    retranslate();
    applyTheme();
}

// Both dialogs are made with this dialog's parent, so Qt would not delete them along with the
// editor. One that was never opened is null, and deleting null does nothing.
InvoiceEditorDialog::~InvoiceEditorDialog()
{
    // The dialogs made over the window die with the editor.
    delete m_lineDialog;
    delete m_slabDialog;
}

// Gathers the sale, its items, returns, rates and stock before replacing m_edit. A missing sale
// returns false at the top and leaves the former edit as it was.
bool InvoiceEditorDialog::openFor(qint64 saleId)
{
    const std::optional<Sale> sale = m_sales.getSaleById(saleId);
    if (!sale)
        return false;
    const QList<SaleItemDetail> items = m_sales.getSaleItems(saleId);
    QStringList returnNumbers;
    try {
        returnNumbers = SaleReturns::numbersFor(saleId);
    } catch (const OperationError &) {
        // Unread returns lock nothing here; the store still refuses to rewrite lines that have them.
    }
    // Only active rates are passed in as choices for the edit; the list shown in the box is the
    // one that m_edit.gstChoices() gives back.
    QList<GstRate> active;
    for (const GstRate &rate : m_gstRates.gstRates()) {
        if (rate.active)
            active.append(rate);
    }
    const auto stockOf = [](qint64 productId, qint64 godownId) {
        // Stock that the ledger gives no figure for counts as 0, so an unknown quantity is not
        // offered as available.
        return StockLedger::quantityIn(productId, godownId).value_or(0);
    };
    m_edit = InvoiceEdit::open(*sale, items, m_products.products(), stockOf, active, returnNumbers);
    // The fingerprint must be taken after the copy is filled and before anything can edit it, as
    // hasChanges measures against it.
    m_openedAs = m_edit.fingerprint();
    // A line dialog left from the invoice edited before would still show that invoice's lines and
    // would add its line to this one.
    if (m_lineDialog)
        m_lineDialog->closeDialog();
    showFields();
    buildLines();
    open();
    m_customer->setFocus(Qt::OtherFocusReason);
    return true;
}

// Compares the contents with those at opening instead of keeping a changed flag, so no handler has
// to remember to set one.
bool InvoiceEditorDialog::hasChanges() const
{
    return m_edit.fingerprint() != m_openedAs;
}

// Asks only when something has changed, since the test for changes comes first. False means the
// user chose to go on editing, and then the dialog and the copy stay as they are.
bool InvoiceEditorDialog::cancel()
{
    if (hasChanges()
        && !MessageBoxes::confirm(this, t(QStringLiteral("discardInvoiceChanges"),
                                          QStringLiteral("Discard your changes to this invoice?"))))
        return false;
    hide();
    return true;
}

bool InvoiceEditorDialog::save()
{
    // The Enter key comes here without passing through the Save button, so the button being
    // disabled is not enough and both checks are made again.
    if (!FieldCheck::allValid(this) || !m_edit.canSave())
        return false;
    try {
        m_sales.updateSale(m_edit.update());
    } catch (const OperationError &) {
        return false; // the store has said why; everything typed stays
    }
    hide();
    // Hiding leaves m_edit in place, so the id can still be read from it for the signal.
    Q_EMIT saved(m_edit.saleId());
    return true;
}

// Makes the dialog on first use and connects it once; connecting on every call would add each line
// several times. The data below is handed over on every call, because products and lines can have
// changed since the last one.
LineEntryDialog *InvoiceEditorDialog::lineDialog()
{
    if (!m_lineDialog) {
        m_lineDialog = new LineEntryDialog(LineEntryDialog::Variant::Invoice, m_cuttingTypes, parentWidget());
        connect(m_lineDialog, &LineEntryDialog::lineAdded, this, [this](const SaleLine &line) {
            // A line the edit refuses changes nothing, so nothing is redrawn.
            if (!m_edit.addLine(line))
                return;
            buildLines();
            showTotals();
            // The dialog is given the list again so that the next line entered takes the one just
            // added into account.
            m_lineDialog->setExistingLines(m_edit.lines());
        });
    }
    m_lineDialog->setProducts(m_products.products());
    m_lineDialog->setExistingLines(m_edit.lines());
    m_lineDialog->setStockHeldByInvoice(m_edit.heldByInvoice());
    return m_lineDialog;
}

// Made and connected once, like the line dialog. The handler therefore cannot hold a fixed row and
// reads m_slabRow when the sizes are saved.
SlabEditorDialog *InvoiceEditorDialog::slabDialog()
{
    if (!m_slabDialog) {
        m_slabDialog = new SlabEditorDialog(m_cuttingTypes, parentWidget());
        connect(m_slabDialog, &SlabEditorDialog::saveRequested, this, [this](const SlabEdit &edit) {
            if (!m_edit.applySlabEdit(m_slabRow, edit, m_cuttingTypes))
                return; // no size to keep: the sizes stay open
            m_slabDialog->hide();
            // Changed sizes leave the number of lines as it was, so redrawing the one row is
            // enough and the grid is not rebuilt.
            showLine(m_slabRow);
            showTotals();
        });
    }
    return m_slabDialog;
}

void InvoiceEditorDialog::openSlabEditor(int row)
{
    // Returned lines may not be rewritten, so a locked invoice does not open its sizes; the range
    // test keeps at() within the list.
    if (row < 0 || row >= m_edit.lines().size() || m_edit.linesLocked())
        return;
    // The row has to be stored before the dialog opens, as the save handler writes the sizes to
    // whichever row is stored here.
    m_slabRow = row;
    slabDialog()->openFor(m_edit.lines().at(row));
}

void InvoiceEditorDialog::showFields()
{
    // The old value is kept and put back at the end instead of plain false, so a call made during
    // another filling does not lift the guard early.
    const bool was = std::exchange(m_filling, true);
    QList<SearchableSelect::Option> customers;
    // Starts true for an invoice without a customer, which also keeps the loop from reading an id
    // that is not there. For customer 7 and a list of 3 and 5 it stays false, and a row with id 7
    // is added below.
    bool listed = !m_edit.customerId();
    for (const Customer &customer : m_customers.customers()) {
        customers.append({customer.id, customer.name});
        listed = listed || customer.id == *m_edit.customerId();
    }
    // A deleted customer's invoice keeps its customer, shown as such, until another is chosen.
    if (!listed)
        customers.append({*m_edit.customerId(), t(QStringLiteral("unknown"), QStringLiteral("Unknown"))});
    // The options go in before the value, so that the value has a row to select.
    m_customer->setOptions(customers);
    m_customer->setValue(m_edit.customerId().value_or(0));
    m_date->setDate(QDate::fromString(m_edit.saleDate(), Qt::ISODate));
    m_discount->setText(NumberEntry::text(m_edit.discount(), true));
    QList<SearchableSelect::Option> rates;
    for (const GstRate &rate : m_edit.gstChoices())
        rates.append({rate.id, gstChoiceLabel(rate)});
    m_gst->setOptions(rates);
    m_gst->setValue(m_edit.gstRateId());
    m_paid->setText(NumberEntry::text(m_edit.paid(), true));
    m_reference->setText(m_edit.reference());
    m_notes->setText(m_edit.notes());
    m_delivery->setOpen(false);
    m_delivery->setDelivery(m_edit.delivery());
    // Returns lock the lines and what alters their taxed amount, the discount and the GST rate.
    // Customer, date, amount paid, notes and delivery can still be changed.
    const bool locked = m_edit.linesLocked();
    m_locked->setVisible(locked);
    m_locked->setText(locked ? SaleReturns::linesLockedMessage(m_edit.returnNumbers()) : QString());
    m_addProduct->setEnabled(!locked);
    m_discount->lineEdit()->setReadOnly(locked);
    m_gst->setEnabled(!locked);
    m_filling = was;
    showTotals();
}

// Throws away all row widgets and makes them anew. The handlers capture their row number, and
// removing row 1 of three turns the old row 2 into row 1, so kept widgets would act on the wrong
// line.
void InvoiceEditorDialog::buildLines()
{
    for (const LineWidgets &row : std::as_const(m_rows)) {
        // The product, godown, quantity and price cells are holders of several widgets.
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 row.number, row.total, row.title->parentWidget(), row.godowns->parentWidget(),
                 row.quantityText->parentWidget(), row.price->parentWidget(), row.remove}) {
            // The remove button's own click leads here, so the widgets cannot be deleted on the
            // spot while its signal is still being handled. They go when control returns to the
            // event loop, and hiding them keeps them from showing over the new rows until then.
            m_linesGrid->removeWidget(widget);
            widget->hide();
            widget->deleteLater();
        }
    }
    m_rows.clear();
    const bool locked = m_edit.linesLocked();
    for (int row = 0; row < m_edit.lines().size(); ++row) {
        LineWidgets widgets;
        widgets.number = textLabel("mutedText");
        widgets.tags = textLabel("mutedText", true);
        widgets.title = textLabel("strongText", true);
        widgets.details = textLabel("mutedText", true);
        widgets.editSizes = new Button(QString(), Button::Variant::Secondary, Button::Size::Small);
        widgets.godowns = textLabel("mutedText", true);
        widgets.fromOthers = textLabel("mutedText", true);
        widgets.minus = stepButton(QStringLiteral("−"));
        widgets.quantity = new QLineEdit;
        widgets.plus = stepButton(QStringLiteral("+"));
        widgets.quantityText = textLabel("strongText");
        widgets.price = new QLineEdit;
        widgets.priceUnit = textLabel("mutedText");
        widgets.total = textLabel("strongText");
        widgets.remove = stepButton(QStringLiteral("✕"));

        widgets.quantity->setObjectName(QStringLiteral("inputField"));
        NumberEntry::allow(widgets.quantity, 2);
        widgets.quantity->setAlignment(Qt::AlignCenter);
        widgets.price->setObjectName(QStringLiteral("inputField"));
        NumberEntry::allow(widgets.price, 2);
        widgets.price->setPlaceholderText(QStringLiteral("0"));
        widgets.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every row gets both the stepper with its field and a plain text for the quantity, and
        // shows just one of them. The other code can then use all the pointers without testing for
        // null.
        const bool editable = m_edit.quantityEditable(row);
        for (QWidget *stepper : std::initializer_list<QWidget *>{widgets.minus, widgets.quantity, widgets.plus})
            stepper->setVisible(editable);
        widgets.quantityText->setVisible(!editable);
        for (QWidget *changer : std::initializer_list<QWidget *>{widgets.price, widgets.editSizes, widgets.remove})
            changer->setEnabled(!locked);

        m_linesGrid->addWidget(widgets.number, row + 1, NumberColumn, Qt::AlignTop);
        // A holder of its own keeps the button at its natural width instead of stretching it
        // across the column, and lets showLine hide it by its parent. It is a child of the product
        // cell, so it is deleted with that cell.
        QWidget *sizesButton = cell(QBoxLayout::LeftToRight, {widgets.editSizes});
        m_linesGrid->addWidget(cell(QBoxLayout::TopToBottom, {widgets.tags, widgets.title, widgets.details, sizesButton}),
                               row + 1, ProductColumn);
        m_linesGrid->addWidget(cell(QBoxLayout::TopToBottom, {widgets.godowns, widgets.fromOthers}), row + 1,
                               GodownsColumn);
        m_linesGrid->addWidget(
            cell(QBoxLayout::LeftToRight, {widgets.minus, widgets.quantity, widgets.plus, widgets.quantityText}), row + 1,
            QuantityColumn, Qt::AlignTop | Qt::AlignLeft);
        m_linesGrid->addWidget(cell(QBoxLayout::TopToBottom, {widgets.price, widgets.priceUnit}), row + 1, PriceColumn);
        m_linesGrid->addWidget(widgets.total, row + 1, TotalColumn, Qt::AlignTop | Qt::AlignRight);
        m_linesGrid->addWidget(widgets.remove, row + 1, RemoveColumn, Qt::AlignTop);

        connect(widgets.minus, &QToolButton::clicked, this, [this, row] {
            m_edit.stepQuantity(row, -1);
            showLine(row);
            showTotals();
        });
        connect(widgets.plus, &QToolButton::clicked, this, [this, row] {
            m_edit.stepQuantity(row, 1);
            showLine(row);
            showTotals();
        });
        // textEdited reports only typing, so a text set from code does not come back here. Leaving
        // the field or pressing Enter arrives as finished, which quantityTyped treats more
        // strictly.
        connect(widgets.quantity, &QLineEdit::textEdited, this, [this, row] { quantityTyped(row, false); });
        connect(widgets.quantity, &QLineEdit::editingFinished, this, [this, row] { quantityTyped(row, true); });
        // Text that is not a number stays as typed, saying why, and changes nothing until mended.
        connect(widgets.price, &QLineEdit::textEdited, this, [this, row](const QString &text) {
            if (NumberEntry::reading(m_rows.at(row).price).isRefused())
                return;
            m_edit.setUnitPrice(row, NumberEntry::value(text));
            // showLine redraws the line's total but leaves the price field alone, so the cursor
            // and a half-typed figure stay. The field gets its settled form in the next handler,
            // when typing ends.
            showLine(row);
            showTotals();
        });
        connect(widgets.price, &QLineEdit::editingFinished, this, [this, row] {
            if (!NumberEntry::reading(m_rows.at(row).price).isRefused())
                m_rows.at(row).price->setText(NumberEntry::text(m_edit.lines().at(row).unitPrice, true));
        });
        connect(widgets.editSizes, &QPushButton::clicked, this, [this, row] { openSlabEditor(row); });
        connect(widgets.remove, &QToolButton::clicked, this, [this, row] {
            if (!m_edit.removeLine(row))
                return;
            buildLines();
            showTotals();
            // The clicked button is about to be deleted, so the focus is moved to a widget that
            // stays.
            m_addProduct->setFocus(Qt::OtherFocusReason);
        });
        // Appended in line order, since the handlers above find their widgets by using the row
        // number as an index into m_rows.
        m_rows.append(widgets);
    }
    // A second pass, because showLine needs the row to be in m_rows already. The texts are set
    // directly here: showLine does not write the price, and writes the quantity only under
    // conditions.
    for (int row = 0; row < m_rows.size(); ++row) {
        m_rows.at(row).quantity->setText(NumberText::plain(m_edit.lines().at(row).quantity));
        m_rows.at(row).price->setText(NumberEntry::text(m_edit.lines().at(row).unitPrice, true));
        showLine(row);
    }
    m_linesHost->setVisible(!m_rows.isEmpty());
    // New rows start without button texts, field widths or a place in the tab order, and these
    // three calls supply them. retranslate also redraws the totals.
    retranslate();
    applyTheme();
    updateTabOrder();
}

// Takes each keystroke and the end of typing alike, with finished telling them apart. Refused text
// changes neither the copy nor the field.
void InvoiceEditorDialog::quantityTyped(int row, bool finished)
{
    QLineEdit *field = m_rows.at(row).quantity;
    if (NumberEntry::reading(field).isRefused())
        return;
    const double typed = NumberEntry::value(field->text());
    // While typing, an empty field or a 0 on its way to "0.5" is not yet a quantity.
    if (!field->text().isEmpty() && (finished || typed > 0))
        m_edit.setQuantity(row, typed);
    // The field is written back from the copy, not from the text typed. A field cleared and left
    // therefore shows the last quantity again, and any adjustment made by m_edit becomes visible.
    if (finished)
        field->setText(NumberText::plain(m_edit.lines().at(row).quantity));
    showLine(row);
    showTotals();
}

// Redraws one row from its line without changing the copy. A row outside m_rows is ignored, so it
// may be called with a number that has no widgets.
void InvoiceEditorDialog::showLine(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const SaleLine &line = m_edit.lines().at(row);
    const LineWidgets &widgets = m_rows.at(row);
    const bool measured = InvoiceEdit::isMeasured(line);
    widgets.number->setText(QString::number(row + 1));
    QStringList tags;
    // Empty parts are left out before joining, so a line with only a company name shows no stray
    // bullet.
    for (const QString &tag : {line.size, line.companyName}) {
        if (!tag.isEmpty())
            tags.append(tag);
    }
    widgets.tags->setText(tags.join(QStringLiteral(" • ")));
    widgets.tags->setVisible(!tags.isEmpty());
    widgets.title->setText(line.productName);
    widgets.details->setText(measured ? productDetails(line) : QString());
    widgets.details->setVisible(measured);
    // The holder is hidden and not just the button, so that lines without measurements keep no
    // empty space for it.
    widgets.editSizes->parentWidget()->setVisible(measured);
    const QString godowns = SaleLinesModel::godownText(line);
    widgets.godowns->setText(godowns.isEmpty() ? QStringLiteral("—") : godowns);
    // What the named godowns do not cover: with 3 left over the cell adds +3 from other godowns,
    // and with 0 the note is hidden.
    const double left = m_edit.leftToOtherGodowns(row);
    widgets.fromOthers->setVisible(left > 0);
    widgets.fromOthers->setText(
        t(QStringLiteral("fromOtherGodowns"), QStringLiteral("+%1 from other godowns")).arg(NumberText::plain(left)));
    if (m_edit.quantityEditable(row) || m_edit.linesLocked())
        setTextKeepingTyping(widgets.quantity, NumberText::plain(line.quantity));
    widgets.quantityText->setText(NumberText::plain(line.quantity) + QLatin1Char(' ') + InvoiceEdit::noun(line));
    widgets.priceUnit->setText(QLatin1Char('/') + t(QStringLiteral("sqft"), QStringLiteral("sq.ft")));
    widgets.priceUnit->setVisible(measured);
    widgets.total->setText(Formatting::formatCurrency(line.total));
}

// Builds the lines under the product's name: the area first, then the charges if there are any,
// then one line for each usable size. Missing optional values are read as 0 or as an empty list.
QString InvoiceEditorDialog::productDetails(const SaleLine &line) const
{
    QStringList details;
    QString area = NumberText::twoDecimals(line.area.value_or(0)) + QLatin1Char(' ')
                   + t(QStringLiteral("sqft"), QStringLiteral("sq.ft"));
    if (!line.cuttingType.isEmpty())
        area += QStringLiteral(" (") + line.cuttingType + QLatin1Char(')');
    details.append(area);
    // One charge above 0 is enough to show all three, so a line with wastage alone still lists the
    // other two at zero.
    if (line.wastagePercent > 0 || line.polishingCharge > 0 || line.edgeCuttingCharge > 0)
        details.append(QStringLiteral("W: %1%  P: %2  E: %3")
                           .arg(NumberText::plain(line.wastagePercent), Formatting::formatCurrency(line.polishingCharge),
                                Formatting::formatCurrency(line.edgeCuttingCharge)));
    bool sized = false;
    for (const SlabSize &size : line.slabSizes.value_or(QList<SlabSize>{})) {
        // Sizes with a zero length, width or area are passed over. A size of 96 by 48 with
        // quantity 2 and area 64 is listed as 96" × 48" × 2 = 64.00; the area is the stored one
        // and is not worked out here.
        if (size.length > 0 && size.width > 0 && size.area > 0) {
            details.append(NumberText::plain(size.length) + inch + times + NumberText::plain(size.width) + inch + times
                           + NumberText::plain(size.qty) + QStringLiteral(" = ") + NumberText::twoDecimals(size.area));
            sized = true;
        }
    }
    // Only when no size was listed do the line's own length and width stand in, with the line's
    // quantity, so the measurements never appear twice.
    if (!sized && line.length.value_or(0) > 0 && line.width.value_or(0) > 0)
        details.append(NumberText::plain(*line.length) + inch + times + NumberText::plain(*line.width) + inch + times
                       + NumberText::plain(line.quantity) + QLatin1Char(' ') + InvoiceEdit::noun(line));
    return details.join(QLatin1Char('\n'));
}

// Takes all figures from one call to totals(), so they belong to the same state of the copy.
// Handlers that change an amount, the customer or the delivery call it after changing m_edit,
// never before.
void InvoiceEditorDialog::showTotals()
{
    const InvoiceTotals figures = m_edit.totals();
    m_subtotal->setText(Formatting::formatCurrency(figures.subtotal));
    m_discountShown->setText(QStringLiteral("- ") + Formatting::formatCurrency(figures.discount));
    // Rounding is for the caption alone; the tax heads are given the full percentage.
    m_gstCaption->setText(QStringLiteral("%1 (%2%):").arg(t(QStringLiteral("gst"), QStringLiteral("GST")),
                                                          NumberText::plain(std::round(m_edit.gstPercent() * 100) / 100)));
    m_gstAmount->setText(Formatting::formatCurrency(figures.gstAmount));
    m_taxHeads->setText(TaxHeads::text(figures, m_edit.gstPercent()));
    // At a rate of 0 there is no tax to divide, so the line goes.
    m_taxHeads->setVisible(m_edit.gstPercent() > 0);
    m_total->setText(Formatting::formatCurrency(figures.total));
    m_paidShown->setText(Formatting::formatCurrency(figures.paid));
    m_balance->setText(Formatting::formatCurrency(figures.shownBalance()));
    // Whether the copy can be saved may turn on the same values as the totals, so the button is
    // set again with each redraw.
    m_save->setEnabled(m_edit.canSave());
}

// Chains the widgets in reading order, row by row between the top fields and the lower ones. It
// has to run after each rebuild, since Qt puts newly made widgets at the end of the chain. Hidden
// ones may be listed too, as Tab passes over them.
void InvoiceEditorDialog::updateTabOrder()
{
    QList<QWidget *> order{m_customer, m_date->lineEdit()};
    for (const LineWidgets &row : std::as_const(m_rows))
        order << row.editSizes << row.minus << row.quantity << row.plus << row.price << row.remove;
    order << m_addProduct << m_discount->lineEdit() << m_gst << m_paid->lineEdit() << m_reference->lineEdit()
          << m_notes->lineEdit() << m_delivery->toggleButton() << m_delivery->addressInput()
          << m_delivery->stateSelect() << m_cancel << m_save;
    // Each call links one neighbour to the next, so the pairs must be made from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void InvoiceEditorDialog::retranslate()
{
    setTitle(t(QStringLiteral("editInvoice"), QStringLiteral("Edit Invoice")));
    m_customerBox->setLabel(t(QStringLiteral("customer"), QStringLiteral("Customer")));
    m_customer->setNoneText(t(QStringLiteral("walkInCustomer"), QStringLiteral("Walk-in Customer")));
    m_dateBox->setLabel(t(QStringLiteral("saleDate"), QStringLiteral("Date")));
    // One text for each value of Column, in the same order; a new column needs an entry here or
    // at() would run past the list. The remove column has an empty heading.
    const QStringList headings{QStringLiteral("#"),
                               t(QStringLiteral("product"), QStringLiteral("Product")),
                               t(QStringLiteral("godowns"), QStringLiteral("Godowns")),
                               t(QStringLiteral("qty"), QStringLiteral("Qty")),
                               t(QStringLiteral("price"), QStringLiteral("Price")),
                               t(QStringLiteral("total"), QStringLiteral("Total")),
                               QString()};
    for (int column = 0; column < m_headings.size(); ++column)
        m_headings.at(column)->setText(headings.at(column));
    for (const LineWidgets &row : std::as_const(m_rows)) {
        row.editSizes->setText(t(QStringLiteral("editSizes"), QStringLiteral("Edit Sizes")));
        row.remove->setToolTip(t(QStringLiteral("remove"), QStringLiteral("Remove")));
        // Replaces the bare cross that stepButton set as the name, so a screen reader says what
        // the button does.
        row.remove->setAccessibleName(row.remove->toolTip());
    }
    m_addProduct->setText(QStringLiteral("+ ") + t(QStringLiteral("addProduct"), QStringLiteral("Add Product")));
    m_discount->setLabel(t(QStringLiteral("discount"), QStringLiteral("Discount")));
    m_gstBox->setLabel(t(QStringLiteral("gstRate"), QStringLiteral("GST Rate")));
    m_paid->setLabel(t(QStringLiteral("amountPaid"), QStringLiteral("Amount Paid")));
    m_reference->setLabel(t(QStringLiteral("referredBy"), QStringLiteral("Referred By")));
    m_reference->setPlaceholderText(t(QStringLiteral("referencePersonName"), QStringLiteral("Enter referrer's name...")));
    m_notes->setLabel(t(QStringLiteral("notes"), QStringLiteral("Notes")));
    m_subtotalCaption->setText(t(QStringLiteral("subtotal"), QStringLiteral("Subtotal")) + QLatin1Char(':'));
    m_discountCaption->setText(t(QStringLiteral("discount"), QStringLiteral("Discount")) + QLatin1Char(':'));
    m_totalCaption->setText(t(QStringLiteral("total"), QStringLiteral("Total")) + QLatin1Char(':'));
    m_paidCaption->setText(t(QStringLiteral("paid"), QStringLiteral("Paid")) + QLatin1Char(':'));
    m_balanceCaption->setText(t(QStringLiteral("balance"), QStringLiteral("Balance")) + QLatin1Char(':'));
    m_cancel->setText(t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_cancel->setToolTip(QStringLiteral("Esc"));
    m_save->setText(t(QStringLiteral("saveChanges"), QStringLiteral("Save Changes")));
    m_save->setToolTip(QStringLiteral("Enter"));
    // The GST caption is put together in showTotals and not here, so the new language reaches it
    // through this call.
    showTotals();
}

// Sets the spacings and field widths that depend on the theme's scale. It runs when a theme is
// applied and after each rebuild, because new rows come without their fixed widths.
void InvoiceEditorDialog::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    if (auto *layout = qobject_cast<QVBoxLayout *>(body()->layout()))
        layout->setSpacing(theme.px(1));
    m_linesGrid->setContentsMargins(theme.px(1), theme.px(0.75), theme.px(1), theme.px(0.75));
    m_linesGrid->setHorizontalSpacing(theme.px(0.75));
    m_linesGrid->setVerticalSpacing(theme.px(0.75));
    m_summary->layout()->setContentsMargins(theme.px(1), theme.px(0.75), theme.px(1), theme.px(0.75));
    // Room for five digits of a quantity and a price with paise; the line's figures take what they need.
    for (const LineWidgets &row : std::as_const(m_rows)) {
        // The price field's font measures both fields, so the widths follow the font in use; the
        // amount added leaves room for the field's padding and frame.
        const QFontMetrics metrics(row.price->font());
        row.quantity->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00000")) + theme.px(1.5));
        row.price->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("00000.00")) + theme.px(1.5));
    }
}

