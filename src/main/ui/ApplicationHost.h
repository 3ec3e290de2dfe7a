// The process start-up: the application data directory, the main window, the key-value stores the
// interface keeps its own state in, the shop's data file, and the interface's root. A data file
// that cannot be used gets a screen of its own in place of the shop.
#pragma once

#include "main/PersistentKeyValueStore.h"
#include "main/TemporaryKeyValueStore.h"

#include <QString>

#include <memory>
#include <optional>

class ApplicationRoot;
struct BackupCopy;
class DataProblemView;
class DataStartup;
class MainWindow;
class QLabel;
class QStackedLayout;
class SingleInstance;
class QWidget;

class ApplicationHost
{
public:
    ApplicationHost();
    ~ApplicationHost();

    // Sets the application's metadata and icon; call once, right after the QApplication exists.
    static void describeApplication();

    // Runs the start-up in order. False when no window is shown and the process should end, with
    // exitCode(): after telling the user why, when the application data directory cannot be named,
    // created or locked; or when the program already runs on that folder and was asked to come to
    // the front.
    // `dataDirectory` takes the place of the application data directory for the database and the
    // persistent key-value store (a demo shop, say); secrets and configuration stay where they are.
    bool start(const std::optional<QString> &dataDirectory = std::nullopt);

    int exitCode() const { return m_exitCode; }
    QString applicationDataDirectory() const { return m_applicationDataDirectory; }
    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    ApplicationRoot *root() const { return m_root.get(); }
    DataStartup *dataStartup() const { return m_dataStartup.get(); }
    // The screen about the data file; none until it was first needed.
    DataProblemView *problemView() const { return m_problemView; }
    // Whether the shop (rather than the screen about its data file) is showing.
    bool isShopShowing() const;
    KeyValueStore &persistentStore() { return *m_persistentStore; }
    KeyValueStore &temporaryStore() { return m_temporaryStore; }

private:
    void openData();
    void showOutcome(bool usable);
    // After the file was put back from a copy: everything read before is read again.
    void showRestored(bool usable);
    void showShop();
    void showProblem();
    void restoreLatestBackup();
    void restoreChosenBackup(const QString &path);

    QString m_applicationDataDirectory;
    int m_exitCode = 1;
    // Declared before the window and the data so that the lock is let go last.
    std::unique_ptr<SingleInstance> m_singleInstance;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<PersistentKeyValueStore> m_persistentStore;
    TemporaryKeyValueStore m_temporaryStore;
    std::unique_ptr<ApplicationRoot> m_root;
    std::unique_ptr<DataStartup> m_dataStartup;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_shopArea = nullptr;
    DataProblemView *m_problemView = nullptr;
    QLabel *m_openingNotice = nullptr;
    // What the settings screen is given of the data file's copies.
    class Backups;
    std::unique_ptr<Backups> m_backups;
};
