// The process start-up: the application data directory, the main window, the shop's data file.
#include "main/ui/ApplicationHost.h"

#include "app/Localisation.h"
#include "app/ChangeHub.h"
#include "app/SettingsStore.h"
#include "app/ui/ApplicationRoot.h"
#include "data/DataStartup.h"
#include "data/Database.h"
#include "main/AppInfo.h"
#include "main/AppPaths.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "main/SingleInstance.h"
#include "main/ui/DataProblemView.h"
#include "main/ui/InstanceActivation.h"
#include "main/ui/MainWindow.h"
#include "settings/LocalBackups.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QStackedLayout>
#include <QUrl>

#include <cstdio>

// The copies of the data file as the settings screen sees them. A copy asked for here has its outcome
// told here; the daily copy's failure stays the host's own notice.
class ApplicationHost::Backups final : public LocalBackups
{
public:
    explicit Backups(ApplicationHost &host) : m_host(host) {}

    QList<BackupCopy> copies() const override { return m_host.m_dataStartup->backups().copies(); }

    bool backUpNow() override
    {
        // A request is refused while an earlier one still awaits its outcome. The flag is set only
        // once the copy was accepted, so a refused request cannot claim the outcome of a later
        // daily copy.
        if (m_asked || !m_host.m_dataStartup->backUpNow())
            return false;
        m_asked = true;
        return true;
    }

    bool isBackingUp() const override { return m_asked; }

    void restore(const BackupCopy &copy) override { m_host.restoreChosenBackup(copy.path); }

    // True when the outcome of the copy that just ended is this one's to tell.
    bool takeOutcome()
    {
        // Reading and clearing go together, so one request claims one outcome. With no request
        // pending this gives false, and the copy counts as the daily one.
        const bool asked = m_asked;
        m_asked = false;
        return asked;
    }

private:
    ApplicationHost &m_host;
    bool m_asked = false;
};

ApplicationHost::ApplicationHost() = default;
// Defined here rather than in the header because the unique_ptr members can only destroy types
// that are complete, and the header merely declares them.
ApplicationHost::~ApplicationHost() = default;

void ApplicationHost::describeApplication()
{
    QApplication::setApplicationName(AppInfo::productName);
    QApplication::setApplicationDisplayName(AppInfo::productName);
    QApplication::setApplicationVersion(AppInfo::version);
    QApplication::setDesktopFileName(AppInfo::identifier);
    QIcon icon;
    for (const int size : {32, 128, 256})
        icon.addFile(QStringLiteral(":/icons/icon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

bool ApplicationHost::start(const std::optional<QString> &dataDirectory)
{
    try {
        // A relative folder is taken from the current working directory and tidied: started in
        // /srv, "demo/../shop" becomes "/srv/shop".
        m_applicationDataDirectory =
            dataDirectory ? AppPaths::prepareDirectory(QDir::cleanPath(QDir(*dataDirectory).absolutePath()))
                          : AppPaths::prepareApplicationDataDirectory();
    } catch (const OperationError &error) {
        // Told on the console as well as in a box. The exit code keeps its initial 1, as it does
        // for the lock failure below.
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        QMessageBox::critical(nullptr, AppInfo::productName, error.message());
        return false;
    }
    m_persistentStore =
        std::make_unique<PersistentKeyValueStore>(PersistentKeyValueStore::defaultFilePath(m_applicationDataDirectory));

    // One program per shop: a second start hands over to the first one's window and ends.
    // What is said from here on is in the shop's language; a data folder that cannot be made is
    // said in English, as the language is kept in it.
    Localisation::instance().setLanguage(SettingsStore(*m_persistentStore).language());
    m_singleInstance = std::make_unique<SingleInstance>(m_applicationDataDirectory);
    // Settled before the data file is touched: a start that does not become the primary returns
    // from here without reaching openData().
    switch (m_singleInstance->tryBecomePrimary()) {
    case SingleInstance::Outcome::Primary: break;
    case SingleInstance::Outcome::AnotherInstance:
        // Handing over to the running program counts as success, so the exit code becomes 0. The
        // message box appears only when that program could not be asked to come forward.
        m_exitCode = 0;
        if (!m_singleInstance->askPrimaryToActivate())
            QMessageBox::information(nullptr, AppInfo::productName, t(QStringLiteral("alreadyRunning")));
        return false;
    case SingleInstance::Outcome::LockUnavailable:
        std::fprintf(stderr, "%s\n", qPrintable(m_singleInstance->errorString()));
        QMessageBox::critical(nullptr, AppInfo::productName, t(m_singleInstance->errorText()));
        return false;
    }
    configureDatabaseDirectory(m_applicationDataDirectory);

    m_mainWindow = std::make_unique<MainWindow>();
    // The window is the connection's context object, so the connection ends with the window and
    // the captured pointer is not used after it.
    QObject::connect(m_singleInstance.get(), &SingleInstance::activationRequested, m_mainWindow.get(),
                     [window = m_mainWindow.get()] { bringToFront(window); });
    // The layout and the pages put into it belong to the content area and are deleted with the
    // window, which is why the host holds them as plain pointers.
    m_pages = new QStackedLayout(m_mainWindow->contentArea());
    m_shopArea = new QWidget;
    m_shopArea->setObjectName(QStringLiteral("shopArea"));
    m_pages->addWidget(m_shopArea);

    // The root is given references to both stores and a widget inside the window. It is declared
    // after all of them in the class, so it is destroyed before them; keep that order.
    m_root = std::make_unique<ApplicationRoot>(m_shopArea, *m_persistentStore, m_temporaryStore);
    m_root->applyPreferences();
    m_backups = std::make_unique<Backups>(*this);
    m_root->setLocalBackups(m_backups.get());

    m_dataStartup = std::make_unique<DataStartup>();
    MainWindow *window = m_mainWindow.get();
    // The signals are connected before openData() below, so that one raised while the file is
    // being opened is not missed.
    QObject::connect(m_dataStartup.get(), &DataStartup::failed, window, [this] { showProblem(); });
    // Lifts the hold that showShop() sets when the data file is still being checked as the shop
    // appears.
    QObject::connect(m_dataStartup.get(), &DataStartup::ready, window,
                     [this] { m_root->setBackgroundWritesHeld(false); });
    // Only a copy the user asked for is announced; a daily copy that succeeds passes without a
    // word.
    QObject::connect(m_dataStartup.get(), &DataStartup::backupTaken, window, [this](const QString &path) {
        if (m_backups->takeOutcome())
            Q_EMIT m_backups->backupTaken(path);
    });
    QObject::connect(m_dataStartup.get(), &DataStartup::backupFailed, window, [this](const MessageText &why) {
        const QString message = t(why);
        if (m_backups->takeOutcome())
            Q_EMIT m_backups->backupFailed(message);
        else
            m_root->notifier().error(t(QStringLiteral("dailyBackupFailed")).arg(message));
    });
    // When opening is going to take seconds (an upgrade copies the file first; another program's
    // lock is waited for), the window shows at once and says what it is doing.
    m_dataStartup->setSlowWorkNotice([this] {
        // The label is made at the first slow opening and used again for later ones, such as a
        // retry from the problem screen.
        if (!m_openingNotice) {
            m_openingNotice = new QLabel(t(QStringLiteral("openingShopData")));
            m_openingNotice->setObjectName(QStringLiteral("openingShopData"));
            m_openingNotice->setAlignment(Qt::AlignCenter);
            m_pages->addWidget(m_openingNotice);
        }
        m_pages->setCurrentWidget(m_openingNotice);
        // During start() the window is still hidden at this point, since it is otherwise shown
        // only after openData(). On a later retry it is already visible and keeps its state.
        if (!m_mainWindow->isVisible()) {
            m_mainWindow->showMaximized();
            m_mainWindow->activateWindow();
        }
        // Opening blocks the event loop, so pending events are run by hand to get the notice
        // painted. User input stays queued, as a click handled here could start another action in
        // the middle of opening.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Opened before the window is shown, so that a quick start goes straight to the shop or the
    // problem screen.
    openData();
    m_mainWindow->showMaximized();
    m_mainWindow->activateWindow();
    // True even when the data file is unusable: the problem screen is then showing and needs the
    // event loop for its buttons.
    return true;
}

bool ApplicationHost::isShopShowing() const
{
    // False before start() has made the pages, and also while the opening notice or the problem
    // screen is in front.
    return m_pages && m_pages->currentWidget() == m_shopArea;
}

void ApplicationHost::openData()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so the one set above is taken off once, before the resulting page is
    // put in front.
    const bool usable = m_dataStartup->open();
    QApplication::restoreOverrideCursor();
    showOutcome(usable);
}

void ApplicationHost::showOutcome(bool usable)
{
    if (usable)
        showShop();
    else
        showProblem();
}

void ApplicationHost::showShop()
{
    m_pages->setCurrentWidget(m_shopArea);
    // Set before the root shows the shop, so that the hold is in place from the start. When no
    // check is running, this call releases it instead.
    m_root->setBackgroundWritesHeld(m_dataStartup->isChecking());
    m_root->showShop();
}

void ApplicationHost::showProblem()
{
    // Made on first need: most starts never show it.
    if (!m_problemView) {
        m_problemView = new DataProblemView;
        m_pages->addWidget(m_problemView);
        MainWindow *window = m_mainWindow.get();
        // Retrying runs the whole opening again, and so ends either in the shop or back here with
        // a fresh verdict.
        QObject::connect(m_problemView, &DataProblemView::retryRequested, window, [this] { openData(); });
        QObject::connect(m_problemView, &DataProblemView::restoreRequested, window, [this] { restoreLatestBackup(); });
        QObject::connect(m_problemView, &DataProblemView::openFolderRequested, window, [this] {
            // absolutePath() leaves off the file name, so the folder is opened and not the file:
            // /data/shop.db gives /data.
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_dataStartup->databasePath()).absolutePath()));
        });
        QObject::connect(m_problemView, &DataProblemView::quitRequested, window, &QWidget::close);
    }
    // Looked up at each showing, because this also runs after a failed retry or restore. Without a
    // copy the view gets no date and does not offer to restore.
    const std::optional<BackupCopy> latest = m_dataStartup->backups().latest();
    m_problemView->present(m_dataStartup->verdict(), m_dataStartup->databasePath(),
                           latest ? std::optional<QDateTime>(latest->takenAt) : std::nullopt);
    m_pages->setCurrentWidget(m_problemView);
}

void ApplicationHost::showRestored(bool usable)
{
    // The screens and the preferences built before may hold what was read from the replaced file.
    if (usable) {
        // Both steps come before showOutcome() brings the shop forward. They are skipped for an
        // unusable file, which leads to the problem screen.
        m_root->settings().loadSettings();
        ChangeHub::instance().record(allDataKinds);
    }
    showOutcome(usable);
}

void ApplicationHost::restoreChosenBackup(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool usable = false;
    try {
        usable = m_dataStartup->restoreFrom(path);
    } catch (const OperationError &error) {
        // The file in use was opened again as it was.
        QApplication::restoreOverrideCursor();
        // The wait cursor is gone before the failure is announced. No page is switched, so the
        // user stays on the screen the restore was asked from.
        Q_EMIT m_backups->restoreFailed(t(error.text()));
        return;
    }
    QApplication::restoreOverrideCursor();
    // The page is settled before success is announced. If the restored file proves unusable, the
    // problem screen appears and neither signal is sent.
    showRestored(usable);
    if (usable)
        Q_EMIT m_backups->restored();
}

void ApplicationHost::restoreLatestBackup()
{
    // Asked for again because the copies may have changed since the screen was filled. If none is
    // left, nothing happens.
    const std::optional<BackupCopy> latest = m_dataStartup->backups().latest();
    if (!latest)
        return;
    const QString when = DataProblemView::momentText(latest->takenAt);
    if (QMessageBox::question(m_mainWindow.get(), AppInfo::productName,
                              t(QStringLiteral("restoreBackupQuestion")).arg(when))
        != QMessageBox::Yes)
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool usable = m_dataStartup->restoreLatest();
        QApplication::restoreOverrideCursor();
        showRestored(usable);
    } catch (const OperationError &error) {
        // The exception skipped the restore of the cursor above, so it is done here; otherwise the
        // warning would show under a wait cursor.
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(m_mainWindow.get(), AppInfo::productName,
                             t(QStringLiteral("restoreBackupFailed")).arg(t(error.text())));
        // Fills the screen again, so that it shows the verdict and the latest copy as they stand
        // after the failed attempt.
        showProblem();
    }
}
