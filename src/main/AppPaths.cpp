// Where the application keeps its files: the application data directory, the user's download
// folder and the key file of secret protection.
#include "main/AppPaths.h"

#include "main/AppInfo.h"
#include "main/OperationError.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
std::optional<QString> knownFolder(REFKNOWNFOLDERID folder)
{
    PWSTR path = nullptr;
    std::optional<QString> result;
    if (SUCCEEDED(SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return result;
}
#else
// An XDG base directory: the variable when it holds an absolute path, else the fallback in $HOME.
std::optional<QString> xdgDirectory(const QProcessEnvironment &environment, const QString &variable,
                                    const QString &fallbackInHome)
{
    const QString configured = environment.value(variable);
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    const QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return std::nullopt;
    return QDir::cleanPath(home + QLatin1Char('/') + fallbackInHome);
}
#endif

} // namespace

std::optional<QString> AppPaths::applicationDataDirectoryIn(const QProcessEnvironment &environment)
{
#ifdef Q_OS_WIN
    Q_UNUSED(environment);
    const std::optional<QString> roaming = knownFolder(FOLDERID_RoamingAppData);
#else
    const std::optional<QString> roaming =
        xdgDirectory(environment, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share"));
#endif
    if (!roaming)
        return std::nullopt;
    return *roaming + QLatin1Char('/') + AppInfo::identifier;
}

std::optional<QString> AppPaths::applicationDataDirectory()
{
    return applicationDataDirectoryIn(QProcessEnvironment::systemEnvironment());
}

QString AppPaths::prepareDirectory(const std::optional<QString> &directory)
{
    if (!directory)
        throw OperationError(noPathMessage());
    if (!QDir().mkpath(*directory))
        throw OperationError(creationFailedMessage());
    return *directory;
}

QString AppPaths::prepareApplicationDataDirectory()
{
    return prepareDirectory(applicationDataDirectory());
}

QString AppPaths::downloadDirectory()
{
#ifdef Q_OS_WIN
    if (const std::optional<QString> downloads = knownFolder(FOLDERID_Downloads))
        return *downloads;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString AppPaths::secretKeyFile()
{
#ifdef Q_OS_WIN
    // DPAPI keeps its keys itself; the name is only for completeness.
    return QString();
#else
    const std::optional<QString> config = xdgDirectory(QProcessEnvironment::systemEnvironment(),
                                                       QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    const QString base = config.value_or(QDir::homePath() + QStringLiteral("/.config"));
    return base + QLatin1Char('/') + AppInfo::identifier + QStringLiteral("/secret.key");
#endif
}
