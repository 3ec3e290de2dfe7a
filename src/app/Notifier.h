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

    // A notice with a heading, such as a reminder that has come due: the symbol marks what it is
    // about, the title is shown in bold over the detail. Kept on screen for `milliseconds`.
    virtual void announce(const QString &symbol, const QString &title, const QString &detail, int milliseconds)
    {
        Q_UNUSED(symbol);
        Q_UNUSED(milliseconds);
        notify(Kind::Info, title + QLatin1Char('\n') + detail);
    }
};
