// The products list of the products screen: the search, the column sort with its clicks, and
// products alike in the sorted column kept in design-number order.
#include "TestEnvironment.h"

#include "app/NaturalOrder.h"
#include "catalogue/ProductListing.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

using Column = ProductListing::Column;
// Checks which products a ProductListing shows and in what order, reading its rows back as design
// numbers. A test loads products with setProducts(), then changes the view with clickColumn() and
// setSearch(); sort and search are kept apart, so either can change, or the products be replaced,
// without losing the other. Most tests use the same small catalogue, whose ties and missing values
// make each order tell; the last one uses 20,000 generated products.
Q_DECLARE_METATYPE(ProductListing::Column)

namespace {

Product product(const QString &designNo, const QString &size, int perBox, const QString &company, double price)
{
    Product made;
    made.designNo = designNo;
    made.size = size;
    made.quantityPerBox = perBox;
    made.companyName = company;
    made.price = price;
    return made;
}

// Listed out of order on purpose: "D-10" stands before "d-9" with the same size, box quantity and
// price, so a sort that merely kept the loading order for ties would fail. One product has neither
// size nor company. aNewCatalogueKeepsSearchAndSort() relies on "D-2" being at index 1.
QList<Product> catalogue()
{
    return {
        product(QStringLiteral("D-10"), QStringLiteral("60x60"), 4, QStringLiteral("Kajaria"), 55),
        product(QStringLiteral("D-2"), QStringLiteral("80x80"), 10, QStringLiteral("somany"), 40),
        product(QStringLiteral("Agra Granite"), QString(), 1, QString(), 120),
        product(QStringLiteral("કોટા ગ્રીન"), QStringLiteral("2x2"), 2, QStringLiteral("Kajaria"), 40),
        product(QStringLiteral("d-9"), QStringLiteral("60x60"), 4, QStringLiteral("Asian"), 55),
    };
}

// productAt() takes the row as shown, after search and sort, and not the position in the loaded
// list.
QStringList designs(const ProductListing &listing)
{
    QStringList names;
    for (int row = 0; row < int(listing.rows().size()); ++row)
        names.append(listing.productAt(row).designNo);
    return names;
}

} // namespace

class ProductListingTest : public QObject
{
    Q_OBJECT

public:
    explicit ProductListingTest(TestEnvironment &) {}

private Q_SLOTS:
    void sortedByAColumn_data();
    void sortedByAColumn();
    void clickingHeaders();
    void searchKeepsTheOrder_data();
    void searchKeepsTheOrder();
    void aNewCatalogueKeepsSearchAndSort();
    void largeCatalogue();
};

void ProductListingTest::sortedByAColumn_data()
{
    QTest::addColumn<Column>("column");
    QTest::addColumn<QStringList>("ascending");

    // Design numbers in the natural order; alike values keep design-number order.
    QTest::newRow("design number") << Column::DesignNo
                                   << QStringList{"Agra Granite", "D-2", "d-9", "D-10", "કોટા ગ્રીન"};
    // The sizes run empty, 2x2, 60x60 twice, 80x80; the two alike are settled by design number,
    // "d-9" before "D-10".
    QTest::newRow("size, missing first") << Column::Size
                                         << QStringList{"Agra Granite", "કોટા ગ્રીન", "d-9", "D-10", "D-2"};
    // The quantities run 1, 2, 4, 4, 10. Compared as text, 10 would come before 2 and "D-2" would
    // move up to second place.
    QTest::newRow("box quantity as a number")
        << Column::QuantityPerBox << QStringList{"Agra Granite", "કોટા ગ્રીન", "d-9", "D-10", "D-2"};
    QTest::newRow("company, case ignored")
        << Column::Company << QStringList{"Agra Granite", "d-9", "D-10", "કોટા ગ્રીન", "D-2"};
    // The prices run 40, 40, 55, 55, 120; as text, 120 would come first.
    QTest::newRow("price as a number") << Column::Price
                                       << QStringList{"D-2", "કોટા ગ્રીન", "d-9", "D-10", "Agra Granite"};
}

void ProductListingTest::sortedByAColumn()
{
    QFETCH(Column, column);
    QFETCH(QStringList, ascending);
    ProductListing listing;
    listing.setProducts(catalogue());
    // A new listing is already sorted by design number, so a click on that column would reverse
    // it.
    if (column != Column::DesignNo)
        listing.clickColumn(column);
    QCOMPARE(designs(listing), ascending);
}

void ProductListingTest::clickingHeaders()
{
    ProductListing listing;
    listing.setProducts(catalogue());
    QCOMPARE(listing.sortColumn(), Column::DesignNo);
    QVERIFY(listing.ascending());

    listing.clickColumn(Column::DesignNo); // the sorted column again: reversed
    QVERIFY(!listing.ascending());
    QCOMPARE(designs(listing), (QStringList{"કોટા ગ્રીન", "D-10", "d-9", "D-2", "Agra Granite"}));

    listing.clickColumn(Column::Price); // another column: ascending
    QVERIFY(listing.ascending());
    // The second click turns only the prices round: 120, 55, 55, 40, 40. Simply reading the
    // ascending list backwards would put "D-10" before "d-9".
    listing.clickColumn(Column::Price);
    // Descending price; the two at 55 and the two at 40 still in design-number order.
    QCOMPARE(designs(listing), (QStringList{"Agra Granite", "d-9", "D-10", "D-2", "કોટા ગ્રીન"}));
}

void ProductListingTest::searchKeepsTheOrder_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("part of a design number, any case") << "d-" << QStringList{"D-2", "d-9", "D-10"};
    QTest::newRow("part of a company") << "KAJ" << QStringList{"D-10", "કોટા ગ્રીન"};
    QTest::newRow("Gujarati") << "ગ્રીન" << QStringList{"કોટા ગ્રીન"};
    // Two products have this size, so an empty result shows that the search passes the size by.
    QTest::newRow("a size is not searched") << "60x60" << QStringList{};
    QTest::newRow("empty: everything") << "" << QStringList{"Agra Granite", "D-2", "d-9", "D-10", "કોટા ગ્રીન"};
}

void ProductListingTest::searchKeepsTheOrder()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    ProductListing listing;
    listing.setProducts(catalogue());
    // No column is clicked, so the matches are expected in the ascending design-number order.
    listing.setSearch(search);
    QCOMPARE(designs(listing), found);
}

void ProductListingTest::aNewCatalogueKeepsSearchAndSort()
{
    ProductListing listing;
    listing.setProducts(catalogue());
    // Two clicks, as the first sorts by price ascending and the second makes it descending.
    listing.clickColumn(Column::Price);
    listing.clickColumn(Column::Price);
    listing.setSearch(QStringLiteral("d-"));
    QList<Product> changed = catalogue();
    changed[1].price = 500; // D-2 now dearest
    changed.append(product(QStringLiteral("D-1"), QStringLiteral("60x60"), 4, QStringLiteral("Asian"), 1));
    // Search and sort are not set again after this. The new prices must count at once: 500 for
    // "D-2", 55 for "d-9" and "D-10", 1 for the added "D-1", which is found because it too
    // contains "d-".
    listing.setProducts(changed);
    QCOMPARE(designs(listing), (QStringList{"D-2", "d-9", "D-10", "D-1"}));
}

// 20,000 designs: each keystroke of the search walks a kept order; a column's order is worked out
// on its first click. The times are reported, not asserted: the benchmark holds the targets.
void ProductListingTest::largeCatalogue()
{
    QList<Product> products;
    // A fixed seed gives the same products on every run, so a failure can be repeated.
    QRandomGenerator generator(11);
    for (int index = 0; index < 20000; ++index)
        products.append(product(QStringLiteral("D-%1").arg(generator.bounded(100000)), QStringLiteral("60x60"),
                                int(generator.bounded(1, 12)), QStringLiteral("Company %1").arg(index % 40),
                                generator.bounded(1000)));
    ProductListing listing;
    QElapsedTimer timer;
    timer.start();
    listing.setProducts(products);
    // restart() returns the time so far and starts from zero again, so each figure covers one step
    // only.
    const qint64 load = timer.restart();
    listing.setSearch(QStringLiteral("d-1"));
    const qint64 keystroke = timer.restart();
    listing.clickColumn(Column::Company);
    const qint64 sort = timer.restart();
    qInfo("20,000 products: load and first order %lld ms, one keystroke %lld ms, company sort %lld ms", load, keystroke,
          sort);
    // Of the numbers 0 to 99999, 11,111 begin with 1, so about 2,200 of the 20,000 products should
    // match; 1,000 leaves ample room.
    QVERIFY(listing.rows().size() > 1000);

    // The kept design-number order is the one natural order, as comparing text by text gives it.
    listing.setSearch(QString());
    // The listing is still sorted by company, so this is a click on another column and gives
    // ascending order.
    listing.clickColumn(Column::DesignNo);
    QStringList expected;
    for (const Product &each : std::as_const(products))
        expected.append(each.designNo);
    // Design numbers can repeat among the random ones. Equal texts are interchangeable in a list
    // of names, so it does not matter that std::sort is not stable.
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return NaturalOrder::less(a, b); });
    QCOMPARE(designs(listing), expected);
}

STONEWICK_TEST_MAIN(ProductListingTest)
#include "tst_ProductListing.moc"
