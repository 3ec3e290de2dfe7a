// The natural order of design and invoice numbers: the comparison in memory, the same order from
// the SQL collation on the data layer's connections, and how long twenty thousand take to sort.
#include "TestEnvironment.h"
#include "support/ScratchDatabase.h"

#include "app/NaturalOrder.h"
#include "data/DataFileCheck.h"
#include "data/TransactionGuard.h"

#include <QElapsedTimer>

#include <algorithm>
#include <future>
#include <random>

namespace {

int signOf(int value)
{
    return (value > 0) - (value < 0);
}

// The sign the collation gives in SQL for one pair.
int sqlSign(const QString &a, const QString &b)
{
    return executeQuery(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE NATURAL_ORDER THEN -1"
                                       " WHEN ? = ? COLLATE NATURAL_ORDER THEN 0 ELSE 1 END AS sign"),
                        {a, b, a, b})
        .first()
        .value(QStringLiteral("sign"))
        .toInt();
}

QStringList shuffled(QStringList texts, unsigned seed)
{
    std::mt19937 generator(seed);
    std::shuffle(texts.begin(), texts.end(), generator);
    return texts;
}

QStringList sortedInMemory(QStringList texts)
{
    std::sort(texts.begin(), texts.end(), NaturalOrder::less);
    return texts;
}

// Fills a temporary table with the texts in the given order, in one transaction.
void fillTexts(const QStringList &texts)
{
    executeNonQuery(QStringLiteral("CREATE TEMP TABLE texts (value TEXT NOT NULL)"));
    TransactionGuard guard;
    for (const QString &text : texts)
        executeNonQuery(QStringLiteral("INSERT INTO texts (value) VALUES (?)"), {text});
    guard.commit();
}

QStringList textsSortedInSql()
{
    QStringList texts;
    executeQueryEach(QStringLiteral("SELECT value FROM texts ORDER BY value COLLATE NATURAL_ORDER"), {},
                     [&texts](const SqliteStatement &row) { texts.append(row.text(0)); });
    return texts;
}

// A shop's mixed list in the order it must come out: numbers by value in any script, case and
// leading zeros only breaking ties, names after numbers, Latin before Devanagari before Gujarati.
// The empty text is written as "", not QString(): the data layer binds a null QString as NULL.
const QStringList expectedOrder = {
    QStringLiteral(""),        QStringLiteral("2"),          QStringLiteral("૨"),
    QStringLiteral("10"),      QStringLiteral("१०"),         QStringLiteral("૧૦"),
    QStringLiteral("10a"),     QStringLiteral("60x60"),      QStringLiteral("600x600"),
    QStringLiteral("૬૦૦x૬૦૦"), QStringLiteral("800x800"),    QStringLiteral("A"),
    QStringLiteral("a"),       QStringLiteral("Agra"),       QStringLiteral("agra granite"),
    QStringLiteral("D-007"),   QStringLiteral("D-7"),        QStringLiteral("d-9"),
    QStringLiteral("D-10"),    QStringLiteral("D-૧૧"),       QStringLiteral("INV-99"),
    QStringLiteral("INV-100"), QStringLiteral("Kota Stone"), QStringLiteral("आगरा"),
    QStringLiteral("આગ્રા"),
};

} // namespace

class NaturalOrderTest : public QObject
{
    Q_OBJECT

public:
    explicit NaturalOrderTest(TestEnvironment &) {}

private Q_SLOTS:
    void pairsCompareTheSameInMemoryAndInSql_data();
    void pairsCompareTheSameInMemoryAndInSql();
    void mixedListSortsTheSameInMemoryAndInSql();
    void everyConnectionOfTheDataLayerKnowsTheCollation();
    void twentyThousandDesignNumbersSort();
};

void NaturalOrderTest::pairsCompareTheSameInMemoryAndInSql_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    QTest::newRow("design numbers by value") << QStringLiteral("D-2") << QStringLiteral("D-10") << -1;
    QTest::newRow("bare numbers by value") << QStringLiteral("2") << QStringLiteral("10") << -1;
    QTest::newRow("numbers past 64 bits") << QStringLiteral("9") << QStringLiteral("12345678901234567890") << -1;
    QTest::newRow("a number before the same with a suffix") << QStringLiteral("10") << QStringLiteral("10a") << -1;
    QTest::newRow("sizes by the first side") << QStringLiteral("600x600") << QStringLiteral("800x800") << -1;
    QTest::newRow("sizes by value, not by digit") << QStringLiteral("60x60") << QStringLiteral("600x600") << -1;
    QTest::newRow("a point splits two numbers") << QStringLiteral("1.5") << QStringLiteral("1.10") << -1;
    QTest::newRow("a name before the longer name") << QStringLiteral("Agra") << QStringLiteral("agra granite") << -1;
    QTest::newRow("letters before case") << QStringLiteral("apple") << QStringLiteral("Banana") << -1;
    QTest::newRow("case does not outweigh the number") << QStringLiteral("d-9") << QStringLiteral("D-10") << -1;
    QTest::newRow("case alone: capital first") << QStringLiteral("A") << QStringLiteral("a") << -1;
    QTest::newRow("case alone: first differing letter") << QStringLiteral("Ab") << QStringLiteral("aB") << -1;
    QTest::newRow("accent after the base letter") << QStringLiteral("e") << QStringLiteral("é") << -1;
    QTest::newRow("accent before the next letter") << QStringLiteral("é") << QStringLiteral("f") << -1;
    QTest::newRow("identical texts") << QStringLiteral("D-10") << QStringLiteral("D-10") << 0;
    QTest::newRow("empty before a zero") << QStringLiteral("") << QStringLiteral("0") << -1;
    QTest::newRow("empty before a space") << QStringLiteral("") << QStringLiteral(" ") << -1;
    QTest::newRow("empty before an invisible character") << QStringLiteral("") << QStringLiteral("\u200B") << -1;
    QTest::newRow("two empty texts") << QStringLiteral("") << QStringLiteral("") << 0;
    // Leading zeros do not change the value; the tie goes to the plain order, where '0' is first.
    QTest::newRow("leading zeros tie, zeros first") << QStringLiteral("007") << QStringLiteral("7") << -1;
    QTest::newRow("more leading zeros first") << QStringLiteral("007") << QStringLiteral("07") << -1;
    QTest::newRow("leading zeros lose to the value") << QStringLiteral("008") << QStringLiteral("9") << -1;
    QTest::newRow("leading zeros in a design number") << QStringLiteral("D-02") << QStringLiteral("D-2") << -1;
    QTest::newRow("Gujarati digits by value") << QStringLiteral("૨") << QStringLiteral("૧૦") << -1;
    QTest::newRow("Devanagari digits by value") << QStringLiteral("२") << QStringLiteral("१०") << -1;
    QTest::newRow("Gujarati against Latin digits") << QStringLiteral("૨") << QStringLiteral("3") << -1;
    QTest::newRow("Latin before Gujarati for the same number") << QStringLiteral("2") << QStringLiteral("૨") << -1;
    QTest::newRow("Devanagari before Gujarati for the same number") << QStringLiteral("२") << QStringLiteral("૨") << -1;
    QTest::newRow("Gujarati size among Latin sizes") << QStringLiteral("૬૦૦x૬૦૦") << QStringLiteral("800x800") << -1;
    QTest::newRow("numbers before names") << QStringLiteral("૧૦ Marble") << QStringLiteral("Agra") << -1;
    QTest::newRow("Latin names before Gujarati") << QStringLiteral("Agra Granite") << QStringLiteral("આગ્રા") << -1;
    QTest::newRow("Devanagari names before Gujarati") << QStringLiteral("आगरा") << QStringLiteral("આગ્રા") << -1;
    QTest::newRow("Gujarati letters in their order") << QStringLiteral("કોટા") << QStringLiteral("મકરાણા") << -1;
}

void NaturalOrderTest::pairsCompareTheSameInMemoryAndInSql()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);

    QCOMPARE(signOf(NaturalOrder::compare(a, b)), expected);
    QCOMPARE(signOf(NaturalOrder::compare(b, a)), -expected);
    QCOMPARE(NaturalOrder::less(a, b), expected < 0);
    // Keys made once for a sort compare as the texts do.
    QCOMPARE(signOf(NaturalOrder::Key(a).compare(NaturalOrder::Key(b))), expected);
    QCOMPARE(signOf(NaturalOrder::Key(b).compare(NaturalOrder::Key(a))), -expected);

    ScratchDatabase scratch(ScratchDatabase::Empty);
    QCOMPARE(sqlSign(a, b), expected);
    QCOMPARE(sqlSign(b, a), -expected);
}

// Every pair of the list agrees with its position, which makes the order over it total and
// transitive; a sort on another thread at the same time, and the same rows sorted by SQL, agree.
void NaturalOrderTest::mixedListSortsTheSameInMemoryAndInSql()
{
    for (qsizetype i = 0; i < expectedOrder.size(); ++i) {
        for (qsizetype j = 0; j < expectedOrder.size(); ++j) {
            const int sign = signOf(NaturalOrder::compare(expectedOrder.at(i), expectedOrder.at(j)));
            QVERIFY2(sign == signOf(int(i - j)), qPrintable(QStringLiteral("\"%1\" against \"%2\" gives %3")
                                                                .arg(expectedOrder.at(i), expectedOrder.at(j))
                                                                .arg(sign)));
        }
    }

    auto onOtherThread = std::async(std::launch::async, [] { return sortedInMemory(shuffled(expectedOrder, 7)); });
    QCOMPARE(sortedInMemory(shuffled(expectedOrder, 1)), expectedOrder);
    QCOMPARE(onOtherThread.get(), expectedOrder);

    ScratchDatabase scratch(ScratchDatabase::Empty);
    fillTexts(shuffled(expectedOrder, 3));
    QCOMPARE(textsSortedInSql(), expectedOrder);
}

// The shared connection sorts the shop's own design numbers; a second connection to the file has
// the collation too; and a file whose schema holds an index in natural order still passes the
// start-up check, which reads the file on a connection of its own.
void NaturalOrderTest::everyConnectionOfTheDataLayerKnowsTheCollation()
{
    ScratchDatabase scratch;
    for (const QString &design : {QStringLiteral("D-10"), QStringLiteral("D-9"), QStringLiteral("d-1")})
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id) VALUES (?, 1)"), {design});
    executeNonQuery(
        QStringLiteral("CREATE INDEX products_design_no_natural ON products (design_no COLLATE NATURAL_ORDER)"));
    const QString inNaturalOrder =
        QStringLiteral("SELECT group_concat(design_no, ' ') AS designs"
                       " FROM (SELECT design_no FROM products ORDER BY design_no COLLATE NATURAL_ORDER)");
    const QString expected = QStringLiteral("d-1 D-9 D-10");
    QCOMPARE(executeQuery(inNaturalOrder).first().value(QStringLiteral("designs")).toString(), expected);

    const std::unique_ptr<SqliteConnection> other = SqliteConnection::open(scratch.filePath());
    QCOMPARE(other->select(inNaturalOrder).first().value(QStringLiteral("designs")).toString(), expected);

    const DataFileVerdict verdict = DataFileCheck::quickCheck(scratch.filePath());
    QVERIFY2(verdict.ok(), qPrintable(verdict.detail));
}

// Times are printed for the record, not judged: the machine running the tests varies too much.
void NaturalOrderTest::twentyThousandDesignNumbersSort()
{
    QStringList designs;
    for (int number = 1; number <= 20000; ++number)
        designs.append(QStringLiteral("D-%1").arg(number));
    const QStringList mixed = shuffled(designs, 42);

    QElapsedTimer timer;
    timer.start();
    const QStringList inMemory = sortedInMemory(mixed);
    const qint64 memoryMs = timer.elapsed();
    QCOMPARE(inMemory, designs);

    ScratchDatabase scratch(ScratchDatabase::Empty);
    fillTexts(mixed);
    timer.restart();
    const QStringList inSql = textsSortedInSql();
    const qint64 sqlMs = timer.elapsed();
    QCOMPARE(inSql, designs);

    qInfo("natural order of 20000 design numbers: in memory %lld ms, in SQL %lld ms", memoryMs, sqlMs);
}

STONEWICK_TEST_MAIN(NaturalOrderTest)
#include "tst_NaturalOrder.moc"
