// Whether a shop's books add up, counted with a few queries over the whole database.
#include "ShopBooks.h"

#include "app/Money.h"
#include "data/Database.h"

namespace {

// Audits the books by running five counting queries, each returning a single number that says how
// many rows break one rule. checkShopBooks() fills a ShopBooks with those counts, and summary()
// turns them into a sentence. Sums are compared within a tolerance because amounts are floating
// point and pick up small errors. The helper here keeps the first column of the last row, or 0
// when no row comes back.
qint64 count(const QString &sql, const QVariantList &params = {})
{
    qint64 result = 0;
    executeQueryEach(sql, params, [&result](const SqliteStatement &row) { result = row.integer(0); });
    return result;
}

} // namespace

QString ShopBooks::summary() const
{
    // Each arg() call replaces the lowest-numbered marker left, so the calls have to stay in the
    // order of the sentence.
    return QStringLiteral("%1 stock rows differ from their history, %2 stock rows below zero, %3 invoices differ "
                          "from their lines or payments, %4 customer balances differ from their bills and payments, "
                          "%5 customers owe less than their unpaid bills")
        .arg(stockMismatches)
        .arg(negativeStock)
        .arg(invoiceMismatches)
        .arg(balanceMismatches)
        .arg(unpaidMismatches);
}

ShopBooks checkShopBooks(const QHash<qint64, double> &openingBalances)
{
    const double tolerance = Money::settledTolerance;
    ShopBooks books;
    // Current stock and negated history are added per product and godown: stock 30 with movements
    // +50 and -20 gives 30 - 50 + 20 = 0. A group whose `rows` is 0 has history but no stock row,
    // and counts even when its sum is zero.
    books.stockMismatches = count(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT product_id, godown_id, SUM(quantity) AS q, SUM(in_stock) AS rows FROM "
        "(SELECT product_id, godown_id, quantity, 1 AS in_stock FROM stock UNION ALL "
        "SELECT product_id, godown_id, -quantity, 0 FROM stock_transactions) "
        "GROUP BY product_id, godown_id HAVING abs(q) > 1e-6 OR rows = 0)"));
    books.negativeStock = count(QStringLiteral("SELECT COUNT(*) FROM stock WHERE quantity < 0"));
    // Walk-in sales have no payment rows: what the counter took is only on the invoice; nor have
    // cancelled ones, whose payments went as a deletion's do.
    books.invoiceMismatches = count(
        QStringLiteral(
            "SELECT COUNT(*) FROM sales s "
            "LEFT JOIN (SELECT sale_id, SUM(total) AS lines FROM sale_items GROUP BY sale_id) i ON i.sale_id = s.id "
            "LEFT JOIN (SELECT sale_id, SUM(amount) AS received FROM payments WHERE sale_id IS NOT NULL "
            "GROUP BY sale_id) p ON p.sale_id = s.id "
            "WHERE abs(s.subtotal - COALESCE(i.lines, 0)) > ?1 OR abs(s.subtotal - s.discount + s.tax - s.total) > ?1 "
            "OR abs(s.total - s.paid - s.balance) > ?1 "
            "OR s.payment_status != CASE WHEN s.balance < ?1 THEN 'PAID' WHEN s.paid < ?1 THEN 'PENDING' ELSE 'PARTIAL' END "
            "OR (s.customer_id IS NOT NULL AND s.cancelled_at IS NULL AND abs(s.paid - COALESCE(p.received, 0)) > ?1)"),
        {tolerance});

    // Openings are few: they travel as one JSON object of id → amount.
    QStringList openings;
    // Seventeen significant digits bring a double back unchanged from the JSON text.
    for (auto it = openingBalances.begin(); it != openingBalances.end(); ++it)
        openings.append(QStringLiteral("\"%1\":%2").arg(it.key()).arg(it.value(), 0, 'g', 17));
    const QString openingJson = QLatin1Char('{') + openings.join(QLatin1Char(',')) + QLatin1Char('}');
    // A customer missing from the JSON yields NULL, taken as 0. Opening 500, billed 2000 and
    // received 1500 must leave a balance of 1000.
    books.balanceMismatches = count(
        QStringLiteral(
            "SELECT COUNT(*) FROM customers c "
            "LEFT JOIN (SELECT customer_id, SUM(total) AS billed FROM sales WHERE customer_id IS NOT NULL "
            "AND cancelled_at IS NULL GROUP BY customer_id) b ON b.customer_id = c.id "
            "LEFT JOIN (SELECT customer_id, SUM(amount) AS received FROM payments "
            "WHERE customer_id IS NOT NULL AND payment_method != 'ADVANCE' GROUP BY customer_id) p ON p.customer_id = c.id "
            "WHERE abs(COALESCE(c.balance, 0) - (COALESCE(json_extract(?2, '$.\"' || c.id || '\"'), 0) "
            "+ COALESCE(b.billed, 0) - COALESCE(p.received, 0))) > ?1"),
        {tolerance, openingJson});
    // A credit balance is raised to 0 before comparing, so a customer 200 in credit with 300
    // unpaid counts as a mismatch.
    books.unpaidMismatches = count(
        QStringLiteral("SELECT COUNT(*) FROM customers c JOIN (SELECT customer_id, SUM(balance) AS unpaid FROM sales "
                       "WHERE customer_id IS NOT NULL AND payment_status != 'PAID' AND cancelled_at IS NULL "
                       "GROUP BY customer_id) u "
                       "ON u.customer_id = c.id WHERE u.unpaid > max(COALESCE(c.balance, 0), 0) + ?1"),
        {tolerance});
    return books;
}
