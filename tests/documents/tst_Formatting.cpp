// Money, dates and amounts in words as documents print them, the UPI link and its QR code read back.
#include "TestEnvironment.h"

#include "app/Localisation.h"
#include "documents/Formatting.h"

#include <QLocale>

// text() as UTF-8 rather than the wide string ZXing 1.4 returns by default.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

// A QR code needs a light border to be found; the one the application draws has none.
QImage withQuietZone(const QImage &code, int margin)
{
    // The margin is added on both sides, so a 300 pixel code with a margin of 75 becomes 450
    // pixels wide and high.
    QImage framed(code.width() + 2 * margin, code.height() + 2 * margin, QImage::Format_Grayscale8);
    framed.fill(Qt::white);
    const QImage gray = code.convertToFormat(QImage::Format_Grayscale8);
    // Copied line by line because QImage pads each line to a multiple of four bytes: 29 grey
    // pixels take 32 bytes, and one copy of the whole block would shift the lines.
    for (int y = 0; y < gray.height(); ++y)
        std::copy_n(gray.constScanLine(y), gray.width(), framed.scanLine(y + margin) + margin);
    return framed;
}

// Gives a null string when no code is found, so a comparison with the expected text fails without
// a separate check.
QString decodeQr(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into the pixels of gray, which therefore has to live until the reading
    // is done. The line length in bytes is passed because of the padding at the end of the lines.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result result =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return {};
    return QString::fromStdString(result.text());
}

// Built before main() runs, so buildUpiLink() has to work without an application object and before
// initTestCase() sets the time zone. The blanks, comma, ampersand and brackets in the payee's name
// grow when encoded, which makes for a dense code.
const QString kLongLink = Formatting::buildUpiLink(QStringLiteral("stonewick.marble.granite@okhdfcbank"), 1234567.89,
                                                   QStringLiteral("Stonewick Tiles, Marble & Granite (Kota)"));

} // namespace

// The tests share three pieces of state that belong to the whole process: the time zone, the
// default locale and the language. initTestCase() sets the first once for all of them, and
// cleanup() resets the other two after every test function and data row, so tests may change them
// freely and run in any order.
class FormattingTest : public QObject
{
    Q_OBJECT

public:
    explicit FormattingTest(TestEnvironment &) {}

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void currency_data();
    void currency();
    void amountInWords_data();
    void amountInWords();

    void dateFromText_data();
    void dateFromText();
    void unreadableDateComesBackAsItIs_data();
    void unreadableDateComesBackAsItIs();
    void storedTimestampIsUtc_data();
    void storedTimestampIsUtc();
    void monthNamesStayEnglishUnderAnotherLocale();
    void screenDatesFollowTheLanguage_data();
    void screenDatesFollowTheLanguage();

    void formEncode_data();
    void formEncode();
    void upiLink_data();
    void upiLink();

    void qrCodeReadsBackAsText_data();
    void qrCodeReadsBackAsText();
    void qrCodeShape_data();
    void qrCodeShape();
    void qrCodeModulesStaySharp();
    void qrCodeOfTooMuchTextIsNull();
};

void FormattingTest::initTestCase()
{
    // India Standard Time has no daylight saving, so every conversion below has one answer.
    qputenv("TZ", "Asia/Kolkata");
    // Makes the C library read TZ again, since a zone it has already looked up would otherwise
    // stay in force.
    tzset();
    // Tests the setting itself: 18:30 UTC plus 5:30 is midnight on the 11th. If the zone did not
    // take effect, the run stops here with one clear failure instead of many wrong dates.
    const QDateTime utcEvening(QDate(2025, 3, 10), QTime(18, 30), Qt::UTC);
    QCOMPARE(utcEvening.toLocalTime().date(), QDate(2025, 3, 11));
    QCOMPARE(utcEvening.toLocalTime().time(), QTime(0, 0));
}

// Also runs after a failed test, so a Hindi locale or a Gujarati language can't leak into the next
// one.
void FormattingTest::cleanup()
{
    QLocale::setDefault(QLocale::c());
    Localisation::instance().setLanguage(QStringLiteral("en"));
}

// The rows cover three things that affect each other: Indian grouping, rounding to paise, and the
// sign. Rounding has to come first, as it can add a digit group or turn a negative amount into
// zero.
void FormattingTest::currency_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral("₹0.00");
    // Negative zero equals zero in a comparison, but number formatting may still print its sign.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("₹0.00");
    QTest::newRow("paise padded") << 0.07 << QStringLiteral("₹0.07");
    QTest::newRow("three digits, no comma") << 123.0 << QStringLiteral("₹123.00");
    QTest::newRow("thousands") << 1234.0 << QStringLiteral("₹1,234.00");
    // The last three digits form one group and those before them go in pairs, so 100000 becomes
    // 1,00,000 and not 100,000.
    QTest::newRow("one lakh") << 100000.0 << QStringLiteral("₹1,00,000.00");
    QTest::newRow("lakhs with paise") << 1234567.891 << QStringLiteral("₹12,34,567.89");
    QTest::newRow("one crore") << 10000000.0 << QStringLiteral("₹1,00,00,000.00");
    QTest::newRow("pairs all the way up") << 123456789012.5 << QStringLiteral("₹1,23,45,67,89,012.50");

    // Half a paisa as typed, though the double lies just below it.
    QTest::newRow("1.005 up") << 1.005 << QStringLiteral("₹1.01");
    // The double nearest to 2.675 lies slightly below it, so rounding the exact binary value would
    // give 2.67. The amount has to be rounded as the decimal number that was typed.
    QTest::newRow("2.675 up") << 2.675 << QStringLiteral("₹2.68");
    // 0.125 is exact in binary and thus a true tie. It goes up to 0.13, where rounding half to
    // even would give 0.12.
    QTest::newRow("0.125 up") << 0.125 << QStringLiteral("₹0.13");
    // On paper this is 0.435. An error in the last bits of the product must not pull the result
    // down to 0.43.
    QTest::newRow("half paisa from arithmetic") << 0.145 * 3 << QStringLiteral("₹0.44");
    // Limits the allowance for such errors: 0.499 of a paisa is really below half and has to stay
    // at zero.
    QTest::newRow("just below half") << 0.00499 << QStringLiteral("₹0.00");
    // 99.51 paise round to 100, which must become one more rupee and not appear as three digits
    // after the point.
    QTest::newRow("carry into rupees") << 1234.9951 << QStringLiteral("₹1,235.00");
    // Rounds up to 100000, which needs one comma more than 99,999, so grouping has to follow
    // rounding.
    QTest::newRow("carry adds a group") << 99999.995 << QStringLiteral("₹1,00,000.00");
    QTest::newRow("carry adds a digit") << 999.999 << QStringLiteral("₹1,000.00");

    QTest::newRow("negative") << -500.0 << QStringLiteral("-₹500.00");
    QTest::newRow("negative grouped") << -1234567.5 << QStringLiteral("-₹12,34,567.50");
    // The magnitude is rounded and the sign put back, so -0.005 mirrors 0.005. Rounding towards
    // plus infinity would give zero.
    QTest::newRow("negative half away from zero") << -0.005 << QStringLiteral("-₹0.01");
    // The sign depends on the rounded amount, so what rounds to zero is printed without a minus.
    QTest::newRow("negative rounding to zero") << -0.004 << QStringLiteral("₹0.00");
    QTest::newRow("tiny") << 1e-300 << QStringLiteral("₹0.00");

    // Values that are no finite number print as zero, so neither "nan" nor "inf" can reach a
    // document.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("₹0.00");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("₹0.00");
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QStringLiteral("₹0.00");
}

void FormattingTest::currency()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(Formatting::formatCurrency(amount), expected);
}

void FormattingTest::amountInWords_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << QStringLiteral("Zero Rupees Only");
    // The unit words don't change with the number: it is "One Rupees" here and "One Paise" further
    // down.
    QTest::newRow("one rupee") << 1.0 << QStringLiteral("One Rupees Only");
    QTest::newRow("teen") << 19.0 << QStringLiteral("Nineteen Rupees Only");
    QTest::newRow("round tens") << 70.0 << QStringLiteral("Seventy Rupees Only");
    // No "and" stands inside the number; the word is kept for joining rupees and paise.
    QTest::newRow("hundred and units") << 105.0 << QStringLiteral("One Hundred Five Rupees Only");
    QTest::newRow("thousand and units") << 1005.0 << QStringLiteral("One Thousand Five Rupees Only");
    QTest::newRow("with paise") << 1234.5
                                << QStringLiteral("One Thousand Two Hundred Thirty Four Rupees and Fifty Paise Only");
    QTest::newRow("paise only") << 0.50 << QStringLiteral("Zero Rupees and Fifty Paise Only");
    QTest::newRow("one paisa") << 0.01 << QStringLiteral("Zero Rupees and One Paise Only");
    QTest::newRow("ninety nine paise") << 99.99 << QStringLiteral("Ninety Nine Rupees and Ninety Nine Paise Only");
    QTest::newRow("lakh and thousands") << 150000.0 << QStringLiteral("One Lakh Fifty Thousand Rupees Only");
    // A group that is zero is left out: 100100 is 1 lakh, 0 thousand and 1 hundred, and no "Zero
    // Thousand" may appear.
    QTest::newRow("lakh skipping thousands") << 100100.0 << QStringLiteral("One Lakh One Hundred Rupees Only");
    QTest::newRow("ninety nine lakh") << 9999999.0
                                      << QStringLiteral(
                                             "Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine "
                                             "Rupees Only");
    QTest::newRow("crore") << 12345678.0
                           << QStringLiteral("One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy "
                                             "Eight Rupees Only");
    QTest::newRow("hundred crore") << 1e9 << QStringLiteral("One Hundred Crore Rupees Only");
    // There is no unit above crore, so the crore count is itself spelled with thousands and
    // hundreds: 123456789012 is 12345 crore, and the remaining 6789012 is 67 lakh, 89 thousand and
    // 12.
    QTest::newRow("thousands of crores") << 123456789012.0
                                         << QStringLiteral("Twelve Thousand Three Hundred Forty Five Crore Sixty Seven "
                                                           "Lakh Eighty Nine Thousand Twelve Rupees Only");
    // The same amount gives ₹1,235.00 in the currency test. Words and figures have to round alike,
    // or a bill would contradict itself.
    QTest::newRow("rounds like the money text")
        << 1234.9951 << QStringLiteral("One Thousand Two Hundred Thirty Five Rupees Only");
    QTest::newRow("half paisa up") << 1.005 << QStringLiteral("One Rupees and One Paise Only");
    QTest::newRow("negative") << -250.75
                              << QStringLiteral("Minus Two Hundred Fifty Rupees and Seventy Five Paise Only");
    // As in figures, the sign is judged after rounding, so there is no "Minus Zero".
    QTest::newRow("negative rounding to zero") << -0.001 << QStringLiteral("Zero Rupees Only");
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("Zero Rupees Only");
}

void FormattingTest::amountInWords()
{
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(Formatting::amountInWords(amount), expected);
}

// A text with a zone is converted to Indian time before the day is taken; a plain date, or a time
// without a zone, is used as it stands.
void FormattingTest::dateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QString defaultPattern = QStringLiteral("dd MMM yyyy");
    QTest::newRow("date, default pattern")
        << QStringLiteral("2025-03-10") << defaultPattern << QStringLiteral("10 Mar 2025");
    QTest::newRow("slashes") << QStringLiteral("2025-03-10") << QStringLiteral("dd/MM/yyyy")
                             << QStringLiteral("10/03/2025");
    QTest::newRow("full month") << QStringLiteral("2025-03-10") << QStringLiteral("dd MMMM yyyy")
                                << QStringLiteral("10 March 2025");
    QTest::newRow("iso") << QStringLiteral("2025-03-10") << QStringLiteral("yyyy-MM-dd")
                         << QStringLiteral("2025-03-10");
    QTest::newRow("day and month") << QStringLiteral("2025-03-05") << QStringLiteral("dd MMM")
                                   << QStringLiteral("05 Mar");

    // 18:30 UTC is midnight in India.
    QTest::newRow("utc crossing midnight")
        << QStringLiteral("2025-03-10T18:30:00.000Z") << defaultPattern << QStringLiteral("11 Mar 2025");
    // One second less than midnight: 18:29:59 plus 5:30 is 23:59:59, still on the 10th.
    QTest::newRow("utc just before midnight")
        << QStringLiteral("2025-03-10T18:29:59Z") << defaultPattern << QStringLiteral("10 Mar 2025");
    QTest::newRow("utc without seconds") << QStringLiteral("2025-03-10T18:30Z") << defaultPattern
                                         << QStringLiteral("11 Mar 2025");
    // 20:00 plus 5:30 is 01:30 on the next day, which changes day, month and year together.
    QTest::newRow("utc into a new year") << QStringLiteral("2024-12-31T20:00:00Z") << QStringLiteral("dd MMMM yyyy")
                                         << QStringLiteral("01 January 2025");
    // In UTC this moment is 19:00 on the 9th, so printing the UTC day without converting back
    // would be one day early.
    QTest::newRow("local offset") << QStringLiteral("2025-03-10T00:30:00+05:30") << defaultPattern
                                  << QStringLiteral("10 Mar 2025");
    QTest::newRow("offset without colon")
        << QStringLiteral("2025-03-10T00:30:00+0530") << defaultPattern << QStringLiteral("10 Mar 2025");
    // 20:00 at four hours behind UTC is midnight UTC on the 11th, or 05:30 in India.
    QTest::newRow("western offset") << QStringLiteral("2025-03-10T20:00:00-04:00") << QStringLiteral("dd/MM/yyyy")
                                    << QStringLiteral("11/03/2025");
    // 02:00 at nine hours ahead of UTC is 17:00 UTC on the 10th, or 22:30 in India, so the printed
    // day is earlier than the one in the text.
    QTest::newRow("eastern offset a day ahead")
        << QStringLiteral("2025-03-11T02:00:00+09:00") << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2025-03-10");
    // Taken as UTC this would be 05:29:59 on the 11th. formatTimestamp() does read such a text as
    // UTC, so the two functions are not interchangeable.
    QTest::newRow("blank, no zone is local")
        << QStringLiteral("2025-03-10 23:59:59") << defaultPattern << QStringLiteral("10 Mar 2025");
    QTest::newRow("T, no zone is local") << QStringLiteral("2025-03-10T00:00:00.123") << QStringLiteral("dd MMM")
                                         << QStringLiteral("10 Mar");
    QTest::newRow("leap day") << QStringLiteral("2024-02-29") << defaultPattern << QStringLiteral("29 Feb 2024");
}

void FormattingTest::dateFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Formatting::formatDate(text, pattern), expected);
}

void FormattingTest::unreadableDateComesBackAsItIs_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    QTest::newRow("words") << QStringLiteral("not a date");
    // A day-first date is not guessed at, because the same text could also mean the 3rd of
    // October.
    QTest::newRow("day first") << QStringLiteral("10/03/2025");
    QTest::newRow("month 13") << QStringLiteral("2025-13-01");
    QTest::newRow("30 February") << QStringLiteral("2025-02-30");
    QTest::newRow("29 February, no leap year") << QStringLiteral("2025-02-29");
    QTest::newRow("hour 25") << QStringLiteral("2025-03-10T25:00:00");
    QTest::newRow("bad zone") << QStringLiteral("2025-03-10T10:00:00+5");
    // The whole text has to be a date; a valid beginning is not enough.
    QTest::newRow("trailing text") << QStringLiteral("2025-03-10 and more");
}

void FormattingTest::unreadableDateComesBackAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(Formatting::formatDate(text), text);
    // The pattern must have no influence when the text can't be read.
    QCOMPARE(Formatting::formatDate(text, QStringLiteral("dd/MM/yyyy")), text);
}

// The counterpart to formatDate(): only a text with a time and no zone is treated differently
// here.
void FormattingTest::storedTimestampIsUtc_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The database writes UTC without a zone: 18:30 UTC is already the next day in India.
    QTest::newRow("evening in UTC") << QStringLiteral("2025-03-10 18:30:00") << QStringLiteral("11 Mar 2025");
    QTest::newRow("before the turn") << QStringLiteral("2025-03-10 18:29:59") << QStringLiteral("10 Mar 2025");
    QTest::newRow("T and fraction") << QStringLiteral("2025-03-10T20:00:00.250") << QStringLiteral("11 Mar 2025");
    // 19:00 UTC is 00:30 in India on the next day, so the short form without seconds has to be
    // converted as well.
    QTest::newRow("without seconds") << QStringLiteral("2025-03-10 19:00") << QStringLiteral("11 Mar 2025");
    // A zone given, or no time at all, is taken as written.
    QTest::newRow("zone given") << QStringLiteral("2025-03-10T23:00:00+05:30") << QStringLiteral("10 Mar 2025");
    QTest::newRow("date only") << QStringLiteral("2025-03-10") << QStringLiteral("10 Mar 2025");
    QTest::newRow("unreadable") << QStringLiteral("yesterday") << QStringLiteral("yesterday");
}

void FormattingTest::storedTimestampIsUtc()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Formatting::formatTimestamp(text), expected);
}

void FormattingTest::monthNamesStayEnglishUnderAnotherLocale()
{
    // A formatter that took month names from the default locale would now print Hindi ones.
    // cleanup() puts the C locale back.
    QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
    const char *const shortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char *const longNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month) {
        const QDate date(2025, month, 1);
        QCOMPARE(Formatting::formatDate(date), QStringLiteral("01 %1 2025").arg(QLatin1String(shortNames[month - 1])));
        QCOMPARE(Formatting::formatDate(date, QStringLiteral("dd MMMM yyyy")),
                 QStringLiteral("01 %1 2025").arg(QLatin1String(longNames[month - 1])));
    }
    // Checks the overload that takes text under the Hindi locale too. Noon UTC is 17:30 in India,
    // so the day does not change.
    QCOMPARE(Formatting::formatDate(QStringLiteral("2025-11-10T12:00:00Z")), QStringLiteral("10 Nov 2025"));
}

// Each row expects two results for the same input and language, the one on screen and the printed
// one, so a translation that slips into a document fails beside the screen text it came from.
void FormattingTest::screenDatesFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("stored");     // a database time stamp (UTC without a zone)
    QTest::addColumn<QString>("shown");   // on a screen
    QTest::addColumn<QString>("printed"); // on a bill, the same in every language

    const QString shortForm = QStringLiteral("dd MMM yyyy");
    const QString longForm = QStringLiteral("dd MMMM yyyy");
    QTest::newRow("en short") << QStringLiteral("en") << QStringLiteral("2026-12-18") << shortForm << false
                              << QStringLiteral("18 Dec 2026") << QStringLiteral("18 Dec 2026");
    QTest::newRow("gu short") << QStringLiteral("gu") << QStringLiteral("2026-12-18") << shortForm << false
                              << QStringLiteral("18 ડિસે 2026") << QStringLiteral("18 Dec 2026");
    QTest::newRow("hi short") << QStringLiteral("hi") << QStringLiteral("2026-12-18") << shortForm << false
                              << QStringLiteral("18 दिस॰ 2026") << QStringLiteral("18 Dec 2026");
    // English keeps three letters where the Indian English locale would write "Sept".
    QTest::newRow("en september") << QStringLiteral("en") << QStringLiteral("2026-09-05") << shortForm << false
                                  << QStringLiteral("05 Sep 2026") << QStringLiteral("05 Sep 2026");
    QTest::newRow("en long") << QStringLiteral("en") << QStringLiteral("2026-09-05") << longForm << false
                             << QStringLiteral("05 September 2026") << QStringLiteral("05 September 2026");
    QTest::newRow("gu long") << QStringLiteral("gu") << QStringLiteral("2026-09-05") << longForm << false
                             << QStringLiteral("05 સપ્ટેમ્બર 2026") << QStringLiteral("05 September 2026");
    QTest::newRow("hi long") << QStringLiteral("hi") << QStringLiteral("2026-09-05") << longForm << false
                             << QStringLiteral("05 सितंबर 2026") << QStringLiteral("05 September 2026");
    QTest::newRow("hi day and month") << QStringLiteral("hi") << QStringLiteral("2026-03-07")
                                      << QStringLiteral("dd MMM") << false << QStringLiteral("07 मार्च")
                                      << QStringLiteral("07 Mar");
    // Digits stay Western in every language.
    QTest::newRow("gu digits") << QStringLiteral("gu") << QStringLiteral("2026-03-07") << QStringLiteral("dd/MM/yyyy")
                               << false << QStringLiteral("07/03/2026") << QStringLiteral("07/03/2026");
    // Read as the printed date is: 18:30 UTC is already the next day in India.
    QTest::newRow("gu utc crossing midnight")
        << QStringLiteral("gu") << QStringLiteral("2025-03-10T18:30:00.000Z") << shortForm << false
        << QStringLiteral("11 માર્ચ 2025") << QStringLiteral("11 Mar 2025");
    // 19:00 UTC on 31 January is 00:30 on 1 February in India, so the month name to translate is
    // only known after the conversion.
    QTest::newRow("hi stored time stamp") << QStringLiteral("hi") << QStringLiteral("2025-01-31 19:00:00") << shortForm
                                          << true << QStringLiteral("01 फ़र॰ 2025") << QStringLiteral("01 Feb 2025");
    QTest::newRow("gu unreadable") << QStringLiteral("gu") << QStringLiteral("yesterday") << shortForm << false
                                   << QStringLiteral("yesterday") << QStringLiteral("yesterday");
    // A language without table shows English.
    QTest::newRow("unknown language") << QStringLiteral("fr") << QStringLiteral("2026-12-18") << shortForm << false
                                      << QStringLiteral("18 Dec 2026") << QStringLiteral("18 Dec 2026");
}

void FormattingTest::screenDatesFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, stored);
    QFETCH(QString, shown);
    QFETCH(QString, printed);

    // Stays set for the printed results too, which shows that documents ignore the language.
    Localisation::instance().setLanguage(language);
    // The two pairs of functions differ in how they read a time without a zone: as UTC for stored
    // stamps, as local time otherwise.
    if (stored) {
        QCOMPARE(Formatting::screenTimestamp(text, pattern), shown);
        QCOMPARE(Formatting::formatTimestamp(text, pattern), printed);
    } else {
        QCOMPARE(Formatting::screenDate(text, pattern), shown);
        QCOMPARE(Formatting::formatDate(text, pattern), printed);
    }
}

// The rules are those of HTML form encoding: letters, digits and * - . _ stay, a blank becomes a
// plus, and other characters become UTF-8 bytes in hex.
void FormattingTest::formEncode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("kept as they are") << QStringLiteral("Az09*-._") << QStringLiteral("Az09*-._");
    QTest::newRow("blank as plus") << QStringLiteral("A & B Traders") << QStringLiteral("A+%26+B+Traders");
    // A plus stands for a blank in the result, so a real plus has to be escaped or it would be
    // read back as a blank.
    QTest::newRow("plus itself encoded") << QStringLiteral("a+b") << QStringLiteral("a%2Bb");
    QTest::newRow("at sign") << QStringLiteral("ab@okaxis") << QStringLiteral("ab%40okaxis");
    // The tilde is escaped here and the asterisk above is not. QUrl::toPercentEncoding() does the
    // opposite by default, so it can't simply take the place of this function.
    QTest::newRow("link separators") << QStringLiteral("=?%/~") << QStringLiteral("%3D%3F%25%2F%7E");
    QTest::newRow("control character, upper-case hex") << QStringLiteral("\n") << QStringLiteral("%0A");
    QTest::newRow("devanagari, one escape per byte") << QStringLiteral("अ") << QStringLiteral("%E0%A4%85");
    QTest::newRow("rupee sign") << QStringLiteral("₹") << QStringLiteral("%E2%82%B9");
    QTest::newRow("empty") << QString() << QString();
}

void FormattingTest::formEncode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Formatting::formEncode(text), expected);
}

// The order of the fields and the encoding are fixed to the character. The ampersand in a name has
// to be escaped, or the payee would end there and a new field begin.
void FormattingTest::upiLink_data()
{
    QTest::addColumn<QString>("upiId");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("payee");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole rupees") << QStringLiteral("ab@okaxis") << 1500.0 << QStringLiteral("A & B Traders")
                                  << QStringLiteral("upi://pay?pa=ab%40okaxis&pn=A+%26+B+Traders&am=1500.00&cu=INR");
    // The amount is a plain number with two decimals, without the commas and the rupee sign of
    // formatCurrency().
    QTest::newRow("no grouping in the amount")
        << QStringLiteral("shop@ybl") << 1234567.891 << QStringLiteral("Shop")
        << QStringLiteral("upi://pay?pa=shop%40ybl&pn=Shop&am=1234567.89&cu=INR");
    // Rounds as formatCurrency() does, so the link asks for the same amount that the bill shows.
    QTest::newRow("half paisa rounds up") << QStringLiteral("shop@ybl") << 2.675 << QStringLiteral("Shop")
                                          << QStringLiteral("upi://pay?pa=shop%40ybl&pn=Shop&am=2.68&cu=INR");
    QTest::newRow("carry into rupees") << QStringLiteral("shop@ybl") << 1234.9951 << QStringLiteral("Shop")
                                       << QStringLiteral("upi://pay?pa=shop%40ybl&pn=Shop&am=1235.00&cu=INR");
    QTest::newRow("devanagari payee") << QStringLiteral("shop@ybl") << 0.5 << QStringLiteral("अ स")
                                      << QStringLiteral(
                                             "upi://pay?pa=shop%40ybl&pn=%E0%A4%85+%E0%A4%B8&am=0.50&cu=INR");
}

void FormattingTest::upiLink()
{
    QFETCH(QString, upiId);
    QFETCH(double, amount);
    QFETCH(QString, payee);
    QFETCH(QString, expected);
    QCOMPARE(Formatting::buildUpiLink(upiId, amount, payee), expected);
}

void FormattingTest::qrCodeReadsBackAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");

    const QString link = Formatting::buildUpiLink(QStringLiteral("ab@okaxis"), 1500, QStringLiteral("A & B Traders"));
    QTest::newRow("modules a whole number of pixels") << link << 29 * 8;
    // The width can't be shared out evenly, so some modules are a pixel wider than others, and the
    // code must still be readable.
    QTest::newRow("modules of uneven width") << link << 250;
    QTest::newRow("long link") << kLongLink << 300;
    // The text has characters outside Latin-1, so it reads back correctly only if writer and
    // reader agree on UTF-8.
    QTest::newRow("unicode text") << QStringLiteral("स्टोनविक ₹1,500.00") << 256;
}

void FormattingTest::qrCodeReadsBackAsText()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    const QImage code = Formatting::qrCode(text, size);
    QVERIFY(!code.isNull());
    // QR codes call for a light border of four modules. The smallest symbol has 21 modules, and a
    // quarter of that is already more than five, so this margin is enough at any size.
    QCOMPARE(decodeQr(withQuietZone(code, code.width() / 4)), text);
}

// A size below the number of modules can't be met without losing some of them, so the second
// column marks the rows where the image comes out larger than asked for.
void FormattingTest::qrCodeShape_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("atLeastModules");

    QTest::newRow("large") << 300 << false;
    QTest::newRow("smaller than the modules") << 5 << true;
    QTest::newRow("zero") << 0 << true;
}

void FormattingTest::qrCodeShape()
{
    QFETCH(int, size);
    QFETCH(bool, atLeastModules);
    const QImage code = Formatting::qrCode(kLongLink, size);
    QVERIFY(!code.isNull());
    QCOMPARE(code.width(), code.height());
    if (atLeastModules) {
        // One pixel a module: the size of the symbol itself, a version number's 17 + 4v.
        QVERIFY(code.width() > size);
        // A version 10 symbol, for example, is 57 modules wide, and 57 - 17 = 40 divides by 4. A
        // width that was padded or scaled unevenly would usually fail this.
        QCOMPARE((code.width() - 17) % 4, 0);
    } else {
        QCOMPARE(code.width(), size);
    }

    // No quiet zone: the finder pattern's dark ring starts at the very corners.
    QCOMPARE(code.pixelColor(0, 0), QColor(Qt::black));
    // Finder patterns sit in three corners only. The bottom right one has none, so its colour
    // depends on the text and is not checked.
    QCOMPARE(code.pixelColor(code.width() - 1, 0), QColor(Qt::black));
    QCOMPARE(code.pixelColor(0, code.height() - 1), QColor(Qt::black));
    bool hasWhite = false;
    for (int y = 0; y < code.height(); ++y) {
        for (int x = 0; x < code.width(); ++x) {
            const QColor colour = code.pixelColor(x, y);
            // Smooth scaling would leave grey pixels at the edges of modules, so only pure black
            // and white are allowed.
            QVERIFY2(colour == QColor(Qt::black) || colour == QColor(Qt::white),
                     qPrintable(QStringLiteral("grey at %1,%2").arg(x).arg(y)));
            hasWhite = hasWhite || colour == QColor(Qt::white);
        }
    }
    // An image filled with black would pass all the checks before this one.
    QVERIFY(hasWhite);
}

void FormattingTest::qrCodeModulesStaySharp()
{
    // A size of 1 is too small, so the image comes back with one pixel for each module and can
    // serve as the pattern for the scaled one.
    const QImage modules = Formatting::qrCode(kLongLink, 1);
    const int scale = 7;
    const QImage scaled = Formatting::qrCode(kLongLink, modules.width() * scale);
    QCOMPARE(scaled.width(), modules.width() * scale);
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            // The integer division maps each block of seven pixels to one module: 0 to 6 belong to
            // module 0, and 7 begins module 1.
            if (scaled.pixel(x, y) != modules.pixel(x / scale, y / scale))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs from its module").arg(x).arg(y)));
        }
    }
}

void FormattingTest::qrCodeOfTooMuchTextIsNull()
{
    // A level-L symbol holds at most 2953 bytes.
    QVERIFY(Formatting::qrCode(QString(3000, QLatin1Char('x')), 300).isNull());
    // Just below the limit a code is still made. The largest symbol has 177 modules and fits into
    // 300 pixels, so the null image above is due to the length of the text and not to the size
    // asked for.
    QVERIFY(!Formatting::qrCode(QString(2900, QLatin1Char('x')), 300).isNull());
}

// The .moc file included below holds the code moc generates for a Q_OBJECT class declared in a
// .cpp file, so it has to come after the class.
STONEWICK_TEST_MAIN(FormattingTest)

#include "tst_Formatting.moc"
