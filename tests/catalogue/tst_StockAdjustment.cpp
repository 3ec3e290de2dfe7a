// Counting one product's stock godown by godown: what is listed, how a typed count is read, the
// differences shown, and what applying books, reports and leaves behind when writes fail.
#include "TestEnvironment.h"
#include "support/LedgerChecks.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/NumberText.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/StockAdjustment.h"

#include <limits>
#include <stdexcept>

namespace {

struct Shop
{
    qint64 product = 0;
    qint64 other = 0; // a second product
    qint64 g1 = 0;    // "G1", holding 10 of the product
    qint64 g2 = 0;    // "G2", holding 5; made first, so ids and names sort differently
};

// Products and godowns are plain inserts, but the stock goes in through the store, so it is booked
// the way the program books it and not just written to the table.
Shop makeShop(GodownStockStore &store)
{
    Shop shop;
    shop.product = executeNonQuery(QStringLiteral("INSERT INTO products (design_no) VALUES ('D-100')")).lastInsertId;
    shop.other = executeNonQuery(QStringLiteral("INSERT INTO products (design_no) VALUES ('D-200')")).lastInsertId;
    shop.g2 = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('G2')")).lastInsertId;
    shop.g1 = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('G1')")).lastInsertId;
    store.stockIn({shop.product, shop.g1, 10, {}});
    store.stockIn({shop.product, shop.g2, 5, {}});
    return shop;
}

// "G1 10/12, G2 5/0": each row's godown, current and new quantity.
QString rowsText(const StockAdjustment &adjustment)
{
    QStringList parts;
    for (const StockAdjustment::Row &row : adjustment.rows()) {
        parts.append(QStringLiteral("%1 %2/%3")
                         .arg(row.godownName, NumberText::plain(row.current), NumberText::plain(row.newQuantity)));
    }
    return parts.join(QStringLiteral(", "));
}

// The product's adjustment history as "godown quantity notes", oldest first.
QStringList adjustments(qint64 productId)
{
    // Only ADJUSTMENT rows are read, so the stock put in by makeShop() does not appear; t.id order
    // is the order of booking.
    QStringList rows;
    for (const DatabaseRow &row :
         executeQuery(QStringLiteral("SELECT g.name, t.quantity, t.notes FROM stock_transactions t "
                                     "JOIN godowns g ON g.id = t.godown_id "
                                     "WHERE t.product_id = ? AND t.transaction_type = 'ADJUSTMENT' ORDER BY t.id"),
                      {productId})) {
        rows.append(QStringLiteral("%1 %2 %3")
                        .arg(row.value(QStringLiteral("name")).toString(),
                             NumberText::plain(row.value(QStringLiteral("quantity")).toDouble()),
                             row.value(QStringLiteral("notes")).toString()));
    }
    return rows;
}

// "G1=10 G2=5": the product's stock rows by godown name.
QString stockOf(qint64 productId)
{
    // Reads the stock table itself, so the result does not depend on what StockAdjustment lists. A
    // godown with no stock row is absent here, while rowsText() shows it as 0/0.
    QStringList parts;
    for (const DatabaseRow &row :
         executeQuery(QStringLiteral("SELECT g.name, s.quantity FROM stock s JOIN godowns g ON g.id = s.godown_id "
                                     "WHERE s.product_id = ? ORDER BY g.name"),
                      {productId})) {
        parts.append(row.value(QStringLiteral("name")).toString() + QLatin1Char('=')
                     + NumberText::plain(row.value(QStringLiteral("quantity")).toDouble()));
    }
    return parts.join(QLatin1Char(' '));
}

// From now on the history rows of the named godown (of every godown when empty) cannot be
// written, as on a full disk; the store's transaction then leaves its stock row as it was.
void failHistoryWritesOf(const QString &godownName)
{
    // A trigger cannot hold bound values; the names here are the fixture's own.
    const QString condition =
        godownName.isEmpty()
            ? QStringLiteral("1")
            : QStringLiteral("(SELECT name FROM godowns WHERE id = NEW.godown_id) = '%1'").arg(godownName);
    // WHEN 1 holds for every insert. The trigger's name is fixed, so a second call on the same
    // database would be refused by SQLite.
    executeNonQuery(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON stock_transactions WHEN %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                        .arg(condition));
}

// A toast that cannot be shown: a failure that is no failure of the data layer.
class ThrowingNotifier : public Notifier
{
public:
    void notify(Kind kind, const QString &message) override
    {
        // Only errors throw; toasts of other kinds pass silently, which lets makeShop() set up the
        // stock through this notifier.
        if (kind == Kind::Error)
            throw std::runtime_error(message.toStdString());
    }
};

// The shop loaded for counting: D-100 in G1 (10) and G2 (5), and an empty G3 when asked for. The
// store's toasts of the setting up are cleared.
struct Counting
{
    // storeNotifier is not owned and must outlive this object; when it is null the store reports
    // to the recorder below. With another notifier that recorder stays empty.
    explicit Counting(bool withEmptyGodown = false, Notifier *storeNotifier = nullptr)
        : store(storeNotifier ? *storeNotifier : notifier)
    {
        // G3 has to be inserted before load(), or it would not be among the rows. The recorder is
        // cleared once the stock is in, so all() later holds only toasts of the step under test.
        shop = makeShop(store);
        if (withEmptyGodown)
            executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('G3')"));
        notifier.clear();
        // Kept for the test to check: a QVERIFY in this constructor would return from the
        // constructor only and let the test go on.
        loaded = adjustment.load(shop.product);
    }

    // Member order matters. The database is opened before the store and closed after it, and the
    // recorder exists before the store is given a reference to it.
    ScratchDatabase database;
    RecordingNotifier notifier;
    GodownStockStore store;
    Shop shop;
    StockAdjustment adjustment;
    bool loaded = false;
};

// Types the counts into the rows in order; a null text leaves its row alone. True when any was typed.
bool typeCounts(StockAdjustment &adjustment, const QStringList &counts)
{
    bool typed = false;
    for (int row = 0; row < counts.size(); ++row) {
        // isNull(), not isEmpty(): an empty text is typed and counts as 0, while a null one skips
        // the row.
        if (!counts.at(row).isNull()) {
            adjustment.setNewQuantity(row, counts.at(row));
            typed = true;
        }
    }
    return typed;
}

// "1 updated, 1 failed | Updated stock for 1 godown(s) | Failed to update 1 godown(s)"
QString describe(const StockAdjustment::Outcome &outcome)
{
    return QStringLiteral("%1 updated, %2 failed | %3 | %4")
        .arg(QString::number(outcome.updated), QString::number(outcome.failed), outcome.successMessage,
             outcome.errorMessages.join(QStringLiteral("; ")));
}

} // namespace

// A test builds a Counting, enters counts, and compares the rows, the texts or the tables with
// fixed values. The listed rows and the stored stock are checked apart, because after a failed
// write they may differ.
class StockAdjustmentTest : public QObject
{
    Q_OBJECT

public:
    explicit StockAdjustmentTest(TestEnvironment &) {}

private Q_SLOTS:
    void listsActiveGodownsByNameWithTheProductsQuantity();
    void failedLoadKeepsThePreviousRows();
    void typedCountIsReadAsANumberField_data();
    void typedCountIsReadAsANumberField();
    void changeIsShownWithItsSign_data();
    void changeIsShownWithItsSign();
    void summaryCountsIncreasesAndDecreases_data();
    void summaryCountsIncreasesAndDecreases();
    void applyBooksEveryChangedGodown();
    void editsThatChangeNothingBookNothing_data();
    void editsThatChangeNothingBookNothing();
    void failedWritesDoNotStopTheOthers_data();
    void failedWritesDoNotStopTheOthers();
    void failureBeyondOneWriteStopsTheStep();
};

// The rows are checked three times: as first loaded, after a reload with a new godown and a closed
// one, and after switching to the other product.
void StockAdjustmentTest::listsActiveGodownsByNameWithTheProductsQuantity()
{
    Counting counting;
    QVERIFY(counting.loaded);
    const Shop &shop = counting.shop;
    QCOMPARE(rowsText(counting.adjustment), QStringLiteral("G1 10/10, G2 5/5"));
    QCOMPARE(counting.adjustment.rows().at(0).godownId, shop.g1);
    // The other product's stock in G3 is not this product's; a closed godown is left out.
    const qint64 g3 = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('G3 Empty')")).lastInsertId;
    counting.store.stockIn({shop.other, g3, 7, {}});
    const qint64 closed = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Closed')")).lastInsertId;
    counting.store.stockIn({shop.product, closed, 4, {}});
    // The 4 pieces booked here stay out of the list and the total: 10 + 5 + 0 is 15, where
    // counting them would give 19.
    counting.store.deleteGodown(closed);
    // An unsaved count, so that the next load() can be seen to discard it: G1 must come back as
    // 10/10 and hasEdits() as false.
    counting.adjustment.setNewQuantity(0, 3.0);

    QVERIFY(counting.adjustment.load(shop.product));
    QCOMPARE(rowsText(counting.adjustment), QStringLiteral("G1 10/10, G2 5/5, G3 Empty 0/0"));
    QCOMPARE(counting.adjustment.totalNew(), 15.0);
    QVERIFY(!counting.adjustment.hasEdits());

    QVERIFY(counting.adjustment.load(shop.other));
    QCOMPARE(counting.adjustment.productId(), shop.other);
    QCOMPARE(rowsText(counting.adjustment), QStringLiteral("G1 0/0, G2 0/0, G3 Empty 7/7"));
}

// A load replaces everything or nothing: after the failure the product id, the typed 12 and the
// edit flag are all still those of D-100.
void StockAdjustmentTest::failedLoadKeepsThePreviousRows()
{
    Counting counting;
    QVERIFY(counting.loaded);
    counting.adjustment.setNewQuantity(0, QStringLiteral("12"));

    refuseDatabase(QStringLiteral("unreadable"));
    QVERIFY(!counting.adjustment.load(counting.shop.other));

    QCOMPARE(counting.adjustment.productId(), counting.shop.product);
    QCOMPARE(rowsText(counting.adjustment), QStringLiteral("G1 10/12, G2 5/5"));
    QVERIFY(counting.adjustment.hasEdits());
    configureDatabaseDirectory(counting.database.directory());
    QVERIFY(counting.adjustment.load(counting.shop.product));
    QCOMPARE(rowsText(counting.adjustment), QStringLiteral("G1 10/10, G2 5/5"));
}

// A text that is refused leaves the row at 10 and sets no edit, while a number that makes no sense
// becomes 0 and does count as an edit. The expected value is not looked at for refused rows.
void StockAdjustmentTest::typedCountIsReadAsANumberField_data()
{
    QTest::addColumn<QVariant>("entry"); // a text as typed, or a number from a spin box
    QTest::addColumn<bool>("counted");   // false: refused, the count stays as it was
    QTest::addColumn<double>("expected");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("whole") << QVariant(QStringLiteral("12")) << true << 12.0;
    QTest::newRow("fraction") << QVariant(QStringLiteral("12.5")) << true << 12.5;
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << true << 0.0;
    // Indian grouping has three digits last and two in each group before: 1,50,000 is 150000. The
    // same number as 150,000 is refused below, as is a comma used as the decimal sign.
    QTest::newRow("Indian grouping") << QVariant(QStringLiteral("1,50,000")) << true << 150000.0;
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << true << 0.0;
    QTest::newRow("spaces around") << QVariant(QStringLiteral(" 7 ")) << true << 7.0;
    QTest::newRow("negative") << QVariant(QStringLiteral("-3")) << false << 0.0;
    // Equal to zero in value, but the minus sign alone is enough for a refusal.
    QTest::newRow("negative zero") << QVariant(QStringLiteral("-0")) << false << 0.0;
    QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << false << 0.0;
    QTest::newRow("digits then letters") << QVariant(QStringLiteral("12abc")) << false << 0.0;
    QTest::newRow("exponent") << QVariant(QStringLiteral("1e3")) << false << 0.0;
    QTest::newRow("decimal comma") << QVariant(QStringLiteral("7,5")) << false << 0.0;
    QTest::newRow("western grouping") << QVariant(QStringLiteral("150,000")) << false << 0.0;
    QTest::newRow("infinity typed") << QVariant(QStringLiteral("inf")) << false << 0.0;
    QTest::newRow("nan typed") << QVariant(QStringLiteral("nan")) << false << 0.0;
    QTest::newRow("number") << QVariant(2.25) << true << 2.25;
    // Numbers that cannot be a count are taken as 0 instead of refused, and the row still becomes
    // edited.
    QTest::newRow("negative number") << QVariant(-3.0) << true << 0.0;
    QTest::newRow("not a number") << QVariant(nan) << true << 0.0;
    QTest::newRow("infinite number") << QVariant(infinity) << true << 0.0;
}

void StockAdjustmentTest::typedCountIsReadAsANumberField()
{
    QFETCH(QVariant, entry);
    QFETCH(bool, counted);
    QFETCH(double, expected);
    Counting counting;
    QVERIFY(counting.loaded);
    const double before = counting.adjustment.rows().at(0).newQuantity;

    // The stored type picks the overload, as text and number are read by different rules: "-3" is
    // refused while -3.0 becomes 0.
    if (entry.typeId() == QMetaType::QString)
        counting.adjustment.setNewQuantity(0, entry.toString());
    else
        counting.adjustment.setNewQuantity(0, entry.toDouble());

    QCOMPARE(NumberText::plain(counting.adjustment.rows().at(0).newQuantity),
             NumberText::plain(counted ? expected : before));
    QCOMPARE(counting.adjustment.hasEdits(), counted);
    QCOMPARE(counting.adjustment.rows().at(1).newQuantity, 5.0);
}

void StockAdjustmentTest::changeIsShownWithItsSign_data()
{
    QTest::addColumn<double>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<double>("expectedChange");

    QTest::newRow("gain") << 10.0 << QStringLiteral("12") << QStringLiteral("+2") << 2.0;
    QTest::newRow("loss") << 5.0 << QStringLiteral("0") << QStringLiteral("-5") << -5.0;
    QTest::newRow("fractional gain") << 10.0 << QStringLiteral("12.5") << QStringLiteral("+2.5") << 2.5;
    QTest::newRow("fractional loss") << 2.5 << QStringLiteral("0.25") << QStringLiteral("-2.25") << -2.25;
    QTest::newRow("same count") << 7.0 << QStringLiteral("7") << QString() << 0.0;
    // 12.5 − 12.4 is 0.0999999999999996 in binary.
    QTest::newRow("tenth between fractions") << 12.4 << QStringLiteral("12.5") << QStringLiteral("+0.1") << 0.1;
    // 0.7 − 0.4 is stored as 0.29999999999999993 and listed as 0.3; typing 0.3 changes nothing.
    QTest::newRow("count equal to the dust of a sum") << 0.7 - 0.4 << QStringLiteral("0.3") << QString() << 0.0;
    // Rounding away binary dust must not go so far as to lose a thousandth.
    QTest::newRow("thousandth") << 0.0 << QStringLiteral("0.001") << QStringLiteral("+0.001") << 0.001;
    // Stock can be below zero; the change is taken from the real -2, not from 0, so counting none
    // gives 0 − (−2) = +2.
    QTest::newRow("negative stock counted as none") << -2.0 << QStringLiteral("0") << QStringLiteral("+2") << 2.0;
}

void StockAdjustmentTest::changeIsShownWithItsSign()
{
    QFETCH(double, current);
    QFETCH(QString, typed);
    QFETCH(QString, expectedText);
    QFETCH(double, expectedChange);
    Counting counting;
    // adjustStock() takes the new quantity and not a difference. The rows loaded by Counting still
    // say 10, so they have to be loaded again.
    counting.store.adjustStock(counting.shop.product, counting.shop.g1, current);
    StockAdjustment &adjustment = counting.adjustment;
    QVERIFY(adjustment.load(counting.shop.product));
    QCOMPARE(adjustment.rows().at(0).current, current);

    adjustment.setNewQuantity(0, typed);

    QCOMPARE(adjustment.changeText(0), expectedText);
    // QCOMPARE on doubles allows a tiny relative difference, but none at all against 0, so the
    // rows expecting no change need an exact 0 from change().
    QCOMPARE(adjustment.change(0), expectedChange);
    QCOMPARE(adjustment.isChanged(0), expectedChange != 0);
    QCOMPARE(adjustment.increases(), expectedChange > 0 ? 1 : 0);
    QCOMPARE(adjustment.decreases(), expectedChange < 0 ? 1 : 0);
}

void StockAdjustmentTest::summaryCountsIncreasesAndDecreases_data()
{
    QTest::addColumn<QStringList>("typed"); // for G1 (10), G2 (5), G3 (0)
    QTest::addColumn<QString>("expectedSummary");
    QTest::addColumn<double>("expectedTotal");

    QTest::newRow("nothing typed") << QStringList{} << QString() << 15.0;
    QTest::newRow("one up, one down") << QStringList{QStringLiteral("12"), QStringLiteral("0")}
                                      << QStringLiteral("1 increase(s), 1 decrease(s)") << 12.0;
    // The null text leaves G2 at 5: 11 + 5 + 3.5 = 19.5, with G1 and G3 going up.
    QTest::newRow("only increases") << QStringList{QStringLiteral("11"), QString(), QStringLiteral("3.5")}
                                    << QStringLiteral("2 increase(s)") << 19.5;
    // The empty text sets G3 to 0, which it already was, so only two rows go down: 9 + 4 + 0 = 13.
    QTest::newRow("only decreases") << QStringList{QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("")}
                                    << QStringLiteral("2 decrease(s)") << 13.0;
    QTest::newRow("typed back") << QStringList{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("0")}
                                << QString() << 15.0;
}

void StockAdjustmentTest::summaryCountsIncreasesAndDecreases()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, expectedSummary);
    QFETCH(double, expectedTotal);
    Counting counting(true);
    QVERIFY(counting.loaded);
    QCOMPARE(counting.adjustment.rowCount(), 3);

    const bool edited = typeCounts(counting.adjustment, typed);

    QCOMPARE(counting.adjustment.summaryText(), expectedSummary);
    QCOMPARE(counting.adjustment.totalNew(), expectedTotal);
    // Follows what was typed and not what differs, so it is true for the "typed back" row and
    // false only for "nothing typed".
    QCOMPARE(counting.adjustment.hasEdits(), edited);
}

void StockAdjustmentTest::applyBooksEveryChangedGodown()
{
    Counting counting(true);
    QVERIFY(counting.loaded);
    StockAdjustment &adjustment = counting.adjustment;
    // Two counts for three rows: G3 is left alone, so it must get no history row and no stock row.
    typeCounts(adjustment, {QStringLiteral("12"), QStringLiteral("0")});

    const StockAdjustment::Outcome outcome = adjustment.apply(counting.store);

    QCOMPARE(describe(outcome), QStringLiteral("2 updated, 0 failed | Updated stock for 2 godown(s) | "));
    // In table order, with the store's own notes; G3 was not touched.
    QCOMPARE(adjustments(counting.shop.product), (QStringList{QStringLiteral("G1 2 Stock adjusted from 10 to 12"),
                                                              QStringLiteral("G2 -5 Stock adjusted from 5 to 0")}));
    QCOMPARE(stockOf(counting.shop.product), QStringLiteral("G1=12 G2=0"));
    // The store shows no toast for these writes; the one success text for both is in the outcome,
    // for the caller to show.
    QCOMPARE(counting.notifier.all(), QStringList{});
    // The rows are current after applying: the booked 12 and 0 now stand on both sides, so no
    // change is left.
    QCOMPARE(rowsText(adjustment), QStringLiteral("G1 12/12, G2 0/0, G3 0/0"));
    QVERIFY(!adjustment.hasEdits());
    QCOMPARE(adjustment.summaryText(), QString());
    verifyLedgerBalances();
}

void StockAdjustmentTest::editsThatChangeNothingBookNothing_data()
{
    QTest::addColumn<bool>("cancelFirst");

    QTest::newRow("counts typed back to the current ones") << false;
    QTest::newRow("counts cancelled") << true;
}

// Both ways back end with the same rows, but only cancel() clears the edit flag; typing the old
// counts leaves it set until apply().
void StockAdjustmentTest::editsThatChangeNothingBookNothing()
{
    QFETCH(bool, cancelFirst);
    Counting counting;
    QVERIFY(counting.loaded);
    StockAdjustment &adjustment = counting.adjustment;
    typeCounts(adjustment, {QStringLiteral("12"), QStringLiteral("1")});
    if (cancelFirst) {
        adjustment.cancel();
        QVERIFY(!adjustment.hasEdits());
    } else {
        adjustment.setNewQuantity(0, QStringLiteral("10"));
        adjustment.setNewQuantity(1, 5.0);
        // The screen still shows its unsaved-changes bar, with nothing counted in it.
        QVERIFY(adjustment.hasEdits());
    }
    QCOMPARE(adjustment.summaryText(), QString());
    QCOMPARE(rowsText(adjustment), QStringLiteral("G1 10/10, G2 5/5"));

    // With nothing to write both messages are empty, and the edit flag is cleared all the same.
    const StockAdjustment::Outcome outcome = adjustment.apply(counting.store);

    QCOMPARE(describe(outcome), QStringLiteral("0 updated, 0 failed |  | "));
    QCOMPARE(adjustments(counting.shop.product), QStringList{});
    QCOMPARE(counting.notifier.all(), QStringList{});
    QVERIFY(!adjustment.hasEdits());
    verifyLedgerBalances();
}

void StockAdjustmentTest::failedWritesDoNotStopTheOthers_data()
{
    QTest::addColumn<QString>("failingGodown"); // empty: every write fails
    QTest::addColumn<QString>("expectedOutcome");
    QTest::addColumn<int>("expectedToasts"); // the store's own "Failed to adjust stock"
    QTest::addColumn<QString>("expectedStock");
    QTest::addColumn<QString>("expectedRows");

    // The first write fails and the second is still made; the rows are read again.
    QTest::newRow("first of two fails") << QStringLiteral(
        "G1") << QStringLiteral("1 updated, 1 failed | Updated stock for 1 godown(s) | Failed to update 1 godown(s)")
                                        << 1 << QStringLiteral("G1=10 G2=0") << QStringLiteral("G1 10/10, G2 0/0");
    QTest::newRow("second of two fails") << QStringLiteral(
        "G2") << QStringLiteral("1 updated, 1 failed | Updated stock for 1 godown(s) | Failed to update 1 godown(s)")
                                         << 1 << QStringLiteral("G1=12 G2=5") << QStringLiteral("G1 12/12, G2 5/5");
    // Nothing was written, so nothing is read again and the counts stay as typed.
    QTest::newRow("both fail") << QString() << QStringLiteral("0 updated, 2 failed |  | Failed to update 2 godown(s)")
                               << 2 << QStringLiteral("G1=10 G2=5") << QStringLiteral("G1 10/12, G2 5/0");
}

void StockAdjustmentTest::failedWritesDoNotStopTheOthers()
{
    QFETCH(QString, failingGodown);
    QFETCH(QString, expectedOutcome);
    QFETCH(int, expectedToasts);
    QFETCH(QString, expectedStock);
    QFETCH(QString, expectedRows);
    Counting counting;
    QVERIFY(counting.loaded);
    typeCounts(counting.adjustment, {QStringLiteral("12"), QStringLiteral("0")});
    // Set after the counting has been set up, because makeShop() itself has to book stock.
    failHistoryWritesOf(failingGodown);

    const StockAdjustment::Outcome outcome = counting.adjustment.apply(counting.store);

    QCOMPARE(describe(outcome), expectedOutcome);
    // This constructor repeats the text, so the store is expected to show one toast for each
    // failed write: 1, 1 and 2 over the rows.
    QCOMPARE(counting.notifier.all(), QStringList(expectedToasts, QStringLiteral("Failed to adjust stock")));
    QCOMPARE(stockOf(counting.shop.product), expectedStock);
    // After one success the failed godown shows its stored count again, so its typed one is gone;
    // with no success the typed counts stay, as in "G1 10/12, G2 5/0".
    QCOMPARE(rowsText(counting.adjustment), expectedRows);
    QVERIFY(!counting.adjustment.hasEdits());
    QVERIFY(!databaseConnection().inTransaction());
    verifyLedgerBalances();
}

void StockAdjustmentTest::failureBeyondOneWriteStopsTheStep()
{
    ThrowingNotifier notifier;
    // Declared after the notifier, so it is destroyed first and the store does not outlast what it
    // reports to.
    Counting counting(true, &notifier);
    QVERIFY(counting.loaded);
    typeCounts(counting.adjustment, {QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("4")});
    // G2's write fails, and showing its toast fails too.
    failHistoryWritesOf(QStringLiteral("G2"));

    // G1 is booked, then G2's write fails and the throw from its toast ends the step before G3.
    // apply() catches it itself, so the test gets an outcome and not an exception.
    const StockAdjustment::Outcome outcome = counting.adjustment.apply(counting.store);

    // The failed count stays 0 because G2 ended in an exception, not in a counted failure; the
    // general message takes the place of "Failed to update 1 godown(s)".
    QCOMPARE(describe(outcome),
             QStringLiteral("1 updated, 0 failed | Updated stock for 1 godown(s) | Failed to save stock adjustments"));
    // G3 was never reached; what G1 booked stays booked and is listed.
    QCOMPARE(stockOf(counting.shop.product), QStringLiteral("G1=12 G2=5"));
    // Since G1 was written the rows are read again, and the counts typed for G2 and G3 are lost.
    QCOMPARE(rowsText(counting.adjustment), QStringLiteral("G1 12/12, G2 5/5, G3 0/0"));
    QVERIFY(!counting.adjustment.hasEdits());
    QVERIFY(!databaseConnection().inTransaction());
    verifyLedgerBalances();
}

STONEWICK_TEST_MAIN(StockAdjustmentTest)
#include "tst_StockAdjustment.moc"
