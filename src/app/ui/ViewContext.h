// What the shop's screens are given when they are made: where toasts go, the interface's
// persistent store (drafts kept across runs, sidebar order), its temporary store (drafts kept until
// the program exits) and the way to move to another screen.
#pragma once

#include "app/Notifier.h"
#include "main/KeyValueStore.h"

#include <QString>

#include <functional>

struct ViewContext
{
    Notifier &notifier;
    KeyValueStore &persistentStore;
    KeyValueStore &temporaryStore;
    std::function<void(const QString &path)> navigate = [](const QString &) {};
};
