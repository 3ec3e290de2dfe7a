// Hands mail, telephone and web links to the system's default handler; nothing else is opened.
#include "main/LinkOpener.h"

#include "main/HttpScope.h"
#include "main/OperationError.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace {

LinkOpener::Handler &handler()
{
    static LinkOpener::Handler instance = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return instance;
}

} // namespace

bool LinkOpener::isAllowed(const QString &link)
{
    // \w is ASCII here: a scheme must be followed by a plain word character.
    static const QRegularExpression pattern(QStringLiteral(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)"));
    return pattern.match(link).hasMatch();
}

void LinkOpener::open(const QString &link)
{
    // Errors are logged, and links carry what the address holds: a chat link the customer's
    // message, a web link perhaps a password or a token. They are named without those.
    if (!isAllowed(link)) {
        throw OperationError(
            QStringLiteral("link not allowed on the configured scope: %1").arg(HttpScope::shownUrl(QUrl(link))));
    }
    const QUrl url(link, QUrl::StrictMode);
    if (!handler()(url))
        throw OperationError(QStringLiteral("the link could not be opened: %1").arg(HttpScope::shownUrl(url)));
}

void LinkOpener::setHandler(Handler replacement)
{
    handler() = std::move(replacement);
}
