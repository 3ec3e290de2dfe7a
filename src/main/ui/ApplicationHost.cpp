// The process start-up: the application data directory, the main window, the database.
#include "main/ui/ApplicationHost.h"

#include "app/ui/ApplicationRoot.h"
#include "data/Database.h"
#include "main/AppInfo.h"
#include "main/AppPaths.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "main/ui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>

ApplicationHost::ApplicationHost() = default;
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
        m_applicationDataDirectory =
            dataDirectory ? AppPaths::prepareDirectory(QDir::cleanPath(QDir(*dataDirectory).absolutePath()))
                          : AppPaths::prepareApplicationDataDirectory();
    } catch (const OperationError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        QMessageBox::critical(nullptr, AppInfo::productName, error.message());
        return false;
    }
    configureDatabaseDirectory(m_applicationDataDirectory);
    m_persistentStore =
        std::make_unique<PersistentKeyValueStore>(PersistentKeyValueStore::defaultFilePath(m_applicationDataDirectory));

    m_mainWindow = std::make_unique<MainWindow>();
    m_mainWindow->showMaximized();
    m_mainWindow->activateWindow();

    m_root = std::make_unique<ApplicationRoot>(m_mainWindow->contentArea(), *m_persistentStore, m_temporaryStore);
    m_root->start();
    return true;
}
