// What the settings screen may ask of the copies of the shop's data file kept beside it: list them,
// take one now, and put one back. The program's host answers; the screen never touches the file.
#pragma once

#include "data/DatabaseBackups.h"

#include <QList>
#include <QObject>
#include <QString>

class LocalBackups : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Every copy, newest first.
    virtual QList<BackupCopy> copies() const = 0;
    // The size of a copy on disk, in bytes (0 when it is gone).
    static qint64 sizeOf(const BackupCopy &copy);
    // Starts a checked copy on a worker; told by backupTaken or backupFailed. False, with nothing
    // started, while a copy is being taken.
    virtual bool backUpNow() = 0;
    virtual bool isBackingUp() const = 0;
    // Puts the copy in place of the data file: the current file is kept as a copy first, then the
    // data is opened again and every screen reads it afresh. Told by restored or restoreFailed.
    virtual void restore(const BackupCopy &copy) = 0;

Q_SIGNALS:
    void backupTaken(const QString &path);
    void backupFailed(const QString &message);
    void restored();
    void restoreFailed(const QString &message);
};
