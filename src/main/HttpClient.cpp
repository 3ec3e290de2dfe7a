// Sends scoped HTTP requests through one QNetworkAccessManager and turns replies into results.
#include "main/HttpClient.h"

#include "main/LogCategories.h"

#include <QJsonParseError>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <optional>

namespace {

// Checks a request against the scope, method, timeout, body and header rules, sends it through the
// network manager and reports the outcome to a callback. A refused request goes through
// deliverLater, while an accepted one gets an entry in m_pending, keyed by its reply. The redirect
// handler, the deadline timer and the finish handler look that entry up. The first two mark it
// before aborting, so that resultOf can tell a timeout or refused redirect from an ordinary
// failure. Once the entry is gone, later signals for that reply are ignored.
QString shownSeconds(std::chrono::milliseconds duration)
{
    // Dividing as double keeps fractions: 1500 ms reads "1.5" and 30000 ms reads "30".
    return QString::number(static_cast<double>(duration.count()) / 1000.0);
}

// The comparison is case-sensitive, so send() trims and upper-cases the method first. PUT is not
// in the list and is refused.
bool isSupportedMethod(const QByteArray &method)
{
    static const QList<QByteArray> methods = {"GET", "POST", "PATCH", "DELETE", "HEAD"};
    return methods.contains(method);
}

// A header name is an RFC 9110 token; anything else, and control characters in values, could
// split the request into two.
bool isValidHeader(const QString &name, const QString &value)
{
    if (name.isEmpty())
        return false;
    static const QString separators = QStringLiteral("!#$%&'*+-.^_`|~");
    for (const QChar c : name) {
        const bool tokenChar = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                               || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                               || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || separators.contains(c);
        if (!tokenChar)
            return false;
    }
    // Values are checked only for CR, LF and NUL. Other characters pass, non-ASCII included,
    // because send() writes values as UTF-8.
    for (const QChar c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}

QByteArray serializedJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument only holds objects and arrays: serialise a scalar inside one and unwrap it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Drops the outer brackets: [5] has three bytes, so mid(1, 1) leaves 5.
    return wrapped.mid(1, wrapped.size() - 2);
}

// QUrlQuery leaves '+' unencoded, which form decoders read as a space, so every byte outside the
// unreserved set is percent-encoded here.
QByteArray urlEncodedForm(const HttpFormFields &fields)
{
    QByteArray encoded;
    for (const auto &[name, value] : fields) {
        // A field adds at least "=", so encoded is empty only before the first one. The pairs ("a
        // b", "1+1") and ("c", "") give a%20b=1%2B1&c=.
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

// Accepts any JSON text, scalars included, which QJsonDocument alone refuses at the top level.
std::optional<QJsonValue> parsedJson(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = parseError.errorString();
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    // The added brackets would let a list through: the text 1,2 parses as [1,2] and is caught here
    // by its size of 2. Blank text would also fail here, so resultOf handles it before calling.
    if (array.size() != 1) {
        *error = QStringLiteral("more than one value");
        return std::nullopt;
    }
    return array.first();
}

} // namespace

// The scope is computed once from the endpoints and the class has no setter for either, so other
// endpoints need a new client.
HttpClient::HttpClient(const ServiceEndpoints &endpoints, QObject *parent)
    : QObject(parent), m_endpoints(endpoints), m_scope(HttpScope::fromEndpoints(endpoints))
{}

HttpClient::~HttpClient()
{
    // Callers may already be gone when the client is torn down, so in-flight requests end silently.
    const QList<QNetworkReply *> replies = m_pending.keys();
    // The keys were copied above because this empties the table. With no entry left and the
    // signals disconnected below, abort() cannot lead back into onFinished and a callback.
    m_pending.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
}

void HttpClient::send(const HttpRequest &request, Callback callback)
{
    send(request, nullptr, std::move(callback));
}

void HttpClient::send(const HttpRequest &request, QObject *context, Callback callback)
{
    // Kept apart from the pointer because a null QPointer alone cannot tell "no context was given"
    // from "the context has been destroyed". The first still gets its callback, the second must
    // not.
    const bool hasContext = context != nullptr;
    // Passes on a copy of the callback, so it may be used only before the callback is moved into
    // the pending entry further down.
    const auto refuse = [&](const QString &error) {
        deliverLater(context, hasContext, callback, HttpResult::failure(error));
    };

    if (!m_scope.allows(request.url))
        return refuse(HttpScope::refusal(request.url));
    // Normalising first means " post " is accepted and sent as POST.
    const QByteArray method = request.method.trimmed().toUpper().toLatin1();
    if (!isSupportedMethod(method))
        return refuse(QStringLiteral("unsupported HTTP method: %1").arg(request.method));
    if (request.timeout <= std::chrono::milliseconds::zero())
        return refuse(QStringLiteral("the request timeout must be positive"));
    // head() below takes no payload, so a body would otherwise be dropped without a word.
    if (method == "HEAD" && request.body.type() != HttpBody::Type::None)
        return refuse(QStringLiteral("a HEAD request cannot carry a body"));

    QNetworkRequest networkRequest(request.url);
    // Redirects are followed only while they stay inside the scope: each target is checked in
    // onRedirected before the reply may go on.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // The services authenticate with bearer tokens; cookies would only add state nobody asked for.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    bool callerNamesContentType = false;
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        if (!isValidHeader(it.key(), it.value()))
            return refuse(QStringLiteral("invalid HTTP header: %1").arg(it.key()));
        // Header names are case-insensitive, so "Content-Type" and "content-type" both count as
        // the caller's own choice.
        callerNamesContentType |= it.key().compare(QLatin1String("content-type"), Qt::CaseInsensitive) == 0;
        networkRequest.setRawHeader(it.key().toLatin1(), it.value().toUtf8());
    }

    QByteArray payload;
    QByteArray contentType;
    switch (request.body.type()) {
    case HttpBody::Type::None: break;
    case HttpBody::Type::Json:
        payload = serializedJson(std::get<QJsonValue>(request.body.payload));
        contentType = "application/json";
        break;
    case HttpBody::Type::Text:
        payload = std::get<QString>(request.body.payload).toUtf8();
        contentType = "text/plain; charset=utf-8";
        break;
    case HttpBody::Type::Form:
        payload = urlEncodedForm(std::get<HttpFormFields>(request.body.payload));
        contentType = "application/x-www-form-urlencoded";
        break;
    case HttpBody::Type::Bytes:
        payload = std::get<QByteArray>(request.body.payload);
        contentType = "application/octet-stream";
        break;
    }
    // Setting the default after the caller's headers would overwrite a Content-Type given there.
    // Without a body, contentType stays empty and no default is added.
    if (!contentType.isEmpty() && !callerNamesContentType)
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    QNetworkReply *reply = nullptr;
    // A GET that carries a body takes the last branch, since the get() call used here sends none.
    if (method == "HEAD")
        reply = m_manager.head(networkRequest);
    else if (method == "GET" && request.body.type() == HttpBody::Type::None)
        reply = m_manager.get(networkRequest);
    else
        reply = m_manager.sendCustomRequest(networkRequest, method, payload);

    Pending pending;
    pending.requestedUrl = request.url;
    pending.method = method;
    pending.responseType = request.responseType;
    pending.timeout = request.timeout;
    pending.context = context;
    pending.hasContext = hasContext;
    pending.callback = std::move(callback);
    // The handlers connected below do nothing for a reply that has no entry here, so the entry
    // must be in place before control returns to the event loop.
    m_pending.insert(reply, std::move(pending));

    // As a child of the reply, the timer is deleted with it and cannot fire for a reply that no
    // longer exists.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, reply] {
        if (auto it = m_pending.find(reply); it != m_pending.end()) {
            // Must be set before abort(), which finishes the reply and so leads to onFinished,
            // where the entry is consumed. The iterator must not be used after that call.
            it->timedOut = true;
            reply->abort();
        }
    });
    // Started once and not restarted on a redirect, so the limit covers the whole chain of hops.
    deadline->start(request.timeout);

    connect(reply, &QNetworkReply::redirected, this,
            [this, reply](const QUrl &target) { onRedirected(reply, target); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

void HttpClient::deliverLater(QObject *context, bool hasContext, Callback callback, const HttpResult &result)
{
    // The zero timer runs the callback from the event loop, after send() has returned. Having this
    // client as its context, it is cancelled if the client is destroyed first.
    QTimer::singleShot(0, this,
                       [context = QPointer<QObject>(context), hasContext, callback = std::move(callback), result] {
                           if (callback && (!hasContext || context))
                               callback(result);
                       });
}

void HttpClient::onRedirected(QNetworkReply *reply, const QUrl &target)
{
    auto it = m_pending.find(reply);
    if (it == m_pending.end())
        return;
    if (m_scope.allows(target)) {
        // Under the user-verified policy the reply waits for this signal before it follows the
        // redirect.
        Q_EMIT reply->redirectAllowed();
        return;
    }
    // Recorded before abort() for the same reason as the timeout mark: resultOf needs the target
    // to name it in the refusal.
    it->refusedRedirect = target;
    reply->abort();
}

void HttpClient::onFinished(QNetworkReply *reply)
{
    // Deferred deletion keeps the reply readable for resultOf below, and frees it even when no
    // entry is found.
    reply->deleteLater();
    const auto it = m_pending.find(reply);
    if (it == m_pending.end())
        return;
    const Pending pending = std::move(*it);
    // Removed before the callback runs, because the callback may call send() and change the table.
    // The entry lives on in the local copy.
    m_pending.erase(it);

    const HttpResult result = resultOf(reply, pending);
    if (result.ok())
        qCDebug(lcHttp) << pending.method << HttpScope::shownUrl(pending.requestedUrl) << "->"
                        << result.response().status;
    else
        qCDebug(lcHttp) << pending.method << HttpScope::shownUrl(pending.requestedUrl) << "failed";

    // Last, because the callback may destroy this client.
    if (pending.callback && (!pending.hasContext || pending.context))
        pending.callback(result);
}

HttpResult HttpClient::resultOf(QNetworkReply *reply, const Pending &pending) const
{
    // The two marks are checked before the reply's own error, since an aborted reply would
    // otherwise be reported with just a general cancellation text.
    if (pending.timedOut) {
        return HttpResult::failure(QStringLiteral("the request to %1 timed out after %2 s")
                                       .arg(HttpScope::shownUrl(pending.requestedUrl), shownSeconds(pending.timeout)));
    }
    if (!pending.refusedRedirect.isEmpty())
        return HttpResult::failure(HttpScope::refusal(pending.refusedRedirect));

    // HTTP statuses arrive as QNetworkReply errors too (404 as ContentNotFoundError and so on);
    // they are answers, not failures. Codes below 200 are transport failures, even after a status
    // line, since the body may then be cut short.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)) {
        return HttpResult::failure(QStringLiteral("the request to %1 failed: %2")
                                       .arg(HttpScope::shownUrl(pending.requestedUrl), reply->errorString()));
    }

    HttpResponse response;
    response.url = reply->url();
    response.status = status.toInt();
    for (const auto &[rawName, rawValue] : reply->rawHeaderPairs()) {
        const QString name = QString::fromLatin1(rawName).toLower();
        // Qt joins repeated fields with ", ", except Set-Cookie, whose values it separates by lines.
        const QString value = QString::fromLatin1(rawValue);
        QStringList &values = response.rawHeaders[name];
        // A Set-Cookie value of two lines, a=1 and b=2, becomes two items in rawHeaders and "a=1,
        // b=2" in headers. Other fields stay one item, since a comma may belong to the value
        // itself.
        values += name == QLatin1String("set-cookie") ? value.split(QLatin1Char('\n')) : QStringList{value};
        response.headers[name] = values.join(QLatin1String(", "));
    }

    const QByteArray body = reply->readAll();
    switch (pending.responseType) {
    case HttpResponseType::Binary: response.data = body; break;
    case HttpResponseType::Text: response.data = QString::fromUtf8(body); break;
    case HttpResponseType::Json:
    default: {
        const QString text = QString::fromUtf8(body);
        // An error status keeps its body as plain text, so a 502 with an HTML page reaches the
        // caller as a response and not as a JSON parse failure.
        if (!response.isSuccess()) {
            response.data = text;
        } else if (text.trimmed().isEmpty()) {
            // A successful reply without content, such as a 204 or the answer to a HEAD, counts as
            // an empty object.
            response.data = QJsonValue(QJsonObject());
        } else {
            QString parseError;
            const auto value = parsedJson(text, &parseError);
            if (!value) {
                return HttpResult::failure(QStringLiteral("the response from %1 is not valid JSON: %2")
                                               .arg(HttpScope::shownUrl(pending.requestedUrl), parseError));
            }
            response.data = *value;
        }
        break;
    }
    }
    return HttpResult::success(std::move(response));
}
