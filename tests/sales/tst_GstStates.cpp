// The place of supply of a bill and how its tax is shown, from the buyer's GSTIN and the shop's own
// state, and the HSN code a bill shows for a product.
#include "app/Localisation.h"
#include "catalogue/HsnCodes.h"
#include "sales/BillFigures.h"
#include "sales/GstStates.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Table-driven checks of the tax part of a bill, each pairing a _data() function with the test
// that runs once per row. They cover the place of supply and whether a sale crosses states, state
// names per language, the split of a given tax into its parts, the choice of an HSN code, and the
// tax summary by code. The functions under test are called directly with plain values; the state
// shared between tests is the interface language, which cleanup() resets.
class GstStatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeOfSupply_data();
    void placeOfSupply();
    void screensNameStatesInTheLanguage_data();
    void screensNameStatesInTheLanguage();
    void everyStateHasItsOwnName_data();
    void everyStateHasItsOwnName();
    // The language belongs to one shared Localisation object, so a row that switched to Gujarati
    // or Hindi would otherwise leave it so for the rows and tests after it.
    void cleanup() { Localisation::instance().setLanguage(QStringLiteral("en")); }
    void taxSplitAddsUpToTheTax_data();
    void taxSplitAddsUpToTheTax();
    void hsnCodes_data();
    void hsnCodes();
    void taxSummaryByHsn_data();
    void taxSummaryByHsn();
};

// The buyer's state comes from the first two digits of the GSTIN. Without a usable one the shop's
// state is the place, and that is the chosen state first, then the one in the shop's own GSTIN. A
// sale is inter-state only when both sides are known and differ.
void GstStatesTest::placeOfSupply_data()
{
    QTest::addColumn<QString>("buyerGstin");
    QTest::addColumn<QString>("shopState");
    QTest::addColumn<QString>("shopGstin");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("interState");

    const QString gujarat = QStringLiteral("24AAAAA0000A1Z5");
    const QString maharashtra = QStringLiteral("27BBBBB1111B1Z6");
    QTest::newRow("same state") << gujarat << "24" << QString() << "Gujarat (24)" << false;
    QTest::newRow("other state") << maharashtra << "24" << QString() << "Maharashtra (27)" << true;
    QTest::newRow("walk-in: the shop's state") << QString() << "24" << QString() << "Gujarat (24)" << false;
    QTest::newRow("shop state from its GSTIN") << QString() << QString() << gujarat << "Gujarat (24)" << false;
    // The GSTINs agree on 24, but the shop has chosen 27, so the sale still counts as crossing
    // states.
    QTest::newRow("chosen state over the shop's GSTIN") << gujarat << "27" << gujarat << "Gujarat (24)" << true;
    QTest::newRow("other state, shop by GSTIN") << maharashtra << QString() << gujarat << "Maharashtra (27)" << true;
    // Spaces around the number and small letters do not keep it from being read.
    QTest::newRow("typed loosely") << " 27bbbbb1111b1z6 " << "24" << QString() << "Maharashtra (27)" << true;
    // Eleven characters: the leading 27 must not be used, and the buyer is treated like a walk-in.
    QTest::newRow("not a GSTIN") << "27BBBBB1111" << "24" << QString() << "Gujarat (24)" << false;
    // Well formed, but 99 is not in the list of states, so the shop's state is used again.
    QTest::newRow("unknown state code") << "99BBBBB1111B1Z6" << "24" << QString() << "Gujarat (24)" << false;
    // The buyer's state is still named, but with nothing to compare it to the sale is not called
    // inter-state.
    QTest::newRow("shop's state unknown") << maharashtra << QString() << QString() << "Maharashtra (27)" << false;
    QTest::newRow("nothing known") << QString() << QString() << QString() << QString() << false;
}

void GstStatesTest::placeOfSupply()
{
    QFETCH(QString, buyerGstin);
    QFETCH(QString, shopState);
    QFETCH(QString, shopGstin);
    QFETCH(QString, place);
    QFETCH(bool, interState);
    const PlaceOfSupply supply = PlaceOfSupply::of(buyerGstin, shopState, shopGstin);
    QCOMPARE(supply.text(), place);
    QCOMPARE(supply.interState, interState);
}

// The last row sets a language that has no state names of its own: the English name is shown, not
// an empty text.
void GstStatesTest::screensNameStatesInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");

    QTest::newRow("en") << "en"
                        << "24"
                        << "Gujarat (24)";
    QTest::newRow("gu") << "gu"
                        << "24"
                        << "ગુજરાત (24)";
    QTest::newRow("hi") << "hi"
                        << "24"
                        << "गुजरात (24)";
    QTest::newRow("hi other state") << "hi"
                                    << "27"
                                    << "महाराष्ट्र (27)";
    QTest::newRow("gu territory") << "gu"
                                  << "97"
                                  << "અન્ય પ્રદેશ (97)";
    QTest::newRow("language without table") << "fr"
                                            << "24"
                                            << "Gujarat (24)";
}

// Screens show the state in the interface's language; the bill's place of supply keeps the name
// the GST registration uses.
void GstStatesTest::screensNameStatesInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    // Must come before shownLabel(), which follows the current language.
    Localisation::instance().setLanguage(language);
    const std::optional<GstState> state = GstStates::byCode(code);
    // An unknown code gives no state; checked before the optional is dereferenced below.
    QVERIFY(state);
    QCOMPARE(state->shownLabel(), shown);
    // With no buyer and no shop GSTIN, the code under test becomes the place of supply. Its text
    // must keep the state's registered name even while the interface is in Gujarati or Hindi.
    const PlaceOfSupply supply = PlaceOfSupply::of(QString(), code, QString());
    QCOMPARE(supply.text(), state->name + QStringLiteral(" (") + code + QLatin1Char(')'));
}

// Each script is a character class over its Unicode block: Gujarati is 0A80 to 0AFF and
// Devanagari, used for Hindi, 0900 to 097F.
void GstStatesTest::everyStateHasItsOwnName_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::newRow("gu") << "gu"
                        << "[\\x{0A80}-\\x{0AFF}]";
    QTest::newRow("hi") << "hi"
                        << "[\\x{0900}-\\x{097F}]";
}

// Goes through the whole list of states, so one added without a translation is caught without a
// row of its own.
void GstStatesTest::everyStateHasItsOwnName()
{
    QFETCH(QString, language);
    QFETCH(QString, script);
    Localisation::instance().setLanguage(language);
    const QRegularExpression letters(script);
    QSet<QString> names;
    for (const GstState &state : GstStates::all()) {
        const QString name = state.shownName();
        // One letter of the script is enough: a name left in English has none. The message names
        // the code, as the loop alone would not tell which state failed.
        QVERIFY2(name.contains(letters), qPrintable(state.code + QLatin1Char(' ') + name));
        // Equal names fall together in the set, so a duplicate leaves it smaller than the list of
        // states.
        names.insert(name);
    }
    // Two codes of one state (Andhra Pradesh before and after 2014) still read apart.
    QCOMPARE(names.size(), GstStates::all().size());
}

// Only CGST and IGST are listed; SGST is what remains and is checked through the sum.
void GstStatesTest::taxSplitAddsUpToTheTax_data()
{
    QTest::addColumn<double>("tax");
    QTest::addColumn<bool>("interState");
    QTest::addColumn<double>("cgst");
    QTest::addColumn<double>("igst");

    QTest::newRow("even") << 1800.0 << false << 900.0 << 0.0;
    // Half of 10.01 is 5.005, which rounds to 5.01 for CGST and leaves 5.00 for SGST. Rounding
    // both halves up would give 10.02.
    QTest::newRow("odd paisa") << 10.01 << false << 5.01 << 0.0;
    QTest::newRow("nothing") << 0.0 << false << 0.0 << 0.0;
    QTest::newRow("inter-state") << 10.01 << true << 0.0 << 10.01;
}

void GstStatesTest::taxSplitAddsUpToTheTax()
{
    QFETCH(double, tax);
    QFETCH(bool, interState);
    QFETCH(double, cgst);
    QFETCH(double, igst);
    const TaxSplit split = TaxSplit::of(tax, interState);
    // QCOMPARE allows doubles a small relative difference, but a part expected to be 0 has to be
    // exactly 0.
    QCOMPARE(split.cgst, cgst);
    QCOMPARE(split.igst, igst);
    // The parts are the tax to the paisa, and the halves differ by a paisa at most.
    QCOMPARE(std::round((split.cgst + split.sgst + split.igst) * 100), std::round(tax * 100));
    // Slightly above 0.01 because amounts such as 5.01 have no exact binary form, and their
    // difference can come out a hair over a paisa.
    QVERIFY(std::abs(split.cgst - split.sgst) <= 0.0100001);
}

// The code shown is the product's own if it has one, otherwise its category's. Validity is asked
// of the product's code alone, which is why "category's" shows a code and still expects false.
void GstStatesTest::hsnCodes_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("productCodeValid");

    QTest::newRow("product's own") << "69072100" << "6907" << "69072100" << true;
    QTest::newRow("category's") << QString() << "6802" << "6802" << false;
    QTest::newRow("blank product code") << "  " << "6907" << "6907" << false;
    QTest::newRow("neither") << QString() << QString() << QString() << false;
    QTest::newRow("six digits") << "680221" << QString() << "680221" << true;
    // A code of the wrong length is shown as it was typed; choosing a code does not check it.
    QTest::newRow("five digits") << "68022" << QString() << "68022" << false;
    // The third character is the letter O, not a zero.
    QTest::newRow("letters") << "68O2" << QString() << "68O2" << false;
}

void GstStatesTest::hsnCodes()
{
    QFETCH(QString, product);
    QFETCH(QString, category);
    QFETCH(QString, shown);
    QFETCH(bool, productCodeValid);
    QCOMPARE(HsnCodes::effective(product, category), shown);
    QCOMPARE(HsnCodes::isValid(product), productCodeValid);
}

// Lines with the same code share a row, and rows are sorted by code. Each half is rounded from the
// taxable value: 9 % of 4617.72 is 415.5948, so 415.59 twice makes 831.18, where 18 % taken at
// once would give 831.19. This differs from TaxSplit, which divides a tax already fixed and may
// leave its halves a paisa apart.
void GstStatesTest::taxSummaryByHsn_data()
{
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("interState");
    QTest::addColumn<QStringList>("rows"); // "code: taxable, cgst + sgst | igst = tax"

    // 6907 occurs twice, 1000 + 250 = 1250, and 9 % of that is 112.5 for each half.
    QTest::newRow("two codes in the state")
        << QList<double>{1000, 500, 250} << QStringList{"6907", "6802", "6907"} << 0.0 << 18.0 << false
        << QStringList{"6802: 500, 45 + 45 | 0 = 90", "6907: 1250, 112.5 + 112.5 | 0 = 225"};
    QTest::newRow("across states") << QList<double>{1000, 500} << QStringList{"6907", "6802"} << 0.0 << 18.0 << true
                                   << QStringList{"6802: 500, 0 + 0 | 90 = 90", "6907: 1000, 0 + 0 | 180 = 180"};
    // A discount shared over three codes in proportion to their lines; the last takes what
    // rounding left, so the rows' taxable values add up to the bill's.
    QTest::newRow("discount shared") << QList<double>{333.33, 333.33, 333.34} << QStringList{"A", "B", "C"} << 100.0
                                     << 18.0 << false
                                     << QStringList{"A: 300, 27 + 27 | 0 = 54", "B: 300, 27 + 27 | 0 = 54",
                                                    "C: 300, 27 + 27 | 0 = 54"};
    // A's share of the discount is 0.1 × 100 / 300 = 0.033, rounded to 0.03, so B takes the
    // remaining 0.07: 99.97 and 199.93 add up to 299.90. Rounding B's share on its own would give
    // 0.07 as well, but three or more codes could drift.
    QTest::newRow("discount shared unevenly")
        << QList<double>{100, 200} << QStringList{"A", "B"} << 0.1 << 18.0 << true
        << QStringList{"A: 99.97, 0 + 0 | 17.99 = 17.99", "B: 199.93, 0 + 0 | 35.99 = 35.99"};
    // Each half is rate / 2 × taxable on its own: the halves of a row are always equal.
    QTest::newRow("halves equal when the tax is odd")
        << QList<double>{4617.72} << QStringList{"6802"} << 0.0 << 18.0 << false
        << QStringList{"6802: 4617.72, 415.59 + 415.59 | 0 = 831.18"};
    // 2.5 % of 100.1 is 2.5025, so each half is 2.50 and the tax is 5.00.
    QTest::newRow("2.5 % halves") << QList<double>{100.1} << QStringList{"6907"} << 0.0 << 5.0 << false
                                  << QStringList{"6907: 100.1, 2.5 + 2.5 | 0 = 5"};
    // The blank code is given first and must still come last, although an empty text would sort
    // before 6802.
    QTest::newRow("lines without a code last")
        << QList<double>{100, 200} << QStringList{"", "6802"} << 0.0 << 5.0 << false
        << QStringList{"6802: 200, 5 + 5 | 0 = 10", ": 100, 2.5 + 2.5 | 0 = 5"};
    // The taxable value is not held at zero: 100 - 150 = -50, and the tax turns negative with it.
    QTest::newRow("discount above the subtotal") << QList<double>{100} << QStringList{"6907"} << 150.0 << 18.0 << false
                                                 << QStringList{"6907: -50, -4.5 + -4.5 | 0 = -9"};
    // A bill without lines still gets one row, all zeros and without a code.
    QTest::newRow("no lines") << QList<double>{} << QStringList{} << 0.0 << 18.0 << false
                              << QStringList{": 0, 0 + 0 | 0 = 0"};
}

void GstStatesTest::taxSummaryByHsn()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QStringList, codes);
    QFETCH(double, discount);
    QFETCH(double, rate);
    QFETCH(bool, interState);
    QFETCH(QStringList, rows);
    const BillFigures figures = BillFigures::of(amounts, codes, discount, rate, interState, false);
    // Rows are compared as text, so a failure shows the whole row. The default number format drops
    // trailing zeros, 500.00 reading "500", and keeps six significant digits, so expected values
    // in the table must not need more.
    QStringList described;
    for (const TaxSummaryRow &row : figures.rows)
        described.append(QStringLiteral("%1: %2, %3 + %4 | %5 = %6")
                             .arg(row.hsn)
                             .arg(row.taxable)
                             .arg(row.cgst)
                             .arg(row.sgst)
                             .arg(row.igst)
                             .arg(row.tax));
    QCOMPARE(described, rows);
    // The summary adds up to the bill to the paisa.
    QCOMPARE(std::round(figures.taxTotal.taxable * 100), std::round(figures.taxable * 100));
    // Compared in whole paise, because sums of doubles may differ in digits far below one.
    QCOMPARE(std::round(figures.taxTotal.tax * 100), std::round(figures.tax * 100));
    QCOMPARE(std::round((figures.taxTotal.cgst + figures.taxTotal.sgst + figures.taxTotal.igst) * 100),
             std::round(figures.tax * 100));
}

// Runs without an application object, which these tests do not need as they open no window and use
// no event loop.
QTEST_APPLESS_MAIN(GstStatesTest)
#include "tst_GstStates.moc"
