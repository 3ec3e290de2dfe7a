// File operations confined to two directory trees: the application data directory and the user's
// download folder. Every path is checked after `..` and symbolic links are resolved.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Base directories callers may name, with the identifiers the user interface has always used.
enum class BaseDirectory {
    Download = 8,
    AppConfig = 21,
    AppData = 22,
};

struct FileOptions
{
    std::optional<BaseDirectory> dir;
    bool recursive = false;
};

class ScopedFileSystem
{
public:
    ScopedFileSystem(QString applicationDataDirectory, QString downloadDirectory);
    // The file system of this user: the application data directory and the download folder.
    static ScopedFileSystem forCurrentUser();

    // The base directory's absolute path ending in a separator, ready for a file name.
    QString resolvePath(BaseDirectory base) const;
    // The absolute, link-resolved path of `path` (relative to the base directory when one is
    // named); raises OperationError "path not allowed on the configured scope: {path}" when it
    // lies outside both trees.
    QString checkedPath(const QString &path, std::optional<BaseDirectory> base = std::nullopt) const;

    QByteArray readBinaryFile(const QString &path, const FileOptions &options = {}) const;
    // Writes atomically: readers see the old file or the whole new one, never a part.
    void writeBinaryFile(const QString &path, const QByteArray &bytes, const FileOptions &options = {}) const;
    void copyFile(const QString &source, const QString &destination, const FileOptions &options = {}) const;
    void createDir(const QString &path, const FileOptions &options = {}) const;
    bool exists(const QString &path, const FileOptions &options = {}) const;

private:
    QString baseDirectory(BaseDirectory base) const;

    QString m_applicationDataDirectory;
    QString m_downloadDirectory;
};
