// What the shop's screens are given when they are made: where toasts go, the interface's
// persistent store (drafts kept across runs, sidebar order), its temporary store (drafts kept until
// the program exits), the way to move to another screen, the preferences the window follows (the
// one settings store that applies theme, language and font size) and the copies of the data file.
#pragma once

#include "app/Notifier.h"
#include "main/KeyValueStore.h"

#include <QString>

#include <functional>

class LocalBackups;
class SettingsStore;

struct ViewContext
{
    Notifier &notifier;
    KeyValueStore &persistentStore;
    KeyValueStore &temporaryStore;
    std::function<void(const QString &path)> navigate = [](const QString &) {};
    SettingsStore *settings = nullptr;
    LocalBackups *backups = nullptr;
};
