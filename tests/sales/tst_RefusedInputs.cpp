// Figures no screen should send to the money stores: numbers that are not finite, quantities not
// above 0, money below 0, amounts below half a paisa. Each is refused with a message, and the shop's
// books — every row of every table — are exactly as they were, with no change announced.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ChangeHub.h"
#include "catalogue/StockLedger.h"
#include "customers/PaymentStore.h"
#include "sales/SalesStore.h"

#include <QSignalSpy>

#include <functional>
#include <limits>

namespace {

// NaN makes every ordered comparison false, so a check written as amount < 0 lets it through.
// Positive infinity passes amount > 0. Both therefore need a test for being finite, not just a
// range check.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Row ids that makeShop fills in. Attempts receive them when they run, because the ids do not
// exist while the data rows are being built.
struct Shop
{
    qint64 tile = 0;   // Tiles, 10 boxes in godown A
    qint64 marble = 0; // Marble, 10 pieces in godown A
    qint64 godown = 0;
    qint64 customer = 0;
    qint64 sale = 0; // the customer's pending ₹1,000 bill
};

// Builds the starting books in dependency order: products and godown before their stock, customer
// before the bill. The bill goes through SalesStore, which posts its own success message, so both
// tests clear the notifier afterwards.
Shop makeShop(SalesStore &sales)
{
    Shop shop;
    shop.tile =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id, price) VALUES ('T-1', 1, 500)"))
            .lastInsertId;
    shop.marble =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id, price) VALUES ('M-1', 2, 90)"))
            .lastInsertId;
    shop.godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('A')")).lastInsertId;
    for (const qint64 product : {shop.tile, shop.marble}) {
        // The quantity on hand and the stock movement are written by separate calls. Both are
        // given 10, so the books start out in agreement.
        StockLedger::addQuantity(product, shop.godown, 10);
        StockLedger::record({product, shop.godown, 10, StockType::in, {}, {}, {}});
    }
    // The balance of 250 is set directly on the customer and is separate from the bill below,
    // which comes to 2 × 500 = 1,000.
    shop.customer =
        executeNonQuery(QStringLiteral("INSERT INTO customers (name, balance) VALUES ('Mehta Builders', 250)"))
            .lastInsertId;
    SaleInput input;
    input.customerId = shop.customer;
    input.saleDate = QStringLiteral("2026-03-10T06:30:00.000Z");
    SaleItemInput line;
    line.productId = shop.tile;
    line.quantity = 2;
    line.unitPrice = 500;
    input.items = {line};
    // This is the first sale in a fresh database, which is why a later successful sale is
    // announced as number 2.
    shop.sale = sales.createSale(input);
    return shop;
}

// A sound sale of one tile line and one measured marble line, for a case to spoil one figure of.
SaleInput soundSale(const Shop &shop)
{
    SaleInput input;
    input.customerId = shop.customer;
    SaleItemInput tiles;
    tiles.productId = shop.tile;
    tiles.quantity = 1;
    tiles.unitPrice = 500;
    // The godown shares add up to the line's quantity, here 1 of 1, so the unspoilt line is
    // consistent.
    tiles.godownAllocations = QList<AllocationInput>{{shop.godown, 1}};
    SaleItemInput marble;
    marble.productId = shop.marble;
    marble.quantity = 2;
    marble.unitPrice = 90;
    marble.unitType = QStringLiteral("SQFT");
    // The measures agree with each other: 96 × 48 inches is 4,608 square inches, or 32 square
    // feet, and two slabs make 64. The slab size entry repeats the same figures as length, width,
    // count and area.
    marble.length = 96;
    marble.width = 48;
    marble.area = 64;
    marble.slabSizes = QList<SlabSize>{{96, 48, 2, 64}};
    input.items = {tiles, marble};
    input.discount = 10;
    input.tax = 5;
    input.paid = 100;
    return input;
}

// Takes its lines and totals from soundSale, so creating and editing are tried with the same
// figures. It targets the pending bill from makeShop, whose single tile line is thereby edited
// into a tile line and a marble line.
SaleUpdate soundUpdate(const Shop &shop)
{
    const SaleInput input = soundSale(shop);
    SaleUpdate update;
    update.saleId = shop.sale;
    update.customerId = shop.customer;
    update.items = input.items;
    update.discount = input.discount;
    update.tax = input.tax;
    update.paid = input.paid;
    return update;
}

using Attempt = std::function<void(SalesStore &, PaymentStore &, const Shop &)>;

// Returns a deferred call, since the stores and the shop exist only once the test body runs. The
// spoiler is captured by value because the data function has returned by then. It is applied to a
// fresh sound sale, so the spoilt figure is the only difference and the message can be traced to
// it.
Attempt creating(std::function<void(SaleInput &)> spoil)
{
    return [spoil](SalesStore &sales, PaymentStore &, const Shop &shop) {
        SaleInput input = soundSale(shop);
        spoil(input);
        sales.createSale(input);
    };
}

// The same arrangement for edits: a sound update is built at run time, spoilt, then sent to
// updateSale.
Attempt updating(std::function<void(SaleUpdate &)> spoil)
{
    return [spoil](SalesStore &sales, PaymentStore &, const Shop &shop) {
        SaleUpdate update = soundUpdate(shop);
        spoil(update);
        sales.updateSale(update);
    };
}

// Collects from the customer as a whole. The customer id is valid, so the amount alone decides
// whether it is refused.
Attempt collecting(double amount)
{
    return [amount](SalesStore &, PaymentStore &payments, const Shop &shop) {
        payments.collectPayment(shop.customer, amount);
    };
}

// Collects against one bill through a different store method, so the amount rule has to hold on
// this route as well.
Attempt collectingForSale(double amount)
{
    return [amount](SalesStore &, PaymentStore &payments, const Shop &shop) {
        payments.collectPaymentForSale(shop.sale, amount);
    };
}

} // namespace

// Lets addColumn and QFETCH carry an Attempt through Qt's meta-type system. The macro specialises
// a Qt template, so it must stand at global scope, outside the unnamed namespace, and before the
// first use.
Q_DECLARE_METATYPE(Attempt)

class RefusedInputsTest : public QObject
{
    Q_OBJECT

public:
    explicit RefusedInputsTest(TestEnvironment &) {}

private Q_SLOTS:
    void refusedWithNothingWritten_data();
    void refusedWithNothingWritten();
    void soundFiguresAreTaken_data();
    void soundFiguresAreTaken();
};

void RefusedInputsTest::refusedWithNothingWritten_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<QString>("message");

    // A refused sale is reported as this prefix followed by the reason. Comparing the full text
    // checks that the right figure was blamed, not merely that something was refused.
    const QString create = QStringLiteral("Failed to create sale. ");
    QTest::newRow("sale: paid NaN") << creating([](SaleInput &s) { s.paid = notANumber; })
                                    << create + QStringLiteral("Amount paid must be a number, 0 or more");
    QTest::newRow("sale: paid infinite") << creating([](SaleInput &s) { s.paid = infinity; })
                                         << create + QStringLiteral("Amount paid must be a number, 0 or more");
    QTest::newRow("sale: paid below 0") << creating([](SaleInput &s) { s.paid = -100; })
                                        << create + QStringLiteral("Amount paid must be a number, 0 or more");
    QTest::newRow("sale: discount NaN") << creating([](SaleInput &s) { s.discount = notANumber; })
                                        << create + QStringLiteral("Discount must be a number, 0 or more");
    QTest::newRow("sale: discount below 0") << creating([](SaleInput &s) { s.discount = -50; })
                                            << create + QStringLiteral("Discount must be a number, 0 or more");
    QTest::newRow("sale: tax NaN") << creating([](SaleInput &s) { s.tax = notANumber; })
                                   << create + QStringLiteral("Tax must be a number, 0 or more");
    // Here the discount is only 10, well under the subtotal, so a negative tax has no explanation
    // and is refused. The accepted counterpart, with a discount above the subtotal, is in
    // soundFiguresAreTaken_data.
    QTest::newRow("sale: tax below 0 without discount")
        << creating([](SaleInput &s) { s.tax = -5; }) << create + QStringLiteral("Tax must be a number, 0 or more");
    QTest::newRow("line: quantity below 0") << creating([](SaleInput &s) { s.items[0].quantity = -5; })
                                            << create + QStringLiteral("Line 1: quantity must be a number above 0");
    // Quantity is stricter than the other figures: 0 is refused here, while a rate of 0 is a valid
    // free line.
    QTest::newRow("line: quantity 0") << creating([](SaleInput &s) { s.items[1].quantity = 0; })
                                      << create + QStringLiteral("Line 2: quantity must be a number above 0");
    QTest::newRow("line: quantity NaN") << creating([](SaleInput &s) { s.items[0].quantity = notANumber; })
                                        << create + QStringLiteral("Line 1: quantity must be a number above 0");
    QTest::newRow("line: quantity infinite") << creating([](SaleInput &s) { s.items[0].quantity = infinity; })
                                             << create + QStringLiteral("Line 1: quantity must be a number above 0");
    QTest::newRow("line: rate NaN") << creating([](SaleInput &s) { s.items[0].unitPrice = notANumber; })
                                    << create + QStringLiteral("Line 1: rate must be a number, 0 or more");
    QTest::newRow("line: rate below 0") << creating([](SaleInput &s) { s.items[1].unitPrice = -90; })
                                        << create + QStringLiteral("Line 2: rate must be a number, 0 or more");
    QTest::newRow("line: discount below 0") << creating([](SaleInput &s) { s.items[0].discount = -1; })
                                            << create + QStringLiteral("Line 1: discount must be a number, 0 or more");
    QTest::newRow("line: tax infinite") << creating([](SaleInput &s) { s.items[0].tax = infinity; })
                                        << create + QStringLiteral("Line 1: tax must be a number, 0 or more");
    // Measures are spoilt on the marble line because soundSale fills them in only there.
    QTest::newRow("line: area NaN") << creating([](SaleInput &s) { s.items[1].area = notANumber; })
                                    << create + QStringLiteral("Line 2: area must be a number, 0 or more");
    QTest::newRow("line: length below 0") << creating([](SaleInput &s) { s.items[1].length = -96; })
                                          << create + QStringLiteral("Line 2: length must be a number, 0 or more");
    QTest::newRow("line: wastage infinite") << creating([](SaleInput &s) { s.items[1].wastagePercent = infinity; })
                                            << create + QStringLiteral("Line 2: wastage must be a number, 0 or more");
    QTest::newRow("line: polishing below 0")
        << creating([](SaleInput &s) { s.items[1].polishingCharge = -20; })
        << create + QStringLiteral("Line 2: polishing charge must be a number, 0 or more");
    // The slab list is dereferenced before it is indexed, so this relies on soundSale having set
    // it with at least one entry. The message names the line but not which slab.
    QTest::newRow("line: slab size NaN") << creating([](SaleInput &s) { (*s.items[1].slabSizes)[0].area = notANumber; })
                                         << create + QStringLiteral("Line 2: slab sizes must be numbers, 0 or more");
    // Likewise this needs the godown share that soundSale gives the tile line. The line's own
    // quantity stays at 1, so only the share can cause the refusal.
    QTest::newRow("line: godown share infinite")
        << creating([](SaleInput &s) { (*s.items[0].godownAllocations)[0].quantity = infinity; })
        << create + QStringLiteral("Line 1: godown quantities must be numbers, 0 or more");

    // Edits give the same reasons as new sales under a different prefix, so a smaller selection of
    // figures is tried here.
    const QString update = QStringLiteral("Failed to update invoice. ");
    QTest::newRow("edit: paid NaN") << updating([](SaleUpdate &u) { u.paid = notANumber; })
                                    << update + QStringLiteral("Amount paid must be a number, 0 or more");
    QTest::newRow("edit: quantity below 0") << updating([](SaleUpdate &u) { u.items[0].quantity = -5; })
                                            << update + QStringLiteral("Line 1: quantity must be a number above 0");
    QTest::newRow("edit: rate NaN") << updating([](SaleUpdate &u) { u.items[1].unitPrice = notANumber; })
                                    << update + QStringLiteral("Line 2: rate must be a number, 0 or more");
    QTest::newRow("edit: discount below 0") << updating([](SaleUpdate &u) { u.discount = -1; })
                                            << update + QStringLiteral("Discount must be a number, 0 or more");
    QTest::newRow("edit: edge cutting NaN")
        << updating([](SaleUpdate &u) { u.items[1].edgeCuttingCharge = notANumber; })
        << update + QStringLiteral("Line 2: edge cutting charge must be a number, 0 or more");

    // Collections have one message without a prefix for every bad amount, whether not finite,
    // zero, negative or too small.
    const QString notMoney = QStringLiteral("Payment amount must be greater than 0");
    QTest::newRow("collection: NaN") << collecting(notANumber) << notMoney;
    QTest::newRow("collection: infinite") << collecting(infinity) << notMoney;
    // In paise this is 0.4, which rounds to 0, so taking it would record a payment of nothing. The
    // limit is 0.005, which rounds up to one paisa and is accepted in the other test.
    QTest::newRow("collection: below half a paisa") << collecting(0.004) << notMoney;
    QTest::newRow("collection: 0") << collecting(0) << notMoney;
    QTest::newRow("collection: below 0") << collecting(-500) << notMoney;
    QTest::newRow("bill collection: NaN") << collectingForSale(notANumber) << notMoney;
    // Negative infinity is both below 0 and not finite; the customer route above tries the
    // positive one.
    QTest::newRow("bill collection: infinite") << collectingForSale(-infinity) << notMoney;
    QTest::newRow("bill collection: below half a paisa") << collectingForSale(0.0049) << notMoney;
    QTest::newRow("bill collection: below 0") << collectingForSale(-1) << notMoney;
}

void RefusedInputsTest::refusedWithNothingWritten()
{
    QFETCH(Attempt, attempt);
    QFETCH(QString, message);
    ScratchDatabase database;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    PaymentStore payments(notifier);
    const Shop shop = makeShop(sales);
    // Delivers any change announcements still queued from makeShop before the spy is attached.
    // Otherwise they would arrive during the later processEvents and be counted against the
    // refused attempt.
    QCoreApplication::processEvents();
    notifier.clear();
    // Taken after the setup and just before the attempt, so any difference found later was made by
    // the attempt.
    const QMap<QString, DatabaseRows> before = ScratchDatabase::snapshot();
    QSignalSpy announcements(&ChangeHub::instance(), &ChangeHub::changed);

    // Throwing is allowed but not demanded, because the message and the books decide the outcome.
    // An exception of any other type is not caught here and so is not mistaken for a refusal.
    try {
        attempt(sales, payments, shop);
    } catch (const OperationError &) {
        // A refused sale is also passed on to the caller, whose form stays open.
    }
    // Gives an announcement queued by the attempt the chance to arrive. Without this, a count of 0
    // could merely mean that it had not been delivered yet.
    QCoreApplication::processEvents();

    // The whole list is compared, so a second error message for the same refusal fails as well.
    QCOMPARE(notifier.errors(), QStringList{message});
    QVERIFY(notifier.successes().isEmpty());
    // Comparing every table also catches a partial write, such as stock moved or a balance changed
    // before the bad figure was noticed.
    QCOMPARE(ScratchDatabase::snapshot(), before);
    QCOMPARE(announcements.count(), 0);
}

void RefusedInputsTest::soundFiguresAreTaken_data()
{
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<QString>("message");
    // An unspoilt sale must pass, or the refusals could be due to something wrong in soundSale
    // itself. The number is 2 because makeShop's bill is 1.
    QTest::newRow("sale as sent") << creating([](SaleInput &) {}) << QStringLiteral("Sale created: 2");
    // A discount above the subtotal makes the taxable value, and so the GST, negative.
    QTest::newRow("sale: tax below 0 under a larger discount") << creating([](SaleInput &s) {
        // The subtotal is 500 for the tiles plus 64 × 90 = 5,760 for the marble, 6,260 in all.
        // Less 7,000 that leaves −740, and −66.6 is 9% of it. Paid is set to 0 because nothing is
        // left to pay.
        s.discount = 7000;
        s.tax = -66.6;
        s.paid = 0;
    }) << QStringLiteral("Sale created: 2");
    QTest::newRow("sale: free line") << creating([](SaleInput &s) { s.items[0].unitPrice = 0; })
                                     << QStringLiteral("Sale created: 2");
    QTest::newRow("edit as sent") << updating([](SaleUpdate &) {}) << QStringLiteral("Invoice updated successfully");
    // Half a paisa is the smallest amount taken: 0.005 rounds up to 0.01, and the message shows
    // the rounded figure.
    QTest::newRow("collection of half a paisa")
        << collecting(0.005) << QStringLiteral("₹0.01 collected and applied to 1 item(s)");
}

void RefusedInputsTest::soundFiguresAreTaken()
{
    QFETCH(Attempt, attempt);
    QFETCH(QString, message);
    ScratchDatabase database;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    PaymentStore payments(notifier);
    const Shop shop = makeShop(sales);
    // Removes the message about makeShop's own sale, which would otherwise be the first success
    // read below.
    notifier.clear();

    // Not wrapped in a try block, so an OperationError thrown for sound figures fails the row.
    attempt(sales, payments, shop);

    // Checked before the successes are read: on failure the test stops here and prints the store's
    // own error texts, and first() is not called on a list that may be empty.
    QVERIFY2(notifier.errors().isEmpty(), qPrintable(notifier.errors().join(QLatin1Char('\n'))));
    QCOMPARE(notifier.successes().first(), message);
}

STONEWICK_TEST_MAIN(RefusedInputsTest)
#include "tst_RefusedInputs.moc"
