// Where the application keeps its files: the application data directory, the user's download
// folder and the key file of secret protection.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

class AppPaths
{
public:
    static QString noPathMessage() { return QStringLiteral("No App path was found!"); }
    static QString creationFailedMessage() { return QStringLiteral("problems creating App directory!"); }

    // The application data directory, without a trailing separator; none when the system names no
    // folder for application data.
    static std::optional<QString> applicationDataDirectory();
    // The same rule over a given environment: $XDG_DATA_HOME (when absolute) or ~/.local/share,
    // joined with the application identifier.
    static std::optional<QString> applicationDataDirectoryIn(const QProcessEnvironment &environment);
    // Resolves and creates the directory with all missing parents, raising OperationError with
    // the two start-up messages above. Outside Windows the directory itself is made readable by
    // its owner only (0700), and an existing one the user owns is tightened to that; the parents
    // keep the default mode.
    static QString prepareApplicationDataDirectory();
    static QString prepareDirectory(const std::optional<QString> &directory);

    // Leaves a file (or folder) of the shop's data readable and writable by its owner alone; does
    // nothing on Windows, where the user's application data is private already. False when the
    // mode could not be set.
    static bool restrictToOwner(const QString &path, bool isFolder = false);

    static QString downloadDirectory();
    static QString secretKeyFile();
};
