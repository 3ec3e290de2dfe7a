// The returns booked against an invoice. Their lines point at the invoice's lines, so an invoice
// with returns keeps its lines as they are: the editor and the store refuse to rewrite them.
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace SaleReturns {

// The return numbers of the invoice, in the order they were booked; empty when it has none.
// Runs on the shared connection; throws OperationError when the read fails.
QStringList numbersFor(qint64 saleId);

// The message that names the returns, for the editor and for a refused save.
QString linesLockedMessage(const QStringList &returnNumbers);

} // namespace SaleReturns
