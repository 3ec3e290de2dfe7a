// The root of the interface: settings, appearance, main layout and toasts.
#include "app/ui/ApplicationRoot.h"

#include "app/Localisation.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/MainLayout.h"
#include "app/ui/QuickTour.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewContext.h"
#include "catalogue/ui/CatalogueViews.h"
#include "customers/ui/CustomerViews.h"
#include "customers/ui/ReminderBell.h"
#include "reports/ui/ReportViews.h"
#include "sales/ui/PaymentReminderPanel.h"
#include "sales/ui/SalesViews.h"
#include "settings/ui/SettingsViews.h"

#include <QTimer>
#include <QVBoxLayout>

ApplicationRoot::ApplicationRoot(QWidget *window, KeyValueStore &persistentStore, KeyValueStore &temporaryStore,
                                 QObject *parent)
    : QObject(parent),
      m_window(window),
      m_temporaryStore(temporaryStore),
      m_settings(persistentStore),
      m_toasts(new ToastArea(window->window())),
      m_notifier(*m_toasts),
      m_persistentStore(persistentStore)
{}

ApplicationRoot::~ApplicationRoot()
{
    // Both hold on to this root's settings and notifier but live in the window, which may outlast it.
    delete m_businessSetup;
    delete m_quickTour;
}

BusinessSetupDialog *ApplicationRoot::businessSetup() const
{
    return m_businessSetup;
}

QuickTour *ApplicationRoot::quickTour() const
{
    return m_quickTour;
}

void ApplicationRoot::applyAppearance()
{
    ThemeManager::instance().apply(Theme::named(m_settings.theme(), m_settings.fontSize()));
}

void ApplicationRoot::applyPreferences()
{
    if (m_preferencesApplied)
        return;
    m_preferencesApplied = true;
    Localisation::instance().setLanguage(m_settings.language());
    connect(&m_settings, &SettingsStore::languageChanged, &Localisation::instance(), &Localisation::setLanguage);
    applyAppearance();
    connect(&m_settings, &SettingsStore::themeChanged, this, &ApplicationRoot::applyAppearance);
    connect(&m_settings, &SettingsStore::fontSizeChanged, this, &ApplicationRoot::applyAppearance);
}

void ApplicationRoot::showShop()
{
    applyPreferences();
    if (!m_layout) {
        m_layout = new MainLayout(m_persistentStore, m_window);
        auto *fill = new QVBoxLayout(m_window);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(m_layout);
        // Every screen reaches the rest of the program through this context only.
        const ViewContext context{m_notifier, m_persistentStore, m_temporaryStore,
                                  [layout = m_layout](const QString &path) { layout->navigate(path); }, &m_settings,
                                  m_localBackups};
        CatalogueViews::registerAll(*m_layout, context);
        CustomerViews::registerAll(*m_layout, context);
        SalesViews::registerAll(*m_layout, context);
        ReportViews::registerAll(*m_layout, context);
        SettingsViews::registerAll(*m_layout, context);
        m_bell = new ReminderBell(m_notifier);
        m_layout->setReminderBell(m_bell);
        if (!m_backgroundWritesHeld)
            m_bell->startWatcher();
        // Over every screen, under the dialogs opened later and under the toasts.
        // The buttons of the screen's header stand at the top right, where the notices and the
        // reminder panel would.
        const auto headerArea = [layout = m_layout] { return layout->headerArea(); };
        m_toasts->setKeepClear(headerArea);
        m_paymentReminders = new PaymentReminderPanel(m_notifier, m_window->window());
        m_paymentReminders->setKeepClear(headerArea);
        connect(m_layout, &MainLayout::pathChanged, m_paymentReminders, &PaymentReminderPanel::place);
        connect(m_paymentReminders, &PaymentReminderPanel::placed, m_toasts,
                [toasts = m_toasts](const QRect &panel) { toasts->setTopInset(panel.isEmpty() ? 0 : panel.bottom()); });
    }
    m_layout->navigate(QStringLiteral("/"));
    m_toasts->raise();
    offerBusinessSetup();
}

void ApplicationRoot::offerBusinessSetup()
{
    if (m_businessSetupOffered || BusinessSetupDialog::isDone(m_persistentStore))
        return;
    m_businessSetupOffered = true;
    QTimer::singleShot(businessSetupDelayMilliseconds, this, [this] {
        // A data file that already holds a shop (a copy from another PC, the demo shop, a lost
        // interface store) was set up before: asking again would only invite wiping its details.
        m_settings.loadSettings();
        if (BusinessSetupDialog::holdsShopDetails(m_settings.companySettings())) {
            m_persistentStore.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
            return;
        }
        QWidget *window = m_window->window();
        m_businessSetup = new BusinessSetupDialog(m_settings, m_notifier, m_persistentStore, window);
        connect(m_businessSetup, &BusinessSetupDialog::finished, m_businessSetup, &QObject::deleteLater);
        connect(m_businessSetup, &BusinessSetupDialog::tourRequested, this, [this, window] {
            m_quickTour = new QuickTour(*m_layout, m_persistentStore, window);
            m_quickTour->start();
        });
        m_businessSetup->open();
        // The toasts of the dialog (a missing name, a failed save) must show above it.
        m_toasts->raise();
    });
}

void ApplicationRoot::setBackgroundWritesHeld(bool held)
{
    m_backgroundWritesHeld = held;
    if (!held && m_bell)
        m_bell->startWatcher();
}

void ApplicationRoot::start()
{
    applyPreferences();
    showShop();
}
