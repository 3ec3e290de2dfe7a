// The key-value store kept across runs: one JSON object in a file, rewritten atomically.
#include "main/PersistentKeyValueStore.h"

#include "main/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

PersistentKeyValueStore::PersistentKeyValueStore(QString filePath) : m_filePath(std::move(filePath))
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHost) << "Unable to read" << m_filePath << file.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcHost) << "Damaged key-value file set aside:" << m_filePath << error.errorString();
        const QString damaged = m_filePath + QStringLiteral(".damaged");
        QFile::remove(damaged);
        QFile::rename(m_filePath, damaged);
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString());
    }
}

QString PersistentKeyValueStore::defaultFilePath(const QString &applicationDataDirectory)
{
    return QDir(applicationDataDirectory).filePath(QStringLiteral("ui-store.json"));
}

std::optional<QString> PersistentKeyValueStore::getItem(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

bool PersistentKeyValueStore::setItem(const QString &key, const QString &value)
{
    const auto found = m_values.constFind(key);
    if (found != m_values.constEnd() && *found == value)
        return true;
    m_values.insert(key, value);
    return save();
}

bool PersistentKeyValueStore::removeItem(const QString &key)
{
    if (!m_values.remove(key))
        return true;
    return save();
}

QStringList PersistentKeyValueStore::keys() const
{
    return m_values.keys();
}

bool PersistentKeyValueStore::save() const
{
    QJsonObject object;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        object.insert(it.key(), it.value());
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcHost) << "Unable to write" << m_filePath << file.errorString();
        return false;
    }
#ifndef Q_OS_WIN
    // The store keeps the shop's settings and the state of its screens, which are no one else's
    // to read. The mode is set on the temporary file before a byte is written; QSaveFile would
    // otherwise give a new file the umask's mode and an old one its old mode.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(lcHost) << "Unable to make" << m_filePath << "private:" << file.errorString();
        file.cancelWriting();
        return false;
    }
#endif
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcHost) << "Unable to write" << m_filePath << file.errorString();
        return false;
    }
    return true;
}
