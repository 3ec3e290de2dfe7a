// One running program per data folder: the lock file, the primary's local server and the request a
// later start sends it.
#include "main/SingleInstance.h"

#include "main/LogCategories.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace {

constexpr auto lockFileName = "stonewick.lock";

// How often a later start tries again to reach a primary that is not listening yet.
constexpr int connectRetryMs = 100;

// A lock file that cannot be read (a power cut can leave it empty) names no process, so only its
// age tells it is stale. A live primary's lock is never taken over however old it is: QLockFile
// removes a lock only when it can lock the file itself, which the holder prevents (an advisory
// lock on Unix, the open handle on Windows).
constexpr std::chrono::milliseconds staleLockAge{30000};

QString shownFolder(const QString &folder)
{
    return QDir::toNativeSeparators(folder);
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(dataFolder), m_lock(lockFilePathFor(dataFolder))
{
    m_lock.setStaleLockTime(static_cast<int>(staleLockAge.count()));
}

SingleInstance::~SingleInstance()
{
    // Close the server first: once the lock is gone a new primary may take the same name.
    m_server.reset();
    if (m_primary)
        m_lock.unlock();
}

QString SingleInstance::lockFilePathFor(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QLatin1StringView(lockFileName));
}

QString SingleInstance::serverNameFor(const QString &dataFolder)
{
    const QFileInfo info(dataFolder);
    // The canonical path resolves links and "..", so two spellings of one folder meet; a folder
    // that does not exist yet has none.
    QString path = info.canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    // Windows file names ignore case; "C:/Shop" and "c:/shop" are one folder.
    path = path.toCaseFolded();
#endif
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("stonewick-") + QString::fromLatin1(digest.toHex().left(16));
}

SingleInstance::Outcome SingleInstance::tryBecomePrimary()
{
    if (m_primary)
        return Outcome::Primary;
    m_error = MessageText{};
    if (m_lock.tryLock(0)) {
        m_primary = true;
        listen();
        return Outcome::Primary;
    }
    switch (m_lock.error()) {
    case QLockFile::LockFailedError: return Outcome::AnotherInstance;
    case QLockFile::PermissionError:
        m_error = MessageText{
            QStringLiteral("dataFolderNotWritable"),
            QStringLiteral("The data folder %1 cannot be written to, so the program cannot start on it."),
            {shownFolder(m_dataFolder)}};
        break;
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        m_error = MessageText{QStringLiteral("lockFileNotMade"),
                              QStringLiteral("The lock file %1 could not be created, so the program cannot start on "
                                             "this data folder. Check that the folder exists and can be written to."),
                              {shownFolder(lockFilePathFor(m_dataFolder))}};
        break;
    }
    qCWarning(lcHost).noquote() << m_error.filled();
    return Outcome::LockUnavailable;
}

void SingleInstance::listen()
{
    const QString name = serverNameFor(m_dataFolder);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock holder gets here, so a server of this name is what a crashed primary left.
    QLocalServer::removeServer(name);
    if (!server->listen(name)) {
        // Still primary: the lock keeps a second instance out; it just cannot bring this one forward.
        qCWarning(lcHost) << "Cannot listen for activation requests:" << server->errorString();
        return;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptPeers);
    m_server = std::move(server);
}

void SingleInstance::acceptPeers()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection())
        watchPeer(peer);
}

void SingleInstance::watchPeer(QLocalSocket *peer)
{
    // Qt then holds no more of what a peer sends than one request.
    peer->setReadBufferSize(activationRequest.size());
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);

    auto *deadline = new QTimer(peer);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, peer, [peer] {
        peer->abort();
        peer->deleteLater();
    });
    deadline->start(peerTimeout);

    auto received = std::make_shared<QByteArray>();
    const auto readRequest = [this, peer, received] {
        received->append(peer->read(activationRequest.size() - received->size()));
        if (!activationRequest.startsWith(*received)) {
            peer->disconnect(this);
            peer->abort();
            peer->deleteLater();
            return;
        }
        if (received->size() < activationRequest.size())
            return;
        // Whatever follows the request is never read.
        peer->disconnect(this);
        peer->write(activationReply.data(), activationReply.size());
        peer->disconnectFromServer();
        Q_EMIT activationRequested();
    };
    connect(peer, &QLocalSocket::readyRead, this, readRequest);
    // Bytes that came with the connection raise no further readyRead.
    if (peer->bytesAvailable() > 0)
        readRequest();
}

bool SingleInstance::askPrimaryToActivate(int timeoutMs)
{
    const QString name = serverNameFor(m_dataFolder);
    const QDeadlineTimer deadline(timeoutMs);
    bool finished = false;
    bool requestSent = false;
    bool delivered = false;
    QByteArray reply;

    QLocalSocket socket;
    QTimer retry;
    retry.setSingleShot(true);
    // Ends the wait below; the loop also checks the deadline, as a timer may fire a little early.
    QTimer expiry;
    expiry.setSingleShot(true);
    expiry.setTimerType(Qt::PreciseTimer);

    const auto readReply = [&] {
        if (socket.bytesAvailable() <= 0)
            return;
        reply.append(socket.read(activationReply.size() - reply.size()));
        if (reply == activationReply) {
            delivered = true;
            finished = true;
        } else if (!activationReply.startsWith(reply)) {
            finished = true;
        }
    };
    connect(&socket, &QLocalSocket::connected, &socket, [&] {
        requestSent = true;
        socket.write(activationRequest.data(), activationRequest.size());
    });
    connect(&socket, &QLocalSocket::readyRead, &socket, readReply);
    connect(&socket, &QLocalSocket::disconnected, &socket, [&] {
        readReply();
        finished = true;
    });
    connect(&socket, &QLocalSocket::errorOccurred, &socket, [&](QLocalSocket::LocalSocketError error) {
        // A primary that has the lock but is not listening yet, or whose queue is full, is tried
        // again; once the request went out it is never sent twice.
        const bool notReached = error == QLocalSocket::ServerNotFoundError
                                || error == QLocalSocket::ConnectionRefusedError
                                || error == QLocalSocket::SocketTimeoutError;
        if (notReached && !requestSent && deadline.remainingTime() > connectRetryMs) {
            retry.start(connectRetryMs);
            return;
        }
        // The reply may still sit unread when the primary closes right after writing it.
        readReply();
        finished = true;
    });
    connect(&expiry, &QTimer::timeout, &socket, [&] { finished = true; });
    connect(&retry, &QTimer::timeout, &socket, [&] {
        socket.abort();
        socket.connectToServer(name);
    });

    expiry.start(timeoutMs);
    socket.connectToServer(name);
    QEventLoop loop;
    while (!finished && !deadline.hasExpired())
        loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);

    socket.disconnect();
    retry.disconnect();
    expiry.disconnect();
    socket.abort();
    if (!delivered)
        qCInfo(lcHost) << "The running instance did not answer the activation request";
    return delivered;
}
