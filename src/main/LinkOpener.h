// Hands mail, telephone and web links to the system's default handler; nothing else is opened.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class LinkOpener
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool isAllowed(const QString &link);
    // Raises OperationError when the link is refused or the system cannot open it; the message
    // names the link without its user info, query and fragment.
    static void open(const QString &link);
    // Replaces the system handler (tests capture links instead of opening a browser).
    static void setHandler(Handler handler);
};
