// Bill file names, the WhatsApp message and the click-to-chat link.
#include "TestEnvironment.h"

#include "documents/InvoiceSharing.h"

using namespace InvoiceSharing;

// Checks the InvoiceSharing functions by comparing their results with literal strings. The first
// two tests are table-driven: Qt Test calls the slot with the _data suffix first, then runs the
// slot of the same name once per row, so the two names must stay paired. The last test feeds one
// result into the next, from bill fields to message to link, and then reads the message back out
// of the link.
class InvoiceSharingTest : public QObject
{
    Q_OBJECT

public:
    explicit InvoiceSharingTest(TestEnvironment &) {}

private Q_SLOTS:
    void billFileNames_data();
    void billFileNames();
    void chatPhones_data();
    void chatPhones();
    void messageAndLink();
};

// Each row gives a customer, an invoice number and the whole expected name, which is the cleaned
// customer, a dash, the invoice number and ".pdf". Runs of blanks and symbols in the customer
// shrink to one underscore, so "A & B Traders" gives "A_B_Traders".
void InvoiceSharingTest::billFileNames_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letters, blanks and an ampersand")
        << QStringLiteral("A & B Traders") << QStringLiteral("12") << QStringLiteral("A_B_Traders-12.pdf");
    // An empty customer becomes "walking". The invoice number already opens with that word and is
    // not shortened, hence the repeat.
    QTest::newRow("walk-in") << QString() << QStringLiteral("walking-40721")
                             << QStringLiteral("walking-walking-40721.pdf");
    QTest::newRow("Hindi name keeps its letters")
        << QStringLiteral("राम ट्रेडर्स") << QStringLiteral("7") << QStringLiteral("राम_ट्रेडर्स-7.pdf");
    QTest::newRow("Gujarati name keeps its letters and vowel signs")
        << QStringLiteral("શ્રી રામ ટ્રેડર્સ") << QStringLiteral("264") << QStringLiteral("શ્રી_રામ_ટ્રેડર્સ-264.pdf");
    QTest::newRow("Gujarati among English")
        << QStringLiteral("Shree શ્રી Marble") << QStringLiteral("8") << QStringLiteral("Shree_શ્રી_Marble-8.pdf");
    // U+200D, the zero-width joiner, is invisible but shapes the letters around it, so it must
    // survive along with the combining marks.
    QTest::newRow("Hindi with a joiner and a nukta")
        << QStringLiteral("क़ुरैशी क्\u200Dष") << QStringLiteral("5") << QStringLiteral("क़ुरैशी_क्\u200Dष-5.pdf");
    // A name that cleans down to nothing falls back to "customer", unlike an empty one, which
    // gives "walking".
    QTest::newRow("only symbols names the customer")
        << QStringLiteral("@#!") << QStringLiteral("9") << QStringLiteral("customer-9.pdf");
    QTest::newRow("a name of dots stays in the folder")
        << QStringLiteral("../..") << QStringLiteral("10") << QStringLiteral("customer-10.pdf");
    // A combining vowel sign has no letter to attach to at the start, so it goes, and the dash
    // after it goes too.
    QTest::newRow("a leading vowel sign is dropped")
        << QStringLiteral("\u0ABF-Patel") << QStringLiteral("11") << QStringLiteral("Patel-11.pdf");
    QTest::newRow("characters file systems refuse")
        << QStringLiteral("Mehta: \"A\" <B> | C*?") << QStringLiteral("12") << QStringLiteral("Mehta_A_B_C-12.pdf");
    QTest::newRow("control characters and a tab")
        << QStringLiteral("Ravi\tKumar\x01") << QStringLiteral("13") << QStringLiteral("Ravi_Kumar-13.pdf");
    // Each repeat is four UTF-16 units plus a blank, 100 in all. The expected part keeps twelve
    // whole words, 11 * 5 + 4 = 59 units, and ends on a letter, not on an underscore.
    QTest::newRow("a long Gujarati name is cut between letters")
        << QStringLiteral("શ્રી ").repeated(20) << QStringLiteral("14")
        << QString(QStringLiteral("શ્રી_").repeated(11) + QStringLiteral("શ્રી-14.pdf"));
    QTest::newRow("a number opening with a dash")
        << QString() << QStringLiteral("-.5") << QStringLiteral("walking--.5.pdf");
    // Each slash or backslash in the number turns into an underscore, while its dots stay.
    QTest::newRow("separators in an invoice number")
        << QStringLiteral("Ravi") << QStringLiteral("../x\\y") << QStringLiteral("Ravi-.._x_y.pdf");
    QTest::newRow("a reserved device name") << QStringLiteral("CON") << QString() << QStringLiteral("CON-.pdf");
}

void InvoiceSharingTest::billFileNames()
{
    QFETCH(QString, customer);
    QFETCH(QString, invoice);
    QFETCH(QString, expected);
    const QString name = billFileName(customer, invoice);
    QCOMPARE(name, expected);
    QVERIFY(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
    // Holds for an invoice number such as "-.5" too, because the customer part comes first and is
    // never empty in these rows.
    for (const QChar first : {QLatin1Char('.'), QLatin1Char('-'), QLatin1Char(' ')})
        QVERIFY(!name.startsWith(first));
    // The 5 covers the dash and the four characters of ".pdf".
    QVERIFY(name.size() <= customerPartLength + invoice.size() + 5);
}

void InvoiceSharingTest::chatPhones_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ten digits") << QStringLiteral("9876543210") << QStringLiteral("919876543210");
    // Length decides here, not the prefix: these ten digits already start with 91 and still get
    // the country code, while the twelve-digit row below is left as it is.
    QTest::newRow("ten digits starting with 91") << QStringLiteral("9123456789") << QStringLiteral("919123456789");
    QTest::newRow("ten digits with blanks and hyphens")
        << QStringLiteral("98765 43-210") << QStringLiteral("919876543210");
    QTest::newRow("plus, code and a blank inside")
        << QStringLiteral("+91 98765 43210") << QStringLiteral("919876543210");
    QTest::newRow("twelve digits starting with 91") << QStringLiteral("919876543210") << QStringLiteral("919876543210");
    QTest::newRow("another country's code kept")
        << QStringLiteral("+971 50 123 4567") << QStringLiteral("971501234567");
    // The leading zero is replaced by 91, not kept behind it.
    QTest::newRow("trunk zero") << QStringLiteral("09876543210") << QStringLiteral("919876543210");
    QTest::newRow("no phone") << QString() << QString();
}

void InvoiceSharingTest::chatPhones()
{
    QFETCH(QString, phone);
    QFETCH(QString, expected);
    QCOMPARE(chatPhone(phone), expected);
}

void InvoiceSharingTest::messageAndLink()
{
    MessageParts parts;
    parts.customerName = QStringLiteral("Mehta & Sons");
    parts.invoiceNumber = QStringLiteral("12");
    parts.saleDate = QStringLiteral("2025-03-10T10:00:00");
    parts.total = 11210;
    parts.paid = 5000;
    parts.balance = 6210;
    parts.companyName = QStringLiteral("Shree Marble");
    // The comparison is exact, so the blanks before the line breaks and after the company name
    // count as part of the text.
    const QString message = whatsAppMessage(parts);
    QCOMPARE(
        message,
        QStringLiteral("Mehta & Sons, \n\nPlease find your invoice details: \n\nInvoice No: 12 \nDate: 10 Mar 2025 \n"
                       "Total Amount: ₹11,210.00 \nPaid: ₹5,000.00 \nBalance: ₹6,210.00 \n\n"
                       "PDF invoice has been downloaded. Please attach it to share.\n\n"
                       "Thank you for your business!\n- Shree Marble "));

    const QString link = chatLink(QStringLiteral("98765 43210"), message);
    QVERIFY(link.startsWith(QStringLiteral("https://wa.me/919876543210?text=Mehta%20%26%20Sons%2C%20%0A%0APlease")));
    // The rupee sign travels as its three UTF-8 bytes, E2 82 B9, and the comma as %2C.
    QVERIFY(link.contains(QStringLiteral("%E2%82%B911%2C210.00")));
    // mid(5) skips "text=", so what remains must decode to the very message that went in.
    QCOMPARE(QUrl(link).query(QUrl::FullyDecoded).mid(5), message);
    // Only the blank changes, to %20 and not to a plus; the other punctuation passes through as in
    // JavaScript's encodeURIComponent.
    QCOMPARE(encodeUriComponent(QStringLiteral("a-b_c.d!e~f*g'h(i)j k")), QStringLiteral("a-b_c.d!e~f*g'h(i)j%20k"));

    MessageParts nameless;
    nameless.invoiceNumber = QStringLiteral("walking-40721");
    const QString plain = whatsAppMessage(nameless);
    QVERIFY(plain.startsWith(QStringLiteral("Customer, \n")));
    QVERIFY(plain.endsWith(QStringLiteral("- Our Store ")));
    // Without a phone the link has no number between the slash and the question mark; 15 is the
    // length of that opening.
    QCOMPARE(chatLink(QString(), plain).left(15), QStringLiteral("https://wa.me/?"));
}

// The .moc include after this is needed because a Q_OBJECT class is declared in a .cpp file.
STONEWICK_TEST_MAIN(InvoiceSharingTest)
#include "tst_InvoiceSharing.moc"
