// What leaves the shop with an invoice: PDF file names, the WhatsApp message and its link.
#include "documents/InvoiceSharing.h"

#include "app/Localisation.h"
#include "documents/Formatting.h"

#include <QRegularExpression>
#include <QUrl>

namespace InvoiceSharing {

QString customerFilePart(const QString &customerName)
{
    QString kept;
    for (const QChar character : customerName) {
        const char16_t code = character.unicode();
        const bool asciiLetterOrDigit =
            (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9');
        const bool devanagari = code >= 0x0900 && code <= 0x097F;
        if (asciiLetterOrDigit || devanagari || character.isSpace())
            kept.append(character);
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    kept = kept.trimmed().replace(blanks, QStringLiteral("_"));
    if (customerName.trimmed().isEmpty())
        return QStringLiteral("walking");
    return kept;
}

QString safeFileName(const QString &name)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([<>:"/\\|?*\x00-\x1F])"));
    QString safe = name;
    safe.replace(forbidden, QStringLiteral("_"));
    // Windows drops trailing dots and blanks; "." and ".." are the folder itself or its parent.
    while (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' ')))
        safe.chop(1);
    while (safe.startsWith(QLatin1Char('.')))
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
