// A few lines to fill a scratch shop's catalogue and godowns through the stores, for view tests.
#pragma once

#include "catalogue/CompanyStore.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "data/Database.h"

#include <QTest>

class CatalogueFixture
{
public:
    explicit CatalogueFixture(Notifier &notifier) : m_notifier(notifier) {}

    qint64 product(const QString &designNo, const QString &size = {}, double price = 0, qint64 companyId = 0)
    {
        NewProduct product;
        product.designNo = designNo;
        product.size = size;
        product.price = price;
        product.companyId = companyId;
        return ProductStore(m_notifier).createProduct(product);
    }

    // A product with everything the record holds: a category (1 Tiles, 2 Marble, 3 Granite, 4 Kota),
    // pieces per box, ...
    qint64 product(const NewProduct &product) { return ProductStore(m_notifier).createProduct(product); }

    qint64 godown(const QString &name, const QString &location = {})
    {
        GodownStockStore(m_notifier).createGodown(name, location);
        return idOf(QStringLiteral("SELECT id FROM godowns WHERE name = ?"), name);
    }

    qint64 company(const QString &name)
    {
        CompanyStore(m_notifier).createCompany(name);
        return idOf(QStringLiteral("SELECT id FROM companies WHERE name = ?"), name);
    }

    void stockIn(qint64 productId, qint64 godownId, double quantity, const QString &notes = {})
    {
        GodownStockStore(m_notifier).stockIn({productId, godownId, quantity, notes});
    }

    static double stockOf(qint64 productId, qint64 godownId)
    {
        const DatabaseRows rows = executeQuery(
            QStringLiteral("SELECT quantity FROM stock WHERE product_id = ? AND godown_id = ?"), {productId, godownId});
        return rows.isEmpty() ? 0 : rows.first().first().toDouble();
    }

    static int count(const QString &table)
    {
        // Only the fixed table names of the tests reach this.
        return executeQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).first().first().toInt();
    }

private:
    static qint64 idOf(const QString &sql, const QString &name)
    {
        const DatabaseRows rows = executeQuery(sql, {name});
        return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
    }

    Notifier &m_notifier;
};
