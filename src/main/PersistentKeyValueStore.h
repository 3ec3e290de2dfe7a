// The key-value store kept across runs: one JSON object (key → text) in a file, rewritten
// atomically on every change so a crash never leaves half a file. Outside Windows only the owner
// may read or write the file (0600).
#pragma once

#include "main/KeyValueStore.h"

#include <QMap>

class PersistentKeyValueStore : public KeyValueStore
{
public:
    // Reads the file when it exists. A damaged file is set aside as "<name>.damaged" and the store
    // starts empty, so the next write does not destroy what someone may want to recover.
    explicit PersistentKeyValueStore(QString filePath);

    // The store of this user: "ui-store.json" in the application data directory.
    static QString defaultFilePath(const QString &applicationDataDirectory);

    std::optional<QString> getItem(const QString &key) const override;
    bool setItem(const QString &key, const QString &value) override;
    bool removeItem(const QString &key) override;
    QStringList keys() const override;

private:
    bool save() const;

    QString m_filePath;
    QMap<QString, QString> m_values;
};
