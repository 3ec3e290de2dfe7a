// The quick tour over the main layout.
#include "app/ui/QuickTour.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/MainLayout.h"
#include "app/ui/ThemeManager.h"
#include "main/KeyValueStore.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The backdrop is the same in both themes: it only has to push the interface back.
const QColor backdropColour(0, 0, 0, 128);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

} // namespace

// How far the tour has come, as a thin bar along the top of the card.
class TourProgress : public QWidget
{
public:
    // Expects a value from 0 to 1 and does not clamp it. retranslate() passes the step's number
    // over the count, so the bar is never empty during the tour and is full on the last step.
    void setFraction(double fraction)
    {
        m_fraction = fraction;
        update();
    }
    QSize sizeHint() const override { return {ThemeManager::instance().theme().px(10), minimumSizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, ThemeManager::instance().theme().px(0.375)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = ThemeManager::instance().theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Half the height as radius rounds both ends fully.
        const qreal radius = height() / 2.0;
        painter.setBrush(theme.isDark ? theme.surfaceRaised : theme.border);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setBrush(theme.primary);
        // Drawn over the full-width track: a bar 400 wide at 0.3 is filled up to 120.
        painter.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), radius, radius);
    }

private:
    double m_fraction = 0;
};

// One dot per step: the current one wider, the ones before it tinted; a click on a dot jumps there.
class TourDots : public QWidget
{
public:
    // The fixed size policy keeps the widget at its size hint, so that the dots, which are laid
    // out from x = 0, fill it exactly and can be centred by the card's layout.
    explicit TourDots(std::function<void(int)> chosen) : m_chosen(std::move(chosen))
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setState(int count, int current)
    {
        m_count = count;
        m_current = current;
        // A new count changes the size hint. A new current step alone leaves the total width as it
        // was, but the dots after it shift, so a repaint is needed as well.
        updateGeometry();
        update();
    }

    // Painting, the size hint and clicks all take their positions from here, so they cannot
    // disagree. With dots of 8, gaps of 6 and step 1 current, step 0 starts at 0, step 1 at 14
    // with a width of 24, and step 2 at 44.
    QRect dotRect(int step) const
    {
        int x = 0;
        for (int i = 0; i < step; ++i)
            x += dotWidth(i) + gap();
        return {x, 0, dotWidth(step), dotSize()};
    }

    QSize sizeHint() const override
    {
        // Without dots there is no last one to measure, and dotRect(-1) would describe a dot that
        // does not exist.
        if (m_count == 0)
            return {0, dotSize()};
        // QRect::right() is the last pixel inside, hence the 1: three dots of 8 with gaps of 6 and
        // one of them wide give 52.
        return {dotRect(m_count - 1).right() + 1, dotSize()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = ThemeManager::instance().theme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < m_count; ++i) {
            QColor colour = theme.isDark ? theme.surfaceRaised.lighter(160) : theme.border;
            if (i == m_current)
                colour = theme.primary;
            else if (i < m_current)
                colour = withAlpha(theme.primary, 110);
            painter.setBrush(colour);
            const QRectF dot(dotRect(i));
            painter.drawRoundedRect(dot, dot.height() / 2, dot.height() / 2);
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The gaps belong to the nearer dot, so a slightly missed click still lands.
        const int x = event->position().toPoint().x();
        for (int i = 0; i < m_count; ++i) {
            const QRect dot = dotRect(i);
            // With dots of 8, gaps of 6 and step 1 current, x below 11 picks step 0, x from 11 to
            // 40 picks step 1, and the last dot takes whatever is further right.
            if (x < dot.right() + 1 + gap() / 2 || i == m_count - 1) {
                m_chosen(i);
                // The callback changes the current step and with it the dot positions, so the loop
                // must not go on with the same x.
                break;
            }
        }
        event->accept();
    }

private:
    int dotSize() const { return ThemeManager::instance().theme().px(0.5); }
    int gap() const { return ThemeManager::instance().theme().px(0.375); }
    int dotWidth(int step) const { return step == m_current ? 3 * dotSize() : dotSize(); }

    std::function<void(int)> m_chosen;
    int m_count = 0;
    int m_current = 0;
};

bool QuickTour::isDone(const KeyValueStore &store)
{
    // Anything but the exact text "true" counts as not done; finish() writes that text.
    return store.getItem(doneKey) == QStringLiteral("true");
}

// Built on the first call and kept until the program ends, so references to a step stay valid. The
// entries are filled by position: symbol, title key, English title, text key, English text, route.
// Swapping two strings would still compile, so keep the order.
const QList<TourStep> &QuickTour::steps()
{
    static const QList<TourStep> all{
        {QStringLiteral("👋"), QStringLiteral("tourWelcomeTitle"), QStringLiteral("Welcome to Stonewick Manager!"),
         QStringLiteral("tourWelcomeText"),
         QStringLiteral("This quick tour will show you the key features so you can get started fast. You can skip "
                        "at any time — it only takes about 1 minute."),
         QStringLiteral("/")},
        {QStringLiteral("📊"), QStringLiteral("tourDashboardTitle"), QStringLiteral("Dashboard"),
         QStringLiteral("tourDashboardText"),
         QStringLiteral("Your home base. See today's sales, stock value, low-stock alerts, and recent transactions at "
                        "a glance. Everything important is right here."),
         QStringLiteral("/")},
        {QStringLiteral("📦"), QStringLiteral("tourProductsTitle"), QStringLiteral("Products"),
         QStringLiteral("tourProductsText"),
         QStringLiteral("Add all your marble, tiles, and granite products here. Set SKU, size, category, price, and "
                        "custom attributes. Product images are stored locally."),
         QStringLiteral("/products")},
        {QStringLiteral("🏭"), QStringLiteral("tourGodownsTitle"), QStringLiteral("Godowns (Warehouses)"),
         QStringLiteral("tourGodownsText"),
         QStringLiteral("Create your warehouses or godowns here. You can have multiple godowns and track stock "
                        "independently for each one."),
         QStringLiteral("/godowns")},
        {QStringLiteral("📋"), QStringLiteral("tourStockTitle"), QStringLiteral("Stock Management"),
         QStringLiteral("tourStockText"),
         QStringLiteral("Add stock (Stock In), remove stock (Stock Out), or transfer inventory between godowns. Every "
                        "movement is recorded with a full history."),
         QStringLiteral("/stock-in")},
        {QStringLiteral("🧾"), QStringLiteral("tourSalesTitle"), QStringLiteral("Sales & Billing"),
         QStringLiteral("tourSalesText"),
         QStringLiteral("Create sales invoices instantly. The smart stock algorithm auto-deducts from the right "
                        "godowns when you sell. GST is calculated automatically."),
         QStringLiteral("/sales")},
        {QStringLiteral("👥"), QStringLiteral("tourCustomersTitle"), QStringLiteral("Customers"),
         QStringLiteral("tourCustomersText"),
         QStringLiteral("Manage your customer database. Track purchase history, outstanding balances, GSTIN for GST "
                        "billing, and send reminders for pending payments."),
         QStringLiteral("/customers")},
        {QStringLiteral("📈"), QStringLiteral("tourReportsTitle"), QStringLiteral("Reports & Analytics"),
         QStringLiteral("tourReportsText"),
         QStringLiteral("View stock reports, daily/monthly sales, low-stock alerts, and customer ledgers. Export data "
                        "for your accounts."),
         QStringLiteral("/reports")},
        {QStringLiteral("⚙️"), QStringLiteral("tourSettingsTitle"), QStringLiteral("Settings"),
         QStringLiteral("tourSettingsText"),
         QStringLiteral("Update your company profile, change the theme (light/dark), set currency, configure "
                        "low-stock thresholds, and backup your database."),
         QStringLiteral("/settings")},
        {QStringLiteral("🚀"), QStringLiteral("tourReadyTitle"), QStringLiteral("You're Ready!"),
         QStringLiteral("tourReadyText"),
         QStringLiteral("That's all the essentials! Start by adding your products, then set up your godowns, and "
                        "you'll be creating sales in no time. Good luck! 💪"),
         QStringLiteral("/")},
    };
    return all;
}

// The tour is a child of the window laid over its whole area, and is not part of any layout. The
// card's widgets start without a parent and get one when cardLayout takes them in. The dots'
// callback captures this, which is fine because it first runs on a click, long after construction.
QuickTour::QuickTour(MainLayout &layout, KeyValueStore &persistentStore, QWidget *window)
    : QWidget(window),
      m_layout(layout),
      m_store(persistentStore),
      m_card(new QWidget(this)),
      m_progress(new TourProgress),
      m_heading(new QLabel),
      m_counter(new QLabel),
      m_close(new QToolButton),
      m_symbol(new QLabel),
      m_title(new QLabel),
      m_text(new QLabel),
      m_dots(new TourDots([this](int step) { goToStep(step); })),
      m_skip(new Button(QString(), Button::Variant::Ghost)),
      m_back(new Button(QString(), Button::Variant::Secondary)),
      m_next(new Button(QString(), Button::Variant::Primary))
{
    // The tour cannot do without a parent: its geometry and the resize filter both come from it.
    Q_ASSERT(window);
    setObjectName(QStringLiteral("quickTour"));
    m_card->setObjectName(QStringLiteral("tourCard"));
    m_heading->setObjectName(QStringLiteral("strongText"));
    m_counter->setObjectName(QStringLiteral("mutedText"));
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_text->setObjectName(QStringLiteral("mutedText"));
    m_title->setWordWrap(true);
    m_text->setWordWrap(true);
    m_symbol->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_close->setObjectName(QStringLiteral("modalClose"));
    m_close->setText(QStringLiteral("×"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::TabFocus);
    m_close->setAutoRaise(true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addWidget(m_counter);
    top->addStretch(1);
    top->addWidget(m_close);

    auto *words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->addWidget(m_title);
    words->addWidget(m_text);
    auto *step = new QHBoxLayout;
    step->addWidget(m_symbol, 0, Qt::AlignTop);
    step->addLayout(words, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_skip);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);

    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->addWidget(m_progress);
    cardLayout->addLayout(top);
    cardLayout->addLayout(step);
    cardLayout->addWidget(m_dots, 0, Qt::AlignHCenter);
    cardLayout->addLayout(buttons);

    connect(m_close, &QToolButton::clicked, this, &QuickTour::finish);
    connect(m_skip, &QPushButton::clicked, this, &QuickTour::finish);
    connect(m_back, &QPushButton::clicked, this, &QuickTour::back);
    connect(m_next, &QPushButton::clicked, this, &QuickTour::next);

    const auto addKey = [this](QKeySequence key, auto action) {
        auto *shortcut = new QShortcut(key, this);
        // The keys work while the focus is on the tour or one of its children, so they do not
        // disturb other windows. This is why the focus has to be kept here.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    addKey(QKeySequence(Qt::Key_Right), &QuickTour::next);
    addKey(QKeySequence(Qt::Key_Left), &QuickTour::back);
    addKey(QKeySequence(Qt::Key_Escape), &QuickTour::finish);
    addKey(QKeySequence(Qt::Key_Return), &QuickTour::pressEnter);
    addKey(QKeySequence(Qt::Key_Enter), &QuickTour::pressEnter);

    // Since no layout manages the tour or its card, eventFilter() watches the window for resizes
    // and the card for requests to be laid out again.
    window->installEventFilter(this);
    m_card->installEventFilter(this);
    // A screen shown behind the tour may take the focus for its first field: the tour takes it back,
    // or its keys would stop working.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null widget means the application has lost the focus, and a widget in another window,
        // such as a dialog, may keep it. Once the tour is fading it no longer takes the focus
        // back.
        if (isVisible() && !m_finishing && now && now->window() == this->window() && !isAncestorOf(now))
            m_next->setFocus(Qt::OtherFocusReason);
    });
    connect(&Localisation::instance(), &Localisation::languageChanged, this, &QuickTour::retranslate);
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &QuickTour::applyTheme);
    applyTheme();
    // Hidden explicitly, because Qt would otherwise show this child together with its window.
    // start() makes it visible.
    hide();
}

QuickTour::~QuickTour()
{
    // The base destructor deletes the buttons, which can move the focus. Qt drops this object's
    // connections only after that, so the handler could run on a tour that is already half
    // destroyed.
    disconnect(m_focusWatch);
}

void QuickTour::start()
{
    // Cleared first, since goToStep() does nothing while this is set.
    m_finishing = false;
    setGeometry(parentWidget()->rect());
    show();
    raise();
    goToStep(0);
    // Comes after goToStep(), because the card's height depends on the texts of the step.
    placeCard();
    m_next->setFocus(Qt::OtherFocusReason);
}

// TourDots is defined in this source file, so callers get a plain QWidget and ask dotRect() for
// positions, which are in the coordinates of that widget.
QWidget *QuickTour::dots() const
{
    return m_dots;
}

QRect QuickTour::dotRect(int step) const
{
    return m_dots->dotRect(step);
}

void QuickTour::goToStep(int step)
{
    if (m_finishing)
        return;
    // Out-of-range steps go to the nearest end: with ten steps, -1 becomes 0 and 12 becomes 9.
    m_step = std::clamp(step, 0, int(steps().size()) - 1);
    m_layout.navigate(steps().at(m_step).route);
    // The screen behind was just made or shown; the tour stays on top of it.
    raise();
    retranslate();
}

void QuickTour::next()
{
    // On the last of ten steps m_step is 9, and 9 + 1 reaches the size, so Next ends the tour.
    if (m_step + 1 >= steps().size())
        finish();
    else
        goToStep(m_step + 1);
}

void QuickTour::back()
{
    // The button is hidden on the first step, but the Left key still arrives here.
    if (m_step > 0)
        goToStep(m_step - 1);
}

void QuickTour::pressEnter()
{
    // Enter on one of the tour's buttons presses that button, as in every dialog; elsewhere it moves on.
    if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget()); button && isAncestorOf(button))
        button->click();
    else
        next();
}

// Every way out ends here: Skip, the close button, Escape, a click on the backdrop and Next on the
// last step. The flag makes a second call during the fade harmless and stops goToStep() from
// changing the screen meanwhile.
void QuickTour::finish()
{
    if (m_finishing)
        return;
    m_finishing = true;
    // Stored before the fade rather than after it, so the tour counts as done even if the program
    // closes in between. Skipping counts as done too.
    m_store.setItem(doneKey, QStringLiteral("true"));
    m_fade = new QGraphicsOpacityEffect(this);
    // The widget takes ownership of the effect, which covers its children too, so backdrop and
    // card fade together.
    setGraphicsEffect(m_fade);
    auto *animation = new QPropertyAnimation(m_fade, "opacity", this);
    animation->setDuration(fadeMilliseconds);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // Runs as long as the fade, and not at all if the tour is destroyed first. The start screen is
    // brought up while the tour still covers it. deleteLater() leaves the object alive while
    // finished() is handled, but receivers must not keep a pointer to it.
    QTimer::singleShot(fadeMilliseconds, this, [this] {
        m_layout.navigate(QStringLiteral("/"));
        hide();
        Q_EMIT finished();
        deleteLater();
    });
}

bool QuickTour::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes while hidden can be ignored, because start() takes the window's size afresh.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(parentWidget()->rect());
        placeCard();
    } else if (watched == m_card && event->type() == QEvent::LayoutRequest && isVisible()) {
        // The filter sees the request before the card's own layout has dealt with it. Waiting for
        // the next turn of the event loop lets placeCard() measure up-to-date sizes.
        QTimer::singleShot(0, this, &QuickTour::placeCard);
    }
    return QWidget::eventFilter(watched, event);
}

void QuickTour::placeCard()
{
    const Theme &theme = ThemeManager::instance().theme();
    const QRect area = rect();
    // With a theme unit of 16 pixels, a window 1000 wide gives the full 576, and one 500 wide
    // gives 468, leaving 16 on each side.
    const int width = std::max(0, std::min(theme.px(36), area.width() - 2 * theme.px(1)));
    // The wrapped texts grow taller as the card gets narrower, so the height is asked for at the
    // width just chosen.
    const int wanted = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : m_card->sizeHint().height();
    // The space in the window is applied last and wins over the card's minimum height.
    const int height = std::min(std::max(wanted, m_card->minimumSizeHint().height()), area.height() - 2 * theme.px(1));
    const QRect card((area.width() - width) / 2, area.height() - height - theme.px(1.5), width, height);
    if (m_card->geometry() != card) {
        m_card->setGeometry(card);
        // The card's background is painted by the tour itself, so moving the card is not enough:
        // the tour has to repaint as well.
        update();
    }
}

void QuickTour::paintEvent(QPaintEvent *)
{
    const Theme &theme = ThemeManager::instance().theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), backdropColour);
    painter.setPen(QPen(theme.border, 1));
    painter.setBrush(theme.surface);
    const qreal radius = theme.px(0.875);
    // The inset of half a pixel centres the one-pixel border on whole pixels. For a card starting
    // at x = 212 the line runs at 212.5 and fills column 212 instead of blurring over two.
    painter.drawRoundedRect(QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void QuickTour::mousePressEvent(QMouseEvent *event)
{
    // Remembered for mouseReleaseEvent(). A press of another button sets it to false and so
    // cancels a close that was under way.
    m_pressedOnBackdrop =
        event->button() == Qt::LeftButton && !m_card->geometry().contains(event->position().toPoint());
    // Accepted so that the press does not go on to the window behind; the release and the wheel
    // are treated the same way.
    event->accept();
}

void QuickTour::mouseReleaseEvent(QMouseEvent *event)
{
    // Both ends on the backdrop, as for dialogs; a press inside the card that no button took does nothing.
    const bool close = m_pressedOnBackdrop && event->button() == Qt::LeftButton
                       && !m_card->geometry().contains(event->position().toPoint());
    m_pressedOnBackdrop = false;
    event->accept();
    if (close)
        finish();
}

void QuickTour::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

bool QuickTour::focusNextPrevChild(bool next)
{
    // Tab goes round the tour's own buttons, never to the screen behind it.
    QList<QWidget *> chain;
    for (QWidget *widget : {static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_skip),
                            static_cast<QWidget *>(m_back), static_cast<QWidget *>(m_next)}) {
        // Back drops out on the first step. The other three are not hidden on their own, so the
        // chain is never empty and the modulo below never divides by zero.
        if (widget->isVisibleTo(this))
            chain.append(widget);
    }
    const qsizetype current = chain.indexOf(QApplication::focusWidget());
    const qsizetype count = chain.size();
    // Adding count keeps the sum from going negative: with four buttons, going back from 0 gives
    // (0 - 1 + 4) % 4 = 3. If the focus is on none of them, Tab starts at the first and Shift+Tab
    // at the last.
    const qsizetype target = current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : -1) + count) % count;
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True tells Qt that the focus has been dealt with, so it does not search further.
    return true;
}

void QuickTour::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    // The cast relies on the constructor having given the card a QVBoxLayout; change both
    // together.
    auto *cardLayout = static_cast<QVBoxLayout *>(m_card->layout());
    const int padding = theme.px(1.25);
    cardLayout->setContentsMargins(padding, padding, padding, padding);
    cardLayout->setSpacing(theme.px(0.875));
    QFont symbolFont = m_symbol->font();
    symbolFont.setPixelSize(theme.px(2.25));
    m_symbol->setFont(symbolFont);
    // The state is unchanged, but the dots' size comes from the theme, and setState() makes them
    // report a new size hint and repaint.
    m_dots->setState(int(steps().size()), m_step);
    m_progress->updateGeometry();
    update();
    if (isVisible())
        placeCard();
}

// Fills in everything that depends on the step or the language, which is why goToStep() and
// languageChanged share it. It reads m_step, so that has to be set first.
void QuickTour::retranslate()
{
    const TourStep &step = steps().at(m_step);
    const int count = int(steps().size());
    const bool last = m_step == count - 1;
    // Counted from 1: the third of ten steps has index 2 and gives 0.3, with "3 / 10" as its
    // counter.
    m_progress->setFraction(double(m_step + 1) / count);
    m_dots->setState(count, m_step);
    m_heading->setText(t(QStringLiteral("quickTour"), QStringLiteral("Quick Tour")));
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_step + 1).arg(count));
    m_symbol->setText(step.symbol);
    m_title->setText(t(step.titleKey, step.title));
    m_text->setText(t(step.textKey, step.text));
    const QString skip = t(QStringLiteral("skipTour"), QStringLiteral("Skip tour"));
    m_skip->setText(skip);
    // The keys named in the tips are written by hand and have to match the shortcuts set up in the
    // constructor.
    m_skip->setToolTip(skip + QStringLiteral(" (Esc)"));
    m_close->setToolTip(skip + QStringLiteral(" (Esc)"));
    m_close->setAccessibleName(skip);
    m_back->setText(t(QStringLiteral("back"), QStringLiteral("Back")));
    m_back->setToolTip(m_back->text() + QStringLiteral(" (←)"));
    // Hiding the button takes the focus off it if it had it, which the check at the end of this
    // method makes up for.
    m_back->setVisible(m_step > 0);
    m_next->setText(last ? t(QStringLiteral("tourDone"), QStringLiteral("Done! 🎉"))
                         : t(QStringLiteral("next"), QStringLiteral("Next")));
    m_next->setToolTip(m_next->text() + QStringLiteral(" (→, Enter)"));
    // Back vanishing on the first step must not leave the focus nowhere.
    if (isVisible() && !QApplication::focusWidget())
        m_next->setFocus(Qt::OtherFocusReason);
    else if (isVisible() && QApplication::focusWidget() == m_back && !m_back->isVisible())
        m_next->setFocus(Qt::OtherFocusReason);
}
