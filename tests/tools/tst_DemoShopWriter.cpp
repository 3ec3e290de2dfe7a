// Tests of the demo shop: that its books add up and it holds what the screens need, that the books
// check finds each kind of fault, and that the writer never overwrites a shop it was not told to.
#include "TestEnvironment.h"

#include "support/Errors.h"
#include "support/FixedClock.h"
#include "support/IssuedInvoices.h"
#include "support/RecordingNotifier.h"

#include "DemoShopWriter.h"

#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "data/TransactionGuard.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <tuple>

// Writes one demo shop into a temporary folder at the start and runs most tests against it; the
// tests about overwriting use folders of their own. Qt Test calls the slots in the order they are
// declared, and that order matters: the books check undoes its damage, but the upgrade test
// changes the shop for good and so comes after the tests that read it as written. The data layer
// has one current directory for the whole program, so tests point it at the folder they need and
// away from a folder about to be removed.
class DemoShopWriterTest : public QObject
{
    Q_OBJECT

public:
    // Keeps a reference, so the environment must outlive the test object.
    explicit DemoShopWriterTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void booksAddUp();
    void shopHoldsWhatTheScreensShow_data();
    void shopHoldsWhatTheScreensShow();
    void booksCheckFindsEachFault_data();
    void booksCheckFindsEachFault();
    // Works on the database left open by the test before it, which is the shared shop.
    void olderFilePrintsEveryBillAsBefore();
    void refusesToOverwrite_data();
    void refusesToOverwrite();
    void replacesDatabaseWhenAsked();

private:
    // Returns the first column of the result, or 0 when there is no row; with several rows the
    // last one wins, so the queries here return a single count.
    qint64 scalar(const QString &sql, const QVariantList &params = {}) const
    {
        qint64 value = 0;
        executeQueryEach(sql, params, [&value](const SqliteStatement &row) { value = row.integer(0); });
        return value;
    }

    TestEnvironment &m_environment;
    // Half past nine UTC: the same date in every time zone from India's to the Americas'.
    FixedClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC)};
    QTemporaryDir m_shop;
    // What write() reported about the shared shop. Later tests need its opening balances for the
    // books check and its customer count for comparison with a second shop.
    DemoShopContents m_contents;
};

void DemoShopWriterTest::initTestCase()
{
    // The fixed clock makes "today" 14 March 2026, the date which the expectations below spell
    // out.
    m_contents = DemoShopWriter(m_clock).write(m_shop.path());
}

void DemoShopWriterTest::cleanupTestCase()
{
    // Points the data layer away from the shop before m_shop deletes the folder with the test
    // object.
    configureDatabaseDirectory(QString());
}

void DemoShopWriterTest::booksAddUp()
{
    QCOMPARE(m_contents.databaseFile, m_shop.path() + QStringLiteral("/stonewick.db"));
    QVERIFY(QFileInfo(m_contents.databaseFile).isFile());
    // The summary is the failure message, so a failed run shows which part of the books is off.
    QVERIFY2(m_contents.books.addUp(), qPrintable(m_contents.books.summary()));
    // Half a year of history, the last bills written today.
    QCOMPARE(m_contents.lastInvoiceDate, QStringLiteral("2026-03-14"));
    // Dates written year first sort as text: "2025-09-30" passes, "2025-10-02" does not.
    QVERIFY2(m_contents.firstInvoiceDate <= QStringLiteral("2025-10-01"), qPrintable(m_contents.firstInvoiceDate));
}

// Each row holds a counting query, its parameters and the smallest count that will do. Minimums
// rather than exact counts let the demo's contents grow without a change here.
void DemoShopWriterTest::shopHoldsWhatTheScreensShow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("parameters");
    QTest::addColumn<int>("atLeast");

    // A consonant of each script: every name written in it has one.
    const QString gujarati = QStringLiteral("'*[ક-હ]*'");
    // The quotes and stars belong to the pattern, since it is pasted into the SQL and not bound.
    // GLOB compares code points: र (U+0930) lies between क (U+0915) and ह (U+0939), so a name
    // containing it matches.
    const QString hindi = QStringLiteral("'*[क-ह]*'");
    // GLOB minds the case, hence both ranges.
    const QString english = QStringLiteral("'*[A-Za-z]*'");
    const QList<std::pair<const char *, QString>> scripts{
        {"Gujarati", gujarati}, {"Hindi", hindi}, {"English", english}};
    // Few godowns and companies, so one of each script there.
    const QList<std::tuple<const char *, QString, int>> names{{"customers", QStringLiteral("customers"), 3},
                                                              {"godowns", QStringLiteral("godowns"), 1},
                                                              {"companies", QStringLiteral("companies"), 1},
                                                              {"products", QStringLiteral("products"), 3}};
    // Four tables in three scripts make twelve rows, named like "customers named in Hindi".
    for (const auto &[table, tableName, minimum] : names) {
        // Products have their name in design_no here, the other tables in name.
        const QString column =
            tableName == QLatin1String("products") ? QStringLiteral("design_no") : QStringLiteral("name");
        for (const auto &[script, pattern] : scripts) {
            QTest::addRow("%s named in %s", table, script)
                << QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 GLOB %3").arg(tableName, column, pattern)
                << QVariantList{} << minimum;
        }
    }
    // DISTINCT counts a godown once, however many products it holds.
    QTest::newRow("godowns holding stock")
        << QStringLiteral("SELECT COUNT(DISTINCT godown_id) FROM stock WHERE quantity > 0") << QVariantList{} << 3;
    // The three balance rows share the limit of 0.005, so each balance falls into exactly one of
    // them: 0.004 left over from rounding is settled, 0.01 is owing and -0.01 is credit.
    QTest::newRow("customers owing") << QStringLiteral("SELECT COUNT(*) FROM customers WHERE balance >= 0.005")
                                     << QVariantList{} << 5;
    QTest::newRow("customers with advance credit")
        << QStringLiteral("SELECT COUNT(*) FROM customers WHERE balance <= -0.005") << QVariantList{} << 2;
    QTest::newRow("settled customers") << QStringLiteral("SELECT COUNT(*) FROM customers WHERE abs(balance) < 0.005")
                                       << QVariantList{} << 5;
    // Takes the unpaid bills off the customer's balance; what remains was owed from the start. A
    // balance of 5000 with 3000 on unpaid bills leaves 2000 and counts. COALESCE makes the sum 0
    // for a customer without unpaid bills, where NULL would drop the customer from the count.
    const QString openingOwed =
        QStringLiteral("SELECT COUNT(*) FROM customers c WHERE c.balance - (SELECT COALESCE(SUM(balance), 0) "
                       "FROM sales s WHERE s.customer_id = c.id AND s.payment_status != 'PAID') >= 1000");
    QTest::newRow("an opening balance still owed beside unpaid bills") << openingOwed << QVariantList{} << 1;
    QTest::newRow("walk-in invoices") << QStringLiteral("SELECT COUNT(*) FROM sales WHERE customer_id IS NULL")
                                      << QVariantList{} << 10;
    // Walk-in invoices are left out, so each status must occur among invoices of known customers.
    for (const char *status : {"PAID", "PARTIAL", "PENDING"}) {
        QTest::addRow("%s customer invoices", status)
            << QStringLiteral("SELECT COUNT(*) FROM sales WHERE customer_id IS NOT NULL AND payment_status = ?")
            << QVariantList{QString::fromLatin1(status)} << 3;
    }
    // Shared start of the queries on invoice lines. They count lines, not invoices, so one invoice
    // can contribute several.
    const QString linesOf =
        QStringLiteral("SELECT COUNT(*) FROM sale_items si JOIN products p ON p.id = si.product_id ");
    QTest::newRow("tiles priced by the box")
        << linesOf + QStringLiteral("WHERE p.category_id = 1 AND si.unit_type = 'BOX'") << QVariantList{} << 20;
    // slab_sizes holds a JSON array; a line counts when it lists at least two sizes.
    QTest::newRow("marble and granite in several slab sizes")
        << linesOf
               + QStringLiteral("WHERE p.category_id IN (2, 3) AND si.unit_type = 'SQFT' "
                                "AND json_array_length(si.slab_sizes) >= 2")
        << QVariantList{} << 3;
    QTest::newRow("Kota by the measured piece")
        << linesOf
               + QStringLiteral("WHERE p.category_id = 4 AND si.unit_type = 'SQFT' AND si.length > 0 "
                                "AND si.width > 0 AND si.area > 0")
        << QVariantList{} << 3;
    QTest::newRow("invoices with discount and GST")
        << QStringLiteral("SELECT COUNT(*) FROM sales WHERE discount > 0 AND tax > 0") << QVariantList{} << 3;
    QTest::newRow("a bill paid from advance credit")
        << QStringLiteral("SELECT COUNT(*) FROM payments WHERE payment_method = 'ADVANCE'") << QVariantList{} << 1;
    // An invoice without a reminder has NULL here, which no comparison matches, so neither this
    // row nor the next counts it.
    QTest::newRow("reminders due today or earlier")
        << QStringLiteral("SELECT COUNT(*) FROM sales WHERE reminder_date <= ? AND payment_status != 'PAID'")
        << QVariantList{QStringLiteral("2026-03-14")} << 3;
    QTest::newRow("a reminder still to come")
        << QStringLiteral("SELECT COUNT(*) FROM sales WHERE reminder_date > ? AND payment_status != 'PAID'")
        << QVariantList{QStringLiteral("2026-03-14")} << 1;
    // Compared as text, which also takes in a date followed by a time: "2026-03-14 09:30" sorts
    // after "2026-03-14".
    QTest::newRow("today's invoices") << QStringLiteral("SELECT COUNT(*) FROM sales WHERE sale_date >= ?")
                                      << QVariantList{QStringLiteral("2026-03-14")} << 5;
    // All four conditions must hold in the same row, so one missing detail brings the count to 0.
    QTest::newRow("the shop's details for its invoices")
        << QStringLiteral("SELECT COUNT(*) FROM company_settings WHERE name != 'My Business' AND address != '' "
                          "AND length(gstin) = 15 AND upi_id GLOB '*@*'")
        << QVariantList{} << 1;
}

void DemoShopWriterTest::shopHoldsWhatTheScreensShow()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, parameters);
    QFETCH(int, atLeast);

    // Set for each row, so the query reads the shared shop whatever directory was current before.
    configureDatabaseDirectory(m_shop.path());
    const qint64 found = scalar(sql, parameters);
    QVERIFY2(found >= atLeast, qPrintable(QStringLiteral("%1 found, at least %2 expected").arg(found).arg(atLeast)));
}

// Each row lists SQL statements that damage the shop and names the one count that must notice. The
// damage must not disturb any other part of the books, because the test expects the remaining
// counts to be zero.
void DemoShopWriterTest::booksCheckFindsEachFault_data()
{
    QTest::addColumn<QStringList>("damage");
    QTest::addColumn<QString>("count");

    // A row above zero has history that adds up to more than zero, so deleting the row is sure to
    // leave history without a match.
    const QString firstStock = QStringLiteral("(SELECT MIN(id) FROM stock WHERE quantity > 0)");
    // MIN skips NULL, so a walk-in invoice is never picked. In the last row of this table a debtor
    // owing 3000 gets a payment of 4000 and a balance of -1000: the account still adds up, while
    // the pending bill stays unpaid.
    const QString debtor = QStringLiteral("(SELECT MIN(customer_id) FROM sales WHERE payment_status = 'PENDING')");
    QTest::newRow("stock row off its history")
        << QStringList{QStringLiteral("UPDATE stock SET quantity = quantity + 1 WHERE id = %1").arg(firstStock)}
        << QStringLiteral("stock");
    QTest::newRow("history left without its stock row")
        << QStringList{QStringLiteral("DELETE FROM stock WHERE id = %1").arg(firstStock)} << QStringLiteral("stock");
    // The history agrees with the row; only the quantity below zero is wrong.
    QTest::newRow("stock below zero")
        << QStringList{QStringLiteral(
                           "INSERT INTO stock_transactions (product_id, godown_id, quantity, transaction_type) "
                           "SELECT product_id, godown_id, -(quantity + 5), 'SALE' FROM stock WHERE id = %1")
                           .arg(firstStock),
                       QStringLiteral("UPDATE stock SET quantity = -5 WHERE id = %1").arg(firstStock)}
        << QStringLiteral("negative");
    const QString firstLine = QStringLiteral("(SELECT MIN(id) FROM sale_items)");
    // A partly paid invoice of a known customer, so it has both a paid amount and a remaining
    // balance to shift.
    const QString partlyPaid =
        QStringLiteral("(SELECT MIN(id) FROM sales WHERE customer_id IS NOT NULL AND payment_status = 'PARTIAL')");
    // The invoice itself is untouched, so its lines no longer add up to it.
    QTest::newRow("line total changed under its invoice")
        << QStringList{QStringLiteral("UPDATE sale_items SET total = total + 1 WHERE id = %1").arg(firstLine)}
        << QStringLiteral("invoice");
    // Paid and balance move by the same 100 in opposite directions, so their sum stays the same
    // and the recorded payments are what disagrees.
    QTest::newRow("invoice shows more paid than its payments")
        << QStringList{QStringLiteral("UPDATE sales SET paid = paid + 100, balance = balance - 100 WHERE id = %1")
                           .arg(partlyPaid)}
        << QStringLiteral("invoice");
    // Amounts stay as they are; the status alone claims that nothing is left to pay.
    QTest::newRow("status disagrees with the balance")
        << QStringList{QStringLiteral("UPDATE sales SET payment_status = 'PAID' WHERE id = "
                                      "(SELECT MIN(id) FROM sales WHERE payment_status = 'PENDING')")}
        << QStringLiteral("invoice");
    // No payment or invoice accompanies the 250, so nothing explains the new balance.
    QTest::newRow("balance moved without a bill or payment")
        << QStringList{QStringLiteral("UPDATE customers SET balance = balance + 250 WHERE id = %1").arg(debtor)}
        << QStringLiteral("balance");
    // Money booked to the account and not to the bills: the ledger holds, the unpaid bills do not.
    QTest::newRow("credit while bills are unpaid")
        << QStringList{QStringLiteral("INSERT INTO payments (customer_id, amount, payment_method) "
                                      "SELECT id, balance + 1000, 'CASH' FROM customers WHERE id = %1")
                           .arg(debtor),
                       QStringLiteral("UPDATE customers SET balance = -1000 WHERE id = %1").arg(debtor)}
        << QStringLiteral("unpaid");
}

void DemoShopWriterTest::booksCheckFindsEachFault()
{
    QFETCH(QStringList, damage);
    QFETCH(QString, count);

    configureDatabaseDirectory(m_shop.path());
    TransactionGuard transaction; // never committed: the shop is as written again afterwards
    // The order counts. For a stock of 12, the row for stock below zero first books -(12 + 5),
    // bringing the history to -5, and then sets the stock to -5. The other way round it would book
    // 0 and leave the history at 12, a second fault.
    for (const QString &statement : std::as_const(damage))
        executeNonQuery(statement);
    // Reads on the same connection and so sees the damage that is not committed. The opening
    // balances are those reported when the shop was written.
    const ShopBooks books = checkShopBooks(m_contents.openingBalances);
    // Ties the names used in the data rows to the counters; a new counter needs an entry here, or
    // a row naming it could not pass or fail on it.
    const QList<std::pair<QString, qint64>> counts{{QStringLiteral("stock"), books.stockMismatches},
                                                   {QStringLiteral("negative"), books.negativeStock},
                                                   {QStringLiteral("invoice"), books.invoiceMismatches},
                                                   {QStringLiteral("balance"), books.balanceMismatches},
                                                   {QStringLiteral("unpaid"), books.unpaidMismatches}};
    // The named count must be exactly 1 and the others 0: for "stock" that is 1, 0, 0, 0, 0. A
    // fault reported twice fails as well as one that is missed.
    for (const auto &[name, value] : counts)
        QVERIFY2(value == (name == count ? 1 : 0), qPrintable(books.summary()));
    QVERIFY(!books.addUp());
}

void DemoShopWriterTest::refusesToOverwrite_data()
{
    QTest::addColumn<bool>("usersOwnFolder");
    QTest::addColumn<bool>("replaceExisting");

    QTest::newRow("a folder holding a database") << false << false;
    QTest::newRow("the user's own data directory") << true << false;
    // Permission to replace does not extend to this folder, unlike a folder chosen for the demo.
    QTest::newRow("the user's own data directory, even when asked to replace") << true << true;
}

// Sets up a shop, tries to write the demo over it and checks that the attempt fails with a message
// naming the folder and that file and content are as before.
void DemoShopWriterTest::refusesToOverwrite()
{
    QFETCH(bool, usersOwnFolder);
    QFETCH(bool, replaceExisting);

    QTemporaryDir other;
    const QString folder = usersOwnFolder ? m_environment.applicationDataDirectory() : other.path();
    // A shop with one customer of its own, closed again as the application leaves it.
    configureDatabaseDirectory(folder);
    initDatabase();
    executeNonQuery(
        QStringLiteral("INSERT INTO customers (name, phone) VALUES ('Owner''s own customer', '9000000001')"));
    configureDatabaseDirectory(QString());
    const QString file = DemoShopWriter::databaseFile(folder);
    // Taken after the database is closed, so that nothing written on closing is mistaken for a
    // change by the demo writer.
    const QDateTime modified = QFileInfo(file).lastModified();
    const qint64 size = QFileInfo(file).size();

    const QString error = errorOf([&] { DemoShopWriter(m_clock).write(folder, replaceExisting); });
    // errorOf() gives an empty text when nothing was raised, which here means that the write went
    // through.
    QVERIFY2(!error.isEmpty(), "the demo was written over an existing shop");
    // The message is expected to show the path with the platform's own separators, so the folder
    // is converted before the search.
    QVERIFY2(error.contains(QDir::toNativeSeparators(folder)), qPrintable(error));

    // File time and size are compared before the database is opened again, since opening could
    // itself touch the file.
    QCOMPARE(QFileInfo(file).lastModified(), modified);
    QCOMPARE(QFileInfo(file).size(), size);
    configureDatabaseDirectory(folder);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM customers")), 1);
    configureDatabaseDirectory(QString());
    // Two data rows use this same folder. A database left behind by the first would hold its
    // customer already, and the second would count 2 instead of 1. The data layer is pointed
    // elsewhere first, so the folder is not removed from under it.
    if (usersOwnFolder)
        QVERIFY(QDir(folder).removeRecursively());
}

// The demo shop as a file of the shape before invoices kept what they were issued with: the upgrade
// keeps every row, and every bill prints word for word as it did.
void DemoShopWriterTest::olderFilePrintsEveryBillAsBefore()
{
    // Also sets the file's shape number back, which is what gives initDatabase() below something
    // to upgrade.
    forgetIssuedDetails();
    const qint64 sales = scalar(QStringLiteral("SELECT COUNT(*) FROM sales"));
    const qint64 lines = scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items"));
    // Guards against a test that passes on hardly any bills: from 41 bills on, at least five
    // (positions 0, 10, 20, 30 and 40) are printed in all three layouts.
    QVERIFY(sales > 40);
    RecordingNotifier notifier;
    SalesStore store(notifier);
    QList<qint64> ids;
    executeQueryEach(QStringLiteral("SELECT id FROM sales ORDER BY id"), {},
                     [&ids](const SqliteStatement &row) { ids.append(row.integer(0)); });
    const QStringList layouts{QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")};
    // Every bill in one layout and every tenth in all three: the layouts print the same data.
    const auto layoutsOf = [&layouts, &ids](qint64 id) {
        // Goes by the position in the list, not by the id, so gaps between ids do not change the
        // share: position 20 gets three layouts, position 21 just the classic one.
        return ids.indexOf(id) % 10 == 0 ? layouts : layouts.mid(0, 1);
    };
    // Printed text by invoice and layout, gathered while the details are still missing; it is what
    // the upgraded file must reproduce.
    QHash<QPair<qint64, QString>, QString> before;
    for (const qint64 id : ids) {
        for (const QString &layout : layoutsOf(id))
            before.insert({id, layout}, printedInvoice(store, id, layout));
    }

    // From here on the file is upgraded, so everything to compare with must have been collected
    // above.
    initDatabase();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sales")), sales);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items")), lines);
    // Counts the invoices that the upgrade left without this detail; a single one fails the test.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE inter_state IS NULL")), 0);
    for (const qint64 id : ids) {
        // Both loops ask layoutsOf(), so each key looked up here was filled before the upgrade.
        for (const QString &layout : layoutsOf(id))
            QCOMPARE(printedInvoice(store, id, layout), before.value({id, layout}));
    }
}

// Writes the demo over a folder already in use and checks both sides: the old customer is gone,
// and a file that is not the database survives.
void DemoShopWriterTest::replacesDatabaseWhenAsked()
{
    QTemporaryDir other;
    configureDatabaseDirectory(other.path());
    initDatabase();
    executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone) VALUES ('Left from before', '9000000002')"));
    // The database stays open, as a tool that wrote a shop a moment ago leaves it; the interface's
    // state beside it belongs to whoever used the folder and stays.
    QFile keptBeside(other.path() + QStringLiteral("/ui-store.json"));
    QVERIFY(keptBeside.open(QIODevice::WriteOnly));
    keptBeside.write(R"({"theme": "dark"})");
    keptBeside.close();

    const DemoShopContents contents = DemoShopWriter(m_clock).write(other.path(), true);

    QVERIFY2(contents.books.addUp(), qPrintable(contents.books.summary()));
    // The same clock must give as many customers as in the shared shop, so nothing is added to or
    // taken from the demo by what was there before.
    QCOMPARE(contents.customers, m_contents.customers);
    // The phone number identifies the old customer, so this fails if the old rows were kept beside
    // the new ones.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM customers WHERE phone = '9000000002'")), 0);
    QVERIFY(keptBeside.exists());
    // Leaves the folder before `other` removes it at the end of this function.
    configureDatabaseDirectory(QString());
}

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
STONEWICK_TEST_MAIN(DemoShopWriterTest)
#include "tst_DemoShopWriter.moc"
