// GST rates and cutting types: the seeded rates stay, user rates come and go, and cutting types
// grow without near-duplicates.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"

namespace {

// Reducing the rates to names lets one QCOMPARE check content, order and count together.
QStringList rateNames(const QList<GstRate> &rates)
{
    QStringList names;
    for (const GstRate &rate : rates)
        names.append(rate.name);
    return names;
}

QStringList typeNames(const QList<CuttingType> &types)
{
    QStringList names;
    for (const CuttingType &type : types)
        names.append(type.name);
    return names;
}

} // namespace

// Each test builds its own ScratchDatabase, notifier and store, so a rate added or a table dropped
// in one does not reach the next.
class LookupStoresTest : public QObject
{
    Q_OBJECT

public:
    explicit LookupStoresTest(TestEnvironment &) {}

private Q_SLOTS:
    void ratesListByPercentage();
    void seededRatesCannotBeDeleted_data();
    void seededRatesCannotBeDeleted();
    void userRateIsDeletedSoftly();
    void cuttingTypesGrowWithoutNearDuplicates_data();
    void cuttingTypesGrowWithoutNearDuplicates();
    void suggestionsMatchTypedText();
};

void LookupStoresTest::ratesListByPercentage()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    GstRateStore store(notifier);
    // The higher rate is created first, so the expected list can only come from sorting by
    // percentage, not from insertion order. No load call is made either: creating a rate must
    // leave gstRates() holding the seeded rates as well.
    store.createGSTRate(QStringLiteral("GST 28%"), 28);
    store.createGSTRate(QStringLiteral("GST 2.5%"), 2.5);
    QCOMPARE(rateNames(store.gstRates()),
             (QStringList{QStringLiteral("No GST"), QStringLiteral("GST 2.5%"), QStringLiteral("GST 5%"),
                          QStringLiteral("GST 12%"), QStringLiteral("GST 18%"), QStringLiteral("GST 28%")}));
    QCOMPARE(notifier.all(), (QStringList{QStringLiteral("GST rate added successfully"),
                                          QStringLiteral("GST rate added successfully")}));
}

void LookupStoresTest::seededRatesCannotBeDeleted_data()
{
    QTest::addColumn<bool>("listLoaded");
    QTest::newRow("with the list loaded") << true;
    // Without a load the store has not been asked for its list, so the refusal must not depend on
    // the caller having fetched the rates first.
    QTest::newRow("before the list was loaded") << false;
}

void LookupStoresTest::seededRatesCannotBeDeleted()
{
    QFETCH(bool, listLoaded);
    ScratchDatabase database;
    RecordingNotifier notifier;
    GstRateStore store(notifier);
    if (listLoaded)
        store.loadGSTRates();

    store.deleteGSTRate(3);

    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Cannot delete default GST rates")});
    // The row is read straight from the table, since a message alone would not prove that the rate
    // stayed active.
    QCOMPARE(executeQuery(QStringLiteral("SELECT active FROM gst_rates WHERE id = 3")).first().first().toInt(), 1);
}

void LookupStoresTest::userRateIsDeletedSoftly()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    GstRateStore store(notifier);
    store.createGSTRate(QStringLiteral("GST 28%"), 28);
    // The list is sorted by percentage and 28 is above the highest seeded rate, 18, so last() is
    // the new rate. A rate of 3 would make last() a seeded one, whose deletion is refused.
    const qint64 id = store.gstRates().last().id;
    notifier.clear();

    store.deleteGSTRate(id);

    QCOMPARE(notifier.all(), QStringList{QStringLiteral("GST rate deleted")});
    QVERIFY(!rateNames(store.gstRates()).contains(QStringLiteral("GST 28%")));
    // The row must still exist with active set to 0; a hard delete would leave no first row to
    // read.
    QCOMPARE(executeQuery(QStringLiteral("SELECT active FROM gst_rates WHERE id = ?"), {id}).first().first().toInt(),
             0);

    // Dropping the table forces the next insert to fail. It has to come last, as nothing after it
    // can use the rates.
    executeNonQuery(QStringLiteral("DROP TABLE gst_rates"));
    notifier.clear();
    bool failed = false;
    try {
        store.createGSTRate(QStringLiteral("GST 3%"), 3);
    } catch (const OperationError &) {
        // A failed create must do both: throw to the caller and post one message. The flag tells a
        // throw from a normal return.
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to add GST rate")});
}

void LookupStoresTest::cuttingTypesGrowWithoutNearDuplicates_data()
{
    QTest::addColumn<QString>("typed");
    // The expected column is the whole list after the attempt, in name order, so an unwanted extra
    // entry fails the row too.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("same name in other case with blanks")
        << QStringLiteral("  mandir ") << QStringList{QStringLiteral("Mandir")};
    QTest::newRow("new name is added trimmed")
        << QStringLiteral(" Kitchen Top ") << QStringList{QStringLiteral("Kitchen Top"), QStringLiteral("Mandir")};
    QTest::newRow("only blanks") << QStringLiteral("   ") << QStringList{QStringLiteral("Mandir")};
}

void LookupStoresTest::cuttingTypesGrowWithoutNearDuplicates()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    ScratchDatabase database;
    RecordingNotifier notifier;
    // Inserted by SQL rather than through the store, so the store has had no part in adding it.
    executeNonQuery(QStringLiteral("INSERT INTO cutting_types (name) VALUES ('Mandir')"));
    CuttingTypeStore store(notifier); // the list is not loaded yet: the check must still see Mandir

    store.addCuttingType(typed);

    store.loadCuttingTypes();
    QCOMPARE(typeNames(store.cuttingTypes()), expected);
    // Adding, matching an existing name and ignoring blanks are all silent.
    QVERIFY(notifier.all().isEmpty());
}

void LookupStoresTest::suggestionsMatchTypedText()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    CuttingTypeStore store(notifier);
    for (const char *name : {"Full Slab", "Kitchen Top", "Mandir", "Step Slab"})
        store.addCuttingType(QLatin1String(name));
    // Lower-case text finds a capitalised word at the end of the name, so matching ignores case
    // and is not limited to the beginning.
    QCOMPARE(store.suggestions(QStringLiteral("slab")),
             (QStringList{QStringLiteral("Full Slab"), QStringLiteral("Step Slab")}));
    // Empty text filters nothing, so all four added names come back.
    QCOMPARE(store.suggestions(QString()).size(), 4);
    QVERIFY(store.suggestions(QStringLiteral("granite")).isEmpty());
}

STONEWICK_TEST_MAIN(LookupStoresTest)
#include "tst_LookupStores.moc"
