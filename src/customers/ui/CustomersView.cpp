// The customers screen.
#include "customers/ui/CustomersView.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"
#include "customers/ui/CustomerFormDialog.h"
#include "customers/ui/CustomerHistory.h"
#include "customers/ui/CustomerListModel.h"
#include "customers/ui/PaymentDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <array>

namespace {

// Runs a screen of two stacked pages: the customer list and one customer's history. Search text,
// sort choice and store reloads all flow into the model's listing, and listingChanged() must
// follow so that the table shows the result. Clicks, painted actions and shortcuts deliver a row
// number, which is turned into a customer only when the action runs. refresh() rereads the store
// and carries the current row and the open history over by customer id, because row numbers do not
// survive a reload.
constexpr std::array sorts{CustomerListing::Sort::NameAscending, CustomerListing::Sort::NameDescending,
                           CustomerListing::Sort::BalanceHighLow, CustomerListing::Sort::BalanceLowHigh};

} // namespace

// The initialisers lean on the declaration order in the class: m_sales exists before the history
// that is given it, and m_table before the delegate made with it as parent. The two dialog
// pointers stay null until form() or paymentDialog() is first called.
CustomersView::CustomersView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Customers | DataKind::Sales | DataKind::Payments | DataKind::Returns, parent),
      m_context(context),
      m_customers(context.notifier),
      m_sales(context.notifier),
      m_payments(context.notifier),
      m_pages(new QStackedWidget),
      m_listPage(new QWidget),
      m_header(new ViewHeader),
      m_add(new Button(QString(), Button::Variant::Primary)),
      m_search(new LabelledInput),
      m_sort(new ChoiceBox),
      m_table(new RecordTable),
      m_model(new CustomerListModel(this)),
      m_actions(CustomerListModel::makeActionsDelegate(m_table)),
      m_empty(new QLabel),
      m_history(new CustomerHistory(m_sales))
{
    setObjectName(QStringLiteral("customersView"));
    m_header->addAction(m_add);
    m_search->setObjectName(QStringLiteral("customerSearch"));
    m_search->lineEdit()->setClearButtonEnabled(true);
    m_search->setText(m_customers.searchTerm());
    m_sort->setObjectName(QStringLiteral("choiceBox"));
    m_sort->setNoneRowShown(false);
    Localisation::instance().bind(m_sort, "accessibleName", QStringLiteral("sortOrder"), QStringLiteral("Sort"));

    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(CustomerListModel::Actions, m_actions);
    m_table->setStretchColumn(CustomerListModel::Name);
    m_table->setColumnFitter([this](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &flexible) {
        // The balance, the actions and the phone get the room their text needs; the name and the
        // GSTIN share the rest. A narrow table (large text, a small window) leaves the GSTIN out,
        // which the edit form still shows, so names keep their room.
        const Theme &theme = ThemeManager::instance().theme();
        const QFontMetrics metrics(m_table->font());
        const int padding = theme.px(1.25);
        const bool narrow = m_table->viewport()->width() < theme.px(50);
        m_table->setColumnHidden(CustomerListModel::Gstin, narrow);
        // Widths are measured from sample texts in the table's own font, so they follow the text
        // size. The balance sample leaves room for a minus sign, seven rupee digits and paise.
        fixed = {{CustomerListModel::Balance,
                  metrics.horizontalAdvance(QStringLiteral("-₹00,00,000.00")) + padding},
                 {CustomerListModel::Actions, m_actions->preferredWidth(m_table->font()) + padding},
                 {CustomerListModel::Phone, metrics.horizontalAdvance(QStringLiteral("+91 98250 12345")) + padding}};
        flexible = {{CustomerListModel::Name, theme.px(12)}};
        if (!narrow)
            flexible.append({CustomerListModel::Gstin, theme.px(12)});
    });
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();

    auto *card = new Card;
    auto *cardLayout = new QVBoxLayout(card->body());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    // The table and the empty label share the card; listingChanged() shows one and hides the
    // other.
    cardLayout->addWidget(m_table, 1);
    cardLayout->addWidget(m_empty);

    auto *tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->addWidget(m_search, 1);
    tools->addWidget(m_sort, 0, Qt::AlignBottom);
    auto *list = new QVBoxLayout(m_listPage);
    list->setContentsMargins(0, 0, 0, 0);
    list->addWidget(m_header);
    list->addLayout(tools);
    list->addWidget(card, 1);
    m_pages->addWidget(m_listPage);
    m_pages->addWidget(m_history);
    pageLayout()->addWidget(m_pages, 1);
    setTabOrder(m_add, m_search->lineEdit());
    setTabOrder(m_search->lineEdit(), m_sort);
    setTabOrder(m_sort, m_table);

    connect(m_add, &QPushButton::clicked, this, [this] { form()->openForAdd(); });
    connect(m_search, &LabelledInput::textChanged, this, [this](const QString &text) {
        m_customers.setSearchTerm(text);
        m_model->listing().setSearch(text);
        listingChanged();
    });
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this] {
        const qint64 chosen = m_sort->value();
        // The box's values are positions in sorts plus one, as retranslate() fills them: 3 picks
        // sorts[2], BalanceHighLow. A value outside 1 to 4 stands for no sort and leaves the
        // listing as it is.
        if (chosen >= 1 && chosen <= qint64(sorts.size())) {
            m_model->listing().setSort(sorts[size_t(chosen - 1)]);
            listingChanged();
        }
    });
    connect(m_actions, &RowActionsDelegate::actionTriggered, this, [this](int action, int row) {
        switch (action) {
        case CustomerListModel::CollectAction: collectRow(row); break;
        case CustomerListModel::EditAction: editRow(row); break;
        case CustomerListModel::DeleteAction: deleteRow(row); break;
        default: break;
        }
    });
    // A click anywhere on a customer's row but its actions opens the history.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() != CustomerListModel::Actions)
            openHistory(index.row());
    });
    connect(m_history, &CustomerHistory::backRequested, this, &CustomersView::showList);
    connect(m_history, &CustomerHistory::collectRequested, this, [this] { collectFrom(m_history->customer()); });

    // The screen's keys: they act only while the focus is on this screen, never under a dialog.
    const auto shortcut = [this](const QKeySequence &keys, QWidget *scope, auto action) {
        auto *key = new QShortcut(keys, scope);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    // New and Find belong to the list page, so they do not act while the focus is in the history.
    shortcut(QKeySequence::New, m_listPage, [this] { form()->openForAdd(); });
    shortcut(QKeySequence::Find, m_listPage, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->lineEdit()->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_Return), m_table, [this] { openHistory(currentRow()); });
    // Return is the main key and Enter the one on the number pad; Qt tells them apart, so both are
    // bound.
    shortcut(QKeySequence(Qt::Key_Enter), m_table, [this] { openHistory(currentRow()); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), m_table, [this] { editRow(currentRow()); });
    shortcut(QKeySequence::Delete, m_table, [this] { deleteRow(currentRow()); });
    shortcut(QKeySequence(Qt::Key_F6), m_table, [this] { collectRow(currentRow()); });
    // F6 is bound a second time with the history as its scope. Neither scope contains the other,
    // so the two never compete for one key press.
    shortcut(QKeySequence(Qt::Key_F6), m_history, [this] {
        // The key follows the button: when the history hides its collect button, F6 does nothing
        // either.
        if (m_history->collectButton()->isVisible())
            collectFrom(m_history->customer());
    });
    // Down from the search box goes into the list.
    m_table->enterWithDownFrom(m_search);

    setInitialFocus(m_search);
    finishSetup();
}

CustomersView::~CustomersView()
{
    // The table is deleted after the model; it must not read a model being destroyed.
    m_table->setModel(nullptr);
    // The dialogs were made over window(), not over this view, and they work on its stores, so
    // they have to go before those members are destroyed. If the window has already deleted one,
    // its QPointer is null and the delete does nothing.
    delete m_form;
    delete m_payment;
}

// The dialog waits for its first use because window() is the view itself until the view has been
// placed in a window. The saved handler is connected once, at creation, and rereads the customer
// by id so that an open history shows the edited details.
CustomerFormDialog *CustomersView::form()
{
    if (!m_form) {
        m_form = new CustomerFormDialog(m_customers, window());
        connect(m_form, &CustomerFormDialog::saved, this, [this] {
            if (isHistoryShown()) {
                if (const std::optional<Customer> customer = m_customers.getCustomerById(m_history->customerId()))
                    m_history->setCustomer(*customer);
            }
        });
    }
    return m_form;
}

// Made late for the same reason as form(). Should the window have deleted the dialog, the QPointer
// reads null and the next call makes a new one.
PaymentDialog *CustomersView::paymentDialog()
{
    if (!m_payment)
        m_payment = new PaymentDialog(m_payments, m_sales, Clock::system(), window());
    return m_payment;
}

void CustomersView::refresh()
{
    const Customer *current = m_model->customerAt(currentRow());
    // The id is copied out before the reload: the pointer leads into the listing, whose customers
    // are replaced below. 0 means that no row was current.
    const qint64 currentId = current ? current->id : 0;
    m_customers.loadCustomers();
    m_model->listing().setCustomers(m_customers.customers());
    listingChanged();
    if (currentId) {
        // The customer may have moved: if id 7 was in row 2 and a new balance sorts it into row 5,
        // row 5 becomes current. A negative row means the listing no longer shows the customer,
        // and no row is chosen here.
        const int row = m_model->listing().rowOf(currentId);
        if (row >= 0)
            m_table->setCurrentIndex(m_model->index(row, 0));
    }
    if (isHistoryShown()) {
        const std::optional<Customer> customer = m_customers.getCustomerById(m_history->customerId());
        // A customer who is gone or no longer active has no history page to stay on. showList()
        // runs after the listing was reread, so it looks for the row in the new list.
        if (customer && customer->active) {
            m_history->setCustomer(*customer);
            m_history->reloadSales();
        } else {
            showList();
        }
    }
}

void CustomersView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("customers"), QStringLiteral("Customers")));
    m_header->setSubtitle(t(QStringLiteral("manageCustomers"), QStringLiteral("Manage your customer database")));
    m_add->setText(t(QStringLiteral("addCustomer"), QStringLiteral("Add Customer")));
    m_add->setToolTip(QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText));
    m_search->setPlaceholderText(
        t(QStringLiteral("searchCustomers"), QStringLiteral("Search customers by name, phone, or email...")));
    m_search->lineEdit()->setToolTip(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText));
    QList<SearchableSelect::Option> options;
    for (size_t i = 0; i < sorts.size(); ++i)
        options.append({qint64(i + 1), CustomerListModel::sortLabel(sorts[i])});
    // The sort is looked up before the box is refilled, because a refill that moves the box's
    // index runs the handler that changes the listing's sort. setValue() then puts the choice
    // back: BalanceLowHigh is at position 3, so its value is 4.
    const auto chosen = std::find(sorts.begin(), sorts.end(), m_model->listing().sort());
    m_sort->setOptions(options);
    m_sort->setValue(qint64(chosen - sorts.begin()) + 1);
    m_empty->setText(t(QStringLiteral("noCustomersFound"), QStringLiteral("No customers found")));
    m_history->retranslate();
}

void CustomersView::applyTheme(const Theme &theme)
{
    const QFontMetrics metrics(font());
    m_table->setRowHeight(metrics.height() + theme.px(1.25));
    // The column fitter measures with the font and the theme's sizes, so the columns have to be
    // fitted again when the theme changes.
    m_table->fitColumns();
    m_history->applyTheme(theme);
}

// Has to follow each change to the listing, or the table keeps its old rows. With 0 rows the label
// replaces the table; with 1 or more the table comes back.
void CustomersView::listingChanged()
{
    m_model->listingChanged();
    m_empty->setVisible(m_model->rowCount() == 0);
    m_table->setVisible(m_model->rowCount() > 0);
}

// Gives -1 when no row is current. The row methods pass that on to customerAt() and rely on a null
// customer to do nothing.
int CustomersView::currentRow() const
{
    const QModelIndex index = m_table->currentIndex();
    return index.isValid() ? index.row() : -1;
}

bool CustomersView::isHistoryShown() const
{
    return m_pages->currentWidget() == m_history;
}

void CustomersView::openHistory(int row)
{
    const Customer *customer = m_model->customerAt(row);
    if (!customer)
        return;
    m_history->open(*customer);
    m_pages->setCurrentWidget(m_history);
    // Focus moves into the history so that its own shortcut, F6, works without a click first.
    m_history->salesTree()->setFocus(Qt::OtherFocusReason);
}

void CustomersView::showList()
{
    // Read before clear(), while the history still holds the customer it was showing.
    const qint64 shown = m_history->customerId();
    m_history->clear();
    m_pages->setCurrentWidget(m_listPage);
    // Going back lands on the customer just viewed. When the search or a deletion has taken that
    // row out of the listing, the search box gets the focus instead.
    const int row = m_model->listing().rowOf(shown);
    if (row >= 0) {
        m_table->setCurrentIndex(m_model->index(row, 0));
        m_table->setFocus(Qt::OtherFocusReason);
    } else {
        m_search->setFocus(Qt::OtherFocusReason);
    }
}

void CustomersView::editRow(int row)
{
    if (const Customer *customer = m_model->customerAt(row))
        form()->openForEdit(*customer);
}

void CustomersView::deleteRow(int row)
{
    const Customer *customer = m_model->customerAt(row);
    if (!customer)
        return;
    // The lambda keeps the id and not the pointer, because the listing may be reloaded before the
    // user confirms.
    const qint64 id = customer->id;
    MessageBoxes::confirmThenWrite(
        this,
        t(QStringLiteral("deleteCustomerConfirm"), QStringLiteral("Are you sure you want to delete this customer?")),
        [this, id] { m_customers.deleteCustomer(id); });
}

void CustomersView::collectRow(int row)
{
    if (const Customer *customer = m_model->customerAt(row))
        collectFrom(*customer);
}

void CustomersView::collectFrom(const Customer &customer)
{
    // No sale id is passed, so the payment is for the whole account and not for one invoice. The
    // callback runs only once the money is booked.
    paymentDialog()->open(customer.id, customer.name, std::nullopt, [this] { paymentCompleted(); });
}

void CustomersView::paymentCompleted()
{
    // The written payment announces itself too; reading now shows the new balance at once.
    refresh();
}
