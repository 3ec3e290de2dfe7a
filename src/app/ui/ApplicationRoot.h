// The root of the interface: restores the settings, applies theme, font and language (and again
// whenever they change), and shows the main layout with its toasts. The database is opened and
// judged before the shop is shown, by whoever starts the root.
#pragma once

#include "app/SettingsStore.h"
#include "app/ui/ToastArea.h"

#include <QObject>
#include <QPointer>

#include <memory>

class LocalBackups;
class BusinessSetupDialog;
class MainLayout;
class PaymentReminderPanel;
class ReminderBell;
class KeyValueStore;
class QuickTour;

class ApplicationRoot : public QObject
{
    Q_OBJECT

public:
    // How long after the shop is shown the first-run setup opens, while it was never dealt with.
    static constexpr int businessSetupDelayMilliseconds = 800;

    // `window` is the widget the layout fills; toasts float above its whole top-level window.
    ApplicationRoot(QWidget *window, KeyValueStore &persistentStore, KeyValueStore &temporaryStore,
                    QObject *parent = nullptr);
    ~ApplicationRoot() override;

    // Theme, font and language from the settings, kept up to date from then on. Needs no database:
    // a screen shown in place of the shop speaks the user's language too.
    void applyPreferences();
    // Builds the main layout on first use and shows the dashboard.
    void showShop();
    // Both of the above.
    void start();
    // While held, the shop's own timed writes (the reminder watcher's rounds) do not start: on the
    // first start over a large file they would wait for the file's check and hold the window.
    void setBackgroundWritesHeld(bool held);
    // The copies of the data file the settings screen offers; given by the host before showShop().
    void setLocalBackups(LocalBackups *backups) { m_localBackups = backups; }

    SettingsStore &settings() { return m_settings; }
    Notifier &notifier() { return m_notifier; }
    ToastArea *toasts() const { return m_toasts; }
    MainLayout *layout() const { return m_layout; }
    PaymentReminderPanel *paymentReminders() const { return m_paymentReminders; }
    KeyValueStore &temporaryStore() { return m_temporaryStore; }
    // The first-run setup and the tour while they are open; null otherwise.
    BusinessSetupDialog *businessSetup() const;
    QuickTour *quickTour() const;

private:
    void applyAppearance();
    void offerBusinessSetup();

    QWidget *m_window;
    LocalBackups *m_localBackups = nullptr;
    KeyValueStore &m_temporaryStore;
    SettingsStore m_settings;
    MainLayout *m_layout = nullptr;
    PaymentReminderPanel *m_paymentReminders = nullptr;
    ReminderBell *m_bell = nullptr;
    bool m_backgroundWritesHeld = false;
    ToastArea *m_toasts;
    ToastNotifier m_notifier;
    KeyValueStore &m_persistentStore;
    bool m_preferencesApplied = false;
    bool m_businessSetupOffered = false;
    QPointer<BusinessSetupDialog> m_businessSetup;
    QPointer<QuickTour> m_quickTour;
};
