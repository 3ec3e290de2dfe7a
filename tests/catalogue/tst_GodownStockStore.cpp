// Godowns and stock: every movement's history rows, the refusals, and failures that must leave
// nothing half-written. After every case a stock row's quantity equals the sum of its history.
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/LedgerChecks.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ReportedError.h"
#include "catalogue/GodownStockStore.h"

#include <QAbstractItemModelTester>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every digit that tells two doubles apart: stock is kept unrounded.
QString exact(double value)
{
    // Gives the shortest text that reads back as the same double: 12.5 prints as "12.5", but 0.7 -
    // 0.4 prints as 0.29999999999999993 and not as 0.3, so a rounded quantity would show up in a
    // comparison.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Holds the ids of the rows that makeShop inserts. They are 0 until then, and 0 is also what the
// tests pass for "no godown" or "no product".
struct Shop
{
    qint64 product = 0;
    qint64 other = 0; // a second product
    qint64 a = 0;     // godown "A Main"
    qint64 b = 0;     // godown "B Yard"
};

using Scenario = std::function<void(GodownStockStore &, const Shop &)>;

// Inserts by SQL rather than through a store, so the set-up leaves no toasts or history behind. A
// ScratchDatabase must exist before it is called. Godown a is inserted before b, which is the
// order stockOf relies on.
Shop makeShop()
{
    Shop shop;
    shop.product = executeNonQuery(QStringLiteral("INSERT INTO products (design_no, size) VALUES ('D-100', '600x600')"))
                       .lastInsertId;
    shop.other = executeNonQuery(QStringLiteral("INSERT INTO products (design_no) VALUES ('D-200')")).lastInsertId;
    shop.a = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('A Main')")).lastInsertId;
    shop.b = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('B Yard')")).lastInsertId;
    return shop;
}

// History rows as "godown type reference-type reference quantity notes", godowns by letter.
QStringList history(const Shop &shop)
{
    // Turns ids into letters, so the expected rows do not depend on id values. It serves
    // reference_id as well, since a transfer stores the other godown there. An id that is neither
    // godown prints as its number and makes the mismatch readable.
    const auto letter = [&shop](const QVariant &id) {
        if (id.isNull())
            return QStringLiteral("-");
        return id.toLongLong() == shop.a   ? QStringLiteral("A")
               : id.toLongLong() == shop.b ? QStringLiteral("B")
                                           : id.toString();
    };
    QStringList rows;
    // Ordered by id, so the rows appear in the order they were written. Only the first product's
    // history is read; a scenario that moves the other product has to check it in another way.
    for (
        const DatabaseRow &row : executeQuery(
            QStringLiteral(
                "SELECT godown_id, transaction_type, reference_type, reference_id, quantity, notes FROM stock_transactions "
                "WHERE product_id = ? ORDER BY id"),
            {shop.product})) {
        // A transfer of 4 from a to b, for example, gives "A TRANSFER TRANSFER B -4 To shop" for
        // its outgoing side. NULL prints as "-", so a missing note and an empty one look
        // different.
        rows.append(QStringList{
            letter(row.value(QStringLiteral("godown_id"))), row.value(QStringLiteral("transaction_type")).toString(),
            row.value(QStringLiteral("reference_type")).isNull()
                ? QStringLiteral("-")
                : row.value(QStringLiteral("reference_type")).toString(),
            letter(row.value(QStringLiteral("reference_id"))), exact(row.value(QStringLiteral("quantity")).toDouble()),
            row.value(QStringLiteral("notes")).isNull() ? QStringLiteral("-")
                                                        : row.value(QStringLiteral("notes")).toString()}
                        .join(QLatin1Char(' ')));
    }
    return rows;
}

// "A=6 B=4": the product's stock rows by godown letter.
QString stockOf(const Shop &shop)
{
    QStringList parts;
    for (const DatabaseRow &row :
         executeQuery(QStringLiteral("SELECT godown_id, quantity FROM stock WHERE product_id = ? ORDER BY godown_id"),
                      {shop.product})) {
        // Any godown that is not a prints as B, so this helper fits only tests with the two
        // godowns of makeShop. A row holding zero prints as "A=0", while a missing row prints
        // nothing.
        const QString godown =
            row.value(QStringLiteral("godown_id")).toLongLong() == shop.a ? QStringLiteral("A") : QStringLiteral("B");
        parts.append(godown + QLatin1Char('=') + exact(row.value(QStringLiteral("quantity")).toDouble()));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Lets a std::function travel as a column of a Qt Test table, so each data row can carry the
// action it tests. The macro specialises a Qt template and therefore has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Scenario)

class GodownStockStoreTest : public QObject
{
    Q_OBJECT

public:
    // The environment is not used: each test makes its own database, notifier and store, so none
    // depends on what another one left behind.
    explicit GodownStockStoreTest(TestEnvironment &) {}

private Q_SLOTS:
    void movementsWriteTheirHistory_data();
    void movementsWriteTheirHistory();
    void refusalsShowOneMessageAndWriteNothing_data();
    void refusalsShowOneMessageAndWriteNothing();
    void failuresLeaveNothingHalfWritten_data();
    void failuresLeaveNothingHalfWritten();
    void fractionsAddingUpToWhatIsShownCanBeTakenOut();
    void godownNamesAreUniqueAgainstDeletedOnes();
    void stockListShowsActiveProductsInActiveGodowns();
    void stockOfDeletedGodownStillCounts();
    void stockOfOneCompanyOrGodownIsThatPartOfTheList();
    void deletingStockOfProductsTakesTheirHistory();
};

void GodownStockStoreTest::movementsWriteTheirHistory_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QStringList>("expectedHistory");
    QTest::addColumn<QString>("expectedStock");
    QTest::addColumn<QStringList>("expectedToasts");

    // The braces left empty for the note are stored as NULL, hence the last "-". A plain stock in
    // has no reference type or reference either.
    QTest::newRow("stock in creates the row") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockIn({shop.product, shop.a, 10, {}});
    }) << QStringList{QStringLiteral("A IN - - 10 -")}
                                              << QStringLiteral("A=10")
                                              << QStringList{QStringLiteral("Stock added successfully")};
    // The godown keeps a single stock row, 10 + 2.5 = 12.5, while each movement adds its own
    // history row with its own note.
    QTest::newRow("second stock in adds to the row")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.stockIn({shop.product, shop.a, 10, QStringLiteral("First lot")});
               s.stockIn({shop.product, shop.a, 2.5, {}});
           })
        << QStringList{QStringLiteral("A IN - - 10 First lot"), QStringLiteral("A IN - - 2.5 -")}
        << QStringLiteral("A=12.5")
        << QStringList{QStringLiteral("Stock added successfully"), QStringLiteral("Stock added successfully")};
    QTest::newRow("supplier bill books only usable lines")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               // Only the first two lines have a quantity above zero and a godown. Zero, a missing
               // godown, a negative quantity and NaN are skipped without an error, and the toast
               // counts the two that were booked. A line without a note gets "Supplier bill
               // import"; a given note is kept.
               s.stockInBulk({{shop.product, shop.a, 4, {}},
                              {shop.product, shop.b, 3, QStringLiteral("Bill 42")},
                              {shop.product, shop.a, 0, {}},
                              {shop.product, 0, 5, {}},
                              {shop.product, shop.b, -1, {}},
                              {shop.product, shop.b, std::numeric_limits<double>::quiet_NaN(), {}}});
           })
        << QStringList{QStringLiteral("A IN - - 4 Supplier bill import"), QStringLiteral("B IN - - 3 Bill 42")}
        << QStringLiteral("A=4 B=3") << QStringList{QStringLiteral("Stock added (2 warehouse lines)")};
    // With one line booked the toast must use the singular, "1 warehouse line".
    QTest::newRow("supplier bill of one line") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockInBulk({{shop.product, shop.b, 1, {}}});
    }) << QStringList{QStringLiteral("B IN - - 1 Supplier bill import")}
                                               << QStringLiteral("B=1")
                                               << QStringList{QStringLiteral("Stock added (1 warehouse line)")};
    // History quantities carry a sign: the removal is written as -4, so that 10 - 4 = 6 is both
    // the sum of the history and the stock.
    QTest::newRow("stock out") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockIn({shop.product, shop.a, 10, {}});
        s.stockOut({shop.product, shop.a, 4, QStringLiteral("Breakage")});
    }) << QStringList{QStringLiteral("A IN - - 10 -"), QStringLiteral("A OUT - - -4 Breakage")}
                               << QStringLiteral("A=6")
                               << QStringList{QStringLiteral("Stock added successfully"),
                                              QStringLiteral("Stock removed successfully")};
    // Taking out exactly what is held is allowed, and the emptied row is kept with quantity 0
    // instead of being deleted.
    QTest::newRow("stock out of all that is there leaves a zero row")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.stockIn({shop.product, shop.a, 5, {}});
               s.stockOut({shop.product, shop.a, 5, {}});
           })
        << QStringList{QStringLiteral("A IN - - 5 -"), QStringLiteral("A OUT - - -5 -")} << QStringLiteral("A=0")
        << QStringList{QStringLiteral("Stock added successfully"), QStringLiteral("Stock removed successfully")};
    // The outgoing side is written first with -4, the incoming side second with +4, and each names
    // the other godown as its reference. The two cancel out, so the product's total stays 10.
    QTest::newRow("transfer writes both sides pointing at each other")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.stockIn({shop.product, shop.a, 10, {}});
               s.transferStock({shop.product, shop.a, shop.b, 4, QStringLiteral("To shop")});
           })
        << QStringList{QStringLiteral("A IN - - 10 -"), QStringLiteral("A TRANSFER TRANSFER B -4 To shop"),
                       QStringLiteral("B TRANSFER TRANSFER A 4 To shop")}
        << QStringLiteral("A=6 B=4")
        << QStringList{QStringLiteral("Stock added successfully"), QStringLiteral("Stock transferred successfully")};
    // The argument is the quantity counted, not the difference. The store works out 10 - 12.5 =
    // -2.5 for the history and writes a note itself when none is given. A successful adjustment
    // shows no toast, so only the one from stockIn is expected.
    QTest::newRow("adjustment down to a count")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.stockIn({shop.product, shop.a, 12.5, {}});
               s.adjustStock(shop.product, shop.a, 10);
           })
        << QStringList{QStringLiteral("A IN - - 12.5 -"),
                       QStringLiteral("A ADJUSTMENT - - -2.5 Stock adjusted from 12.5 to 10")}
        << QStringLiteral("A=10") << QStringList{QStringLiteral("Stock added successfully")};
    // A missing row counts as 0, so 7 is both the difference in the history and the new quantity.
    // The given note takes the place of the generated one.
    QTest::newRow("adjustment of a godown without a row creates it")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.adjustStock(shop.product, shop.b, 7, QStringLiteral("Counted"));
           })
        << QStringList{QStringLiteral("B ADJUSTMENT - - 7 Counted")} << QStringLiteral("B=7") << QStringList{};
    // The difference is 0, and a movement of nothing must not add a history row.
    QTest::newRow("adjustment to the same count writes nothing")
        << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.stockIn({shop.product, shop.a, 10, {}});
               s.adjustStock(shop.product, shop.a, 10);
           })
        << QStringList{QStringLiteral("A IN - - 10 -")} << QStringLiteral("A=10")
        << QStringList{QStringLiteral("Stock added successfully")};
}

void GodownStockStoreTest::movementsWriteTheirHistory()
{
    QFETCH(Scenario, scenario);
    QFETCH(QStringList, expectedHistory);
    QFETCH(QString, expectedStock);
    QFETCH(QStringList, expectedToasts);
    ScratchDatabase database;
    // Has to follow the ScratchDatabase, into which the rows are inserted.
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);

    scenario(store, shop);

    QCOMPARE(history(shop), expectedHistory);
    QCOMPARE(stockOf(shop), expectedStock);
    QCOMPARE(notifier.all(), expectedToasts);
    verifyLedgerBalances();
    // The list the views show was reloaded with the movement.
    double listed = 0;
    // The test itself never loads the list, so the sum is right only if each movement refreshed
    // it. Rows of other products count as 0.
    for (const StockEntry &entry : store.stock())
        listed += entry.productId == shop.product ? entry.quantity : 0;
    QCOMPARE(listed, store.getTotalStock(shop.product));
}

void GodownStockStoreTest::refusalsShowOneMessageAndWriteNothing_data()
{
    // The scenarios run on a shop whose godown a already holds 10 of the product and whose godown
    // b has no row; the test body books that stock first.
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QStringList>("expectedToasts");
    QTest::addColumn<QString>("expectedError");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Half a unit more than the 10 held: the comparison must not cut quantities down to whole
    // numbers.
    QTest::newRow("stock out of more than the godown holds") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockOut({shop.product, shop.a, 10.5, {}});
    }) << QStringList{QStringLiteral("Insufficient stock")} << QStringLiteral("Insufficient stock");
    // A godown without a row for the product is treated as holding nothing, so the message is the
    // same as for too little stock.
    QTest::newRow("stock out where the product has no row") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockOut({shop.product, shop.b, 1, {}});
    }) << QStringList{QStringLiteral("Insufficient stock")} << QStringLiteral("Insufficient stock");
    // The toast says which godown is short while the error keeps the shorter text, which is why
    // the table has a column for each.
    QTest::newRow("transfer of more than the source holds") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.transferStock({shop.product, shop.a, shop.b, 11, {}});
    }) << QStringList{QStringLiteral("Insufficient stock in source godown")}
                                                            << QStringLiteral("Insufficient stock");
    QTest::newRow("transfer to the same godown") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.transferStock({shop.product, shop.a, shop.a, 1, {}});
    }) << QStringList{QStringLiteral("Source and destination godowns must be different")}
                                                 << QStringLiteral("Source and destination godowns must be different");
    // No godown has id 999 here. The message must name the godown, and the source must not have
    // been reduced by then.
    QTest::newRow("transfer to an unknown godown") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.transferStock({shop.product, shop.a, 999, 1, {}});
    }) << QStringList{QStringLiteral("Godown not found")}
                                                   << QStringLiteral("Godown not found");
    QTest::newRow("stock in of nothing") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockIn({shop.product, shop.a, 0, {}});
    }) << QStringList{QStringLiteral("Quantity must be greater than 0")}
                                         << QStringLiteral("Quantity must be greater than 0");
    QTest::newRow("stock in of a negative quantity") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockIn({shop.product, shop.a, -3, {}});
    }) << QStringList{QStringLiteral("Quantity must be greater than 0")}
                                                     << QStringLiteral("Quantity must be greater than 0");
    // NaN compares false with everything, so a check written as "quantity <= 0" would let it
    // through and spoil the stock sum.
    QTest::newRow("stock in of not a number") << Scenario([nan](GodownStockStore &s, const Shop &shop) {
        s.stockIn({shop.product, shop.a, nan, {}});
    }) << QStringList{QStringLiteral("Quantity must be greater than 0")}
                                              << QStringLiteral("Quantity must be greater than 0");
    // Infinity is greater than 0 and yet must be refused as a quantity. The message is not
    // "Insufficient stock", so the number has to be checked before the stock is.
    QTest::newRow("stock out of infinity") << Scenario([infinity](GodownStockStore &s, const Shop &shop) {
        s.stockOut({shop.product, shop.a, infinity, {}});
    }) << QStringList{QStringLiteral("Quantity must be greater than 0")}
                                           << QStringLiteral("Quantity must be greater than 0");
    QTest::newRow("stock in of an unknown product") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockIn({999, shop.a, 1, {}});
    }) << QStringList{QStringLiteral("Product not found")}
                                                    << QStringLiteral("Product not found");
    QTest::newRow("stock in to an unknown godown") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockIn({shop.product, 999, 1, {}});
    }) << QStringList{QStringLiteral("Godown not found")}
                                                   << QStringLiteral("Godown not found");
    // Adjustments have a message of their own, because zero and negative counts are valid there; a
    // later test adjusts a godown to -2.
    QTest::newRow("adjustment to not a number")
        << Scenario([nan](GodownStockStore &s, const Shop &shop) { s.adjustStock(shop.product, shop.a, nan); })
        << QStringList{QStringLiteral("Quantity must be a number")} << QStringLiteral("Quantity must be a number");
    // Each line lacks one thing: a quantity, a product or a godown. This refusal only shows a
    // toast and throws nothing, hence the empty error text.
    QTest::newRow("supplier bill with nothing usable") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockInBulk({{shop.product, shop.a, 0, {}}, {0, shop.a, 5, {}}, {shop.product, 0, 5, {}}});
    }) << QStringList{QStringLiteral("Nothing to add — check quantities and godowns.")}
                                                       << QString();
}

void GodownStockStoreTest::refusalsShowOneMessageAndWriteNothing()
{
    QFETCH(Scenario, scenario);
    QFETCH(QStringList, expectedToasts);
    QFETCH(QString, expectedError);
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    // Gives godown a the 10 that the scenarios try to overdraw or move. The toast it causes is
    // cleared below, so that only the refusal's own messages are compared.
    store.stockIn({shop.product, shop.a, 10, {}});
    const QStringList historyBefore = history(shop);
    const QString stockBefore = stockOf(shop);
    notifier.clear();

    // Compares the full text, so an unexpected error fails the test just as a missing one does.
    QCOMPARE(errorOf([&] { scenario(store, shop); }), expectedError);

    QCOMPARE(notifier.all(), expectedToasts);
    QCOMPARE(history(shop), historyBefore);
    QCOMPARE(stockOf(shop), stockBefore);
    verifyLedgerBalances();
}

void GodownStockStoreTest::failuresLeaveNothingHalfWritten_data()
{
    QTest::addColumn<QString>("failingTrigger");
    QTest::addColumn<Scenario>("scenario");
    QTest::addColumn<QString>("expectedToast");

    // Godown b has no stock row yet, so if the row is created before the history insert aborts, it
    // must disappear again and not stay with a quantity that no history explains.
    QTest::newRow("stock in whose history row fails") << QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON stock_transactions BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                                                      << Scenario([](GodownStockStore &s, const Shop &shop) {
                                                             s.stockIn({shop.product, shop.b, 5, {}});
                                                         })
                                                      << QStringLiteral("Failed to add stock");
    // The condition lets the outgoing row of -4 pass and stops the incoming row of +4. The failure
    // thus comes halfway, and the source side already written has to be undone.
    QTest::newRow("transfer whose destination side fails") << QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON stock_transactions WHEN NEW.quantity > 0 "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.transferStock({shop.product, shop.a, shop.b, 4, {}});
    }) << QStringLiteral("Failed to transfer stock");
    // Here an existing row is reduced: whatever had been taken from the 10 in godown a must be
    // back after the failure.
    QTest::newRow("stock out whose history row fails") << QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON stock_transactions BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                                                       << Scenario([](GodownStockStore &s, const Shop &shop) {
                                                              s.stockOut({shop.product, shop.a, 4, {}});
                                                          })
                                                       << QStringLiteral("Failed to remove stock");
    // The scenario goes from 10 to 3, a history row of -7. Success would show no toast, but a
    // failure must show one.
    QTest::newRow("adjustment whose history row fails")
        << QStringLiteral(
               "CREATE TRIGGER fail BEFORE INSERT ON stock_transactions BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
        << Scenario([](GodownStockStore &s, const Shop &shop) { s.adjustStock(shop.product, shop.a, 3); })
        << QStringLiteral("Failed to adjust stock");
    // The trigger looks at the note, so lines one and two are written before line three aborts.
    // Both the 1 added to godown a and the new row in godown b have to go.
    QTest::newRow("supplier bill whose third line fails") << QStringLiteral(
        "CREATE TRIGGER fail BEFORE INSERT ON stock_transactions WHEN NEW.notes = 'bad line' "
        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END") << Scenario([](GodownStockStore &s, const Shop &shop) {
        s.stockInBulk({{shop.product, shop.a, 1, {}},
                       {shop.product, shop.b, 2, {}},
                       {shop.product, shop.b, 3, QStringLiteral("bad line")}});
    }) << QStringLiteral("Failed to add stock batch");
    // Needs no trigger: a product id that is set but unknown is an error for the whole bill,
    // unlike the id 0, which only gets its line skipped. The valid first line must not be booked
    // either.
    QTest::newRow("supplier bill naming an unknown product")
        << QString() << Scenario([](GodownStockStore &s, const Shop &shop) {
               s.stockInBulk({{shop.product, shop.a, 1, {}}, {999, shop.b, 2, {}}});
           })
        << QStringLiteral("Failed to add stock batch");
}

void GodownStockStoreTest::failuresLeaveNothingHalfWritten()
{
    QFETCH(QString, failingTrigger);
    QFETCH(Scenario, scenario);
    QFETCH(QString, expectedToast);
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    // Must come before the trigger is created, as some of the triggers would abort this history
    // insert too.
    store.stockIn({shop.product, shop.a, 10, {}});
    const QStringList historyBefore = history(shop);
    const QString stockBefore = stockOf(shop);
    notifier.clear();
    // The row about the unknown product has no trigger, since its scenario fails by itself.
    if (!failingTrigger.isEmpty())
        executeNonQuery(failingTrigger);

    QVERIFY(!errorOf([&] { scenario(store, shop); }).isEmpty());

    QCOMPARE(notifier.all(), QStringList{expectedToast});
    QCOMPARE(history(shop), historyBefore);
    QCOMPARE(stockOf(shop), stockBefore);
    // The failure must also end its transaction. One left open would take in whatever this
    // connection writes next, and those later writes would depend on it being committed.
    QVERIFY(!databaseConnection().inTransaction());
    verifyLedgerBalances();
}

void GodownStockStoreTest::fractionsAddingUpToWhatIsShownCanBeTakenOut()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    store.stockIn({shop.product, shop.a, 0.7, {}});
    store.stockOut({shop.product, shop.a, 0.4, {}});
    // 0.7 − 0.4 is stored as 0.29999999999999993; the godown still holds the 0.3 the list shows.
    store.stockOut({shop.product, shop.a, 0.3, {}});
    QCOMPARE(notifier.errors(), QStringList{});
    // Compared with a small margin because a minute remainder may be left in place of an exact
    // zero.
    QVERIFY(std::abs(store.getTotalStock(shop.product)) < 1e-9);
    verifyLedgerBalances();
}

void GodownStockStoreTest::godownNamesAreUniqueAgainstDeletedOnes()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    // One godown with a null location and one with a real one; the null must come back as null and
    // not as an empty string.
    store.createGodown(QStringLiteral("Main"), QString());
    store.createGodown(QStringLiteral("Yard"), QStringLiteral("Ring road"));
    QCOMPARE(store.godowns().size(), 2);
    QVERIFY(store.godowns().first().location.isNull());
    const qint64 main = store.godowns().first().id;
    // "Main" is now out of the list but keeps its name, which both the creation and the renaming
    // below run into.
    store.deleteGodown(main);
    QCOMPARE(store.godowns().size(), 1);
    notifier.clear();

    QVERIFY(!errorOf([&] { store.createGodown(QStringLiteral("Main")); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("A godown with this name already exists")});
    notifier.clear();
    // The only godown left in the list is "Yard". Renaming it to the deleted godown's name fails
    // with the general toast, while creating one shows the toast about duplicates.
    QVERIFY(!errorOf([&] { store.updateGodown(store.godowns().first().id, QStringLiteral("Main")); }).isEmpty());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to update godown")});
    notifier.clear();
    // Passing a null location clears the stored "Ring road", as the last check of this test
    // confirms.
    store.updateGodown(store.godowns().first().id, QStringLiteral("Back Yard"), QString());
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Godown updated successfully")});
    QCOMPARE(store.godowns().first().name, QStringLiteral("Back Yard"));
    QVERIFY(store.godowns().first().location.isNull());
}

void GodownStockStoreTest::stockListShowsActiveProductsInActiveGodowns()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    // Watches the model through the movements and the reload below, so changes made in place must
    // send correct signals for rows and data.
    QAbstractItemModelTester tester(store.stockModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A small first letter puts this product last in binary order, after both names that start
    // with "D".
    const qint64 lower =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no) VALUES ('a-lower')")).lastInsertId;
    // Booked in godown b before a, and before the first product, so the expected order can only
    // come from sorting and not from the order of the movements.
    store.stockIn({shop.other, shop.b, 2, {}});
    store.stockIn({shop.other, shop.a, 2, {}});
    store.stockIn({lower, shop.a, 1, {}});
    store.stockIn({shop.product, shop.a, 5, {}});
    store.stockOut({shop.product, shop.a, 5, {}}); // a zero row stays listed
    store.adjustStock(shop.product, shop.b, -2);   // so does a negative one

    QStringList listed;
    for (const StockEntry &entry : store.stock())
        listed.append(entry.productName + QLatin1Char('@') + entry.godownName);
    // Sorted by design number, then by godown name. Five rows are expected, as the zero row and
    // the negative one are included.
    QCOMPARE(listed, (QStringList{QStringLiteral("D-100@A Main"), QStringLiteral("D-100@B Yard"),
                                  QStringLiteral("D-200@A Main"), QStringLiteral("D-200@B Yard"),
                                  QStringLiteral("a-lower@A Main")}));
    QCOMPARE(store.stock().first().productSize, QStringLiteral("600x600"));
    // Movements after the first load patch the list in place; it must equal a fresh load.
    GodownStockStore fresh(notifier);
    fresh.loadStock();
    QCOMPARE(store.stock().size(), fresh.stock().size());
    for (qsizetype row = 0; row < fresh.stock().size(); ++row) {
        // Compared position by position, so a patched row in the wrong place fails even when its
        // quantity is right.
        QCOMPARE(store.stock().at(row).id, fresh.stock().at(row).id);
        QCOMPARE(store.stock().at(row).quantity, fresh.stock().at(row).quantity);
    }

    // Changed by SQL behind the store's back, so the list has to be loaded again before it can
    // show the change.
    executeNonQuery(QStringLiteral("UPDATE products SET active = 0 WHERE id = ?"), {shop.other});
    store.loadStock();
    // Of the five rows, the two of the deactivated product are gone and three remain.
    QCOMPARE(store.stockModel()->rowCount(), 3);
    QCOMPARE(store.stock().first().godownName, QStringLiteral("A Main"));
}

void GodownStockStoreTest::stockOfOneCompanyOrGodownIsThatPartOfTheList()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    const qint64 orbit = executeNonQuery(QStringLiteral("INSERT INTO companies (name) VALUES ('Orbit')")).lastInsertId;
    executeNonQuery(QStringLiteral("UPDATE products SET company_id = ? WHERE id = ?"), {orbit, shop.product});
    const qint64 c = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('C Shed')")).lastInsertId;
    // Booked in b before a, so that the order of the result is tested as well as its content.
    store.stockIn({shop.product, shop.b, 3, {}});
    store.stockIn({shop.product, shop.a, 2, {}});
    store.stockIn({shop.product, c, 1, {}});
    store.stockIn({shop.other, shop.a, 4, {}});
    store.stockOut({shop.other, shop.a, 4, {}}); // a zero row belongs to the list too
    store.deleteGodown(c);                        // a closed godown's row does not
    store.loadStock();

    // A result without a value is turned into an empty list here, so the two cannot be told apart
    // in the comparisons below.
    const auto rowsOf = [](const std::optional<QList<StockEntry>> &rows) {
        QStringList listed;
        for (const StockEntry &entry : rows.value_or(QList<StockEntry>()))
            listed.append(entry.productName + QLatin1Char('@') + entry.godownName);
        return listed;
    };
    // Filters the store's full list with the given condition and keeps its order, so each
    // comparison below checks the order as well as the rows.
    const auto partOfList = [&store](auto belongs) {
        QStringList listed;
        for (const StockEntry &entry : store.stock()) {
            if (belongs(entry))
                listed.append(entry.productName + QLatin1Char('@') + entry.godownName);
        }
        return listed;
    };
    QCOMPARE(rowsOf(store.stockOfCompany(orbit)),
             partOfList([orbit](const StockEntry &entry) { return entry.companyId == orbit; }));
    // The same result against fixed names: the comparison above alone would also pass if both
    // sides were empty.
    QCOMPARE(rowsOf(store.stockOfCompany(orbit)), (QStringList{QStringLiteral("D-100@A Main"), QStringLiteral("D-100@B Yard")}));
    QCOMPARE(rowsOf(store.stockInGodown(shop.a)),
             partOfList([&shop](const StockEntry &entry) { return entry.godownId == shop.a; }));
    QCOMPARE(rowsOf(store.stockInGodown(shop.a)), (QStringList{QStringLiteral("D-100@A Main"), QStringLiteral("D-200@A Main")}));
    // Godown c still holds 1 of the product, but it is deleted, so asking for its stock must list
    // nothing.
    QVERIFY(rowsOf(store.stockInGodown(c)).isEmpty());
}

void GodownStockStoreTest::stockOfDeletedGodownStillCounts()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    store.stockIn({shop.product, shop.a, 6, {}});
    store.stockIn({shop.product, shop.b, 4, {}});
    // Booked in and out again, this leaves the second product with nothing but a zero row, which
    // the check on getStockByProduct needs.
    store.stockIn({shop.other, shop.b, 1, {}});
    store.stockOut({shop.other, shop.b, 1, {}});
    store.deleteGodown(shop.b);

    // The list hides the deleted godown at once, without a reload by the test.
    QVERIFY(std::none_of(store.stock().begin(), store.stock().end(),
                         [&shop](const StockEntry &entry) { return entry.godownId == shop.b; }));
    // 6 in godown a plus 4 in the deleted godown b: goods there still count towards the total,
    // although the list no longer shows them.
    QCOMPARE(store.getTotalStock(shop.product), 10.0);
    QCOMPARE(store.getStockByProduct(shop.product).size(), 2);
    QVERIFY(store.getStockByProduct(shop.other).isEmpty()); // only rows holding stock
    // An unknown product has a total of 0, not an error.
    QCOMPARE(store.getTotalStock(999), 0.0);
}

void GodownStockStoreTest::deletingStockOfProductsTakesTheirHistory()
{
    ScratchDatabase database;
    const Shop shop = makeShop();
    RecordingNotifier notifier;
    GodownStockStore store(notifier);
    store.stockIn({shop.product, shop.a, 6, {}});
    // The transfer leaves the product with rows in two godowns and three history rows, so the
    // deletion has more than one row to take from each table.
    store.transferStock({shop.product, shop.a, shop.b, 2, {}});
    store.stockIn({shop.other, shop.a, 3, {}});
    notifier.clear();

    store.deleteStockByProductIds({shop.product});
    // An empty list must mean "none" and not "all": the other product's 3 are still there below.
    store.deleteStockByProductIds({});

    // This deletion is silent; it shows no toast, not even for success.
    QVERIFY(notifier.all().isEmpty());
    QCOMPARE(executeQuery(QStringLiteral("SELECT COUNT(*) FROM stock WHERE product_id = ?"), {shop.product})
                 .first()
                 .first()
                 .toInt(),
             0);
    // The history has to go together with the stock. Rows left behind would add up to a quantity
    // that no stock row holds.
    QVERIFY(history(shop).isEmpty());
    QCOMPARE(store.getTotalStock(shop.other), 3.0);
    // Only the other product's row in godown a is left, so the deletion must also have refreshed
    // the store's list.
    QCOMPARE(store.stock().size(), 1);
    verifyLedgerBalances();
}

// As the class uses Q_OBJECT inside a .cpp file, its generated .moc file is included after it;
// without that the test would not link.
STONEWICK_TEST_MAIN(GodownStockStoreTest)
#include "tst_GodownStockStore.moc"
