// Products, companies and categories: normalisation on create, ordering, soft deletion, the
// protected categories, duplicate names, a product that is written whole or not at all, and the HSN
// codes of products and categories.
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "catalogue/CategoryStore.h"
#include "catalogue/CompanyStore.h"
#include "catalogue/HsnCodes.h"
#include "catalogue/ProductStore.h"
#include "data/DatabaseSchema.h"

#include <QAbstractItemModelTester>

namespace {

// Both the thrown error and the toast must carry exactly this text when an HSN code is refused,
// for products and categories alike, so a change of wording in either place fails the refusal
// tests.
const QString invalidHsnCode = QStringLiteral("HSN/SAC code must be 4, 6 or 8 digits");

// Reads the column straight from the table, so a test sees what was written and not what the
// store's list holds. The QVariant keeps NULL apart from an empty string. The row must exist, as
// first() is called without a check.
QVariant storedProductHsn(qint64 id)
{
    return executeQuery(QStringLiteral("SELECT hsn_code FROM products WHERE id = ?"), {id}).first().first();
}

// Works on deleted categories as well, since the query does not filter on the active flag; a test
// below relies on that.
QVariant storedCategoryHsn(qint64 id)
{
    return executeQuery(QStringLiteral("SELECT hsn_code FROM product_categories WHERE id = ?"), {id}).first().first();
}

// Keeps the order of the list, so a single comparison checks both which products are listed and
// how they are sorted.
QStringList designNumbers(const QList<Product> &products)
{
    QStringList names;
    for (const Product &product : products)
        names.append(product.designNo);
    return names;
}

} // namespace

// Each test builds its own ScratchDatabase, RecordingNotifier and store, so no data passes from
// one test to the next. The fixed ids used below (categories 1 to 4, the first new category as 5)
// hold only because the database is fresh.
class CatalogueStoresTest : public QObject
{
    Q_OBJECT

public:
    explicit CatalogueStoresTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test pairs the slots by name: the one ending in _data fills a table, and its partner runs
    // once for each row. Renaming one without the other breaks the pair.
    void createProductNormalisesMissingValues_data();
    void createProductNormalisesMissingValues();
    void productWithAttributesIsWrittenWhole();
    void failedAttributeLeavesNoProduct();
    void productsListInBinaryOrderWithNames();
    void updateProductWritesGivenFieldsOnly();
    void deletedProductsLeaveTheList();
    void companyNamesAreUniqueExactlyAndForever();
    void fixedCategoriesCannotBeDeleted_data();
    void fixedCategoriesCannotBeDeleted();
    void productHsnCodeIsStoredTrimmedOrNone_data();
    void productHsnCodeIsStoredTrimmedOrNone();
    void productHsnCodeThatIsNoCodeIsRefused_data();
    void productHsnCodeThatIsNoCodeIsRefused();
    void categoryHsnCodeIsSetAndCleared_data();
    void categoryHsnCodeIsSetAndCleared();
    void categoryHsnCodeThatIsNoCodeIsRefused_data();
    void categoryHsnCodeThatIsNoCodeIsRefused();
    void hsnCodeOfAGoneCategoryIsNotSaved();
};

void CatalogueStoresTest::createProductNormalisesMissingValues_data()
{
    QTest::addColumn<int>("quantityPerBox");
    QTest::addColumn<int>("lowStockAlert");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QVariant>("storedSize");
    QTest::addColumn<int>("storedQuantityPerBox");
    QTest::addColumn<int>("storedLowStockAlert");

    // On create, zero means "not given" for both numbers: 0 per box is stored as 1 and an alert
    // level of 0 as 10. A null size is stored as NULL.
    QTest::newRow("nothing given") << 0 << 0 << QString() << QVariant() << 1 << 10;
    // An empty but non-null string takes the same path as a null one and must end as NULL too. An
    // update treats it differently, see updateProductWritesGivenFieldsOnly.
    QTest::newRow("empty size is no size") << 0 << 0 << QStringLiteral("") << QVariant() << 1 << 10;
    // Given values pass through unchanged: 4 stays 4 and 25 stays 25, so the defaults replace
    // nothing but the zeros.
    QTest::newRow("everything given") << 4 << 25 << QStringLiteral("600x1200") << QVariant(QStringLiteral("600x1200"))
                                      << 4 << 25;
}

void CatalogueStoresTest::createProductNormalisesMissingValues()
{
    QFETCH(int, quantityPerBox);
    QFETCH(int, lowStockAlert);
    QFETCH(QString, size);
    QFETCH(QVariant, storedSize);
    QFETCH(int, storedQuantityPerBox);
    QFETCH(int, storedLowStockAlert);
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);
    NewProduct product;
    product.designNo = QStringLiteral("D-1");
    product.size = size;
    product.quantityPerBox = quantityPerBox;
    product.lowStockAlert = lowStockAlert;
    // More decimals than a currency needs, on purpose: a store that rounded to two places would
    // keep 1234.57 and fail the comparison below.
    product.price = 1234.56789;

    const qint64 id = store.createProduct(product);

    // Checked on the raw row and not through the store, because a NULL column and an empty one
    // must be told apart.
    const DatabaseRow row = executeQuery(QStringLiteral("SELECT * FROM products WHERE id = ?"), {id}).first();
    QCOMPARE(row.value(QStringLiteral("size")), storedSize);
    QCOMPARE(row.value(QStringLiteral("quantity_per_box")).toInt(), storedQuantityPerBox);
    QCOMPARE(row.value(QStringLiteral("low_stock_alert")).toInt(), storedLowStockAlert);
    QCOMPARE(row.value(QStringLiteral("price")).toDouble(), 1234.56789);
    // Fields left unset in NewProduct must become NULL. A company or category id of 0 would be a
    // reference to a row that is not there.
    QVERIFY(row.value(QStringLiteral("company_id")).isNull());
    QVERIFY(row.value(QStringLiteral("category_id")).isNull());
    QVERIFY(row.value(QStringLiteral("description")).isNull());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Product created successfully")});
    // No load is asked for here: creating a product must bring the store's own list up to date.
    QCOMPARE(store.products().size(), 1);
}

void CatalogueStoresTest::productWithAttributesIsWrittenWhole()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);
    NewProduct product;
    product.designNo = QStringLiteral("Statuario");
    // One of the four categories that a fresh database already holds, so nothing has to be created
    // first.
    product.categoryId = 2;
    product.attributes = {{QStringLiteral("Thickness"), QStringLiteral("18 mm")},
                          {QStringLiteral("Finish"), QStringLiteral("Polished")}};
    const qint64 id = store.createProduct(product);
    // A second product with the same design number is a different product.
    const qint64 twin = store.createProduct(product);
    QVERIFY(twin != id);

    const std::optional<Product> read = store.getProductById(id);
    QVERIFY(read);
    QCOMPARE(read->designNo, QStringLiteral("Statuario"));
    // Two and not four: the twin was written with the same attributes, and they must not be read
    // into this product.
    QCOMPARE(read->attributes.size(), 2);
    // The attributes come back in the order given. Sorted by name, "Finish" would stand at index
    // 0, before "Thickness".
    QCOMPARE(read->attributes.at(1).name, QStringLiteral("Finish"));
    QCOMPARE(read->attributes.at(1).value, QStringLiteral("Polished"));
    // An unknown id gives an empty optional, not an error.
    QVERIFY(!store.getProductById(999));
}

void CatalogueStoresTest::failedAttributeLeavesNoProduct()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);
    // RAISE(ABORT) undoes only the statement that failed. A product row inserted before its
    // attributes would therefore stay behind, unless the store rolls back the whole creation.
    executeNonQuery(QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON product_attributes BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    NewProduct product;
    product.designNo = QStringLiteral("Half written");
    product.attributes = {{QStringLiteral("Finish"), QStringLiteral("Matt")}};

    QVERIFY(!errorOf([&] { store.createProduct(product); }).isEmpty());

    // The toast is the general sentence; the trigger's own "disk trouble" text must not reach the
    // user.
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to create product")});
    QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(*) FROM products")).first().first().toInt(), 0);
}

void CatalogueStoresTest::productsListInBinaryOrderWithNames()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);
    // Stays attached while the products are created, so a wrong row count or a missing signal from
    // the model fails the test. It is declared after the store and is thus destroyed before the
    // model it watches.
    QAbstractItemModelTester tester(store.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Inserted by SQL as already inactive, to have a deleted company without going through
    // CompanyStore.
    const qint64 company =
        executeNonQuery(QStringLiteral("INSERT INTO companies (name, active) VALUES ('Old Brand', 0)")).lastInsertId;
    // Created out of order, with mixed case. By character code, digits come before capitals and
    // capitals before small letters, which gives 10, B-10, Z, a-5, b-20. A sort that ignored case
    // would give 10, a-5, B-10, b-20, Z.
    for (const char *name : {"b-20", "B-10", "10", "a-5", "Z"}) {
        NewProduct product;
        product.designNo = QLatin1String(name);
        product.companyId = company;
        product.categoryId = 4;
        store.createProduct(product);
    }
    QCOMPARE(designNumbers(store.products()),
             (QStringList{QStringLiteral("10"), QStringLiteral("B-10"), QStringLiteral("Z"), QStringLiteral("a-5"),
                          QStringLiteral("b-20")}));
    // A deleted company's name still shows on its products.
    QCOMPARE(store.products().first().companyName, QStringLiteral("Old Brand"));
    QCOMPARE(store.products().first().categoryName, QStringLiteral("Kota"));
    // Row 1 of the model and entry 1 of the list must be the same product: a view takes the id
    // from the model, so the two must keep one order.
    QCOMPARE(store.model()->index(1, 0).data(RecordIdRole).toLongLong(), store.products().at(1).id);
}

void CatalogueStoresTest::updateProductWritesGivenFieldsOnly()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);
    NewProduct product;
    product.designNo = QStringLiteral("D-1");
    product.size = QStringLiteral("60x60");
    product.price = 500;
    const qint64 id = store.createProduct(product);
    notifier.clear();

    // An update stores what it is given and applies none of the defaults of createProduct: the
    // empty size stays empty rather than NULL, and an alert level of 0 stays 0 rather than turning
    // into 10.
    store.updateProduct(id, {{QStringLiteral("price"), 550.5},
                             {QStringLiteral("size"), QStringLiteral("")},
                             {QStringLiteral("low_stock_alert"), 0},
                             {QStringLiteral("description"), QVariant()}});
    const DatabaseRow row = executeQuery(QStringLiteral("SELECT * FROM products WHERE id = ?"), {id}).first();
    QCOMPARE(row.value(QStringLiteral("price")).toDouble(), 550.5);
    QCOMPARE(row.value(QStringLiteral("size")).toString(), QStringLiteral(""));
    // Needed beside the line above, because a NULL also converts to an empty string and would pass
    // that comparison.
    QVERIFY(!row.value(QStringLiteral("size")).isNull());
    QCOMPARE(row.value(QStringLiteral("low_stock_alert")).toInt(), 0);
    // The design number was not among the fields given, so it must keep its value.
    QCOMPARE(row.value(QStringLiteral("design_no")).toString(), QStringLiteral("D-1"));

    // An update with no fields is accepted and still reports success, which is why two equal
    // toasts are expected.
    store.updateProduct(id, {});
    QCOMPARE(notifier.all(), (QStringList{QStringLiteral("Product updated successfully"),
                                          QStringLiteral("Product updated successfully")}));

    // A field name is never spliced into SQL unless it is a known column.
    notifier.clear();
    QVERIFY(!errorOf([&] { store.updateProduct(id, {{QStringLiteral("price = 0 --"), 1}}); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to update product")});
    // The refused update must leave the price from the first update in place; 0 or 1 here would
    // mean that the key had been run as SQL.
    QCOMPARE(executeQuery(QStringLiteral("SELECT price FROM products WHERE id = ?"), {id}).first().first().toDouble(),
             550.5);
}

void CatalogueStoresTest::deletedProductsLeaveTheList()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);
    QList<qint64> ids;
    // Four products: one for the single deletion, two for the bulk deletion and one that must
    // remain.
    for (int index = 0; index < 4; ++index) {
        NewProduct product;
        product.designNo = QStringLiteral("D-%1").arg(index);
        ids.append(store.createProduct(product));
    }
    notifier.clear();

    store.deleteProduct(ids.at(0));
    // An empty bulk deletion does nothing and shows no toast; the list of toasts expected below
    // has no entry for it.
    store.deleteProductsBulk({});
    store.deleteProductsBulk({ids.at(1), ids.at(2)});

    QCOMPARE(designNumbers(store.products()), QStringList{QStringLiteral("D-3")});
    QCOMPARE(notifier.all(), (QStringList{QStringLiteral("Product deleted successfully"),
                                          QStringLiteral("2 product(s) deleted successfully")}));
    // Deleted products are still found by id, for the invoices that name them.
    QCOMPARE(store.getProductById(ids.at(0))->active, false);
}

void CatalogueStoresTest::companyNamesAreUniqueExactlyAndForever()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CompanyStore store(notifier);
    store.createCompany(QStringLiteral("Kavira"));
    store.createCompany(QStringLiteral("kajaria"));
    store.createCompany(QStringLiteral("Sonara"));
    // Listed by name in binary order: capitals first.
    QCOMPARE(store.companies().size(), 3);
    QCOMPARE(store.companies().last().name, QStringLiteral("kajaria"));
    // Binary order puts "Sonara" at index 1, between the other capitalised name and the lower-case
    // one. The id is taken now because the deletion removes the company from the list.
    const qint64 somany = store.companies().at(1).id;
    store.deleteCompany(somany);
    QCOMPARE(store.companies().size(), 2);
    notifier.clear();

    // The deleted company still holds its name, so creating it again fails, with the toast that is
    // specific to duplicates.
    QVERIFY(!errorOf([&] { store.createCompany(QStringLiteral("Sonara")); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("A company with this name already exists")});
    notifier.clear();
    QVERIFY(
        !errorOf([&] {
             // Renaming to the deleted company's name fails as well, but an update shows the
             // general toast, not the one about duplicates.
             store.updateCompany(store.companies().first().id, {{QStringLiteral("name"), QStringLiteral("Sonara")}});
         }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to update company")});
    notifier.clear();
    // A missing name is refused with the general toast, so the duplicate message is kept for names
    // that really are taken.
    QVERIFY(!errorOf([&] { store.createCompany(QString()); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to create company")});

    // Deletion only clears the active flag: lookup by id must still give the name.
    QCOMPARE(store.getCompanyById(somany)->name, QStringLiteral("Sonara"));
    QVERIFY(!store.getCompanyById(somany)->active);
}

void CatalogueStoresTest::fixedCategoriesCannotBeDeleted_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<int>("remaining");

    // Five categories remain in these rows: the four fixed ones, whose deletion is refused, and
    // the one the test adds. Deleting that one, id 5, leaves four.
    for (qint64 id = 1; id <= 4; ++id)
        QTest::addRow("category %lld", id)
            << id << QStringList{QStringLiteral("Cannot delete default categories")} << 5;
    QTest::newRow("a category of the shop's own") << qint64(5) << QStringList{QStringLiteral("Category removed")} << 4;
}

void CatalogueStoresTest::fixedCategoriesCannotBeDeleted()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, toasts);
    QFETCH(int, remaining);
    ScratchDatabase database;
    RecordingNotifier notifier;
    CategoryStore store(notifier);
    store.createCategory(QStringLiteral("Sandstone"));
    // The last data row names id 5 in advance, so this check fails first if the new category is
    // given another id.
    QCOMPARE(store.categories().last().id, 5);
    const qint64 product =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id) VALUES ('D', ?)"), {id})
            .lastInsertId;
    notifier.clear();

    // Refusing to delete a fixed category is not an error: nothing is thrown in either case, and
    // only the toast and the count tell the refusal from a real deletion.
    QVERIFY(errorOf([&] { store.deleteCategory(id); }).isEmpty());

    QCOMPARE(notifier.all(), toasts);
    QCOMPARE(store.categories().size(), remaining);
    // The product keeps its category id even when category 5 is deleted; the deletion must not
    // clear the reference.
    QCOMPARE(executeQuery(QStringLiteral("SELECT category_id FROM products WHERE id = ?"), {product})
                 .first()
                 .first()
                 .toLongLong(),
             id);
    notifier.clear();
    // A name that is taken does throw, unlike the refused deletion above.
    QVERIFY(!errorOf([&] { store.createCategory(QStringLiteral("Tiles")); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to add category. Name might already exist.")});
}

void CatalogueStoresTest::productHsnCodeIsStoredTrimmedOrNone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("4 digits") << QStringLiteral("6907") << QVariant(QStringLiteral("6907"));
    // Spaces at the ends are trimmed before the length is checked; with them the text would be
    // nine characters long and no valid code.
    QTest::newRow("6 digits with spaces around") << QStringLiteral("  690721 ") << QVariant(QStringLiteral("690721"));
    QTest::newRow("8 digits") << QStringLiteral("68029100") << QVariant(QStringLiteral("68029100"));
    QTest::newRow("blank is none") << QString() << QVariant();
    // Trimming leaves nothing, so this counts as blank and is stored as NULL, not as an empty
    // string.
    QTest::newRow("spaces are none") << QStringLiteral("   ") << QVariant();
}

void CatalogueStoresTest::productHsnCodeIsStoredTrimmedOrNone()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);

    // Created with the code...
    NewProduct product;
    product.designNo = QStringLiteral("D-1");
    // Category 1 matters for the bill check below: when the product has no code, the category's
    // default, HsnCodes::tiles, must be found instead.
    product.categoryId = 1;
    product.hsnCode = typed;
    const qint64 id = store.createProduct(product);
    QCOMPARE(storedProductHsn(id), stored);
    // A NULL code reads back as an empty string, which is also what toString() gives for the null
    // QVariant.
    QCOMPARE(store.getProductById(id)->hsnCode, stored.toString());
    QCOMPARE(store.products().first().hsnCode, stored.toString());
    // ...and the bill prints it, or the category's own when it has none.
    QCOMPARE(HsnCodes::forProducts({id}).value(id), stored.isNull() ? HsnCodes::tiles : stored.toString());

    // Given by an update, from another code.
    NewProduct second;
    second.designNo = QStringLiteral("D-2");
    // Starts with a code that no row of the table stores, so the result must come from the update,
    // also where it is cleared to NULL.
    second.hsnCode = QStringLiteral("6802");
    const qint64 other = store.createProduct(second);
    notifier.clear();
    store.updateProduct(other, {{QStringLiteral("hsn_code"), typed}});
    QCOMPARE(storedProductHsn(other), stored);
    QCOMPARE(store.getProductById(other)->hsnCode, stored.toString());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Product updated successfully")});
}

void CatalogueStoresTest::productHsnCodeThatIsNoCodeIsRefused_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("3 digits") << QStringLiteral("690");
    // Lies between two valid lengths: a check for "4 to 8 digits" would wrongly accept it.
    QTest::newRow("5 digits") << QStringLiteral("69072");
    QTest::newRow("9 digits") << QStringLiteral("690721001");
    // The third character is a capital O, not a zero. The length is right, so only a check of each
    // character finds it.
    QTest::newRow("a letter") << QStringLiteral("69O7");
    // Spaces are removed at the ends only. Dropping the inner one would turn this into the valid
    // code 6907.
    QTest::newRow("a space inside") << QStringLiteral("69 07");
}

void CatalogueStoresTest::productHsnCodeThatIsNoCodeIsRefused()
{
    QFETCH(QString, typed);
    ScratchDatabase database;
    RecordingNotifier notifier;
    ProductStore store(notifier);

    NewProduct product;
    product.designNo = QStringLiteral("D-1");
    product.hsnCode = typed;
    // The code is checked before anything is written: the count below must be 0, and the error and
    // the toast show the same text.
    QCOMPARE(errorOf([&] { store.createProduct(product); }), invalidHsnCode);
    QCOMPARE(notifier.all(), QStringList{invalidHsnCode});
    QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(*) FROM products")).first().first().toInt(), 0);

    product.hsnCode = QStringLiteral("6907");
    const qint64 id = store.createProduct(product);
    notifier.clear();
    // Nothing of a refused update is written, not even its other fields.
    QCOMPARE(errorOf([&] {
                 store.updateProduct(id, {{QStringLiteral("price"), 99.0}, {QStringLiteral("hsn_code"), typed}});
             }),
             invalidHsnCode);
    QCOMPARE(notifier.all(), QStringList{invalidHsnCode});
    QCOMPARE(storedProductHsn(id), QVariant(QStringLiteral("6907")));
    // The product was created without a price, so 0.0 shows that the 99.0 sent along with the bad
    // code was not written.
    QCOMPARE(executeQuery(QStringLiteral("SELECT price FROM products WHERE id = ?"), {id}).first().first().toDouble(),
             0.0);
}

void CatalogueStoresTest::categoryHsnCodeIsSetAndCleared_data()
{
    // A flag instead of an id, because the id of the shop's own category is known only once the
    // test has created it.
    QTest::addColumn<bool>("fixedCategory");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");

    QTest::newRow("a fixed category's code changed")
        << true << QStringLiteral(" 690810 ") << QVariant(QStringLiteral("690810"));
    // Empty, not NULL: a fixed category without a code gets its default again at the next start.
    QTest::newRow("a fixed category's code cleared") << true << QString() << QVariant(QStringLiteral(""));
    QTest::newRow("the shop's own category given one")
        << false << QStringLiteral("68022390") << QVariant(QStringLiteral("68022390"));
    // Spaces are trimmed to nothing and stored as NULL here, where a fixed category would store an
    // empty string.
    QTest::newRow("the shop's own category cleared") << false << QStringLiteral("  ") << QVariant();
}

void CatalogueStoresTest::categoryHsnCodeIsSetAndCleared()
{
    QFETCH(bool, fixedCategory);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    ScratchDatabase database;
    RecordingNotifier notifier;
    CategoryStore store(notifier);
    store.createCategory(QStringLiteral("Mosaic"));
    const qint64 id = fixedCategory ? CategoryId::tiles : store.categories().last().id;
    // Set by SQL to a code that no row expects, so each expected value has to come from
    // setCategoryHsnCode.
    executeNonQuery(QStringLiteral("UPDATE product_categories SET hsn_code = '6907' WHERE id = ?"), {id});
    // The product has no code of its own, so HsnCodes::forProducts has to take the category's.
    const qint64 product =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id) VALUES ('D', ?)"), {id})
            .lastInsertId;
    notifier.clear();

    store.setCategoryHsnCode(id, typed);

    QCOMPARE(storedCategoryHsn(id), stored);
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("HSN code saved")});
    // The list is read afresh with the new code, and the category's products print it.
    const auto category = std::find_if(store.categories().cbegin(), store.categories().cend(),
                                       [id](const Category &entry) { return entry.id == id; });
    QVERIFY(category != store.categories().cend());
    QCOMPARE(category->hsnCode, stored.toString());
    // After clearing, whether stored as empty or as NULL, the bill gets an empty text; the default
    // must not be put in its place.
    QCOMPARE(HsnCodes::forProducts({product}).value(product), stored.toString());
    // No other category was touched.
    QCOMPARE(storedCategoryHsn(CategoryId::marble), QVariant(HsnCodes::workedStone));
    // The next start keeps what the shop chose.
    initDatabase();
    QCOMPARE(storedCategoryHsn(id), stored);
}

void CatalogueStoresTest::categoryHsnCodeThatIsNoCodeIsRefused_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("3 digits") << QStringLiteral("690");
    // Lies between the valid lengths 6 and 8, as 5 does between 4 and 6.
    QTest::newRow("7 digits") << QStringLiteral("6907100");
    QTest::newRow("a letter") << QStringLiteral("6907A");
    QTest::newRow("a dot") << QStringLiteral("69.07");
}

void CatalogueStoresTest::categoryHsnCodeThatIsNoCodeIsRefused()
{
    QFETCH(QString, typed);
    ScratchDatabase database;
    RecordingNotifier notifier;
    CategoryStore store(notifier);
    // Nothing is created in this test, so the list is loaded here; the last check calls first() on
    // it and needs entries.
    store.loadCategories();
    notifier.clear();

    QCOMPARE(errorOf([&] { store.setCategoryHsnCode(CategoryId::tiles, typed); }), invalidHsnCode);
    QCOMPARE(notifier.all(), QStringList{invalidHsnCode});
    // Both the table and the loaded list must keep the default code after the refusal.
    QCOMPARE(storedCategoryHsn(CategoryId::tiles), QVariant(HsnCodes::tiles));
    QCOMPARE(store.categories().first().hsnCode, HsnCodes::tiles);
}

void CatalogueStoresTest::hsnCodeOfAGoneCategoryIsNotSaved()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CategoryStore store(notifier);
    store.createCategory(QStringLiteral("Mosaic"));
    const qint64 mosaic = store.categories().last().id;
    store.deleteCategory(mosaic);
    notifier.clear();

    // A category deleted meanwhile (from another screen) is not quietly "saved".
    QVERIFY(!errorOf([&] { store.setCategoryHsnCode(mosaic, QStringLiteral("6907")); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to save the HSN code")});
    // The row is still in the table, or first() would have nothing to read; its code is NULL
    // because the category never had one.
    QVERIFY(storedCategoryHsn(mosaic).isNull());
}

// The test class is declared in a .cpp file with Q_OBJECT, so the generated .moc file has to be
// included here, after the class.
STONEWICK_TEST_MAIN(CatalogueStoresTest)
#include "tst_CatalogueStores.moc"
