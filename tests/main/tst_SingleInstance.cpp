// Tests of one running program per data folder: the lock, stale locks, and the activation channel,
// within one process and against a second process (this binary started with --hold-instance).
#include "TestEnvironment.h"

#include "main/SingleInstance.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using Outcome = SingleInstance::Outcome;

namespace {

// Shared by HeldInstance::start(), which puts it on the child's command line, and main(), which
// looks for it there. The folder follows it, so a held run has exactly three arguments: program,
// this word, folder.
constexpr auto holdInstanceArgument = "--hold-instance";
// Generous, for a sanitizer build on a busy machine.
constexpr int processWaitMs = 15000;

// The second process: takes the folder, says what it got, then reports each activation request
// until it is killed (or gives up after a minute, should the test have died first).
int runHeldInstance(int argc, char **argv)
{
    // The application object has to exist first, because arguments() reads from it and exec()
    // below runs its event loop. Index 2 is the folder; main() has already checked that there are
    // three arguments.
    QCoreApplication application(argc, argv);
    SingleInstance instance(QCoreApplication::arguments().at(2));
    const Outcome outcome = instance.tryBecomePrimary();
    // HeldInstance::nextLine() waits for a whole line, so each message ends in a newline. The
    // flush is needed because stdout is a pipe here and would otherwise hold the text back in its
    // buffer while exec() runs.
    std::fputs(outcome == Outcome::Primary ? "primary\n" : "not-primary\n", stdout);
    std::fflush(stdout);
    // Connected only after the outcome line is out, so "activated" can never come before "primary"
    // in what the parent reads.
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::fputs("activated\n", stdout);
        std::fflush(stdout);
    });
    QTimer::singleShot(60000, &application, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// Runs this same binary as a second process and reads its stdout line by line. The destructor ends
// the process, so a test that leaves early through a failed QCOMPARE does not leave a holder
// behind on the folder.
class HeldInstance
{
public:
    ~HeldInstance() { kill(); }

    // Starts the second process on `folder` and returns the first line it prints.
    QByteArray start(const QString &folder)
    {
        // Only stderr is passed through to the test's own output. Stdout stays with QProcess,
        // since nextLine() reads the protocol lines from it.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(holdInstanceArgument), folder});
        // There is no separate wait for the start, as waitForReadyRead() in nextLine() covers it.
        // A process that cannot start ends up as an empty line, which fails the caller's
        // comparison with "primary".
        return nextLine();
    }

    // Blocks until a full line is there, the process has ended or processWaitMs is used up. In the
    // last two cases it returns whatever is buffered, usually nothing, so callers see a mismatch
    // and not a hang.
    QByteArray nextLine()
    {
        // One clock covers all rounds of the loop, so partial reads do not extend the limit: if
        // 4000 ms have passed, the next wait gets at most 11000 of the 15000.
        QElapsedTimer elapsed;
        elapsed.start();
        while (!m_process.canReadLine() && elapsed.elapsed() < processWaitMs) {
            // A false result means either a timeout or an ended process. The loop condition deals
            // with the timeout; only the ended process needs the break, because no further output
            // can come from it.
            if (!m_process.waitForReadyRead(processWaitMs - static_cast<int>(elapsed.elapsed()))
                && m_process.state() == QProcess::NotRunning)
                break;
        }
        return m_process.readLine().trimmed();
    }

    // Ends it the way a crash or the task manager would: no destructor runs.
    void kill()
    {
        // Makes a second call harmless: a test may call kill() itself and the destructor then
        // calls it again. It also covers a HeldInstance that was never started.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        // kill() only asks for the end. Without this wait the test could go on while the process
        // is still alive and still counts as a live holder of the lock.
        m_process.waitForFinished(processWaitMs);
    }

private:
    QProcess m_process;
};

// Moves the file's modification time one hour (3600 s) into the past. ReadWrite matters: WriteOnly
// alone would truncate the file and destroy the lock's content, which the live holder test needs
// intact. QFile can set the time only on an open file.
bool makeOld(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
}

// What a peer of the primary's server got back, and whether the primary dropped it.
struct PeerExchange
{
    QByteArray reply;
    // Stays false when the peer hangs up itself, although the same disconnected signal fires then.
    bool droppedByServer = false;
};

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

public:
    // Keeps a reference only, so the environment has to outlive the test object; main() declares
    // it first for that.
    explicit SingleInstanceTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees the
    // lock files of the one before.
    void init();

    void secondInstanceOnSameFolderActivatesFirst();
    void differentFoldersAreSeparateInstances();
    void releasedLockLetsTheNextStartBecomePrimary();
    void liveHolderInAnotherProcessKeepsTheFolder();
    void staleLockDoesNotBlock_data();
    void staleLockDoesNotBlock();
    void lockUnavailableIsNotAnotherInstance_data();
    void lockUnavailableIsNotAnotherInstance();
    void peerRequests_data();
    void peerRequests();
    void silentPeerIsDroppedAndBlocksNoOne();
    void askFailsWhenPrimaryDoesNotAnswer_data();
    void askFailsWhenPrimaryDoesNotAnswer();
    void serverNameFollowsTheFolder_data();
    void serverNameFollowsTheFolder();

private:
    QString folder(const QString &name) const;

    TestEnvironment &m_environment;
    // Replaced in init(); dropping the old QTemporaryDir deletes its folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void SingleInstanceTest::init()
{
    // QTemporaryDir replaces the X's with random characters. The "instance-" part is also what
    // serverNameFollowsTheFolder() searches for in the server name, so the two have to change
    // together.
    m_scratch = std::make_unique<QTemporaryDir>(m_environment.root() + QStringLiteral("/instance-XXXXXX"));
    QVERIFY(m_scratch->isValid());
}

// Creates the folder, with parents, and returns its path. Calling it again with the same name
// gives the same existing folder, which is how tests start a later instance on a folder already in
// use.
QString SingleInstanceTest::folder(const QString &name) const
{
    const QString path = m_scratch->filePath(name);
    QDir().mkpath(path);
    return path;
}

void SingleInstanceTest::secondInstanceOnSameFolderActivatesFirst()
{
    const QString shop = folder(QStringLiteral("shop"));
    SingleInstance first(shop);
    // The spy is attached before the instance becomes primary, so no activation can slip by
    // uncounted.
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QCOMPARE(first.tryBecomePrimary(), Outcome::Primary);
    QVERIFY(QFileInfo::exists(SingleInstance::lockFilePathFor(shop)));

    SingleInstance second(shop);
    QCOMPARE(second.tryBecomePrimary(), Outcome::AnotherInstance);
    QVERIFY(!second.isPrimary());
    // Finding another instance is a normal outcome, not a failure, so no error text may be set.
    QVERIFY(second.errorString().isEmpty());
    QVERIFY(second.askPrimaryToActivate());
    // The signal may arrive only once the event loop has run, so the count is polled and not
    // compared at once.
    QTRY_COMPARE(activations.count(), 1);

    // The primary answers every later start, not just the first.
    QVERIFY(second.askPrimaryToActivate());
    QTRY_COMPARE(activations.count(), 2);
    // Asking again changes nothing for either.
    QCOMPARE(first.tryBecomePrimary(), Outcome::Primary);
    QCOMPARE(second.tryBecomePrimary(), Outcome::AnotherInstance);
}

void SingleInstanceTest::differentFoldersAreSeparateInstances()
{
    SingleInstance realShop(folder(QStringLiteral("shop")));
    SingleInstance demoShop(folder(QStringLiteral("demo")));
    QSignalSpy realActivations(&realShop, &SingleInstance::activationRequested);
    QSignalSpy demoActivations(&demoShop, &SingleInstance::activationRequested);
    QCOMPARE(realShop.tryBecomePrimary(), Outcome::Primary);
    QCOMPARE(demoShop.tryBecomePrimary(), Outcome::Primary);

    // Each later start reaches its own folder's primary, whichever started first.
    SingleInstance laterReal(folder(QStringLiteral("shop")));
    QCOMPARE(laterReal.tryBecomePrimary(), Outcome::AnotherInstance);
    QVERIFY(laterReal.askPrimaryToActivate());
    QTRY_COMPARE(realActivations.count(), 1);
    SingleInstance laterDemo(folder(QStringLiteral("demo")));
    QCOMPARE(laterDemo.tryBecomePrimary(), Outcome::AnotherInstance);
    QVERIFY(laterDemo.askPrimaryToActivate());
    QTRY_COMPARE(demoActivations.count(), 1);
    // Checked again after the demo request: had that one gone to both primaries, this count would
    // now be 2.
    QCOMPARE(realActivations.count(), 1);
}

void SingleInstanceTest::releasedLockLetsTheNextStartBecomePrimary()
{
    const QString shop = folder(QStringLiteral("shop"));
    // Held by pointer so that the test can end this instance at a chosen moment, while the others
    // live on.
    auto first = std::make_unique<SingleInstance>(shop);
    QCOMPARE(first->tryBecomePrimary(), Outcome::Primary);
    SingleInstance second(shop);
    QCOMPARE(second.tryBecomePrimary(), Outcome::AnotherInstance);

    first.reset();
    // A normal end takes the lock file away, unlike the killed process in staleLockDoesNotBlock().
    QVERIFY(!QFileInfo::exists(SingleInstance::lockFilePathFor(shop)));
    // Nothing listens any more.
    QVERIFY(!second.askPrimaryToActivate(300));

    QSignalSpy activations(&second, &SingleInstance::activationRequested);
    // The same object that was refused above now succeeds, so an earlier AnotherInstance must not
    // stick to it.
    QCOMPARE(second.tryBecomePrimary(), Outcome::Primary);
    SingleInstance third(shop);
    QCOMPARE(third.tryBecomePrimary(), Outcome::AnotherInstance);
    // Shows that the promoted instance holds more than the lock: it also answers on the folder's
    // server name.
    QVERIFY(third.askPrimaryToActivate());
    QTRY_COMPARE(activations.count(), 1);
}

void SingleInstanceTest::liveHolderInAnotherProcessKeepsTheFolder()
{
    const QString shop = folder(QStringLiteral("shop"));
    HeldInstance other;
    // start() returns only after the child has printed its outcome, so the lock is certainly held
    // before the attempts below begin.
    QCOMPARE(other.start(shop), QByteArray("primary"));

    SingleInstance later(shop);
    QCOMPARE(later.tryBecomePrimary(), Outcome::AnotherInstance);
    // The answer has to come from another process, so this gets the long limit in place of the
    // default one.
    QVERIFY(later.askPrimaryToActivate(processWaitMs));
    QCOMPARE(other.nextLine(), QByteArray("activated"));

    // A program left open all day has an old lock file; age alone must not hand the folder over.
    QVERIFY(makeOld(SingleInstance::lockFilePathFor(shop)));
    QCOMPARE(later.tryBecomePrimary(), Outcome::AnotherInstance);
    // A refused attempt must also leave the holder's lock file in place, or the next start would
    // find the folder free.
    QVERIFY(QFileInfo::exists(SingleInstance::lockFilePathFor(shop)));
    QVERIFY(later.askPrimaryToActivate(processWaitMs));
    QCOMPARE(other.nextLine(), QByteArray("activated"));
}

// Two kinds of leftover: a lock file whose owner was killed before it could clean up, and one
// without any content that could name an owner.
enum class LeftBehind { KilledProcess, EmptyLockFile };

void SingleInstanceTest::staleLockDoesNotBlock_data()
{
    QTest::addColumn<LeftBehind>("leftBehind");
    QTest::newRow("primary killed") << LeftBehind::KilledProcess;
    QTest::newRow("old empty lock file after a power cut") << LeftBehind::EmptyLockFile;
}

void SingleInstanceTest::staleLockDoesNotBlock()
{
    QFETCH(LeftBehind, leftBehind);
    const QString shop = folder(QStringLiteral("shop"));
    const QString lockFile = SingleInstance::lockFilePathFor(shop);

    // Declared outside the branch because its destructor is harmless in the row that never starts
    // it.
    HeldInstance crashed;
    if (leftBehind == LeftBehind::KilledProcess) {
        QCOMPARE(crashed.start(shop), QByteArray("primary"));
        crashed.kill();
    } else {
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file was created just now, so it has to be aged for this row to be about an old one.
        QVERIFY(makeOld(lockFile));
    }
    // Without a leftover file, becoming primary below would prove nothing about stale locks.
    QVERIFY(QFileInfo::exists(lockFile));

    SingleInstance next(shop);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    QCOMPARE(next.tryBecomePrimary(), Outcome::Primary);
    // The dead primary's server name is free again too.
    SingleInstance later(shop);
    QCOMPARE(later.tryBecomePrimary(), Outcome::AnotherInstance);
    QVERIFY(later.askPrimaryToActivate());
    QTRY_COMPARE(activations.count(), 1);
}

// Three ways in which no lock file can be created although nobody else holds the folder.
enum class Obstacle { MissingFolder, PathIsAFile, ReadOnlyFolder };

void SingleInstanceTest::lockUnavailableIsNotAnotherInstance_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    QTest::newRow("missing folder") << Obstacle::MissingFolder;
    QTest::newRow("path is a file") << Obstacle::PathIsAFile;
    QTest::newRow("read-only folder") << Obstacle::ReadOnlyFolder;
}

void SingleInstanceTest::lockUnavailableIsNotAnotherInstance()
{
    QFETCH(Obstacle, obstacle);
    // Built with filePath() and not folder(), which would create it: the missing folder row needs
    // it absent. It is not const because the file row points it elsewhere, and the guard below
    // refers to the variable, so it acts on the final path.
    QString shop = m_scratch->filePath(QStringLiteral("shop"));
    // Lets the temporary folder be removed whatever happens below.
    const auto restoreAccess = qScopeGuard(
        [&] { QFile::setPermissions(shop, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); });
    if (obstacle == Obstacle::PathIsAFile) {
        QFile file(m_scratch->filePath(QStringLiteral("plain-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Gives ".../plain-file/shop", a path that cannot exist because its parent is a file and
        // not a folder.
        shop = file.fileName() + QStringLiteral("/shop");
    } else if (obstacle == Obstacle::ReadOnlyFolder) {
        QVERIFY(QDir().mkpath(shop));
        QVERIFY(QFile::setPermissions(shop, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Tries a real write, because permission bits do not bind every user. Where the write
        // succeeds there is no obstacle to test, so the row is skipped.
        QFile probe(shop + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("This user can write into a read-only folder (an administrator)");
        }
    }

    SingleInstance instance(shop);
    QCOMPARE(instance.tryBecomePrimary(), Outcome::LockUnavailable);
    QVERIFY(!instance.isPrimary());
    // The message has to name the folder as the platform writes it, with backslashes on Windows.
    QVERIFY2(instance.errorString().contains(QDir::toNativeSeparators(shop)), qPrintable(instance.errorString()));
    // Shown in the shop's language, by its key.
    QVERIFY(!instance.errorText().key.isEmpty());
}

void SingleInstanceTest::peerRequests_data()
{
    // Each entry is written and flushed on its own, so a row decides how the request is cut up on
    // its way.
    QTest::addColumn<QByteArrayList>("chunks");
    // The peer hangs up itself; otherwise it waits for the primary to hang up.
    QTest::addColumn<bool>("peerCloses");
    QTest::addColumn<int>("activations");

    const QByteArray request = SingleInstance::activationRequest.toByteArray();
    QTest::newRow("whole request") << QByteArrayList{request} << false << 1;
    QTest::newRow("one byte at a time") << QByteArrayList{"a", "c", "t", "i", "v", "a", "t", "e", "\n"} << false << 1;
    // Both lines arrive in one write, yet one activation is expected: a connection counts once.
    QTest::newRow("two requests on one connection") << QByteArrayList{request + request} << false << 1;
    QTest::newRow("other word") << QByteArrayList{"quit\n"} << false << 0;
    QTest::newRow("upper case") << QByteArrayList{"ACTIVATE\n"} << false << 0;
    QTest::newRow("carriage return") << QByteArrayList{"activate\r\n"} << false << 0;
    QTest::newRow("leading space") << QByteArrayList{" activate\n"} << false << 0;
    // 1 << 20 is 1048576 bytes with no line end. The primary has to hang up by itself here;
    // waiting for the end of the line would never finish.
    QTest::newRow("long stream") << QByteArrayList{QByteArray(1 << 20, 'a')} << false << 0;
    QTest::newRow("long stream after the word") << QByteArrayList{"activate" + QByteArray(1 << 20, 'e')} << false << 0;
    // The right word without its line end is not a request, even when the connection closes right
    // after it.
    QTest::newRow("no line end before hanging up") << QByteArrayList{"activate"} << true << 0;
    QTest::newRow("nothing") << QByteArrayList{} << true << 0;
}

void SingleInstanceTest::peerRequests()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(bool, peerCloses);
    QFETCH(int, activations);

    const QString shop = folder(QStringLiteral("shop"));
    SingleInstance primary(shop);
    QSignalSpy spy(&primary, &SingleInstance::activationRequested);
    QCOMPARE(primary.tryBecomePrimary(), Outcome::Primary);

    // Declared before the socket, so it is destroyed after it. The lambdas below hold references
    // to it and may still run while the socket goes away.
    PeerExchange exchange;
    QLocalSocket peer;
    QObject::connect(&peer, &QLocalSocket::readyRead, [&] { exchange.reply += peer.readAll(); });
    QObject::connect(&peer, &QLocalSocket::disconnected, [&] {
        // Picks up bytes that came in together with the hang-up and were not yet read.
        exchange.reply += peer.readAll();
        exchange.droppedByServer = !peerCloses;
    });
    peer.connectToServer(SingleInstance::serverNameFor(shop));
    QVERIFY(peer.waitForConnected(processWaitMs));
    for (const QByteArray &chunk : chunks) {
        peer.write(chunk);
        // Sends the chunk now, so that it is not merged with the next one in the socket's buffer.
        // The wait after it runs the event loop, in which the primary in this same process can
        // read it.
        peer.flush();
        QTest::qWait(20);
    }
    if (peerCloses) {
        peer.disconnectFromServer();
        // There is no drop by the server to wait for in this case, so a fixed pause lets the
        // primary notice the hang-up.
        QTest::qWait(100);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(exchange.droppedByServer, processWaitMs);
    }

    QCOMPARE(spy.count(), activations);
    // An accepted request gets the reply exactly once, also for two requests on one connection. A
    // refused one gets no bytes at all.
    QCOMPARE(exchange.reply, activations ? SingleInstance::activationReply.toByteArray() : QByteArray());
    // Whatever that peer did, the primary still answers the next start.
    SingleInstance later(shop);
    QVERIFY(later.askPrimaryToActivate());
    QTRY_COMPARE(spy.count(), activations + 1);
}

void SingleInstanceTest::silentPeerIsDroppedAndBlocksNoOne()
{
    const QString shop = folder(QStringLiteral("shop"));
    SingleInstance primary(shop);
    QSignalSpy spy(&primary, &SingleInstance::activationRequested);
    QCOMPARE(primary.tryBecomePrimary(), Outcome::Primary);

    // Connects but never writes, and stays connected while the next start asks for its activation.
    QLocalSocket silent;
    silent.connectToServer(SingleInstance::serverNameFor(shop));
    QVERIFY(silent.waitForConnected(processWaitMs));

    SingleInstance later(shop);
    QVERIFY(later.askPrimaryToActivate());
    QTRY_COMPARE(spy.count(), 1);

    // The limit is the primary's own peer timeout plus 15000 ms of slack, so the test follows a
    // change of that timeout.
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState,
                              static_cast<int>(SingleInstance::peerTimeout.count()) + processWaitMs);
    QCOMPARE(spy.count(), 1);
}

// What sits on the server name in place of a real primary. No lock is involved: only the asking
// side is tested.
enum class FakePrimary { NoServer, NeverAnswers, AnswersOtherwise, HangsUp };

void SingleInstanceTest::askFailsWhenPrimaryDoesNotAnswer_data()
{
    QTest::addColumn<FakePrimary>("fake");
    QTest::newRow("nothing listens") << FakePrimary::NoServer;
    QTest::newRow("never answers") << FakePrimary::NeverAnswers;
    QTest::newRow("answers otherwise") << FakePrimary::AnswersOtherwise;
    QTest::newRow("hangs up") << FakePrimary::HangsUp;
}

void SingleInstanceTest::askFailsWhenPrimaryDoesNotAnswer()
{
    QFETCH(FakePrimary, fake);
    const QString shop = folder(QStringLiteral("shop"));
    // Declared before the server, because the lambdas write to it. The accepted sockets are
    // children of the server and go away with it, before this does.
    QByteArray received;
    QLocalServer server;
    if (fake != FakePrimary::NoServer) {
        QVERIFY(server.listen(SingleInstance::serverNameFor(shop)));
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket *peer = server.nextPendingConnection();
            QObject::connect(peer, &QLocalSocket::readyRead, [&, peer] {
                received += peer->readAll();
                if (fake == FakePrimary::AnswersOtherwise)
                    peer->write("no\n");
                else if (fake == FakePrimary::HangsUp)
                    peer->abort();
            });
        });
    }

    SingleInstance later(shop);
    constexpr int timeoutMs = 400;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!later.askPrimaryToActivate(timeoutMs));
    // The call may give up sooner, but with a limit of 400 ms it has to be back before 1400 ms
    // have passed.
    QVERIFY2(elapsed.elapsed() < timeoutMs + 1000, qPrintable(QString::number(elapsed.elapsed())));
    if (fake != FakePrimary::NoServer)
        QCOMPARE(received, SingleInstance::activationRequest.toByteArray());
}

void SingleInstanceTest::serverNameFollowsTheFolder_data()
{
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("same path") << QStringLiteral("shop") << true;
    QTest::newRow("trailing separator") << QStringLiteral("shop/") << true;
    QTest::newRow("through parent") << QStringLiteral("demo/../shop") << true;
    QTest::newRow("link to it") << QStringLiteral("link-to-shop") << true;
    QTest::newRow("other folder") << QStringLiteral("demo") << false;
    // Ends in the same folder name as the original, so a server name built from the last path part
    // alone would fail here.
    QTest::newRow("folder inside") << QStringLiteral("shop/shop") << false;
}

void SingleInstanceTest::serverNameFollowsTheFolder()
{
    QFETCH(QString, spelling);
    QFETCH(bool, sameFolder);
    const QString shop = folder(QStringLiteral("shop"));
    // Has to exist for the "demo/../shop" row, since a path through a missing folder does not
    // resolve on every platform.
    folder(QStringLiteral("demo"));
    folder(QStringLiteral("shop/shop"));
    if (spelling == QStringLiteral("link-to-shop")) {
#ifdef Q_OS_WIN
        QSKIP("Links to folders need more than QFile::link on Windows");
#else
        QVERIFY(QFile::link(shop, m_scratch->filePath(spelling)));
#endif
    }

    const QString name = SingleInstance::serverNameFor(m_scratch->filePath(spelling));
    // Covers both kinds of row: names must be equal where sameFolder is true and must differ where
    // it is false.
    QCOMPARE(name == SingleInstance::serverNameFor(shop), sameFolder);
    // Nothing of the path shows in a name other users can list.
    QVERIFY2(!name.contains(QStringLiteral("shop")) && !name.contains(QStringLiteral("instance-")), qPrintable(name));
}

int main(int argc, char **argv)
{
    // Checked before anything else, so the child neither sets up a test environment of its own nor
    // hands Qt Test an argument it does not know.
    if (argc == 3 && qstrcmp(argv[1], holdInstanceArgument) == 0)
        return runHeldInstance(argc, argv);
    TestEnvironment environment;
    QCoreApplication application(argc, argv);
    SingleInstanceTest test(environment);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SingleInstance.moc"
