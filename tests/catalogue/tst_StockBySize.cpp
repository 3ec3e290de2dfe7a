// The stock of one size: which rows it reads and in what order, how they group by product, and the
// spreadsheet read back from its bytes, with the name it is saved under.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"
#include "support/XlsxReader.h"

#include "catalogue/GodownStockStore.h"
#include "catalogue/StockBySize.h"

namespace {

// Runs one INSERT, binding the values to its placeholders in order, and returns the id of the new
// row, which makeShop() then uses as a foreign key in later rows.
qint64 insert(const QString &sql, const QVariantList &values = {})
{
    return executeNonQuery(sql, values).lastInsertId;
}

// Ids of the rows makeShop() inserts. The retired, the upper-case and the 80*120 products have no
// member here: the tests know them by size or design number, or by their absence from a result.
struct Shop
{
    qint64 kajaria = 0;
    qint64 somany = 0;
    qint64 main = 0;
    qint64 yard = 0;
    qint64 closed = 0; // a godown no longer in use that still holds stock
    qint64 d10 = 0;
    qint64 d2 = 0;
    qint64 plain = 0; // without a company
};

// Stock is booked through the store, so each row has its history.
Shop makeShop()
{
    Shop shop;
    shop.kajaria = insert(QStringLiteral("INSERT INTO companies (name) VALUES ('Kajaria')"));
    shop.somany = insert(QStringLiteral("INSERT INTO companies (name) VALUES ('Somany')"));
    shop.main = insert(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')"));
    shop.yard = insert(QStringLiteral("INSERT INTO godowns (name) VALUES ('Yard')"));
    shop.closed = insert(QStringLiteral("INSERT INTO godowns (name) VALUES ('Old shed')"));
    // Shared by the product inserts below, whose value lists must follow this column order. The
    // last value is the active flag.
    const QString product = QStringLiteral("INSERT INTO products (design_no, size, company_id, price, active) "
                                           "VALUES (?, ?, ?, ?, ?)");
    // "D-10" and "D-2" are told apart by character order: "1" sorts before "2", so D-10 comes
    // first in rowsOfOneSize() although 2 is the smaller number.
    shop.d10 = insert(product, {QStringLiteral("D-10"), QStringLiteral("60x60"), shop.kajaria, 55.5, 1});
    shop.d2 = insert(product, {QStringLiteral("D-2"), QStringLiteral("60x60"), shop.somany, 40, 1});
    // The design number looks like a formula, so workbookReadsBack() can check that it arrives in
    // the sheet as text. It also sorts first, since "=" comes before "D", and has neither a
    // company nor a price above 0.
    shop.plain = insert(product, {QStringLiteral("=SUM(A1)"), QStringLiteral("60x60"), QVariant(), 0, 1});
    // Same size as the rows above and 9 boxes in stock, so nothing but the active flag keeps it
    // out of the results.
    const qint64 retired = insert(product, {QStringLiteral("D-old"), QStringLiteral("60x60"), shop.kajaria, 30, 0});
    // Differs from the other sizes only in the case of the "X"; a comparison that ignored case
    // would mix it into 60x60.
    const qint64 upper = insert(product, {QStringLiteral("D-up"), QStringLiteral("60X60"), shop.kajaria, 30, 1});
    const qint64 large = insert(product, {QStringLiteral("K-1"), QStringLiteral("80*120"), shop.somany, 90, 1});
    insert(product, {QStringLiteral("no size"), QString(), shop.somany, 90, 1});

    // Declared before the store that is given it, so it is destroyed after the store.
    RecordingNotifier notifier;
    GodownStockStore stock(notifier);
    const auto in = [&stock](qint64 productId, qint64 godownId, double quantity) {
        stock.stockIn(StockMovement{productId, godownId, quantity, QString()});
    };
    // Booked as 12, 30, 4 and expected back as 30, 12, 4, so the order by quantity cannot be
    // mistaken for the order of booking.
    in(shop.d10, shop.main, 12);
    in(shop.d10, shop.yard, 30);
    in(shop.d10, shop.closed, 4);
    in(shop.d2, shop.main, 7.5);
    in(shop.d2, shop.yard, 3);
    stock.stockOut(StockMovement{shop.d2, shop.yard, 3, QString()}); // a row at 0 is no stock
    in(shop.plain, shop.yard, 1);
    in(retired, shop.main, 9);
    in(upper, shop.main, 9);
    in(large, shop.main, 9);
    // The godown is closed after its 4 boxes are booked, so the tests read a stock row whose
    // godown is already inactive.
    executeNonQuery(QStringLiteral("UPDATE godowns SET active = 0 WHERE id = ?"), {shop.closed});
    return shop;
}

// Flattens rows to "design godown quantity", so that one list comparison checks content and order
// together. A double is written in its short form: 12 gives "12" and 7.5 gives "7.5".
QStringList describe(const QList<SizeStockRow> &rows)
{
    QStringList lines;
    for (const SizeStockRow &row : rows)
        lines.append(QStringLiteral("%1 %2 %3").arg(row.designNo, row.godownName).arg(row.quantity));
    return lines;
}

} // namespace

// Each test that needs data calls makeShop() itself and then asks the static functions of
// StockBySize. Qt Test runs init() before and cleanup() after every test function and every data
// row, so nothing booked in one test is left for the next.
class StockBySizeTest : public QObject
{
    Q_OBJECT

public:
    explicit StockBySizeTest(TestEnvironment &) {}

private Q_SLOTS:
    void init() { m_database = std::make_unique<ScratchDatabase>(); }
    void cleanup() { m_database.reset(); }
    void sizesOfActiveProducts();
    void rowsOfOneSize();
    void groupsFollowFirstAppearance();
    void fileNameOfAnExport_data();
    void fileNameOfAnExport();
    void workbookReadsBack();

private:
    std::unique_ptr<ScratchDatabase> m_database;
};

// Seven products come down to three sizes: a size shared by several products is listed once, and
// the product without a size adds no entry. "80*120" is last because its "8" already decides
// against "6".
void StockBySizeTest::sizesOfActiveProducts()
{
    makeShop();
    // Plain character order: upper-case letters and "*" before lower-case ones.
    QCOMPARE(StockBySize::sizes(),
             (QStringList{QStringLiteral("60X60"), QStringLiteral("60x60"), QStringLiteral("80*120")}));
}

void StockBySizeTest::rowsOfOneSize()
{
    const Shop shop = makeShop();
    // Exactly that size, active products only, more than 0 held, a closed godown included; by
    // design number, then the largest quantity first.
    QCOMPARE(
        describe(StockBySize::rows(QStringLiteral("60x60"))),
        (QStringList{QStringLiteral("=SUM(A1) Yard 1"), QStringLiteral("D-10 Yard 30"), QStringLiteral("D-10 Main 12"),
                     QStringLiteral("D-10 Old shed 4"), QStringLiteral("D-2 Main 7.5")}));
    // With a company given, the same size narrows to D-2. Its Yard row was booked in and out again
    // and stands at 0, so Main's 7.5 is all that is left.
    QCOMPARE(describe(StockBySize::rows(QStringLiteral("60x60"), shop.somany)),
             QStringList{QStringLiteral("D-2 Main 7.5")});
    QCOMPARE(describe(StockBySize::rows(QStringLiteral("60X60"))), QStringList{QStringLiteral("D-up Main 9")});
    // A size is matched whole: "60" is the beginning of "60x60" but finds nothing.
    QVERIFY(StockBySize::rows(QStringLiteral("60")).isEmpty());

    // Kajaria's rows of this size are the three of D-10, largest first, so this is the Yard row of
    // 30.
    const SizeStockRow first = StockBySize::rows(QStringLiteral("60x60"), shop.kajaria).first();
    QCOMPARE(first.productId, shop.d10);
    // The expected id is wrapped in an optional because QCOMPARE wants both sides to have the same
    // type.
    QCOMPARE(first.companyId, std::optional<qint64>(shop.kajaria));
    QCOMPARE(first.companyName, QStringLiteral("Kajaria"));
    QCOMPARE(first.price, 55.5);
    QCOMPARE(first.size, QStringLiteral("60x60"));
}

void StockBySizeTest::groupsFollowFirstAppearance()
{
    makeShop();
    // The groups keep the order in which rows() first brings each product: =SUM(A1), then D-10,
    // then D-2.
    const QList<SizeStockGroup> groups = StockBySize::groups(StockBySize::rows(QStringLiteral("60x60")));
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups.at(1).designNo, QStringLiteral("D-10"));
    QCOMPARE(groups.at(1).rows.size(), 3);
    // 30 + 12 + 4, with the closed godown's 4 counted in.
    QCOMPARE(groups.at(1).total, 46.0);
    QCOMPARE(groups.at(2).total, 7.5);
}

void StockBySizeTest::fileNameOfAnExport_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("expected");

    QTest::newRow("x between numbers") << "60x60"
                                       << "stock_60_60.xlsx";
    QTest::newRow("star") << "80*120"
                          << "stock_80_120.xlsx";
    QTest::newRow("upper-case X stays") << "60X60"
                                        << "stock_60X60.xlsx";
    QTest::newRow("slash") << "60/60"
                           << "stock_60_60.xlsx";
    QTest::newRow("backslashes and dots") << "..\\..\\Windows"
                                          << "stock_.._.._Windows.xlsx";
    // Each replaced character gets an underscore of its own and neighbours are not merged: the
    // colon and the first quote give the two after "C".
    QTest::newRow("colon and quotes") << "C:\"1\""
                                      << "stock_C__1_.xlsx";
    QTest::newRow("path upwards") << "../../etc/passwd"
                                  << "stock_.._.._etc_passwd.xlsx";
    // Letters and digits outside ASCII are kept, and the "x" between such digits is replaced as it
    // is between Latin ones.
    QTest::newRow("Gujarati digits") << "૬૦x૬૦"
                                     << "stock_૬૦_૬૦.xlsx";
}

void StockBySizeTest::fileNameOfAnExport()
{
    QFETCH(QString, size);
    QFETCH(QString, expected);
    const QString name = StockBySize::exportFileName(size);
    QCOMPARE(name, expected);
    // Whatever the size, the name stays one file in the folder it is saved into.
    QVERIFY(!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')));
    // Joins the name to a folder and takes the parent again; a separator left in the name would
    // make that parent something other than /downloads.
    QCOMPARE(QFileInfo(QDir(QStringLiteral("/downloads")).filePath(name)).absolutePath(), QStringLiteral("/downloads"));
}

void StockBySizeTest::workbookReadsBack()
{
    makeShop();
    const QList<SizeStockRow> rows = StockBySize::rows(QStringLiteral("60x60"));
    const XlsxReader book(StockBySize::workbook(rows));
    QVERIFY(book.isValid());
    QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Stock")});

    const QStringList headings{QStringLiteral("SR NO"),   QStringLiteral("SIZE"),   QStringLiteral("DESIGN NO"),
                               QStringLiteral("QTY BOX"), QStringLiteral("GODOWN"), QStringLiteral("COMPANY"),
                               QStringLiteral("PRICE")};
    const QList<double> widths{8, 10, 20, 10, 15, 15, 10};
    for (int column = 0; column < headings.size(); ++column) {
        // Builds A1 to G1 by counting on from "A", which works as long as the sheet stays within
        // 26 columns.
        const QString reference = QChar(u'A' + column) + QStringLiteral("1");
        QCOMPARE(book.cell(reference).toString(), headings.at(column));
        QVERIFY2(book.isBold(reference), qPrintable(reference));
        // Excel stores a width in characters plus the cell's padding, under one character more.
        const double stored = book.columnWidth(column + 1);
        // A column set to 8 may be stored as anything from 8 up to, but not including, 9.
        QVERIFY2(stored >= widths.at(column) && stored < widths.at(column) + 1, qPrintable(QString::number(stored)));
    }
    // The five stock rows and the heading row.
    QCOMPARE(book.rowCount(), rows.size() + 1);

    // One line per stock row, numbered from 1, each repeating its product's size, design number,
    // company and price; numbers as numbers.
    const QList<QVariantList> expected{
        {1.0, "60x60", "=SUM(A1)", 1.0, "Yard", QVariant(), 0.0},
        {2.0, "60x60", "D-10", 30.0, "Yard", "Kajaria", 55.5},
        {3.0, "60x60", "D-10", 12.0, "Main", "Kajaria", 55.5},
        {4.0, "60x60", "D-10", 4.0, "Old shed", "Kajaria", 55.5},
        {5.0, "60x60", "D-2", 7.5, "Main", "Somany", 40.0},
    };
    for (int line = 0; line < expected.size(); ++line) {
        for (int column = 0; column < 7; ++column) {
            const QString reference = QChar(u'A' + column) + QString::number(line + 2);
            // Starts as true, so the check below passes only if the reader itself reports that the
            // cell is no formula.
            bool formula = true;
            const QVariant value = book.cell(reference, &formula);
            QVERIFY2(!formula, qPrintable(reference));
            const QVariant &want = expected.at(line).at(column);
            // A missing company may be an absent cell or an empty one. Numbers are compared as
            // variants, so a quantity written as text would not equal the expected double.
            if (!want.isValid())
                QVERIFY2(!value.isValid() || value.toString().isEmpty(), qPrintable(reference));
            else if (want.typeId() == QMetaType::Double)
                QCOMPARE(value, want);
            else
                QCOMPARE(value.toString(), want.toString());
        }
    }
}

STONEWICK_TEST_MAIN(StockBySizeTest)
#include "tst_StockBySize.moc"
