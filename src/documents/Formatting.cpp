// Money, date and amount-in-words texts, the UPI payment link and its QR code.
#include "documents/Formatting.h"

#include "app/Localisation.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>

#include <qrencode.h>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace Formatting {

namespace {

// An amount rounded to whole paise, kept as decimal digits so that neither grouping nor the words
// of very large amounts run into integer limits.
struct RoundedAmount
{
    bool negative = false;    // never set when the amount rounds to zero
    std::string rupees = "0"; // no leading zeros
    int paise = 0;
};

std::string withoutLeadingZeros(const std::string &digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// Rounds half away from zero on the decimal value the amount stands for, not on its binary
// approximation: 1.005 is stored as 1.00499999..., and a bill computed as 0.145 × 3 comes out as
// 0.43499999999999994, yet both mean a half paisa. The amount is first written correctly rounded
// to 15 significant digits — every decimal of up to 15 digits survives the trip through a double
// unchanged, and the noise of binary arithmetic sits in the 16th and 17th digits — and that decimal
// is then rounded to paise. Below 10^13 rupees this keeps every paisa; above, a double cannot hold
// paise anyway.
RoundedAmount roundToPaise(double amount)
{
    RoundedAmount result;
    if (!std::isfinite(amount) || amount == 0)
        return result;

    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(amount),
                                       std::chars_format::scientific, 14);
    const std::string text(buffer.data(), written.ptr);
    // "d.ddddddddddddddde±XX"
    const auto exponentAt = text.find('e');
    std::string mantissa = text.substr(0, 1) + text.substr(2, exponentAt - 2);
    const int exponent = std::stoi(text.substr(exponentAt + 1));

    // The decimal point falls after (exponent + 1) mantissa digits.
    const int pointAt = exponent + 1;
    std::string whole;
    std::string fraction;
    if (pointAt <= 0) {
        if (pointAt < -2) // below a thousandth: rounds to zero
            return result;
        whole = "0";
        fraction = std::string(static_cast<size_t>(-pointAt), '0') + mantissa;
    } else if (pointAt >= static_cast<int>(mantissa.size())) {
        whole = mantissa + std::string(static_cast<size_t>(pointAt) - mantissa.size(), '0');
    } else {
        whole = mantissa.substr(0, static_cast<size_t>(pointAt));
        fraction = mantissa.substr(static_cast<size_t>(pointAt));
    }
    fraction.resize(std::max<size_t>(fraction.size(), 3), '0');

    int paise = (fraction[0] - '0') * 10 + (fraction[1] - '0');
    if (fraction[2] >= '5')
        ++paise;
    if (paise == 100) {
        paise = 0;
        int i = static_cast<int>(whole.size()) - 1;
        for (; i >= 0 && whole[static_cast<size_t>(i)] == '9'; --i)
            whole[static_cast<size_t>(i)] = '0';
        if (i < 0)
            whole.insert(whole.begin(), '1');
        else
            ++whole[static_cast<size_t>(i)];
    }

    result.rupees = withoutLeadingZeros(whole);
    result.paise = paise;
    result.negative = amount < 0 && (result.rupees != "0" || paise != 0);
    return result;
}

QString paiseText(int paise)
{
    return QStringLiteral("%1").arg(paise, 2, 10, QLatin1Char('0'));
}

QString plainAmount(const RoundedAmount &amount)
{
    return (amount.negative ? QStringLiteral("-") : QString()) + QString::fromStdString(amount.rupees)
           + QLatin1Char('.') + paiseText(amount.paise);
}

// Last three digits, then pairs: 1,23,45,67,89,012.
QString indianGrouping(const std::string &digits)
{
    const QString all = QString::fromStdString(digits);
    if (all.size() <= 3)
        return all;
    QString grouped = all.right(3);
    qsizetype end = all.size() - 3;
    while (end > 0) {
        const qsizetype start = std::max<qsizetype>(0, end - 2);
        grouped.prepend(all.mid(start, end - start) + QLatin1Char(','));
        end = start;
    }
    return grouped;
}

const std::array<const char *, 20> kUnits = {
    "",    "One",    "Two",    "Three",    "Four",     "Five",    "Six",     "Seven",     "Eight",    "Nine",
    "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const std::array<const char *, 10> kTens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                            "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

QString numberWords(const std::string &digits);

// words(head) + unit, then the words of the last tailLength digits when they are not all zero.
QString splitWords(const std::string &digits, size_t tailLength, const char *unit)
{
    const std::string head = digits.substr(0, digits.size() - tailLength);
    const std::string tail = withoutLeadingZeros(digits.substr(digits.size() - tailLength));
    QString words = numberWords(head) + QLatin1Char(' ') + QLatin1String(unit);
    if (tail != "0")
        words += QLatin1Char(' ') + numberWords(tail);
    return words;
}

// Every divisor of the Indian scale is a power of ten, so the number is cut on its digits; this
// reads any size, with the crores repeating ("One Hundred Crore", "One Crore Crore").
QString numberWords(const std::string &digits)
{
    const size_t length = digits.size();
    if (length <= 2) {
        const int n = std::stoi(digits);
        if (n < 20)
            return QLatin1String(kUnits[static_cast<size_t>(n)]);
        QString words = QLatin1String(kTens[static_cast<size_t>(n / 10)]);
        if (n % 10 != 0)
            words += QLatin1Char(' ') + QLatin1String(kUnits[static_cast<size_t>(n % 10)]);
        return words;
    }
    if (length == 3)
        return splitWords(digits, 2, "Hundred");
    if (length <= 5)
        return splitWords(digits, 3, "Thousand");
    if (length <= 7)
        return splitWords(digits, 5, "Lakh");
    return splitWords(digits, 7, "Crore");
}

bool keptAsIs(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '*'
           || byte == '-' || byte == '.' || byte == '_';
}

// Letters, digits and * - . _ as they are, every other byte of the UTF-8 text as "%XX"; a blank as
// "+" in form encoding.
QString urlEncoded(const QString &text, bool blankAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    QString encoded;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            encoded += QLatin1Char(static_cast<char>(byte));
        } else if (byte == ' ' && blankAsPlus) {
            encoded += QLatin1Char('+');
        } else {
            encoded += QLatin1Char('%');
            encoded += QLatin1Char(hex[byte >> 4]);
            encoded += QLatin1Char(hex[byte & 0x0F]);
        }
    }
    return encoded;
}

} // namespace

QString formatCurrency(double amount)
{
    const RoundedAmount rounded = roundToPaise(amount);
    return (rounded.negative ? QStringLiteral("-") : QString()) + QStringLiteral("\u20B9")
           + indianGrouping(rounded.rupees) + QLatin1Char('.') + paiseText(rounded.paise);
}

namespace {

// The local date an ISO-8601 date or date-time text names; none when it is not one.
std::optional<QDate> localDateOf(const QString &isoText)
{
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch match = iso.match(isoText.trimmed());
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (!match.hasCaptured(4))
        return date;

    // Fractions of a second cannot move the date, so only their presence is checked.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!time.isValid())
        return std::nullopt;

    const QString zone = match.captured(8);
    QDateTime moment;
    if (zone.isEmpty()) {
        moment = QDateTime(date, time, Qt::LocalTime);
    } else if (zone == QLatin1String("Z")) {
        moment = QDateTime(date, time, Qt::UTC);
    } else {
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
        moment = QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
    }
    if (!moment.isValid())
        return std::nullopt;
    return moment.toLocalTime().date();
}

// The database writes CURRENT_TIMESTAMP in UTC without a zone; it is given its zone here.
QString withStoredZone(const QString &storedText)
{
    static const QRegularExpression withoutZone(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(?::\d{2}(?:[.,]\d+)?)?$)"));
    const QString text = storedText.trimmed();
    return withoutZone.match(text).hasMatch() ? text + QLatin1Char('Z') : text;
}

} // namespace

QString formatDate(const QDate &date, const QString &pattern)
{
    // The C locale: month names stay English whatever language the desktop runs in.
    return QLocale::c().toString(date, pattern);
}

QString formatDate(const QString &isoText, const QString &pattern)
{
    const std::optional<QDate> date = localDateOf(isoText);
    return date ? formatDate(*date, pattern) : isoText;
}

QString formatTimestamp(const QString &storedText, const QString &pattern)
{
    return formatDate(withStoredZone(storedText), pattern);
}

QString screenDate(const QDate &date, const QString &pattern)
{
    // English keeps the C locale's three-letter months ("Sep", where en_IN writes "Sept"); Gujarati
    // and Hindi are written as in India, whose digits are the Western ones too.
    const QString language = Localisation::instance().language();
    if (language == QLatin1String("gu"))
        return QLocale(QLocale::Gujarati, QLocale::India).toString(date, pattern);
    if (language == QLatin1String("hi"))
        return QLocale(QLocale::Hindi, QLocale::India).toString(date, pattern);
    return formatDate(date, pattern);
}

QString screenDate(const QString &isoText, const QString &pattern)
{
    const std::optional<QDate> date = localDateOf(isoText);
    return date ? screenDate(*date, pattern) : isoText;
}

QString screenTimestamp(const QString &storedText, const QString &pattern)
{
    return screenDate(withStoredZone(storedText), pattern);
}

QString screenDateTime(const QDateTime &moment)
{
    return screenDate(moment.date()) + QStringLiteral(", ") + moment.time().toString(QStringLiteral("HH:mm"));
}

QString widestScreenDate(const QFont &font, const QString &pattern)
{
    const QFontMetrics metrics(font);
    QString widest;
    for (int month = 1; month <= 12; ++month) {
        const QString shown = screenDate(QDate(2026, month, 28), pattern);
        if (metrics.horizontalAdvance(shown) > metrics.horizontalAdvance(widest))
            widest = shown;
    }
    return widest;
}

QString amountInWords(double amount)
{
    const RoundedAmount rounded = roundToPaise(amount);
    QString words = rounded.rupees == "0" ? QStringLiteral("Zero") : numberWords(rounded.rupees);
    words += QStringLiteral(" Rupees");
    if (rounded.paise > 0)
        words += QStringLiteral(" and ") + numberWords(std::to_string(rounded.paise)) + QStringLiteral(" Paise");
    words += QStringLiteral(" Only");
    return rounded.negative ? QStringLiteral("Minus ") + words : words;
}

QString formEncode(const QString &text)
{
    return urlEncoded(text, true);
}

QString buildUpiLink(const QString &upiId, double amount, const QString &payeeName)
{
    return QStringLiteral("upi://pay?pa=") + formEncode(upiId) + QStringLiteral("&pn=") + formEncode(payeeName)
           + QStringLiteral("&am=") + plainAmount(roundToPaise(amount)) + QStringLiteral("&cu=INR");
}

QString buildUpiLink(const QString &upiId, double amount, const QString &payeeName, const QString &note,
                     const QString &reference)
{
    // Payment apps show a note's "+" as it stands, so its blanks are written as %20.
    QString link = buildUpiLink(upiId, amount, payeeName);
    if (!note.isEmpty())
        link += QStringLiteral("&tn=") + urlEncoded(note, false);
    if (!reference.isEmpty())
        link += QStringLiteral("&tr=") + urlEncoded(reference, false);
    return link;
}

QString upiReference(const QString &text)
{
    QString reference;
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        const bool kept =
            (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9');
        if (kept)
            reference.append(character);
        else if (!reference.isEmpty() && !reference.endsWith(QLatin1Char('-')))
            reference.append(QLatin1Char('-'));
    }
    while (reference.endsWith(QLatin1Char('-')))
        reference.chop(1);
    // The end of an invoice number tells bills of one series apart; the prefix they share does not.
    reference = reference.right(upiReferenceLength);
    while (reference.startsWith(QLatin1Char('-')))
        reference.remove(0, 1);
    return reference;
}

QImage qrCode(const QString &text, int size)
{
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code)
        return {};

    const int modules = code->width;
    const int side = std::max(size, modules);
    QImage image(side, side, QImage::Format_Grayscale8);
    // Each pixel takes the module under its position, so module edges stay sharp at any size.
    for (int y = 0; y < side; ++y) {
        uchar *line = image.scanLine(y);
        const int row = y * modules / side;
        for (int x = 0; x < side; ++x) {
            const int column = x * modules / side;
            const bool dark = code->data[row * modules + column] & 0x01;
            line[x] = dark ? 0 : 255;
        }
    }
    QRcode_free(code);
    return image;
}

} // namespace Formatting
