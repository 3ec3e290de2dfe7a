// Minimal HTTP/1.1 parsing and answering for the test server: Content-Length bodies, one request per connection.
#include "support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

// Collects the bytes of each socket in m_buffers until the header block and the announced body are
// complete, then records the request, passes it to the handler and writes the answer. Everything
// is driven by socket signals, so the event loop of the server's thread must run while a client
// waits. A connection is closed after its answer, while a silent response leaves it open. For the
// target "/a?b=1", path() gives "/a".
QString FakeHttpRequest::path() const
{
    return QUrl(QString::fromLatin1(target)).path();
}

QByteArray FakeHttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Tells a header sent with an empty value from an absent one; header() returns empty for both.
bool FakeHttpRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

FakeHttpResponse FakeHttpResponse::json(int status, const QJsonValue &value)
{
    FakeHttpResponse response;
    response.status = status;
    response.headers = {{"Content-Type", "application/json; charset=utf-8"}};
    if (value.isObject()) {
        response.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    } else {
        // A top-level array, or a scalar written inside one and unwrapped.
        const bool array = value.isArray();
        response.body = QJsonDocument(array ? value.toArray() : QJsonArray{value}).toJson(QJsonDocument::Compact);
        // The number 5 is written as [5]; dropping the first and last character leaves 5.
        if (!array)
            response.body = response.body.mid(1, response.body.size() - 2);
    }
    return response;
}

FakeHttpResponse FakeHttpResponse::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeHttpResponse response;
    response.status = status;
    response.headers = {{"Content-Type", contentType}};
    response.body = body;
    return response;
}

FakeHttpResponse FakeHttpResponse::redirect(const QUrl &location, int status)
{
    FakeHttpResponse response;
    response.status = status;
    response.headers = {{"Location", location.toEncoded()}};
    return response;
}

FakeHttpResponse FakeHttpResponse::stalled()
{
    FakeHttpResponse response;
    response.silent = true;
    return response;
}

FakeHttpServer::FakeHttpServer(QObject *parent) : QObject(parent)
{
    // Keeps m_handler callable from the start, since calling an empty std::function throws.
    m_handler = [](const FakeHttpRequest &) { return FakeHttpResponse::text(404, "not found"); };
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Several connections may be waiting behind one signal, so they are taken until none is
        // left.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++m_connectionCount;
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The key is the socket's address, which a later socket may get again; leftover
                // bytes would then start its request. The socket is deleted later because its own
                // signal is still running.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

bool FakeHttpServer::listen()
{
    // Port 0 lets the system pick a free one, so port(), origin() and url() are useful after this
    // call, not before.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 FakeHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl FakeHttpServer::origin() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl FakeHttpServer::url(const QString &pathAndQuery) const
{
    return QUrl(origin().toString() + pathAndQuery);
}

void FakeHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void FakeHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // The rest of the headers comes with a later readyRead; the bytes so far stay in the buffer.
    if (headerEnd < 0)
        return;

    FakeHttpRequest request;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2) {
        socket->disconnectFromHost();
        return;
    }
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    // Without a Content-Length the body counts as empty and the request is complete at the end of
    // its headers.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines.at(i).left(colon).trimmed();
        const QByteArray value = lines.at(i).mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // Skips the four bytes of the blank line: with headerEnd at 50 and a length of 10, the body
    // starts at 54 and is complete at 64 bytes.
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return;
    request.body = buffer.mid(bodyStart, contentLength);
    // Done before answer(): closing the socket there can remove this entry from m_buffers, after
    // which the reference is dead.
    buffer.clear();

    // Recorded before the handler runs, so the handler already finds it in lastRequest().
    m_requests.append(request);
    answer(socket, request);
}

void FakeHttpServer::answer(QTcpSocket *socket, const FakeHttpRequest &request)
{
    const FakeHttpResponse response = m_handler(request);
    if (response.silent)
        return;

    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + " Fake\r\n";
    for (const auto &[name, value] : response.headers)
        bytes += name + ": " + value + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    // A HEAD answer still announces the body's length but leaves the body out.
    if (request.method != "HEAD")
        bytes += response.body;
    socket->write(bytes);
    // Pending bytes are still sent before the connection closes.
    socket->disconnectFromHost();
}
