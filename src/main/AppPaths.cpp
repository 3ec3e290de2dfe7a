// Where the application keeps its files: the application data directory, the user's download
// folder and the key file of secret protection.
#include "main/AppPaths.h"

#include "main/AppInfo.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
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

// The directory holds the shop's database and the key-value store: only its owner may
// list or enter it. It is made with that mode, so it is never open to others, not even for a
// moment; the parents keep the default mode, as they are shared folders like ~/.local/share.
// Returns false when the directory could not be made.
bool makePrivateDirectory(const QString &path)
{
    const QString directory = QDir::cleanPath(path);
    const QString parent = QFileInfo(directory).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    const QByteArray name = QFile::encodeName(directory);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {};
    if (::stat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // A folder of an older version, or one named with --data-dir, may be open to others. Only the
    // owner's own folder is tightened: another user's folder is theirs to decide.
    if ((status.st_mode & 0777) != 0700 && status.st_uid == ::geteuid()) {
        if (::chmod(name.constData(), 0700) != 0)
            qCWarning(lcHost) << "Unable to make the data folder private:" << directory;
    }
    return true;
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
#ifdef Q_OS_WIN
    // The roaming application data folder is private to the user already.
    const bool prepared = QDir().mkpath(*directory);
#else
    const bool prepared = makePrivateDirectory(*directory);
#endif
    if (!prepared)
        throw OperationError(creationFailedMessage());
    return *directory;
}

QString AppPaths::prepareApplicationDataDirectory()
{
    return prepareDirectory(applicationDataDirectory());
}

bool AppPaths::restrictToOwner(const QString &path, bool isFolder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(isFolder);
    return true;
#else
    QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    if (isFolder)
        owner |= QFile::ExeOwner;
    return QFile::setPermissions(path, owner);
#endif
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
