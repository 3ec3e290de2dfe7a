// The invoices register: filters, sort orders, counts and sums in SQL, a page at a time.
#include "sales/InvoiceRegister.h"

#include "app/NaturalOrder.h"
#include "data/Database.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"
#include "sales/SalesList.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace {

// Each order walks its own covering index, whose columns after the key break ties (newest first
// when the key descends) and answer every filter without reading the rows; only the page shown is
// read from the table. The customer order walks the customers in name order (a small table of
// ranks) and each one's invoices by the customer index.
struct SortPlan
{
    QString index;
    QString key;
};

SortPlan sortPlan(const QString &sortKey)
{
    if (sortKey == RegisterSort::invoiceNumber)
        return {QStringLiteral("idx_sales_register_number"), QStringLiteral("s.invoice_number COLLATE NATURAL_ORDER")};
    if (sortKey == RegisterSort::total)
        return {QStringLiteral("idx_sales_register_total"), QStringLiteral("s.total")};
    if (sortKey == RegisterSort::status)
        return {QStringLiteral("idx_sales_register_status"), QStringLiteral("s.payment_status")};
    if (sortKey == RegisterSort::customer)
        return {QString(), QStringLiteral("r.rank")};
    return {QStringLiteral("idx_sales_register_date"), QString()};
}

QString likePattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The first text after every text that begins with `prefix`, for a range that an index answers.
QString prefixEnd(const QString &prefix)
{
    QString end = prefix;
    end[end.size() - 1] = QChar(end.at(end.size() - 1).unicode() + 1);
    return end;
}

} // namespace

void InvoiceRegisterQuery::sortBy(const QString &key)
{
    if (key == sortKey && ascending) {
        ascending = false;
    } else {
        sortKey = key;
        ascending = true;
    }
}

bool InvoiceRegisterQuery::sameFilter(const InvoiceRegisterQuery &other) const
{
    return search == other.search && date == other.date && customerType == other.customerType;
}

InvoiceRegister::InvoiceRegister(QObject *parent) : RecordList<Sale>(parent) {}

void InvoiceRegister::setCustomerLabels(const QString &walkIn, const QString &unknown)
{
    if (walkIn == m_walkInLabel && unknown == m_unknownLabel)
        return;
    m_walkInLabel = walkIn;
    m_unknownLabel = unknown;
    // The names are searched and sorted as shown: what matches and its place may change.
    m_ranked = false;
    m_counted = false;
}

QString InvoiceRegister::customerNameOf(const Sale &sale) const
{
    if (!sale.customerId)
        return m_walkInLabel;
    return m_activeCustomers.contains(*sale.customerId) ? sale.customerName : m_unknownLabel;
}

void InvoiceRegister::readCustomers()
{
    // Deleted customers stay in the table, marked inactive; their invoices show as "Unknown".
    QList<QPair<qint64, QString>> customers;
    QSet<qint64> active;
    QList<qint64> inactive;
    executeQueryEach(QStringLiteral("SELECT id, name, active FROM customers"), {}, [&](const SqliteStatement &row) {
        if (row.integer(2) != 0) {
            customers.append({row.integer(0), row.text(1)});
            active.insert(row.integer(0));
        } else {
            inactive.append(row.integer(0));
        }
    });
    m_customers = std::move(customers);
    m_activeCustomers = std::move(active);
    m_inactiveCustomers = std::move(inactive);
    m_customersRead = true;
    m_ranked = false;
}

void InvoiceRegister::rankCustomers()
{
    // Every customer's place in name order, the walk-in buyer and the deleted customers ("Unknown")
    // among them, as a small table the customer order walks: the names are compared here once, not
    // in SQL for each of the invoices. Customers shown by the same name share a place, so their
    // invoices mix by date as one customer's would.
    QList<qint64> gone; // customers whose row is missing altogether (older files)
    executeQueryEach(QStringLiteral("SELECT DISTINCT customer_id FROM sales WHERE customer_id IS NOT NULL "
                                    "AND customer_id NOT IN (SELECT id FROM customers)"),
                     {}, [&gone](const SqliteStatement &row) { gone.append(row.integer(0)); });
    struct Entry
    {
        QJsonValue key; // the customer id; null for the walk-in buyer
        NaturalOrder::Key name;
    };
    std::vector<Entry> entries;
    entries.reserve(m_customers.size() + m_inactiveCustomers.size() + gone.size() + 1);
    for (const auto &[id, name] : m_customers)
        entries.push_back({id, NaturalOrder::Key(name)});
    entries.push_back({QJsonValue::Null, NaturalOrder::Key(m_walkInLabel)});
    for (const qint64 id : m_inactiveCustomers + gone)
        entries.push_back({id, NaturalOrder::Key(m_unknownLabel)});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.name.compare(b.name) < 0; });
    QJsonArray ranks;
    int rank = 0;
    for (size_t index = 0; index < entries.size(); ++index) {
        if (index > 0 && entries[index - 1].name.compare(entries[index].name) != 0)
            ++rank;
        ranks.append(QJsonArray{entries[index].key, rank});
    }
    executeNonQuery(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS invoice_customer_order "
                                   "(customer_id INTEGER, rank INTEGER NOT NULL)"));
    executeNonQuery(
        QStringLiteral("CREATE INDEX IF NOT EXISTS temp.invoice_customer_order_rank ON invoice_customer_order (rank)"));
    executeNonQuery(QStringLiteral("DELETE FROM temp.invoice_customer_order"));
    executeNonQuery(QStringLiteral("INSERT INTO temp.invoice_customer_order (customer_id, rank) "
                                   "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]') FROM json_each(?)"),
                    {QString::fromUtf8(QJsonDocument(ranks).toJson(QJsonDocument::Compact))});
    m_ranked = true;
}

InvoiceRegister::Filter InvoiceRegister::filter() const
{
    QStringList terms;
    Filter result;
    const QString search = m_query.search.trimmed();
    if (!search.isEmpty()) {
        QList<qint64> matching;
        for (const auto &[id, name] : m_customers) {
            if (name.contains(search, Qt::CaseInsensitive))
                matching.append(id);
        }
        if (m_unknownLabel.contains(search, Qt::CaseInsensitive))
            matching += m_inactiveCustomers;
        QStringList either{QStringLiteral("s.invoice_number LIKE ? ESCAPE '\\'")};
        result.values << likePattern(search);
        if (!matching.isEmpty()) {
            either << QStringLiteral("s.customer_id IN (SELECT value FROM json_each(?))");
            result.values << idListParameter(matching);
        }
        if (m_walkInLabel.contains(search, Qt::CaseInsensitive))
            either << QStringLiteral("s.customer_id IS NULL");
        if (m_unknownLabel.contains(search, Qt::CaseInsensitive))
            either << QStringLiteral("s.customer_id NOT IN (SELECT id FROM customers)");
        terms << QLatin1Char('(') + either.join(QLatin1String(" OR ")) + QLatin1Char(')');
    }
    if (!m_query.date.isEmpty()) {
        terms << QStringLiteral("s.sale_date >= ? AND s.sale_date < ?");
        result.values << m_query.date << prefixEnd(m_query.date);
    }
    if (m_query.customerType == CustomerType::registered)
        terms << QStringLiteral("s.customer_id IS NOT NULL");
    else if (m_query.customerType == CustomerType::walkIn)
        terms << QStringLiteral("s.customer_id IS NULL");
    if (!terms.isEmpty())
        result.where = QStringLiteral("WHERE ") + terms.join(QLatin1String(" AND ")) + QLatin1Char(' ');
    return result;
}

void InvoiceRegister::count()
{
    const Filter condition = filter();
    // A search reads every invoice's number and customer: from the narrowest index that holds them.
    const QString from = m_query.search.trimmed().isEmpty() || !m_query.date.isEmpty()
                             ? QStringLiteral("FROM sales s ")
                             : QStringLiteral("FROM sales s INDEXED BY idx_sales_register_customer ");
    executeQueryEach(QStringLiteral("SELECT COUNT(*), TOTAL(s.total) ") + from + condition.where,
                     condition.values, [this](const SqliteStatement &row) {
                         m_matchCount = int(row.integer(0));
                         m_matchTotal = row.real(1);
                     });
    // Cancelled invoices are listed but sold nothing. They are few, and their own index finds them
    // without reading the others again.
    const QString cancelledOnly =
        QString(condition.where.isEmpty() ? QStringLiteral("WHERE ") : condition.where + QStringLiteral("AND "))
        + QStringLiteral("s.cancelled_at IS NOT NULL");
    executeQueryEach(QStringLiteral("SELECT TOTAL(s.total) FROM sales s INDEXED BY idx_sales_cancelled ")
                         + cancelledOnly,
                     condition.values, [this](const SqliteStatement &row) { m_matchTotal -= row.real(0); });
    m_counted = true;
    if (!filtered())
        m_allCount = m_matchCount;
}

QList<Sale> InvoiceRegister::page(int offset) const
{
    const SortPlan plan = sortPlan(m_query.sortKey);
    const QString direction = m_query.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const Filter condition = filter();
    QString sql = m_query.sortKey == RegisterSort::customer
                      ? QStringLiteral("SELECT s.id FROM temp.invoice_customer_order r CROSS JOIN sales s "
                                       "INDEXED BY idx_sales_register_customer ON s.customer_id IS r.customer_id ")
                      : QStringLiteral("SELECT s.id FROM sales s ");
    // The planner is told which index to walk only when a search is typed: left to itself it walks
    // an index that needs the row for every entry, which for a rare match reads the whole table.
    // A date alone is answered best by the date range, which it finds by itself.
    if (!plan.index.isEmpty() && !m_query.search.trimmed().isEmpty() && m_query.date.isEmpty())
        sql += QStringLiteral("INDEXED BY ") + plan.index + QLatin1Char(' ');
    QStringList order;
    if (!plan.key.isEmpty())
        order << plan.key + direction;
    order << QStringLiteral("s.sale_date") + direction << QStringLiteral("s.id") + direction;
    sql += condition.where + QStringLiteral("ORDER BY ") + order.join(QLatin1String(", "))
           + QStringLiteral(" LIMIT ? OFFSET ?");
    QVariantList values = condition.values;
    values << pageSize << offset;

    QList<qint64> ids;
    executeQueryEach(sql, values, [&ids](const SqliteStatement &row) { ids.append(row.integer(0)); });
    if (ids.isEmpty())
        return {};
    QHash<qint64, Sale> byId;
    executeQueryEach(SalesList::selectSql() + QStringLiteral("WHERE s.id IN (SELECT value FROM json_each(?))"),
                     {idListParameter(ids)}, [&byId](const SqliteStatement &row) {
                         Sale sale = SalesList::readSale(row);
                         byId.insert(sale.id, sale);
                     });
    QList<Sale> sales;
    sales.reserve(ids.size());
    for (const qint64 id : ids) {
        if (const auto found = byId.constFind(id); found != byId.cend())
            sales.append(*found);
    }
    return sales;
}

void InvoiceRegister::setQuery(const InvoiceRegisterQuery &query)
{
    const bool firstListing = !m_customersRead;
    const bool recount = firstListing || !m_counted || !m_query.sameFilter(query);
    m_query = query;
    if (firstListing)
        readCustomers();
    list(recount, firstListing);
}

void InvoiceRegister::reload()
{
    readCustomers();
    list(true, true);
}

bool InvoiceRegister::filtered() const
{
    return !m_query.search.trimmed().isEmpty() || !m_query.date.isEmpty() || m_query.customerType != CustomerType::all;
}

void InvoiceRegister::list(bool recount, bool countEverything)
{
    if (m_query.sortKey == RegisterSort::customer && !m_ranked)
        rankCustomers();
    if (recount)
        count();
    // Without a filter the matches are all the invoices, counted already.
    if (countEverything && filtered()) {
        executeQueryEach(QStringLiteral("SELECT COUNT(*) FROM sales"), {},
                         [this](const SqliteStatement &row) { m_allCount = int(row.integer(0)); });
    }
    QList<Sale> first = page(0);
    m_exhausted = first.size() < pageSize;
    setRecords(std::move(first));
}

bool InvoiceRegister::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_exhausted;
}

void InvoiceRegister::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_exhausted)
        return;
    try {
        const QList<Sale> next = page(int(records().size()));
        m_exhausted = next.size() < pageSize;
        appendRecords(next);
    } catch (const OperationError &error) {
        qCWarning(lcStores) << "Reading more invoices failed:" << error.message();
        m_exhausted = true;
    }
}
