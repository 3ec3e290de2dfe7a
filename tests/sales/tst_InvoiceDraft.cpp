// The counter's draft: what it keeps, what a restore takes from it, and the sale it becomes.
#include "TestEnvironment.h"

#include "main/TemporaryKeyValueStore.h"
#include "sales/GstRateChoice.h"
#include "sales/InvoiceDraft.h"

#include <QJsonDocument>
#include <QTimeZone>

namespace {

// A line sold by area: the total is 45 × 40 = 1800, the price times the area and not times the 10
// pieces. Those 10 pieces are taken from two godowns, 6 + 4, and the one slab size accounts for
// all of them. Keep these in step when changing a number, as several tests read them back.
SaleLine kotaLine()
{
    SaleLine line;
    line.productId = 7;
    line.productName = QStringLiteral("Kota Blue");
    line.size = QStringLiteral("23x23");
    line.companyName = QStringLiteral("Ramganj");
    line.categoryId = 4;
    line.quantity = 10;
    line.unitPrice = 45;
    line.total = 1800;
    line.godownAllocations = {{1, QStringLiteral("G1"), 8, 6}, {2, QStringLiteral("G2"), 5, 4}};
    line.unitType = QStringLiteral("SQFT");
    line.length = 23;
    line.width = 23;
    line.area = 40;
    line.cuttingType = QStringLiteral("Mandir");
    line.slabSizes = QList<SlabSize>{{23, 23, 10, 40}};
    return line;
}

// A line sold by the piece, 8 × 850 = 6800. Category, measures and slab sizes are deliberately not
// set, and the unit type keeps its default, so that the round trip can show that absent fields
// stay absent.
SaleLine tilesLine()
{
    SaleLine line;
    line.productId = 3;
    line.productName = QStringLiteral("1001 Sugar");
    line.quantity = 8;
    line.unitPrice = 850;
    line.total = 6800;
    line.godownAllocations = {{1, QStringLiteral("G1"), 20, 8}};
    return line;
}

} // namespace

// A NewSaleState is saved as JSON under one key of a key-value store, and restore() lays what it
// finds there over a fresh state supplied by the caller. The same state turns into the SaleInput
// that records the sale. The last test covers the GST rate a new bill starts with, which is
// remembered in the same kind of store. Each test uses stores of its own, so no draft passes from
// one to another.
class InvoiceDraftTest : public QObject
{
    Q_OBJECT

public:
    explicit InvoiceDraftTest(TestEnvironment &) {}

private Q_SLOTS:
    void roundTripKeepsEveryField();
    void restoreTakesWhatIsThere_data();
    void restoreTakesWhatIsThere();
    void onlyAStateWorthKeepingIsWritten();
    void unreadableDraftIsIgnored();
    void saleInput();
    void startingGstRate_data();
    void startingGstRate();
};

// Every value set here differs from what a fresh state holds, so a field that save() or restore()
// forgot would come back as the default and fail.
void InvoiceDraftTest::roundTripKeepsEveryField()
{
    NewSaleState state = NewSaleState::fresh(QStringLiteral("2026-12-15"));
    state.customerSearch = QStringLiteral("Mehta");
    state.customerId = 12;
    state.walkIn = false;
    state.lines = {kotaLine(), tilesLine()};
    state.discount = 150.5;
    state.gstRateId = 4;
    state.paid = 1000;
    state.paymentMethod = QStringLiteral("UPI");
    state.reference = QStringLiteral("Ramesh mistri");
    state.notes = QStringLiteral("Deliver Monday");
    state.buyer.address = QStringLiteral("12 Station Road, Surat");
    state.buyer.stateCode = QStringLiteral("24");
    state.delivery = BillDelivery{QStringLiteral("Site 4, Vapi"), QStringLiteral("26")};
    TemporaryKeyValueStore store;
    // The time of saving is passed in, which lets the stored stamp be compared exactly.
    InvoiceDraft::save(store, state, QDateTime(QDate(2026, 12, 15), QTime(10, 30), QTimeZone::utc()));
    // Read under the literal key and field names, not through restore(): renaming one on both
    // sides would still pass the round trip but lose the drafts already stored.
    const QJsonObject stored = QJsonDocument::fromJson(store.getItem(QStringLiteral("stonewick_invoice_draft"))->toUtf8()).object();
    QCOMPARE(stored.value(QStringLiteral("savedAt")).toString(), QStringLiteral("2026-12-15T10:30:00.000Z"));
    // The rate's id is stored under a name different from the member's.
    QCOMPARE(stored.value(QStringLiteral("selectedGSTId")).toInt(), 4);

    // Restored over a state of another day, the 20th, so that finding the 15th below proves the
    // date came from the draft.
    const std::optional<NewSaleState> back =
        InvoiceDraft::restore(store, NewSaleState::fresh(QStringLiteral("2026-12-20")));
    QVERIFY(back);
    QCOMPARE(back->customerSearch, state.customerSearch);
    QCOMPARE(back->customerId, state.customerId);
    QCOMPARE(back->walkIn, false);
    QCOMPARE(back->saleDate, QStringLiteral("2026-12-15"));
    QCOMPARE(back->discount, 150.5);
    QCOMPARE(back->gstRateId, 4);
    QCOMPARE(back->paid, 1000.0);
    QCOMPARE(back->paymentMethod, QStringLiteral("UPI"));
    QCOMPARE(back->reference, state.reference);
    QCOMPARE(back->notes, state.notes);
    QCOMPARE(back->buyer.address, state.buyer.address);
    QCOMPARE(back->buyer.stateCode, QStringLiteral("24"));
    // Never set above, so it has to come back empty and not pick up the customer search text.
    QVERIFY(back->buyer.name.isEmpty());
    QCOMPARE(back->delivery.address, QStringLiteral("Site 4, Vapi"));
    QCOMPARE(back->delivery.stateCode, QStringLiteral("26"));
    QCOMPARE(back->lines.size(), 2);
    const SaleLine &kota = back->lines.first();
    QCOMPARE(kota.productName, QStringLiteral("Kota Blue"));
    QCOMPARE(kota.categoryId, std::optional<qint64>(4));
    QCOMPARE(kota.total, 1800.0);
    QCOMPARE(kota.godownAllocations.size(), 2);
    QCOMPARE(kota.godownAllocations.at(1).godownName, QStringLiteral("G2"));
    // The amount taken from the godown, the last number of the allocation, and not the 5 before
    // it.
    QCOMPARE(kota.godownAllocations.at(1).allocated, 4.0);
    QCOMPARE(kota.unitType, QStringLiteral("SQFT"));
    QCOMPARE(kota.area, std::optional<double>(40));
    QCOMPARE(kota.cuttingType, QStringLiteral("Mandir"));
    // Checked first, because the next line dereferences the optional.
    QVERIFY(kota.slabSizes);
    QCOMPARE(kota.slabSizes->first().qty, 10.0);
    // Absent and empty differ for the measured fields of a line.
    const SaleLine &tiles = back->lines.last();
    // An unset category, length or slab list must not return as 0 or as an empty list, which would
    // be a value.
    QVERIFY(!tiles.categoryId);
    QVERIFY(!tiles.length);
    QVERIFY(!tiles.slabSizes);
    // tilesLine() sets no unit type; BOX is the default of a line.
    QCOMPARE(tiles.unitType, QStringLiteral("BOX"));
}

// Empty text, null and zero count as "not there", so the screen's own value stays. The walk-in
// flag is the exception: false is a real answer and is taken whenever the field is present.
void InvoiceDraftTest::restoreTakesWhatIsThere_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("walkIn");
    QTest::addColumn<qint64>("gstRateId");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("date");
    QTest::newRow("empty and zero fields keep the screen's") << QStringLiteral(
        R"({"customerSearch":"","selectedCustomerId":null,"saleDiscount":0,"selectedGSTId":0,"paymentMethod":"","saleDate":""})")
                                                             << true << qint64(1) << QStringLiteral("CASH")
                                                             << QStringLiteral("2026-12-20");
    // The fields missing from this JSON show the fresh state's values: rate 1, CASH and the 20th.
    QTest::newRow("walk-in taken whenever present") << QStringLiteral(R"({"isWalkIn":false})") << false << qint64(1)
                                                    << QStringLiteral("CASH") << QStringLiteral("2026-12-20");
    QTest::newRow("fields that are there") << QStringLiteral(
        R"({"selectedGSTId":3,"paymentMethod":"CHEQUE","saleDate":"2026-12-01"})")
                                           << true << qint64(3) << QStringLiteral("CHEQUE")
                                           << QStringLiteral("2026-12-01");
}

void InvoiceDraftTest::restoreTakesWhatIsThere()
{
    QFETCH(QString, json);
    QFETCH(bool, walkIn);
    QFETCH(qint64, gstRateId);
    QFETCH(QString, method);
    QFETCH(QString, date);
    TemporaryKeyValueStore store;
    // Written straight into the store, because save() would not produce such partial drafts.
    store.setItem(QStringLiteral("stonewick_invoice_draft"), json);
    const std::optional<NewSaleState> back =
        InvoiceDraft::restore(store, NewSaleState::fresh(QStringLiteral("2026-12-20")));
    QVERIFY(back);
    QCOMPARE(back->walkIn, walkIn);
    QCOMPARE(back->gstRateId, gstRateId);
    QCOMPARE(back->paymentMethod, method);
    QCOMPARE(back->saleDate, date);
    // Holds both for a customer stored as null and for one that is not mentioned at all.
    QVERIFY(!back->customerId);
}

// A draft is written only once there is something worth bringing back; neither the discount nor a
// switched-off walk-in flag is enough.
void InvoiceDraftTest::onlyAStateWorthKeepingIsWritten()
{
    TemporaryKeyValueStore store;
    NewSaleState state = NewSaleState::fresh(QStringLiteral("2026-12-15"));
    state.walkIn = false;
    state.discount = 50; // a discount alone is not worth a draft
    InvoiceDraft::save(store, state, QDateTime::currentDateTimeUtc());
    // No key at all, not an empty draft: the store must look untouched.
    QVERIFY(store.keys().isEmpty());
    // The note alone tips the balance; everything else is as it was for the save before.
    state.notes = QStringLiteral("call first");
    InvoiceDraft::save(store, state, QDateTime::currentDateTimeUtc());
    QCOMPARE(store.keys(), QStringList{QStringLiteral("stonewick_invoice_draft")});
    InvoiceDraft::clear(store);
    QVERIFY(store.keys().isEmpty());
}

// Text that does not parse and valid JSON that is no object both give no state at all. That
// differs from an object with empty fields, which restores to the screen's values.
void InvoiceDraftTest::unreadableDraftIsIgnored()
{
    TemporaryKeyValueStore store;
    store.setItem(QStringLiteral("stonewick_invoice_draft"), QStringLiteral("{not json"));
    QVERIFY(!InvoiceDraft::restore(store, NewSaleState::fresh(QStringLiteral("2026-12-15"))));
    store.setItem(QStringLiteral("stonewick_invoice_draft"), QStringLiteral("[1, 2]"));
    QVERIFY(!InvoiceDraft::restore(store, NewSaleState::fresh(QStringLiteral("2026-12-15"))));
}

// The state becomes a sale without computing its tax: the caller passes it in, here 18 % of 1800 -
// 100 = 1700, which is 306.
void InvoiceDraftTest::saleInput()
{
    NewSaleState state = NewSaleState::fresh(QStringLiteral("2026-12-15"));
    state.lines = {kotaLine()};
    state.discount = 100;
    state.paid = 500;
    state.paymentMethod = QStringLiteral("UPI");
    state.notes = QStringLiteral("n");
    state.buyer.name = QStringLiteral("Kiran Shah");
    state.delivery = BillDelivery{QStringLiteral("Site 4, Vapi"), QStringLiteral("26")};
    const SaleInput walkIn = state.toSaleInput(306);
    QCOMPARE(walkIn.buyer.name, QStringLiteral("Kiran Shah"));
    QCOMPARE(walkIn.delivery.address, QStringLiteral("Site 4, Vapi"));
    QCOMPARE(walkIn.delivery.stateCode, QStringLiteral("26"));
    QVERIFY(!walkIn.customerId);
    // The plain date becomes midnight UTC of that day.
    QCOMPARE(walkIn.saleDate, QStringLiteral("2026-12-15T00:00:00.000Z"));
    QCOMPARE(walkIn.tax, 306.0);
    QCOMPARE(walkIn.discount, 100.0);
    QCOMPARE(walkIn.paid, 500.0);
    QCOMPARE(walkIn.paymentMethod, QStringLiteral("UPI"));
    // The reference was left unset and is passed on empty.
    QVERIFY(walkIn.reference.isEmpty());
    QCOMPARE(walkIn.items.size(), 1);
    const SaleItemInput &item = walkIn.items.first();
    QCOMPARE(item.productId, 7);
    QCOMPARE(item.quantity, 10.0);
    QCOMPARE(item.unitPrice, 45.0);
    // Discount and tax are kept on the sale as a whole; the items carry zero, so neither is
    // counted twice.
    QCOMPARE(item.discount, 0.0);
    QCOMPARE(item.tax, 0.0);
    // Checked before the allocations are dereferenced below.
    QVERIFY(item.godownAllocations);
    QCOMPARE(item.godownAllocations->size(), 2);
    QCOMPARE(item.godownAllocations->at(0).godownId, 1);
    // The quantity is what was allocated, 6, not the 8 that precedes it in kotaLine().
    QCOMPARE(item.godownAllocations->at(0).quantity, 6.0);
    QCOMPARE(item.unitType, QStringLiteral("SQFT"));
    QCOMPARE(item.area, std::optional<double>(40));
    QCOMPARE(item.cuttingType, QStringLiteral("Mandir"));
    QCOMPARE(item.slabSizes->size(), 1);
    // The same state with a customer chosen: the id, unset for the walk-in sale above, is now
    // handed over.
    state.customerId = 9;
    QCOMPARE(state.toSaleInput(0).customerId, std::optional<qint64>(9));
}

// Without a GSTIN the bill starts at No GST. With one, the last used rate wins if it is still
// listed and active, then 18 %, then the first active rate above zero, and No GST when nothing
// else is left.
void InvoiceDraftTest::startingGstRate_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QList<qint64>>("switchedOff"); // of the seeded rates 1 to 4 and a 28 % rate, 5
    QTest::addColumn<qint64>("lastUsed");           // 0: no sale completed yet
    QTest::addColumn<qint64>("starts");
    // A named empty list, because a bare {} cannot be streamed into a data row.
    const QList<qint64> none;
    QTest::newRow("no GSTIN: No GST, whatever was used") << false << none << qint64(4) << qint64(1);
    QTest::newRow("first bill: 18 %") << true << none << qint64(0) << qint64(4);
    QTest::newRow("the rate of the last sale") << true << none << qint64(3) << qint64(3);
    // No GST is remembered like any other rate, so it is not replaced by 18 %.
    QTest::newRow("No GST, when the last sale had none") << true << none << qint64(1) << qint64(1);
    QTest::newRow("last rate switched off: 18 %") << true << QList<qint64>{3} << qint64(3) << qint64(4);
    // Id 9 is not in the list the test builds, as if the rate had been deleted since the last
    // sale.
    QTest::newRow("a rate that is gone: 18 %") << true << none << qint64(9) << qint64(4);
    // With id 4 off, id 1 is passed over for its 0 %, and id 2 with 5 % is next in the list.
    QTest::newRow("without 18 %: the first above nothing") << true << QList<qint64>{4} << qint64(0) << qint64(2);
    QTest::newRow("nothing but No GST") << true << QList<qint64>{2, 3, 4, 5} << qint64(0) << qint64(1);
}

void InvoiceDraftTest::startingGstRate()
{
    QFETCH(bool, registered);
    QFETCH(QList<qint64>, switchedOff);
    QFETCH(qint64, lastUsed);
    QFETCH(qint64, starts);
    QList<GstRate> rates;
    const QList<std::pair<qint64, double>> listed{{1, 0}, {2, 5}, {3, 12}, {4, 18}, {5, 28}};
    for (const auto &[id, percent] : listed) {
        GstRate rate;
        rate.id = id;
        rate.rate = percent;
        // A rate switched off stays in the list as inactive, which is a different case from one
        // that is missing.
        rate.active = !switchedOff.contains(id);
        rates.append(rate);
    }
    TemporaryKeyValueStore store;
    // A new store must report no last rate, and not id 0.
    QVERIFY(!GstRateChoice::lastUsed(store));
    if (lastUsed)
        GstRateChoice::remember(store, lastUsed);
    // The remembered id goes through the store and back, so this also covers writing and reading
    // it.
    QCOMPARE(GstRateChoice::startingRate(rates, registered, GstRateChoice::lastUsed(store)), starts);
}

STONEWICK_TEST_MAIN(InvoiceDraftTest)
#include "tst_InvoiceDraft.moc"
