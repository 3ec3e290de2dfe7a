// How a product's size text is read: sides, the unit written or taken from the size's magnitude,
// and the unit the product form writes after it.
#include "catalogue/ProductSize.h"

#include <QtTest>

// Each test runs once for every row its _data partner adds, so a new case is a new row and needs
// no new code. The first pair checks reading, the second checks writing a unit and taking it off
// again.
class ProductSizeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void unitWrittenByTheForm_data();
    void unitWrittenByTheForm();
};

// The column names and types must match the QFETCH calls in read(); a mismatch stops the test at
// run time. Units travel as int, which QTest can store and print as it is.
void ProductSizeTest::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stone");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("stated");
    QTest::addColumn<double>("squareFeet");

    const int mm = int(SizeUnit::Millimetre);
    const int cm = int(SizeUnit::Centimetre);
    const int in = int(SizeUnit::Inch);
    const int ft = int(SizeUnit::Foot);
    // A 600 mm square is 0.36 m², 3.875 sq.ft.
    QTest::newRow("600x600 bare is mm") << QStringLiteral("600x600") << false << mm << false << 3.875;
    QTest::newRow("60x60 bare is cm") << QStringLiteral("60x60") << false << cm << false << 3.875;
    QTest::newRow("30x60 bare is cm") << QStringLiteral("30x60") << false << cm << false << 1.9375;
    // 0.8 m by 1.2 m is 0.96 m², about 10.3333 sq.ft. A larger side of 120 is cm here while
    // 100x100 is mm, so no single cut-off on the larger side satisfies both rows.
    QTest::newRow("80x120 bare is cm") << QStringLiteral("80x120") << false << cm << false << 10.333333;
    QTest::newRow("100x100 bare is mm") << QStringLiteral("100x100") << false << mm << false << 0.107639;
    QTest::newRow("12x18 bare is inches") << QStringLiteral("12x18") << false << in << false << 1.5;
    QTest::newRow("24x24 bare is inches") << QStringLiteral("24x24") << false << in << false << 4.0;
    QTest::newRow("2x2 bare is feet") << QStringLiteral("2x2") << false << ft << false << 4.0;
    // Read in inches this is 32 of the 144 square inches in a square foot, about 0.2222; read in
    // feet it would be 32.
    QTest::newRow("4x8 sheet, larger side 8, inches") << QStringLiteral("4x8") << false << in << false << 32.0 / 144;
    QTest::newRow("800x800 mm") << QStringLiteral("800x800 mm") << false << mm << true << 6.888889;
    QTest::newRow("unit after each side") << QStringLiteral("60cm x 120cm") << false << cm << true << 7.75;
    QTest::newRow("inch marks") << QStringLiteral("24\"x48\"") << false << in << true << 8.0;
    QTest::newRow("double prime") << QStringLiteral("24\u2033 \u00D7 24\u2033") << false << in << true << 4.0;
    QTest::newRow("feet marks") << QStringLiteral("2'x4'") << false << ft << true << 8.0;
    QTest::newRow("prime") << QStringLiteral("2\u2032x2\u2032") << false << ft << true << 4.0;
    QTest::newRow("FEET in capitals") << QStringLiteral("2 X 2 FEET") << false << ft << true << 4.0;
    // Only the first two numbers make the area; the 10 does not enter it, and the unit behind it
    // still counts for both sides.
    QTest::newRow("unit after a thickness") << QStringLiteral("600x600x10 mm") << false << mm << true << 3.875;
    // 60 × 60 = 3600 sq.in., and 3600 / 144 = 25; the same pair without a unit is read as cm and
    // gives 3.875.
    QTest::newRow("a stated unit wins over the magnitude") << QStringLiteral("60x60 in") << false << in << true << 25.0;
    QTest::newRow("stone bare is inches") << QStringLiteral("96x48") << true << in << false << 32.0;
    QTest::newRow("stone with a unit") << QStringLiteral("2x2 ft") << true << ft << true << 4.0;
    QTest::newRow("a word starting like a unit is no unit")
        << QStringLiteral("60x60 india") << false << cm << false << 3.875;
}

void ProductSizeTest::read()
{
    QFETCH(QString, text);
    QFETCH(bool, stone);
    QFETCH(int, unit);
    QFETCH(bool, stated);
    QFETCH(double, squareFeet);

    const std::optional<ReadSize> size = ProductSize::read(text, stone);
    // An empty optional must end the test here, since the lines below dereference it.
    QVERIFY(size.has_value());
    QCOMPARE(int(size->unit), unit);
    QCOMPARE(size->unitStated, stated);
    // The table holds rounded areas: 0.96 m² is nearer 10.33335 than the 10.333333 listed, so an
    // exact comparison would fail.
    QVERIFY2(qAbs(size->squareFeet() - squareFeet) < 1e-4, qPrintable(QString::number(size->squareFeet())));
}

void ProductSizeTest::unitWrittenByTheForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("bare");

    QTest::newRow("added") << QStringLiteral("60x60") << int(SizeUnit::Centimetre) << QStringLiteral("60x60 cm")
                           << QStringLiteral("60x60");
    QTest::newRow("replaced") << QStringLiteral("600x600 cm") << int(SizeUnit::Millimetre)
                              << QStringLiteral("600x600 mm") << QStringLiteral("600x600");
    QTest::newRow("glued unit replaced") << QStringLiteral("24X24IN") << int(SizeUnit::Foot)
                                         << QStringLiteral("24X24 ft") << QStringLiteral("24X24");
    QTest::newRow("blank stays blank") << QStringLiteral("  ") << int(SizeUnit::Inch) << QString() << QString();
    QTest::newRow("no pair keeps its words")
        << QStringLiteral("Random") << int(SizeUnit::Inch) << QStringLiteral("Random") << QStringLiteral("Random");
}

void ProductSizeTest::unitWrittenByTheForm()
{
    QFETCH(QString, typed);
    QFETCH(int, unit);
    QFETCH(QString, written);
    QFETCH(QString, bare);

    QCOMPARE(ProductSize::withUnit(typed, SizeUnit(unit)), written);
    // Takes the expected text, which the line before has just shown equal to what withUnit()
    // returned.
    QCOMPARE(ProductSize::withoutUnit(written), bare);
}

QTEST_GUILESS_MAIN(ProductSizeTest)
#include "tst_ProductSize.moc"
