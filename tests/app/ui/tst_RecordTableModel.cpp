// The views' table columns over a store's record list: rows follow the list change for change,
// headers come from the translation lookup and follow a change of language, and a paged list
// reads its next page through the table.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/Localisation.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ui/CatalogueColumns.h"
#include "sales/SalesStore.h"
#include "sales/ui/SalesColumns.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// Keeps no state of its own: the tests build their stores, notifiers and tables as locals, and the
// application language is the one process-wide setting they change.
class RecordTableModelTest : public QObject
{
    Q_OBJECT

public:
    explicit RecordTableModelTest(TestEnvironment &) {}

private Q_SLOTS:
    // Runs after each test and after each data row, even when a check has failed and returned
    // early, so a language set by one row cannot leak into the next test.
    void cleanup() { Localisation::instance().setLanguage(QStringLiteral("en")); }
    void rowsFollowTheStoreMovementByMovement();
    void headersFollowTheLanguage_data();
    void headersFollowTheLanguage();
    void pagedListReadsOnThroughTheTable();
};

void RecordTableModelTest::rowsFollowTheStoreMovementByMovement()
{
    // The locals are destroyed in reverse order, so the tester and spies go before the table, the
    // table before the store whose list it reads, and the database last of all.
    ScratchDatabase database;
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    const qint64 product =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, size) VALUES ('D-1', '600x600')"))
            .lastInsertId;
    const qint64 other =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no) VALUES ('D-2')")).lastInsertId;
    const qint64 godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')")).lastInsertId;
    store.loadStock();

    RecordTableModel<StockEntry> table(store.stockModel(), CatalogueColumns::stock());
    // Attached while the list is still empty, so the insertions, the change and the reload below
    // are all checked for consistent model signals, with failures reported as test failures.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The three spies tell a true row change from a rebuild. A table that reset itself on each
    // movement would show the right cells but fail the counts.
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);

    store.stockIn({product, godown, 5, {}});
    store.stockIn({other, godown, 2, {}});
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(table.columnCount(), 5);
    QCOMPARE(table.index(0, 0).data().toString(), QStringLiteral("D-1"));
    QCOMPARE(table.index(0, 1).data().toString(), QStringLiteral("600x600"));
    QCOMPARE(table.index(0, 3).data().toString(), QStringLiteral("Main"));
    QCOMPARE(table.index(1, 4).data().toDouble(), 2.0);
    QCOMPARE(table.index(1, 0).data(RecordIdRole).toLongLong(), store.stock().at(1).id);
    QCOMPARE(table.recordAt(1)->productId, other);

    // A movement on a listed row changes that row, whole, and nothing else.
    store.stockIn({product, godown, 1.5, {}});
    // The spy has been listening since before the first two movements, so a count of one also
    // proves that inserting rows announced no data change. The quantity becomes 5 + 1.5 = 6.5.
    QCOMPARE(changed.count(), 1);
    const QList<QVariant> arguments = changed.first();
    QCOMPARE(arguments.at(0).toModelIndex(), table.index(0, 0));
    QCOMPARE(arguments.at(1).toModelIndex(), table.index(0, 4));
    QCOMPARE(table.index(0, 4).data().toDouble(), 6.5);

    store.loadStock();
    // The first loadStock() ran before the spy existed, so the one reset is this reload, and none
    // of the three movements caused another.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(table.rowCount(), 2);
}

void RecordTableModelTest::headersFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("gu") << QStringLiteral("gu");
    QTest::newRow("hi") << QStringLiteral("hi");
}

void RecordTableModelTest::headersFollowTheLanguage()
{
    QFETCH(QString, language);
    // Listed in the order of the stock columns, because the loop below pairs key and header by
    // column number.
    const QStringList keys{QStringLiteral("designNumber"), QStringLiteral("size"), QStringLiteral("company"),
                           QStringLiteral("godown"), QStringLiteral("quantity")};
    const QStringList english{QStringLiteral("Design No"), QStringLiteral("Size"), QStringLiteral("Company"),
                              QStringLiteral("Godown"), QStringLiteral("Quantity")};
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    RecordTableModel<StockEntry> table(store.stockModel(), CatalogueColumns::stock());
    QSignalSpy relabelled(&table, &QAbstractItemModel::headerDataChanged);

    // The table is made in one language and shown after a switch to another.
    Localisation::instance().setLanguage(language == QLatin1String("en") ? QStringLiteral("hi") : QStringLiteral("en"));
    relabelled.clear();
    Localisation::instance().setLanguage(language);
    QCOMPARE(relabelled.count(), 1);

    QStringList shown;
    QStringList translated;
    for (int column = 0; column < table.columnCount(); ++column) {
        shown.append(table.headerData(column, Qt::Horizontal).toString());
        translated.append(t(keys.at(column)));
    }
    // Equality alone would also hold if the lookup fell back to English or to the key, hence the
    // separate checks for each language below.
    QCOMPARE(shown, translated);
    if (language == QLatin1String("en")) {
        QCOMPARE(shown, english);
    } else {
        // Words of the language's own table, not the English fallback or the bare key.
        QVERIFY2(shown.first() != english.first() && shown.first() != keys.first(), qPrintable(shown.first()));
        QVERIFY2(shown.last() != english.last(), qPrintable(shown.last()));
    }
}

void RecordTableModelTest::pagedListReadsOnThroughTheTable()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    SalesStore store(notifier);
    // The second page is a short one of 30 rows, so a single fetch must reach the end.
    const int invoices = SalesList::pageSize + 30;
    // Invoice i is stamped i seconds after ten o'clock, for example 10:01:05 for i = 65, so a
    // higher number is always later and newest first is a definite order. No customer is given,
    // which makes these walk-in sales.
    executeNonQuery(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO sales (invoice_number, sale_date, subtotal, total, paid, balance, payment_status) "
                       "SELECT 'w-' || i, printf('2026-01-01T10:%02d:%02d.000Z', i / 60, i % 60), 100, 100, 100, 0, "
                       "'PAID' FROM n"),
        {invoices});
    store.loadSales();
    RecordTableModel<Sale> table(store.model(), SalesColumns::invoices());
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);

    QCOMPARE(table.rowCount(), SalesList::pageSize);
    QVERIFY(table.canFetchMore({}));
    table.fetchMore({});
    QCOMPARE(table.rowCount(), invoices);
    // The whole second page arrives as one insertion, not one per row.
    QCOMPARE(inserted.count(), 1);
    QVERIFY(!table.canFetchMore({}));
    // Attached only now because the tester's own checks call fetchMore(), which would read the
    // second page before the paging checks above had seen it.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Newest first; a walk-in sale shows the walk-in name.
    QCOMPARE(table.index(0, 0).data().toString(), QStringLiteral("w-%1").arg(invoices));
    QCOMPARE(table.index(0, 2).data().toString(), QStringLiteral("Walk-in Customer"));
}

STONEWICK_GUI_TEST_MAIN(RecordTableModelTest)
#include "tst_RecordTableModel.moc"
