// The products of the catalogue: the active list for the views, and their creation, changes and
// soft deletion.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "catalogue/CatalogueRecords.h"

class ProductStore : public Store
{
    Q_OBJECT

public:
    explicit ProductStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<Product> &products() const { return m_model.records(); }
    RecordList<Product> *model() { return &m_model; }
    QString searchTerm() const { return m_searchTerm; }
    void setSearchTerm(const QString &term);

    // Active products with company and category names, in binary design-number order.
    void loadProducts();
    // Any product, deleted ones included, with its company name and attributes.
    std::optional<Product> getProductById(qint64 id);
    // Writes the product and its attributes together and returns the new id. An HSN code that is
    // not blank must be one (4, 6 or 8 digits), or nothing is written.
    qint64 createProduct(const NewProduct &product);
    // Sets each given column to its value; attributes are not changed here. A given hsn_code is
    // checked as on creation.
    void updateProduct(qint64 id, const FieldChanges &changes);
    void deleteProduct(qint64 id);
    void deleteProductsBulk(const QList<qint64> &ids);
    // The soft deletion that call makes, without toast or reload, for callers that make it one step
    // of a larger transaction.
    static void markProductsDeleted(const QList<qint64> &ids);

    static const QStringList &columns();

Q_SIGNALS:
    void productsChanged();
    void searchTermChanged(const QString &term);

private:
    // The value to store for a typed HSN code: trimmed, none when blank; refuses one that is not a code.
    QVariant checkedHsnCode(const QString &code) const;

    RecordList<Product> m_model;
    QString m_searchTerm;
};
