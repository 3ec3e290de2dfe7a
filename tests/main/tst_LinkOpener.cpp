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

    QTest::newRow("mail") << QStringLiteral("mailto:orders@stonewick.example") << true;
    QTest::newRow("mail with subject") << QStringLiteral("mailto:asha@example.com?subject=Quote%2017") << true;
    QTest::newRow("telephone digits") << QStringLiteral("tel:919800000000") << true;
    QTest::newRow("https") << QStringLiteral("https://maps.example.com/?q=Kota") << true;
    QTest::newRow("http") << QStringLiteral("http://example.com") << true;

    // '+' is no word character, so an international prefix does not pass the pattern.
    QTest::newRow("telephone with plus") << QStringLiteral("tel:+919800000000") << false;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
    QTest::newRow("https without host") << QStringLiteral("https://") << false;
    QTest::newRow("https with one host letter only") << QStringLiteral("https://x") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://example.com") << false;
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://example.com") << false;
    QTest::newRow("mailto without address") << QStringLiteral("mailto:") << false;
    QTest::newRow("scheme not at the start") << QStringLiteral(" https://example.com") << false;
    QTest::newRow("allowed scheme inside another") << QStringLiteral("data:text/html,https://example.com") << false;
    QTest::newRow("empty") << QString() << false;
}

void LinkOpenerTest::linksAreDecidedByScheme()
{
    QFETCH(QString, link);
    QFETCH(bool, allowed);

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
            QVERIFY(error.message().endsWith(link));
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

STONEWICK_TEST_MAIN(LinkOpenerTest)
#include "tst_LinkOpener.moc"
