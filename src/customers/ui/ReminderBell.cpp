// The reminder bell, its drop-down and the watcher.
#include "customers/ui/ReminderBell.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/Notifier.h"
#include "app/ui/PagedBlockList.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"
#include "documents/Formatting.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the number of pending reminders on a button, lists them in a popup and runs the rounds
// that keep them up to date. The timer and data changes both lead to continueRound(), which may
// spread over several turns of the event loop; m_roundRunning stays true throughout, so rounds
// never overlap. The bell owns the ReminderStore and the popup only refers to it: the popup's
// buttons call the store, and the store's remindersChanged signal refreshes badge and list alike.
// Data changes start a round only once startWatcher() has run.
ReminderBell::ReminderBell(Notifier &notifier, Clock &clock, QWidget *parent)
    : QToolButton(parent), m_notifier(notifier), m_store(notifier, clock)
{
    refreshBadge();
    connect(this, &QToolButton::clicked, this, &ReminderBell::openDropDown);
    connect(&m_store, &ReminderStore::remindersChanged, this, &ReminderBell::refreshBadge);
    // A payment or a deleted customer closes that customer's reminder at once, without toasts;
    // the round's own writes announce reminders only, which this does not listen to.
    connect(&ChangeHub::instance(), &ChangeHub::changed, this, [this](DataKinds kinds) {
        if (!watching() || m_roundRunning || !(kinds & (DataKinds(DataKind::Customers) | DataKind::Payments | DataKind::Sales)))
            return;
        m_roundRunning = true;
        continueRound(false);
    });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &ReminderBell::refreshBadge);
    m_watch.setInterval(watchIntervalMilliseconds);
    connect(&m_watch, &QTimer::timeout, this, &ReminderBell::runWatcherRound);
}

void ReminderBell::startWatcher()
{
    // A second call would restart the interval and queue another first round.
    if (m_watch.isActive())
        return;
    m_watch.start();
    // The repeating timer fires for the first time only after a full interval, 180 seconds, so the
    // early first round needs a timer of its own.
    QTimer::singleShot(firstRoundDelayMilliseconds, this, &ReminderBell::runWatcherRound);
}

ReminderBell::~ReminderBell() = default;

void ReminderBell::runWatcherRound()
{
    if (m_roundRunning)
        return;
    m_roundRunning = true;
    // Stock is looked at only in the watcher's own rounds; a round started by a data change goes
    // straight to continueRound().
    m_store.checkLowStockReminders();
    continueRound(true);
}

void ReminderBell::continueRound(bool announce)
{
    // A check that returns false ends the round, but the list is still loaded, so badge and popup
    // show what the store holds.
    if (!m_store.checkPaymentReminders(createdAtOnce)) {
        m_store.loadReminders();
    } else if (m_store.moreToCreate()) {
        // A delay of 0 lets waiting events such as clicks and repaints run before the next batch.
        // With 1200 reminders to make and 500 at once, the work takes three turns. The flag stays
        // set in between, which keeps the timer and data changes from starting a second round.
        QTimer::singleShot(0, this, [this, announce] { continueRound(announce); });
        return;
    }
    m_roundRunning = false;
    if (announce)
        announceDue();
}

void ReminderBell::announceDue()
{
    // Stock reminders are never due (getPendingReminders leaves them out): every notice is a bell.
    static const QString symbol = QStringLiteral("🔔");
    const QList<Reminder> due = m_store.getPendingReminders();
    // The extra 1 avoids a closing notice that speaks for a single reminder. With a limit of 3,
    // four due reminders get four notices, while five get three and then one that says 2 more.
    const qsizetype oneByOne = due.size() > announcedOneByOne + 1 ? announcedOneByOne : due.size();
    for (qsizetype index = 0; index < oneByOne; ++index) {
        const Reminder &reminder = due.at(index);
        m_notifier.announce(symbol, ReminderStore::shownTitle(reminder), ReminderStore::shownDescription(reminder),
                            announcementMilliseconds);
    }
    if (oneByOne < due.size()) {
        m_notifier.announce(symbol,
                            t(QStringLiteral("moreRemindersDue"), QStringLiteral("%1 more reminders are due"))
                                .arg(due.size() - oneByOne),
                            t(QStringLiteral("openBellToSee"), QStringLiteral("Open the bell to see them all.")),
                            announcementMilliseconds);
    }
}

void ReminderBell::refreshBadge()
{
    const int count = badgeCount();
    const QString name = t(QStringLiteral("reminders"), QStringLiteral("Reminders"));
    // The badge counts customers, the payment panel invoices: each says which, so the two numbers
    // are not read as one.
    setToolTip(name + QLatin1Char('\n')
               + t(QStringLiteral("bellCountsCustomers"), QStringLiteral("%1 pending, one for each customer who owes"))
                     .arg(count));
    setAccessibleName(count > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name);
    // paintEvent() reads the count afresh, so asking for a repaint is enough to change the badge.
    update();
}

void ReminderBell::openDropDown()
{
    // The pointer is a QPointer, which turns null by itself once the closed list has been deleted,
    // so a set pointer means the click should close the list.
    if (m_dropDown) {
        m_dropDown->close();
        return;
    }
    auto *dropDown = new ReminderDropDown(m_store, this);
    dropDown->setAttribute(Qt::WA_DeleteOnClose);
    m_dropDown = dropDown;
    // Below the bell, opening over the screen beside the sidebar.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    // The popup is in no layout that would size it, so it takes its size from its content before
    // it is placed and shown.
    dropDown->adjustSize();
    dropDown->move(below);
    dropDown->show();
    // The list needs the keyboard focus for its Escape key to work.
    dropDown->setFocus(Qt::PopupFocusReason);
}

void ReminderBell::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    const int count = badgeCount();
    if (count <= 0)
        return;
    const Theme &theme = ThemeManager::instance().theme();
    const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
    QFont font = this->font();
    font.setPixelSize(std::max(8, theme.px(0.625)));
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int height = metrics.height();
    // At least as wide as it is high, so a single digit sits in a circle and longer text in a
    // pill. With a height of 12, a text 6 wide gives 12 and a text 20 wide gives 26.
    const int width = std::max(height, metrics.horizontalAdvance(text) + height / 2);
    // The local width and height hide the widget's methods of the same name, hence this->width().
    // The badge sits in the top right corner.
    const QRect badge(this->width() - width, 0, width, height);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.danger);
    painter.drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
}

ReminderDropDown::ReminderDropDown(ReminderStore &store, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_store(store), m_heading(new QLabel(this)), m_list(new PagedBlockList(this))
{
    setObjectName(QStringLiteral("reminderDropDown"));
    setAttribute(Qt::WA_StyledBackground);
    m_heading->setObjectName(QStringLiteral("reminderHeading"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list, 1);
    connect(&m_store, &ReminderStore::remindersChanged, this, &ReminderDropDown::rebuild);
    // Must come after the layout is made, because applyTheme() sets the margins through layout().
    applyTheme();
    rebuild();
}

QString ReminderDropDown::heading() const
{
    return m_heading->text();
}

int ReminderDropDown::shownBlocks() const
{
    // The "No pending reminders" label is itself a block of the list, so made() alone would count
    // it as a reminder.
    return m_store.reminders().isEmpty() ? 0 : m_list->made();
}

void ReminderDropDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ReminderDropDown::showMore()
{
    m_list->makeMore();
}

void ReminderDropDown::rebuild()
{
    const QList<Reminder> reminders = m_store.reminders();
    m_heading->setText(t(QStringLiteral("remindersCount"), QStringLiteral("Reminders (%1)")).arg(reminders.size()));
    m_heading->setToolTip(
        t(QStringLiteral("bellCountsCustomers"), QStringLiteral("%1 pending, one for each customer who owes"))
            .arg(reminders.size()));
    if (reminders.isEmpty()) {
        // The empty message goes in as a one-block list, which also replaces the blocks of
        // reminders that have just gone.
        m_list->setBlocks(1, [](int) {
            auto *none = WidgetStyles::styledLabel(QStringLiteral("mutedText"));
            none->setObjectName(QStringLiteral("noReminders"));
            none->setText(t(QStringLiteral("noPendingReminders"), QStringLiteral("No pending reminders")));
            none->setAlignment(Qt::AlignCenter);
            return none;
        });
        return;
    }
    // The lambda holds its own copy of the reminders because blocks are made later, as the user
    // scrolls. Each index therefore still points into the list the heading counted, even if the
    // store has moved on.
    m_list->setBlocks(static_cast<int>(reminders.size()),
                      [this, reminders](int index) { return makeBlock(reminders.at(index)); });
}

QWidget *ReminderDropDown::makeBlock(const Reminder &reminder)
{
    auto *block = new QFrame;
    block->setObjectName(QStringLiteral("reminderBlock"));
    block->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(block);
    const Theme &theme = ThemeManager::instance().theme();
    layout->setContentsMargins(theme.px(0.625), theme.px(0.5), theme.px(0.625), theme.px(0.5));
    layout->setSpacing(theme.px(0.25));
    const auto addText = [&](const QString &text, const char *name) {
        auto *label = new QLabel(text);
        label->setObjectName(QLatin1String(name));
        // Plain text keeps a title or description that contains markup characters from being read
        // as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    addText(ReminderStore::shownTitle(reminder), "reminderTitle");
    // Without this test, an empty description would leave a blank line in the block.
    if (!reminder.description.isEmpty())
        addText(ReminderStore::shownDescription(reminder), "reminderDescription");
    addText(Formatting::screenDate(reminder.reminderDate), "reminderDate");

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(theme.px(0.5));
    // The buttons outlive this call, so their handlers capture the id by value and not the
    // reference to the reminder.
    const qint64 id = reminder.id;
    auto *complete = new QPushButton(t(QStringLiteral("complete"), QStringLiteral("Complete")));
    complete->setObjectName(QStringLiteral("completeReminder"));
    complete->setCursor(Qt::PointingHandCursor);
    connect(complete, &QPushButton::clicked, this, [this, id] { m_store.markComplete(id); });
    auto *dismiss = new QPushButton(t(QStringLiteral("dismiss"), QStringLiteral("Dismiss")));
    dismiss->setObjectName(QStringLiteral("dismissReminder"));
    dismiss->setCursor(Qt::PointingHandCursor);
    connect(dismiss, &QPushButton::clicked, this, [this, id] { m_store.markDismissed(id); });
    buttons->addWidget(complete);
    buttons->addWidget(dismiss);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // A little space under each block.
    auto *spaced = new QWidget;
    auto *spacing = new QVBoxLayout(spaced);
    // The gap belongs to an outer widget because the block paints its own background: a margin
    // inside the block would be coloured too.
    spacing->setContentsMargins(0, 0, 0, theme.px(0.5));
    spacing->addWidget(block);
    return spaced;
}

void ReminderDropDown::applyTheme()
{
    // Runs once for each popup. Since openDropDown() builds a new one every time, the list takes
    // the theme in force when it opens.
    const Theme &theme = ThemeManager::instance().theme();
    setFixedWidth(theme.px(20));
    m_list->setMaximumHeight(theme.px(26));
    layout()->setContentsMargins(theme.px(0.75), theme.px(0.75), theme.px(0.75), theme.px(0.75));
    const auto rgb = [](const QColor &colour) { return colour.name(); };
    // The selectors match the object names set in the constructor, rebuild() and makeBlock();
    // renaming one there loses its style here. Names in braces are filled in from the map below.
    setStyleSheet(WidgetStyles::expand(QStringLiteral(R"(
QFrame#reminderDropDown { background: {surface}; border: 1px solid {border}; border-radius: {px:0.5}; }
QLabel#reminderHeading { color: {text}; font-size: {px:1}; font-weight: 700; padding-bottom: {px:0.25}; }
QWidget#pagedBlocks { background: transparent; }
QFrame#reminderBlock { background: {raised}; border-radius: {px:0.5}; }
QLabel#reminderTitle { color: {text}; font-weight: 700; }
QLabel#reminderDescription { color: {text}; font-size: {px:0.875}; }
QLabel#reminderDate, QLabel#noReminders { color: {muted}; font-size: {px:0.8}; }
QPushButton#completeReminder, QPushButton#dismissReminder { color: #ffffff; border: none; border-radius: {px:0.375};
  padding: {px:0.25} {px:0.75}; font-size: {px:0.8}; font-weight: 600; }
QPushButton#completeReminder { background: {success}; }
QPushButton#dismissReminder { background: {muted}; }
QPushButton#completeReminder:focus, QPushButton#dismissReminder:focus { outline: none; border: 2px solid {text}; }
)"),
                                              theme,
                                              {{QStringLiteral("surface"), rgb(theme.surface)},
                                               {QStringLiteral("raised"), rgb(theme.surfaceRaised)},
                                               {QStringLiteral("border"), rgb(theme.border)},
                                               {QStringLiteral("text"), rgb(theme.text)},
                                               {QStringLiteral("muted"), rgb(theme.textMuted)},
                                               {QStringLiteral("success"), rgb(theme.success)}}));
}
