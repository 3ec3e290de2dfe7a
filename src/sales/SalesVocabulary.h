// The fixed words stored in invoices and payments, and the customer name shown for a walk-in sale:
// one spelling for the C++ code and the SQL that reads or writes them.
#pragma once

#include <QString>

namespace PaymentStatus {
inline const QString paid = QStringLiteral("PAID");
inline const QString partial = QStringLiteral("PARTIAL");
inline const QString pending = QStringLiteral("PENDING");
} // namespace PaymentStatus

// Not a payment status: a cancelled invoice keeps the status it had, and shows this word instead.
namespace InvoiceState {
inline const QString cancelled = QStringLiteral("CANCELLED");
} // namespace InvoiceState

namespace PaymentMethod {
inline const QString cash = QStringLiteral("CASH");
inline const QString upi = QStringLiteral("UPI");
inline const QString card = QStringLiteral("CARD");
inline const QString cheque = QStringLiteral("CHEQUE");
inline const QString bankTransfer = QStringLiteral("BANK_TRANSFER");
// The customer's own credit used on a bill: recorded as a payment, never counted as money received.
inline const QString advance = QStringLiteral("ADVANCE");
} // namespace PaymentMethod

namespace SalesVocabulary {
inline const QString walkInCustomer = QStringLiteral("Walk-in Customer");

// A fixed word as an SQL string literal, for statements that must carry it in their text: SQLite
// uses a partial index only when the query repeats the index's condition word for word, which a
// bound parameter does not. Never for text that comes from a user.
inline QString sqlLiteral(const QString &word)
{
    return QLatin1Char('\'') + word + QLatin1Char('\'');
}
} // namespace SalesVocabulary
