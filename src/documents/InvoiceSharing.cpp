// What leaves the shop with an invoice: PDF file names, the WhatsApp message and its link.
#include "documents/InvoiceSharing.h"

#include "app/Localisation.h"
#include "documents/Formatting.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>

namespace InvoiceSharing {

QString customerFilePart(const QString &customerName)
{
    if (customerName.trimmed().isEmpty())
        return QStringLiteral("walking");
    // Letters and digits of every script the shop's customers write in, with the vowel signs and
    // joiners that belong to them; the rest (punctuation, symbols) goes, and blanks become one "_".
    QString kept;
    bool gap = false;
    for (const char32_t code : customerName.toUcs4()) {
        const bool joiner = code == 0x200C || code == 0x200D;
        if (QChar::isLetterOrNumber(code) || QChar::isMark(code) || (joiner && !kept.isEmpty())) {
            if (gap && !kept.isEmpty())
                kept.append(QLatin1Char('_'));
            gap = false;
            kept.append(QString::fromUcs4(&code, 1));
        } else if (QChar::isSpace(code)) {
            gap = true;
        }
    }
    // A mark cannot open a name on its own, and a name made only of symbols still names a customer.
    while (!kept.isEmpty() && QChar::isMark(kept.front().unicode()))
        kept.remove(0, 1);
    if (kept.isEmpty())
        return QStringLiteral("customer");
    if (kept.size() > customerPartLength) {
        // Cut between whole letters, so no vowel sign is left without its consonant.
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, kept);
        letters.setPosition(customerPartLength);
        if (!letters.isAtBoundary())
            letters.toPreviousBoundary();
        kept.truncate(std::max<qsizetype>(1, letters.position()));
        while (kept.endsWith(QLatin1Char('_')))
            kept.chop(1);
    }
    return kept;
}

QString safeFileName(const QString &name)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([<>:"/\\|?*\x00-\x1F])"));
    QString safe = name;
    safe.replace(forbidden, QStringLiteral("_"));
    // Windows drops trailing dots and blanks; "." and ".." are the folder itself or its parent; a
    // name opening with "-" reads as an option to many tools, one opening with a blank is easily lost.
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    while (safe.startsWith(QLatin1Char('.')) || safe.startsWith(QLatin1Char('-')) || safe.startsWith(QLatin1Char(' ')))
        safe.remove(0, 1);
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(safe).hasMatch())
        safe.prepend(QLatin1Char('_'));
    return safe.isEmpty() ? QStringLiteral("invoice") : safe;
}

QString billFileName(const QString &customerName, const QString &invoiceNumber)
{
    return safeFileName(customerFilePart(customerName) + QLatin1Char('-') + invoiceNumber + QStringLiteral(".pdf"));
}

QString shareFileName(const QString &invoiceNumber)
{
    return safeFileName(QStringLiteral("Invoice_") + invoiceNumber + QStringLiteral(".pdf"));
}

QString chatPhone(const QString &phone)
{
    QString digits;
    for (const QChar character : phone) {
        if (character.isDigit() && character.unicode() < 128)
            digits.append(character);
    }
    if (digits.isEmpty())
        return QString();
    if (phone.trimmed().startsWith(QLatin1Char('+')))
        return digits;
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() == 10)
        return QStringLiteral("91") + digits;
    return digits;
}

QString whatsAppMessage(const MessageParts &parts)
{
    const QString customer =
        parts.customerName.isEmpty() ? t(QStringLiteral("customer"), QStringLiteral("Customer")) : parts.customerName;
    const QString company =
        parts.companyName.isEmpty() ? t(QStringLiteral("ourStore"), QStringLiteral("Our Store")) : parts.companyName;
    const QStringList lines{
        customer + QStringLiteral(", "),
        QString(),
        t(QStringLiteral("shareFindInvoice"), QStringLiteral("Please find your invoice details:")) + QLatin1Char(' '),
        QString(),
        QStringLiteral("%1: %2 ").arg(t(QStringLiteral("invoiceNo"), QStringLiteral("Invoice No")),
                                      parts.invoiceNumber),
        QStringLiteral("%1: %2 ").arg(t(QStringLiteral("date"), QStringLiteral("Date")),
                                      Formatting::formatDate(parts.saleDate)),
        QStringLiteral("%1: %2 ").arg(t(QStringLiteral("totalAmount"), QStringLiteral("Total Amount")),
                                      Formatting::formatCurrency(parts.total)),
        QStringLiteral("%1: %2 ").arg(t(QStringLiteral("paid"), QStringLiteral("Paid")),
                                      Formatting::formatCurrency(parts.paid)),
        QStringLiteral("%1: %2 ").arg(t(QStringLiteral("balance"), QStringLiteral("Balance")),
                                      Formatting::formatCurrency(parts.balance)),
        QString(),
        t(QStringLiteral("sharePdfDownloaded"),
          QStringLiteral("PDF invoice has been downloaded. Please attach it to share.")),
        QString(),
        t(QStringLiteral("thankYou"), QStringLiteral("Thank you for your business!")),
        QStringLiteral("- %1 ").arg(company),
    };
    return lines.join(QLatin1Char('\n'));
}

QString encodeUriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

QString chatLink(const QString &phone, const QString &message)
{
    return chatBaseUrl + chatPhone(phone) + QStringLiteral("?text=") + encodeUriComponent(message);
}

} // namespace InvoiceSharing
