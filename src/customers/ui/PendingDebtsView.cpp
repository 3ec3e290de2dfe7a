// The pending-debts screen.
#include "customers/ui/PendingDebtsView.h"

#include "app/Localisation.h"
#include "app/Money.h"
#include "app/Theme.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/TwoLineDelegate.h"
#include "app/ui/ViewHeader.h"
#include "app/ui/WidgetStyles.h"
#include "customers/CustomerBalance.h"
#include "customers/PendingDebts.h"
#include "customers/ui/PaymentDialog.h"
#include "customers/ui/PendingDebtsModel.h"
#include "customers/ui/PhoneDialog.h"
#include "documents/Formatting.h"
#include "main/LinkOpener.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Fills the pending-debts screen and carries out its row actions. A refresh reloads customers and
// settings, filters out who owes, and gives that one list to both the model and the total figures,
// so they agree. Painted actions and keyboard shortcuts meet in the same methods, which take a
// row, look up its customer in the model and open a dialog or a WhatsApp link; a row without a
// customer does nothing. The dialogs are made on first use and work on the stores held by the
// view, so they must be gone before it is.
enum LanguageChoice : qint64 { GujaratiChoice = 1, HindiChoice = 2 };

} // namespace

// Members are initialised in the order the header declares them: the table and the model come
// before the two delegates, which are made by the one and parented to the other. Keep that order
// when adding members.
PendingDebtsView::PendingDebtsView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Customers | DataKind::Sales | DataKind::Payments | DataKind::Returns | DataKind::Settings,
               parent),
      m_context(context),
      m_customers(context.notifier),
      m_sales(context.notifier),
      m_payments(context.notifier),
      m_settings(context.persistentStore),
      m_header(new ViewHeader),
      m_language(new ChoiceBox),
      m_totalCaption(WidgetStyles::styledLabel(QStringLiteral("figureCaption"))),
      m_total(WidgetStyles::styledLabel(QStringLiteral("negativeFigure"))),
      m_countCaption(WidgetStyles::styledLabel(QStringLiteral("figureCaption"))),
      m_count(WidgetStyles::styledLabel(QStringLiteral("figureValue"))),
      m_averageCaption(WidgetStyles::styledLabel(QStringLiteral("figureCaption"))),
      m_average(WidgetStyles::styledLabel(QStringLiteral("figureValue"))),
      m_listCard(new Card),
      m_table(new RecordTable),
      m_model(new PendingDebtsModel(this)),
      m_phoneActions(m_model->makePhoneDelegate(m_table)),
      m_actions(m_model->makeActionsDelegate(m_table)),
      m_empty(WidgetStyles::styledLabel(QStringLiteral("emptyState"))),
      m_walkInUnpaid(WidgetStyles::styledLabel(QStringLiteral("mutedText")))
{
    setObjectName(QStringLiteral("pendingDebtsView"));
    m_language->setObjectName(QStringLiteral("choiceBox"));
    m_language->setNoneRowShown(false);
    m_language->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The language names stay in their own scripts whatever the interface language.
    m_language->setOptions({{GujaratiChoice, QStringLiteral("ગુજરાતી (Gujarati)")},
                            {HindiChoice, QStringLiteral("हिंदी (Hindi)")}});
    // The message language starts as Gujarati each time the screen is built, apart from the
    // interface language.
    m_language->setValue(GujaratiChoice);
    Localisation::instance().bind(m_language, "accessibleName", QStringLiteral("messageLanguage"),
                                  QStringLiteral("Message language"));
    m_header->addAction(m_language);
    m_total->setAccessibleName(QStringLiteral("totalPending"));
    m_count->setAccessibleName(QStringLiteral("customersWithDebt"));
    m_average->setAccessibleName(QStringLiteral("averageDebt"));

    m_table->setModel(m_model);
    // A Qt view does not take ownership of a column's delegate, so each one gets the table as its
    // parent.
    m_table->setItemDelegateForColumn(PendingDebtsModel::CustomerColumn,
                                      new TwoLineDelegate(PendingDebtsModel::SecondLineRole, m_table));
    m_table->setItemDelegateForColumn(PendingDebtsModel::Phone, m_phoneActions);
    m_table->setItemDelegateForColumn(PendingDebtsModel::Actions, m_actions);
    m_table->setStretchColumn(PendingDebtsModel::CustomerColumn);
    // Widths are measured inside the function, not once beforehand, so that each run uses the
    // font, language and theme of that moment.
    m_table->setColumnFitter([this](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &) {
        // The phone with its edit sign, the amount and the actions get the room their text needs;
        // the customer's name and address the rest.
        const Theme &theme = ThemeManager::instance().theme();
        const QFontMetrics metrics(m_table->font());
        const int padding = theme.px(1.25);
        // The column must hold either a number or the "No phone" text, so the wider of the two
        // counts: with 80 and 60 pixels it is 80, plus the edit sign and the padding. A sample
        // number is measured, not the rows' own.
        const int phone =
            std::max(metrics.horizontalAdvance(QStringLiteral("98250 12345")),
                     metrics.horizontalAdvance(t(QStringLiteral("noPhone"), QStringLiteral("No phone"))))
            + m_phoneActions->preferredWidth(m_table->font()) + padding;
        // The sample amount has nine digits before the point, which leaves room for sums up to
        // ₹99,99,99,999.99.
        fixed = {{PendingDebtsModel::Phone, phone},
                 {PendingDebtsModel::PendingAmount,
                  metrics.horizontalAdvance(QStringLiteral("₹00,00,00,000.00")) + padding},
                 {PendingDebtsModel::Actions, m_actions->preferredWidth(m_table->font()) + padding}};
    });
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);

    auto *figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    figures->addWidget(Card::figure(m_totalCaption, m_total), 1);
    figures->addWidget(Card::figure(m_countCaption, m_count), 1);
    figures->addWidget(Card::figure(m_averageCaption, m_average), 1);

    auto *listLayout = new QVBoxLayout(m_listCard->body());
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The table and the empty-state label share the card; refresh() shows one and hides the other.
    listLayout->addWidget(m_table, 1);
    listLayout->addWidget(m_empty);

    QVBoxLayout *page = pageLayout();
    page->addWidget(m_header);
    page->addLayout(figures);
    m_walkInUnpaid->setWordWrap(true);
    m_walkInUnpaid->hide();
    page->addWidget(m_walkInUnpaid);
    page->addWidget(m_listCard, 1);
    setTabOrder(m_language, m_table);

    // This delegate has a single action, so the action number is ignored.
    connect(m_phoneActions, &RowActionsDelegate::actionTriggered, this,
            [this](int, int row) { editPhoneRow(row); });
    connect(m_actions, &RowActionsDelegate::actionTriggered, this, [this](int action, int row) {
        if (action == PendingDebtsModel::CollectAction)
            collectRow(row);
        else if (action == PendingDebtsModel::WhatsAppAction)
            remindRow(row);
    });

    // The screen's keys act on the chosen row, only while the focus is on this screen.
    const auto shortcut = [this](const QKeySequence &keys, auto action) {
        // The table is the shortcut's parent, so the keys work while the focus is in the table or
        // a child of it; in the language box none of them fires.
        auto *key = new QShortcut(keys, m_table);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_F6), [this] { collectRow(currentRow()); });
    shortcut(QKeySequence(Qt::Key_Return), [this] { collectRow(currentRow()); });
    // Qt tells the main Return key from the keypad's Enter, so both are needed.
    shortcut(QKeySequence(Qt::Key_Enter), [this] { collectRow(currentRow()); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { editPhoneRow(currentRow()); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), [this] { remindRow(currentRow()); });

    setInitialFocus(m_table);
    // Stays last, when the widgets and connections used by refresh(), retranslate() and
    // applyTheme() are in place. The base constructor could not reach these overrides itself.
    finishSetup();
}

PendingDebtsView::~PendingDebtsView()
{
    // The model is a child of the view and is deleted only during base-class destruction, after
    // this class's own members are gone. Taking it off the table first keeps the table from asking
    // it for rows in the meantime.
    m_table->setModel(nullptr);
    // The dialogs belong to the window and could outlive this view, while the payment dialog holds
    // references to its stores. They are deleted here, before those members go. If the window was
    // destroyed first, the QPointers are already null and the deletes do nothing.
    delete m_phoneDialog;
    delete m_payment;
}

PhoneDialog *PendingDebtsView::phoneDialog()
{
    // The pointer is also null after the window has deleted the dialog, in which case a new one is
    // made. window() is asked for on first use because the view may not yet sit in its final
    // window while it is being constructed.
    if (!m_phoneDialog)
        m_phoneDialog = new PhoneDialog(m_customers, m_context.notifier, window());
    return m_phoneDialog;
}

PaymentDialog *PendingDebtsView::paymentDialog()
{
    if (!m_payment)
        m_payment = new PaymentDialog(m_payments, m_sales, Clock::system(), window());
    return m_payment;
}

void PendingDebtsView::refresh()
{
    // The current customer is remembered by id, because setCustomers() below invalidates both this
    // pointer and the table's current index. An id of 0 stands for no current row.
    const Customer *current = m_model->customerAt(currentRow());
    const qint64 currentId = current ? current->id : 0;
    m_customers.loadCustomers();
    // Settings are reloaded for the sake of reminderLink(), which takes the business name from
    // them.
    m_settings.loadSettings();
    const QList<Customer> owing = PendingDebts::owing(m_customers.customers());
    const PendingDebts::Summary summary = PendingDebts::summary(owing);
    m_model->setCustomers(owing);
    m_total->setText(Formatting::formatCurrency(summary.total));
    m_count->setText(QString::number(summary.customers));
    m_average->setText(Formatting::formatCurrency(summary.average));
    showWalkInUnpaid();
    const bool empty = owing.isEmpty();
    m_table->setVisible(!empty);
    m_empty->setVisible(empty);
    // Keeps the same customer current even if the order changed. If that customer no longer owes,
    // the first row is taken: with ids 7, 4, 9 and 4 current, once 4 has paid rowOf() gives -1,
    // max(-1, 0) gives 0, and 7 becomes current. An empty list is left without a current row.
    const int row = currentId ? m_model->rowOf(currentId) : -1;
    if (row >= 0 || m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(std::max(row, 0), 0));
}

void PendingDebtsView::showWalkInUnpaid()
{
    // Money left on walk-in bills is in nobody's balance, so it is not in the total above: it is
    // told apart, where there is any, for the shop to chase at the counter.
    OwedToShop owed;
    // A failed read is only logged, so the rest of refresh() still runs; `owed` then keeps the
    // values it was declared with.
    try {
        owed = CustomerBalance::owedToShop();
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Failed to read unpaid walk-in bills:" << error.message();
    }
    m_walkInUnpaid->setVisible(owed.walkInBills > 0);
    // Each arg() fills the lowest-numbered marker left, so the amount must come before the count:
    // ₹1,500.00 on 3 bills reads "₹1,500.00 unpaid on 3 walk-in bill(s)". A translation may swap
    // the markers but must keep both.
    m_walkInUnpaid->setText(t(QStringLiteral("walkInUnpaidApart"),
                              QStringLiteral("Not in the total: %1 unpaid on %2 walk-in bill(s), which no customer "
                                             "account holds."))
                                .arg(Formatting::formatCurrency(owed.onWalkInBills))
                                .arg(owed.walkInBills));
}

void PendingDebtsView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("pendingDebts"), QStringLiteral("Pending Debts")));
    m_header->setSubtitle(
        t(QStringLiteral("customersWithPendingPayments"), QStringLiteral("Customers with pending payments")));
    m_totalCaption->setText(t(QStringLiteral("totalPending"), QStringLiteral("Total Pending")));
    m_countCaption->setText(t(QStringLiteral("customersWithDebt"), QStringLiteral("Customers with Debt")));
    m_averageCaption->setText(t(QStringLiteral("averageDebt"), QStringLiteral("Average Debt")));
    m_listCard->setTitle(t(QStringLiteral("pendingDebtCustomers"), QStringLiteral("Pending Debt Customers")));
    m_empty->setText(
        t(QStringLiteral("noCustomersWithPendingDebts"), QStringLiteral("No customers with pending debts")));
    // The phone and actions columns are measured on translated texts, so their widths are fitted
    // again after a language change.
    m_table->fitColumns();
}

void PendingDebtsView::applyTheme(const Theme &theme)
{
    // Each row holds two lines, name and address, so its height depends on both the font and the
    // theme.
    m_table->setRowHeight(TwoLineDelegate::rowHeight(font(), theme));
    m_table->fitColumns();
}

int PendingDebtsView::currentRow() const
{
    const QModelIndex index = m_table->currentIndex();
    // The -1 for no current row can go straight to the row methods, as customerAt() turns it into
    // null.
    return index.isValid() ? index.row() : -1;
}

DebtReminder::Language PendingDebtsView::messageLanguage() const
{
    // Any value other than Hindi counts as Gujarati, so a further language needs its own case here
    // as well as an option in the box.
    return m_language->value() == HindiChoice ? DebtReminder::Language::Hindi : DebtReminder::Language::Gujarati;
}

QString PendingDebtsView::reminderLink(int row) const
{
    const Customer *customer = m_model->customerAt(row);
    if (!customer || customer->phone.isEmpty())
        return QString();
    // Uses the settings as refresh() last loaded them. Without settings or a name, an empty string
    // goes to businessName(), which decides what the message shows.
    const std::optional<QVariantMap> &company = m_settings.companySettings();
    const QString business =
        DebtReminder::businessName(company ? company->value(QStringLiteral("name")).toString() : QString());
    // The amount is the balance held in the model, the same one the row shows; it is not read
    // anew.
    return DebtReminder::link(customer->phone,
                              DebtReminder::message(messageLanguage(), customer->name, business, customer->balance));
}

void PendingDebtsView::collectRow(int row)
{
    // No sale is given, so the dialog lists all the customer's pending bills. The callback reloads
    // the list once a payment is booked; it may keep `this` because the destructor deletes the
    // dialog. `customer` points into the list that this refresh replaces, so do not use it after
    // open().
    if (const Customer *customer = m_model->customerAt(row))
        paymentDialog()->open(customer->id, customer->name, std::nullopt, [this] { refresh(); });
}

void PendingDebtsView::editPhoneRow(int row)
{
    if (const Customer *customer = m_model->customerAt(row))
        phoneDialog()->open(*customer);
}

void PendingDebtsView::remindRow(int row)
{
    // Ctrl+W also reaches rows where the WhatsApp action is not offered; the empty link covers
    // both no row and no phone, and ends quietly.
    const QString link = reminderLink(row);
    if (link.isEmpty())
        return;
    try {
        LinkOpener::open(link);
    } catch (const OperationError &) {
        // The link itself is logged by the opener; the user is told what to do.
        m_context.notifier.error(
            t(QStringLiteral("whatsappOpenFailed"),
              QStringLiteral("WhatsApp could not be opened. Check that a web browser is set as the default.")));
    }
}
