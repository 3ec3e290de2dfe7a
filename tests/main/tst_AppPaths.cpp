// Tests of where the application data directory is found and how it is created at start-up.
#include "TestEnvironment.h"

#include "main/AppPaths.h"
#include "main/OperationError.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

using OptionalPath = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalPath)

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

STONEWICK_TEST_MAIN(AppPathsTest)
#include "tst_AppPaths.moc"
