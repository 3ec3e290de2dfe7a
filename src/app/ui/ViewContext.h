// What the shop's screens are given when they are made: where toasts go, the interface's
// persistent store (drafts, sidebar order) and the way to move to another screen.
#pragma once

#include "app/Notifier.h"
#include "main/KeyValueStore.h"

#include <QString>

#include <functional>

struct ViewContext
{
    Notifier &notifier;
    KeyValueStore &persistentStore;
    std::function<void(const QString &path)> navigate = [](const QString &) {};
};
