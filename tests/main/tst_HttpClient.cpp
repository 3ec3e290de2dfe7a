// Tests of the HTTP client against a local fake server: scope refusals, body and response rules, failures.
#include "TestEnvironment.h"
#include "main/HttpClient.h"
#include "support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(HttpBody)

namespace {

// Runs the event loop until the callback fires; empty if it never does.
std::optional<HttpResult> fetch(HttpClient &client, const HttpRequest &request)
{
    std::optional<HttpResult> result;
    QEventLoop loop;
    client.send(request, [&](const HttpResult &received) {
        result = received;
        loop.quit();
    });
    QTimer::singleShot(15s, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

HttpRequest requestFor(const QUrl &url, const QString &method = QStringLiteral("GET"))
{
    HttpRequest request;
    request.url = url;
    request.method = method;
    return request;
}

QJsonValue parsed(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

} // namespace

class HttpClientTest : public QObject
{
    Q_OBJECT

public:
    explicit HttpClientTest(TestEnvironment &) {}

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeHttpServer>();
        m_outsider = std::make_unique<FakeHttpServer>();
        QVERIFY(m_server->listen());
        QVERIFY(m_outsider->listen());
        m_client = std::make_unique<HttpClient>(ServiceEndpoints::onOrigin(m_server->origin()));
    }

    void cleanup()
    {
        m_client.reset();
        m_server.reset();
        m_outsider.reset();
    }

    void defaultScopeAdmitsOnlyTheServiceOrigins_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("admitted");

        QTest::newRow("authorization endpoint") << "https://accounts.google.com/o/oauth2/v2/auth?client_id=x" << true;
        QTest::newRow("token host, other path") << "https://oauth2.googleapis.com/revoke" << true;
        QTest::newRow("drive files") << "https://www.googleapis.com/drive/v3/files?q=name" << true;
        QTest::newRow("drive upload") << "https://www.googleapis.com/upload/drive/v3/files?uploadType=multipart"
                                      << true;
        QTest::newRow("user info") << "https://www.googleapis.com/oauth2/v3/userinfo" << true;
        QTest::newRow("connectivity probe") << "https://www.google.com/generate_204" << true;
        QTest::newRow("explicit default port") << "https://www.googleapis.com:443/drive/v3/files" << true;
        QTest::newRow("upper-case host") << "https://WWW.GoogleAPIs.com/drive/v3/files" << true;

        QTest::newRow("plain http") << "http://www.googleapis.com/drive/v3/files" << false;
        QTest::newRow("other port") << "https://www.googleapis.com:8443/drive/v3/files" << false;
        QTest::newRow("other google host") << "https://drive.google.com/" << false;
        QTest::newRow("subdomain of admitted host") << "https://evil.accounts.google.com/" << false;
        QTest::newRow("suffix trick") << "https://accounts.google.com.evil.example/" << false;
        QTest::newRow("userinfo trick") << "https://accounts.google.com@evil.example/" << false;
        QTest::newRow("userinfo trick with port") << "https://www.googleapis.com:443@evil.example/" << false;
        QTest::newRow("backslash trick") << "https://evil.example\\@www.googleapis.com/" << false;
        QTest::newRow("credentials on admitted host") << "https://user:secret@www.googleapis.com/" << false;
        QTest::newRow("other scheme") << "ftp://www.googleapis.com/" << false;
        QTest::newRow("relative") << "/drive/v3/files" << false;
        QTest::newRow("empty") << "" << false;
    }

    void defaultScopeAdmitsOnlyTheServiceOrigins()
    {
        QFETCH(QString, url);
        QFETCH(bool, admitted);
        QCOMPARE(HttpScope::fromEndpoints(ServiceEndpoints()).allows(QUrl(url)), admitted);
    }

    void injectedEndpointsReplaceTheDefaultScope()
    {
        const ServiceEndpoints endpoints = m_client->endpoints();
        QCOMPARE(endpoints.apiUrl(QStringLiteral("/drive/v3/files")), m_server->url(QStringLiteral("/drive/v3/files")));
        QCOMPARE(ServiceEndpoints().apiUrl(QStringLiteral("upload/drive/v3/files")),
                 QUrl(QStringLiteral("https://www.googleapis.com/upload/drive/v3/files")));
        QVERIFY(m_client->scope().allows(m_server->url(QStringLiteral("/any/path?x=1"))));
        QVERIFY(!m_client->scope().allows(ServiceEndpoints().token));
    }

    void refusedUrlsNeverReachTheNetwork_data()
    {
        // Both with the ports of the admitted server and of the outsider.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown"); // in the refusal

        const QString withUserInfo = QStringLiteral(" (with a user name or password, left out here)");
        QTest::newRow("outside host") << "http://localhost:{outsider}/files"
                                      << "http://localhost:{outsider}/files";
        QTest::newRow("outside port") << "http://127.0.0.1:{outsider}/files"
                                      << "http://127.0.0.1:{outsider}/files";
        QTest::newRow("wrong scheme") << "https://127.0.0.1:{admitted}/files"
                                      << "https://127.0.0.1:{admitted}/files";
        QTest::newRow("userinfo trick") << "http://127.0.0.1:{admitted}@127.0.0.1:{outsider}/files"
                                        << "http://127.0.0.1:{outsider}/files" + withUserInfo;
        QTest::newRow("credentials on admitted origin") << "http://user:secret@127.0.0.1:{admitted}/files"
                                                        << "http://127.0.0.1:{admitted}/files" + withUserInfo;
        QTest::newRow("default endpoint no longer configured") << "https://oauth2.googleapis.com/token"
                                                               << "https://oauth2.googleapis.com/token";
        QTest::newRow("not a valid address") << "http://127.0.0.1:{admitted}:port/files"
                                             << "(an invalid address)";
    }

    void refusedUrlsNeverReachTheNetwork()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        for (QString *text : {&url, &shown}) {
            text->replace(QLatin1String("{admitted}"), QString::number(m_server->port()));
            text->replace(QLatin1String("{outsider}"), QString::number(m_outsider->port()));
        }

        bool calledInsideSend = false;
        std::optional<HttpResult> result;
        m_client->send(requestFor(QUrl(url)), [&](const HttpResult &received) {
            calledInsideSend = true;
            result = received;
        });
        QVERIFY2(!calledInsideSend, "the callback must not run inside send()");
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->ok());
        QCOMPARE(result->error(), QStringLiteral("url not allowed on the configured scope: ") + shown);
        QVERIFY_THROWS_EXCEPTION(OperationError, result->responseOrThrow());

        QTest::qWait(100);
        QCOMPARE(m_server->connectionCount(), 0);
        QCOMPARE(m_outsider->connectionCount(), 0);
    }

    void refusalsLeaveOutSecrets_data()
    {
        // Both with the ports of the admitted server and of the outsider.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QString>("place"); // host, port and path, which the refusal must still name

        QTest::newRow("password on an outside host")
            << "http://shopuser:S3cretPass@localhost:{outsider}/files" << QStringList{"shopuser", "S3cretPass"}
            << "localhost:{outsider}/files";
        QTest::newRow("tokens in the query")
            << "http://127.0.0.1:{outsider}/oauth/callback?code=4%2FAuthCode&access_token=ya29.QueryToken"
            << QStringList{"AuthCode", "ya29.QueryToken", "access_token"} << "127.0.0.1:{outsider}/oauth/callback";
        QTest::newRow("token in the fragment")
            << "http://127.0.0.1:{outsider}/callback#access_token=ya29.FragmentToken"
            << QStringList{"ya29.FragmentToken", "access_token"} << "127.0.0.1:{outsider}/callback";
        QTest::newRow("password and key on the admitted origin")
            << "http://owner:Hunter22@127.0.0.1:{admitted}/drive/v3/files?key=ApiKey123"
            << QStringList{"owner", "Hunter22", "ApiKey123"} << "127.0.0.1:{admitted}/drive/v3/files";
        QTest::newRow("user name only, token in the query")
            << "http://refresh-1%2F%2FToken@127.0.0.1:{outsider}/upload?upload_id=U-SecretId"
            << QStringList{"refresh", "Token", "U-SecretId"} << "127.0.0.1:{outsider}/upload";
    }

    // Refusals end up in logs and in messages shown to staff: they say where, never with what.
    void refusalsLeaveOutSecrets()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, secrets);
        QFETCH(QString, place);
        for (QString *text : {&url, &place}) {
            text->replace(QLatin1String("{admitted}"), QString::number(m_server->port()));
            text->replace(QLatin1String("{outsider}"), QString::number(m_outsider->port()));
        }
        const QUrl refused(url);
        QVERIFY(refused.isValid());
        m_server->setHandler([&](const FakeHttpRequest &) { return FakeHttpResponse::redirect(refused); });

        const auto sent = fetch(*m_client, requestFor(refused));
        const auto redirected = fetch(*m_client, requestFor(m_server->url(QStringLiteral("/start"))));

        for (const auto &result : {sent, redirected}) {
            QVERIFY(result);
            QVERIFY(!result->ok());
            const QString error = result->error();
            QVERIFY2(error.startsWith(QLatin1String("url not allowed on the configured scope: ")), qPrintable(error));
            QVERIFY2(error.contains(place), qPrintable(error));
            for (const QString &secret : secrets)
                QVERIFY2(!error.contains(secret), qPrintable(error));
        }
        QCOMPARE(m_server->requests().size(), 1); // only the request that was redirected
        QCOMPARE(m_outsider->connectionCount(), 0);
    }

    void invalidRequestsAreRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("headerName");
        QTest::addColumn<QString>("headerValue");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<HttpBody>("body");

        QTest::newRow("unsupported method") << "TRACE"
                                            << ""
                                            << "" << 1000 << HttpBody();
        QTest::newRow("header value splits the request") << "GET"
                                                         << "X-Note"
                                                         << "a\r\nAuthorization: Bearer forged" << 1000 << HttpBody();
        QTest::newRow("header name with a space") << "GET"
                                                  << "X Note"
                                                  << "a" << 1000 << HttpBody();
        QTest::newRow("zero timeout") << "GET"
                                      << ""
                                      << "" << 0 << HttpBody();
        QTest::newRow("HEAD with a body") << "HEAD"
                                          << ""
                                          << "" << 1000 << HttpBody::text(QStringLiteral("x"));
    }

    void invalidRequestsAreRefused()
    {
        QFETCH(QString, method);
        QFETCH(QString, headerName);
        QFETCH(QString, headerValue);
        QFETCH(int, timeoutMs);
        QFETCH(HttpBody, body);

        HttpRequest request = requestFor(m_server->url(QStringLiteral("/files")), method);
        if (!headerName.isEmpty())
            request.headers.insert(headerName, headerValue);
        request.timeout = std::chrono::milliseconds(timeoutMs);
        request.body = body;

        const auto result = fetch(*m_client, request);
        QVERIFY(result);
        QVERIFY(!result->ok());
        QVERIFY(!result->error().isEmpty());
        QCOMPARE(m_server->connectionCount(), 0);
    }

    void jsonResponses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QJsonValue>("json"); // when decoded
        QTest::addColumn<QString>("text");    // when kept raw

        const QJsonObject empty;
        QTest::newRow("object") << 200 << QByteArray(R"({"id":"f1","size":3})") << false
                                << parsed(R"({"id":"f1","size":3})") << QString();
        QTest::newRow("array with whitespace")
            << 201 << QByteArray(" [1, 2]\n") << false << parsed("[1,2]") << QString();
        QTest::newRow("top-level scalar")
            << 200 << QByteArray(R"("done")") << false << QJsonValue(QStringLiteral("done")) << QString();
        QTest::newRow("empty 200") << 200 << QByteArray() << false << QJsonValue(empty) << QString();
        QTest::newRow("empty 204") << 204 << QByteArray() << false << QJsonValue(empty) << QString();
        QTest::newRow("whitespace only") << 200 << QByteArray(" \r\n") << false << QJsonValue(empty) << QString();
        QTest::newRow("html on success") << 200 << QByteArray("<html>proxy login</html>") << true << QJsonValue()
                                         << QString();
        QTest::newRow("truncated json") << 200 << QByteArray(R"({"id":)") << true << QJsonValue() << QString();
        QTest::newRow("two values") << 200 << QByteArray("1,2") << true << QJsonValue() << QString();
        QTest::newRow("404 keeps its text")
            << 404 << QByteArray("File not found: f1") << false << QJsonValue() << QStringLiteral("File not found: f1");
        QTest::newRow("500 json stays raw") << 500 << QByteArray(R"({"error":"backendError"})") << false << QJsonValue()
                                            << QStringLiteral(R"({"error":"backendError"})");
        QTest::newRow("401 empty stays text") << 401 << QByteArray() << false << QJsonValue() << QString();
    }

    void jsonResponses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(QJsonValue, json);
        QFETCH(QString, text);

        m_server->setHandler(
            [&](const FakeHttpRequest &) { return FakeHttpResponse::text(status, body, "application/json"); });
        // No response type named: JSON is the default.
        const auto result = fetch(*m_client, requestFor(m_server->url(QStringLiteral("/drive/v3/files/f1"))));
        QVERIFY(result);
        QCOMPARE(result->ok(), !fails);
        if (fails)
            return;
        const HttpResponse &response = result->response();
        QCOMPARE(response.status, status);
        if (response.isSuccess()) {
            QVERIFY(std::holds_alternative<QJsonValue>(response.data));
            QCOMPARE(response.json(), json);
        } else {
            QVERIFY(std::holds_alternative<QString>(response.data));
            QCOMPARE(response.text(), text);
        }
    }

    void textAndBinaryResponses_data()
    {
        QTest::addColumn<int>("responseType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        const int text = static_cast<int>(HttpResponseType::Text);
        const int binary = static_cast<int>(HttpResponseType::Binary);
        QTest::newRow("utf-8 text") << text << 200 << QStringLiteral("Žula, mramor — 12 m²").toUtf8();
        QTest::newRow("text that is not json") << text << 200 << QByteArray("{not json");
        QTest::newRow("empty text stays empty") << text << 200 << QByteArray();
        QTest::newRow("text on failure") << text << 503 << QByteArray("try later");
        QTest::newRow("binary with nul and high bytes") << binary << 200 << QByteArray("\x00\x01\xff\xfePK\x03\x04", 8);
        QTest::newRow("binary on failure") << binary << 404 << QByteArray("\x00missing", 8);
    }

    void textAndBinaryResponses()
    {
        QFETCH(int, responseType);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        m_server->setHandler(
            [&](const FakeHttpRequest &) { return FakeHttpResponse::text(status, body, "application/octet-stream"); });
        HttpRequest request = requestFor(m_server->url(QStringLiteral("/drive/v3/files/f1?alt=media")));
        request.responseType = static_cast<HttpResponseType>(responseType);
        const auto result = fetch(*m_client, request);
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));
        QCOMPARE(result->response().status, status);
        if (request.responseType == HttpResponseType::Text) {
            QVERIFY(std::holds_alternative<QString>(result->response().data));
            QCOMPARE(result->response().text(), QString::fromUtf8(body));
        } else {
            QVERIFY(std::holds_alternative<QByteArray>(result->response().data));
            QCOMPARE(result->response().bytes(), body);
        }
    }

    void requestBodiesReachTheServer_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<HttpBody>("body");
        QTest::addColumn<QString>("callerContentType");
        QTest::addColumn<QByteArray>("expectedContentType");
        QTest::addColumn<QByteArray>("expectedBody");

        QTest::newRow("json object") << "POST" << HttpBody::json(QJsonObject{{"name", "Carrara"}, {"price", 12.5}})
                                     << "" << QByteArray("application/json")
                                     << QByteArray(R"({"name":"Carrara","price":12.5})");
        QTest::newRow("json document array") << "PATCH" << HttpBody::json(QJsonDocument(QJsonArray{1, "two"})) << ""
                                             << QByteArray("application/json") << QByteArray(R"([1,"two"])");
        QTest::newRow("json scalar") << "POST" << HttpBody::json(QJsonValue(QStringLiteral("x"))) << ""
                                     << QByteArray("application/json") << QByteArray(R"("x")");
        QTest::newRow("text") << "POST" << HttpBody::text(QStringLiteral("Břidlice")) << ""
                              << QByteArray("text/plain; charset=utf-8") << QStringLiteral("Břidlice").toUtf8();
        QTest::newRow("form, reserved characters encoded")
            << "POST"
            << HttpBody::form({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                               {QStringLiteral("code"), QStringLiteral("4/a+b c&d=é")},
                               {QStringLiteral("redirect_uri"), QStringLiteral("http://127.0.0.1:5555/cb")}})
            << "" << QByteArray("application/x-www-form-urlencoded")
            << QByteArray("grant_type=authorization_code&code=4%2Fa%2Bb%20c%26d%3D%C3%A9"
                          "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5555%2Fcb");
        QTest::newRow("bytes") << "POST" << HttpBody::bytes(QByteArray("\x00\xff\r\n", 4)) << ""
                               << QByteArray("application/octet-stream") << QByteArray("\x00\xff\r\n", 4);
        QTest::newRow("bytes under the caller's content type")
            << "POST" << HttpBody::bytes("--b\r\n{}\r\n--b--") << "multipart/related; boundary=b"
            << QByteArray("multipart/related; boundary=b") << QByteArray("--b\r\n{}\r\n--b--");
        QTest::newRow("delete with json") << "DELETE" << HttpBody::json(QJsonObject{{"id", "f1"}}) << ""
                                          << QByteArray("application/json") << QByteArray(R"({"id":"f1"})");
    }

    void requestBodiesReachTheServer()
    {
        QFETCH(QString, method);
        QFETCH(HttpBody, body);
        QFETCH(QString, callerContentType);
        QFETCH(QByteArray, expectedContentType);
        QFETCH(QByteArray, expectedBody);

        HttpRequest request = requestFor(m_server->url(QStringLiteral("/upload")), method);
        request.body = body;
        if (!callerContentType.isEmpty())
            request.headers.insert(QStringLiteral("Content-Type"), callerContentType);
        m_server->setHandler([](const FakeHttpRequest &) { return FakeHttpResponse::json(200, QJsonObject()); });

        const auto result = fetch(*m_client, request);
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));
        const FakeHttpRequest &seen = m_server->lastRequest();
        QCOMPARE(seen.method, method.toLatin1());
        QCOMPARE(seen.header("Content-Type"), expectedContentType);
        QCOMPARE(std::count_if(
                     seen.headers.cbegin(), seen.headers.cend(),
                     [](const auto &header) { return header.first.compare("content-type", Qt::CaseInsensitive) == 0; }),
                 1);
        QCOMPARE(seen.body, expectedBody);
    }

    void methodsReachTheServer_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("seenMethod");

        QTest::newRow("GET") << "GET" << QByteArray("GET");
        QTest::newRow("POST without body") << "POST" << QByteArray("POST");
        QTest::newRow("PATCH without body") << "PATCH" << QByteArray("PATCH");
        QTest::newRow("DELETE") << "DELETE" << QByteArray("DELETE");
        QTest::newRow("HEAD") << "HEAD" << QByteArray("HEAD");
        QTest::newRow("lower-case name") << "delete" << QByteArray("DELETE");
    }

    void methodsReachTheServer()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, seenMethod);

        m_server->setHandler([](const FakeHttpRequest &request) {
            return FakeHttpResponse::json(200, QJsonObject{{"method", QString::fromLatin1(request.method)}});
        });
        const auto result = fetch(*m_client, requestFor(m_server->url(QStringLiteral("/drive/v3/files/f1")), method));
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));
        QCOMPARE(m_server->lastRequest().method, seenMethod);
        // A HEAD answer announces a length but has no body; it must neither hang nor fail to decode.
        const QJsonValue expected = seenMethod == "HEAD"
                                        ? QJsonValue(QJsonObject())
                                        : QJsonValue(QJsonObject{{"method", QString::fromLatin1(seenMethod)}});
        QCOMPARE(result->response().json(), expected);
        // Google front ends answer 411 to a POST that does not state its length.
        if (seenMethod == "POST")
            QCOMPARE(m_server->lastRequest().header("Content-Length"), QByteArray("0"));
    }

    void headersTravelBothWays()
    {
        m_server->setHandler([](const FakeHttpRequest &) {
            FakeHttpResponse response = FakeHttpResponse::json(200, QJsonObject());
            response.headers += {{"X-Upload-Id", "u-17"}, {"Set-Cookie", "a=1; Path=/"}, {"Set-Cookie", "b=2; Path=/"}};
            return response;
        });
        HttpRequest request = requestFor(m_server->url(QStringLiteral("/drive/v3/about")));
        request.headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ya29.token"));
        request.headers.insert(QStringLiteral("X-Goog-Upload-Protocol"), QStringLiteral("multipart"));

        const auto result = fetch(*m_client, request);
        QVERIFY(result);
        QVERIFY2(result->ok(), qPrintable(result->error()));
        const FakeHttpRequest &seen = m_server->lastRequest();
        QCOMPARE(seen.header("Authorization"), QByteArray("Bearer ya29.token"));
        QCOMPARE(seen.header("X-Goog-Upload-Protocol"), QByteArray("multipart"));
        QVERIFY2(!seen.hasHeader("Cookie"), "no cookie the caller did not send");

        const HttpResponse &response = result->response();
        QCOMPARE(response.headers.value(QStringLiteral("x-upload-id")), QStringLiteral("u-17"));
        QCOMPARE(response.headers.value(QStringLiteral("content-type")),
                 QStringLiteral("application/json; charset=utf-8"));
        QCOMPARE(response.rawHeaders.value(QStringLiteral("set-cookie")),
                 QStringList({QStringLiteral("a=1; Path=/"), QStringLiteral("b=2; Path=/")}));
        QCOMPARE(response.url, request.url);

        // Cookies from the last answer must not be replayed either.
        QVERIFY(fetch(*m_client, request));
        QVERIFY(!m_server->lastRequest().hasHeader("Cookie"));
    }

    void redirectsStayInsideTheScope_data()
    {
        QTest::addColumn<bool>("toOutsider");
        QTest::addColumn<bool>("relative");

        QTest::newRow("inside the scope") << false << false;
        QTest::newRow("relative location") << false << true;
        QTest::newRow("to a host outside the scope") << true << false;
    }

    void redirectsStayInsideTheScope()
    {
        QFETCH(bool, toOutsider);
        QFETCH(bool, relative);

        const QUrl target = (toOutsider ? m_outsider.get() : m_server.get())->url(QStringLiteral("/final"));
        m_server->setHandler([&](const FakeHttpRequest &request) {
            if (request.path() == QLatin1String("/final"))
                return FakeHttpResponse::json(200, QJsonObject{{"arrived", true}});
            return FakeHttpResponse::redirect(relative ? QUrl(QStringLiteral("/final")) : target);
        });
        m_outsider->setHandler([](const FakeHttpRequest &) {
            return FakeHttpResponse::json(200, QJsonObject{{"arrived", true}});
        });

        const auto result = fetch(*m_client, requestFor(m_server->url(QStringLiteral("/start"))));
        QVERIFY(result);
        if (toOutsider) {
            QVERIFY(!result->ok());
            QCOMPARE(result->error(), QStringLiteral("url not allowed on the configured scope: ") + target.toString());
            QCOMPARE(m_outsider->connectionCount(), 0);
        } else {
            QVERIFY2(result->ok(), qPrintable(result->error()));
            QCOMPARE(result->response().url, target);
            QCOMPARE(result->response().json(), QJsonValue(QJsonObject{{"arrived", true}}));
        }
    }

    void stalledServerTimesOut()
    {
        m_server->setHandler([](const FakeHttpRequest &) { return FakeHttpResponse::stalled(); });
        HttpRequest request =
            requestFor(m_server->url(QStringLiteral("/token?code=secret-code")), QStringLiteral("POST"));
        request.timeout = 300ms;

        QElapsedTimer elapsed;
        elapsed.start();
        const auto result = fetch(*m_client, request);
        QVERIFY(result);
        QVERIFY(!result->ok());
        QVERIFY2(result->error().contains(QLatin1String("timed out")), qPrintable(result->error()));
        QVERIFY2(!result->error().contains(QLatin1String("secret-code")), "query strings may hold secrets");
        QVERIFY(elapsed.elapsed() < 5000);
    }

    void refusedConnectionIsAnError()
    {
        // A port that was free a moment ago: nothing listens there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QUrl origin(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();

        HttpClient client(ServiceEndpoints::onOrigin(origin));
        QUrl url = client.endpoints().apiUrl(QStringLiteral("drive/v3/files"));
        url.setQuery(QStringLiteral("access_token=ya29.secret-token"));
        const auto result = fetch(client, requestFor(url));
        QVERIFY(result);
        QVERIFY(!result->ok());
        QVERIFY(!result->error().isEmpty());
        QVERIFY2(!result->error().contains(QLatin1String("secret-token")), qPrintable(result->error()));
    }

    void callbackIsDroppedWithItsContext_data()
    {
        QTest::addColumn<bool>("admitted");

        QTest::newRow("answered request") << true;
        QTest::newRow("refused request") << false;
    }

    void callbackIsDroppedWithItsContext()
    {
        QFETCH(bool, admitted);

        m_server->setHandler([](const FakeHttpRequest &) { return FakeHttpResponse::json(200, QJsonObject()); });
        const QUrl url = (admitted ? m_server.get() : m_outsider.get())->url(QStringLiteral("/files"));
        auto *context = new QObject;
        bool called = false;
        m_client->send(requestFor(url), context, [&](const HttpResult &) { called = true; });
        delete context;

        // A later request on the same client shows the event loop has turned over.
        QVERIFY(fetch(*m_client, requestFor(m_server->url(QStringLiteral("/later")))));
        QTest::qWait(100);
        QVERIFY(!called);
    }

private:
    std::unique_ptr<FakeHttpServer> m_server;   // inside the client's scope
    std::unique_ptr<FakeHttpServer> m_outsider; // outside it: must never be contacted
    std::unique_ptr<HttpClient> m_client;
};

STONEWICK_TEST_MAIN(HttpClientTest)
#include "tst_HttpClient.moc"
