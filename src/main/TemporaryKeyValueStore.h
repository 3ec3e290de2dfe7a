// The key-value store that lives only as long as the process.
#pragma once

#include "main/KeyValueStore.h"

#include <QHash>

class TemporaryKeyValueStore : public KeyValueStore
{
public:
    std::optional<QString> getItem(const QString &key) const override;
    bool setItem(const QString &key, const QString &value) override;
    bool removeItem(const QString &key) override;
    QStringList keys() const override;

private:
    QHash<QString, QString> m_values;
};
