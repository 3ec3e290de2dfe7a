// A GSTIN's form, state code and check character, an Indian phone number, and the stores that
// refuse a malformed one whatever way it comes in while still loading one stored before.
#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/SettingsStore.h"
#include "customers/CustomerStore.h"
#include "customers/GstinCheck.h"
#include "customers/PhoneNumber.h"
#include "data/Database.h"
#include "main/TemporaryKeyValueStore.h"

using GstinProblem = GstinCheck::Problem;
using PhoneProblem = PhoneNumber::Problem;
// Table-driven Qt tests for the GSTIN and phone rules, first on the checkers alone and then
// through the two stores that apply them. The _data slots fill rows that the slot of the same base
// name fetches one at a time, and the two metatype declarations let those rows carry the Problem
// enums. The store tests each build their own scratch database, write through the store or by raw
// SQL, and compare what the tables and the store's memory hold afterwards. Raw SQL stands for data
// stored earlier, since it goes round the checks on writing.
Q_DECLARE_METATYPE(GstinCheck::Problem)
Q_DECLARE_METATYPE(PhoneNumber::Problem)

class ContactChecksTest : public QObject
{
    Q_OBJECT

public:
    explicit ContactChecksTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test runs each private slot as a test and pairs it with its _data slot by name, so both
    // must be renamed together.
    void gstinIsChecked_data();
    void gstinIsChecked();
    void phoneIsChecked_data();
    void phoneIsChecked();
    void customerStoreRefusesMalformedContacts_data();
    void customerStoreRefusesMalformedContacts();
    void storedMalformedContactsStillLoad();
    void shopDetailsRefuseMalformedContacts();
};

// The rows pin which problem is reported when several apply, as well as which texts pass.
void ContactChecksTest::gstinIsChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<GstinProblem>("problem");

    // Check characters worked out by hand from the mod-36 rule, not by the code under test.
    QTest::newRow("Chhattisgarh") << "22AAAAA0000A1ZC" << GstinProblem::None;
    // Worked through: the first 14 characters, valued 0-9 then A=10 to Z=35 and weighted 1, 2, 1,
    // 2 and so on, with each product replaced by its base-36 digit sum, add up to 182. 182 mod 36
    // is 2, and 36 - 2 = 34, which is Y.
    QTest::newRow("Gujarat") << "24AAACS1234F1ZY" << GstinProblem::None;
    QTest::newRow("Maharashtra") << "27AABCU9603R1ZN" << GstinProblem::None;
    QTest::newRow("Maharashtra, a published one") << "27AAPFU0939F1ZV" << GstinProblem::None;
    QTest::newRow("Karnataka") << "29AAGCR4375J1ZU" << GstinProblem::None;
    QTest::newRow("Delhi, digit check character") << "07AAACM3025E1Z1" << GstinProblem::None;
    QTest::newRow("second registration in a state") << "24BQKPP5720K2ZJ" << GstinProblem::None;
    QTest::newRow("lower case with spaces around") << " 24aaacs1234f1zy " << GstinProblem::None;
    QTest::newRow("lower case") << "24aaacs1234f1zy" << GstinProblem::None;
    // The same sum gives 132 here, 132 mod 36 is 24, and 36 - 24 = 12 is C, as in the first row,
    // so the 5 is refused.
    QTest::newRow("the example everyone copies") << "22AAAAA0000A1Z5" << GstinProblem::CheckCharacter;
    // 34 became 43. The two places weigh 2 and 1, so the sum moves from 182 to 183 and the
    // character due is X instead of Y.
    QTest::newRow("one character slipped") << "24AAACS1243F1ZY" << GstinProblem::CheckCharacter;
    // P is the right check character for this text, so the state code alone makes it fail.
    QTest::newRow("no such state") << "99ABCDE1234F1ZP" << GstinProblem::StateCode;
    // Here the check character is wrong too (G would be due), so this row also fixes that the
    // state is reported ahead of it.
    QTest::newRow("state 00") << "00ABCDE1234F1ZP" << GstinProblem::StateCode;
    QTest::newRow("BADGSTIN") << "BADGSTIN" << GstinProblem::Length;
    QTest::newRow("fourteen characters") << "24AAACS1234F1Z" << GstinProblem::Length;
    QTest::newRow("sixteen characters") << "24AAACS1234F1ZYY" << GstinProblem::Length;
    // The text is 15 characters long with its space, yet the answer is Length: that problem also
    // covers characters that are neither letters nor digits. Blanks are dropped at the ends, not
    // inside.
    QTest::newRow("a space inside") << "24AAACS 234F1ZY" << GstinProblem::Length;
    QTest::newRow("a dash inside") << "24-AACS1234F1ZY" << GstinProblem::Length;
    // The A in place of the Z upsets the check sum as well, and Form has to be the problem that is
    // named.
    QTest::newRow("no Z") << "24AAACS1234F1AY" << GstinProblem::Form;
    QTest::newRow("digits where the PAN has letters") << "2412345AAAAF1ZY" << GstinProblem::Form;
    QTest::newRow("letters where the state goes") << "GJAAACS1234F1ZY" << GstinProblem::Form;
}

void ContactChecksTest::gstinIsChecked()
{
    QFETCH(QString, typed);
    QFETCH(GstinProblem, problem);
    QCOMPARE(GstinCheck::problem(typed), problem);
    // The three functions must agree: a refusal text and a message exist exactly when there is a
    // problem, so callers can test for an empty text.
    QCOMPARE(GstinCheck::refusal(typed).isEmpty(), problem == GstinProblem::None);
    QCOMPARE(GstinCheck::message(problem).isEmpty(), problem == GstinProblem::None);
}

// An accepted number comes down to ten national digits whatever prefix and spacing it was typed
// with; a refused one gives no digits at all.
void ContactChecksTest::phoneIsChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PhoneProblem>("problem");
    QTest::addColumn<QString>("digits"); // the ten digits of a good one

    QTest::newRow("mobile") << "9825012345" << PhoneProblem::None << "9825012345";
    QTest::newRow("mobile with spaces") << " 98250 12345 " << PhoneProblem::None << "9825012345";
    QTest::newRow("+91 and spaces") << "+91 98250 12345" << PhoneProblem::None << "9825012345";
    QTest::newRow("+91 and dashes") << "+91-98250-12345" << PhoneProblem::None << "9825012345";
    // Twelve digits that start with 91 are read as country code and number even without the plus.
    QTest::newRow("91 without +") << "919825012345" << PhoneProblem::None << "9825012345";
    QTest::newRow("trunk 0") << "09825012345" << PhoneProblem::None << "9825012345";
    QTest::newRow("starting 6") << "6000012345" << PhoneProblem::None << "6000012345";
    // The leading 0 is taken off as the trunk prefix, leaving 2612345678. With a prefix, a first
    // digit below 6 is accepted as a landline.
    QTest::newRow("landline with its STD code") << "0261 234 5678" << PhoneProblem::None << "2612345678";
    QTest::newRow("landline of Delhi with +91") << "+91 11 2345 6789" << PhoneProblem::None << "1123456789";
    QTest::newRow("landline of Ahmedabad") << "079-2658-1234" << PhoneProblem::None << "7926581234";
    // This text is also too short and has a misplaced plus; the foreign characters are what gets
    // reported.
    QTest::newRow("what was saved once") << "abc-98 25+x" << PhoneProblem::Characters << "";
    QTest::newRow("brackets") << "(079) 26581234" << PhoneProblem::Characters << "";
    QTest::newRow("a point") << "98250.12345" << PhoneProblem::Characters << "";
    QTest::newRow("plus inside") << "98250+12345" << PhoneProblem::Characters << "";
    QTest::newRow("four digits") << "9825" << PhoneProblem::Length << "";
    QTest::newRow("nine digits") << "98250 1234" << PhoneProblem::Length << "";
    QTest::newRow("eleven digits") << "98250 123456" << PhoneProblem::Length << "";
    // One prefix is taken off, not two: after +91 there are still eleven digits, hence Length.
    QTest::newRow("+91 and a trunk 0") << "+91 0 98250 12345" << PhoneProblem::Length << "";
    // Ten digits without a prefix have to start as a mobile number does; compare the landlines
    // above, which come with 0 or +91.
    QTest::newRow("starting 5 without prefix") << "5825012345" << PhoneProblem::FirstDigit << "";
    // Once the first 0 is gone, ten digits remain and they start with 0, so the length is right
    // and the first digit is not.
    QTest::newRow("starting 0 after the trunk 0") << "00825012345" << PhoneProblem::FirstDigit << "";
    QTest::newRow("another country") << "+1 202 555 0143" << PhoneProblem::FirstDigit << "";
}

void ContactChecksTest::phoneIsChecked()
{
    QFETCH(QString, typed);
    QFETCH(PhoneProblem, problem);
    QFETCH(QString, digits);
    QCOMPARE(PhoneNumber::problem(typed), problem);
    QCOMPARE(PhoneNumber::nationalDigits(typed), digits);
    QCOMPARE(PhoneNumber::refusal(typed).isEmpty(), problem == PhoneProblem::None);
}

void ContactChecksTest::customerStoreRefusesMalformedContacts_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("gstin");
    QTest::addColumn<QString>("error"); // empty: written
    QTest::addColumn<QString>("storedGstin");

    // The GSTIN is expected back in capitals, while the phone is compared further down with its
    // own spacing and +91 kept.
    QTest::newRow("both good") << "+91 98250 12345"
                               << "24aaacs1234f1zy" << QString() << "24AAACS1234F1ZY";
    // Both contacts are optional: blanks count as nothing given and the customer is still written.
    QTest::newRow("both blank") << "  "
                                << "" << QString() << QString();
    QTest::newRow("bad phone") << "abc-98 25+x"
                               << ""
                               << "Only digits, spaces and dashes, with +91 in front if you like" << QString();
    QTest::newRow("bad GSTIN") << "9825012345"
                               << "BADGSTIN"
                               << "A GSTIN has 15 letters and digits, like 24AAACS1234F1ZY" << QString();
}

void ContactChecksTest::customerStoreRefusesMalformedContacts()
{
    QFETCH(QString, phone);
    QFETCH(QString, gstin);
    QFETCH(QString, error);
    QFETCH(QString, storedGstin);
    // The store and executeQuery are not handed a database, so the scratch one is set up before
    // either is used.
    ScratchDatabase database;
    RecordingNotifier notifier;
    CustomerStore store(notifier);
    NewCustomer record;
    record.name = QStringLiteral("Mehta Builders");
    record.phone = phone;
    record.gstin = gstin;

    // errorOf gives the text of the failure, or an empty one when the call went through, so one
    // comparison serves both kinds of row.
    QCOMPARE(errorOf([&] { store.createCustomer(record); }), error);
    const DatabaseRows rows = executeQuery(QStringLiteral("SELECT gstin FROM customers"));
    // The table itself is counted, as a refusal must leave no half-made customer behind.
    QCOMPARE(rows.size(), error.isEmpty() ? 1 : 0);
    if (!error.isEmpty()) {
        QCOMPARE(notifier.errors(), QStringList{error}); // said once
        return;
    }
    QCOMPARE(rows.first().first().toString(), storedGstin);

    // An edit is held to the same rules, and one refused changes nothing.
    const qint64 id = store.customers().first().id;
    // Cleared so that the count below covers the two refused edits alone.
    notifier.clear();
    QVERIFY(!errorOf([&] { store.updateCustomer(id, {{QStringLiteral("phone"), QStringLiteral("9825")}}); }).isEmpty());
    QVERIFY(!errorOf([&] {
                 store.updateCustomer(id, {{QStringLiteral("gstin"), QStringLiteral("22AAAAA0000A1Z5")}});
             }).isEmpty());
    QCOMPARE(notifier.errors().size(), 2);
    // The phone loses just its outer blanks, and one made of blanks reads back empty.
    QCOMPARE(store.getCustomerById(id)->phone, phone.trimmed().isEmpty() ? QString() : phone.trimmed());
    QCOMPARE(store.getCustomerById(id)->gstin, storedGstin);
}

void ContactChecksTest::storedMalformedContactsStillLoad()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    // Written by SQL because createCustomer would refuse both values.
    executeNonQuery(QStringLiteral("INSERT INTO customers (name, phone, gstin) VALUES ('Old Ledger', 'abc-98 25+x', "
                                   "'BADGSTIN')"));
    CustomerStore store(notifier);
    // The row did not come through the store, so its list has to be loaded explicitly.
    store.loadCustomers();
    QCOMPARE(store.customers().size(), 1);
    QCOMPARE(store.customers().first().phone, QStringLiteral("abc-98 25+x"));
    QCOMPARE(store.customers().first().gstin, QStringLiteral("BADGSTIN"));
    QVERIFY(notifier.errors().isEmpty());
    // Mending one field leaves the other as it was.
    store.updateCustomer(store.customers().first().id, {{QStringLiteral("phone"), QStringLiteral("98250 12345")}});
    QCOMPARE(store.customers().first().phone, QStringLiteral("98250 12345"));
    QCOMPARE(store.customers().first().gstin, QStringLiteral("BADGSTIN"));
}

void ContactChecksTest::shopDetailsRefuseMalformedContacts()
{
    ScratchDatabase database;
    TemporaryKeyValueStore storage;
    SettingsStore settings(storage);
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Shree Marble', phone = '1', gstin = 'OLD'"));
    // Loaded after the SQL update, so that the settings in memory start from the malformed values.
    settings.loadSettings();
    QCOMPARE(settings.companySettings()->value(QStringLiteral("phone")).toString(), QStringLiteral("1"));

    // The new name is valid and travels with a bad GSTIN (Y is due, not 5). The name check below
    // shows that the update is refused as a whole.
    QCOMPARE(errorOf([&] {
                 settings.updateCompanySettings({{QStringLiteral("name"), QStringLiteral("Shree Granite")},
                                                 {QStringLiteral("gstin"), QStringLiteral("24AAACS1234F1Z5")}});
             }),
             QStringLiteral("The last character does not match: check the GSTIN for a typing slip"));
    QCOMPARE(errorOf([&] {
                 settings.updateCompanySettings({{QStringLiteral("phone"), QStringLiteral("12345")}});
             }),
             QStringLiteral("A phone number has 10 digits after +91 or 0, like 98250 12345"));
    const DatabaseRow kept = executeQuery(QStringLiteral("SELECT name, phone, gstin FROM company_settings")).first();
    QCOMPARE(kept.value(QStringLiteral("name")).toString(), QStringLiteral("Shree Marble"));
    QCOMPARE(kept.value(QStringLiteral("phone")).toString(), QStringLiteral("1"));

    // Both old values are malformed, and that does not stop good ones from replacing them.
    settings.updateCompanySettings({{QStringLiteral("phone"), QStringLiteral("+91 98250 12345")},
                                    {QStringLiteral("gstin"), QStringLiteral(" 24aaacs1234f1zy")}});
    const DatabaseRow stored = executeQuery(QStringLiteral("SELECT phone, gstin FROM company_settings")).first();
    QCOMPARE(stored.value(QStringLiteral("phone")).toString(), QStringLiteral("+91 98250 12345"));
    QCOMPARE(stored.value(QStringLiteral("gstin")).toString(), QStringLiteral("24AAACS1234F1ZY"));
    // The copy in memory must hold the tidied GSTIN as well, without another loadSettings.
    QCOMPARE(settings.companySettings()->value(QStringLiteral("gstin")).toString(), QStringLiteral("24AAACS1234F1ZY"));
}

// The .moc include below is needed because a Q_OBJECT class defined in a .cpp has its meta-object
// code compiled with that same file.
STONEWICK_TEST_MAIN(ContactChecksTest)
#include "tst_ContactChecks.moc"
