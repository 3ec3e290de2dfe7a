// Tests of the user interface's key-value stores: the one kept in a file and the one in memory.
#include "TestEnvironment.h"

#include "main/PersistentKeyValueStore.h"
#include "main/TemporaryKeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using OptionalText = std::optional<QString>;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing with
// non-empty content also fails when the file is missing.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier content, since WriteOnly truncates, and reports success only if every byte
// was accepted. A folder that cannot be made shows up as a failed open.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifndef Q_OS_WIN
// Returns the permission bits, or -1 if the path cannot be examined. No real mode can equal -1.
int modeOf(const QString &path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The mask drops the file type bits: a regular file with st_mode 0100600 gives 0600.
    return int(status.st_mode & 07777);
}
#endif

} // namespace

// Qt Test calls init() before each test function, and again before each data row, so every case
// starts with its own folder and no store file in it.
class KeyValueStoreTest : public QObject
{
    Q_OBJECT

public:
    explicit KeyValueStoreTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void init();

    void persistentValuesSurviveANewInstance();
    void persistentFileIsAJsonObject();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void nonTextValuesInFileAreSkipped();
    void missingFolderIsCreatedOnWrite();
    void unwritableFileReportsFailure();
    void fileIsReadableByItsOwnerOnly_data();
    void fileIsReadableByItsOwnerOnly();
    void defaultFileIsInDataDirectory();
    void temporaryStoreForgetsWithInstance();

private:
    QString m_path;
    // Held by reference, so the environment must outlive the test object.
    TestEnvironment &m_environment;
};

void KeyValueStoreTest::init()
{
    // The row "cut short" of damagedFileIsSetAside gets the folder "damagedFileIsSetAside-cut
    // short". Two rows with the same tag would share a folder, and the second would find the first
    // one's files.
    m_path = m_environment.root() + QStringLiteral("/stores/") + QTest::currentTestFunction() + QStringLiteral("-")
             + QTest::currentDataTag() + QStringLiteral("/ui-store.json");
    QDir().mkpath(QFileInfo(m_path).absolutePath());
}

void KeyValueStoreTest::persistentValuesSurviveANewInstance()
{
    {
        // The inner block destroys this store before the next one opens, so the values read back
        // can only come from the file.
        PersistentKeyValueStore store(m_path);
        QVERIFY(store.setItem(QStringLiteral("draft/quotation"), QStringLiteral("Kota stone, 120 sq ft — ₹ 9,600")));
        QVERIFY(store.setItem(QStringLiteral("sidebar"), QStringLiteral("collapsed")));
        QVERIFY(store.setItem(QStringLiteral("theme"), QStringLiteral("dark")));
        QVERIFY(store.setItem(QStringLiteral("theme"), QStringLiteral("light")));
        QVERIFY(store.setItem(QStringLiteral("empty"), QString()));
        QVERIFY(store.removeItem(QStringLiteral("sidebar")));
        // Removing a key that was never set counts as success.
        QVERIFY(store.removeItem(QStringLiteral("never-set")));
    }

    PersistentKeyValueStore reopened(m_path);
    QCOMPARE(reopened.getItem(QStringLiteral("draft/quotation")),
             OptionalText(QStringLiteral("Kota stone, 120 sq ft — ₹ 9,600")));
    QCOMPARE(reopened.getItem(QStringLiteral("theme")), OptionalText(QStringLiteral("light")));
    // An empty value is a value, not an absent key.
    QCOMPARE(reopened.getItem(QStringLiteral("empty")), OptionalText(QString()));
    QCOMPARE(reopened.getItem(QStringLiteral("sidebar")), OptionalText());
    // Sorted because the test relies on no particular key order.
    QStringList keys = reopened.keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("draft/quotation"), QStringLiteral("empty"), QStringLiteral("theme")}));
}

void KeyValueStoreTest::persistentFileIsAJsonObject()
{
    PersistentKeyValueStore store(m_path);
    // The quote and the line break must be escaped in JSON, so a file written without escaping
    // would fail to parse below.
    QVERIFY(store.setItem(QStringLiteral("quote\"key"), QStringLiteral("line one\nline two")));

    QJsonParseError error;
    // The store is still alive here, so setItem() must have put the value on disk before
    // returning.
    const QJsonDocument document = QJsonDocument::fromJson(contentOf(m_path), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    QCOMPARE(document.object(), (QJsonObject{{QStringLiteral("quote\"key"), QStringLiteral("line one\nline two")}}));
}

void KeyValueStoreTest::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("damaged");

    QTest::newRow("cut short") << QByteArray(R"({"theme": "da)");
    // This is valid JSON, so a parse check alone would accept it; the store must also check that
    // the root is an object.
    QTest::newRow("array instead of object") << QByteArray(R"(["theme", "dark"])");
    // The length is given because the first byte is zero: taken as a C string, the data would be
    // empty.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe{", 4);
}

void KeyValueStoreTest::damagedFileIsSetAside()
{
    QFETCH(QByteArray, damaged);
    const QString aside = m_path + QStringLiteral(".damaged");
    // With the target name already taken, setting the file aside has to replace the older copy.
    QVERIFY(writeFile(aside, "an older damaged file"));
    QVERIFY(writeFile(m_path, damaged));

    PersistentKeyValueStore store(m_path);

    QVERIFY(store.keys().isEmpty());
    QCOMPARE(contentOf(aside), damaged);
    QVERIFY(!QFileInfo::exists(m_path));

    // A store that began with a damaged file must still be writable, and its first write must
    // leave the copy set aside untouched.
    QVERIFY(store.setItem(QStringLiteral("theme"), QStringLiteral("dark")));
    QCOMPARE(contentOf(aside), damaged);
    QCOMPARE(PersistentKeyValueStore(m_path).getItem(QStringLiteral("theme")), OptionalText(QStringLiteral("dark")));
}

void KeyValueStoreTest::nonTextValuesInFileAreSkipped()
{
    // Only "theme" has a text value. The number, the object and the null are dropped one by one,
    // without treating the whole file as damaged.
    QVERIFY(writeFile(m_path, R"({"theme": "dark", "count": 3, "nested": {"a": "b"}, "flag": null})"));

    PersistentKeyValueStore store(m_path);

    QCOMPARE(store.keys(), QStringList{QStringLiteral("theme")});
    QCOMPARE(store.getItem(QStringLiteral("theme")), OptionalText(QStringLiteral("dark")));
    QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".damaged")));
}

void KeyValueStoreTest::missingFolderIsCreatedOnWrite()
{
    // m_path will not do here, because init() has already created its folder.
    const QString path = m_environment.root() + QStringLiteral("/stores/not-yet/there/ui-store.json");

    PersistentKeyValueStore store(path);
    QVERIFY(store.keys().isEmpty());
    QVERIFY(store.setItem(QStringLiteral("k"), QStringLiteral("v")));

    QCOMPARE(PersistentKeyValueStore(path).getItem(QStringLiteral("k")), OptionalText(QStringLiteral("v")));
}

void KeyValueStoreTest::unwritableFileReportsFailure()
{
    // The store's folder is a regular file, so nothing can be written below it.
    const QString blocker = m_environment.root() + QStringLiteral("/stores/blocker");
    QVERIFY(writeFile(blocker, "file"));

    // The path is blocked by its structure and not by permissions, so the write fails even for a
    // privileged user. Constructing the store is still allowed; the failure is reported by
    // setItem().
    PersistentKeyValueStore store(blocker + QStringLiteral("/ui-store.json"));
    QVERIFY(!store.setItem(QStringLiteral("k"), QStringLiteral("v")));
}

void KeyValueStoreTest::fileIsReadableByItsOwnerOnly_data()
{
    QTest::addColumn<int>("existingMode"); // -1: no file yet

    QTest::newRow("new file") << -1;
    QTest::newRow("file of an older version, readable by everyone") << 0644;
    QTest::newRow("file writable by the group") << 0660;
}

void KeyValueStoreTest::fileIsReadableByItsOwnerOnly()
{
#ifdef Q_OS_WIN
    QSKIP("file modes are POSIX");
#else
    QFETCH(int, existingMode);
    if (existingMode >= 0) {
        QVERIFY(writeFile(m_path, R"({"theme": "dark"})"));
        // The mode is set with chmod because the process mask would otherwise take bits away from
        // the mode asked for at creation.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), mode_t(existingMode)) == 0);
    }
    // With no mask a file would be made 0666: only the store's own choice makes it private.
    const mode_t previousMask = ::umask(0);

    PersistentKeyValueStore store(m_path);
    // The result is kept and checked later: a failing QVERIFY returns at once, which would leave
    // the whole process with a mask of 0.
    const bool written = store.setItem(QStringLiteral("lastCustomer"), QStringLiteral("Ramesh Patel"));
    ::umask(previousMask);

    QVERIFY(written);
    // Rewriting an existing file must also narrow its mode: 0644 loses reading by others, 0660
    // loses all group access.
    QCOMPARE(modeOf(m_path), 0600);
    QCOMPARE(PersistentKeyValueStore(m_path).getItem(QStringLiteral("lastCustomer")),
             OptionalText(QStringLiteral("Ramesh Patel")));
#endif
}

void KeyValueStoreTest::defaultFileIsInDataDirectory()
{
    QCOMPARE(PersistentKeyValueStore::defaultFilePath(m_environment.applicationDataDirectory()),
             m_environment.applicationDataDirectory() + QStringLiteral("/ui-store.json"));
}

void KeyValueStoreTest::temporaryStoreForgetsWithInstance()
{
    {
        TemporaryKeyValueStore store;
        QVERIFY(store.setItem(QStringLiteral("dialog"), QStringLiteral("open")));
        QVERIFY(store.setItem(QStringLiteral("tab"), QStringLiteral("2")));
        QVERIFY(store.removeItem(QStringLiteral("tab")));
        QCOMPARE(store.getItem(QStringLiteral("dialog")), OptionalText(QStringLiteral("open")));
        QCOMPARE(store.getItem(QStringLiteral("tab")), OptionalText());
        QCOMPARE(store.keys(), QStringList{QStringLiteral("dialog")});
    }

    // Created after the first store is gone, so a value found here would have to be shared between
    // instances. The last check also needs the tests run before it to leave the application data
    // directory uncreated; those that write files work below root()/stores.
    TemporaryKeyValueStore fresh;
    QCOMPARE(fresh.getItem(QStringLiteral("dialog")), OptionalText());
    QVERIFY(fresh.keys().isEmpty());
    // Nothing reaches the disk.
    QVERIFY(!QFileInfo::exists(m_environment.applicationDataDirectory()));
}

STONEWICK_TEST_MAIN(KeyValueStoreTest)
#include "tst_KeyValueStore.moc"
