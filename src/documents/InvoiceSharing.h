// What leaves the shop with an invoice: the names of its PDF files, and the WhatsApp message and
// click-to-chat link that go with it.
#pragma once

#include "sales/InvoiceRecords.h"

#include <QString>

namespace InvoiceSharing {

inline const QString chatBaseUrl = QStringLiteral("https://wa.me/");

// The longest customer part of a bill's file name, in UTF-16 units: the name with the invoice number
// and the download folder stays far inside what Windows allows for a path.
constexpr qsizetype customerPartLength = 60;

// The customer's name reduced to its letters and digits of any script (with their vowel signs) and
// single underscores for blanks, at most 60 units cut between letters; "walking" for a walk-in sale
// or a nameless customer, "customer" for a name without a letter or digit.
QString customerFilePart(const QString &customerName);
// "{customer part}-{invoice number}.pdf", safe as a file name in the download folder on every
// system the shop uses.
QString billFileName(const QString &customerName, const QString &invoiceNumber);
// "Invoice_{invoice number}.pdf".
QString shareFileName(const QString &invoiceNumber);
// Any text made safe as one file name: no separators, no "..", no characters Windows refuses,
// no trailing dots or blanks, no leading dot, "-" or blank, no reserved device names.
QString safeFileName(const QString &name);

// The phone as WhatsApp wants it: digits with the country code. A ten-digit number gets 91 in
// front, also when it starts with 91; a twelve-digit number starting with 91 is kept; a number
// written with "+" keeps its own code; a leading trunk 0 before ten digits is dropped.
QString chatPhone(const QString &phone);

struct MessageParts
{
    QString customerName; // empty: "Customer"
    QString invoiceNumber;
    QString saleDate; // as stored
    double total = 0;
    double paid = 0;
    double balance = 0;
    QString companyName; // empty: "Our Store"
};
QString whatsAppMessage(const MessageParts &parts);
// The click-to-chat link: the phone as the path, the message as the `text` query value.
QString chatLink(const QString &phone, const QString &message);
// Percent-encoding of a URI component: letters, digits and - _ . ! ~ * ' ( ) kept.
QString encodeUriComponent(const QString &text);

} // namespace InvoiceSharing
