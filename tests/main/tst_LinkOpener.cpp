// Tests of which links are handed to the system and that refused ones never reach it.
#include "TestEnvironment.h"

#include "main/LinkOpener.h"
#include "main/OperationError.h"

#include <QList>
#include <QUrl>

class LinkOpenerTest : public QObject
{
    Q_OBJECT

public:
    explicit LinkOpenerTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanupTestCase();

    void linksAreDecidedByScheme_data();
    void linksAreDecidedByScheme();
    void handlerFailureIsReported();
    void messagesLeaveOutSecrets_data();
    void messagesLeaveOutSecrets();

private:
    QList<QUrl> m_opened;
    bool m_handlerResult = true;
};

void LinkOpenerTest::init()
{
    m_opened.clear();
    m_handlerResult = true;
    LinkOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return m_handlerResult;
    });
}

void LinkOpenerTest::cleanupTestCase()
{
    // The capturing handler refers to this object, which ends before the process does.
    LinkOpener::setHandler([](const QUrl &) { return false; });
}

void LinkOpenerTest::linksAreDecidedByScheme_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("shown"); // in the refusal

    QTest::newRow("mail") << QStringLiteral("mailto:orders@stonewick.example") << true << QString();
    QTest::newRow("mail with subject") << QStringLiteral("mailto:asha@example.com?subject=Quote%2017") << true
                                       << QString();
    QTest::newRow("telephone digits") << QStringLiteral("tel:919800000000") << true << QString();
    QTest::newRow("https") << QStringLiteral("https://maps.example.com/?q=Kota") << true << QString();
    QTest::newRow("http") << QStringLiteral("http://example.com") << true << QString();

    // '+' is no word character, so an international prefix does not pass the pattern.
    QTest::newRow("telephone with plus") << QStringLiteral("tel:+919800000000") << false
                                         << QStringLiteral("tel:+919800000000");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false << QStringLiteral("file:///etc/passwd");
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false
                                << QStringLiteral("javascript:alert(1)");
    QTest::newRow("https without host") << QStringLiteral("https://") << false << QStringLiteral("https://");
    QTest::newRow("https with one host letter only")
        << QStringLiteral("https://x") << false << QStringLiteral("https://x");
    QTest::newRow("ftp") << QStringLiteral("ftp://example.com") << false << QStringLiteral("ftp://example.com");
    // The message names the address as it was understood: the scheme in lower case.
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://example.com") << false
                                       << QStringLiteral("https://example.com");
    QTest::newRow("mailto without address") << QStringLiteral("mailto:") << false << QStringLiteral("mailto:");
    QTest::newRow("scheme not at the start")
        << QStringLiteral(" https://example.com") << false << QStringLiteral("(an invalid address)");
    QTest::newRow("allowed scheme inside another") << QStringLiteral("data:text/html,https://example.com") << false
                                                   << QStringLiteral("data:text/html,https://example.com");
    QTest::newRow("empty") << QString() << false << QStringLiteral("(an invalid address)");
}

void LinkOpenerTest::linksAreDecidedByScheme()
{
    QFETCH(QString, link);
    QFETCH(bool, allowed);
    QFETCH(QString, shown);

    QCOMPARE(LinkOpener::isAllowed(link), allowed);
    if (allowed) {
        LinkOpener::open(link);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toString(QUrl::FullyEncoded), QUrl(link).toString(QUrl::FullyEncoded));
        QCOMPARE(m_opened.first().scheme(), link.section(QLatin1Char(':'), 0, 0));
    } else {
        try {
            LinkOpener::open(link);
            QFAIL("a refused link was opened");
        } catch (const OperationError &error) {
            QCOMPARE(error.message(), QStringLiteral("link not allowed on the configured scope: ") + shown);
        }
        QVERIFY(m_opened.isEmpty());
    }
}

void LinkOpenerTest::handlerFailureIsReported()
{
    m_handlerResult = false;
    QVERIFY_THROWS_EXCEPTION(OperationError, LinkOpener::open(QStringLiteral("https://example.com")));
    QCOMPARE(m_opened.size(), 1);
}

void LinkOpenerTest::messagesLeaveOutSecrets_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("place"); // what the message must still name

    // Allowed, so they reach the system, which here fails to open them.
    QTest::newRow("web link with password and token")
        << QStringLiteral("https://shop:Passw0rd@maps.example.com/place/kota?token=T0kenValue#at=S3cretFragment")
        << QStringList{QStringLiteral("shop"), QStringLiteral("Passw0rd"), QStringLiteral("T0kenValue"),
                       QStringLiteral("S3cretFragment")}
        << QStringLiteral("maps.example.com/place/kota");
    QTest::newRow("chat link with the customer's message")
        << QStringLiteral("https://wa.me/919800000000?text=Dear%20Ramesh%20Patel%2C%20Balance%3A%20500")
        << QStringList{QStringLiteral("Ramesh"), QStringLiteral("Balance"), QStringLiteral("500")}
        << QStringLiteral("wa.me/919800000000");
    QTest::newRow("mail with a message") << QStringLiteral("mailto:asha@example.com?body=Your%20code%20is%20834211")
                                         << QStringList{QStringLiteral("834211")}
                                         << QStringLiteral("mailto:asha@example.com");
    // Refused before they reach the system.
    QTest::newRow("refused scheme with password and key")
        << QStringLiteral("ftp://user:Passw0rd@files.example.com/price-list.xls?key=S3cretKey")
        << QStringList{QStringLiteral("user"), QStringLiteral("Passw0rd"), QStringLiteral("S3cretKey")}
        << QStringLiteral("files.example.com/price-list.xls");
    QTest::newRow("refused upper-case scheme with session")
        << QStringLiteral("HTTPS://owner:Hunter22@example.com/orders?session=S3ssion")
        << QStringList{QStringLiteral("owner"), QStringLiteral("Hunter22"), QStringLiteral("S3ssion")}
        << QStringLiteral("example.com/orders");
    QTest::newRow("address that cannot be parsed")
        << QStringLiteral("https://user:Pa55word@exa mple.com/?token=T0kenValue")
        << QStringList{QStringLiteral("Pa55word"), QStringLiteral("T0kenValue"), QStringLiteral("exa mple")}
        << QStringLiteral("invalid address");
}

void LinkOpenerTest::messagesLeaveOutSecrets()
{
    QFETCH(QString, link);
    QFETCH(QStringList, secrets);
    QFETCH(QString, place);
    m_handlerResult = false;

    QString message;
    try {
        LinkOpener::open(link);
        QFAIL("no error raised");
    } catch (const OperationError &error) {
        message = error.message();
    }

    QVERIFY2(message.contains(place), qPrintable(message));
    for (const QString &secret : secrets)
        QVERIFY2(!message.contains(secret), qPrintable(message));
}

STONEWICK_TEST_MAIN(LinkOpenerTest)
#include "tst_LinkOpener.moc"
