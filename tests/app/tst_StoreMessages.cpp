// The toasts of failed writes and refused requests reach the user in the chosen language: each is
// the text of that language's table, not the English the store was written with.
#include "TestEnvironment.h"
#include "support/LanguageTable.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/Localisation.h"
#include "catalogue/CompanyStore.h"
#include "catalogue/GodownStockStore.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "data/DataStartup.h"
#include "data/DatabaseBackups.h"
#include "data/SqliteConnection.h"
#include "main/OperationError.h"
#include "sales/GstRateStore.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>

namespace {

// Every customer made here has the same phone number. Two calls with different names therefore
// clash on the phone alone, which is what the "customer phone taken" case needs.
NewCustomer customerWithPhone(const QString &name)
{
    NewCustomer customer;
    customer.name = name;
    customer.phone = QStringLiteral("9876543210");
    return customer;
}

// Runs what should fail; the error it throws to the view is beside the point here.
void attempt(const std::function<void()> &work)
{
    // OperationError alone is swallowed, so an exception of another type still fails the test.
    // Work that does not throw passes here too; the check of the recorded toasts afterwards
    // catches it.
    try {
        work();
    } catch (const OperationError &) {}
}

} // namespace

class StoreMessagesTest : public QObject
{
    Q_OBJECT

public:
    explicit StoreMessagesTest(TestEnvironment &) {}

private Q_SLOTS:
    // Besides protecting other tests, this makes each row start in English, which the preparation
    // of the next row relies on.
    void cleanup() { Localisation::instance().setLanguage(QStringLiteral("en")); }
    void failureToastIsInTheLanguage_data();
    void failureToastIsInTheLanguage();
    void backupFailureIsInTheLanguage_data();
    void backupFailureIsInTheLanguage();
};

// "failure" picks the branch that the test runs, and "key" names the text expected in the toast. A
// new case needs a line here and a branch of the same name in the test, which otherwise ends in
// "unknown case".
void StoreMessagesTest::failureToastIsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("key");

    const QList<QPair<QString, QString>> failures{
        {QStringLiteral("rates table gone"), QStringLiteral("gstRateAddFailed")},
        {QStringLiteral("company name taken"), QStringLiteral("companyNameTaken")},
        {QStringLiteral("godown name taken"), QStringLiteral("godownNameTaken")},
        {QStringLiteral("customer phone taken"), QStringLiteral("customerPhoneTaken")},
        {QStringLiteral("stock of an unknown product"), QStringLiteral("productNotFound")},
        {QStringLiteral("payment of nothing"), QStringLiteral("paymentAmountAboveZero")},
    };
    // Two languages times six failures give twelve rows, with names like "gu rates table gone".
    for (const QString &language : {QStringLiteral("gu"), QStringLiteral("hi")}) {
        for (const auto &[failure, key] : failures)
            QTest::addRow("%s %s", qPrintable(language), qPrintable(failure)) << language << failure << key;
    }
}

// Prepares the clash in English, clears the toasts, switches the language and then provokes the
// failure. The expected text is read straight from the language's table, so it does not depend on
// the lookup being tested.
void StoreMessagesTest::failureToastIsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, failure);
    QFETCH(QString, key);

    ScratchDatabase database;
    // The stores share this one notifier, so a stray message from any of them would show up in the
    // final comparison.
    RecordingNotifier notifier;
    GstRateStore rates(notifier);
    CompanyStore companies(notifier);
    GodownStockStore godowns(notifier);
    CustomerStore customers(notifier);
    PaymentStore payments(notifier);

    // What is already there is made in English, as the shop had it before the language changed.
    if (failure == QLatin1String("company name taken"))
        companies.createCompany(QStringLiteral("Orient Ceramics"));
    // The first godown has no address and the second has one, so the name is all they have in
    // common.
    if (failure == QLatin1String("godown name taken"))
        godowns.createGodown(QStringLiteral("Main Godown"), QString());
    if (failure == QLatin1String("customer phone taken"))
        customers.createCustomer(customerWithPhone(QStringLiteral("Ramesh Patel")));
    // With its table gone the insert itself fails, which stands for a write that the database
    // refuses.
    if (failure == QLatin1String("rates table gone"))
        ScratchDatabase::runScript(QStringLiteral("DROP TABLE gst_rates"));
    // Creating the first company, godown or customer may leave messages of its own; they must not
    // count towards the failure's toast.
    notifier.clear();

    // The switch comes after the stores were built, so a text fixed at construction would still be
    // English and fail.
    Localisation::instance().setLanguage(language);
    if (failure == QLatin1String("rates table gone"))
        attempt([&] { rates.createGSTRate(QStringLiteral("GST 5%"), 5); });
    else if (failure == QLatin1String("company name taken"))
        attempt([&] { companies.createCompany(QStringLiteral("Orient Ceramics")); });
    else if (failure == QLatin1String("godown name taken"))
        attempt([&] { godowns.createGodown(QStringLiteral("Main Godown"), QStringLiteral("Ring Road")); });
    else if (failure == QLatin1String("customer phone taken"))
        attempt([&] { customers.createCustomer(customerWithPhone(QStringLiteral("Suresh Shah"))); });
    else if (failure == QLatin1String("stock of an unknown product"))
        attempt([&] {
            StockMovement movement;
            movement.productId = 4242; // no such product
            movement.godownId = 1;
            movement.quantity = 10;
            godowns.stockIn(movement);
        });
    else if (failure == QLatin1String("payment of nothing"))
        QVERIFY(!payments.collectPayment(1, 0));
    else
        QFAIL("unknown case");

    const QString translated = languageTable(language).value(key).toString();
    const QString english = languageTable(QStringLiteral("en")).value(key).toString();
    // A key missing from the table reads as an empty string, so this names the key before the
    // comparisons below can mislead.
    QVERIFY2(!translated.isEmpty(), qPrintable(key));
    QVERIFY(translated != english);
    // Gujarati or Devanagari letters: a real translation, not an English copy.
    QVERIFY(translated.contains(QRegularExpression(QStringLiteral("[\\x{0900}-\\x{097F}\\x{0A80}-\\x{0AFF}]"))));
    // Comparing the whole list demands exactly one error toast with exactly this text; a second or
    // repeated one fails as well.
    QCOMPARE(notifier.errors(), QStringList{translated});
}

void StoreMessagesTest::backupFailureIsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("key");
    for (const QString &language : {QStringLiteral("gu"), QStringLiteral("hi")}) {
        QTest::addRow("%s no backup", qPrintable(language))
            << language << QStringLiteral("no backup") << QStringLiteral("noBackupToRestore");
        QTest::addRow("%s copy of no shop", qPrintable(language))
            << language << QStringLiteral("copy of no shop") << QStringLiteral("backupHoldsNoShop");
    }
}

// The data layer raises its failures with their keys; the screen that shows one translates it,
// and the path it names comes through untouched, "%2" in a folder's name included.
void StoreMessagesTest::backupFailureIsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, failure);
    QFETCH(QString, key);

    ScratchDatabase database;
    // The "%2" looks like a placeholder. If the path were put into the message and the result
    // filled once more, that part of the folder's name would be replaced.
    const QString folder = QDir(database.directory()).filePath(QStringLiteral("copies %2"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("empty.db"));
    const DatabaseBackups backups(QDir(folder).filePath(QStringLiteral("shop.db")));

    Localisation::instance().setLanguage(language);
    // Keeps the message beyond the catch block. It stays empty when nothing is thrown, and the
    // check after the block stops the test before it is dereferenced.
    std::optional<MessageText> raised;
    try {
        if (failure == QLatin1String("no backup")) {
            DataStartup startup;
            startup.restoreLatest();
        } else {
            // Creates a genuine SQLite file whose one table is "notes". It can be opened as a
            // database, so the refusal has to come from its contents.
            SqliteConnection::open(path)->execute(QStringLiteral("CREATE TABLE notes (text TEXT)"));
            backups.restore(path);
        }
    } catch (const OperationError &error) {
        raised = error.text();
    }
    QVERIFY(raised);
    QCOMPARE(raised->key, key);
    const QString shown = t(*raised);
    QVERIFY(shown.contains(QRegularExpression(QStringLiteral("[\\x{0900}-\\x{097F}\\x{0A80}-\\x{0AFF}]"))));
    // The key's text from the language table, filled with the values the error carries, must equal
    // what the screen's lookup shows.
    QCOMPARE(shown, raised->fill(languageTable(language).value(key).toString()));
    if (failure == QLatin1String("copy of no shop"))
        QVERIFY2(shown.contains(QDir::toNativeSeparators(path)), qPrintable(shown));
}

STONEWICK_TEST_MAIN(StoreMessagesTest)
#include "tst_StoreMessages.moc"
