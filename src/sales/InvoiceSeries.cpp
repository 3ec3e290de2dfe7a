// The invoice number series, its prefix and the summary of documents issued.
#include "sales/InvoiceSeries.h"

#include "app/Localisation.h"
#include "data/Database.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The query doesn't look at cancelled_at, so a cancelled invoice still occupies its number.
bool isTaken(const QString &invoiceNumber)
{
    bool taken = false;
    executeQueryEach(QStringLiteral("SELECT 1 FROM sales WHERE invoice_number = ?"), {invoiceNumber},
                     [&taken](const SqliteStatement &) { taken = true; });
    return taken;
}

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

// Gives an empty text both when the settings row is absent and when its prefix is NULL; invoices
// are then numbered with bare digits.
QString InvoiceSeries::prefix()
{
    QString current;
    executeQueryEach(QStringLiteral("SELECT COALESCE(invoice_prefix, '') FROM app_settings WHERE id = 1"), {},
                     [&current](const SqliteStatement &row) { current = row.text(0); });
    return current;
}

// Returns an empty text when the prefix is acceptable, otherwise the message to show. The checks
// run on the trimmed text, the form setPrefix stores; setPrefix doesn't repeat them, so they
// belong before it.
QString InvoiceSeries::prefixProblem(const QString &prefix)
{
    const QString trimmed = prefix.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.size() > maximumPrefixLength) {
        return t(QStringLiteral("invoicePrefixTooLong"), QStringLiteral("The prefix can be at most %1 characters"))
            .arg(maximumPrefixLength);
    }
    // The hyphen stands last in the brackets, where it is a literal and not a range.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9/-]+$"));
    if (!allowed.match(trimmed).hasMatch()) {
        return t(QStringLiteral("invoicePrefixCharacters"),
                 QStringLiteral("The prefix can hold only letters, digits, \"-\" and \"/\""));
    }
    // "2026" and 1 would read as the plain number 20261.
    if (trimmed.back().isDigit()) {
        return t(QStringLiteral("invoicePrefixEndsWithDigit"),
                 QStringLiteral("The prefix must end with a letter, \"-\" or \"/\", so the number stands apart"));
    }
    return {};
}

void InvoiceSeries::setPrefix(const QString &prefix)
{
    // An UPDATE on a missing row changes nothing and reports no error, so the row is made first;
    // an existing one is left as it is.
    executeNonQuery(QStringLiteral("INSERT OR IGNORE INTO app_settings (id) VALUES (1)"));
    executeNonQuery(QStringLiteral("UPDATE app_settings SET invoice_prefix = ? WHERE id = 1"), {prefix.trimmed()});
}

QString InvoiceSeries::issueNext()
{
    const QString current = prefix();
    // Stays 0 for a prefix without a row, so a new series starts at 1.
    qint64 last = 0;
    executeQueryEach(QStringLiteral("SELECT last_number FROM invoice_series WHERE prefix = ?"), {current},
                     [&last](const SqliteStatement &row) { last = row.integer(0); });
    qint64 next = last + 1;
    // Numbers already in sales are passed over: with 41 stored and 42 taken, 43 is issued.
    while (isTaken(current + QString::number(next)))
        ++next;
    // Stores the number actually issued, so the next call starts after the ones passed over.
    executeNonQuery(QStringLiteral("INSERT INTO invoice_series (prefix, last_number) VALUES (?, ?) "
                                   "ON CONFLICT (prefix) DO UPDATE SET last_number = excluded.last_number"),
                    {current, next});
    return current + QString::number(next);
}

// The first group is lazy, so all the trailing digits go to the number: "A-2026/015" gives
// "A-2026/" and 15. Without trailing digits the whole text is the prefix, with number 0.
QPair<QString, qint64> InvoiceSeries::split(const QString &invoiceNumber)
{
    static const QRegularExpression trailingDigits(QStringLiteral("^(.*?)([0-9]+)$"));
    const QRegularExpressionMatch match = trailingDigits.match(invoiceNumber);
    if (!match.hasMatch())
        return {invoiceNumber, 0};
    // Digits too large for 64 bits fail to convert; the text then counts as having no number.
    bool ok = false;
    const qint64 number = match.captured(2).toLongLong(&ok);
    return ok ? QPair<QString, qint64>{match.captured(1), number} : QPair<QString, qint64>{invoiceNumber, 0};
}

// The series without a prefix gives an optional holding an empty text, so test whether there is a
// value, not whether the text is empty.
std::optional<QString> InvoiceSeries::seriesWhoseLatestIs(const QString &invoiceNumber)
{
    const auto [prefix, number] = split(invoiceNumber);
    // "007" is not the number 7 of the series: the series writes its numbers without padding.
    if (number <= 0 || prefix + QString::number(number) != invoiceNumber)
        return std::nullopt;
    bool latest = false;
    executeQueryEach(QStringLiteral("SELECT 1 FROM invoice_series WHERE prefix = ? AND last_number = ?"),
                     {prefix, number}, [&latest](const SqliteStatement &) { latest = true; });
    return latest ? std::optional<QString>(prefix) : std::nullopt;
}

// Steps back one number without checking sales: from 8 to 7, so issueNext offers 8 again, or
// passes over it if an invoice still has it.
void InvoiceSeries::withdrawLatest(const QString &prefix)
{
    executeNonQuery(QStringLiteral("UPDATE invoice_series SET last_number = last_number - 1 "
                                   "WHERE prefix = ? AND last_number > 0"),
                    {prefix});
}

QSet<QString> InvoiceSeries::latestNumbers()
{
    QSet<QString> numbers;
    executeQueryEach(QStringLiteral("SELECT prefix || last_number FROM invoice_series WHERE last_number > 0"), {},
                     [&numbers](const SqliteStatement &row) { numbers.insert(row.text(0)); });
    return numbers;
}

QList<DocumentSeriesSummary> InvoiceSeries::documentSummary(const QDate &first, const QDate &last)
{
    struct Run
    {
        DocumentSeriesSummary summary;
        qint64 lowest = 0;
        qint64 highest = 0;
    };
    QHash<QString, Run> runs;
    // The end is the day after `last`, exclusive: a stored date with a time sorts after the bare
    // date and would be lost with <=.
    executeQueryEach(QStringLiteral("SELECT invoice_number, cancelled_at IS NOT NULL FROM sales "
                                    "WHERE sale_date >= ? AND sale_date < ?"),
                     {isoDate(first), isoDate(last.addDays(1))}, [&runs](const SqliteStatement &row) {
                         const QString invoiceNumber = row.text(0);
                         const auto [prefix, number] = split(invoiceNumber);
                         Run &run = runs[prefix];
                         DocumentSeriesSummary &summary = run.summary;
                         // Compared as numbers, since as text "10" would come before "9". An
                         // issued count of 0 marks a run just created, so it must be raised only
                         // after both comparisons.
                         if (summary.issued == 0 || number < run.lowest) {
                             run.lowest = number;
                             summary.firstNumber = invoiceNumber;
                         }
                         if (summary.issued == 0 || number > run.highest) {
                             run.highest = number;
                             summary.lastNumber = invoiceNumber;
                         }
                         summary.prefix = prefix;
                         ++summary.issued;
                         // A cancelled invoice counts among the issued ones too.
                         if (row.integer(1) != 0)
                             ++summary.cancelled;
                     });
    QList<DocumentSeriesSummary> summaries;
    for (const Run &run : std::as_const(runs))
        summaries.append(run.summary);
    // QHash has no fixed order; sorting by prefix keeps the summary the same each time.
    std::sort(summaries.begin(), summaries.end(),
              [](const DocumentSeriesSummary &a, const DocumentSeriesSummary &b) { return a.prefix < b.prefix; });
    return summaries;
}
