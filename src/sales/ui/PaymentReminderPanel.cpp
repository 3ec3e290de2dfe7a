// The floating panel of invoices whose payment reminder has come due.
#include "sales/ui/PaymentReminderPanel.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/ui/PagedBlockList.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"
#include "documents/Formatting.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Shows a row for each due payment reminder in the sales store that the user has not put aside.
// The data change signal, the timer, the delayed first read and the "Done" button all lead to
// reload(), which compares the fresh list with m_due and calls rebuild() only if a row differs.
// "Later" and the close button add ids to m_putAside and call rebuild() directly. rebuild() fills
// the list, shows or hides the panel and lets place() fix its size and corner, with placed()
// telling listeners the result. The constructor needs a non-null window and must create its
// widgets before applyTheme() and relabel(), which use them.
PaymentReminderPanel::PaymentReminderPanel(Notifier &notifier, QWidget *window, Clock &clock)
    : QFrame(window),
      m_sales(notifier, clock),
      m_header(new QFrame(this)),
      m_count(new QLabel),
      m_close(new QToolButton),
      m_list(new PagedBlockList(this))
{
    setObjectName(QStringLiteral("paymentReminderPanel"));
    setAttribute(Qt::WA_StyledBackground);

    m_header->setObjectName(QStringLiteral("paymentReminderHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFocusPolicy(Qt::StrongFocus);
    // A QFrame has no clicked signal, so the header's mouse and key events are caught in
    // eventFilter(). The strong focus policy above lets the keyboard reach it.
    m_header->installEventFilter(this);
    auto *bell = m_bellIcon = new QLabel;
    bell->setObjectName(QStringLiteral("paymentReminderBell"));
    auto *title = new QLabel;
    title->setObjectName(QStringLiteral("paymentReminderTitle"));
    m_count->setObjectName(QStringLiteral("paymentReminderCount"));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(title);
    titles->addWidget(m_count);
    m_close->setObjectName(QStringLiteral("paymentReminderClose"));
    m_close->setText(QStringLiteral("×"));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &PaymentReminderPanel::putAllAside);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->addWidget(bell);
    headerLayout->addLayout(titles, 1);
    headerLayout->addWidget(m_close, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_list);

    // The rows take their translated texts when they are made, so a change of language has to
    // rebuild them and not just reset the fixed labels.
    const auto relabel = [this, title] {
        title->setText(t(QStringLiteral("paymentReminders"), QStringLiteral("Payment Reminders")));
        m_close->setToolTip(t(QStringLiteral("putAllAside"), QStringLiteral("Remind me after the next start")));
        m_header->setToolTip(t(QStringLiteral("showHideReminders"), QStringLiteral("Show or hide the list")));
        rebuild();
    };
    connect(&Localisation::instance(), &Localisation::languageChanged, this, relabel);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &PaymentReminderPanel::applyTheme);
    // This needs m_bellIcon for the picture and m_list for the height taken in place(), so it
    // cannot move above their creation.
    applyTheme();
    relabel();

    // A payment can settle an invoice, and an invoice can gain or lose its reminder, on any screen.
    connect(&ChangeHub::instance(), &ChangeHub::changed, this, [this](DataKinds kinds) {
        // The kinds are flags, so one shared bit is enough: a change of payments and something
        // else reloads, while a change of none of these four kinds is ignored.
        if (kinds & (DataKinds(DataKind::Sales) | DataKind::Payments | DataKind::Customers | DataKind::Returns))
            reload();
    });
    // A reminder can also come due merely because the date moves on, which is no change of data,
    // so the list is read by timer as well.
    m_refresh.setInterval(refreshMilliseconds);
    connect(&m_refresh, &QTimer::timeout, this, &PaymentReminderPanel::reload);
    m_refresh.start();
    window->installEventFilter(this);
    // A child hidden explicitly stays hidden when its window is shown, so the panel waits for
    // rebuild() to show it.
    hide();
    // Read once the window has been drawn, so the shop appears without waiting for it.
    QTimer::singleShot(firstReadDelayMilliseconds, this, &PaymentReminderPanel::reload);
}

// Worked out afresh from m_due and m_putAside on each call, in the order of m_due. With invoices
// 4, 7 and 9 due and 7 put aside, the result is 4 and 9.
QList<DueReminder> PaymentReminderPanel::shown() const
{
    QList<DueReminder> shown;
    for (const DueReminder &reminder : m_due) {
        if (!m_putAside.contains(reminder.sale.id))
            shown.append(reminder);
    }
    return shown;
}

// Counts the rows shown, not all of m_due. One and zero both take the singular text; three gives
// "3 pending collections".
QString PaymentReminderPanel::countLine() const
{
    const qsizetype count = shown().size();
    return (count > 1 ? t(QStringLiteral("pendingCollections"), QStringLiteral("%1 pending collections"))
                      : t(QStringLiteral("pendingCollection"), QStringLiteral("%1 pending collection")))
        .arg(count);
}

// Folds only the list and leaves the header standing. place() has to follow because the panel's
// height changes with it, and m_expanded is kept so that rebuild() can apply the same state to new
// rows.
void PaymentReminderPanel::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_list->setVisible(expanded);
    place();
}

void PaymentReminderPanel::reload()
{
    QList<DueReminder> due = m_sales.getDueReminders();
    // Most changes (a payment on another bill, a new sale) leave the list as it was; its rows are
    // then kept rather than made again.
    const auto sameRow = [](const DueReminder &a, const DueReminder &b) {
        // These are exactly the fields makeRow() uses. A field newly shown in a row has to be
        // compared here too, or a change in it alone would not reach the screen.
        return a.sale.id == b.sale.id && a.sale.balance == b.sale.balance && a.sale.reminderDate == b.sale.reminderDate
               && a.sale.invoiceNumber == b.sale.invoiceNumber && a.customerName == b.customerName;
    };
    // With both ends given, std::equal also reports a difference when the lengths differ, and a
    // changed order counts as a change. The comparison must come before m_due is overwritten.
    const bool unchanged = std::equal(due.cbegin(), due.cend(), m_due.cbegin(), m_due.cend(), sameRow);
    m_due = std::move(due);
    if (!unchanged)
        rebuild();
}

// The id is held in memory only and the invoice is not touched. Nothing takes an id out of
// m_putAside again, so the invoice stays out of this panel for the panel's lifetime, even if its
// reminder date is changed.
void PaymentReminderPanel::putAside(qint64 saleId)
{
    m_putAside.insert(saleId);
    rebuild();
}

// Puts aside just the reminders shown at this moment. One that comes due later is not in the set,
// so it brings the panel back.
void PaymentReminderPanel::putAllAside()
{
    // shown() returns a list of its own, built before the loop starts, so adding to m_putAside
    // does not disturb the iteration.
    for (const DueReminder &reminder : shown())
        m_putAside.insert(reminder.sale.id);
    rebuild();
}

// Unlike putAside(), this writes to the store: the empty text takes the place of the reminder
// date. The list is then read again instead of removing the row by hand, so the panel shows what
// the store holds.
void PaymentReminderPanel::markDone(qint64 saleId)
{
    m_sales.setReminder(saleId, QString());
    reload();
}

void PaymentReminderPanel::rebuild()
{
    const QList<DueReminder> rows = shown();
    // With no rows the old ones are dropped and the panel hides. place() is skipped, so the empty
    // rectangle is the last thing listeners hear and they can take the space back.
    if (rows.isEmpty()) {
        m_list->setBlocks(0, {});
        hide();
        Q_EMIT placed(QRect());
        return;
    }
    m_count->setText(countLine());
    // Invoices, where the bell counts customers: said so, so the two numbers are not read as one.
    m_count->setToolTip(
        t(QStringLiteral("panelCountsInvoices"), QStringLiteral("Unpaid invoices whose reminder date has come: %1"))
            .arg(rows.size()));
    // The list asks for rows later, as it is scrolled, when m_due may already hold something else.
    // The lambda therefore keeps its own copy of the rows, so an index still means the same
    // invoice and stays within the count given here.
    m_list->setBlocks(static_cast<int>(rows.size()), [this, rows](int index) { return makeRow(rows.at(index)); });
    // A list the user has folded stays folded when its rows change.
    m_list->setVisible(m_expanded);
    // place() reports the geometry only when the panel is not hidden, so show() has to come first.
    show();
    place();
}

// Builds one row without a parent and hands it to the list that asked for it. Sizes and texts are
// read from the current theme and language at this moment; the object names tie the widgets to the
// style sheet in applyTheme().
QWidget *PaymentReminderPanel::makeRow(const DueReminder &reminder)
{
    const Theme &theme = ThemeManager::instance().theme();
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("paymentReminderRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(theme.px(0.125));
    const auto label = [](const QString &text, const char *name) {
        auto *made = new QLabel(text);
        made->setObjectName(QLatin1String(name));
        // Customer names are free text. As plain text, a name containing something like "<b>"
        // appears as typed instead of being read as markup.
        made->setTextFormat(Qt::PlainText);
        return made;
    };
    QLabel *customer = label(reminder.customerName, "reminderCustomer");
    customer->setWordWrap(true);
    texts->addWidget(customer);
    texts->addWidget(label(reminder.sale.invoiceNumber, "reminderInvoice"));
    auto *amountLine = new QHBoxLayout;
    amountLine->setSpacing(theme.px(0.375));
    amountLine->addWidget(label(Formatting::formatCurrency(reminder.sale.balance) + QLatin1Char(' ')
                                    + t(QStringLiteral("pendingSuffix"), QStringLiteral("pending")),
                                "reminderBalance"));
    amountLine->addWidget(
        label(Formatting::screenDate(reminder.sale.reminderDate, QStringLiteral("dd MMM")), "reminderDue"));
    amountLine->addStretch(1);
    texts->addLayout(amountLine);

    // The buttons outlive this call, so their handlers keep a copy of the id and not the reference
    // to the reminder.
    const qint64 saleId = reminder.sale.id;
    auto *later = new QPushButton(t(QStringLiteral("later"), QStringLiteral("Later")));
    later->setObjectName(QStringLiteral("reminderLater"));
    later->setToolTip(t(QStringLiteral("laterTip"), QStringLiteral("Remind me after the next start")));
    later->setCursor(Qt::PointingHandCursor);
    connect(later, &QPushButton::clicked, this, [this, saleId] { putAside(saleId); });
    auto *done = new QPushButton(t(QStringLiteral("done"), QStringLiteral("Done")));
    done->setObjectName(QStringLiteral("reminderDone"));
    done->setToolTip(t(QStringLiteral("doneTip"), QStringLiteral("Clear this invoice's reminder")));
    done->setCursor(Qt::PointingHandCursor);
    connect(done, &QPushButton::clicked, this, [this, saleId] { markDone(saleId); });
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(theme.px(0.25));
    buttons->addWidget(later);
    buttons->addWidget(done);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(theme.px(0.75), theme.px(0.5), theme.px(0.75), theme.px(0.5));
    layout->setSpacing(theme.px(0.5));
    layout->addLayout(texts, 1);
    layout->addLayout(buttons);
    return row;
}

// Serves two watched objects: the window, whose resize moves the panel, and the header, which acts
// as a button for folding the list. The resize is passed on so the window still handles it; the
// header events used here are consumed.
bool PaymentReminderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (watched == m_header) {
        // Clicks on the bell and the title arrive here as well, because a label passes on mouse
        // events it has no use for. The close button takes its own left click, so closing does not
        // also fold the list.
        if (event->type() == QEvent::MouseButtonRelease) {
            setExpanded(!m_expanded);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both
            // are tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                setExpanded(!m_expanded);
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

// The function is kept and asked again at each place(), so the area may change over time. It must
// answer in the window's coordinates, since the panel is moved in them, and whatever it captures
// must live as long as it is set here.
void PaymentReminderPanel::setKeepClear(std::function<QRect()> area)
{
    m_keepClear = std::move(area);
    place();
}

void PaymentReminderPanel::place()
{
    if (!parentWidget())
        return;
    const Theme &theme = ThemeManager::instance().theme();
    const int margin = theme.px(1);
    const int width = theme.px(21);
    // The customer names wrap, so the height of the rows depends on the width; the width is
    // settled before the height is read.
    setFixedWidth(width);
    // The list scrolls beyond a few rows, and never runs past the bottom of the window.
    int top = margin;
    // An empty area, or one wholly above the window's top edge, leaves the panel at the plain
    // margin. Otherwise, as QRect::bottom() is the last row inside the area, one is added: an area
    // from 0 with height 60 has bottom 59, and with a margin of 16 the panel starts at 59 + 1 + 8
    // = 68.
    if (m_keepClear) {
        if (const QRect clear = m_keepClear(); !clear.isEmpty() && clear.bottom() >= 0)
            top = std::max(top, clear.bottom() + 1 + margin / 2);
    }
    const int rowsHeight = m_list->contentHeight();
    // The smallest of three heights wins. If the rows need 420, px(22) gives 352 and the window is
    // 600 high, the list gets 300 and scrolls.
    m_list->setFixedHeight(std::min(rowsHeight, std::min(theme.px(22), parentWidget()->height() / 2)));
    adjustSize();
    // Leaves one margin on the right: a window 1280 wide, a panel of 336 and a margin of 16 put
    // the left edge at 928.
    move(parentWidget()->width() - width - margin, top);
    if (!isHidden())
        Q_EMIT placed(geometry());
}

// Runs at the start and after each change of theme. It ends in place() because the panel's width,
// margin and height limit are also taken from theme units.
void PaymentReminderPanel::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    m_bellIcon->setPixmap(ThemeManager::navigationIcon(QStringLiteral("bell"), Qt::white, theme.px(1.25))
                              .pixmap(theme.px(1.25), theme.px(1.25)));
    // QColor::name() gives the "#rrggbb" form that style sheets accept, without any transparency.
    const auto rgb = [](const QColor &colour) { return colour.name(); };
    // Names in braces are filled from the list below the sheet, so a new colour name used here
    // needs an entry there. The selectors match the object names set in the constructor and
    // makeRow(), and have to be renamed together with them.
    setStyleSheet(WidgetStyles::expand(QStringLiteral(R"(
QFrame#paymentReminderPanel { background: {surface}; border: 1px solid {border}; border-radius: {px:0.75}; }
QFrame#paymentReminderHeader { border-top-left-radius: {px:0.75}; border-top-right-radius: {px:0.75};
  background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #f59e0b, stop:1 #ea580c); }
QFrame#paymentReminderHeader:focus { border: 2px solid {text}; }
QLabel#paymentReminderTitle { color: #ffffff; font-weight: 700; font-size: {px:0.95}; }
QLabel#paymentReminderCount { color: #fff7ed; font-size: {px:0.8}; }
QToolButton#paymentReminderClose { color: #ffffff; border: none; background: transparent; font-size: {px:1.25}; }
QToolButton#paymentReminderClose:hover { background: rgba(255, 255, 255, 0.2); border-radius: {px:0.25}; }
QWidget#pagedBlocks { background: transparent; }
QFrame#paymentReminderRow { background: transparent; border-bottom: 1px solid {border}; }
QLabel#reminderCustomer { color: {text}; font-weight: 600; }
QLabel#reminderInvoice { color: {muted}; font-family: monospace; font-size: {px:0.8}; }
QLabel#reminderBalance { color: {danger}; font-weight: 600; font-size: {px:0.85}; }
QLabel#reminderDue { color: {muted}; font-size: {px:0.8}; }
QPushButton#reminderLater, QPushButton#reminderDone { border: none; border-radius: {px:0.375};
  padding: {px:0.25} {px:0.625}; font-size: {px:0.8}; font-weight: 600; }
QPushButton#reminderLater { background: {secondary}; color: {text}; }
QPushButton#reminderLater:hover { background: {secondaryHover}; }
QPushButton#reminderDone { background: {success}; color: #ffffff; }
QPushButton#reminderLater:focus, QPushButton#reminderDone:focus { outline: none; border: 2px solid {text}; }
)"),
                                       theme,
                                       {{QStringLiteral("surface"), rgb(theme.surface)},
                                        {QStringLiteral("border"), rgb(theme.border)},
                                        {QStringLiteral("text"), rgb(theme.text)},
                                        {QStringLiteral("muted"), rgb(theme.textMuted)},
                                        {QStringLiteral("danger"), rgb(theme.danger)},
                                        {QStringLiteral("success"), rgb(theme.success)},
                                        {QStringLiteral("secondary"), rgb(theme.secondary)},
                                        {QStringLiteral("secondaryHover"), rgb(theme.secondaryHover)}}));
    place();
}
