// The products of the catalogue: the active list, creation, changes and soft deletion.
#include "catalogue/ProductStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "catalogue/HsnCodes.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "data/TransactionGuard.h"

namespace {

// An id of 0 means no company or category and is stored as NULL; the left joins of the queries
// then give such a product no name.
QVariant idOrNull(qint64 id)
{
    return id == 0 ? QVariant() : QVariant(id);
}

// Reads the product columns in the order of productColumns below.
void readProductColumns(ColumnReader &reader, Product &product)
{
    product.id = reader.integer();
    product.designNo = reader.text();
    product.size = reader.text();
    // The fallbacks here and for the low-stock alert, 1 and 10, are the values createProduct()
    // stores in place of 0.
    product.quantityPerBox = int(reader.integerOr(1));
    product.companyId = reader.optionalInteger();
    product.categoryId = reader.optionalInteger();
    product.price = reader.real();
    product.lowStockAlert = int(reader.integerOr(10));
    product.imagePath = reader.text();
    product.description = reader.text();
    product.active = reader.flag();
    product.createdAt = reader.text();
    product.updatedAt = reader.text();
    product.hsnCode = reader.text();
}

// The reader above takes the values by position, so a column added here must be read at the same
// place there. Both queries put their joined names after this list, and both must name the
// products table p.
const QString productColumns = QStringLiteral(
    "p.id, p.design_no, p.size, p.quantity_per_box, p.company_id, p.category_id, p.price, p.low_stock_alert, "
    "p.image_path, p.description, p.active, p.created_at, p.updated_at, p.hsn_code");

} // namespace

ProductStore::ProductStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

// The columns updateProduct() passes to assignments() along with the requested changes. The id and
// the two timestamps are not among them.
const QStringList &ProductStore::columns()
{
    static const QStringList known{
        QStringLiteral("design_no"),       QStringLiteral("size"),        QStringLiteral("quantity_per_box"),
        QStringLiteral("company_id"),      QStringLiteral("category_id"), QStringLiteral("price"),
        QStringLiteral("low_stock_alert"), QStringLiteral("image_path"),  QStringLiteral("description"),
        QStringLiteral("active"),          QStringLiteral("hsn_code"),
    };
    return known;
}

// A text of spaces only gives NULL, just as an empty one does. Both callers run this ahead of
// write(), so a refusal comes before any statement of theirs.
QVariant ProductStore::checkedHsnCode(const QString &code) const
{
    if (!HsnCodes::isBlankOrValid(code))
        refuse(HsnCodes::invalidText());
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

// Setting the same term again emits nothing, so listeners hear only of real changes. The term is
// just kept here; the loaded records are not filtered by it.
void ProductStore::setSearchTerm(const QString &term)
{
    if (m_searchTerm == term)
        return;
    m_searchTerm = term;
    Q_EMIT searchTermChanged(term);
}

// The rows are gathered in a local list and handed to the model only when the read succeeded, so a
// failed load leaves the views with the list they had. Creation, changes and deletions end by
// calling this, which is how the model comes to show them.
void ProductStore::loadProducts()
{
    // Held until the function returns, so it also covers the change of records and the signal.
    LoadingScope loading(*this);
    QList<Product> products;
    const QString failure = t(QStringLiteral("productsLoadFailed"), QStringLiteral("Failed to load products"));
    const bool loaded = read(failure, [&products] {
        // Left joins keep a product that has no company or category; an inner join would drop it
        // from the list.
        executeQueryEach(QStringLiteral("SELECT ") + productColumns
                             + QStringLiteral(", c.name, pc.name FROM products p "
                                              "LEFT JOIN companies c ON c.id = p.company_id "
                                              "LEFT JOIN product_categories pc ON pc.id = p.category_id "
                                              "WHERE p.active = 1 ORDER BY p.design_no"),
                         {}, [&products](const SqliteStatement &row) {
                             ColumnReader reader(row);
                             Product product;
                             readProductColumns(reader, product);
                             // The names follow the shared columns in the order of the SELECT,
                             // company before category.
                             product.companyName = reader.text();
                             product.categoryName = reader.text();
                             products.append(std::move(product));
                         });
    });
    if (loaded) {
        // The records go in before the signal, so a listener that calls products() finds the new
        // list.
        m_model.setRecords(std::move(products));
        Q_EMIT productsChanged();
    }
}

// The product row is read first and its attributes second, inside one read(). The query joins only
// the companies, so categoryName is not filled here as it is by loadProducts().
std::optional<Product> ProductStore::getProductById(qint64 id)
{
    std::optional<Product> found;
    read(QString(), [id, &found] {
        executeQueryEach(QStringLiteral("SELECT ") + productColumns
                             + QStringLiteral(", c.name FROM products p LEFT JOIN companies c ON c.id = p.company_id "
                                              "WHERE p.id = ?"),
                         {id}, [&found](const SqliteStatement &row) {
                             ColumnReader reader(row);
                             Product product;
                             readProductColumns(reader, product);
                             product.companyName = reader.text();
                             found = std::move(product);
                         });
        // Without a row there is no product to attach attributes to, and the callback below would
        // dereference an empty optional. This leaves only the lambda; the function then returns
        // none.
        if (!found)
            return;
        executeQueryEach(QStringLiteral("SELECT attribute_name, attribute_value FROM product_attributes "
                                        "WHERE product_id = ? ORDER BY id"),
                         {id}, [&found](const SqliteStatement &row) {
                             found->attributes.append({row.text(0), row.text(1)});
                         });
    });
    return found;
}

// The HSN code is checked first, then all inserts run in one transaction, and the toast and reload
// follow once write() has returned the new id.
qint64 ProductStore::createProduct(const NewProduct &product)
{
    const QVariant hsnCode = checkedHsnCode(product.hsnCode);
    const QString failure = t(QStringLiteral("productCreateFailed"), QStringLiteral("Failed to create product"));
    const qint64 id = write(failure, [&product, &hsnCode] {
        // The product and its attributes stand or fall together: a caller told "failed" must not
        // find half a product in the catalogue.
        TransactionGuard transaction;
        // The id is taken from this insert's own result, before the attribute inserts add rows of
        // their own. A quantity per box of 0 is stored as 1 and a low-stock alert of 0 as 10, so
        // neither can be created as 0.
        const qint64 newId =
            executeNonQuery(
                QStringLiteral("INSERT INTO products (design_no, size, company_id, category_id, "
                               "quantity_per_box, price, low_stock_alert, image_path, description, hsn_code) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {product.designNo, textOrNull(product.size), idOrNull(product.companyId), idOrNull(product.categoryId),
                 product.quantityPerBox == 0 ? 1 : product.quantityPerBox, product.price,
                 product.lowStockAlert == 0 ? 10 : product.lowStockAlert, textOrNull(product.imagePath),
                 textOrNull(product.description), hsnCode})
                .lastInsertId;
        for (const ProductAttribute &attribute : product.attributes) {
            executeNonQuery(
                QStringLiteral("INSERT INTO product_attributes (product_id, attribute_name, attribute_value) "
                               "VALUES (?, ?, ?)"),
                {newId, attribute.name, attribute.value});
        }
        ChangeHub::instance().record(DataKind::Catalogue);
        // Committing is the last step: an exception from any insert above leaves the block with
        // the transaction uncommitted.
        transaction.commit();
        return newId;
    });
    notifier().success(t(QStringLiteral("productCreated"), QStringLiteral("Product created successfully")));
    loadProducts();
    return id;
}

void ProductStore::updateProduct(qint64 id, const FieldChanges &givenChanges)
{
    // A code is stored trimmed, an empty one as none; one that is not a code is refused before
    // anything is written.
    FieldChanges changes = givenChanges;
    // The binding is by reference, so the checked value replaces the typed one in the copy that
    // the UPDATE is built from.
    for (auto &[column, value] : changes) {
        if (column == QLatin1String("hsn_code"))
            value = checkedHsnCode(value.toString());
    }
    write(t(QStringLiteral("productUpdateFailed"), QStringLiteral("Failed to update product")), [id, &changes] {
        const UpdateAssignments update = assignments(changes, columns());
        // With no assignments the statement would have an empty SET, which is not valid SQL, so
        // nothing is run and no change is recorded.
        if (update.sql.isEmpty())
            return;
        // Placeholders are filled in order, so the id must come after the column values to land in
        // the WHERE clause.
        executeNonQuery(QStringLiteral("UPDATE products SET %1 WHERE id = ?").arg(update.sql),
                        update.values + QVariantList{id});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(t(QStringLiteral("productUpdated"), QStringLiteral("Product updated successfully")));
    loadProducts();
}

// Only the active flag is cleared. The row stays for getProductById(), while the reload leaves it
// out because loadProducts() selects active products.
void ProductStore::deleteProduct(qint64 id)
{
    write(t(QStringLiteral("productDeleteFailed"), QStringLiteral("Failed to delete product")), [id] {
        executeNonQuery(QStringLiteral("UPDATE products SET active = 0 WHERE id = ?"), {id});
        // A deleted product's stock leaves the stock lists.
        ChangeHub::instance().record(DataKind::Catalogue | DataKind::Stock);
    });
    notifier().success(t(QStringLiteral("productDeleted"), QStringLiteral("Product deleted successfully")));
    loadProducts();
}

// An empty selection ends here, with no toast and no reload.
void ProductStore::deleteProductsBulk(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    const QString failure = t(QStringLiteral("failedToDeleteProducts"), QStringLiteral("Failed to delete products"));
    // The static step does the writing and recording; this wrapper adds the failure text, the
    // toast and the reload.
    write(failure, [&ids] { markProductsDeleted(ids); });
    notifier().success(
        t(QStringLiteral("productsDeleted"), QStringLiteral("%1 product(s) deleted successfully")).arg(ids.size()));
    loadProducts();
}

// Shows nothing and reloads nothing, so a caller that uses it directly has to refresh the list
// itself. The empty check is repeated here because such callers do not pass through
// deleteProductsBulk().
void ProductStore::markProductsDeleted(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    // The ids travel as one JSON parameter that json_each unpacks into rows, so the statement
    // keeps a single placeholder for any number of ids and cannot meet SQLite's limit on bound
    // parameters. An id given twice makes no difference to IN.
    executeNonQuery(QStringLiteral("UPDATE products SET active = 0 WHERE id IN (SELECT value FROM json_each(?))"),
                    {idListParameter(ids)});
    ChangeHub::instance().record(DataKind::Catalogue | DataKind::Stock);
}
