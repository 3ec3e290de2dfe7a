// The invoices screen.
#include "sales/ui/InvoicesView.h"

#include "app/Clock.h"
#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/DateField.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RecordTableModel.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/TwoLineDelegate.h"
#include "app/ui/ViewHeader.h"
#include "app/ui/WidgetStyles.h"
#include "customers/ui/PaymentDialog.h"
#include "documents/Formatting.h"
#include "documents/StoredInvoice.h"
#include "documents/ui/InvoicePreview.h"
#include "main/OperationError.h"
#include "sales/InvoiceSeries.h"
#include "sales/SalesVocabulary.h"
#include "sales/ui/DocumentSummaryDialog.h"
#include "sales/ui/InvoiceCancelDialog.h"
#include "sales/ui/InvoiceDeleteDialog.h"
#include "sales/ui/InvoiceEditorDialog.h"
#include "sales/ui/StatusBadge.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <array>

namespace {

// Used for the Total column in the constructor's column list; columns that name no alignment keep
// the model's own.
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// The customer-type choices, in the order offered.
constexpr std::array typeValues{1, 2, 3};

// Any number other than 2 or 3 means every customer, so an unexpected box value widens the list
// instead of emptying it. Paired with valueOf(): registered becomes 2 and 2 becomes registered
// again. A new choice has to be added to both functions, to typeValues and to the options in
// retranslate().
QString typeOf(qint64 value)
{
    return value == 2 ? CustomerType::registered : value == 3 ? CustomerType::walkIn : CustomerType::all;
}

qint64 valueOf(const QString &type)
{
    return type == CustomerType::registered ? 2 : type == CustomerType::walkIn ? 3 : 1;
}

// The sort key behind a heading; empty for the headings that do not sort.
QString sortKeyOf(int column)
{
    switch (column) {
    case InvoicesView::InvoiceNo: return RegisterSort::invoiceNumber;
    case InvoicesView::Date: return RegisterSort::saleDate;
    case InvoicesView::CustomerName: return RegisterSort::customer;
    case InvoicesView::Total: return RegisterSort::total;
    case InvoicesView::Status: return RegisterSort::status;
    // Reference, Reminder and Actions end here. sortByColumn() takes the empty key as "do not
    // sort" and only puts the arrow back.
    default: return {};
    }
}

// The one place that ties an action to its key. The tooltips and the shortcuts both ask here, so a
// key changed here changes in both; only the keypad's Enter, the search key and the two reminder
// keys are kept elsewhere.
QKeySequence keyOf(InvoicesView::RowAction action)
{
    switch (action) {
    case InvoicesView::ViewAction: return QKeySequence(Qt::Key_Return);
    case InvoicesView::EditAction: return QKeySequence(Qt::CTRL | Qt::Key_E);
    case InvoicesView::PrintAction: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case InvoicesView::DownloadAction: return QKeySequence(Qt::CTRL | Qt::Key_D);
    case InvoicesView::CollectAction: return QKeySequence(Qt::Key_F6);
    // One key for both: it deletes what may be deleted and cancels the rest.
    case InvoicesView::DeleteAction:
    case InvoicesView::CancelAction: return QKeySequence(QKeySequence::Delete);
    }
    return {};
}

// Builds tooltip text such as "Edit Invoice (Ctrl+E)". NativeText spells the key the way the
// platform does, so on macOS the same key appears with its symbols.
QString withKey(const QString &text, const QKeySequence &key)
{
    return text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

// Shared by the reminder tooltips and the shortcuts. They differ only by Shift: without it the
// calendar opens, with it the date is cleared at once.
const QKeySequence setReminderKey(Qt::CTRL | Qt::Key_R);
const QKeySequence clearReminderKey(Qt::CTRL | Qt::SHIFT | Qt::Key_R);

// The status column: the payment status on its coloured badge.
class StatusDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Painting happens in two layers: the style draws the cell itself, with its selection and
        // hover look, and the badge goes on top. A copy is needed because the option arrives const
        // and its text has to be changed.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The status code, which the badge colours and words.
        const QString status = index.data(RecordSortRole).toString();
        // initStyleOption() has just filled in the status label. Left in place, it would be drawn
        // by the style underneath the badge, which writes the same words.
        cell.text.clear();
        const QWidget *widget = option.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const Theme &theme = ThemeManager::instance().theme();
        const int padding = theme.px(0.5);
        StatusBadge::paint(painter, option.rect.adjusted(padding, 0, -padding, 0), status, option.font, theme);
    }
};

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// calendar takes the popup as its parent, so m_reminderPopup has to stay declared before
// m_reminderCalendar. The stores are members of this view, and the dialogs made later are handed
// references to them.
InvoicesView::InvoicesView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Sales | DataKind::Customers | DataKind::Payments | DataKind::Reminders | DataKind::Returns,
               parent),
      m_context(context),
      m_sales(context.notifier),
      m_customers(context.notifier),
      m_payments(context.notifier),
      m_products(context.notifier),
      m_gstRates(context.notifier),
      m_cuttingTypes(context.notifier),
      m_settings(context.persistentStore),
      m_header(new ViewHeader),
      m_summaryButton(new Button(QString(), Button::Variant::Secondary, Button::Size::Medium)),
      m_search(new LabelledInput),
      m_type(new ChoiceBox),
      m_dateCaption(WidgetStyles::styledLabel(QStringLiteral("inputLabel"))),
      m_date(new DateField),
      m_clearDate(new Button(QString(), Button::Variant::Secondary, Button::Size::Small)),
      m_table(new RecordTable),
      m_empty(new QLabel),
      m_showing(WidgetStyles::styledLabel(QStringLiteral("mutedText"))),
      m_totalValue(WidgetStyles::styledLabel(QStringLiteral("strongText"))),
      m_reminderPopup(new QFrame(this, Qt::Popup)),
      m_reminderCalendar(new QCalendarWidget(m_reminderPopup))
{
    setObjectName(QStringLiteral("invoicesView"));
    m_register.setParent(this);
    m_summaryButton->setObjectName(QStringLiteral("documentSummaryButton"));
    m_header->addAction(m_summaryButton);
    // The dialog is only built on the first click, through summaryDialog(); later clicks reuse it
    // and start again on the current month.
    connect(m_summaryButton, &QPushButton::clicked, this, [this] { summaryDialog()->openOnThisMonth(); });
    m_search->setObjectName(QStringLiteral("invoiceSearch"));
    m_search->lineEdit()->setClearButtonEnabled(true);
    m_type->setObjectName(QStringLiteral("choiceBox"));
    m_type->setNoneRowShown(false);
    Localisation::instance().bind(m_type, "accessibleName", QStringLiteral("customerType"),
                                  QStringLiteral("Customer type"));
    m_type->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Nothing is filtered by date at the start. setDateFilter() shows the button once a valid date
    // is set and hides it again when the filter is lifted.
    m_clearDate->hide();

    // The entries must stay in the order of the column enum, because delegates, widths, sorting
    // and hiding all address columns by those enum values. Status carries two values: the
    // translated label for display, and the raw code that StatusDelegate reads through
    // RecordSortRole. Reminder is left blank where a reminder is possible, since its delegate
    // supplies the text, and shows "-" for paid or cancelled invoices.
    QList<RecordTableModel<Sale>::Column> columns{
        {QStringLiteral("invoiceNo"), QStringLiteral("Invoice No"),
         [](const Sale &s) { return QVariant(s.invoiceNumber); }},
        {QStringLiteral("date"), QStringLiteral("Date"),
         [](const Sale &s) { return QVariant(Formatting::screenDate(s.saleDate)); }},
        {QStringLiteral("customer"), QStringLiteral("Customer"),
         [this](const Sale &s) { return QVariant(m_register.customerNameOf(s)); }},
        {QStringLiteral("reference"), QStringLiteral("Reference"),
         [](const Sale &s) { return QVariant(s.reference.isEmpty() ? QStringLiteral("-") : s.reference); }},
        {QStringLiteral("total"), QStringLiteral("Total"),
         [](const Sale &s) { return QVariant(Formatting::formatCurrency(s.total)); }, right},
        {QStringLiteral("status"), QStringLiteral("Status"),
         [](const Sale &s) { return QVariant(StatusBadge::label(s.shownStatus())); }, Qt::AlignLeft | Qt::AlignVCenter,
         [](const Sale &s) { return QVariant(s.shownStatus()); }},
        {QStringLiteral("reminder"), QStringLiteral("Reminder"),
         [this](const Sale &s) { return QVariant(offersReminder(s) ? QString() : QStringLiteral("-")); }},
        {QStringLiteral("actions"), QStringLiteral("Actions"), [](const Sale &) { return QVariant(); }},
    };
    // Where the date column does not fit, the date goes under the invoice number.
    columns[InvoiceNo].secondLine = [this](const Sale &s) {
        // The flag is read each time the model asks, so folding the date needs no rebuilt columns,
        // only the dataChanged that the column fitter emits.
        return QVariant(m_dateFolded ? Formatting::screenDate(s.saleDate) : QString());
    };
    m_model = new RecordTableModel<Sale>(&m_register, columns, this);

    // Icon buttons, named in their tooltips with their keys.
    const auto action = [](RowAction id, const QString &icon, const QString &key, const QString &english,
                           RowActionsDelegate::Tone tone) {
        // Label and tooltip are functions and not ready strings, so each call translates afresh
        // and follows a change of language. Key, English text and id are captured by value because
        // the lambdas outlive this call.
        return RowActionsDelegate::Action{id, [key, english] { return t(key, english); }, tone,
                                          [key, english, id] { return withKey(t(key, english), keyOf(id)); }, {},
                                          icon};
    };
    using Tone = RowActionsDelegate::Tone;
    m_actions =
        new RowActionsDelegate({action(ViewAction, QStringLiteral("eye"), QStringLiteral("viewInvoice"),
                                       QStringLiteral("View Invoice"), Tone::Primary),
                                action(EditAction, QStringLiteral("edit"), QStringLiteral("editInvoice"),
                                       QStringLiteral("Edit Invoice"), Tone::Primary),
                                action(PrintAction, QStringLiteral("printer"), QStringLiteral("printInvoice"),
                                       QStringLiteral("Print Invoice"), Tone::Primary),
                                action(DownloadAction, QStringLiteral("download"), QStringLiteral("downloadBillPdf"),
                                       QStringLiteral("Download Bill (PDF)"), Tone::Primary),
                                action(CollectAction, QStringLiteral("rupee"), QStringLiteral("collectPayment"),
                                       QStringLiteral("Collect Payment"), Tone::Success),
                                action(DeleteAction, QStringLiteral("trash"), QStringLiteral("deleteInvoice"),
                                       QStringLiteral("Delete Invoice"), Tone::Danger),
                                action(CancelAction, QStringLiteral("ban"), QStringLiteral("cancelInvoice"),
                                       QStringLiteral("Cancel Invoice"), Tone::Danger)},
                               m_table);
    m_actions->setKeepSlots(true);
    m_actions->setOffered([this](int id, const QModelIndex &index) {
        // Delete and Cancel exclude each other for a given invoice: one that may be deleted shows
        // Delete, a live one that may not shows Cancel, and a cancelled one that may not be
        // deleted shows neither. Where the row has no sale, everything but Collect is offered.
        const Sale *sale = saleAt(index.row());
        if (!sale)
            return id != CollectAction;
        switch (id) {
        case EditAction: return !sale->isCancelled();
        case CollectAction: return offersCollect(*sale);
        case DeleteAction: return offersDelete(*sale);
        case CancelAction: return !sale->isCancelled() && !offersDelete(*sale);
        default: return true;
        }
    });

    // The reminder cell: the date, which opens the calendar to change it, and "×" that clears it.
    const auto reminderText = [this](const QModelIndex &index) -> QString {
        // An invalid index stands for no particular invoice. Answering with the widest date means
        // a width measured from it has room for whatever date a row may show.
        if (!index.isValid())
            return Formatting::widestScreenDate(m_table->font());
        const Sale *sale = saleAt(index.row());
        if (sale && !sale->reminderDate.isEmpty())
            return Formatting::screenDate(sale->reminderDate);
        return t(QStringLiteral("setReminder"), QStringLiteral("Set"));
    };
    m_reminders = new RowActionsDelegate(
        {{SetReminderAction, {}, Tone::Primary,
          [] { return withKey(t(QStringLiteral("setPaymentReminder"), QStringLiteral("Set payment reminder")),
                              setReminderKey); },
          reminderText},
         {ClearReminderAction, [] { return QStringLiteral("×"); }, Tone::Danger,
          [] { return withKey(t(QStringLiteral("clearReminder"), QStringLiteral("Clear reminder")), clearReminderKey); }}},
        m_table);
    // Paid and cancelled invoices get neither button. The others can always be given a date, while
    // "×" appears only when there is a date to clear.
    m_reminders->setOffered([this](int id, const QModelIndex &index) {
        const Sale *sale = saleAt(index.row());
        if (!sale || !offersReminder(*sale))
            return false;
        return id == SetReminderAction || !sale->reminderDate.isEmpty();
    });

    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(InvoiceNo, new TwoLineDelegate(RecordSecondLineRole, m_table));
    m_table->setItemDelegateForColumn(Status, new StatusDelegate(m_table));
    m_table->setItemDelegateForColumn(Reminder, m_reminders);
    m_table->setItemDelegateForColumn(Actions, m_actions);
    m_table->setStretchColumn(CustomerName);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    // Runs on each fitting of the table and does more than report widths: it also decides whether
    // the Reference and Date columns are visible and whether rows take two lines. The first list
    // holds widths that are needed in full, the second the columns that share what is left.
    m_table->setColumnFitter([this](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) {
        // Figures, dates, the badge and the actions get the room their text needs; the customer and
        // the reference share the rest. A narrow table (large text, a small window) leaves the
        // reference out, which the invoice itself still shows.
        const Theme &theme = ThemeManager::instance().theme();
        // Two sets of metrics are kept because the cells are measured in the table's font and the
        // headings in its demi-bold form, which is wider.
        const QFontMetrics metrics(m_table->font());
        const QFontMetrics bold([this] {
            QFont font = m_table->font();
            font.setWeight(QFont::DemiBold);
            return font;
        }());
        // The cell's padding on both sides, the style's frame and a little air.
        const int padding = theme.px(1.5) + 10;
        const auto heading = [&bold, padding](const QString &key, const QString &english) {
            return bold.horizontalAdvance(t(key, english)) + padding + bold.height();
        };
        // Each width is the larger of a sample value and the heading, so neither a short heading
        // nor a long translation gets clipped. The samples set the limits: Total has room for
        // seven digits before the decimal point, and a longer amount does not widen the column by
        // itself.
        fixed = {{InvoiceNo, std::max(metrics.horizontalAdvance(QStringLiteral("walking-00000")) + padding,
                                      heading(QStringLiteral("invoiceNo"), QStringLiteral("Invoice No")))},
                 {Date, std::max(metrics.horizontalAdvance(Formatting::widestScreenDate(m_table->font())) + padding,
                                 heading(QStringLiteral("date"), QStringLiteral("Date")))},
                 {Total, std::max(metrics.horizontalAdvance(QStringLiteral("₹00,00,000.00")) + padding,
                                  heading(QStringLiteral("total"), QStringLiteral("Total")))},
                 {Status, std::max(StatusBadge::width(PaymentStatus::partial, m_table->font(), theme) + padding,
                                   heading(QStringLiteral("status"), QStringLiteral("Status")))},
                 {Reminder, std::max(m_reminders->preferredWidth(m_table->font()) + padding,
                                     heading(QStringLiteral("reminder"), QStringLiteral("Reminder")))},
                 {Actions, std::max(m_actions->preferredWidth(m_table->font()) + padding,
                                    heading(QStringLiteral("actions"), QStringLiteral("Actions")))}};
        const auto taken = [&fixed] {
            int sum = 0;
            for (const RecordTable::Width &width : std::as_const(fixed))
                sum += width.pixels;
            return sum;
        };
        // The customer's name comes first. Where it lacks room the reference goes (the invoice itself
        // still shows it), then the date moves under the invoice number.
        const int room = m_table->viewport()->width();
        // Both tests run while the date's width is still counted in taken(), even if the date is
        // folded at the moment. The answer therefore depends on the room alone and cannot flip
        // back and forth between fittings. In theme units, 25 left over keeps every column, 15
        // hides only the reference, and 5 hides the reference and folds the date.
        const bool withReference = room - taken() >= theme.px(22);
        const bool folded = room - taken() < theme.px(9);
        m_table->setColumnHidden(Reference, !withReference);
        m_table->setColumnHidden(Date, folded);
        // Row heights and second lines are touched only when the fold really changes. The flag is
        // set first because fitRowHeight() and the model's second line both read it.
        if (folded != m_dateFolded) {
            m_dateFolded = folded;
            fitRowHeight(theme);
            // With five rows this covers rows 0 to 4. With none, the last row is held at 0 instead
            // of becoming -1.
            Q_EMIT m_model->dataChanged(m_model->index(0, InvoiceNo),
                                        m_model->index(std::max(0, m_model->rowCount() - 1), InvoiceNo));
        }
        // The index is a position in the list above, where the date is second, and not a column
        // number. Reordering that list means changing this too. It comes after the room tests,
        // which need the date's width included.
        if (folded)
            fixed.removeAt(1); // the date's
        // Once the table scrolls sideways anyway, names keep room for most of their length.
        flexible = {{CustomerName, theme.px(folded ? 13 : 9)}};
        // A hidden column must not be given a share of the room, so the reference joins the list
        // only while it is shown.
        if (withReference)
            flexible.append({Reference, theme.px(8)});
    });
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    m_totalValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The popup has no buttons of its own: picking a day closes it, and as a Qt::Popup window it
    // also closes on a click outside, which leaves the reminder as it was.
    auto *popupLayout = new QVBoxLayout(m_reminderPopup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_reminderCalendar);
    m_reminderPopup->setObjectName(QStringLiteral("datePopup"));

    auto *card = new Card;
    auto *cardLayout = new QVBoxLayout(card->body());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    // The table and the empty message share the card. listingChanged() shows one and hides the
    // other, so only one of them takes up space.
    cardLayout->addWidget(m_table, 1);
    cardLayout->addWidget(m_empty);

    auto *dateBox = new QVBoxLayout;
    dateBox->setContentsMargins(0, 0, 0, 0);
    dateBox->setSpacing(0);
    dateBox->addWidget(m_dateCaption);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_clearDate, 0, Qt::AlignVCenter);
    dateBox->addLayout(dateRow);
    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(m_search, 1, Qt::AlignBottom);
    tools->addWidget(m_type, 0, Qt::AlignBottom);
    tools->addLayout(dateBox);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addWidget(m_showing, 1);
    footer->addWidget(m_totalValue);
    pageLayout()->addWidget(m_header);
    pageLayout()->addLayout(tools);
    pageLayout()->addWidget(card, 1);
    pageLayout()->addLayout(footer);
    // Each call places its second widget right after its first, so the calls have to follow the
    // chain in order: search, customer type, date, Clear Date, then the table.
    setTabOrder(m_search->lineEdit(), m_type);
    setTabOrder(m_type, m_date->lineEdit());
    setTabOrder(m_date->lineEdit(), m_clearDate);
    setTabOrder(m_clearDate, m_table);

    connect(m_search, &LabelledInput::textChanged, this, &InvoicesView::setSearch);
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { setCustomerType(typeOf(m_type->value())); });
    connect(m_date, &DateField::dateChanged, this, [this](const QDate &date) {
        // A half-typed date changes nothing; an emptied field lifts the filter.
        if (date.isValid() || m_date->isEmpty())
            setDateFilter(date);
    });
    // If clearing the field already reports an empty date, the filter is lifted by that signal,
    // and the explicit call then finds the date unchanged and runs no second query.
    connect(m_clearDate, &QPushButton::clicked, this, [this] {
        m_date->clear();
        setDateFilter({});
        // setDateFilter() has just hidden the button that was clicked, so the focus is given a
        // definite place instead of wherever Qt would move it.
        m_date->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &InvoicesView::sortByColumn);
    connect(m_actions, &RowActionsDelegate::actionTriggered, this, [this](int id, int row) {
        switch (id) {
        case ViewAction: viewRow(row); break;
        case EditAction: editRow(row); break;
        case PrintAction: printRow(row); break;
        case DownloadAction: downloadRow(row); break;
        case CollectAction: collectRow(row); break;
        case DeleteAction: deleteRow(row); break;
        case CancelAction: cancelRow(row); break;
        default: break;
        }
    });
    connect(m_reminders, &RowActionsDelegate::actionTriggered, this, [this](int id, int row) {
        if (id == SetReminderAction)
            pickReminder(row);
        else
            setReminder(row, {});
    });
    // The sale is found again by its id, not by the row the calendar was opened from, because the
    // list may have been reloaded or sorted in between. If it is no longer listed, nothing is
    // written. The loop stops right after the write, since the rows may have changed by then.
    connect(m_reminderCalendar, &QCalendarWidget::activated, this, [this](const QDate &date) {
        m_reminderPopup->hide();
        for (int row = 0; row < m_register.rowCount(); ++row) {
            if (saleAt(row)->id == m_reminderSale) {
                setReminder(row, date);
                break;
            }
        }
    });
    // QCalendarWidget sends activated for Enter or a double click. Passing clicked on to it makes
    // a single click enough to choose the day.
    connect(m_reminderCalendar, &QCalendarWidget::clicked, m_reminderCalendar, &QCalendarWidget::activated);
    // The reminder and action cells have click targets of their own, so a quick double click there
    // must not open the preview as well.
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != Actions && index.column() != Reminder)
            viewRow(index.row());
    });

    // The screen's keys: they act only while the focus is on this screen, never under a dialog.
    const auto shortcut = [this](const QKeySequence &keys, QWidget *scope, auto handler) {
        // The scope widget decides where a key works. Find belongs to the whole screen, the
        // invoice keys only to the table, so Delete or Ctrl+E pressed while typing in the search
        // box never reaches an invoice.
        auto *key = new QShortcut(keys, scope);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence::Find, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->lineEdit()->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_Return), m_table, [this] { viewRow(currentRow()); });
    // Qt reports the keypad's Enter as a key separate from Return, so it needs its own shortcut.
    shortcut(QKeySequence(Qt::Key_Enter), m_table, [this] { viewRow(currentRow()); });
    shortcut(keyOf(EditAction), m_table, [this] { editRow(currentRow()); });
    shortcut(keyOf(PrintAction), m_table, [this] { printRow(currentRow()); });
    shortcut(keyOf(DownloadAction), m_table, [this] { downloadRow(currentRow()); });
    shortcut(keyOf(CollectAction), m_table, [this] { collectRow(currentRow()); });
    shortcut(keyOf(DeleteAction), m_table, [this] { deleteRow(currentRow()); });
    shortcut(setReminderKey, m_table, [this] { pickReminder(currentRow()); });
    shortcut(clearReminderKey, m_table, [this] { setReminder(currentRow(), {}); });
    // Down from the search box goes into the list.
    m_table->enterWithDownFrom(m_search);

    setInitialFocus(m_search);
    finishSetup();
}

InvoicesView::~InvoicesView()
{
    // The table is deleted after the model; it must not read a model being destroyed.
    m_table->setModel(nullptr);
    // These dialogs were created with the window as parent, so they would not go with this view.
    // The payment, delete, cancel and editor dialogs were also handed this view's stores by
    // reference, and those members are destroyed as soon as this body ends.
    delete m_preview;
    delete m_payment;
    delete m_delete;
    delete m_cancel;
    delete m_editor;
}

// The record belongs to the register. Callers given a row from outside test for null; the loops
// that stay below rowCount() use the result directly.
const Sale *InvoicesView::saleAt(int row) const
{
    return m_register.recordAt(row);
}

// Collecting needs a customer on record to credit, and collectRow() reads customerId without a
// further test. An unpaid invoice with no customer can therefore have a reminder but no Collect
// button.
bool InvoicesView::offersCollect(const Sale &sale) const
{
    return sale.customerId.has_value() && offersReminder(sale);
}

bool InvoicesView::offersReminder(const Sale &sale) const
{
    return !sale.isCancelled() && sale.paymentStatus != PaymentStatus::paid;
}

// The store answers with the reason against deleting, and an empty reason means it may be deleted.
// The answer also rests on m_latestNumbers, which is why runQuery() and refresh() read those
// numbers again before each listing.
bool InvoicesView::offersDelete(const Sale &sale) const
{
    return m_sales.deleteRefusal(sale, m_latestNumbers).isEmpty();
}

int InvoicesView::currentRow() const
{
    // With nothing selected the shortcuts pass this -1 straight on to the row methods, which
    // depend on saleAt() giving null for it.
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Search, filters and sorting all come through here with a changed copy of the current query, so
// each keeps what the others have set.
void InvoicesView::runQuery(const InvoiceRegisterQuery &query)
{
    try {
        // Read before the rows, so that whatever is drawn from the new listing judges Delete
        // against current numbers. If this fails the query is not run at all; the failure is
        // logged and the footer and arrow are still brought in line with what the register holds.
        m_latestNumbers = InvoiceSeries::latestNumbers();
        m_register.setQuery(query);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Listing the invoices failed:" << error.message();
    }
    listingChanged();
}

void InvoicesView::setSearch(const QString &text)
{
    InvoiceRegisterQuery query = m_register.query();
    query.search = text;
    runQuery(query);
}

void InvoicesView::setDateFilter(const QDate &date)
{
    InvoiceRegisterQuery query = m_register.query();
    query.date = date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // Done before the comparison below, so the button is right even when the date turns out to be
    // unchanged and no query runs.
    m_clearDate->setVisible(date.isValid());
    if (query.date != m_register.query().date)
        runQuery(query);
}

void InvoicesView::setCustomerType(const QString &type)
{
    InvoiceRegisterQuery query = m_register.query();
    query.customerType = type;
    if (m_type->value() != valueOf(type))
        m_type->setValue(valueOf(type));
    // When the box above had to be changed, its signal has already called this method again and
    // that inner call ran the query. Comparing with the register's present query, not the copy
    // taken at the top, keeps the outer call from running it twice.
    if (type != m_register.query().customerType)
        runQuery(query);
}

void InvoicesView::sortByColumn(int column)
{
    const QString key = sortKeyOf(column);
    // QHeaderView moves its sort arrow to the clicked heading by itself. For a heading that does
    // not sort, the arrow is put back on the column that really orders the list.
    if (key.isEmpty()) {
        showSortIndicator();
        return;
    }
    InvoiceRegisterQuery query = m_register.query();
    query.sortBy(key);
    runQuery(query);
}

void InvoicesView::showSortIndicator()
{
    // The arrow follows the register's query and not the header's own state, so it stays right
    // after a reload, a failed query or a click on a heading that does not sort.
    const InvoiceRegisterQuery &query = m_register.query();
    for (int column = 0; column < ColumnCount; ++column) {
        if (sortKeyOf(column) == query.sortKey) {
            m_table->horizontalHeader()->setSortIndicator(column,
                                                          query.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        }
    }
}

void InvoicesView::listingChanged()
{
    // A new listing resets the table's columns: they are fitted again.
    m_table->fitColumns();
    showSortIndicator();
    m_empty->setVisible(m_register.rowCount() == 0);
    m_table->setVisible(m_register.rowCount() > 0);
    // Reads like "Showing 12 of 340 Invoices": the first number counts the matches for the current
    // search and filters, the second all invoices. The value beside it adds up the matches only.
    m_showing->setText(QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(t(QStringLiteral("showing"), QStringLiteral("Showing")))
                           .arg(m_register.matchCount())
                           .arg(t(QStringLiteral("of"), QStringLiteral("of")))
                           .arg(m_register.allCount())
                           .arg(t(QStringLiteral("invoices"), QStringLiteral("Invoices"))));
    m_totalValue->setText(t(QStringLiteral("totalValue"), QStringLiteral("Total Value")) + QStringLiteral(": ")
                          + Formatting::formatCurrency(m_register.matchTotal()));
}

void InvoicesView::selectSale(qint64 saleId)
{
    // Also the receiver of the editor's saved() signal. If the sale is not among the listed rows,
    // for example because a filter leaves it out, the current row stays as it is.
    for (int row = 0; row < m_register.rowCount(); ++row) {
        if (saleAt(row)->id == saleId) {
            m_table->setCurrentIndex(m_model->index(row, 0));
            return;
        }
    }
}

void InvoicesView::refresh()
{
    const Sale *current = saleAt(currentRow());
    // The id is kept because a reload can move the invoice to another row. Zero stands for no
    // selection, and then nothing is selected afterwards.
    const qint64 currentId = current ? current->id : 0;
    m_register.setCustomerLabels(t(QStringLiteral("walkInCustomer"), QStringLiteral("Walk-in Customer")),
                                 t(QStringLiteral("unknown"), QStringLiteral("Unknown")));
    try {
        m_latestNumbers = InvoiceSeries::latestNumbers();
        m_register.reload();
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Listing the invoices failed:" << error.message();
    }
    listingChanged();
    if (currentId)
        selectSale(currentId);
    // Only marks the editor's products, customers, rates and cutting types as out of date. They
    // are read again by the next editRow(), so a refresh of the list does not pay for them.
    m_editorStoresLoaded = false;
}

void InvoicesView::openPreview(int row, bool autoSave)
{
    const Sale *sale = saleAt(row);
    if (!sale)
        return;
    // Company details are read again for each preview, so the bill shows them as last stored.
    // Without any, an empty map goes to the loader.
    m_settings.loadSettings();
    // The display choices as the settings screen last kept them: this screen's own copy was read
    // when the screen was built and would print with choices changed since.
    const InvoiceDisplaySettings display = SettingsStore(m_context.persistentStore).displaySettings();
    const std::optional<InvoiceData> data = StoredInvoice::load(
        m_sales, sale->id, m_settings.companySettings().value_or(QVariantMap()), display);
    if (!data)
        return; // the invoice is gone; the list refreshes on its own
    // One preview exists at a time: each opening replaces the last, since a preview is built
    // around the data of a single invoice.
    delete m_preview;
    m_preview = new InvoicePreview(window(), m_context.notifier, *data, autoSave);
    m_preview->keepPrintChoiceIn(m_context.settings);
    m_preview->openPreview();
}

InvoicePreview *InvoicesView::preview() const
{
    return m_preview;
}

void InvoicesView::viewRow(int row)
{
    openPreview(row, false);
}

void InvoicesView::printRow(int row)
{
    // Printing is done from the preview, where the bill is seen first.
    openPreview(row, false);
}

void InvoicesView::downloadRow(int row)
{
    openPreview(row, true);
}

PaymentDialog *InvoicesView::paymentDialog()
{
    // Made on first use, as the other dialogs are. By then the view sits inside its window; asked
    // in the constructor, window() could still return the view itself.
    if (!m_payment)
        m_payment = new PaymentDialog(m_payments, m_sales, Clock::system(), window());
    return m_payment;
}

void InvoicesView::collectRow(int row)
{
    const Sale *sale = saleAt(row);
    // The key reaches this method without passing the check that hides the button, so the rule is
    // tested again. It also guarantees that customerId holds a value below.
    if (!sale || !offersCollect(*sale))
        return;
    paymentDialog()->open(*sale->customerId, m_register.customerNameOf(*sale), sale->id);
}

InvoiceDeleteDialog *InvoicesView::deleteDialog()
{
    if (!m_delete)
        m_delete = new InvoiceDeleteDialog(m_sales, window());
    return m_delete;
}

void InvoicesView::deleteRow(int row)
{
    const Sale *sale = saleAt(row);
    if (!sale)
        return;
    // Serves both the trash button and the Delete key. For a cancelled invoice that may not be
    // deleted, the key leads on to cancelRow(), which reports that it is already cancelled.
    if (offersDelete(*sale))
        deleteDialog()->openFor(sale->id);
    else
        cancelRow(row);
}

DocumentSummaryDialog *InvoicesView::summaryDialog()
{
    if (!m_summary)
        m_summary = new DocumentSummaryDialog(Clock::system(), window());
    return m_summary;
}

InvoiceCancelDialog *InvoicesView::cancelDialog()
{
    if (!m_cancel)
        m_cancel = new InvoiceCancelDialog(m_sales, window());
    return m_cancel;
}

void InvoicesView::cancelRow(int row)
{
    const Sale *sale = saleAt(row);
    if (!sale)
        return;
    if (sale->isCancelled()) {
        m_context.notifier.error(
            t(QStringLiteral("invoiceAlreadyCancelled"), QStringLiteral("This invoice is already cancelled")));
        return;
    }
    cancelDialog()->openFor(sale->id);
}

InvoiceEditorDialog *InvoicesView::editor()
{
    if (!m_editor) {
        m_editor = new InvoiceEditorDialog(m_sales, m_products, m_customers, m_gstRates, m_cuttingTypes, window());
        // Connected only when the dialog is created. Connecting at each opening would add a
        // further call to selectSale() for every time the editor had been opened.
        connect(m_editor, &InvoiceEditorDialog::saved, this, &InvoicesView::selectSale);
    }
    return m_editor;
}

void InvoicesView::editRow(int row)
{
    const Sale *sale = saleAt(row);
    if (!sale)
        return;
    // The Edit button is not offered for a cancelled invoice, but the key still arrives here, so
    // the user is told why nothing opens.
    if (sale->isCancelled()) {
        m_context.notifier.error(
            t(QStringLiteral("cancelledInvoiceUnchangeable"), QStringLiteral("A cancelled invoice cannot be changed")));
        return;
    }
    // Taken before the stores are loaded, so that opening the editor does not depend on the
    // register's record still being in place afterwards.
    const qint64 saleId = sale->id;
    // What the editor offers (products, customers, rates, cutting types) is read when it is first
    // needed after a change, not with every refresh of the list.
    if (!m_editorStoresLoaded) {
        m_products.loadProducts();
        m_customers.loadCustomers();
        m_gstRates.loadGSTRates();
        m_cuttingTypes.loadCuttingTypes();
        // Set last, so that a load ending in an exception leaves the flag false and the next edit
        // tries all four again.
        m_editorStoresLoaded = true;
    }
    editor()->openFor(saleId);
}

void InvoicesView::pickReminder(int row)
{
    const Sale *sale = saleAt(row);
    if (!sale || !offersReminder(*sale))
        return;
    // The calendar answers later, so the invoice is remembered by id and not by row.
    m_reminderSale = sale->id;
    // The first ten characters are the yyyy-MM-dd part, so a stored value that also carries a time
    // still parses. An empty or unreadable value gives an invalid date, and the calendar then
    // opens on today.
    const QDate current = QDate::fromString(sale->reminderDate.left(10), Qt::ISODate);
    m_reminderCalendar->setSelectedDate(current.isValid() ? current : Clock::system().todayLocal());
    const QRect cell = m_table->visualRect(m_model->index(row, Reminder));
    // The popup is sized before it is moved and shown. The cell's rectangle is in viewport
    // coordinates, hence the mapping through the viewport and not the table, whose header would
    // shift the result.
    m_reminderPopup->adjustSize();
    m_reminderPopup->move(m_table->viewport()->mapToGlobal(cell.bottomLeft()));
    m_reminderPopup->show();
    m_reminderCalendar->setFocus(Qt::PopupFocusReason);
}

void InvoicesView::setReminder(int row, const QDate &date)
{
    const Sale *sale = saleAt(row);
    if (!sale || !offersReminder(*sale))
        return;
    // An invalid date means "clear". Where there is no reminder to clear, nothing is written, so
    // pressing the key on such a row does no work.
    if (!date.isValid() && sale->reminderDate.isEmpty())
        return;
    const qint64 saleId = sale->id;
    try {
        // The row is not altered here; the new date appears when the list is next reloaded from
        // the store.
        m_sales.setReminder(saleId, date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    } catch (const OperationError &) {
        return; // the store has said why
    }
}

void InvoicesView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("invoices"), QStringLiteral("Invoices")));
    m_header->setSubtitle(
        t(QStringLiteral("viewEditPrintManageInvoices"), QStringLiteral("View, edit, print, and manage all invoices")));
    m_search->setPlaceholderText(
        t(QStringLiteral("searchByInvoiceOrCustomer"), QStringLiteral("Search by invoice number or customer...")));
    m_search->lineEdit()->setToolTip(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText));
    // The choice is taken from the register's query before the options are replaced and set again
    // afterwards, so a change of language keeps the filter that is in force.
    const qint64 type = valueOf(m_register.query().customerType);
    m_type->setOptions({{typeValues[0], t(QStringLiteral("allCustomers"), QStringLiteral("All Customers"))},
                        {typeValues[1], t(QStringLiteral("registered"), QStringLiteral("Registered"))},
                        {typeValues[2], t(QStringLiteral("walkIn"), QStringLiteral("Walk-in"))}});
    m_type->setValue(type);
    m_dateCaption->setText(t(QStringLiteral("filterByDate"), QStringLiteral("Filter by Date")));
    m_clearDate->setText(t(QStringLiteral("clearDate"), QStringLiteral("Clear Date")));
    m_summaryButton->setText(t(QStringLiteral("documentSummary"), QStringLiteral("Document Summary")));
    m_summaryButton->setToolTip(t(QStringLiteral("documentSummaryTip"),
                                  QStringLiteral("Invoices issued and cancelled over a period, by series, for the "
                                                 "GST return")));
    m_empty->setText(t(QStringLiteral("noInvoicesFound"), QStringLiteral("No invoices found")));
    m_register.setCustomerLabels(t(QStringLiteral("walkInCustomer"), QStringLiteral("Walk-in Customer")),
                                 t(QStringLiteral("unknown"), QStringLiteral("Unknown")));
    // Called for its texts: the footer's count and total contain translated words, and the column
    // widths depend on the translated headings.
    listingChanged();
    m_table->fitColumns();
}

void InvoicesView::fitRowHeight(const Theme &theme)
{
    const QFont &font = this->font();
    // Folded rows need two lines, for the invoice number and the date below it. The column fitter
    // calls this whenever the fold changes, and applyTheme() whenever the theme does.
    m_table->setRowHeight(m_dateFolded ? TwoLineDelegate::rowHeight(font, theme)
                                       : QFontMetrics(font).height() + theme.px(1.25));
}

void InvoicesView::applyTheme(const Theme &theme)
{
    fitRowHeight(theme);
    // Column widths and the folding limits are in theme units, so they are worked out again. If
    // that changes the fold, the fitter corrects the row height set just above.
    m_table->fitColumns();
}
