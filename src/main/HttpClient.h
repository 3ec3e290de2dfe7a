// The asynchronous HTTP client of the platform layer, with its request, response and result records.
#pragma once

#include "main/HttpScope.h"
#include "main/OperationError.h"
#include "main/ServiceEndpoints.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <variant>

class QNetworkReply;

using HttpFormFields = QList<QPair<QString, QString>>;

// What a request carries; the alternative held is its type.
struct HttpBody
{
    enum class Type { None, Json, Text, Form, Bytes };

    std::variant<std::monostate, QJsonValue, QString, HttpFormFields, QByteArray> payload;

    // Sent as application/json.
    static HttpBody json(const QJsonValue &value) { return holding<QJsonValue>(value); }
    static HttpBody json(const QJsonDocument &document)
    {
        return json(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    }
    // Sent as UTF-8 text/plain.
    static HttpBody text(const QString &text) { return holding<QString>(text); }
    // Sent as application/x-www-form-urlencoded, in the given order.
    static HttpBody form(const HttpFormFields &fields) { return holding<HttpFormFields>(fields); }
    // Sent as given; application/octet-stream unless the request names a Content-Type.
    static HttpBody bytes(const QByteArray &bytes) { return holding<QByteArray>(bytes); }

    Type type() const { return static_cast<Type>(payload.index()); }

private:
    template<typename T>
    static HttpBody holding(const T &value)
    {
        HttpBody body;
        body.payload.emplace<T>(value);
        return body;
    }
};

enum class HttpResponseType { Json = 1, Text = 2, Binary = 3 };

struct HttpRequest
{
    QString method = QStringLiteral("GET"); // GET, POST, PATCH, DELETE or HEAD
    QUrl url;
    QMap<QString, QString> headers;
    HttpBody body;
    std::chrono::milliseconds timeout = std::chrono::seconds(30); // the whole exchange, redirects included
    HttpResponseType responseType = HttpResponseType::Json;
};

struct HttpResponse
{
    QUrl url; // after any redirects
    int status = 0;
    // Header names are lower-case; a repeated header appears once in headers, joined with ", ".
    QMap<QString, QString> headers;
    QMap<QString, QStringList> rawHeaders;
    // A decoded QJsonValue for a successful JSON request, a QString for Text and for an
    // unsuccessful JSON request, a QByteArray for Binary.
    std::variant<QJsonValue, QString, QByteArray> data;

    bool isSuccess() const { return status >= 200 && status <= 299; }
    QJsonValue json() const { return holds<QJsonValue>(); }
    QString text() const { return holds<QString>(); }
    QByteArray bytes() const { return holds<QByteArray>(); }

private:
    template<typename T>
    T holds() const
    {
        const T *value = std::get_if<T>(&data);
        return value ? *value : T();
    }
};

// Either a response (of any status) or the reason there is none.
class HttpResult
{
public:
    static HttpResult success(HttpResponse response) { return HttpResult(std::move(response)); }
    static HttpResult failure(const QString &error) { return HttpResult(error); }

    bool ok() const { return std::holds_alternative<HttpResponse>(m_value); }
    QString error() const { return ok() ? QString() : std::get<QString>(m_value); }
    // Only meaningful when ok().
    const HttpResponse &response() const { return std::get<HttpResponse>(m_value); }
    // For callers that prefer exceptions: the response, or OperationError with the error text.
    const HttpResponse &responseOrThrow() const
    {
        if (!ok())
            throw OperationError(error());
        return response();
    }

private:
    explicit HttpResult(std::variant<HttpResponse, QString> value) : m_value(std::move(value)) {}

    std::variant<HttpResponse, QString> m_value;
};

// One per application: it owns the network access manager and so its connection pool. Use it from
// the thread that created it. Callbacks always run later from the event loop, never inside send(),
// and exactly once, unless the client or the given context object is destroyed first.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const HttpResult &)>;

    explicit HttpClient(const ServiceEndpoints &endpoints = {}, QObject *parent = nullptr);
    ~HttpClient() override;

    const ServiceEndpoints &endpoints() const { return m_endpoints; }
    const HttpScope &scope() const { return m_scope; }

    void send(const HttpRequest &request, Callback callback);
    // The callback is dropped if the context is destroyed before the result arrives.
    void send(const HttpRequest &request, QObject *context, Callback callback);

private:
    struct Pending
    {
        QUrl requestedUrl;
        QByteArray method;
        HttpResponseType responseType = HttpResponseType::Json;
        std::chrono::milliseconds timeout{};
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
        bool timedOut = false;
        QUrl refusedRedirect;
    };

    void deliverLater(QObject *context, bool hasContext, Callback callback, const HttpResult &result);
    void onRedirected(QNetworkReply *reply, const QUrl &target);
    void onFinished(QNetworkReply *reply);
    HttpResult resultOf(QNetworkReply *reply, const Pending &pending) const;

    ServiceEndpoints m_endpoints;
    HttpScope m_scope;
    QNetworkAccessManager m_manager;
    QHash<QNetworkReply *, Pending> m_pending;
};
