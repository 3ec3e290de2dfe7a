/*
 * Looks up a backup copy's size on disk by its path.
 */
#include "settings/LocalBackups.h"

#include <QFileInfo>

qint64 LocalBackups::sizeOf(const BackupCopy &copy)
{
    const QFileInfo file(copy.path);
    return file.exists() ? file.size() : 0;
}
