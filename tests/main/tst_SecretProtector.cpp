// Tests of secret protection at rest with the per-user key file.
#include "TestEnvironment.h"
#include "support/ScratchDatabase.h"

#include "data/GoogleTokens.h"
#include "main/AppPaths.h"
#include "main/OperationError.h"
#include "main/SecretProtector.h"
#include "main/SodiumSecretProtector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/stat.h>

#include <optional>

using OptionalText = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalText)

namespace {

const QString sodiumMarker = QStringLiteral("sodium:v1:");

int modeOf(const QString &path)
{
    struct stat status
    {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool setMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// The message of the OperationError the call raises; empty when it raises none.
template<typename Call>
QString refusalOf(Call call)
{
    try {
        call();
    } catch (const OperationError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class SecretProtectorTest : public QObject
{
    Q_OBJECT

public:
    explicit SecretProtectorTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void sameTextSealsDifferentlyEachTime();
    void valueWithoutMarkerIsReturnedAsIs_data();
    void valueWithoutMarkerIsReturnedAsIs();
    void unopenableValueGivesNone_data();
    void unopenableValueGivesNone();
    void keyFileIsPrivate_data();
    void keyFileIsPrivate();
    void unprotectDoesNotCreateKey();
    void damagedKeyFileIsNotReplaced();
    void platformProtectorUsesConfigurationKeyFile();
    void keyFileOpenToOthersIsRefused_data();
    void keyFileOpenToOthersIsRefused();
    void recreatedKeySetsTheOldOneAside_data();
    void recreatedKeySetsTheOldOneAside();
    void refusedKeyReachesTheGoogleConnection();

private:
    QString keyFile(const QString &name) const
    {
        return m_environment.root() + QStringLiteral("/keys/") + name
               + QStringLiteral("/com.stonewick.manager/secret.key");
    }

    TestEnvironment &m_environment;
};

void SecretProtectorTest::roundTrip_data()
{
    QTest::addColumn<QString>("plain");

    QTest::newRow("oauth token") << QStringLiteral("ya29.a0AfH6SMBx-refresh/token_value==");
    QTest::newRow("non-ascii") << QStringLiteral("कोटा स्टोन ₹1,250 — Größe ✓");
    QTest::newRow("empty") << QString();
    QTest::newRow("long") << QString(5000, QLatin1Char('k'));
}

void SecretProtectorTest::roundTrip()
{
    QFETCH(QString, plain);
    SodiumSecretProtector protector(keyFile(QStringLiteral("round-trip")));

    const QString stored = protector.protect(plain);

    QVERIFY(stored.startsWith(sodiumMarker));
    QVERIFY(SecretProtector::isProtectedForm(stored));
    if (!plain.isEmpty())
        QVERIFY(!stored.contains(plain));
    QCOMPARE(protector.unprotect(stored), OptionalText(plain));
    // A later run reads the same key file.
    QCOMPARE(SodiumSecretProtector(keyFile(QStringLiteral("round-trip"))).unprotect(stored), OptionalText(plain));
}

void SecretProtectorTest::sameTextSealsDifferentlyEachTime()
{
    SodiumSecretProtector protector(keyFile(QStringLiteral("nonce")));
    const QString plain = QStringLiteral("refresh-token");

    const QString first = protector.protect(plain);
    const QString second = protector.protect(plain);

    QVERIFY(first != second);
    QCOMPARE(protector.unprotect(first), OptionalText(plain));
    QCOMPARE(protector.unprotect(second), OptionalText(plain));
}

void SecretProtectorTest::valueWithoutMarkerIsReturnedAsIs_data()
{
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain token") << QStringLiteral("1//0gLegacyRefreshToken");
    QTest::newRow("empty") << QString();
    QTest::newRow("marker not at the start") << QStringLiteral("token sodium:v1:AAAA");
    QTest::newRow("unknown version") << QStringLiteral("sodium:v2:AAAA");
}

void SecretProtectorTest::valueWithoutMarkerIsReturnedAsIs()
{
    QFETCH(QString, stored);
    SodiumSecretProtector protector(keyFile(QStringLiteral("legacy")));

    QCOMPARE(protector.unprotect(stored), OptionalText(stored));
}

void SecretProtectorTest::unopenableValueGivesNone_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readerKeyFile");

    const QString writerKey = keyFile(QStringLiteral("writer"));
    const QString sealed = SodiumSecretProtector(writerKey).protect(QStringLiteral("granite-token"));
    const QByteArray bytes = QByteArray::fromBase64(sealed.mid(sodiumMarker.size()).toLatin1());

    QByteArray flipped = bytes;
    flipped[flipped.size() - 1] = char(flipped.at(flipped.size() - 1) ^ 0x01);
    // Returns a QString, not the QStringBuilder of the expression, which would outlive its temporary.
    const auto encoded = [](const QByteArray &raw) -> QString {
        return sodiumMarker + QString::fromLatin1(raw.toBase64());
    };

    QTest::newRow("sealed under another key file") << sealed << keyFile(QStringLiteral("reader"));
    QTest::newRow("damaged base64") << sodiumMarker + QStringLiteral("!!not*base64!!") << writerKey;
    QTest::newRow("truncated cipher") << encoded(bytes.left(bytes.size() - 4)) << writerKey;
    QTest::newRow("shorter than a nonce") << encoded(bytes.left(10)) << writerKey;
    QTest::newRow("changed byte") << encoded(flipped) << writerKey;
    QTest::newRow("marker only") << sodiumMarker << writerKey;
    QTest::newRow("sealed by windows") << QStringLiteral("dpapi:v1:AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA") << writerKey;
}

void SecretProtectorTest::unopenableValueGivesNone()
{
    QFETCH(QString, stored);
    QFETCH(QString, readerKeyFile);

    SodiumSecretProtector reader(readerKeyFile);
    QVERIFY(SecretProtector::isProtectedForm(stored));
    QCOMPARE(reader.unprotect(stored), OptionalText());
}

void SecretProtectorTest::keyFileIsPrivate_data()
{
    QTest::addColumn<bool>("directoryExists");

    QTest::newRow("directory created") << false;
    QTest::newRow("directory already readable by others") << true;
}

void SecretProtectorTest::keyFileIsPrivate()
{
    QFETCH(bool, directoryExists);
    const QString path = keyFile(QStringLiteral("modes-") + QString::number(directoryExists));
    const QString directory = QFileInfo(path).absolutePath();
    if (directoryExists) {
        QVERIFY(QDir().mkpath(directory));
        QVERIFY(::chmod(QFile::encodeName(directory).constData(), 0755) == 0);
    }
    const mode_t previousMask = ::umask(0);

    SodiumSecretProtector(path).protect(QStringLiteral("secret"));
    ::umask(previousMask);

    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(directory), 0700);
    QCOMPARE(QFileInfo(path).size(), qint64(32));
}

void SecretProtectorTest::unprotectDoesNotCreateKey()
{
    const QString sealed = SodiumSecretProtector(keyFile(QStringLiteral("elsewhere"))).protect(QStringLiteral("x"));
    const QString path = keyFile(QStringLiteral("never-created"));

    QCOMPARE(SodiumSecretProtector(path).unprotect(sealed), OptionalText());

    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
}

void SecretProtectorTest::damagedKeyFileIsNotReplaced()
{
    // A fresh key would make every stored token unreadable for good.
    const QString path = keyFile(QStringLiteral("damaged"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("short");
    file.close();

    QVERIFY_THROWS_EXCEPTION(OperationError, SodiumSecretProtector(path).protect(QStringLiteral("x")));

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("short"));
}

void SecretProtectorTest::platformProtectorUsesConfigurationKeyFile()
{
    const QString expectedKey = m_environment.home() + QStringLiteral("/.config/com.stonewick.manager/secret.key");
    QVERIFY(!QFileInfo::exists(expectedKey));

    const QString stored = SecretProtector::platform().protect(QStringLiteral("token"));

    QVERIFY(stored.startsWith(sodiumMarker));
    QCOMPARE(modeOf(expectedKey), 0600);
    QVERIFY(!QFileInfo::exists(m_environment.applicationDataDirectory() + QStringLiteral("/secret.key")));
    QCOMPARE(SodiumSecretProtector(expectedKey).unprotect(stored), OptionalText(QStringLiteral("token")));
}

void SecretProtectorTest::keyFileOpenToOthersIsRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("refused");

    QTest::newRow("owner only") << 0600 << false;
    QTest::newRow("owner may only read") << 0400 << false;
    QTest::newRow("readable by everyone") << 0644 << true;
    QTest::newRow("readable by the group") << 0640 << true;
    QTest::newRow("writable by the group") << 0620 << true;
    QTest::newRow("readable by others") << 0604 << true;
    QTest::newRow("writable by others") << 0602 << true;
}

void SecretProtectorTest::keyFileOpenToOthersIsRefused()
{
    QFETCH(int, mode);
    QFETCH(bool, refused);
    const QString path = keyFile(QStringLiteral("mode-") + QString::number(mode, 8));
    const QString sealed = SodiumSecretProtector(path).protect(QStringLiteral("refresh-token"));
    const QByteArray key = contentOf(path);
    QVERIFY(setMode(path, mode));

    SodiumSecretProtector protector(path);
    const QString sealRefusal = refusalOf([&] { protector.protect(QStringLiteral("another token")); });
    const QString openRefusal = refusalOf([&] { protector.unprotect(sealed); });

    if (refused) {
        for (const QString &message : {sealRefusal, openRefusal}) {
            QVERIFY2(message.contains(path), qPrintable(message));
            QVERIFY2(message.contains(QLatin1String("other users")), qPrintable(message));
        }
    } else {
        QCOMPARE(sealRefusal, QString());
        QCOMPARE(openRefusal, QString());
        QCOMPARE(protector.unprotect(sealed), OptionalText(QStringLiteral("refresh-token")));
    }
    // Neither used nor replaced: the same key, the same mode, nothing added beside it.
    QCOMPARE(contentOf(path), key);
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("secret.key")});
}

void SecretProtectorTest::recreatedKeySetsTheOldOneAside_data()
{
    QTest::addColumn<int>("mode"); // of the key file before; -1 when there is none

    QTest::newRow("refused key") << 0644;
    QTest::newRow("private key") << 0600;
    QTest::newRow("no key yet") << -1;
}

void SecretProtectorTest::recreatedKeySetsTheOldOneAside()
{
    QFETCH(int, mode);
    const QString path = keyFile(QStringLiteral("recreate-") + QString::fromLatin1(QTest::currentDataTag()));
    const QDir directory(QFileInfo(path).absolutePath());
    QString sealed;
    QByteArray oldKey;
    if (mode >= 0) {
        sealed = SodiumSecretProtector(path).protect(QStringLiteral("old refresh-token"));
        oldKey = contentOf(path);
        QVERIFY(setMode(path, mode));
    }
    const QRegularExpression asideName(QStringLiteral(R"(^secret\.key\.refused-\d{8}-\d{6}(-\d+)?$)"));
    const auto setAside = [&] { return directory.entryList({QStringLiteral("secret.key.refused-*")}, QDir::Files); };

    SodiumSecretProtector protector(path);
    protector.recreateKey();

    const QStringList aside = setAside();
    QCOMPARE(aside.size(), mode >= 0 ? 1 : 0);
    if (mode >= 0) {
        QVERIFY2(asideName.match(aside.first()).hasMatch(), qPrintable(aside.first()));
        QCOMPARE(contentOf(directory.filePath(aside.first())), oldKey);
        // It still opens the old secrets, so no one else may read it any longer.
        QCOMPARE(modeOf(directory.filePath(aside.first())), 0600);
        // Sealed under the old key: no longer opens, which the caller takes as "sign in again".
        QCOMPARE(protector.unprotect(sealed), OptionalText());
    }
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(QFileInfo(path).size(), qint64(32));
    QVERIFY(contentOf(path) != oldKey);
    const QString fresh = protector.protect(QStringLiteral("new refresh-token"));
    QCOMPARE(SodiumSecretProtector(path).unprotect(fresh), OptionalText(QStringLiteral("new refresh-token")));

    // Made again at once, within the same second: the first key set aside is kept as it was.
    const QByteArray secondKey = contentOf(path);
    protector.recreateKey();
    const QStringList both = setAside();
    QCOMPARE(both.size(), aside.size() + 1);
    for (const QString &name : both)
        QVERIFY2(asideName.match(name).hasMatch(), qPrintable(name));
    if (mode >= 0)
        QCOMPARE(contentOf(directory.filePath(aside.first())), oldKey);
    QString added;
    for (const QString &name : both) {
        if (!aside.contains(name))
            added = name;
    }
    QCOMPARE(contentOf(directory.filePath(added)), secondKey);
}

void SecretProtectorTest::refusedKeyReachesTheGoogleConnection()
{
    const QString path = keyFile(QStringLiteral("google"));
    SecretProtector::setPlatform(std::make_unique<SodiumSecretProtector>(path));
    const auto restorePlatform = qScopeGuard([] { SecretProtector::setPlatform(nullptr); });
    ScratchDatabase database;
    GoogleTokens account;
    account.isConnected = true;
    account.accessToken = QStringLiteral("ya29.access-token-value");
    account.refreshToken = QStringLiteral("1//refresh-token-value");
    account.userEmail = QStringLiteral("owner@example.com");
    saveGoogleTokens(account);
    QVERIFY(setMode(path, 0644));

    // An error the caller can show, not a missing record that would only ask for a new sign-in.
    QVERIFY(refusalOf([] { loadGoogleTokens(); }).contains(path));
    QVERIFY(refusalOf([&] { saveGoogleTokens(account); }).contains(path));

    // Once the user agrees, a new key is made: the connection is still known, its tokens are not.
    SecretProtector::platform().recreateKey();
    std::optional<GoogleTokens> loaded = loadGoogleTokens();
    QVERIFY(loaded);
    QCOMPARE(loaded->isConnected, true);
    QCOMPARE(loaded->userEmail, account.userEmail);
    QCOMPARE(loaded->accessToken, OptionalText());
    QCOMPARE(loaded->refreshToken, OptionalText());

    saveGoogleTokens(account);
    loaded = loadGoogleTokens();
    QVERIFY(loaded);
    QCOMPARE(loaded->refreshToken, account.refreshToken);
}

STONEWICK_TEST_MAIN(SecretProtectorTest)
#include "tst_SecretProtector.moc"
