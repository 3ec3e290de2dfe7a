// How stores tell the user about outcomes: the user interface shows toasts, tests record them.
#pragma once

#include <QString>

class Notifier
{
public:
    enum class Kind { Success, Error, Info };

    virtual ~Notifier() = default;
    virtual void notify(Kind kind, const QString &message) = 0;

    void success(const QString &message) { notify(Kind::Success, message); }
    void error(const QString &message) { notify(Kind::Error, message); }
    void info(const QString &message) { notify(Kind::Info, message); }
};
