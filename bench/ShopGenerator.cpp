// Fills a database with a large, plausible shop: years of products, stock movements and sales.
#include "ShopGenerator.h"

#include "data/Database.h"
#include "data/TransactionGuard.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimeZone>

ShopGenerator::ShopGenerator(ShopSize size, quint32 seed)
    : m_size(size), m_seed(seed)
{
}

void ShopGenerator::generate()
{
    QRandomGenerator random(m_seed);
    SqliteConnection &connection = databaseConnection();
    TransactionGuard transaction(connection);

    for (int company = 1; company <= m_size.companies; ++company)
        connection.execute(QStringLiteral("INSERT INTO companies (name) VALUES (?)"),
                           {QStringLiteral("Company %1").arg(company)});
    for (int godown = 1; godown <= m_size.godowns; ++godown)
        connection.execute(QStringLiteral("INSERT INTO godowns (name, location) VALUES (?, ?)"),
                           {QStringLiteral("Godown %1").arg(godown), QStringLiteral("Area %1").arg(godown)});

    static const char *const sizes[] = {"600x600", "800x800", "600x1200", "300x450", "1200x1200", "96x48"};
    for (int product = 1; product <= m_size.products; ++product) {
        const qint64 productId =
            connection
                .execute(QStringLiteral("INSERT INTO products (design_no, size, quantity_per_box, company_id, "
                                        "category_id, price) VALUES (?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("D-%1").arg(product, 6, 10, QLatin1Char('0')),
                          QLatin1String(sizes[random.bounded(6)]), 1 + random.bounded(8),
                          1 + random.bounded(m_size.companies), 1 + random.bounded(4),
                          double(random.bounded(20000, 250000)) / 100.0})
                .lastInsertId;
        QList<double> perGodown(m_size.godowns, 0.0);
        for (int movement = 0; movement < m_size.stockMovementsPerProduct; ++movement) {
            const int godown = random.bounded(m_size.godowns);
            const double quantity = double(1 + random.bounded(50));
            perGodown[godown] += quantity;
            connection.execute(QStringLiteral("INSERT INTO stock_transactions (product_id, godown_id, quantity, "
                                              "transaction_type, notes) VALUES (?, ?, ?, 'IN', 'Stock in')"),
                               {productId, godown + 1, quantity});
        }
        for (int godown = 0; godown < m_size.godowns; ++godown) {
            if (perGodown[godown] > 0)
                connection.execute(QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (?, ?, ?)"),
                                   {productId, godown + 1, perGodown[godown]});
        }
    }

    for (int customer = 1; customer <= m_size.customers; ++customer)
        connection.execute(QStringLiteral("INSERT INTO customers (name, phone, balance) VALUES (?, ?, 0)"),
                           {QStringLiteral("Customer %1").arg(customer),
                            QStringLiteral("9%1").arg(100000000 + customer)});

    const QDateTime start = QDateTime(QDate(2022, 1, 1), QTime(10, 0), Qt::UTC);
    for (int sale = 1; sale <= m_size.sales; ++sale) {
        const QDateTime when = start.addSecs(qint64(sale) * 1800);
        const qint64 saleId =
            connection
                .execute(QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, subtotal, "
                                        "total, paid, balance, payment_status) VALUES (?, ?, ?, 0, 0, 0, 0, 'PAID')"),
                         {QString::number(sale), 1 + random.bounded(m_size.customers),
                          when.toString(Qt::ISODateWithMs)})
                .lastInsertId;
        double total = 0;
        for (int line = 0; line < m_size.linesPerSale; ++line) {
            const double quantity = double(1 + random.bounded(20));
            const double price = double(random.bounded(20000, 250000)) / 100.0;
            total += quantity * price;
            connection.execute(QStringLiteral("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, "
                                              "total) VALUES (?, ?, ?, ?, ?)"),
                               {saleId, 1 + random.bounded(m_size.products), quantity, price, quantity * price});
        }
        connection.execute(QStringLiteral("UPDATE sales SET subtotal = ?, total = ?, paid = ? WHERE id = ?"),
                           {total, total, total, saleId});
    }
    transaction.commit();
}
