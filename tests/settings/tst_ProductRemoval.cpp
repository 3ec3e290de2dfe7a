// Removing products with their stock: the stock rows and history of the chosen products go and the
// products are marked deleted, in one transaction, so a failure of any step leaves every row as it
// was; other products, godowns, companies, customers and bills are never touched.
#include "TestEnvironment.h"
#include "support/CatalogueFixture.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ChangeHub.h"
#include "main/OperationError.h"
#include "settings/ProductRemoval.h"

#include <QSignalSpy>

// QtTest calls init and cleanup around every test and every data row, so each starts from the same
// shop in a fresh database. The notifier lives as long as the class and is therefore emptied at
// both ends.
class ProductRemovalTest : public QObject
{
    Q_OBJECT

public:
    explicit ProductRemovalTest(TestEnvironment &) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void removesStockHistoryAndProducts();
    void failingStepChangesNothing_data();
    void failingStepChangesNothing();

private:
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    QList<qint64> m_chosen; // two products with stock in both godowns
    qint64 m_kept = 0;      // a product with stock that stays
};

void ProductRemovalTest::init()
{
    // Has to come first: the fixture and the plain inserts below write to the database this opens.
    m_database = std::make_unique<ScratchDatabase>();
    CatalogueFixture shop(m_notifier);
    const qint64 company = shop.company(QStringLiteral("Kajaria"));
    const qint64 main = shop.godown(QStringLiteral("Main"));
    const qint64 yard = shop.godown(QStringLiteral("Yard"));
    // The first product has a company and the second has none, so removal is tried on both kinds.
    m_chosen = {shop.product(QStringLiteral("D-101"), QStringLiteral("600x600"), 0, company),
                shop.product(QStringLiteral("D-102"), QStringLiteral("800x800"))};
    // Shares its size and company with D-101, so a removal that matched on anything but the
    // product id would take this one as well and be noticed.
    m_kept = shop.product(QStringLiteral("D-103"), QStringLiteral("600x600"), 0, company);
    for (const qint64 product : {m_chosen.at(0), m_chosen.at(1), m_kept}) {
        // Three products in two godowns make six stock rows, of which two belong to the kept
        // product.
        shop.stockIn(product, main, 40);
        shop.stockIn(product, yard, 12);
    }
    executeNonQuery(QStringLiteral("INSERT INTO customers (id, name) VALUES (1, 'Patel Tiles')"));
    executeNonQuery(QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, sale_date, total, balance, "
                                   "payment_status) VALUES (1, '1', 1, '2026-03-15T09:00:00.000Z', 1500, 0, 'PAID')"));
    // Puts a chosen product on a bill, 3 at 500 making 1500, so the test can show that removal
    // leaves the bill line as it was.
    executeNonQuery(QStringLiteral("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, total) "
                                   "VALUES (1, ?, 3, 500, 1500)"),
                    {m_chosen.at(0)});
    // Announcements still waiting are delivered here, before a test attaches its spy; otherwise
    // they would be counted together with the removal's own.
    QCoreApplication::processEvents(); // the fixture's own announcements
    m_notifier.clear();
}

void ProductRemovalTest::cleanup()
{
    m_database.reset();
    m_notifier.clear();
}

void ProductRemovalTest::removesStockHistoryAndProducts()
{
    // Taken before the removal so that whole tables can be compared row by row afterwards, not
    // just counted.
    const auto before = ScratchDatabase::snapshot();
    QSignalSpy announced(&ChangeHub::instance(), &ChangeHub::changed);

    ProductRemoval::removeWithStock(m_chosen);

    // The ids travel as one JSON array, such as [1,2], bound to a single placeholder; json_each
    // turns it back into rows inside the query. This way the SQL text stays the same however many
    // ids there are.
    const QString chosen = idListParameter(m_chosen);
    // Each query passed in must have exactly one placeholder, for the id list, and give the count
    // as its first column.
    const auto countOf = [&chosen](const QString &sql) { return executeQuery(sql, {chosen}).first().first().toInt(); };
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM stock WHERE product_id IN (SELECT value FROM json_each(?))")),
             0);
    QCOMPARE(countOf(QStringLiteral(
                 "SELECT COUNT(*) FROM stock_transactions WHERE product_id IN (SELECT value FROM json_each(?))")),
             0);
    QCOMPARE(countOf(QStringLiteral(
                 "SELECT COUNT(*) FROM products WHERE active = 1 AND id IN (SELECT value FROM json_each(?))")),
             0);
    // The products stay as rows, marked deleted: old bills still name them.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM products WHERE id IN (SELECT value FROM json_each(?))")), 2);

    const auto after = ScratchDatabase::snapshot();
    // The first table that differs ends the test, with its name as the message.
    for (const QString &table :
         {QStringLiteral("godowns"), QStringLiteral("companies"), QStringLiteral("customers"), QStringLiteral("sales"),
          QStringLiteral("sale_items"), QStringLiteral("product_categories")})
        QVERIFY2(after.value(table) == before.value(table), qPrintable(table));
    // The other product keeps its row, its stock and its history.
    const auto keptRows = [this](const QMap<QString, DatabaseRows> &tables, const QString &table,
                                 const QString &column) {
        // The column is a parameter because products are matched by id while stock and history are
        // matched by product_id.
        DatabaseRows rows;
        for (const DatabaseRow &row : tables.value(table)) {
            if (row.value(column).toLongLong() == m_kept)
                rows.append(row);
        }
        return rows;
    };
    // Checked before the comparison, since two empty lists would be equal too.
    QCOMPARE(keptRows(after, QStringLiteral("stock"), QStringLiteral("product_id")).size(), 2);
    QVERIFY(keptRows(after, QStringLiteral("stock"), QStringLiteral("product_id"))
            == keptRows(before, QStringLiteral("stock"), QStringLiteral("product_id")));
    QVERIFY(keptRows(after, QStringLiteral("stock_transactions"), QStringLiteral("product_id"))
            == keptRows(before, QStringLiteral("stock_transactions"), QStringLiteral("product_id")));
    QVERIFY(keptRows(after, QStringLiteral("products"), QStringLiteral("id"))
            == keptRows(before, QStringLiteral("products"), QStringLiteral("id")));

    // One announcement, after the commit, naming both kinds.
    QTRY_COMPARE(announced.size(), 1);
    const DataKinds kinds = announced.first().first().value<DataKinds>();
    QVERIFY(kinds.testFlag(DataKind::Stock));
    QVERIFY(kinds.testFlag(DataKind::Catalogue));
    // Removal itself raises no notice; telling the user is left to its caller.
    QVERIFY(m_notifier.all().isEmpty());
}

// Each row makes another step of the removal fail. The triggers are temporary, so they belong to
// the connection and not to the database file, and RAISE(ABORT) turns the refused statement into
// an error.
void ProductRemovalTest::failingStepChangesNothing_data()
{
    QTest::addColumn<QString>("trigger");
    // The last step failing is the case that matters most: the stock is already gone by then.
    QTest::newRow("marking the products") << QStringLiteral(
        "CREATE TEMP TRIGGER refuse_step BEFORE UPDATE ON products BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QTest::newRow("removing the history") << QStringLiteral(
        "CREATE TEMP TRIGGER refuse_step BEFORE DELETE ON stock_transactions BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    QTest::newRow("removing the stock") << QStringLiteral(
        "CREATE TEMP TRIGGER refuse_step BEFORE DELETE ON stock BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

void ProductRemovalTest::failingStepChangesNothing()
{
    QFETCH(QString, trigger);
    executeNonQuery(trigger);
    // Taken after the trigger is in place, so the trigger cannot itself account for a difference.
    const auto before = ScratchDatabase::snapshot();
    QSignalSpy announced(&ChangeHub::instance(), &ChangeHub::changed);

    QVERIFY_THROWS_EXCEPTION(OperationError, ProductRemoval::removeWithStock(m_chosen));

    QVERIFY(ScratchDatabase::snapshot() == before);
    // Gives a queued announcement the chance to arrive; without this a count of 0 would prove
    // nothing.
    QCoreApplication::processEvents();
    QCOMPARE(announced.size(), 0);
    // The connection is usable again: no transaction was left open.
    executeNonQuery(QStringLiteral("DROP TRIGGER temp.refuse_step"));
    // The same call now succeeds with the same ids, and only the kept product's two stock rows are
    // left.
    ProductRemoval::removeWithStock(m_chosen);
    QCOMPARE(CatalogueFixture::count(QStringLiteral("stock")), 2);
}

STONEWICK_TEST_MAIN(ProductRemovalTest)
#include "tst_ProductRemoval.moc"
