// The base URLs of the online services the application talks to, injectable so tests can point them at a local server.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

struct ServiceEndpoints
{
    // Where the user is sent to grant access (OAuth 2.0 authorisation endpoint).
    QUrl authorization = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    // Where codes and refresh tokens are exchanged for access tokens.
    QUrl token = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    // Base of the REST APIs: Drive v3 files and uploads, OAuth user info.
    QUrl api = QUrl(QStringLiteral("https://www.googleapis.com/"));
    // Answers 204 when the machine can reach the internet without a captive portal in between.
    QUrl connectivity = QUrl(QStringLiteral("https://www.google.com/generate_204"));

    // The same service layout on one origin (scheme, host and port), e.g. a fake server in a test.
    static ServiceEndpoints onOrigin(const QUrl &origin)
    {
        const ServiceEndpoints defaults;
        ServiceEndpoints endpoints;
        endpoints.authorization = moved(defaults.authorization, origin);
        endpoints.token = moved(defaults.token, origin);
        endpoints.api = moved(defaults.api, origin);
        endpoints.connectivity = moved(defaults.connectivity, origin);
        return endpoints;
    }

    // A path under the API base, e.g. apiUrl("drive/v3/files"); a leading slash is allowed.
    QUrl apiUrl(const QString &path) const
    {
        QString relative = path;
        while (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
        QUrl base = api;
        if (!base.path().endsWith(QLatin1Char('/')))
            base.setPath(base.path() + QLatin1Char('/'));
        return base.resolved(QUrl(relative));
    }

    QList<QUrl> all() const { return {authorization, token, api, connectivity}; }

private:
    static QUrl moved(QUrl url, const QUrl &origin)
    {
        url.setScheme(origin.scheme());
        url.setHost(origin.host());
        url.setPort(origin.port());
        return url;
    }
};
