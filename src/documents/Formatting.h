// How every document and view writes money, dates and amounts in words, and the UPI payment link
// with its QR code.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>

namespace Formatting {

// "₹12,34,567.89": Indian grouping (last three digits, then pairs), two decimals rounded half away
// from zero, "-₹500.00" for negative amounts. Always rupees.
QString formatCurrency(double amount);

// Formats an ISO-8601 date or date-time text (a "T" or a blank between date and time; a zone or
// none, none meaning local time) in local time with one of the patterns "dd MMM yyyy" (default),
// "dd/MM/yyyy", "dd MMMM yyyy", "yyyy-MM-dd", "dd MMM", English month names. An unreadable text
// comes back as it is.
QString formatDate(const QString &isoText, const QString &pattern = QStringLiteral("dd MMM yyyy"));
QString formatDate(const QDate &date, const QString &pattern = QStringLiteral("dd MMM yyyy"));
// The local date of a time stamp as the database writes it (CURRENT_TIMESTAMP: "2026-03-01 19:45:00",
// UTC without a zone), in the same patterns; a text with a zone or without a time is read as
// formatDate reads it.
QString formatTimestamp(const QString &storedText, const QString &pattern = QStringLiteral("dd MMM yyyy"));

// The same, as screens show dates: the month names of the interface's language ("18 ડિસે 2026",
// "18 दिस॰ 2026", "18 Dec 2026") with Western digits. Printed and shared papers keep formatDate, the
// form the shop's bills use in every language.
QString screenDate(const QString &isoText, const QString &pattern = QStringLiteral("dd MMM yyyy"));
QString screenDate(const QDate &date, const QString &pattern = QStringLiteral("dd MMM yyyy"));
QString screenTimestamp(const QString &storedText, const QString &pattern = QStringLiteral("dd MMM yyyy"));
// A moment on this computer's clock as screens show it: "18 Dec 2026, 14:05".
QString screenDateTime(const QDateTime &moment);
// The widest of the screen dates in a pattern when drawn in the font, for a column that must fit
// any date: month names differ in width, and more so in Gujarati and Hindi.
QString widestScreenDate(const QFont &font, const QString &pattern = QStringLiteral("dd MMM yyyy"));

// "One Lakh Fifty Thousand Rupees Only", "Zero Rupees and Fifty Paise Only".
QString amountInWords(double amount);

// "upi://pay?pa=...&pn=...&am=1500.00&cu=INR", each value form-encoded.
QString buildUpiLink(const QString &upiId, double amount, const QString &payeeName);
// The same link followed by the payment's note `tn` and the payee's reference `tr`, each left out
// when empty, percent-encoded.
QString buildUpiLink(const QString &upiId, double amount, const QString &payeeName, const QString &note,
                     const QString &reference);
// The longest reference payment apps take back.
constexpr int upiReferenceLength = 35;
// A text as a UPI reference: ASCII letters and digits, every other run of characters as one "-",
// no "-" at either end, the last 35 characters.
QString upiReference(const QString &text);

// Form encoding of the UPI link: letters, digits and * - . _ kept, a blank as "+", every other
// byte of the UTF-8 text as "%XX" (upper-case hex).
QString formEncode(const QString &text);

// A QR code of the text at error-correction level L, black modules on white, no quiet zone,
// scaled to a square of the given size in pixels (a null image when the text cannot be encoded).
QImage qrCode(const QString &text, int size);

} // namespace Formatting
