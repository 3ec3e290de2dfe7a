// Pressing "Create Product" or "Update Product": the product, its opening stock, the draft, and what
// the form shows after each outcome — above all, a product whose opening stock failed is never
// created a second time.
#include "TestEnvironment.h"
#include "support/LedgerChecks.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "catalogue/ProductSubmission.h"
#include "main/TemporaryKeyValueStore.h"

namespace {

// Gives the first column of the first row, so the query must return at least one row, as count(*)
// does even on an empty table.
qint64 count(const QString &sql, const QVariantList &values = {})
{
    return executeQuery(sql, values).first().first().toLongLong();
}

// The least a test needs: fields not set here keep the defaults of ProductForm, and a test that
// cares about others sets them on the copy returned.
ProductForm formFor(const QString &designNo)
{
    ProductForm form;
    form.designNo = designNo;
    form.size = QStringLiteral("60x60");
    form.price = 45;
    return form;
}

} // namespace

// Each test stores a draft, submits a form against a new scratch database, then checks the
// returned result, the tables and whether the draft survived.
class ProductSubmissionTest : public QObject
{
    Q_OBJECT

public:
    explicit ProductSubmissionTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void newProductWithOrWithoutOpeningStock_data();
    void newProductWithOrWithoutOpeningStock();
    void failedOpeningStockTurnsTheFormIntoEditing();
    void failedCreationKeepsTheFormAndTheDraft();
    void editingSavesTheFields();

private:
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    std::unique_ptr<ProductStore> m_products;
    std::unique_ptr<GodownStockStore> m_stock;
    // Not rebuilt by init(), so what one test leaves in it is still there for the next; each test
    // stores the draft it needs before submitting.
    TemporaryKeyValueStore m_storage;
    std::unique_ptr<ProductDraftKeeper> m_draft;
    qint64 m_godown = 0;

    // Builds a new object for each press, so what carries over from one press to the next is the
    // state the test passes back in and what the database holds.
    ProductSubmission submission() { return ProductSubmission(*m_products, *m_stock, m_draft.get()); }
    void storeDraft()
    {
        m_storage.setItem(QLatin1String(ProductDraftKeeper::storageKey),
                          QStringLiteral(R"({"formData":{"design_no":"D-1"}})"));
    }
};

// Runs before each test and each data row. The database comes first because the godown insert
// needs it, and the counts in the tests expect empty product and stock tables.
void ProductSubmissionTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
    m_products = std::make_unique<ProductStore>(m_notifier);
    m_stock = std::make_unique<GodownStockStore>(m_notifier);
    m_draft = std::make_unique<ProductDraftKeeper>(m_storage);
    m_godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')")).lastInsertId;
}

// Undoes init() in reverse, so the stores and the draft keeper are gone before the database is.
void ProductSubmissionTest::cleanup()
{
    m_draft.reset();
    m_stock.reset();
    m_products.reset();
    m_database.reset();
}

void ProductSubmissionTest::newProductWithOrWithoutOpeningStock_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("withGodown");
    QTest::addColumn<double>("booked");

    QTest::newRow("20 into a godown") << 20.0 << true << 20.0;
    QTest::newRow("0 books nothing") << 0.0 << true << 0.0;
    QTest::newRow("no godown books nothing") << 20.0 << false << 0.0;
}

void ProductSubmissionTest::newProductWithOrWithoutOpeningStock()
{
    QFETCH(double, quantity);
    QFETCH(bool, withGodown);
    QFETCH(double, booked);
    storeDraft();

    // An empty state means a new product. Godown id 0 stands for none chosen, so the third row has
    // 20 pieces but nowhere to book them.
    const ProductSubmission::Result result =
        submission().submit({}, formFor(QStringLiteral("D-1")), OpeningStock{withGodown ? m_godown : 0, quantity});
    QVERIFY(result.done);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM products WHERE design_no = 'D-1'")), 1);
    // SUM over no rows is NULL; COALESCE turns it into 0, which the two rows that book nothing
    // expect.
    QCOMPARE(executeQuery(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM stock")).first().first().toDouble(),
             booked);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock_transactions WHERE transaction_type = 'IN' "
                                  "AND notes = 'Opening stock'")),
             booked > 0 ? 1 : 0);
    QVERIFY(!m_storage.getItem(QLatin1String(ProductDraftKeeper::storageKey)));
    QVERIFY(m_notifier.successes().contains(QStringLiteral("Product created successfully")));
    QCOMPARE(m_notifier.successes().contains(QStringLiteral("Stock added successfully")), booked > 0);
    verifyLedgerBalances();
}

void ProductSubmissionTest::failedOpeningStockTurnsTheFormIntoEditing()
{
    storeDraft();
    const ProductForm form = formFor(QStringLiteral("D-2"));
    // The scratch database has one godown, so this id matches none: the product can be saved but
    // its stock cannot.
    const OpeningStock missingGodown{m_godown + 100, 20};

    ProductSubmission::Result result = submission().submit({}, form, missingGodown);
    QVERIFY(!result.done);
    QCOMPARE(result.state.mode, ProductSubmission::Mode::Edit);
    QVERIFY(result.state.productId);
    QVERIFY(result.state.openingStockPending);
    QVERIFY(!m_notifier.errors().isEmpty());
    // The product exists, and its draft is gone, so the next visit cannot bring it back as new.
    QVERIFY(!m_storage.getItem(QLatin1String(ProductDraftKeeper::storageKey)));

    // Pressing again while the godown is still wrong, then with a good one: one product throughout.
    result = submission().submit(result.state, form, missingGodown);
    QVERIFY(!result.done);
    QCOMPARE(result.state.mode, ProductSubmission::Mode::Edit);
    // The state still says the opening stock is pending, so this press books it even though the
    // mode is Edit; with the flag false, as in editingSavesTheFields(), the quantity is ignored.
    result = submission().submit(result.state, form, OpeningStock{m_godown, 20});
    QVERIFY(result.done);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM products WHERE design_no = 'D-2'")), 1);
    // Two failed presses of 20 and a good one must give a single row of 20, not 40 or several
    // rows.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock WHERE quantity = 20")), 1);
    verifyLedgerBalances();
}

void ProductSubmissionTest::failedCreationKeepsTheFormAndTheDraft()
{
    storeDraft();
    // The trigger aborts the product insert itself, so the failure comes before any stock is
    // booked. It belongs to this test's database and goes with it.
    executeNonQuery(QStringLiteral(
        "CREATE TRIGGER refuse_products BEFORE INSERT ON products BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const ProductSubmission::Result result =
        submission().submit({}, formFor(QStringLiteral("D-3")), OpeningStock{m_godown, 5});
    QVERIFY(!result.done);
    QCOMPARE(result.state.mode, ProductSubmission::Mode::Add);
    QVERIFY(!result.state.productId);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM products")), 0);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock")), 0);
    QVERIFY(m_storage.getItem(QLatin1String(ProductDraftKeeper::storageKey)));
    // The whole list is compared: one toast, and the database's own 'disk trouble' text is not
    // shown to the user.
    QCOMPARE(m_notifier.errors(), QStringList{QStringLiteral("Failed to create product")});
}

void ProductSubmissionTest::editingSavesTheFields()
{
    storeDraft();
    const qint64 id = m_products->createProduct(formFor(QStringLiteral("D-4")).toNewProduct());
    ProductForm form = formFor(QStringLiteral("D-4 Glossy"));
    // An emptied size must be stored as NULL, not as an empty text, which the isNull() check below
    // tells apart.
    form.size.clear();
    form.quantityPerBox = 4;
    form.lowStockAlert = 25;
    form.description = QStringLiteral("Kitchen wall");
    const ProductSubmission::Result result =
        submission().submit({ProductSubmission::Mode::Edit, id, false}, form, OpeningStock{m_godown, 9});
    QVERIFY(result.done);
    const DatabaseRow row = executeQuery(QStringLiteral("SELECT * FROM products WHERE id = ?"), {id}).first();
    QCOMPARE(row.value(QStringLiteral("design_no")).toString(), QStringLiteral("D-4 Glossy"));
    QVERIFY(row.value(QStringLiteral("size")).isNull());
    QCOMPARE(row.value(QStringLiteral("quantity_per_box")).toInt(), 4);
    QCOMPARE(row.value(QStringLiteral("low_stock_alert")).toInt(), 25);
    QCOMPARE(row.value(QStringLiteral("description")).toString(), QStringLiteral("Kitchen wall"));
    // Editing books no opening stock and leaves the draft alone.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM stock")), 0);
    QVERIFY(m_storage.getItem(QLatin1String(ProductDraftKeeper::storageKey)));
}

STONEWICK_TEST_MAIN(ProductSubmissionTest)
#include "tst_ProductSubmission.moc"
