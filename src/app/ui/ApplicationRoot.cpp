// The root of the interface: settings, appearance, main layout and toasts.
#include "app/ui/ApplicationRoot.h"

#include "app/Localisation.h"
#include "app/ui/MainLayout.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewContext.h"
#include "catalogue/ui/CatalogueViews.h"
#include "customers/ui/CustomerViews.h"
#include "reports/ui/ReportViews.h"
#include "sales/ui/SalesViews.h"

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

ApplicationRoot::~ApplicationRoot() = default;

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
                                  [layout = m_layout](const QString &path) { layout->navigate(path); }};
        CatalogueViews::registerAll(*m_layout, context);
        CustomerViews::registerAll(*m_layout, context);
        SalesViews::registerAll(*m_layout, context);
        ReportViews::registerAll(*m_layout, context);
    }
    m_layout->navigate(QStringLiteral("/"));
    m_toasts->raise();
}

void ApplicationRoot::start()
{
    applyPreferences();
    showShop();
}
