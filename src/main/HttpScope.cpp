// Origin comparison for the HTTP scope, normalised so that spelling tricks cannot widen it.
#include "main/HttpScope.h"

HttpScope::HttpScope(const QList<QUrl> &origins)
{
    for (const QUrl &url : origins) {
        if (const auto origin = originOf(url); origin && !m_origins.contains(*origin))
            m_origins.append(*origin);
    }
}

HttpScope HttpScope::fromEndpoints(const ServiceEndpoints &endpoints)
{
    return HttpScope(endpoints.all());
}

bool HttpScope::allows(const QUrl &url) const
{
    const auto origin = originOf(url);
    return origin && m_origins.contains(*origin);
}

QString HttpScope::refusal(const QUrl &url)
{
    QString text = QStringLiteral("url not allowed on the configured scope: %1").arg(shownUrl(url));
    if (url.isValid() && !url.userInfo().isEmpty())
        text += QStringLiteral(" (with a user name or password, left out here)");
    return text;
}

QString HttpScope::shownUrl(const QUrl &url)
{
    // QUrl::errorString() would quote the whole text of an invalid URL, secrets included.
    if (!url.isValid())
        return QStringLiteral("(an invalid address)");
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

std::optional<HttpScope::Origin> HttpScope::originOf(const QUrl &url)
{
    // QUrl parses "https://trusted.host@evil.example/" as user "trusted.host" on evil.example, so
    // the host comparison alone already rejects it; refusing any user info as well keeps
    // credentials out of request lines and logs, and none of the services needs it.
    if (!url.isValid() || url.isRelative() || !url.userInfo().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    int defaultPort = -1;
    if (scheme == QLatin1String("https"))
        defaultPort = 443;
    else if (scheme == QLatin1String("http"))
        defaultPort = 80;
    else
        return std::nullopt;
    // Host names compare case-insensitively and IDNs in their ACE form, so a different spelling
    // of an admitted host is still that host and nothing else.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    return Origin{scheme, host, url.port(defaultPort)};
}
