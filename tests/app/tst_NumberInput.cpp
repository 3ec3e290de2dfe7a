// What a typed number means: Indian digit grouping, decimals and a sign as the field allows, and
// every other text named for what is wrong with it rather than read as some other number.
#include "TestEnvironment.h"

#include "app/NumberInput.h"

#include <QSet>
#include <QTest>

using Problem = NumberInput::Problem;
// Makes the enum known to the meta-type system, through which QTest stores data columns and QFETCH
// reads them.
Q_DECLARE_METATYPE(NumberInput::Problem)

class NumberInputTest : public QObject
{
    Q_OBJECT

public:
    explicit NumberInputTest(TestEnvironment &) {}

private Q_SLOTS:
    void typedTextIsReadOrNamed_data();
    void typedTextIsReadOrNamed();
    void everyProblemHasWords();
};

// Each row gives a text, the rules of the field and the expected verdict. The same text may appear
// under different rules: "12.5" is a number with two decimals allowed and a problem with none.
void NumberInputTest::typedTextIsReadOrNamed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("allowSign");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<double>("value"); // for Problem::None

    // An empty field is not an error: it has no problem, and the reading reports it through its
    // empty flag.
    QTest::newRow("empty") << "" << 2 << false << Problem::None << 0.0;
    QTest::newRow("blanks only") << "   " << 2 << false << Problem::None << 0.0;
    QTest::newRow("whole") << "850" << 2 << false << Problem::None << 850.0;
    QTest::newRow("spaces around") << " 12 " << 2 << false << Problem::None << 12.0;
    QTest::newRow("decimals") << "12.5" << 2 << false << Problem::None << 12.5;
    QTest::newRow("two decimals") << "0.25" << 2 << false << Problem::None << 0.25;
    QTest::newRow("point first") << ".5" << 2 << false << Problem::None << 0.5;
    // Accepted because a reader that refused "5." would complain halfway through typing "5.25".
    QTest::newRow("point last, still typing") << "5." << 2 << false << Problem::None << 5.0;
    QTest::newRow("thousand") << "1,000" << 2 << false << Problem::None << 1000.0;
    QTest::newRow("ten thousand") << "15,000.50" << 2 << false << Problem::None << 15000.5;
    // Indian grouping sets off the last three digits and then pairs, so 1,50,000 is 150000 and
    // 12,34,567 is 1234567.
    QTest::newRow("lakh") << "1,50,000" << 2 << false << Problem::None << 150000.0;
    QTest::newRow("ten lakh") << "12,34,567" << 0 << false << Problem::None << 1234567.0;
    QTest::newRow("crore") << "1,00,00,000" << 2 << false << Problem::None << 10000000.0;
    QTest::newRow("ungrouped large") << "150000" << 2 << false << Problem::None << 150000.0;
    QTest::newRow("leading zeros") << "007" << 0 << false << Problem::None << 7.0;
    QTest::newRow("Gujarati digits") << QStringLiteral("૧,૫૦,૦૦૦") << 2 << false << Problem::None << 150000.0;
    QTest::newRow("Devanagari digits") << QStringLiteral("१२.५") << 2 << false << Problem::None << 12.5;
    QTest::newRow("minus where a sign goes") << "-3" << 2 << true << Problem::None << -3.0;
    // The sign here is the character U+2212, not the hyphen of the keyboard; both must give a
    // negative number.
    QTest::newRow("typographic minus where a sign goes")
        << QStringLiteral("−1,500") << 2 << true << Problem::None << -1500.0;
    QTest::newRow("plus where a sign goes") << "+3" << 2 << true << Problem::None << 3.0;

    QTest::newRow("minus where no sign goes") << "-3" << 2 << false << Problem::Sign << 0.0;
    QTest::newRow("plus where no sign goes") << "+3" << 2 << false << Problem::Sign << 0.0;
    // A sign is allowed in this row, so the missing digits are the problem, not the sign.
    QTest::newRow("lone minus") << "-" << 2 << true << Problem::Shape << 0.0;
    QTest::newRow("minus inside") << "3-4" << 2 << true << Problem::Shape << 0.0;
    // A comma does not stand for a decimal point: "1,5" is refused rather than read as 1.5 or 15.
    QTest::newRow("decimal comma") << "1,5" << 2 << false << Problem::Grouping << 0.0;
    // Three digits before the last group break the pairs, so this amount has to be typed as
    // 1,50,000 or without commas.
    QTest::newRow("western grouping") << "150,000" << 2 << false << Problem::Grouping << 0.0;
    QTest::newRow("western million") << "1,500,000" << 2 << false << Problem::Grouping << 0.0;
    QTest::newRow("comma first") << ",500" << 2 << false << Problem::Grouping << 0.0;
    // Unlike a point, a comma at the end is refused.
    QTest::newRow("comma last") << "1,50," << 2 << false << Problem::Grouping << 0.0;
    QTest::newRow("comma among decimals") << "1.5,0" << 2 << false << Problem::Grouping << 0.0;
    QTest::newRow("exponent") << "1e9" << 2 << false << Problem::Letters << 0.0;
    QTest::newRow("letters") << "abc" << 2 << false << Problem::Letters << 0.0;
    QTest::newRow("digits then letters") << "12abc" << 2 << false << Problem::Letters << 0.0;
    QTest::newRow("infinity") << "inf" << 2 << true << Problem::Letters << 0.0;
    QTest::newRow("two points") << "1.2.3" << 2 << false << Problem::Shape << 0.0;
    QTest::newRow("a lone point") << "." << 2 << false << Problem::Shape << 0.0;
    QTest::newRow("per cent sign") << "5%" << 2 << false << Problem::Shape << 0.0;
    QTest::newRow("space inside") << "1 50 000" << 2 << false << Problem::Shape << 0.0;
    // With no decimals allowed the problem is Whole; Decimals is for a field that allows some but
    // got too many.
    QTest::newRow("decimals in a whole field") << "12.5" << 0 << false << Problem::Whole << 0.0;
    // Refused, not rounded to two decimals.
    QTest::newRow("more decimals than kept") << "12.555" << 2 << false << Problem::Decimals << 0.0;
    // This row and the next fix the limit: twelve nines are still read, thirteen are too large.
    QTest::newRow("twelve digits") << "999999999999" << 0 << false << Problem::None << 999999999999.0;
    QTest::newRow("thirteen digits") << "9999999999999" << 0 << false << Problem::TooLarge << 0.0;
}

void NumberInputTest::typedTextIsReadOrNamed()
{
    QFETCH(QString, typed);
    QFETCH(int, decimals);
    QFETCH(bool, allowSign);
    QFETCH(Problem, problem);
    QFETCH(double, value);

    const NumberInput::Reading reading = NumberInput::read(typed, NumberRules{decimals, allowSign});
    QCOMPARE(reading.problem, problem);
    // Blanks count as empty, so "   " must set the flag just as "" does.
    QCOMPARE(reading.empty, typed.trimmed().isEmpty());
    QCOMPARE(reading.isRefused(), problem != Problem::None);
    // The value is compared only where the reading counts as a number.
    if (reading.isNumber())
        QCOMPARE(reading.value, value);
}

void NumberInputTest::everyProblemHasWords()
{
    // The 2 here is the number expected in the Decimals message at the end.
    const NumberRules money{2, false};
    QVERIFY(NumberInput::message(Problem::None, money).isEmpty());
    QSet<QString> seen;
    // The list is written by hand: a new problem must be added here and the count of 7 raised, or
    // its message goes untested.
    for (const Problem problem : {Problem::Letters, Problem::Sign, Problem::Grouping, Problem::Whole, Problem::Decimals,
                                  Problem::TooLarge, Problem::Shape}) {
        const QString words = NumberInput::message(problem, money);
        QVERIFY(!words.isEmpty());
        QVERIFY2(!words.contains(QLatin1Char('%')), qPrintable(words)); // every placeholder filled
        seen.insert(words);
    }
    // A set keeps equal texts once, so a size of 7 shows that no two problems share their wording.
    QCOMPARE(seen.size(), 7);
    QCOMPARE(NumberInput::message(Problem::Decimals, money), QStringLiteral("At most 2 digits after the point"));
}

STONEWICK_TEST_MAIN(NumberInputTest)
#include "tst_NumberInput.moc"
