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

    // The exact refusal text callers show and tests compare against.
    static QString refusal(const QUrl &url);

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
