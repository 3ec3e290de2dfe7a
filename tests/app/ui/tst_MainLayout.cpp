// The shell on screen: every route opens, the current item is highlighted, rows are reordered by
// dragging their grip (and the order survives a restart), a short press still navigates, toasts
// come and go, language and font size changes reach what is shown, and the rows' drawn icons
// follow their state, the theme and the font size; the grip shows while the pointer is over its row.
// A theme or font size switch restyles each widget a fixed number of times, not once per level of
// its depth, and reads nothing stored.
#include "TestEnvironment.h"
#include "support/ScratchDatabase.h"

#include "app/Localisation.h"
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/FocusRing.h"
#include "app/ui/MainLayout.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/NavigationList.h"
#include "app/ui/NavigationRow.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ToastArea.h"
#include "app/ui/ViewHeader.h"
#include "sales/ui/PaymentReminderPanel.h"
#include "customers/ui/ReminderBell.h"
#include "data/Database.h"
#include "main/TemporaryKeyValueStore.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace {

// Counts the style changes each widget is sent: each one is a pass of the style sheet's rules over it
// and a new layout of it, which a switch over every screen pays once per widget and time. Widgets
// under a sheet of their own (set again by their card at each switch) are left out: their card
// restyles them.
class StyleChangeCounter : public QObject
{
public:
    StyleChangeCounter() { qApp->installEventFilter(this); }
    ~StyleChangeCounter() override { qApp->removeEventFilter(this); }

    // The most any one widget was sent, and a widget that was sent that many.
    std::pair<int, QString> most() const
    {
        std::pair<int, QString> found{0, QString()};
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
            if (it.value() > found.first)
                found = {it.value(), it.key()};
        }
        return found;
    }
    void clear() { m_counts.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange && watched->isWidgetType() && !underOwnSheet(watched))
            ++m_counts[QStringLiteral("%1 %2 %3")
                           .arg(watched->metaObject()->className(), watched->objectName())
                           .arg(quintptr(watched), 0, 16)];
        return false;
    }

private:
    static bool underOwnSheet(QObject *watched)
    {
        for (auto *widget = static_cast<QWidget *>(watched); widget; widget = widget->parentWidget()) {
            if (!widget->styleSheet().isEmpty())
                return true;
        }
        return false;
    }

    QHash<QString, int> m_counts;
};

// Counts the statements run on the shop's connection while it lives.
class StatementCounter
{
public:
    StatementCounter()
    {
        sqlite3_trace_v2(databaseConnection().handle(), SQLITE_TRACE_STMT, &StatementCounter::traced, &m_statements);
    }
    ~StatementCounter() { sqlite3_trace_v2(databaseConnection().handle(), 0, nullptr, nullptr); }
    // What was run, one statement a line.
    QString statements() const { return m_statements.join(QLatin1Char('\n')); }

private:
    static int traced(unsigned, void *statements, void *, void *sql)
    {
        static_cast<QStringList *>(statements)->append(QString::fromUtf8(static_cast<const char *>(sql)));
        return 0;
    }
    QStringList m_statements;
};

QStringList rowPaths(const NavigationList *list)
{
    QStringList paths;
    for (const NavigationRow *row : list->rows())
        paths.append(row->item().path);
    return paths;
}

// Sends a mouse event to the widget as the pointer would, at a point given in its coordinates.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local, Qt::MouseButtons buttons)
{
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A press on the row's grip, a move of `dy` pixels, a release there.
void dragGrip(NavigationRow *row, int dy)
{
    QWidget *grip = row->grip();
    const QPoint start = grip->rect().center();
    sendMouse(grip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(grip, QEvent::MouseMove, start + QPoint(0, dy / 2), Qt::LeftButton);
    sendMouse(grip, QEvent::MouseMove, start + QPoint(0, dy), Qt::LeftButton);
    sendMouse(grip, QEvent::MouseButtonRelease, start + QPoint(0, dy), Qt::NoButton);
}

// The colour of the most opaque pixel a label shows: the ink of a drawn icon.
QColor inkOf(const QLabel *label)
{
    const QImage image = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor colour = image.pixelColor(x, y); colour.alpha() > ink.alpha())
                ink = colour;
    ink.setAlpha(255);
    return ink;
}

bool sameColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6
           && std::abs(a.blue() - b.blue()) <= 6;
}

// The rows whose icon or grip is not drawn in the colour and size its state and the theme ask for.
QStringList wronglyDrawnRows(const NavigationList *list, const QString &currentPath)
{
    const Theme &theme = ThemeManager::instance().theme();
    QStringList wrong;
    for (const NavigationRow *row : list->rows()) {
        const bool current = row->item().path == currentPath;
        const auto *grip = qobject_cast<const QLabel *>(row->grip());
        const QLabel *icon = nullptr;
        for (const QLabel *label : row->findChildren<QLabel *>())
            if (label != grip && label->objectName().isEmpty())
                icon = label;
        const QColor iconInk = current ? QColor(Qt::white) : theme.textMuted;
        const QColor gripInk = current ? QColor(0xe0, 0xf2, 0xfe) : theme.textMuted;
        if (!sameColour(inkOf(icon), iconInk)
            || icon->pixmap().deviceIndependentSize().toSize() != QSize(theme.px(1.25), theme.px(1.25)))
            wrong.append(row->item().path + QStringLiteral(" icon ") + inkOf(icon).name());
        if (!sameColour(inkOf(grip), gripInk)
            || grip->pixmap().deviceIndependentSize().toSize() != QSize(theme.px(0.875), theme.px(0.875)))
            wrong.append(row->item().path + QStringLiteral(" grip ") + inkOf(grip).name());
    }
    return wrong;
}

int offsetBetween(const NavigationRow *from, const NavigationRow *to)
{
    return to->mapTo(from->window(), to->rect().center()).y() - from->mapTo(from->window(), from->rect().center()).y();
}

} // namespace

class MainLayoutTest : public QObject
{
    Q_OBJECT

public:
    explicit MainLayoutTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void everyRouteOpensAndHighlightsItsItem();
    void draggingAGripReordersAndPersists();
    void shortPressNavigatesAndDoesNotReorder();
    void toastsStackAndLeave();
    void languageAndFontSizeReachTheScreen();
    void iconsAndGripsFollowTheRowAndTheTheme();
    void gripShowsWhileThePointerIsOverItsRow();
    void rowsAreReachedAndOpenedFromTheKeyboard();
    void everyScreenOpensByItsKey();
    void screenKeysWaitWhileADialogIsOpen();
    void keyboardFocusIsRinged_data();
    void keyboardFocusIsRinged();
    void noticesStayClearOfTheHeaderButtons_data();
    void noticesStayClearOfTheHeaderButtons();
    void appearanceSwitchRestylesOnceAndReadsNothing();

private:
    std::unique_ptr<ScratchDatabase> m_database;
    std::unique_ptr<TemporaryKeyValueStore> m_persistent;
    std::unique_ptr<TemporaryKeyValueStore> m_temporary;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ApplicationRoot> m_root;

    void startShell()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1400, 900);
        m_root = std::make_unique<ApplicationRoot>(m_window.get(), *m_persistent, *m_temporary);
        m_root->start();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
};

void MainLayoutTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_persistent = std::make_unique<TemporaryKeyValueStore>();
    // A shop that was set up long ago: no first-run dialog comes over the shell being tested.
    m_persistent->setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    m_temporary = std::make_unique<TemporaryKeyValueStore>();
    startShell();
}

void MainLayoutTest::cleanup()
{
    m_root.reset();
    m_window.reset();
    // Gone before the next case makes its own: a scratch database going away points the data
    // layer back at the default folder, which would undo the next one's.
    m_database.reset();
    Localisation::instance().setLanguage(QStringLiteral("en"));
}

void MainLayoutTest::everyRouteOpensAndHighlightsItsItem()
{
    MainLayout *layout = m_root->layout();
    QCOMPARE(layout->currentPath(), QStringLiteral("/"));
    QCOMPARE(rowPaths(layout->navigation()).size(), 17);
    QVERIFY(!rowPaths(layout->navigation()).contains(QStringLiteral("/supplier-bill-import")));
    for (const QString &path : MainLayout::routePaths()) {
        layout->navigate(path);
        QCOMPARE(layout->currentPath(), path);
        QVERIFY(layout->currentView());
        for (const NavigationRow *row : layout->navigation()->rows())
            QCOMPARE(row->property("current").toBool(), row->item().path == path);
    }
    // A click on a row opens its view.
    NavigationRow *customers = layout->navigation()->rows().at(5);
    QTest::mouseClick(customers, Qt::LeftButton, Qt::NoModifier,
                      customers->rect().center() + QPoint(customers->width() / 4, 0));
    QCOMPARE(layout->currentPath(), QStringLiteral("/customers"));
    // The sidebar is sixteen times the base font size wide.
    QCOMPARE(layout->sidebar()->width(), 16 * 16);
}

void MainLayoutTest::draggingAGripReordersAndPersists()
{
    NavigationList *list = m_root->layout()->navigation();
    const QStringList before = rowPaths(list);
    NavigationRow *third = list->rows().at(2);
    const int distance = offsetBetween(third, list->rows().at(0));

    dragGrip(third, distance);

    QCOMPARE(rowPaths(list).mid(0, 4), (QStringList{before.at(2), before.at(0), before.at(1), before.at(3)}));
    QCOMPARE(m_root->layout()->currentPath(), QStringLiteral("/")); // the release ending a drag does not navigate
    QCOMPARE(*m_persistent->getItem(NavigationItems::storageKey), NavigationItems::serialise(list->items()));

    // The next plain click navigates as usual.
    NavigationRow *invoices = list->rows().at(3);
    QTest::mouseClick(invoices, Qt::LeftButton, Qt::NoModifier,
                      invoices->rect().center() + QPoint(invoices->width() / 4, 0));
    QCOMPARE(m_root->layout()->currentPath(), invoices->item().path);

    // A new start shows the same order.
    m_root.reset();
    m_window.reset();
    startShell();
    QCOMPARE(rowPaths(m_root->layout()->navigation()).mid(0, 3),
             (QStringList{before.at(2), before.at(0), before.at(1)}));
}

void MainLayoutTest::shortPressNavigatesAndDoesNotReorder()
{
    NavigationList *list = m_root->layout()->navigation();
    const QStringList before = rowPaths(list);
    NavigationRow *row = list->rows().at(4);

    dragGrip(row, 3);

    QCOMPARE(rowPaths(list), before);
    QVERIFY(!m_persistent->getItem(NavigationItems::storageKey));
    QCOMPARE(m_root->layout()->currentPath(), before.at(4));
}

void MainLayoutTest::toastsStackAndLeave()
{
    ToastArea *toasts = m_root->toasts();
    m_root->notifier().success(QStringLiteral("Sale created: 12"));
    m_root->notifier().error(QStringLiteral("Failed to load sales"));
    QCOMPARE(toasts->visibleMessages(),
             (QStringList{QStringLiteral("Sale created: 12"), QStringLiteral("Failed to load sales")}));
    QVERIFY(toasts->isVisible());
    // Top right, inside the window.
    QVERIFY(toasts->geometry().right() < m_window->width());
    QVERIFY(toasts->geometry().left() > m_window->width() / 2);
    QTRY_COMPARE_WITH_TIMEOUT(toasts->visibleMessages(), QStringList{QStringLiteral("Failed to load sales")}, 3000);
    QTRY_VERIFY_WITH_TIMEOUT(toasts->visibleMessages().isEmpty(), 3000);
}

void MainLayoutTest::languageAndFontSizeReachTheScreen()
{
    NavigationRow *row = m_root->layout()->navigation()->rows().at(5);
    const auto label = [row] { return row->findChild<QLabel *>(QStringLiteral("navigationLabel"))->text(); };
    QCOMPARE(label(), QStringLiteral("Customers"));
    m_root->settings().setLanguage(QStringLiteral("gu"));
    QCOMPARE(label(), QStringLiteral("ગ્રાહકો"));
    m_root->settings().setLanguage(QStringLiteral("hi"));
    QCOMPARE(label(), QStringLiteral("ग्राहक"));

    m_root->settings().setFontSize(24);
    QCOMPARE(ThemeManager::instance().theme().baseFontSize, 24);
    QCOMPARE(QApplication::font().pixelSize(), 24);
    QCOMPARE(m_root->layout()->sidebar()->width(), 16 * 24);
    m_root->settings().setTheme(QStringLiteral("dark"));
    QVERIFY(ThemeManager::instance().theme().isDark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), Theme::dark().window);
}

// The drawings are kept once made: each must still come in the colour of its row's state and
// theme, and in the size of the font.
void MainLayoutTest::iconsAndGripsFollowTheRowAndTheTheme()
{
    const NavigationList *list = m_root->layout()->navigation();
    QCOMPARE(wronglyDrawnRows(list, QStringLiteral("/")), QStringList());
    m_root->layout()->navigate(QStringLiteral("/customers"));
    QCOMPARE(wronglyDrawnRows(list, QStringLiteral("/customers")), QStringList());
    m_root->settings().setTheme(QStringLiteral("dark"));
    QCOMPARE(wronglyDrawnRows(list, QStringLiteral("/customers")), QStringList());
    m_root->settings().setFontSize(24);
    QCOMPARE(wronglyDrawnRows(list, QStringLiteral("/customers")), QStringList());
    m_root->settings().setTheme(QStringLiteral("light"));
    m_root->layout()->navigate(QStringLiteral("/"));
    QCOMPARE(wronglyDrawnRows(list, QStringLiteral("/")), QStringList());
}

void MainLayoutTest::gripShowsWhileThePointerIsOverItsRow()
{
    NavigationRow *row = m_root->layout()->navigation()->rows().at(2);
    const int widthBefore = row->grip()->width();
    QVERIFY(!row->grip()->isVisible());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    QVERIFY(row->grip()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QVERIFY(!row->grip()->isVisible());
    // Hidden, it keeps its room: the icon and label do not move under the pointer.
    QCOMPARE(row->grip()->width(), widthBefore);
    QVERIFY(row->grip()->width() > 0);
}

void MainLayoutTest::rowsAreReachedAndOpenedFromTheKeyboard()
{
    const QList<NavigationRow *> rows = m_root->layout()->navigation()->rows();
    m_window->activateWindow();
    rows.at(0)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(rows.at(0)->hasFocus());
    QTest::keyClick(rows.at(0), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rows.at(2));
    QTest::keyClick(rows.at(2), Qt::Key_Return);
    QCOMPARE(m_root->layout()->currentPath(), rows.at(2)->item().path);
    QTest::keyClick(rows.at(3), Qt::Key_Space);
    QCOMPARE(m_root->layout()->currentPath(), rows.at(3)->item().path);
}

// Each screen has its own key, tied to the screen and not to its place in the user's order, and the
// row's tooltip names it in the interface's language.
void MainLayoutTest::everyScreenOpensByItsKey()
{
    // A reordered sidebar: the keys move with their screens.
    m_persistent->setItem(NavigationItems::storageKey, QStringLiteral("[\"/settings\",\"/godowns\"]"));
    m_root.reset();
    m_window.reset();
    startShell();
    MainLayout *layout = m_root->layout();
    const QList<NavigationRow *> rows = layout->navigation()->rows();
    QCOMPARE(rows.first()->item().path, QStringLiteral("/settings"));
    QSet<int> keys;
    for (const NavigationRow *row : rows) {
        const QKeySequence key = row->item().shortcut();
        QVERIFY2(!key.isEmpty(), qPrintable(row->item().path));
        keys.insert(key[0].toCombined());
        QVERIFY2(row->toolTip().contains(key.toString(QKeySequence::NativeText)), qPrintable(row->toolTip()));
        QVERIFY2(row->toolTip().contains(t(row->item().labelKey)), qPrintable(row->toolTip()));
    }
    QCOMPARE(keys.size(), rows.size());
    // Starting from a screen other than each one, so every key has to move the shell.
    for (const NavigationRow *row : rows) {
        layout->navigate(row->item().path == QStringLiteral("/") ? QStringLiteral("/settings") : QStringLiteral("/"));
        const QKeyCombination key = row->item().shortcut()[0];
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(focused, key.key(), key.keyboardModifiers());
        QCOMPARE(layout->currentPath(), row->item().path);
    }

    m_root->settings().setLanguage(QStringLiteral("gu"));
    const NavigationRow *customers = nullptr;
    for (const NavigationRow *row : rows)
        if (row->item().path == QStringLiteral("/customers"))
            customers = row;
    QVERIFY(customers->toolTip().contains(QStringLiteral("ગ્રાહકો")));
    QVERIFY(customers->toolTip().contains(QStringLiteral("દબાવો")));
    QVERIFY(!customers->toolTip().contains(QStringLiteral("press")));
}

void MainLayoutTest::screenKeysWaitWhileADialogIsOpen()
{
    MainLayout *layout = m_root->layout();
    auto *dialog = new ModalDialog(QStringLiteral("Edit"), m_window.get());
    auto *field = new QLineEdit(dialog->body());
    (new QVBoxLayout(dialog->body()))->addWidget(field);
    dialog->open();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(layout->currentPath(), QStringLiteral("/"));
    QVERIFY(dialog->isVisible());
    dialog->hide();
    QTest::keyClick(m_window.get(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(layout->currentPath(), QStringLiteral("/sales"));
}

void MainLayoutTest::keyboardFocusIsRinged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("theme");
    for (const char *theme : {"light", "dark"}) {
        for (const char *kind : {"sidebar row", "current sidebar row", "reminder bell", "check box", "table", "button"})
            QTest::addRow("%s, %s", kind, theme) << QString::fromLatin1(kind) << QString::fromLatin1(theme);
    }
}

// A focus reached by Tab is drawn: the widget looks different from the same widget unfocused; a
// focus given by a click is not.
void MainLayoutTest::keyboardFocusIsRinged()
{
    QFETCH(QString, kind);
    QFETCH(QString, theme);
    m_root->settings().setTheme(theme);
    MainLayout *layout = m_root->layout();

    // Loose widgets of the kinds the screens use, in a strip under the shell.
    auto *strip = new QWidget(m_window.get());
    strip->setGeometry(300, 700, 600, 150);
    auto *check = new QCheckBox(QStringLiteral("Show subtotal"), strip);
    check->move(10, 10);
    auto *model = new QStandardItemModel(3, 2, strip);
    auto *table = new QTableView(strip);
    table->setObjectName(QStringLiteral("dataTable"));
    table->setModel(model);
    table->setGeometry(200, 10, 300, 120);
    // A row already chosen: a view reached by Tab would otherwise choose its first one.
    table->setCurrentIndex(model->index(0, 0));
    auto *button = new Button(QStringLiteral("Add"), Button::Variant::Ghost, Button::Size::Medium, strip);
    button->move(10, 60);
    strip->show();

    QWidget *target = nullptr;
    if (kind == QStringLiteral("sidebar row"))
        target = layout->navigation()->rows().at(3);
    else if (kind == QStringLiteral("current sidebar row"))
        target = layout->navigation()->rows().at(0);
    else if (kind == QStringLiteral("reminder bell"))
        target = layout->reminderBell();
    else if (kind == QStringLiteral("check box"))
        target = check;
    else if (kind == QStringLiteral("table"))
        target = table;
    else
        target = button;
    target->setFocusPolicy(Qt::StrongFocus);

    m_window->activateWindow();
    layout->currentView()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const QImage unfocused = target->grab().toImage();
    target->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(target->hasFocus());
    QVERIFY(!FocusRing::isRinged(target));
    const QImage clicked = target->grab().toImage();
    layout->currentView()->setFocus(Qt::MouseFocusReason);
    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasFocus());
    QVERIFY(FocusRing::isRinged(target));
    const QImage ringed = target->grab().toImage();
    QCOMPARE(ringed.size(), unfocused.size());
    QVERIFY2(ringed != unfocused, "keyboard focus must be drawn");
    QVERIFY2(clicked == unfocused, "a click must not draw the ring");
    // Leaving takes the ring away.
    layout->currentView()->setFocus(Qt::TabFocusReason);
    QVERIFY(!FocusRing::isRinged(target));
    QCOMPARE(target->grab().toImage(), unfocused);
    delete strip;
}

void MainLayoutTest::noticesStayClearOfTheHeaderButtons_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("path");
    for (int size : {16, 24}) {
        for (const char *path : {"/products", "/customers", "/godowns", "/companies"})
            QTest::addRow("%s at %d px", path, size) << size << QString::fromLatin1(path);
    }
}

void MainLayoutTest::noticesStayClearOfTheHeaderButtons()
{
    QFETCH(int, fontSize);
    QFETCH(QString, path);
    // An unpaid bill whose reminder date has come brings up the payment reminder panel.
    executeNonQuery(QStringLiteral("INSERT INTO sales (invoice_number, sale_date, subtotal, total, paid, balance, "
                                   "payment_status, reminder_date) "
                                   "VALUES ('1', date('now'), 500, 500, 0, 500, 'PENDING', date('now'))"));
    PaymentReminderPanel *panel = m_root->paymentReminders();
    panel->reload();
    m_root->settings().setFontSize(fontSize);
    m_root->layout()->navigate(path);
    QCoreApplication::processEvents();
    QVERIFY(panel->isVisible());
    const ViewHeader *header = nullptr;
    for (const ViewHeader *shown : m_root->layout()->currentView()->findChildren<ViewHeader *>())
        if (!header && shown->isVisible())
            header = shown;
    QVERIFY(header);
    QList<QWidget *> buttons;
    for (QAbstractButton *button : header->findChildren<QAbstractButton *>())
        if (button->isVisible())
            buttons.append(button);
    QVERIFY(!buttons.isEmpty());
    m_root->notifier().success(QStringLiteral("Product created successfully"));
    m_root->notifier().error(QStringLiteral("Failed to load products: a rather long reason that wraps"));
    ToastArea *toasts = m_root->toasts();
    QVERIFY(toasts->isVisible());
    for (const QWidget *button : buttons) {
        const QRect shown(button->mapTo(m_window.get(), QPoint(0, 0)), button->size());
        QVERIFY2(!toasts->geometry().intersects(shown), qPrintable(button->objectName()));
        QVERIFY2(!panel->geometry().intersects(shown), qPrintable(button->objectName()));
    }
    // The panel still at the top right of the window, the notices right below it.
    QVERIFY(panel->geometry().left() > m_window->width() / 2);
    QVERIFY(panel->geometry().top() < m_window->height() / 3);
    QVERIFY(toasts->geometry().left() > m_window->width() / 2);
    QVERIFY(toasts->geometry().top() > panel->geometry().bottom());
    QVERIFY(toasts->geometry().top() < panel->geometry().bottom() + 40);
}

// With every screen built, as after a day's work, a switch restyles each of their widgets at most
// twice (the sheet taken away, the new one set), however deep it sits.
void MainLayoutTest::appearanceSwitchRestylesOnceAndReadsNothing()
{
    MainLayout *layout = m_root->layout();
    for (const QString &path : MainLayout::routePaths()) {
        layout->navigate(path);
        QApplication::processEvents();
    }
    layout->navigate(QStringLiteral("/settings"));
    QApplication::processEvents();
    // The bell's first round reads the reminders a moment after the window is up; let it pass so
    // that only the switch is counted.
    auto *bell = qobject_cast<ReminderBell *>(layout->reminderBell());
    QVERIFY(bell);
    QTest::qWait(ReminderBell::firstRoundDelayMilliseconds);
    QTRY_VERIFY(!bell->roundRunning());

    StyleChangeCounter styleChanges;
    StatementCounter statements;
    m_root->settings().setTheme(QStringLiteral("dark"));
    QApplication::processEvents();
    std::pair<int, QString> most = styleChanges.most();
    QVERIFY2(most.first <= 2, qPrintable(QStringLiteral("%1 × %2").arg(most.first).arg(most.second)));
    QCOMPARE(QApplication::palette().color(QPalette::Window), Theme::dark().window);

    styleChanges.clear();
    m_root->settings().setFontSize(24);
    QApplication::processEvents();
    most = styleChanges.most();
    QVERIFY2(most.first <= 2, qPrintable(QStringLiteral("%1 × %2").arg(most.first).arg(most.second)));
    QCOMPARE(QApplication::font().pixelSize(), 24);
    QVERIFY2(statements.statements().isEmpty(), qPrintable(statements.statements()));

    m_root->settings().setTheme(QStringLiteral("light"));
    m_root->settings().setFontSize(16);
}

STONEWICK_GUI_TEST_MAIN(MainLayoutTest)
#include "tst_MainLayout.moc"
