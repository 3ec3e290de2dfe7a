// The counter screen.
#include "sales/ui/NewSaleView.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/Money.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/DateField.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/TwoLineDelegate.h"
#include "app/ui/ViewHeader.h"
#include "app/ui/WidgetStyles.h"
#include "documents/Formatting.h"
#include "documents/StoredInvoice.h"
#include "documents/ui/InvoicePreview.h"
#include "main/KeyValueStore.h"
#include "main/OperationError.h"
#include "sales/GstRateChoice.h"
#include "sales/SaleBill.h"
#include "sales/SalePayment.h"
#include "sales/SalesVocabulary.h"
#include "sales/ui/BuyerDetailsDialog.h"
#include "sales/ui/CustomerPicker.h"
#include "sales/ui/DeliverySection.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/QuickCustomerDialog.h"
#include "sales/ui/SaleLinesModel.h"
#include "sales/ui/StatusBadge.h"
#include "sales/ui/TaxHeads.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long the "draft saved" label stays up. stateChanged() restarts this timer at each change it
// reports, so during steady typing the label stays visible and goes 1.5 s after the last change.
constexpr int draftSavedMs = 1500;
// The shortest gap between two timed writes of the draft. See writeDraft() and stateChanged(),
// which share the timer that uses it.
constexpr int draftWriteMs = 500;
constexpr int productLoadDelayMs = 250;

QLabel *styled(const char *name)
{
    return WidgetStyles::styledLabel(QLatin1String(name));
}

// A status that is neither paid nor partial, an unknown one included, gets the pending style.
QString statusStyle(const QString &status)
{
    if (status == PaymentStatus::paid)
        return QStringLiteral("statusPaid");
    if (status == PaymentStatus::partial)
        return QStringLiteral("statusPartial");
    return QStringLiteral("statusPending");
}

} // namespace

// Builds the screen once, with the state set to a fresh bill dated today. Members are initialised
// in the order the class declares them, not the order of this list, so m_linesTable has to be
// declared before m_lineActions, which is made from it. Stored data is not read here: refresh()
// loads it and then brings back a draft.
NewSaleView::NewSaleView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Customers | DataKind::Sales | DataKind::Settings | DataKind::Stock
                   | DataKind::Godowns | DataKind::Payments,
               parent),
      m_context(context),
      m_products(context.notifier),
      m_customers(context.notifier),
      m_sales(context.notifier),
      m_gstRates(context.notifier),
      m_cuttingTypes(context.notifier),
      m_settings(context.persistentStore),
      m_state(NewSaleState::fresh(todayUtc())),
      m_header(new ViewHeader),
      m_draftSaved(styled("positiveText")),
      m_clearDraft(new Button(QString(), Button::Variant::Secondary)),
      m_restoredNotice(new QFrame),
      m_restoredText(new QLabel),
      m_customerCard(new Card),
      m_customerPicker(new CustomerPicker),
      m_customerTag(new QFrame),
      m_customerTagLabel(styled("strongText")),
      m_reference(new LabelledInput),
      m_dateLabel(styled("inputLabel")),
      m_date(new DateField),
      m_delivery(new DeliverySection),
      m_itemsCard(new Card),
      m_addProduct(new Button(QString(), Button::Variant::Primary)),
      m_linesTable(new RecordTable),
      m_lines(new SaleLinesModel(this)),
      m_lineActions(SaleLinesModel::makeActionsDelegate(m_linesTable)),
      m_noItems(styled("emptyState")),
      m_notesCard(new Card),
      m_notes(new TextArea(2)),
      m_summaryCard(new Card),
      m_subtotalCaption(styled("mutedText")),
      m_subtotal(styled("strongText")),
      m_discount(new LabelledInput),
      m_taxableCaption(styled("mutedText")),
      m_taxable(styled("strongText")),
      m_gstLabel(styled("inputLabel")),
      m_gst(new ChoiceBox),
      m_gstCaption(styled("mutedText")),
      m_gstAmount(styled("strongText")),
      m_noGstNote(styled("mutedText")),
      m_taxHeads(styled("mutedText")),
      m_roundOffCaption(styled("mutedText")),
      m_roundOff(styled("strongText")),
      m_totalCaption(styled("sectionTitle")),
      m_total(styled("figureValue")),
      m_methodLabel(styled("inputLabel")),
      m_method(new ChoiceBox),
      m_credit(styled("positiveText")),
      m_paid(new LabelledInput),
      m_balanceCaption(styled("strongText")),
      m_balance(styled("negativeText")),
      m_complete(new Button(QString(), Button::Variant::Primary, Button::Size::Large)),
      m_recentCard(new Card),
      m_recentList(new QVBoxLayout)
{
    setObjectName(QStringLiteral("newSaleView"));
    m_draftSaved->hide();
    m_clearDraft->hide();
    m_header->addAction(m_draftSaved);
    m_header->addAction(m_clearDraft);

    // The notice after a restore, with its close button.
    m_restoredNotice->setObjectName(QStringLiteral("noticeBar"));
    auto *closeNotice = new QToolButton;
    closeNotice->setText(QStringLiteral("×"));
    closeNotice->setAutoRaise(true);
    Localisation::instance().bind(closeNotice, "accessibleName", QStringLiteral("close"), QStringLiteral("Close"));
    auto *notice = new QHBoxLayout(m_restoredNotice);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->addWidget(m_restoredText, 1);
    notice->addWidget(closeNotice);
    m_restoredNotice->hide();

    m_customerCard->setObjectName(QStringLiteral("customerCard"));
    buildCustomerCard(m_customerCard);

    // The lines.
    m_linesTable->setModel(m_lines);
    m_linesTable->setItemDelegateForColumn(SaleLinesModel::Product,
                                           new TwoLineDelegate(SaleLinesModel::SecondLineRole, m_linesTable));
    m_linesTable->setItemDelegateForColumn(SaleLinesModel::Actions, m_lineActions);
    m_linesTable->setStretchColumn(SaleLinesModel::Product);
    // The fitter measures sample texts in the table's current font each time it runs, so larger
    // text gives wider columns. The money sample has six digits before the point in Indian
    // grouping, enough for ₹9,99,999.99. A longer amount needs a longer sample here.
    m_linesTable->setColumnFitter([this](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) {
        const Theme &theme = ThemeManager::instance().theme();
        const QFontMetrics metrics(m_linesTable->font());
        const int padding = theme.px(1.25);
        const int money = metrics.horizontalAdvance(QStringLiteral("₹0,00,000.00")) + padding;
        fixed = {{SaleLinesModel::Number, metrics.horizontalAdvance(QStringLiteral("000")) + padding},
                 {SaleLinesModel::Quantity, metrics.horizontalAdvance(QStringLiteral("00000")) + padding},
                 {SaleLinesModel::Price, money},
                 {SaleLinesModel::Total, money},
                 {SaleLinesModel::Actions, m_lineActions->preferredWidth(m_linesTable->font()) + padding}};
        flexible = {{SaleLinesModel::Product, theme.px(14)}, {SaleLinesModel::Godowns, theme.px(8)}};
    });
    m_noItems->setAlignment(Qt::AlignCenter);
    m_noItems->setWordWrap(true);
    m_addProduct->setObjectName(QStringLiteral("addProductButton"));
    m_itemsCard->setAction(m_addProduct);
    auto *items = new QVBoxLayout(m_itemsCard->body());
    items->setContentsMargins(0, 0, 0, 0);
    items->addWidget(m_linesTable, 1);
    items->addWidget(m_noItems);

    m_notes->setObjectName(QStringLiteral("textArea"));
    auto *notes = new QVBoxLayout(m_notesCard->body());
    notes->setContentsMargins(0, 0, 0, 0);
    notes->addWidget(m_notes);

    buildSummaryCard(m_summaryCard);

    auto *recent = new QVBoxLayout(m_recentCard->body());
    recent->setContentsMargins(0, 0, 0, 0);
    recent->addLayout(m_recentList);

    auto *wide = new QVBoxLayout;
    wide->addWidget(m_customerCard);
    wide->addWidget(m_itemsCard, 1);
    wide->addWidget(m_notesCard);
    auto *narrow = new QVBoxLayout;
    narrow->addWidget(m_summaryCard);
    narrow->addWidget(m_recentCard);
    narrow->addStretch(1);
    // A plain QBoxLayout rather than a QHBoxLayout, kept in a member, because placeColumns() turns
    // it between side by side and stacked while the program runs.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    QBoxLayout *columns = m_columns;
    columns->setContentsMargins(0, 0, 0, 0);
    // Stretch 2 to 1: the customer and line cards get about two thirds of the width, the summary
    // and recent sales the rest.
    columns->addLayout(wide, 2);
    columns->addLayout(narrow, 1);
    QVBoxLayout *page = pageLayout();
    page->addWidget(m_restoredNotice);
    page->addWidget(m_header);
    page->addLayout(columns, 1);

    m_productLoad.setSingleShot(true);
    m_productLoad.setInterval(productLoadDelayMs);
    connect(&m_productLoad, &QTimer::timeout, this, &NewSaleView::loadProductsIfStale);
    // Products are read again only when the catalogue changed; a sale changes stock, not products.
    connect(&ChangeHub::instance(), &ChangeHub::changed, this, [this](DataKinds kinds) {
        if (kinds & DataKind::Catalogue)
            m_productsStale = true;
    });
    m_draftSavedTimer.setSingleShot(true);
    m_draftSavedTimer.setInterval(draftSavedMs);
    m_draftWrite.setSingleShot(true);
    m_draftWrite.setInterval(draftWriteMs);
    // The end of the wait between draft writes. If changes came in meanwhile, the newest state is
    // written once, and writeDraft() starts the next wait. If none came, the timer rests and the
    // next change is written at once.
    connect(&m_draftWrite, &QTimer::timeout, this, [this] {
        if (m_draftWritePending)
            writeDraft();
    });
    connect(&m_draftSavedTimer, &QTimer::timeout, m_draftSaved, &QWidget::hide);
    connect(closeNotice, &QToolButton::clicked, m_restoredNotice, &QWidget::hide);
    connect(m_clearDraft, &QPushButton::clicked, this, &NewSaleView::clearDraft);
    // The dialog is fetched through lineDialog() at each click instead of being kept from an
    // earlier one, because that call also hands it the current lines, credit and payment.
    connect(m_addProduct, &QPushButton::clicked, this, [this] { lineDialog()->openDialog(); });
    connect(m_lineActions, &RowActionsDelegate::actionTriggered, this, [this](int, int row) { removeLine(row); });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when showState() fills the field. Without this test, filling the
        // form would count as typing and write half-shown values back into m_state. The other
        // fields that showState() fills use the same guard.
        if (m_showing)
            return;
        m_state.notes = m_notes->text();
        stateChanged();
    });
    connect(m_complete, &QPushButton::clicked, this, &NewSaleView::completeSale);

    // The counter's keys, on this screen only and never under a dialog.
    const auto shortcut = [this](const QKeySequence &keys, QWidget *scope, auto action) {
        auto *key = new QShortcut(keys, scope);
        // The key works only while the focus is in its scope widget or one of that widget's
        // children, so a dialog in a window of its own does not trigger it.
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_F2), this, [this] { lineDialog()->openDialog(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this, [this] { completeSale(); });
    // Qt reports the keypad's Enter as a different key from the main Return, so both are bound.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this, [this] { completeSale(); });
    // Bound to the table and not to the screen, so that Delete in a text field still deletes text
    // instead of removing a sale line.
    shortcut(QKeySequence::Delete, m_linesTable, [this] {
        if (m_linesTable->currentIndex().isValid())
            removeLine(m_linesTable->currentIndex().row());
    });

    setInitialFocus(m_customerPicker->field()->lineEdit());
    // Fills the fields from the fresh state. m_restored has to be still false here, so that a
    // change reported before the first refresh() cannot write this empty bill over the stored
    // draft.
    showState();
    finishSetup();
}

NewSaleView::~NewSaleView()
{
    // Closing the program writes what the half-second wait still held.
    if (m_draftWritePending)
        writeDraft();
    // The table and its model are children of this view and are destroyed later, by the base
    // class. Detaching them first means the table does not have to deal with a model that goes
    // away under it.
    m_linesTable->setModel(nullptr);
    // These dialogs were made on the window, not on this view, so they would not go with it. The
    // line dialog also holds a reference to m_cuttingTypes, a member here, and so has to be
    // deleted before the members are.
    delete m_lineDialog;
    delete m_customerDialog;
    delete m_buyerDialog;
}

void NewSaleView::buildCustomerCard(Card *card)
{
    // The chosen customer's tag, with the × that clears it.
    m_customerTag->setObjectName(QStringLiteral("panelBox"));
    auto *clear = new QToolButton;
    clear->setText(QStringLiteral("×"));
    clear->setAutoRaise(true);
    Localisation::instance().bind(clear, "accessibleName", QStringLiteral("clearCustomer"),
                                  QStringLiteral("Clear customer"));
    auto *tag = new QHBoxLayout(m_customerTag);
    const Theme &theme = ThemeManager::instance().theme();
    tag->setContentsMargins(theme.px(0.75), theme.px(0.25), theme.px(0.25), theme.px(0.25));
    tag->addWidget(m_customerTagLabel, 1);
    tag->addWidget(clear);
    // A QLabel otherwise guesses the format, and a customer name that looks like markup would be
    // rendered instead of shown as it was entered.
    m_customerTagLabel->setTextFormat(Qt::PlainText);

    auto *date = new QVBoxLayout;
    date->setContentsMargins(0, 0, 0, 0);
    date->setSpacing(0);
    date->addWidget(m_dateLabel);
    date->addWidget(m_date);
    // The buddy is the inner line edit because that is the widget that takes the typing. A
    // mnemonic on the label then puts the cursor straight into the date.
    m_dateLabel->setBuddy(m_date->lineEdit());
    m_dateLabel->setIndent(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_reference, 1);
    row->addLayout(date, 1);

    auto *layout = new QVBoxLayout(card->body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_customerPicker);
    layout->addWidget(m_customerTag);
    layout->addLayout(row);
    layout->addWidget(m_delivery);

    connect(clear, &QToolButton::clicked, this, &NewSaleView::clearCustomer);
    connect(m_customerPicker, &CustomerPicker::textEdited, this, [this](const QString &text) {
        // Only the search text is kept. Typing does not touch customerId, so a customer already
        // chosen stays on the bill until another one is picked or the tag's × is used.
        m_state.customerSearch = text;
        stateChanged();
    });
    connect(m_customerPicker, &CustomerPicker::walkInChosen, this, &NewSaleView::chooseWalkIn);
    connect(m_customerPicker, &CustomerPicker::customerChosen, this, &NewSaleView::chooseCustomer);
    connect(m_customerPicker, &CustomerPicker::addNewRequested, this,
            [this](const QString &typed) { customerDialog()->openWithName(typed); });
    connect(m_reference, &LabelledInput::textChanged, this, [this](const QString &text) {
        if (m_showing)
            return;
        m_state.reference = text;
        stateChanged();
    });
    connect(m_delivery, &DeliverySection::deliveryChanged, this, [this] {
        if (m_showing)
            return;
        m_state.delivery = m_delivery->delivery();
        stateChanged();
    });
    connect(m_date, &DateField::dateChanged, this, [this](const QDate &day) {
        // A date that is cleared or half typed leaves the last valid one in the state, so saleDate
        // is not replaced by an empty text.
        if (m_showing || !day.isValid())
            return;
        m_state.saleDate = day.toString(Qt::ISODate);
        stateChanged();
    });
}

void NewSaleView::buildSummaryCard(Card *card)
{
    NumberEntry::allow(m_discount->lineEdit(), 2);
    NumberEntry::allow(m_paid->lineEdit(), 2);
    m_discount->setObjectName(QStringLiteral("discountInput"));
    m_paid->setObjectName(QStringLiteral("paidInput"));
    m_gst->setNoneRowShown(false);
    m_method->setNoneRowShown(false);
    m_noGstNote->setWordWrap(true);
    m_credit->hide();
    m_gstLabel->setBuddy(m_gst);
    m_gstLabel->setIndent(0);
    m_methodLabel->setIndent(0);
    m_methodLabel->setBuddy(m_method);

    auto *figures = new QGridLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    // Puts a caption and its right-aligned value in the next free row of the grid. rowCount() is
    // read before the first addWidget() and kept, since adding the caption already makes the grid
    // grow.
    const auto figure = [figures](QLabel *caption, QLabel *value) {
        const int row = figures->rowCount();
        figures->addWidget(caption, row, 0);
        figures->addWidget(value, row, 1, Qt::AlignRight);
    };
    auto *layout = new QVBoxLayout(card->body());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *subtotal = new QHBoxLayout;
    subtotal->addWidget(m_subtotalCaption);
    subtotal->addStretch(1);
    subtotal->addWidget(m_subtotal);
    layout->addLayout(subtotal);
    layout->addWidget(m_discount);
    figure(m_taxableCaption, m_taxable);
    layout->addLayout(figures);
    layout->addWidget(m_gstLabel);
    layout->addWidget(m_gst);
    auto *gst = new QHBoxLayout;
    gst->addWidget(m_gstCaption);
    gst->addStretch(1);
    gst->addWidget(m_gstAmount);
    layout->addLayout(gst);
    // The note and the tax heads share this place: showTotals() shows the note at a rate of 0 and
    // the heads above 0, so one of the two is visible at a time.
    layout->addWidget(m_noGstNote);
    m_taxHeads->setWordWrap(true);
    layout->addWidget(m_taxHeads);
    auto *roundOff = new QHBoxLayout;
    roundOff->addWidget(m_roundOffCaption);
    roundOff->addStretch(1);
    roundOff->addWidget(m_roundOff);
    layout->addLayout(roundOff);
    auto *total = new QHBoxLayout;
    total->addWidget(m_totalCaption, 0, Qt::AlignVCenter);
    total->addStretch(1);
    total->addWidget(m_total);
    layout->addLayout(total);
    layout->addWidget(m_methodLabel);
    layout->addWidget(m_method);
    layout->addWidget(m_credit);
    layout->addWidget(m_paid);
    auto *balance = new QHBoxLayout;
    balance->addWidget(m_balanceCaption);
    balance->addStretch(1);
    balance->addWidget(m_balance);
    layout->addLayout(balance);
    layout->addWidget(m_complete);

    connect(m_discount, &LabelledInput::textChanged, this, [this](const QString &text) {
        // Refused text is not stored. The state and the totals keep the last accepted discount
        // while the field still shows what was typed. The amount paid below follows the same rule.
        if (m_showing || NumberEntry::reading(m_discount->lineEdit()).isRefused())
            return;
        m_state.discount = NumberEntry::value(text);
        stateChanged();
    });
    connect(m_gst, &QComboBox::currentIndexChanged, this, [this] {
        if (m_showing)
            return;
        m_state.gstRateId = m_gst->value();
        stateChanged();
    });
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The combo box reports -1 when it has no current row, so the index is checked before it
        // is used. Rows and m_methodCodes run in parallel because showMethods() fills both in one
        // loop.
        if (m_showing || index < 0 || index >= m_methodCodes.size())
            return;
        setPaymentMethod(m_methodCodes.at(index));
    });
    connect(m_paid, &LabelledInput::textChanged, this, [this](const QString &text) {
        if (m_showing || NumberEntry::reading(m_paid->lineEdit()).isRefused())
            return;
        m_state.paid = NumberEntry::value(text);
        stateChanged();
    });
}

// Reads the catalogue if it changed since the last read. It is reached from the delayed timer and
// from lineDialog(), whichever comes first. An already open line dialog is given the new list too,
// since otherwise it would go on offering the old products.
void NewSaleView::loadProductsIfStale()
{
    // Stopped even when nothing is stale: a direct call has done, or is about to do, the work the
    // timer was waiting for.
    m_productLoad.stop();
    if (!m_productsStale)
        return;
    m_products.loadProducts();
    m_productsStale = false;
    if (m_lineDialog)
        m_lineDialog->setProducts(m_products.products());
}

// Makes the dialog on first use and brings it up to date on each call. Anything that opens it
// should come through here, because the lines, the offered methods and the payment are handed over
// below and not when it is built.
LineEntryDialog *NewSaleView::lineDialog()
{
    loadProductsIfStale();
    if (!m_lineDialog) {
        m_lineDialog = new LineEntryDialog(LineEntryDialog::Variant::Sale, m_cuttingTypes, window());
        connect(m_lineDialog, &LineEntryDialog::lineAdded, this, &NewSaleView::addLine);
        connect(m_lineDialog, &LineEntryDialog::paymentChanged, this, [this](const QString &code, double paid) {
            // A changed method goes through setPaymentMethod(), which works out the paid amount
            // itself when credit is chosen. Only with the same method is the amount from the
            // dialog taken as typed.
            if (code != m_state.paymentMethod) {
                setPaymentMethod(code);
                return;
            }
            m_state.paid = paid;
            // showState() puts the amount into this screen's own field. stateChanged() then sends
            // it back to the dialog, which does not answer with another paymentChanged(), so the
            // two do not call each other in a loop.
            showState();
            stateChanged();
        });
        connect(m_lineDialog, &LineEntryDialog::completeSaleRequested, this, &NewSaleView::completeSale);
        m_lineDialog->setProducts(m_products.products());
    }
    m_lineDialog->setExistingLines(m_state.lines);
    // Credit is offered under the same condition as in showMethods(), so the dialog and this
    // screen list it together. The options go first, so that the method set next is already among
    // those offered.
    m_lineDialog->setPaymentOptions(availableCredit() > 0);
    m_lineDialog->setPayment(m_state.paymentMethod, m_state.paid);
    return m_lineDialog;
}

InvoicePreview *NewSaleView::preview() const
{
    return m_preview;
}

QuickCustomerDialog *NewSaleView::customerDialog()
{
    if (!m_customerDialog) {
        m_customerDialog = new QuickCustomerDialog(m_customers, window());
        // The signal carries the name and not the id, so the id is looked up by an exact match in
        // the reloaded list. If no name matches, the bill keeps the customer it had.
        connect(m_customerDialog, &QuickCustomerDialog::created, this, [this](const QString &name) {
            // The store reloaded its list; the new customer is the one of that name.
            m_customerPicker->setCustomers(m_customers.customers());
            for (const Customer &customer : m_customers.customers()) {
                if (customer.name == name) {
                    chooseCustomer(customer.id);
                    break;
                }
            }
        });
    }
    return m_customerDialog;
}

// Reloads the stores and shows the result. They have to be loaded before the block below, because
// the starting GST rate is worked out from the rates and the company settings, and a restored
// customer is looked up in the customer list.
void NewSaleView::refresh()
{
    // The catalogue is read when the line dialog first needs it, or shortly after the screen shows:
    // twenty thousand products would otherwise hold up the screen's first paint.
    if (m_productsStale)
        m_productLoad.start();
    m_customers.loadCustomers();
    m_sales.loadSales();
    m_gstRates.loadGSTRates();
    m_settings.loadSettings();
    m_cuttingTypes.loadCuttingTypes();
    m_customerPicker->setCustomers(m_customers.customers());
    // Runs on the first refresh only. Later ones, after a change elsewhere in the program, keep
    // the bill being entered and its chosen rate, and only show the newly loaded data around it.
    if (!m_restored) {
        // A draft keeps its own rate; a fresh bill starts at the shop's usual one.
        m_state.gstRateId = startingGstRate();
        restoreDraftOnce();
    }
    showState();
    showRecentSales();
}

void NewSaleView::restoreDraftOnce()
{
    // Set before the attempt, so it counts as done whether or not a draft is found. From here on
    // stateChanged() may write drafts.
    m_restored = true;
    if (const std::optional<NewSaleState> restored = InvoiceDraft::restore(m_context.persistentStore, m_state)) {
        m_state = *restored;
        // showState() does not fill the line table, so the restored lines need this call of their
        // own.
        showLines();
        m_restoredNotice->show();
    }
}

// Picks the rate for a new bill from the loaded rates, whether the shop is registered, and the
// rate last used. A GSTIN that is missing or only blanks counts as not registered, as do settings
// that could not be read, which become an empty map here.
qint64 NewSaleView::startingGstRate() const
{
    const QVariantMap shop = m_settings.companySettings().value_or(QVariantMap());
    const bool registered = !shop.value(QStringLiteral("gstin")).toString().trimmed().isEmpty();
    return GstRateChoice::startingRate(m_gstRates.gstRates(), registered,
                                       GstRateChoice::lastUsed(m_context.persistentStore));
}

// Today's UTC date as yyyy-MM-dd, the same form in which the date field stores its day in saleDate
// and showState() reads it back.
QString NewSaleView::todayUtc() const
{
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
}

// Looks the customer up in the loaded list at each call, so a reloaded balance or address is seen
// at once. The result is empty when none is chosen, and also when the chosen id is no longer in
// the list. Credit is then 0 and the name tag is hidden, unless the bill is a walk-in.
std::optional<Customer> NewSaleView::chosenCustomer() const
{
    if (!m_state.customerId)
        return std::nullopt;
    for (const Customer &customer : m_customers.customers()) {
        if (customer.id == *m_state.customerId)
            return customer;
    }
    return std::nullopt;
}

double NewSaleView::availableCredit() const
{
    const std::optional<Customer> customer = chosenCustomer();
    return customer ? SalePayment::creditOf(customer->balance) : 0.0;
}

// Searches the inactive rates too, although the box offers only active ones, so a bill that
// already carries such a rate keeps its percentage. An id that is not found gives 0, which means
// no GST.
double NewSaleView::gstPercent() const
{
    for (const GstRate &rate : m_gstRates.gstRates()) {
        if (rate.id == m_state.gstRateId)
            return rate.rate;
    }
    return 0;
}

// Works the figures out from m_state each time. Nothing is cached, so callers get the right totals
// straight after changing the state, but figures they hold go stale with the next change.
InvoiceTotals NewSaleView::totals() const
{
    return LinePricing::invoiceTotals(SaleBill::figures(m_state.lines, m_state.customerId, m_state.discount,
                                                        gstPercent(), roundsToRupee(), m_state.buyer, m_state.delivery),
                                      m_state.paid);
}

bool NewSaleView::roundsToRupee() const
{
    // As the settings screen last kept it.
    return SettingsStore(m_context.persistentStore).displaySettings().roundTotalToRupee;
}

// Every user edit ends here after it has changed m_state. It adjusts an amount paid from credit,
// shows the totals, passes the payment to the line dialog and keeps the draft. The credit step
// comes first because the later ones show and save the amount it sets.
void NewSaleView::stateChanged()
{
    if (m_showing)
        return;
    // Paid from credit follows the total: the credit covers the bill up to what it holds.
    if (m_state.paymentMethod == PaymentMethod::advance) {
        // With a total of 1,000 and a credit of 600, the paid amount becomes 600 and 400 stays
        // open; with a credit of 1,500 it becomes 1,000. It is redone at each change, because a
        // new line or discount moves the total.
        const double paid = SalePayment::paidFromCredit(totals().total, availableCredit());
        // Compared through Money rather than with ==, so that a tiny floating point difference
        // does not refill the whole form.
        if (!Money::isSettled(paid - m_state.paid)) {
            m_state.paid = paid;
            showState();
        }
    }
    showTotals();
    if (m_lineDialog)
        m_lineDialog->setPayment(m_state.paymentMethod, m_state.paid);
    // Until the first refresh() has looked for a draft, nothing is saved, since a write now would
    // replace the stored draft before it could be restored.
    if (!m_restored)
        return;
    // The first change is written at once and starts the wait; those within it only set the flag.
    // Changes at 0, 100 and 300 ms give two writes, at 0 and at 500 ms, and the second holds the
    // state as it then is.
    if (m_draftWrite.isActive())
        m_draftWritePending = true;
    else
        writeDraft();
    if (m_state.worthKeeping()) {
        m_draftSaved->show();
        m_draftSavedTimer.start();
    }
}

void NewSaleView::writeDraft()
{
    // In the interface's own file, so that a restart or a crash loses at most half a second of the bill.
    m_draftWritePending = false;
    InvoiceDraft::save(m_context.persistentStore, m_state, QDateTime::currentDateTimeUtc());
    // Started after each write, so the next change finds the timer active and waits its turn.
    m_draftWrite.start();
}

void NewSaleView::dropDraft()
{
    // The timer and the flag are reset before the stored draft is cleared. A write still held back
    // would otherwise put the finished or discarded bill into the store again.
    m_draftWrite.stop();
    m_draftWritePending = false;
    InvoiceDraft::clear(m_context.persistentStore);
}

// Copies m_state into the fields, while m_showing keeps their signals from being taken as edits.
// The old value of the flag is put back at the end instead of false, so a call made while it is
// already set does not lift the guard early.
void NewSaleView::showState()
{
    const bool was = m_showing;
    m_showing = true;
    // Text is set only where it differs. Setting it moves the cursor, and this method can run
    // while someone is typing, for instance when a paid amount follows the total.
    if (m_customerPicker->text() != m_state.customerSearch)
        m_customerPicker->setText(m_state.customerSearch);
    if (m_reference->text() != m_state.reference)
        m_reference->setText(m_state.reference);
    const QDate day = QDate::fromString(m_state.saleDate, Qt::ISODate);
    if (m_date->date() != day)
        m_date->setDate(day);
    if (m_notes->text() != m_state.notes)
        m_notes->setText(m_state.notes);
    // The address is compared without its outer blanks, so a space just typed at its end does not
    // cause the section to be filled again under the cursor.
    if (m_delivery->delivery().address != m_state.delivery.address.trimmed()
        || m_delivery->delivery().stateCode != m_state.delivery.stateCode) {
        m_delivery->setDelivery(m_state.delivery);
        if (m_state.delivery.address.isEmpty() && m_state.delivery.stateCode.isEmpty())
            m_delivery->setOpen(false);
    }
    NumberEntry::showValue(m_discount->lineEdit(), m_state.discount);
    QList<SearchableSelect::Option> rates;
    for (const GstRate &rate : m_gstRates.gstRates()) {
        if (rate.active)
            rates.append({rate.id, QStringLiteral("%1 (%2%)").arg(rate.name, NumberText::plain(rate.rate))});
    }
    m_gst->setOptions(rates);
    m_gst->setValue(m_state.gstRateId);
    // Has to come before showTotals(): it may change the payment method in the state, and the
    // totals decide by that method whether to show the credit line.
    showMethods();
    NumberEntry::showValue(m_paid->lineEdit(), m_state.paid);
    showCustomer();
    showTotals();
    m_showing = was;
}

void NewSaleView::showCustomer()
{
    const std::optional<Customer> customer = chosenCustomer();
    if (customer)
        m_customerTagLabel->setText(customer->name);
    else
        m_customerTagLabel->setText(t(QStringLiteral("walkInCustomer"), QStringLiteral("Walk-in Customer")));
    m_customerTag->setVisible(customer.has_value() || m_state.walkIn);
}

// Rebuilds the list of methods, since credit is offered only while the chosen customer holds some.
// Each option's value is its position counted from 1, which leaves 0 free to mean not found.
void NewSaleView::showMethods()
{
    const bool advance = availableCredit() > 0;
    const QList<PaymentMethodOption> methods =
        SalePayment::methods(advance, t(QStringLiteral("advanceCredit"), QStringLiteral("Advance (Credit)")));
    QList<SearchableSelect::Option> options;
    m_methodCodes.clear();
    for (const PaymentMethodOption &method : methods) {
        m_methodCodes.append(method.code);
        options.append({qint64(m_methodCodes.size()), method.label});
    }
    const bool was = m_showing;
    m_showing = true;
    m_method->setOptions(options);
    // indexOf() gives -1 for a missing code, so the sum is 0. The third code in the list gives 2 +
    // 1 = 3, the value it was appended with above.
    qint64 chosen = m_methodCodes.indexOf(m_state.paymentMethod) + 1;
    if (chosen == 0) {
        // A method no longer offered (credit with no customer holding any) falls back to cash.
        m_state.paymentMethod = PaymentMethod::cash;
        // Value 1 is the first method in the list, so cash has to come first in
        // SalePayment::methods() for the box and the state to agree.
        chosen = 1;
    }
    m_method->setValue(chosen);
    m_showing = was;
}

// Shows one set of figures throughout, so the subtotal, tax, total and balance on the screen
// belong together. It reads the state and does not change it, and it also switches the widgets
// that depend on whether the bill has lines or content.
void NewSaleView::showTotals()
{
    const InvoiceTotals figures = totals();
    const double percent = gstPercent();
    m_subtotal->setText(Formatting::formatCurrency(figures.subtotal));
    m_taxable->setText(Formatting::formatCurrency(figures.shownTaxable()));
    QString gstCaption = t(QStringLiteral("gstAmount"), QStringLiteral("GST Amount"));
    if (percent > 0)
        gstCaption += QStringLiteral(" (%1%)").arg(NumberText::plain(percent));
    m_gstCaption->setText(gstCaption);
    m_gstAmount->setText(Formatting::formatCurrency(figures.gstAmount));
    WidgetStyles::setStyleName(m_gstAmount, Money::isSettled(figures.gstAmount) ? QStringLiteral("mutedText")
                                                                                 : QStringLiteral("strongText"));
    m_noGstNote->setVisible(percent <= 0);
    m_taxHeads->setText(TaxHeads::text(figures, percent));
    m_taxHeads->setVisible(percent > 0);
    // The total the bill prints, rounded to the rupee, with what the rounding added.
    m_roundOffCaption->setVisible(figures.roundedToRupee);
    m_roundOff->setVisible(figures.roundedToRupee);
    m_roundOff->setText(Formatting::formatCurrency(figures.roundOff));
    m_total->setText(Formatting::formatCurrency(figures.total));
    m_balance->setText(Formatting::formatCurrency(figures.balance));
    // A balance still owed is shown in the negative style. A settled or overpaid bill gets the
    // positive one.
    WidgetStyles::setStyleName(m_balance, Money::isPositive(figures.balance) ? QStringLiteral("negativeText")
                                                                              : QStringLiteral("positiveText"));
    const bool advance = m_state.paymentMethod == PaymentMethod::advance;
    m_credit->setVisible(advance);
    if (advance)
        m_credit->setText(t(QStringLiteral("availableCredit"), QStringLiteral("Available Credit: %1"))
                              .arg(Formatting::formatCurrency(availableCredit())));
    const bool hasLines = !m_state.lines.isEmpty();
    m_linesTable->setVisible(hasLines);
    m_noItems->setVisible(!hasLines);
    // This blocks the button only. Ctrl+Return and the line dialog's request still reach
    // completeSale(), which therefore checks for lines itself.
    m_complete->setEnabled(hasLines);
    m_clearDraft->setVisible(m_state.hasContent());
}

void NewSaleView::showRecentSales()
{
    // takeAt() hands over the layout item but not its widget, so both are deleted. Each row is a
    // single widget, and its labels go with it.
    while (QLayoutItem *item = m_recentList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<Sale> &sales = m_sales.sales();
    if (sales.isEmpty()) {
        QLabel *none = styled("emptyState");
        none->setText(t(QStringLiteral("noSalesYet"), QStringLiteral("No sales yet")));
        none->setAlignment(Qt::AlignCenter);
        m_recentList->addWidget(none);
        return;
    }
    // At most five, in the order the store gives them. With three sales the loop stops at three.
    for (qsizetype i = 0; i < std::min<qsizetype>(5, sales.size()); ++i) {
        const Sale &sale = sales.at(i);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("recentSale"));
        auto *grid = new QGridLayout(row);
        grid->setContentsMargins(0, 0, 0, 0);
        QLabel *number = styled("strongText");
        number->setText(QStringLiteral("#") + sale.invoiceNumber);
        QLabel *status = WidgetStyles::styledLabel(statusStyle(sale.shownStatus()));
        status->setText(StatusBadge::label(sale.shownStatus()));
        QLabel *date = styled("mutedText");
        date->setText(Formatting::screenDate(sale.saleDate));
        QLabel *total = styled("strongText");
        total->setText(Formatting::formatCurrency(sale.total));
        grid->addWidget(number, 0, 0);
        grid->addWidget(status, 0, 1, Qt::AlignRight);
        grid->addWidget(date, 1, 0);
        grid->addWidget(total, 1, 1, Qt::AlignRight);
        m_recentList->addWidget(row);
    }
}

// Makes a stored customer the buyer. The id is set before chosenCustomer() is called, since that
// looks the customer up by it; an id not in the list leaves the search text empty.
void NewSaleView::chooseCustomer(qint64 customerId)
{
    m_customerPicker->hideList();
    // What was taken down belonged to the buyer before.
    m_state.buyer = BillBuyer();
    m_state.customerId = customerId;
    m_state.walkIn = false;
    const std::optional<Customer> customer = chosenCustomer();
    m_state.customerSearch = customer ? customer->name : QString();
    // Credit belongs to one customer, so a bill set to pay from the previous customer's credit
    // must not carry that choice over.
    m_state.paymentMethod = PaymentMethod::cash;
    // First the form, then the change: showState() rebuilds the methods for the new customer's
    // credit, and stateChanged() then works and saves with a method that is really offered.
    showState();
    stateChanged();
}

void NewSaleView::chooseWalkIn()
{
    m_customerPicker->hideList();
    m_state.buyer = BillBuyer();
    m_state.customerId.reset();
    // A bill without customerId is either a chosen walk-in or one with no buyer picked yet. This
    // flag tells them apart and decides whether the tag is shown; completeSale() treats the two
    // alike.
    m_state.walkIn = true;
    m_state.customerSearch = t(QStringLiteral("walkInCustomer"), QStringLiteral("Walk-in Customer"));
    showState();
    stateChanged();
}

void NewSaleView::clearCustomer()
{
    m_customerPicker->hideList();
    m_state.buyer = BillBuyer();
    m_state.customerId.reset();
    m_state.walkIn = false;
    m_state.customerSearch.clear();
    showState();
    stateChanged();
}

// The lines live in m_state, while the table model and the line dialog are given them separately.
// Call this after each change to m_state.lines, or the table shows old rows and the dialog counts
// stock from old lines.
void NewSaleView::showLines()
{
    m_lines->setLines(m_state.lines);
    if (m_lineDialog)
        m_lineDialog->setExistingLines(m_state.lines);
}

void NewSaleView::addLine(const SaleLine &line)
{
    m_state.lines.append(line);
    showLines();
    stateChanged();
}

void NewSaleView::removeLine(int row)
{
    // The row comes from a click or from the table's current index, so it is checked against the
    // state before it is used.
    if (row < 0 || row >= m_state.lines.size())
        return;
    m_state.lines.removeAt(row);
    showLines();
    stateChanged();
}

void NewSaleView::setPaymentMethod(const QString &code)
{
    m_state.paymentMethod = code;
    // Only credit sets the amount. Changing to another method leaves the amount that was there.
    if (code == PaymentMethod::advance)
        m_state.paid = SalePayment::paidFromCredit(totals().total, availableCredit());
    // Needed although stateChanged() follows: that refills the form only when the credit amount
    // moved, and a method chosen in the line dialog would then not appear in this screen's box.
    showState();
    stateChanged();
}

// Checks the bill, stores it, opens the stored invoice and clears the form for the next sale. Each
// false return before the sale is stored leaves the form and the draft in place. The checks that
// need an answer may open a dialog, and a later attempt starts again from the first check.
bool NewSaleView::completeSale()
{
    if (!FieldCheck::allValid(this))
        return false;
    if (m_state.lines.isEmpty()) {
        MessageBoxes::alert(this,
                            t(QStringLiteral("addAtLeastOneItem"), QStringLiteral("Please add at least one item")));
        return false;
    }
    if (!m_state.customerId && !settleWalkInBalance())
        return false;
    if (!buyerDetailsComplete())
        return false;
    // Taken after the checks, because answering "Paid in Full" changes the paid amount and figures
    // from before it would be out of date.
    const InvoiceTotals figures = totals();
    qint64 saleId = 0;
    try {
        SaleInput input = m_state.toSaleInput(figures.gstAmount);
        input.gstRate = gstPercent();
        input.roundToRupee = figures.roundedToRupee;
        saleId = m_sales.createSale(input);
    } catch (const OperationError &) {
        return false; // the store has said why; the form and the draft stay
    }
    // Has to come before resetAfterSale(), which asks for the starting rate and should find the
    // one just used. A refused sale does not get this far and changes no remembered rate.
    GstRateChoice::remember(m_context.persistentStore, m_state.gstRateId);
    // Before the invoice opens: it hands the focus back to where it was when it closes.
    returnToTop();
    // The bill as it was issued and stored: the buyer taken down, the place of supply and the tax
    // heads are the store's, so what opens now is what a reprint shows.
    if (const std::optional<InvoiceData> data =
            StoredInvoice::load(m_sales, saleId, m_settings.companySettings().value_or(QVariantMap()),
                                // As the settings screen last kept them, not as when this screen was built.
                                SettingsStore(m_context.persistentStore).displaySettings())) {
        // Only the latest preview is kept. If the stored invoice cannot be loaded, none opens, but
        // the sale is already stored and the form is still cleared below.
        delete m_preview;
        m_preview = new InvoicePreview(window(), m_context.notifier, *data, true);
        m_preview->keepPrintChoiceIn(m_context.settings);
        m_preview->openPreview();
    }
    dropDraft();
    m_restoredNotice->hide();
    resetAfterSale(true);
    return true;
}

BuyerDetailsDialog *NewSaleView::buyerDialog()
{
    if (!m_buyerDialog) {
        m_buyerDialog = new BuyerDetailsDialog(window());
        connect(m_buyerDialog, &BuyerDetailsDialog::accepted, this, &NewSaleView::buyerDetailsGiven);
    }
    return m_buyerDialog;
}

// True when the bill needs no further buyer details or already has them. Otherwise it opens the
// dialog and returns false, which ends this attempt; accepting the dialog leads through
// buyerDetailsGiven() to a new completeSale().
bool NewSaleView::buyerDetailsComplete()
{
    // Stays empty for a bill without a known customer, so whatever the total calls for has to be
    // typed in.
    BillBuyer record;
    const std::optional<Customer> customer = chosenCustomer();
    if (customer)
        record = BillBuyer{customer->name, customer->phone, customer->address, customer->gstin, customer->stateCode};
    const BuyerDetailsNeeded needed = BuyerDetailsNeeded::of(totals().total, record);
    if (!needed.any() || needed.metBy(m_state.buyer))
        return true;
    buyerDialog()->ask(needed, m_state.buyer, customer.has_value());
    return false;
}

void NewSaleView::buyerDetailsGiven()
{
    m_state.buyer = m_buyerDialog->buyer();
    // Puts the typed details into the draft before the customer record is touched, so they are
    // kept even if that update is refused.
    stateChanged();
    if (m_state.customerId && m_buyerDialog->saveToRecord()) {
        const BuyerDetailsNeeded &needed = m_buyerDialog->needed();
        FieldChanges changes;
        // Only the fields that were asked for are written, so the rest of the customer's record
        // stays as it is.
        if (needed.address)
            changes.append({QStringLiteral("address"), m_state.buyer.address});
        if (needed.state)
            changes.append({QStringLiteral("state_code"), m_state.buyer.stateCode});
        try {
            m_customers.updateCustomer(*m_state.customerId, changes);
        } catch (const OperationError &) {
            return; // the store has said why; the bill waits with what was typed
        }
        m_customerPicker->setCustomers(m_customers.customers());
    }
    completeSale();
}

bool NewSaleView::settleWalkInBalance()
{
    // Money left unpaid on a walk-in bill is in no customer's account: nobody could ever be asked
    // for it. The bill is paid in full, or it goes to a customer.
    const InvoiceTotals figures = totals();
    if (!Money::isPositive(figures.balance))
        return true;
    const int answer = MessageBoxes::choose(
        window(),
        t(QStringLiteral("walkInBalanceQuestion"),
          QStringLiteral("%1 of this walk-in bill is unpaid, and a walk-in bill has no account to collect it "
                         "from later. Whose bill is it?"))
            .arg(Formatting::formatCurrency(figures.balance)),
        {t(QStringLiteral("chooseCustomer"), QStringLiteral("Choose Customer")),
         t(QStringLiteral("addNewCustomer"), QStringLiteral("Add New Customer")),
         t(QStringLiteral("takeFullPayment"), QStringLiteral("Paid in Full")),
         t(QStringLiteral("cancel"), QStringLiteral("Cancel"))});
    // The answer is the position of the button in the list above, so the cases have to follow that
    // order. Anything else, such as Cancel, stops the sale and leaves the bill unchanged.
    switch (answer) {
    case 0:
        clearCustomer();
        m_customerPicker->field()->lineEdit()->setFocus(Qt::OtherFocusReason);
        m_customerPicker->showList();
        return false;
    // Stops this attempt. Once the customer is created it is chosen for the bill, and the sale has
    // to be completed again by the user.
    case 1: customerDialog()->openWithName(QString()); return false;
    case 2:
        // The total and not the balance is stored, because paid is the whole amount received. With
        // 1,000 due and 400 entered, it becomes 1,000 and nothing is left open.
        m_state.paid = figures.total;
        showState();
        stateChanged();
        return true;
    default: return false;
    }
}

void NewSaleView::returnToTop()
{
    // The next bill starts where the last one did: at the top, in the customer field.
    for (QWidget *holder = parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(holder))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    }
    m_customerPicker->field()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void NewSaleView::clearDraft()
{
    // The stored draft goes first, then the form. resetAfterSale() does not call stateChanged(),
    // so the emptied bill is not saved as a new draft.
    dropDraft();
    m_restoredNotice->hide();
    resetAfterSale(false);
}

// Starts a fresh bill. After a sale the payment method is kept for the next one. If that was
// credit, showState() turns it into cash, since the new bill has no customer who could hold any.
void NewSaleView::resetAfterSale(bool keepMethod)
{
    const QString method = keepMethod ? m_state.paymentMethod : PaymentMethod::cash;
    m_state = NewSaleState::fresh(todayUtc());
    m_state.paymentMethod = method;
    m_state.gstRateId = startingGstRate();
    showLines();
    showState();
    m_draftSaved->hide();
}

void NewSaleView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("newSale"), QStringLiteral("New Sale")));
    m_header->setSubtitle(t(QStringLiteral("createSaleTransaction"), QStringLiteral("Create a new sale transaction")));
    m_draftSaved->setText(t(QStringLiteral("draftAutoSaved"), QStringLiteral("Draft auto-saved")));
    m_clearDraft->setText(t(QStringLiteral("clearDraft"), QStringLiteral("Clear Draft")));
    m_restoredText->setText(
        t(QStringLiteral("draftRestored"), QStringLiteral("Draft restored. Your previous data has been loaded.")));
    m_customerCard->setTitle(t(QStringLiteral("customer"), QStringLiteral("Customer")));
    m_customerPicker->setPlaceholderText(
        t(QStringLiteral("searchCustomerByNameOrPhone"), QStringLiteral("Search customer by name or phone...")));
    m_customerPicker->retranslate();
    m_reference->setLabel(t(QStringLiteral("referredBy"), QStringLiteral("Referred By")));
    m_reference->setPlaceholderText(t(QStringLiteral("referencePersonName"), QStringLiteral("Enter referrer's name...")));
    m_dateLabel->setText(t(QStringLiteral("saleDate"), QStringLiteral("Date")));
    m_itemsCard->setTitle(t(QStringLiteral("saleItems"), QStringLiteral("Sale Items")));
    m_addProduct->setText(t(QStringLiteral("addProduct"), QStringLiteral("Add Product")));
    m_addProduct->setToolTip(QStringLiteral("F2"));
    m_noItems->setText(
        t(QStringLiteral("noItemsAdded"), QStringLiteral("No items added yet. Click \"Add Product\" to start.")));
    m_notesCard->setTitle(t(QStringLiteral("notes"), QStringLiteral("Notes")));
    m_notes->setPlaceholderText(t(QStringLiteral("addNotesForSale"), QStringLiteral("Add any notes for this sale...")));
    m_summaryCard->setTitle(t(QStringLiteral("saleSummary"), QStringLiteral("Sale Summary")));
    m_subtotalCaption->setText(t(QStringLiteral("subtotal"), QStringLiteral("Subtotal")));
    m_discount->setLabel(t(QStringLiteral("discount"), QStringLiteral("Discount")));
    m_discount->setPlaceholderText(QStringLiteral("0"));
    m_taxableCaption->setText(t(QStringLiteral("taxableValue"), QStringLiteral("Taxable value")));
    m_gstLabel->setText(t(QStringLiteral("gstRate"), QStringLiteral("GST Rate")));
    m_noGstNote->setText(
        t(QStringLiteral("noGstOnBill"), QStringLiteral("No GST on this bill — totals match taxable value.")));
    m_roundOffCaption->setText(t(QStringLiteral("roundOff"), QStringLiteral("Round off")));
    m_totalCaption->setText(t(QStringLiteral("total"), QStringLiteral("Total")));
    m_methodLabel->setText(t(QStringLiteral("paymentMethod"), QStringLiteral("Payment Method")));
    m_paid->setLabel(t(QStringLiteral("amountPaid"), QStringLiteral("Amount Paid")));
    m_paid->setPlaceholderText(QStringLiteral("0"));
    m_balanceCaption->setText(t(QStringLiteral("balance"), QStringLiteral("Balance")));
    m_complete->setText(t(QStringLiteral("completeSale"), QStringLiteral("Complete Sale")));
    m_complete->setToolTip(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText));
    m_recentCard->setTitle(t(QStringLiteral("recentSales"), QStringLiteral("Recent Sales")));
    // Some texts are made up while showing: the walk-in tag, the method names, the GST caption and
    // the credit line. Both calls are needed to bring these and the recent sales into the new
    // language.
    showState();
    showRecentSales();
}

void NewSaleView::resizeEvent(QResizeEvent *event)
{
    DataView::resizeEvent(event);
    placeColumns();
}

void NewSaleView::placeColumns()
{
    // Side by side while the line table keeps room for its figures; under one another on a narrow
    // window or with large text.
    const Theme &theme = ThemeManager::instance().theme();
    const QBoxLayout::Direction direction =
        width() < theme.px(60) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Set only when it really changes. This runs at each resize, and turning the layout makes it
    // arrange everything again.
    if (m_columns->direction() != direction)
        m_columns->setDirection(direction);
}

void NewSaleView::applyTheme(const Theme &theme)
{
    // A theme change can alter what theme.px() gives, so the limit for side by side columns, the
    // row height and the column widths are worked out again even though the window kept its size.
    placeColumns();
    m_linesTable->setRowHeight(TwoLineDelegate::rowHeight(font(), theme));
    m_linesTable->fitColumns();
}
