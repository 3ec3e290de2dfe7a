// The one series of invoice numbers: the next number, taken inside the transaction that writes the
// sale; the shop's optional prefix; the latest number, the only one a same-day mistake may give
// back; and the summary of the documents issued over a period, as the GST return asks for it.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

// One run of numbers that share a prefix ("" for plain numbers, "walking-" for the old walk-in
// bills), over a period.
struct DocumentSeriesSummary
{
    QString prefix;
    QString firstNumber;
    QString lastNumber;
    int issued = 0; // every invoice of the period, cancelled ones included
    int cancelled = 0;

    int netIssued() const { return issued - cancelled; }
};

namespace InvoiceSeries {

// GST invoice numbers are at most 16 characters of letters, digits, "-" and "/": a prefix leaves
// room for six digits.
inline constexpr int maximumPrefixLength = 10;

// The prefix new invoices take; empty by default.
QString prefix();
// Why a prefix cannot be used, in words for the user; empty when it can.
QString prefixProblem(const QString &prefix);
// Stores the prefix (trimmed). The caller has checked it.
void setPrefix(const QString &prefix);

// Takes the next number of the current prefix's series and returns it in full. Runs inside the
// caller's transaction, so that a sale that fails gives its number back and two sales never take
// one number. A number some older invoice already carries is passed over.
QString issueNext();

// The prefix of the series whose last issued number this is; nothing when the number is not the
// latest of any series.
std::optional<QString> seriesWhoseLatestIs(const QString &invoiceNumber);
// The series goes back by one: its latest invoice was deleted, and the number is issued again.
void withdrawLatest(const QString &prefix);
// The latest number of every series.
QSet<QString> latestNumbers();

// Splits an invoice number into its prefix and its number: "2026-27/14" → "2026-27/", 14. A number
// without trailing digits is a series of its own with number 0.
QPair<QString, qint64> split(const QString &invoiceNumber);

// The invoices dated from `first` to `last` (both included, by the UTC date of the sale, as the
// dashboard counts them), one entry per series in prefix order.
QList<DocumentSeriesSummary> documentSummary(const QDate &first, const QDate &last);

} // namespace InvoiceSeries
