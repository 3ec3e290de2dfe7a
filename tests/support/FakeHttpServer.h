// An HTTP/1.1 server on 127.0.0.1 for tests: it records every request and answers through a handler.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

struct FakeHttpRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QString path() const;
    // The first value of the header, whatever the case of its name; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

struct FakeHttpResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Keep the connection open without a word, as a stalled server would.
    bool silent = false;

    static FakeHttpResponse json(int status, const QJsonValue &value);
    static FakeHttpResponse text(int status, const QByteArray &body,
                                 const QByteArray &contentType = "text/plain; charset=utf-8");
    static FakeHttpResponse redirect(const QUrl &location, int status = 302);
    static FakeHttpResponse stalled();
};

class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);

    // Listens on a free port of 127.0.0.1; false if that failed.
    bool listen();
    quint16 port() const;
    QUrl origin() const; // http://127.0.0.1:<port>
    QUrl url(const QString &pathAndQuery) const;

    // Until set, every request is answered 404.
    void setHandler(Handler handler);

    int connectionCount() const { return m_connectionCount; }
    const QList<FakeHttpRequest> &requests() const { return m_requests; }
    const FakeHttpRequest &lastRequest() const { return m_requests.last(); }

private:
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const FakeHttpRequest &request);

    QTcpServer m_server;
    Handler m_handler;
    int m_connectionCount = 0;
    QList<FakeHttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
