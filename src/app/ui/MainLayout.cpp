// The frame of every screen: sidebar and content area.
#include "app/ui/MainLayout.h"

#include "app/Localisation.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/NavigationList.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The bell and the navigation list start without a parent and get one from the layout and the
// scroll area they are put in. No screen is built here: registerView() stores how to make each
// one, and navigate() makes it on the first visit.
MainLayout::MainLayout(KeyValueStore &storage, QWidget *parent)
    : QWidget(parent),
      m_sidebar(new QFrame(this)),
      m_bell(new QToolButton),
      m_navigation(new NavigationList(storage)),
      m_content(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("mainLayout"));
    // A plain QWidget subclass does not paint a style sheet background without this.
    setAttribute(Qt::WA_StyledBackground);
    m_sidebar->setObjectName(QStringLiteral("sidebar"));
    m_content->setObjectName(QStringLiteral("content"));

    auto *brandName = new QLabel(QStringLiteral("Stonewick"));
    brandName->setObjectName(QStringLiteral("brandName"));
    auto *brandTagline = new QLabel;
    Localisation::instance().bind(brandTagline, "text", QStringLiteral("businessManager"),
                                  QStringLiteral("Business Manager"));
    brandTagline->setObjectName(QStringLiteral("brandTagline"));
    auto *brand = new QVBoxLayout;
    brand->setSpacing(0);
    brand->addWidget(brandName);
    brand->addWidget(brandTagline);

    Localisation::instance().bind(m_bell, "toolTip", QStringLiteral("reminders"), QStringLiteral("Reminders"));
    Localisation::instance().bind(m_bell, "accessibleName", QStringLiteral("reminders"), QStringLiteral("Reminders"));
    prepareBell(m_bell);

    auto *head = new QHBoxLayout;
    head->addLayout(brand, 1);
    head->addWidget(m_bell, 0, Qt::AlignTop);

    // Made inside the sidebar and told to resize its widget before it gets the list: the list's
    // size is then worked out once, under its final parent, rather than once more after a move
    // that makes every row take the style sheet again.
    auto *scroll = new QScrollArea(m_sidebar);
    scroll->setObjectName(QStringLiteral("navigationScroll"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_navigation);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);

    auto *footer = new QLabel;
    // The version is put into the translated text, so the whole text is made again on each
    // language change. The label is the connection's context, which ends the connection with it.
    const auto labelFooter = [footer] {
        footer->setText(t(QStringLiteral("versionNumber"), QStringLiteral("Version %1")).arg(QStringLiteral("1.0.0")));
    };
    labelFooter();
    connect(&Localisation::instance(), &Localisation::languageChanged, footer, labelFooter);
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    footer->setAlignment(Qt::AlignCenter);

    auto *sidebarLayout = new QVBoxLayout(m_sidebar);
    sidebarLayout->setObjectName(QStringLiteral("sidebarLayout"));
    sidebarLayout->addLayout(head);
    sidebarLayout->addWidget(scroll, 1);
    sidebarLayout->addWidget(footer);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar);
    layout->addWidget(m_content, 1);

    connect(m_navigation, &NavigationList::navigateRequested, this, &MainLayout::navigate);
    // Every screen's key works from anywhere in the window, except under a dialog: what the
    // dialog holds would be left half done behind another screen.
    for (const NavigationItem &item : NavigationItems::defaults()) {
        auto *key = new QShortcut(item.shortcut(), this);
        key->setContext(Qt::WindowShortcut);
        // The path is copied into the lambda, since `item` no longer exists when the key is
        // pressed.
        connect(key, &QShortcut::activated, this, [this, path = item.path] {
            if (!dialogOpen())
                navigate(path);
        });
    }
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, &MainLayout::applyTheme);
    applyTheme();
}

// The list is built on the first call and kept, so the returned reference stays valid. Neither
// registerView() nor navigate() checks a path against it.
const QStringList &MainLayout::routePaths()
{
    static const QStringList paths{
        QStringLiteral("/"),
        QStringLiteral("/products"),
        QStringLiteral("/companies"),
        QStringLiteral("/godowns"),
        QStringLiteral("/stock-in"),
        QStringLiteral("/supplier-bill-import"),
        QStringLiteral("/stock-view"),
        QStringLiteral("/stock-adjust"),
        QStringLiteral("/transfer-stock"),
        QStringLiteral("/sales"),
        QStringLiteral("/invoices"),
        QStringLiteral("/pending-debts"),
        QStringLiteral("/customers"),
        QStringLiteral("/reports"),
        QStringLiteral("/settings"),
        QStringLiteral("/data-import"),
        QStringLiteral("/returns"),
        QStringLiteral("/quotations"),
    };
    return paths;
}

void MainLayout::applyTheme()
{
    const Theme &theme = ThemeManager::instance().theme();
    m_sidebar->setFixedWidth(theme.px(16));
    if (auto *layout = m_sidebar->layout())
        layout->setContentsMargins(theme.px(0.75), theme.px(1), theme.px(0.5), theme.px(0.75));
    const int bellSize = theme.px(1.25);
    m_bell->setIcon(ThemeManager::navigationIcon(QStringLiteral("bell"), theme.textMuted, bellSize));
    m_bell->setIconSize(QSize(bellSize, bellSize));
}

void MainLayout::prepareBell(QToolButton *bell)
{
    bell->setObjectName(QStringLiteral("reminderBell"));
    bell->setCursor(Qt::PointingHandCursor);
}

// The new bell must be a different button from the current one, which is deleted here. It is given
// the object name, cursor and icon, but no texts.
void MainLayout::setReminderBell(QToolButton *bell)
{
    prepareBell(bell);
    // replaceWidget() also searches nested layouts, so it finds the bell in the head row. It hands
    // back the old layout item, which the caller must delete; that does not delete the button,
    // hence the next line.
    delete m_sidebar->layout()->replaceWidget(m_bell, bell);
    delete m_bell;
    m_bell = bell;
    // Run after m_bell is switched, so that the new button gets the icon and its size.
    applyTheme();
}

bool MainLayout::dialogOpen() const
{
    // Dialogs cover the whole window as its children.
    const QList<ModalDialog *> dialogs = window()->findChildren<ModalDialog *>(Qt::FindDirectChildrenOnly);
    // A dialog that was closed but not deleted is still a child of the window, so only visible
    // ones count.
    return std::any_of(dialogs.cbegin(), dialogs.cend(), [](const ModalDialog *dialog) { return dialog->isVisible(); });
}

void MainLayout::registerView(const QString &path, ViewFactory factory)
{
    // Registering a path again replaces its factory, but a view already built for that path stays
    // in use.
    m_factories.insert(path, std::move(factory));
}

// The area is in the window's coordinates and belongs to the first visible header found in the
// current view; without one it is an empty rectangle.
QRect MainLayout::headerArea() const
{
    QWidget *view = currentView();
    for (const ViewHeader *header : view ? view->findChildren<ViewHeader *>() : QList<ViewHeader *>()) {
        if (header->isVisible())
            return QRect(header->mapTo(header->window(), QPoint(0, 0)), header->size());
    }
    return QRect();
}

QWidget *MainLayout::currentView() const
{
    // This is the scroll area around the screen, not the widget its factory made; it is null when
    // no view was built for the current path.
    return m_views.value(m_currentPath);
}

void MainLayout::navigate(const QString &path)
{
    // A view is built once and kept, so a second visit to "/sales" finds the same widget with its
    // state.
    QWidget *view = m_views.value(path);
    if (!view) {
        // Each view scrolls on its own inside the content area; a path without a view is empty.
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        const ViewFactory factory = m_factories.value(path);
        // The empty page for a path without a factory is kept like any other, so a factory
        // registered after that visit is not used.
        QWidget *content = factory ? factory() : new QWidget;
        content->setObjectName(QStringLiteral("view"));
        // The scroll area takes ownership of the content, and the stack takes the scroll area when
        // it is added below.
        scroll->setWidget(content);
        view = scroll;
        m_views.insert(path, view);
        m_content->addWidget(view);
    }
    m_content->setCurrentWidget(view);
    m_currentPath = path;
    m_navigation->setCurrentPath(path);
    // Emitted last, so a listener that asks for currentView() or headerArea() gets the new screen.
    // Navigating to the path already shown emits it too.
    Q_EMIT pathChanged(path);
}
