// File operations confined to the application data directory and the user's download folder.
#include "main/ScopedFileSystem.h"

#include "main/AppPaths.h"
#include "main/OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Used by isInside for both the equality and the prefix test, so on Windows "C:/Data" and
// "c:/data" count as the same folder, while elsewhere they stay two.
constexpr Qt::CaseSensitivity pathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

QString notAllowed(const QString &path)
{
    return QStringLiteral("path not allowed on the configured scope: %1").arg(path);
}

// Resolves an absolute path the way the operating system would follow it: component by
// component, each existing component through its symbolic links, `..` from the real parent.
// A link that points nowhere gives none: writing through it could land anywhere.
std::optional<QString> realPath(const QString &absolutePath)
{
    const QString normalised = QDir::fromNativeSeparators(absolutePath);
    const QStringList components = normalised.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
#ifdef Q_OS_WIN
    // The drive ("C:") or the first two names of a network path stay as they are.
    qsizetype first = 0;
    // "//server/share/dir" starts with current "//server/share" and the loop at "dir"; "C:/Users"
    // starts with "C:" and the loop at "Users".
    if (normalised.startsWith(QLatin1String("//")) && components.size() >= 2) {
        current = QStringLiteral("//") + components.at(0) + QLatin1Char('/') + components.at(1);
        first = 2;
    } else if (!components.isEmpty()) {
        current = components.at(0);
        first = 1;
    }
#else
    qsizetype first = 0;
#endif
    // True while current is known to exist on disk. Below a missing name nothing can exist, so
    // later names are appended without a lookup.
    bool existing = true;
    for (qsizetype index = first; index < components.size(); ++index) {
        const QString &component = components.at(index);
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
            // Drops the last name: "/a/b" becomes "/a", and "/a" (slash at 0) becomes empty, which
            // stands for the root. With no slash at all, as in "C:" or an already empty path,
            // current stays, so ".." cannot climb above the top.
            current = slash <= 0 ? current.left(slash < 0 ? current.size() : 0) : current.left(slash);
            // Back above a missing name the path may be real again, and what follows may be a link.
            existing = true;
            continue;
        }
        const QString candidate = current + QLatin1Char('/') + component;
        if (existing) {
            const QFileInfo info(candidate);
            // exists() follows the link, so a link that is itself present but reports false has no
            // target.
            if (info.isSymLink() && !info.exists())
                return std::nullopt;
            if (info.exists()) {
                // From here current holds no links, which makes a later ".." right: with "/d/link"
                // pointing to "/x/y", "/d/link/.." gives "/x", not "/d".
                current = info.canonicalFilePath();
                continue;
            }
            existing = false;
        }
        current = candidate;
    }
    return current.isEmpty() ? QStringLiteral("/") : current;
}

bool isInside(const QString &path, const QString &root)
{
    if (root.isEmpty())
        return false;
    // The separator test keeps out siblings that share a prefix: for root "/home/u/app",
    // "/home/u/app2" has "2" at index 11, not "/". The index is in range because a path that
    // starts with the root without equalling it is longer.
    return path.compare(root, pathCase) == 0
           || (path.startsWith(root, pathCase) && path.at(root.size()) == QLatin1Char('/'));
}

} // namespace

// cleanPath works on the text alone; links in the two roots are resolved on each check. An empty
// directory stays empty, and checkedPath then skips that tree.
ScopedFileSystem::ScopedFileSystem(QString applicationDataDirectory, QString downloadDirectory)
    : m_applicationDataDirectory(QDir::cleanPath(applicationDataDirectory)),
      m_downloadDirectory(QDir::cleanPath(downloadDirectory))
{}

ScopedFileSystem ScopedFileSystem::forCurrentUser()
{
    return ScopedFileSystem(AppPaths::applicationDataDirectory().value_or(QString()), AppPaths::downloadDirectory());
}

QString ScopedFileSystem::baseDirectory(BaseDirectory base) const
{
    switch (base) {
    case BaseDirectory::Download: return m_downloadDirectory;
    case BaseDirectory::AppConfig:
    case BaseDirectory::AppData: return m_applicationDataDirectory;
    }
    // Reached only by a value that is none of the enumerators.
    return QString();
}

QString ScopedFileSystem::resolvePath(BaseDirectory base) const
{
    const QString directory = baseDirectory(base);
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

QString ScopedFileSystem::checkedPath(const QString &path, std::optional<BaseDirectory> base) const
{
    QString joined = QDir::fromNativeSeparators(path);
    // The base applies to relative paths only; an absolute path ignores it and must pass the check
    // below on its own.
    if (base && QDir::isRelativePath(joined))
        joined = resolvePath(*base) + joined;
    // The original path is tested for emptiness because, with a base, joined would by now be the
    // base directory itself.
    if (path.isEmpty() || QDir::isRelativePath(joined))
        throw OperationError(notAllowed(path));

    const std::optional<QString> target = realPath(joined);
    if (target) {
        for (const QString &root : {m_applicationDataDirectory, m_downloadDirectory}) {
            if (root.isEmpty())
                continue;
            // The root is resolved like the target, since a download folder that is itself a link
            // would otherwise never match its own files. A root that does not exist yet still
            // resolves, as realPath keeps missing names.
            const std::optional<QString> realRoot = realPath(root);
            if (realRoot && isInside(*target, *realRoot))
                return *target;
        }
    }
    throw OperationError(notAllowed(joined));
}

QByteArray ScopedFileSystem::readBinaryFile(const QString &path, const FileOptions &options) const
{
    const QString target = checkedPath(path, options.dir);
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("failed to read file %1: %2").arg(target, file.errorString()));
    return file.readAll();
}

void ScopedFileSystem::writeBinaryFile(const QString &path, const QByteArray &bytes, const FileOptions &options) const
{
    const QString target = checkedPath(path, options.dir);
    // A user without a download folder yet (a new account) gets one, as a browser would make it;
    // the path was checked to lie inside an allowed folder.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    // A folder that could not be made above shows up here as a failed open. Without a successful
    // commit, QSaveFile drops its temporary file and an existing target stays untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("failed to write file %1: %2").arg(target, file.errorString()));
}

// The one base directory serves both relative paths, and both are checked before either file is
// opened. Unlike writeBinaryFile, this does not create the destination's folder.
void ScopedFileSystem::copyFile(const QString &source, const QString &destination, const FileOptions &options) const
{
    const QString from = checkedPath(source, options.dir);
    const QString to = checkedPath(destination, options.dir);
    QFile input(from);
    if (!input.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("failed to read file %1: %2").arg(from, input.errorString()));
    QSaveFile output(to);
    if (!output.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("failed to write file %1: %2").arg(to, output.errorString()));
    // Streamed in blocks: the database copied by the backup can be large.
    QByteArray block;
    // An empty block means either the end of the file or a read error. Blocks are at most 1 MiB.
    while (!(block = input.read(1 << 20)).isEmpty()) {
        if (output.write(block) != block.size())
            throw OperationError(QStringLiteral("failed to write file %1: %2").arg(to, output.errorString()));
    }
    // Tells the two apart before the commit, so a source that failed halfway never replaces the
    // destination with a truncated copy.
    if (input.error() != QFileDevice::NoError)
        throw OperationError(QStringLiteral("failed to read file %1: %2").arg(from, input.errorString()));
    if (!output.commit())
        throw OperationError(QStringLiteral("failed to write file %1: %2").arg(to, output.errorString()));
}

void ScopedFileSystem::createDir(const QString &path, const FileOptions &options) const
{
    const QString target = checkedPath(path, options.dir);
    // mkpath makes missing parents and succeeds when the directory is already there; mkdir makes
    // the last name only and fails if it exists, which raises the error below.
    const bool created = options.recursive ? QDir().mkpath(target) : QDir().mkdir(target);
    if (!created)
        throw OperationError(QStringLiteral("failed to create directory %1").arg(target));
}

bool ScopedFileSystem::exists(const QString &path, const FileOptions &options) const
{
    // False means a permitted path with nothing there; a path outside both trees, or through a
    // dangling link, throws instead.
    return QFileInfo::exists(checkedPath(path, options.dir));
}
