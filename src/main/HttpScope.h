// The set of origins (scheme, host, port) the HTTP client may contact; everything else is refused.
#pragma once

#include "main/ServiceEndpoints.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class HttpScope
{
public:
    // Each URL contributes its origin; paths, queries and fragments are ignored, so any path on
    // an admitted origin is admitted.
    explicit HttpScope(const QList<QUrl> &origins = {});
    static HttpScope fromEndpoints(const ServiceEndpoints &endpoints);

    bool allows(const QUrl &url) const;

    // The exact refusal text callers show and tests compare against. It names the URL as
    // shownUrl() does, and says so when user info was left out, since that alone refuses a URL.
    static QString refusal(const QUrl &url);

    // A URL as errors and logs may show it: scheme, host, port and path, without the user info,
    // query and fragment, which can carry passwords, codes and tokens. A URL that cannot be parsed
    // is only called invalid: its text is not trusted to be free of secrets.
    static QString shownUrl(const QUrl &url);

private:
    struct Origin
    {
        QString scheme;
        QString host;
        int port = -1;
        bool operator==(const Origin &) const = default;
    };

    // Empty when the URL cannot name an admissible origin at all (relative, not http(s), credentials).
    static std::optional<Origin> originOf(const QUrl &url);

    QList<Origin> m_origins;
};
