// The invoices for the views, newest sale date first, read a page at a time.
#include "sales/SalesList.h"

#include "data/ColumnReader.h"
#include "data/Database.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

SalesList::SalesList(QObject *parent) : RecordList<Sale>(parent) {}

// The column order is a contract with readSale, which reads by position: a column added, removed
// or moved here must change there too. The text ends in a space after the join, so callers append
// their WHERE or ORDER BY directly. The left join keeps walk-in sales, whose customer name is then
// null.
QString SalesList::selectSql()
{
    return QStringLiteral(
        "SELECT s.id, s.invoice_number, s.customer_id, s.sale_date, s.reminder_date, s.subtotal, "
        "s.discount, s.tax, s.total, s.paid, s.balance, s.payment_status, s.notes, s.created_at, "
        "s.updated_at, s.reference, c.name, s.cancelled_at, s.cancel_reason, s.gst_rate, s.round_off "
        "FROM sales s LEFT JOIN customers c ON c.id = s.customer_id ");
}

Sale SalesList::readSale(const SqliteStatement &row)
{
    ColumnReader reader(row);
    Sale sale;
    sale.id = reader.integer();
    sale.invoiceNumber = reader.text();
    sale.customerId = reader.optionalInteger();
    sale.saleDate = reader.text();
    sale.reminderDate = reader.text();
    sale.subtotal = reader.real();
    sale.discount = reader.real();
    sale.tax = reader.real();
    sale.total = reader.real();
    sale.paid = reader.real();
    sale.balance = reader.real();
    sale.paymentStatus = reader.text();
    sale.notes = reader.text();
    sale.createdAt = reader.text();
    sale.updatedAt = reader.text();
    sale.reference = reader.text();
    sale.customerName = reader.text();
    sale.cancelledAt = reader.text();
    sale.cancelReason = reader.text();
    sale.gstRate = reader.optionalReal();
    sale.roundOff = reader.optionalReal();
    return sale;
}

QList<Sale> SalesList::page(const Sale *after) const
{
    QList<Sale> sales;
    sales.reserve(pageSize);
    // Keyset paging: the next page starts below the last row shown, however deep the list is read.
    const QString where = after ? QStringLiteral("WHERE (s.sale_date, s.id) < (?, ?) ") : QString();
    // Values bind in the order of the placeholders: the last row's date and id when there is one,
    // then the page size.
    QVariantList values;
    if (after)
        values << after->saleDate << after->id;
    values << pageSize;
    executeQueryEach(selectSql() + where + QStringLiteral("ORDER BY s.sale_date DESC, s.id DESC LIMIT ?"), values,
                     [&sales](const SqliteStatement &row) { sales.append(readSale(row)); });
    return sales;
}

void SalesList::reload()
{
    QList<Sale> first = page(nullptr);
    // A page shorter than 100 rows proves the end. A list of exactly 100 invoices is not yet known
    // to be finished, so one more fetch runs and finds nothing.
    m_exhausted = first.size() < pageSize;
    setRecords(std::move(first));
}

bool SalesList::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_exhausted;
}

void SalesList::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_exhausted || records().isEmpty())
        return;
    try {
        const QList<Sale> next = page(&records().last());
        m_exhausted = next.size() < pageSize;
        appendRecords(next);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading more invoices failed:" << error.message();
        // Ends the paging after a failed read, so that a view does not keep asking for the same
        // page; reload sets the flag afresh.
        m_exhausted = true;
    }
}
