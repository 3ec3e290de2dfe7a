// Change announcements: one per committed write, naming every kind of data the write changed, none
// for a write that was undone, and none before the event loop runs (so no listener runs inside a
// write).
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ChangeHub.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/StockLedger.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "data/TransactionGuard.h"
#include "sales/SalesStore.h"

#include <QSignalSpy>

namespace {

// Row ids that makeShop() hands to the tests.
struct Shop
{
    qint64 tile = 0;
    qint64 godown = 0;
    qint64 customer = 0;
};

// Needs an open ScratchDatabase. The 10 tiles it puts in the godown are the supply the tests draw
// on, so their quantities must be changed together with it.
Shop makeShop()
{
    Shop shop;
    shop.tile =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id) VALUES ('T-1', 1)")).lastInsertId;
    shop.godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('A')")).lastInsertId;
    // The same 10 is entered twice, as the quantity held and as an incoming movement, so that the
    // two agree.
    StockLedger::addQuantity(shop.tile, shop.godown, 10);
    StockLedger::record({shop.tile, shop.godown, 10, StockType::in, {}, {}, {}});
    shop.customer = executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES ('Mehta')")).lastInsertId;
    return shop;
}

// A sale of one line at 500 each. With paid left at 0 the tests expect no "payments" among the
// announced kinds; with 200 paid they do.
SaleInput tiles(const Shop &shop, double quantity, double paid = 0)
{
    SaleInput input;
    input.customerId = shop.customer;
    SaleItemInput line;
    line.productId = shop.tile;
    line.quantity = quantity;
    line.unitPrice = 500;
    input.items = {line};
    input.paid = paid;
    return input;
}

// The kinds of every announcement the spy caught, one entry per announcement.
QList<QStringList> announced(const QSignalSpy &spy)
{
    QList<QStringList> kinds;
    for (const QList<QVariant> &arguments : spy)
        kinds.append(ChangeHub::names(arguments.first().value<DataKinds>()));
    return kinds;
}

// String lists compare in order, so a test must give the kinds in the order ChangeHub::names()
// returns them, not merely the same set.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *name : list)
        result.append(QLatin1String(name));
    return result;
}

} // namespace

class ChangeHubTest : public QObject
{
    Q_OBJECT

public:
    explicit ChangeHubTest(TestEnvironment &) {}

private Q_SLOTS:
    // QTest calls this before each test function and each data row, so no test sees stock or sales
    // left by another.
    void init()
    {
        m_database = std::make_unique<ScratchDatabase>();
        m_shop = makeShop();
        QCoreApplication::processEvents(); // announcements of the fixture itself
    }
    // Without this, the next init() would construct its new database while the old one still
    // existed, since the assignment destroys the old one only afterwards.
    void cleanup() { m_database.reset(); }

    void saleAnnouncesEverythingItMovedOnce();
    void failedSaleAnnouncesNothing();
    void announcedOnlyFromTheEventLoop();
    void writeInsideACallersTransactionWaitsForItsCommit();
    void rolledBackTransactionForgetsWhatItRecorded();
    void writesOfOtherStores_data();
    void writesOfOtherStores();

private:
    std::unique_ptr<ScratchDatabase> m_database;
    Shop m_shop;
};

void ChangeHubTest::saleAnnouncesEverythingItMovedOnce()
{
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    QSignalSpy spy(&ChangeHub::instance(), &ChangeHub::changed);

    sales.createSale(tiles(m_shop, 2));
    // The wait ends as soon as one announcement arrives. The extra round of events after it gives
    // a surplus second one the chance to show up in the comparison.
    QTRY_COMPARE(spy.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(announced(spy), QList<QStringList>{names({"sales", "stock", "customers"})});

    spy.clear();
    sales.createSale(tiles(m_shop, 1, 200));
    QTRY_COMPARE(spy.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(announced(spy), QList<QStringList>{names({"sales", "stock", "customers", "payments"})});
}

void ChangeHubTest::failedSaleAnnouncesNothing()
{
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    QSignalSpy spy(&ChangeHub::instance(), &ChangeHub::changed);

    // Stock and balance were already written when the shortage stops the sale: all of it is undone.
    SaleInput input = tiles(m_shop, 3);
    // The first line's 3 fit into the 10 in stock; this one asks for 50 with 7 left.
    SaleItemInput tooMany = input.items.first();
    tooMany.quantity = 50;
    input.items.append(tooMany);
    QVERIFY_THROWS_EXCEPTION(OperationError, sales.createSale(input));
    // An announcement is delivered by the event loop, so a count of 0 proves something only after
    // events have been processed.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);

    // The next sound write is announced with its own kinds only.
    sales.createSale(tiles(m_shop, 1));
    QTRY_COMPARE(spy.count(), 1);
}

void ChangeHubTest::announcedOnlyFromTheEventLoop()
{
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    QSignalSpy spy(&ChangeHub::instance(), &ChangeHub::changed);
    sales.createSale(tiles(m_shop, 1));
    // The sale is already written when createSale() returns, yet the spy must still be empty.
    QCOMPARE(spy.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
}

void ChangeHubTest::writeInsideACallersTransactionWaitsForItsCommit()
{
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    GodownStockStore stock(notifier);
    QSignalSpy spy(&ChangeHub::instance(), &ChangeHub::changed);
    {
        TransactionGuard transaction;
        sales.createSale(tiles(m_shop, 1));
        stock.stockIn({m_shop.tile, m_shop.godown, 5, {}});
        // Runs the event loop while the outer transaction is open: an announcement that did not
        // wait for the commit would reach the spy here.
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
        transaction.commit();
    }
    QCoreApplication::processEvents();
    // Both writes changed stock, but it is named once: their kinds are merged into a single
    // announcement.
    QCOMPARE(announced(spy), QList<QStringList>{names({"sales", "stock", "customers"})});
}

void ChangeHubTest::rolledBackTransactionForgetsWhatItRecorded()
{
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    QSignalSpy spy(&ChangeHub::instance(), &ChangeHub::changed);
    {
        // The guard leaves its scope without commit(), which is what undoes the sale.
        TransactionGuard transaction;
        sales.createSale(tiles(m_shop, 1));
    }
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);

    // A write of another kind brings out leftovers: a remembered "sales" or "stock" from the
    // undone sale would appear beside "customers".
    CustomerStore customers(notifier);
    customers.createCustomer({QStringLiteral("Shah"), {}, {}, {}, {}, 0});
    QCoreApplication::processEvents();
    QCOMPARE(announced(spy), QList<QStringList>{names({"customers"})});
}

void ChangeHubTest::writesOfOtherStores_data()
{
    // The number selects a case of the switch in writesOfOtherStores(), so rows and cases must be
    // changed together.
    QTest::addColumn<int>("store");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("stock in") << 0 << names({"stock"});
    QTest::newRow("transfer") << 1 << names({"stock"});
    QTest::newRow("payment") << 2 << names({"sales", "customers", "payments"});
    QTest::newRow("new godown") << 3 << names({"godowns"});
    QTest::newRow("reminder") << 4 << names({"sales", "reminders"});
}

void ChangeHubTest::writesOfOtherStores()
{
    QFETCH(int, store);
    QFETCH(QStringList, kinds);
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    GodownStockStore stock(notifier);
    PaymentStore payments(notifier);
    // Two tiles at 500 with nothing paid give the payment something to settle and the reminder a
    // sale to hang on; 8 tiles remain for the transfer.
    const qint64 sale = sales.createSale(tiles(m_shop, 2));
    const qint64 yard = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('B')")).lastInsertId;
    // Delivers the announcements of the preparation before the spy exists, so that it catches only
    // the write under test.
    QCoreApplication::processEvents();
    QSignalSpy spy(&ChangeHub::instance(), &ChangeHub::changed);

    // A row with a number that has no case writes nothing and then fails the comparison, as the
    // spy stays empty.
    switch (store) {
    case 0: stock.stockIn({m_shop.tile, m_shop.godown, 5, {}}); break;
    case 1: stock.transferStock({m_shop.tile, m_shop.godown, yard, 2, {}}); break;
    case 2: payments.collectPayment(m_shop.customer, 300); break;
    case 3: stock.createGodown(QStringLiteral("C")); break;
    case 4: sales.setReminder(sale, QStringLiteral("2026-12-20")); break;
    }
    QCoreApplication::processEvents();
    QCOMPARE(announced(spy), QList<QStringList>{kinds});
}

STONEWICK_TEST_MAIN(ChangeHubTest)
#include "tst_ChangeHub.moc"
