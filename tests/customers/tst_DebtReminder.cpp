// The pending-debt reminder: its Gujarati and Hindi texts character for character, the shop's name
// when the settings have none, and the click-to-chat link with its phone rule.
#include "TestEnvironment.h"

#include "customers/DebtReminder.h"

#include <QUrl>
#include <QUrlQuery>

// Tests of the DebtReminder functions, which work on plain values and need neither store nor
// database. The texts are compared whole, so a changed blank or line feed fails. The link tests
// take the finished URL apart again: its host and path show how the phone was normalised, and its
// query shows how the message was encoded. The last test runs the three functions together, with
// the fallback name going into the message and the message into the link.
class DebtReminderTest : public QObject
{
    Q_OBJECT

public:
    explicit DebtReminderTest(TestEnvironment &) {}

private Q_SLOTS:
    void messages_data();
    void messages();
    void businessNameFallsBackToGujarati();
    void linkPhones_data();
    void linkPhones();
    void linkCarriesTheMessageWhole();
};

void DebtReminderTest::messages_data()
{
    QTest::addColumn<DebtReminder::Language>("language");
    QTest::addColumn<QString>("expected");
    // The business name stands twice, in bold asterisks in the first sentence and plain as the
    // signature. The amount 12345.5 appears with a rupee sign, a thousands comma and two decimals.
    QTest::newRow("Gujarati") << DebtReminder::Language::Gujarati
                              << QStringLiteral("રમેશભાઈ પટેલ,\n\n"
                                                "આ *શ્રી અંબિકા સ્ટોન* તરફથી તમારી બાકી ચુકવણી *₹12,345.50* ની યાદ અપાવવા માટેનો સંદેશ છે.\n\n"
                                                "કૃપા કરીને બાકી રકમ જલદીથી ચૂકવવા વિનંતી છે.\n\n"
                                                "તમારા સહકાર બદલ આભાર!\n\n"
                                                "શુભેચ્છા,\n"
                                                "શ્રી અંબિકા સ્ટોન");
    QTest::newRow("Hindi") << DebtReminder::Language::Hindi
                           << QStringLiteral("रमेशभाई पटेल,\n\n"
                                             "यह *श्री अंबिका स्टोन* की ओर से आपकी बकाया राशि *₹12,345.50* की याद दिलाने के लिए संदेश है।\n\n"
                                             "कृपया बकाया राशि जल्द से जल्द चुकाने की कृपा करें।\n\n"
                                             "आपके सहयोग के लिए धन्यवाद!\n\n"
                                             "शुभकामनाएं,\n"
                                             "श्री अंबिका स्टोन");
}

void DebtReminderTest::messages()
{
    QFETCH(DebtReminder::Language, language);
    QFETCH(QString, expected);
    // The names are passed in the script of the language, since the message takes them as given
    // and does not translate them.
    const bool gujarati = language == DebtReminder::Language::Gujarati;
    const QString name = gujarati ? QStringLiteral("રમેશભાઈ પટેલ") : QStringLiteral("रमेशभाई पटेल");
    const QString business = gujarati ? QStringLiteral("શ્રી અંબિકા સ્ટોન") : QStringLiteral("श्री अंबिका स्टोन");
    QCOMPARE(DebtReminder::message(language, name, business, 12345.5), expected);
}

void DebtReminderTest::businessNameFallsBackToGujarati()
{
    QCOMPARE(DebtReminder::businessName(QString()), QStringLiteral("અમારો વ્યવસાય"));
    // A name made of blanks counts as missing, just like a null one.
    QCOMPARE(DebtReminder::businessName(QStringLiteral("  ")), QStringLiteral("અમારો વ્યવસાય"));
    QCOMPARE(DebtReminder::businessName(QStringLiteral("Patel Tiles")), QStringLiteral("Patel Tiles"));
}

void DebtReminderTest::linkPhones_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("path");
    QTest::newRow("ten digits") << QStringLiteral("9825012345") << QStringLiteral("/919825012345");
    // Punctuation is stripped first, which leaves the ten digits 9825012345, and then 91 is put in
    // front.
    QTest::newRow("blanks, hyphens and brackets") << QStringLiteral("(98250) 12-345") << QStringLiteral("/919825012345");
    // Twelve digits are taken to include the country code already; adding 91 again would give a
    // wrong number.
    QTest::newRow("code without plus, longer than ten") << QStringLiteral("91 98250 12345")
                                                        << QStringLiteral("/919825012345");
    // The length decides, not the leading 91: these ten digits are a whole national number and
    // still get the prefix.
    QTest::newRow("ten digits that start with 91") << QStringLiteral("9123456789") << QStringLiteral("/919123456789");
    // With a plus the digits are used as they stand, so a foreign number does not get 91 in front.
    QTest::newRow("plus keeps its own code") << QStringLiteral("+44 20 7946 0958") << QStringLiteral("/442079460958");
    // Written with the trunk 0, as many shop ledgers do: the 0 goes, or the link reaches nobody.
    QTest::newRow("trunk zero") << QStringLiteral("098250 12345") << QStringLiteral("/919825012345");
}

void DebtReminderTest::linkPhones()
{
    QFETCH(QString, phone);
    QFETCH(QString, path);
    // The message does not matter here, so a single letter keeps the link short.
    const QUrl link(DebtReminder::link(phone, QStringLiteral("x")));
    QCOMPARE(link.host(), QStringLiteral("wa.me"));
    QCOMPARE(link.path(), path);
}

void DebtReminderTest::linkCarriesTheMessageWhole()
{
    // The ampersand in the name is the risky character: left raw, it would end the text parameter
    // and cut the message off after "Mehta ".
    const QString message = DebtReminder::message(DebtReminder::Language::Gujarati, QStringLiteral("Mehta & Sons"),
                                                  DebtReminder::businessName(QString()), 1500);
    const QString link = DebtReminder::link(QStringLiteral("9825012345"), message);
    // Cut out as plain text rather than through a URL class, which could decode the escapes that
    // are under test.
    const QString query = link.mid(link.indexOf(QLatin1Char('?')) + 1);
    QVERIFY(query.startsWith(QStringLiteral("text=")));
    // Skips the five characters of "text=".
    const QString encoded = query.mid(5);
    // Encoded as a URI component: blanks, line feeds, commas and the ampersand escaped, the
    // asterisks of bold text kept, and nothing lost on the way back.
    QVERIFY(encoded.startsWith(QStringLiteral("Mehta%20%26%20Sons%2C%0A%0A")));
    QVERIFY(encoded.contains(QLatin1Char('*')));
    QVERIFY(!encoded.contains(QLatin1Char(' ')) && !encoded.contains(QLatin1Char('&')));
    // Decoding the raw bytes must give the same message, Gujarati letters and line feeds included.
    QCOMPARE(QUrl::fromPercentEncoding(encoded.toUtf8()), message);
}

STONEWICK_TEST_MAIN(DebtReminderTest)
#include "tst_DebtReminder.moc"
