// A store of text values by key for the user interface's own state (drafts, flags, preferences).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<QString> getItem(const QString &key) const = 0;
    // False when the value could not be kept (the failure is logged).
    virtual bool setItem(const QString &key, const QString &value) = 0;
    virtual bool removeItem(const QString &key) = 0;
    virtual QStringList keys() const = 0;
};
