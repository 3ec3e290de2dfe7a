// The state behind the shell: the settings record and its restore rules, the translation tables
// and their fallback, and the sidebar order kept under "navItemsOrder".
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/ScratchDatabase.h"

#include "app/Localisation.h"
#include "app/NavigationItems.h"
#include "app/SettingsStore.h"
#include "main/TemporaryKeyValueStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Reduces the items to their paths in list order, so two sidebar orders can be compared as plain
// string lists and a mismatch prints readable text.
QStringList paths(const QList<NavigationItem> &items)
{
    QStringList result;
    for (const NavigationItem &item : items)
        result.append(item.path);
    return result;
}

// Parses the saved record and returns its "state" object. A missing entry, broken JSON or a record
// without "state" gives an empty object, so a later lookup yields a default such as 0 and the
// comparison fails instead of the test crashing.
QJsonObject storedState(const KeyValueStore &store)
{
    return QJsonDocument::fromJson(store.getItem(SettingsStore::storageKey).value_or(QString()).toUtf8())
        .object()
        .value(QStringLiteral("state"))
        .toObject();
}

} // namespace

// Lets the enum travel as a column of a test's data table. The macro specialises a template, so it
// has to stand outside the anonymous namespace and before the first addColumn or QFETCH of the
// type.
Q_DECLARE_METATYPE(InvoicePrintCopies)

class ShellStateTest : public QObject
{
    Q_OBJECT

public:
    explicit ShellStateTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test finds these slots by name and runs them in the order declared. A slot ending in
    // _data runs before its namesake and fills the rows, and the namesake then runs once per row,
    // so the two names must stay in step.
    void firstStartHasTheDefaults();
    void restoreFollowsTheStoredRecord_data();
    void restoreFollowsTheStoredRecord();
    void everyChangeSavesTheWholeRecord();
    void fontSizeIsClamped_data();
    void fontSizeIsClamped();
    void companySettingsAreReadAndWrittenByColumn();
    void shopStateAndBankAreReadAndWritten();
    void lookupFallsBackInFourSteps_data();
    void lookupFallsBackInFourSteps();
    void tablesHoldTheirKeys();
    void boundTextsFollowTheLanguage();
    void storedOrderIsMergedWithTheDefaults_data();
    void storedOrderIsMergedWithTheDefaults();
    void movingAnItemPutsItAtTheTargetsPlace();
    // Runs after each test and each data row. Localisation is one shared instance, so a language
    // set by one test would otherwise still be set in the next: boundTextsFollowTheLanguage
    // expects the English "Customers" without choosing a language first.
    void cleanup() { Localisation::instance().setLanguage(QStringLiteral("en")); }
};

// With an empty storage nothing can be restored, so the values compared here are the store's own
// defaults. The restore rows further down expect the same ones wherever a record is silent: light,
// classic, 16, two copies on one page.
void ShellStateTest::firstStartHasTheDefaults()
{
    TemporaryKeyValueStore storage;
    SettingsStore settings(storage);
    QCOMPARE(settings.theme(), QStringLiteral("light"));
    QCOMPARE(settings.language(), QStringLiteral("en"));
    QCOMPARE(settings.fontSize(), 16);
    QCOMPARE(settings.currency(), QStringLiteral("INR"));
    QCOMPARE(settings.lowStockThreshold(), 10);
    QCOMPARE(settings.displaySettings().invoiceTemplate, QStringLiteral("classic"));
    QVERIFY(settings.displaySettings().showSubtotal);
    QVERIFY(settings.displaySettings().showDiscount);
    QCOMPARE(settings.displaySettings().printCopies, InvoicePrintCopies::TwoOnOnePage);
    QVERIFY(!settings.displaySettings().showInvoiceTerms);
    QVERIFY(!settings.displaySettings().showReceiverSignature);
    QVERIFY(settings.displaySettings().showAuthorizedSignature);
    // The shop's details stay empty until they are loaded or updated, which is why this test can
    // do without a database.
    QVERIFY(!settings.companySettings());
    QVERIFY(!storage.getItem(SettingsStore::storageKey)); // nothing written until something changes
}

// Each row pairs the raw text found in storage with the settings that should come out of it. A row
// that names only some fields also proves that the remaining ones take their defaults.
void ShellStateTest::restoreFollowsTheStoredRecord_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expectedTheme");
    QTest::addColumn<QString>("expectedTemplate");
    QTest::addColumn<InvoicePrintCopies>("expectedCopies");
    QTest::addColumn<bool>("expectedSignatory");
    QTest::addColumn<int>("expectedFontSize");

    // This is also the default, so the rows that expect it together with light, classic and 16
    // expect a record that changed nothing in those places.
    const auto onePage = InvoicePrintCopies::TwoOnOnePage;
    // The number of copies is kept as text, "3" for Three, and the signature switch is read from
    // "printAuthorisedSignatory". Each value checked differs from its default, so none of them can
    // pass by accident.
    QTest::newRow("a full record") << QStringLiteral(
        R"({"state":{"theme":"dark","language":"gu","fontSize":20,"invoiceTemplate":"executive","printCopies":"3","printAuthorisedSignatory":false},"version":0})")
                                   << QStringLiteral("dark") << QStringLiteral("executive") << InvoicePrintCopies::Three
                                   << false << 20;
    // Fields are restored one by one: dark and "2" are taken from the record, while the absent
    // template, signature switch and font size fall back to classic, on and 16.
    QTest::newRow("a record without the template keeps its default")
        << QStringLiteral(R"({"state":{"theme":"dark","printCopies":"2"},"version":0})") << QStringLiteral("dark")
        << QStringLiteral("classic") << InvoicePrintCopies::Two << true << 16;
    // Older records kept whether two copies shared a sheet, and the signature switch off by default.
    QTest::newRow("an older record printing one copy")
        << QStringLiteral(R"({"state":{"printDuplicateBill":false,"showAuthorizedSignature":false},"version":0})")
        << QStringLiteral("light") << QStringLiteral("classic") << InvoicePrintCopies::One << true << 16;
    // The old flag set to true becomes two copies on one page, while false in the row before
    // becomes a single copy.
    QTest::newRow("an older record printing two on a sheet")
        << QStringLiteral(R"({"state":{"printDuplicateBill":true},"version":0})") << QStringLiteral("light")
        << QStringLiteral("classic") << onePage << true << 16;
    // A "printCopies" that is present but unknown does not hand over to the older flag. With
    // "printDuplicateBill" false that would give One, yet the row expects the default of two on
    // one page.
    QTest::newRow("copies not understood keep the default")
        << QStringLiteral(R"({"state":{"printCopies":"12","printDuplicateBill":false},"version":0})")
        << QStringLiteral("light") << QStringLiteral("classic") << onePage << true << 16;
    // Both fields would be valid under version 0. The version is judged before any field, so
    // neither the dark theme nor the executive template comes through.
    QTest::newRow("another version is ignored entirely")
        << QStringLiteral(R"({"state":{"theme":"dark","invoiceTemplate":"executive"},"version":1})")
        << QStringLiteral("light") << QStringLiteral("classic") << onePage << true << 16;
    QTest::newRow("text that is not JSON")
        << QStringLiteral("{not json") << QStringLiteral("light") << QStringLiteral("classic") << onePage << true << 16;
    // The limit holds for restored values as well as for setFontSize: a stored 40 comes out as 24.
    QTest::newRow("a stored size out of range is clamped")
        << QStringLiteral(R"({"state":{"fontSize":40},"version":0})") << QStringLiteral("light")
        << QStringLiteral("classic") << onePage << true << 24;
}

// Feeds one stored text to a new store and compares the settings that result, without calling any
// setter.
void ShellStateTest::restoreFollowsTheStoredRecord()
{
    QFETCH(QString, stored);
    QFETCH(QString, expectedTheme);
    QFETCH(QString, expectedTemplate);
    QFETCH(InvoicePrintCopies, expectedCopies);
    QFETCH(bool, expectedSignatory);
    QFETCH(int, expectedFontSize);
    TemporaryKeyValueStore storage;
    // The record has to be in place before the store is built, because the constructor is what
    // restores it.
    storage.setItem(SettingsStore::storageKey, stored);

    SettingsStore settings(storage);

    QCOMPARE(settings.theme(), expectedTheme);
    QCOMPARE(settings.displaySettings().invoiceTemplate, expectedTemplate);
    QCOMPARE(settings.displaySettings().printCopies, expectedCopies);
    QCOMPARE(settings.displaySettings().showAuthorizedSignature, expectedSignatory);
    QCOMPARE(settings.fontSize(), expectedFontSize);
    // The comparison is with the exact text, so broken JSON, a foreign version and the size of 40
    // all stay in storage as they were found. Clamping and defaults apply in memory until
    // something is changed.
    QCOMPARE(storage.getItem(SettingsStore::storageKey), std::optional<QString>(stored)); // not rewritten at start
}

// Changes settings through three different setters, drops that store and builds a second one on
// the same storage, so whatever the second knows must have passed through the saved text.
void ShellStateTest::everyChangeSavesTheWholeRecord()
{
    // Declared outside the inner block so that it outlives the first store and can be handed to
    // the second.
    TemporaryKeyValueStore storage;
    {
        SettingsStore settings(storage);
        QSignalSpy languageSpy(&settings, &SettingsStore::languageChanged);
        settings.setLanguage(QStringLiteral("hi"));
        QCOMPARE(languageSpy.count(), 1);
        // Fields left unset here mean "leave as it is". Four are set, and showSubtotal is left out
        // on purpose so that its survival can be checked after the restore.
        InvoiceDisplayChanges changes;
        changes.showInvoiceTerms = true;
        changes.invoiceTemplate = QStringLiteral("professional");
        changes.printCopies = InvoicePrintCopies::Three;
        changes.showAuthorizedSignature = false;
        settings.setInvoiceDisplaySettings(changes);
        settings.setTheme(QStringLiteral("dark"));
    }
    const QJsonObject record = QJsonDocument::fromJson(storage.getItem(SettingsStore::storageKey)->toUtf8()).object();
    // The fallback of -1 tells a missing version from a real one: with a plain toInt() an absent
    // field would read as 0 and pass.
    QCOMPARE(record.value(QStringLiteral("version")).toInt(-1), 0);
    // Far fewer than 13 settings were changed, so this count shows that untouched ones are written
    // too. A setting added to or removed from the record changes the number.
    QCOMPARE(record.value(QStringLiteral("state")).toObject().keys().size(), 13);

    SettingsStore restored(storage);
    QCOMPARE(restored.language(), QStringLiteral("hi"));
    QCOMPARE(restored.theme(), QStringLiteral("dark"));
    QVERIFY(restored.displaySettings().showInvoiceTerms);
    QVERIFY(restored.displaySettings().showSubtotal); // untouched by the partial change
    QCOMPARE(restored.displaySettings().invoiceTemplate, QStringLiteral("professional"));
    QCOMPARE(restored.displaySettings().printCopies, InvoicePrintCopies::Three);
    QVERIFY(!restored.displaySettings().showAuthorizedSignature);
}

// The allowed sizes run from 12 to 24: 30 comes down to 24, 8 goes up to 12, and 18 passes
// unchanged.
void ShellStateTest::fontSizeIsClamped_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("stored");
    QTest::newRow("above") << 30 << 24;
    QTest::newRow("below") << 8 << 12;
    QTest::newRow("inside") << 18 << 18;
}

void ShellStateTest::fontSizeIsClamped()
{
    QFETCH(int, asked);
    QFETCH(int, stored);
    TemporaryKeyValueStore storage;
    SettingsStore settings(storage);
    // The spy has to be attached before the setter runs, or the signal would be missed and first()
    // would be called on an empty list.
    QSignalSpy spy(&settings, &SettingsStore::fontSizeChanged);
    settings.setFontSize(asked);
    QCOMPARE(settings.fontSize(), stored);
    // The signal carries the size that was kept, not the one asked for: listeners hear 24 after a
    // request for 30. The saved record below must hold that same number.
    QCOMPARE(spy.first().first().toInt(), stored);
    QCOMPARE(storedState(storage).value(QStringLiteral("fontSize")).toInt(), stored);
}

// Follows the shop's details through the database row: a partial update, a refused field name, and
// a second store that has to load them for itself.
void ShellStateTest::companySettingsAreReadAndWrittenByColumn()
{
    ScratchDatabase database;
    TemporaryKeyValueStore storage;
    SettingsStore settings(storage);
    // Written by SQL behind the store's back. These two columns are not part of the update that
    // follows, so they show whether it leaves other columns alone.
    executeNonQuery(QStringLiteral("UPDATE company_settings SET address = 'Station Road', phone = '0265-2400000'"));

    // The keys are column names of company_settings, and a column that is not named keeps its
    // value.
    settings.updateCompanySettings({{QStringLiteral("name"), QStringLiteral("Shree Marble")},
                                    {QStringLiteral("upi_id"), QStringLiteral("shree@upi")}});

    const DatabaseRow row = executeQuery(QStringLiteral("SELECT * FROM company_settings WHERE id = 1")).first();
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("Shree Marble"));
    QCOMPARE(row.value(QStringLiteral("upi_id")).toString(), QStringLiteral("shree@upi"));
    QCOMPARE(row.value(QStringLiteral("address")).toString(), QStringLiteral("Station Road"));
    // The store was never given this phone number, so finding it here shows that the update also
    // read the row back from the table.
    QCOMPARE(settings.companySettings()->value(QStringLiteral("phone")).toString(), QStringLiteral("0265-2400000"));
    QCOMPARE(settings.companySettings()->value(QStringLiteral("name")).toString(), QStringLiteral("Shree Marble"));

    // A name that is not a column of the shop's details never reaches SQL.
    const QString error = errorOf([&] { settings.updateCompanySettings({{QStringLiteral("name = 'x' --"), 1}}); });
    // The refusal arrives as an error that errorOf returns as text, and the name in the table is
    // then compared to show that the row was left unchanged.
    QVERIFY(error.contains(QLatin1String("unknown field")));
    QCOMPARE(executeQuery(QStringLiteral("SELECT name FROM company_settings")).first().first().toString(),
             QStringLiteral("Shree Marble"));

    // A fresh store knows nothing of the shop until it loads.
    SettingsStore fresh(storage);
    // Sharing the key-value storage with the first store is not enough: the shop's details live in
    // the database and appear after loadSettings.
    QVERIFY(!fresh.companySettings());
    fresh.loadSettings();
    QCOMPARE(fresh.companySettings()->value(QStringLiteral("upi_id")).toString(), QStringLiteral("shree@upi"));
}

// The rows walk down the steps of a lookup: the chosen language's table, the English table, the
// fallback passed by the caller, and last the key itself.
void ShellStateTest::lookupFallsBackInFourSteps_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");

    QTest::newRow("gujarati text") << QStringLiteral("gu") << QStringLiteral("settings") << QString()
                                   << QStringLiteral("સેટિંગ્સ");
    QTest::newRow("hindi text") << QStringLiteral("hi") << QStringLiteral("pendingDebts") << QString()
                                << QStringLiteral("बकाया ऋण");
    QTest::newRow("gujarati paidState") << QStringLiteral("gu") << QStringLiteral("paidState") << QString()
                                        << QStringLiteral("ચૂકવેલ");
    QTest::newRow("hindi reference") << QStringLiteral("hi") << QStringLiteral("reference") << QString()
                                     << QStringLiteral("रेफ़रेंस");
    // "fr" has no table of its own, so "settings" is answered from the English one.
    QTest::newRow("a language without table")
        << QStringLiteral("fr") << QStringLiteral("settings") << QString() << QStringLiteral("Settings");
    QTest::newRow("no table knows it: the fallback") << QStringLiteral("gu") << QStringLiteral("productLog")
                                                     << QStringLiteral("Product log") << QStringLiteral("Product log");
    // An empty fallback counts as none, so the user would see the key "type" rather than a blank.
    QTest::newRow("no table and no fallback: the key")
        << QStringLiteral("hi") << QStringLiteral("type") << QString() << QStringLiteral("type");
}

void ShellStateTest::lookupFallsBackInFourSteps()
{
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    Localisation::instance().setLanguage(language);
    QCOMPARE(t(key, fallback), expected);
    // Guards the rows themselves: an expectation left empty by mistake would match an empty
    // translation and hide it.
    QVERIFY(!expected.isEmpty());
}

void ShellStateTest::shopStateAndBankAreReadAndWritten()
{
    ScratchDatabase database;
    TemporaryKeyValueStore storage;
    SettingsStore settings(storage);
    // Used twice, first as the update and then as the list of expected values, so a column added
    // here is checked without further code.
    const FieldChanges bank{{QStringLiteral("state_code"), QStringLiteral("24")},
                            {QStringLiteral("bank_name"), QStringLiteral("State Bank of India")},
                            {QStringLiteral("bank_account_number"), QStringLiteral("30123456789")},
                            {QStringLiteral("bank_ifsc"), QStringLiteral("SBIN0001234")},
                            {QStringLiteral("bank_branch"), QStringLiteral("Morbi")}};
    settings.updateCompanySettings(bank);

    // A second store is loaded so that the values come from the table and not from what the first
    // one still holds in memory.
    SettingsStore fresh(storage);
    fresh.loadSettings();
    for (const auto &[column, value] : bank)
        QCOMPARE(fresh.companySettings()->value(column).toString(), value.toString());

    // No state chosen is stored as none.
    settings.updateCompanySettings({{QStringLiteral("state_code"), QVariant()}});
    // An invalid QVariant has to arrive as SQL NULL, not as an empty string or 0, so the cell
    // itself is tested with isNull().
    QVERIFY(
        executeQuery(QStringLiteral("SELECT state_code FROM company_settings WHERE id = 1")).first().first().isNull());
    // Clearing the state code is again a partial update, so the bank details saved before must
    // still be there.
    QCOMPARE(executeQuery(QStringLiteral("SELECT bank_ifsc FROM company_settings WHERE id = 1")).first().first(),
             QVariant(QStringLiteral("SBIN0001234")));
}

void ShellStateTest::tablesHoldTheirKeys()
{
    const Localisation &texts = Localisation::instance();
    const QStringList english = texts.keys(QStringLiteral("en"));
    // Without this, three empty tables would agree with each other and the loop would pass.
    QVERIFY(!english.isEmpty());
    // Every English key has its Gujarati and Hindi text, and no table holds a key English lacks.
    for (const QString &language : {QStringLiteral("gu"), QStringLiteral("hi")}) {
        // List equality covers both directions at once: a missing key and a surplus key each make
        // the lists differ.
        QCOMPARE(texts.keys(language), english);
        QCOMPARE(texts.keyCount(language), texts.keyCount(QStringLiteral("en")));
    }
}

// A plain QObject stands in for a widget, with its objectName as the bound property. Binding fills
// the property at once, and each later change of language rewrites it without another call from
// the owner.
void ShellStateTest::boundTextsFollowTheLanguage()
{
    QObject label;
    Localisation::instance().bind(&label, "objectName", QStringLiteral("customers"));
    QCOMPARE(label.objectName(), QStringLiteral("Customers"));
    Localisation::instance().setLanguage(QStringLiteral("gu"));
    QCOMPARE(label.objectName(), QStringLiteral("ગ્રાહકો"));
    Localisation::instance().setLanguage(QStringLiteral("hi"));
    QCOMPARE(label.objectName(), QStringLiteral("ग्राहक"));
}

// The optional keeps "nothing stored" apart from stored text. The second column holds just the
// head of the expected order, which is enough to see what came to the front and where the defaults
// resume.
void ShellStateTest::storedOrderIsMergedWithTheDefaults_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QStringList>("expectedFirst");

    QTest::newRow("nothing stored") << std::optional<QString>()
                                    << QStringList{QStringLiteral("/"), QStringLiteral("/sales")};
    // A stored path comes first and the paths it does not mention follow in their default order,
    // so "/" and "/sales" move down by one.
    QTest::newRow("settings alone first")
        << std::optional<QString>(QStringLiteral(R"(["/settings"])"))
        << QStringList{QStringLiteral("/settings"), QStringLiteral("/"), QStringLiteral("/sales")};
    QTest::newRow("unknown paths are ignored")
        << std::optional<QString>(QStringLiteral(R"(["/nowhere", "/reports"])"))
        << QStringList{QStringLiteral("/reports"), QStringLiteral("/"), QStringLiteral("/sales")};
    // Unreadable text counts as nothing stored, so the sidebar falls back to the default order.
    QTest::newRow("text that is not JSON") << std::optional<QString>(QStringLiteral("[/reports"))
                                           << QStringList{QStringLiteral("/"), QStringLiteral("/sales")};
}

void ShellStateTest::storedOrderIsMergedWithTheDefaults()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QStringList, expectedFirst);
    const QStringList order = paths(NavigationItems::restore(stored));
    // Whatever was stored, the full set of 17 items comes back. Adding or removing a default item
    // changes this number and the one below.
    QCOMPARE(order.size(), 17);
    QCOMPARE(order.mid(0, expectedFirst.size()), expectedFirst);
    // A set drops repeats, so 17 here means that a path moved to the front, such as "/reports", is
    // not also left in its old place.
    QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), 17);
}

// The indexes are those before the move. Going up, 2 to 0 puts "/quotations" first and shifts "/"
// and "/sales" down. Going down, 0 to 2 takes "/" out and puts it back at index 2, behind "/sales"
// and "/quotations".
void ShellStateTest::movingAnItemPutsItAtTheTargetsPlace()
{
    const QList<NavigationItem> items = NavigationItems::defaults();
    QCOMPARE(paths(NavigationItems::moved(items, 2, 0)).mid(0, 4),
             (QStringList{QStringLiteral("/quotations"), QStringLiteral("/"), QStringLiteral("/sales"),
                          QStringLiteral("/invoices")}));
    QCOMPARE(paths(NavigationItems::moved(items, 0, 2)).mid(0, 4),
             (QStringList{QStringLiteral("/sales"), QStringLiteral("/quotations"), QStringLiteral("/"),
                          QStringLiteral("/invoices")}));
    // The saved text must restore to the same order. It is taken from a moved list because the
    // defaults would come back even if the text were ignored.
    const QString saved = NavigationItems::serialise(NavigationItems::moved(items, 2, 0));
    QCOMPARE(paths(NavigationItems::restore(saved)), paths(NavigationItems::moved(items, 2, 0)));
}

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code is included below, after
// the definition it needs.
STONEWICK_TEST_MAIN(ShellStateTest)
#include "tst_ShellState.moc"
