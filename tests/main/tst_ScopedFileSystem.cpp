// Tests that file operations stay inside the application data directory and the download folder.
#include "TestEnvironment.h"

#include "main/OperationError.h"
#include "main/ScopedFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

using OptionalBase = std::optional<BaseDirectory>;
Q_DECLARE_METATYPE(OptionalBase)

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString refusal(const QString &path)
{
    return QStringLiteral("path not allowed on the configured scope: ") + path;
}

} // namespace

class ScopedFileSystemTest : public QObject
{
    Q_OBJECT

public:
    explicit ScopedFileSystemTest(TestEnvironment &environment)
        : m_environment(environment), m_fs(ScopedFileSystem::forCurrentUser())
    {}

private Q_SLOTS:
    void initTestCase();

    void configBaseAndDataBaseAreTheDataDirectory();
    void bareNameWithDownloadBaseLandsInDownloads();
    void missingDownloadFolderIsMade();
    void documentsFolderIsRefused();

    void escapesAreRefused_data();
    void escapesAreRefused();
    void pathsInsideAreAllowed_data();
    void pathsInsideAreAllowed();
    void recursiveCreateDirThenNestedFile();
    void nonRecursiveCreateDirNeedsParent();

    void copyFileReplacesDestination();
    void copyFromOutsideIsRefused();
    void existsReportsInsideAndRefusesOutside();

private:
    QString app(const QString &relative) const
    {
        return m_environment.applicationDataDirectory() + QLatin1Char('/') + relative;
    }
    QString outside(const QString &relative) const
    {
        return m_environment.root() + QStringLiteral("/outside/") + relative;
    }

    TestEnvironment &m_environment;
    ScopedFileSystem m_fs;
};

void ScopedFileSystemTest::initTestCase()
{
    QVERIFY(QDir().mkpath(m_environment.applicationDataDirectory()));
    QVERIFY(writeFile(outside(QStringLiteral("secret.txt")), "outside"));
    QVERIFY(writeFile(m_environment.home() + QStringLiteral("/Documents/x"), "documents"));
    QVERIFY(writeFile(m_environment.applicationDataDirectory() + QStringLiteral("-evil/x"), "evil"));
    QVERIFY(QDir().mkpath(app(QStringLiteral("real"))));

    QVERIFY(QFile::link(outside(QStringLiteral("secret.txt")), app(QStringLiteral("link-to-file"))));
    QVERIFY(QFile::link(m_environment.root() + QStringLiteral("/outside"), app(QStringLiteral("link-to-dir"))));
    QVERIFY(QFile::link(m_environment.root() + QStringLiteral("/nowhere"), app(QStringLiteral("dangling"))));
    QVERIFY(QFile::link(app(QStringLiteral("real")), app(QStringLiteral("alias"))));
}

void ScopedFileSystemTest::configBaseAndDataBaseAreTheDataDirectory()
{
    const QString config = m_fs.resolvePath(BaseDirectory::AppConfig);
    QCOMPARE(config, m_fs.resolvePath(BaseDirectory::AppData));
    QCOMPARE(config, m_environment.applicationDataDirectory() + QLatin1Char('/'));
    QCOMPARE(m_fs.resolvePath(BaseDirectory::Download), m_environment.home() + QStringLiteral("/Downloads/"));
}

void ScopedFileSystemTest::bareNameWithDownloadBaseLandsInDownloads()
{
    m_fs.writeBinaryFile(QStringLiteral("invoice-17.pdf"), "%PDF", {BaseDirectory::Download});

    const QString expected = m_environment.home() + QStringLiteral("/Downloads/invoice-17.pdf");
    QCOMPARE(contentOf(expected), QByteArray("%PDF"));
    QVERIFY(!QFileInfo::exists(app(QStringLiteral("invoice-17.pdf"))));
    QCOMPARE(m_fs.readBinaryFile(QStringLiteral("invoice-17.pdf"), {BaseDirectory::Download}), QByteArray("%PDF"));
}

// A new account has no download folder until something saves there: saving a bill makes it.
void ScopedFileSystemTest::missingDownloadFolderIsMade()
{
    const QString downloads = m_environment.home() + QStringLiteral("/Downloads");
    QVERIFY(QDir(downloads).removeRecursively());
    m_fs.writeBinaryFile(QStringLiteral("walking-269.pdf"), "%PDF", {BaseDirectory::Download});
    QCOMPARE(contentOf(downloads + QStringLiteral("/walking-269.pdf")), QByteArray("%PDF"));
}

void ScopedFileSystemTest::documentsFolderIsRefused()
{
    const QString path = m_environment.home() + QStringLiteral("/Documents/x");
    try {
        m_fs.readBinaryFile(path);
        QFAIL("read outside the scope was allowed");
    } catch (const OperationError &error) {
        QCOMPARE(error.message(), refusal(path));
    }
    try {
        m_fs.writeBinaryFile(path, "overwritten");
        QFAIL("write outside the scope was allowed");
    } catch (const OperationError &error) {
        QCOMPARE(error.message(), refusal(path));
    }
    QCOMPARE(contentOf(path), QByteArray("documents"));
}

void ScopedFileSystemTest::escapesAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<OptionalBase>("base");
    // The file outside that a successful escape would reach; empty when none.
    QTest::addColumn<QString>("target");

    const OptionalBase data = BaseDirectory::AppData;
    const QString secret = outside(QStringLiteral("secret.txt"));
    const QString evil = m_environment.applicationDataDirectory() + QStringLiteral("-evil/x");

    QTest::newRow("dot-dot out of the data directory")
        << QStringLiteral("../../../../outside/secret.txt") << data << secret;
    QTest::newRow("dot-dot in an absolute path")
        << app(QStringLiteral("real/../../../../../outside/secret.txt")) << OptionalBase() << secret;
    QTest::newRow("dot-dot out of downloads")
        << QStringLiteral("../Documents/x") << OptionalBase(BaseDirectory::Download)
        << m_environment.home() + QStringLiteral("/Documents/x");
    QTest::newRow("symlink to a file outside") << QStringLiteral("link-to-file") << data << secret;
    QTest::newRow("symlink to a directory outside") << QStringLiteral("link-to-dir/secret.txt") << data << secret;
    QTest::newRow("new file through a directory symlink")
        << QStringLiteral("link-to-dir/new.txt") << data << outside(QStringLiteral("new.txt"));
    QTest::newRow("dot-dot after a directory symlink")
        << QStringLiteral("link-to-dir/../outside/secret.txt") << data << secret;
    QTest::newRow("symlink reached after a missing directory and dot-dot")
        << QStringLiteral("missing/../link-to-dir/secret.txt") << data << secret;
    QTest::newRow("dangling symlink") << QStringLiteral("dangling") << data
                                      << m_environment.root() + QStringLiteral("/nowhere");
    QTest::newRow("relative path without base") << QStringLiteral("notes.txt") << OptionalBase() << QString();
    QTest::newRow("empty path") << QString() << OptionalBase() << QString();
    QTest::newRow("sibling sharing the directory's name prefix") << evil << OptionalBase() << evil;
}

void ScopedFileSystemTest::escapesAreRefused()
{
    QFETCH(QString, path);
    QFETCH(OptionalBase, base);
    QFETCH(QString, target);

    const QString shown = base ? m_fs.resolvePath(*base) + path : path;
    const QByteArray before = target.isEmpty() ? QByteArray() : contentOf(target);
    const bool existedBefore = !target.isEmpty() && QFileInfo::exists(target);

    try {
        m_fs.checkedPath(path, base);
        QFAIL("the path was allowed");
    } catch (const OperationError &error) {
        QCOMPARE(error.message(), refusal(shown));
    }
    QVERIFY_THROWS_EXCEPTION(OperationError, m_fs.readBinaryFile(path, {base}));
    QVERIFY_THROWS_EXCEPTION(OperationError, m_fs.writeBinaryFile(path, "escaped", {base}));
    QVERIFY_THROWS_EXCEPTION(OperationError, m_fs.exists(path, {base}));

    if (!target.isEmpty()) {
        QCOMPARE(QFileInfo::exists(target), existedBefore);
        if (existedBefore)
            QCOMPARE(contentOf(target), before);
    }
}

void ScopedFileSystemTest::pathsInsideAreAllowed_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<OptionalBase>("base");
    QTest::addColumn<QString>("landsAt");

    const OptionalBase data = BaseDirectory::AppData;
    QTest::newRow("dot-dot that stays inside")
        << QStringLiteral("real/../inside.txt") << data << app(QStringLiteral("inside.txt"));
    QTest::newRow("absolute path in the data directory")
        << app(QStringLiteral("absolute.txt")) << OptionalBase() << app(QStringLiteral("absolute.txt"));
    QTest::newRow("config base is the data directory")
        << QStringLiteral("settings.json") << OptionalBase(BaseDirectory::AppConfig)
        << app(QStringLiteral("settings.json"));
    QTest::newRow("symlink to a directory inside")
        << QStringLiteral("alias/through-alias.txt") << data << app(QStringLiteral("real/through-alias.txt"));
    QTest::newRow("absolute path in downloads")
        << m_environment.home() + QStringLiteral("/Downloads/report.csv") << OptionalBase()
        << m_environment.home() + QStringLiteral("/Downloads/report.csv");
}

void ScopedFileSystemTest::pathsInsideAreAllowed()
{
    QFETCH(QString, path);
    QFETCH(OptionalBase, base);
    QFETCH(QString, landsAt);

    QCOMPARE(m_fs.checkedPath(path, base), landsAt);
    m_fs.writeBinaryFile(path, QByteArray("inside:") + QTest::currentDataTag(), {base});
    QCOMPARE(contentOf(landsAt), QByteArray("inside:") + QTest::currentDataTag());
    QCOMPARE(m_fs.readBinaryFile(path, {base}), QByteArray("inside:") + QTest::currentDataTag());
    QVERIFY(m_fs.exists(path, {base}));
}

void ScopedFileSystemTest::recursiveCreateDirThenNestedFile()
{
    const FileOptions recursive{BaseDirectory::AppData, true};
    m_fs.createDir(QStringLiteral("backups/2024/03"), recursive);
    QVERIFY(QFileInfo(app(QStringLiteral("backups/2024/03"))).isDir());

    m_fs.writeBinaryFile(QStringLiteral("backups/2024/03/shop.db"), "db", {BaseDirectory::AppData});
    QCOMPARE(contentOf(app(QStringLiteral("backups/2024/03/shop.db"))), QByteArray("db"));
}

void ScopedFileSystemTest::nonRecursiveCreateDirNeedsParent()
{
    QVERIFY_THROWS_EXCEPTION(OperationError,
                             m_fs.createDir(QStringLiteral("no-parent/child"), {BaseDirectory::AppData}));
    QVERIFY(!QFileInfo::exists(app(QStringLiteral("no-parent"))));
}

void ScopedFileSystemTest::copyFileReplacesDestination()
{
    const OptionalBase data = BaseDirectory::AppData;
    QVERIFY(writeFile(app(QStringLiteral("copy-source.db")), "new contents"));
    QVERIFY(writeFile(app(QStringLiteral("copy-target.db")), "old contents that are longer"));

    m_fs.copyFile(QStringLiteral("copy-source.db"), QStringLiteral("copy-target.db"), {data});

    QCOMPARE(contentOf(app(QStringLiteral("copy-target.db"))), QByteArray("new contents"));
    QCOMPARE(contentOf(app(QStringLiteral("copy-source.db"))), QByteArray("new contents"));
}

void ScopedFileSystemTest::copyFromOutsideIsRefused()
{
    const QString destination = m_environment.home() + QStringLiteral("/Downloads/copied.txt");
    try {
        m_fs.copyFile(outside(QStringLiteral("secret.txt")), destination);
        QFAIL("copy from outside the scope was allowed");
    } catch (const OperationError &error) {
        QCOMPARE(error.message(), refusal(outside(QStringLiteral("secret.txt"))));
    }
    QVERIFY(!QFileInfo::exists(destination));

    // Nor may a file inside be copied out.
    QVERIFY(writeFile(app(QStringLiteral("export.db")), "data"));
    QVERIFY_THROWS_EXCEPTION(OperationError,
                             m_fs.copyFile(app(QStringLiteral("export.db")), outside(QStringLiteral("export.db"))));
    QVERIFY(!QFileInfo::exists(outside(QStringLiteral("export.db"))));
}

void ScopedFileSystemTest::existsReportsInsideAndRefusesOutside()
{
    QVERIFY(writeFile(app(QStringLiteral("present.txt")), "x"));
    QVERIFY(m_fs.exists(QStringLiteral("present.txt"), {BaseDirectory::AppData}));
    QVERIFY(!m_fs.exists(QStringLiteral("absent.txt"), {BaseDirectory::AppData}));
    QVERIFY(m_fs.exists(m_environment.applicationDataDirectory()));
    // Whether a file outside exists is itself information the scope keeps.
    QVERIFY_THROWS_EXCEPTION(OperationError, m_fs.exists(outside(QStringLiteral("secret.txt"))));
}

STONEWICK_TEST_MAIN(ScopedFileSystemTest)
#include "tst_ScopedFileSystem.moc"
