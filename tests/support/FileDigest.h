// A file's SHA-256, for "left exactly as it was" checks; empty when the file cannot be read.
#pragma once

#include <QCryptographicHash>
#include <QFile>

inline QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}
