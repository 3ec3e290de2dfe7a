// One running program per data folder: the lock that makes a process the folder's primary instance
// and the local channel through which a later start asks that instance to come to the front.
#pragma once

#include "main/OperationError.h"

#include <QByteArrayView>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // This process holds the folder's lock and listens for activation requests.
        Primary,
        // A live process holds the lock: ask it to come to the front, then end.
        AnotherInstance,
        // The lock file could not be made at all (folder missing, read-only, ...): see errorString().
        LockUnavailable,
    };

    // The whole request a later start sends, and the primary's reply once it has acted on it.
    static constexpr QByteArrayView activationRequest{"activate\n"};
    static constexpr QByteArrayView activationReply{"ok\n"};
    // A peer that has not sent a whole request by then is dropped.
    static constexpr std::chrono::milliseconds peerTimeout{2000};

    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    // Stops listening and releases the lock, so the next start becomes primary.
    ~SingleInstance() override;

    // Takes the lock without waiting. A lock left behind by a process that is no longer running is
    // cleared and taken, and so is an unreadable one (a power cut can leave it empty) once it is
    // half a minute old. Calling it again once primary changes nothing.
    Outcome tryBecomePrimary();
    bool isPrimary() const { return m_primary; }
    // Why the last tryBecomePrimary() gave LockUnavailable, in words for the user.
    QString errorString() const { return m_error.filled(); }
    // The same, for the screen to show in the user's language.
    const MessageText &errorText() const { return m_error; }

    // Sends the activation request to the folder's primary and waits, running the event loop, for
    // its reply. False when no primary listens or it does not answer in time; a primary that is
    // still starting is retried until the time runs out.
    bool askPrimaryToActivate(int timeoutMs = 2000);

    // The local server name of a data folder: the same for every spelling of one folder, different
    // for two folders, and free of the path itself.
    static QString serverNameFor(const QString &dataFolder);
    static QString lockFilePathFor(const QString &dataFolder);

Q_SIGNALS:
    // A later start of the program on the same data folder asked this one to come to the front.
    void activationRequested();

private:
    void listen();
    void acceptPeers();
    void watchPeer(QLocalSocket *peer);

    QString m_dataFolder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_primary = false;
    MessageText m_error;
};
