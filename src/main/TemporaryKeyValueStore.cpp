// The key-value store that lives only as long as the process.
#include "main/TemporaryKeyValueStore.h"

// Keeps string pairs in an in-memory hash, so writes and removals report success in every case, an
// unknown key reads as no value, and keys come back in no fixed order.
std::optional<QString> TemporaryKeyValueStore::getItem(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

bool TemporaryKeyValueStore::setItem(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    return true;
}

bool TemporaryKeyValueStore::removeItem(const QString &key)
{
    m_values.remove(key);
    return true;
}

QStringList TemporaryKeyValueStore::keys() const
{
    return m_values.keys();
}
