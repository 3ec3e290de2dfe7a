// Tests of where the application data directory is found and how it is created at start-up.
#include "TestEnvironment.h"

#include "main/AppPaths.h"
#include "main/OperationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using OptionalPath = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalPath)

#ifndef Q_OS_WIN
namespace {

int modeOf(const QString &path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Sets the process's file creation mask for one test, so default modes are known.
class CreationMask
{
public:
    explicit CreationMask(mode_t mask) : m_previous(::umask(mask)) {}
    ~CreationMask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace
#endif

class AppPathsTest : public QObject
{
    Q_OBJECT

public:
    explicit AppPathsTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void dataDirectoryFollowsEnvironment_data();
    void dataDirectoryFollowsEnvironment();
    void processEnvironmentNamesTestDataHome();
    void prepareCreatesMissingParents();
    void prepareWithoutPathRaisesNoPathMessage();
    void prepareUnderRegularFileRaisesCreationMessage();
    void preparedDirectoryIsPrivate_data();
    void preparedDirectoryIsPrivate();
    void anotherUsersDirectoryKeepsItsMode();

private:
    TestEnvironment &m_environment;
};

void AppPathsTest::dataDirectoryFollowsEnvironment_data()
{
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<OptionalPath>("expected");

    const QString id = QStringLiteral("/com.stonewick.manager");
    QTest::newRow("absolute XDG_DATA_HOME wins over HOME")
        << QStringLiteral("/srv/data") << QStringLiteral("/home/asha")
        << OptionalPath(QStringLiteral("/srv/data") + id);
    QTest::newRow("XDG_DATA_HOME is cleaned")
        << QStringLiteral("/srv//data/./x/../") << QString() << OptionalPath(QStringLiteral("/srv/data") + id);
    QTest::newRow("relative XDG_DATA_HOME is ignored") << QStringLiteral("share") << QStringLiteral("/home/asha")
                                                       << OptionalPath(QStringLiteral("/home/asha/.local/share") + id);
    QTest::newRow("HOME only") << QString() << QStringLiteral("/home/asha")
                               << OptionalPath(QStringLiteral("/home/asha/.local/share") + id);
    QTest::newRow("relative HOME names nothing") << QString() << QStringLiteral("asha") << OptionalPath();
    QTest::newRow("relative XDG_DATA_HOME and no HOME") << QStringLiteral("share") << QString() << OptionalPath();
    QTest::newRow("nothing set") << QString() << QString() << OptionalPath();
}

void AppPathsTest::dataDirectoryFollowsEnvironment()
{
    QFETCH(QString, dataHome);
    QFETCH(QString, home);
    QFETCH(OptionalPath, expected);

    QProcessEnvironment environment;
    if (!dataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    if (!home.isEmpty())
        environment.insert(QStringLiteral("HOME"), home);

    QCOMPARE(AppPaths::applicationDataDirectoryIn(environment), expected);
}

void AppPathsTest::processEnvironmentNamesTestDataHome()
{
    // Guards every other test: the process must never resolve to the real user's folders.
    QCOMPARE(AppPaths::applicationDataDirectory(), OptionalPath(m_environment.applicationDataDirectory()));
    QCOMPARE(AppPaths::secretKeyFile(),
             m_environment.home() + QStringLiteral("/.config/com.stonewick.manager/secret.key"));
}

void AppPathsTest::prepareCreatesMissingParents()
{
    const QString directory = m_environment.root() + QStringLiteral("/prepare/a/b/com.stonewick.manager");
    QVERIFY(!QFileInfo::exists(m_environment.root() + QStringLiteral("/prepare")));

    QCOMPARE(AppPaths::prepareDirectory(directory), directory);
    QVERIFY(QFileInfo(directory).isDir());
    // Running again over an existing directory is the normal second start.
    QCOMPARE(AppPaths::prepareDirectory(directory), directory);
}

void AppPathsTest::prepareWithoutPathRaisesNoPathMessage()
{
    try {
        AppPaths::prepareDirectory(std::nullopt);
        QFAIL("no error raised");
    } catch (const OperationError &error) {
        QCOMPARE(error.message(), QStringLiteral("No App path was found!"));
    }
}

void AppPathsTest::prepareUnderRegularFileRaisesCreationMessage()
{
    const QString blocker = m_environment.root() + QStringLiteral("/blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    try {
        AppPaths::prepareDirectory(blocker + QStringLiteral("/com.stonewick.manager"));
        QFAIL("no error raised");
    } catch (const OperationError &error) {
        QCOMPARE(error.message(), QStringLiteral("problems creating App directory!"));
    }
}

void AppPathsTest::preparedDirectoryIsPrivate_data()
{
    QTest::addColumn<int>("existingMode"); // -1: the directory and its parents are missing

    QTest::newRow("created with missing parents") << -1;
    QTest::newRow("existing, readable by everyone") << 0755;
    QTest::newRow("existing, writable by the group") << 0770;
    QTest::newRow("existing, readable by others only") << 0704;
    QTest::newRow("existing, already private") << 0700;
}

void AppPathsTest::preparedDirectoryIsPrivate()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the roaming application data private itself; modes are not touched there");
#else
    QFETCH(int, existingMode);
    const CreationMask mask(022);
    const QString parent =
        m_environment.root() + QStringLiteral("/private/") + QString::fromLatin1(QTest::currentDataTag());
    const QString directory = parent + QStringLiteral("/share/com.stonewick.manager");
    if (existingMode >= 0) {
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(::chmod(QFile::encodeName(directory).constData(), mode_t(existingMode)) == 0);
    }

    QCOMPARE(AppPaths::prepareDirectory(directory), directory);

    QCOMPARE(modeOf(directory), 0700);
    // The parents are shared folders such as ~/.local/share: they keep the default mode.
    QCOMPARE(modeOf(parent + QStringLiteral("/share")), 0755);
    QCOMPARE(modeOf(parent), 0755);
    // A second start changes nothing.
    QCOMPARE(AppPaths::prepareDirectory(directory), directory);
    QCOMPARE(modeOf(directory), 0700);
#endif
}

void AppPathsTest::anotherUsersDirectoryKeepsItsMode()
{
#ifdef Q_OS_WIN
    QSKIP("modes are not touched on Windows");
#else
    // Only root can hand a folder to another user; as root, chmod would also succeed on it, so
    // this shows the owner check itself keeps the program off a folder that is not the user's.
    if (::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    const QString directory = m_environment.root() + QStringLiteral("/shared-by-another-user");
    QVERIFY(QDir().mkpath(directory));
    const QByteArray name = QFile::encodeName(directory);
    QVERIFY(::chmod(name.constData(), 0775) == 0);
    QVERIFY(::chown(name.constData(), 65534, 65534) == 0);

    QCOMPARE(AppPaths::prepareDirectory(directory), directory);

    QCOMPARE(modeOf(directory), 0775);
#endif
}

STONEWICK_TEST_MAIN(AppPathsTest)
#include "tst_AppPaths.moc"
