// A tax invoice is printed as it was issued: its buyer, its place of supply and tax heads, its lines'
// descriptions and HSN codes, and the shop's own details stay what they were when the records they
// came from change. Invoices made before they were kept take them from the records once, and print
// exactly as before.
#include "TestEnvironment.h"
#include "support/IssuedInvoices.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "catalogue/StockLedger.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "documents/InvoiceDocument.h"
#include "documents/StoredInvoice.h"
#include "sales/BillParties.h"
#include "sales/SalesStore.h"

namespace {

// Gives the first column of the first row. With no row it gives an invalid QVariant, whose toInt()
// is 0, so a check against 0 means something only for queries that return a row, as COUNT(*) does.
QVariant scalar(const QString &sql, const QVariantList &params = {})
{
    const DatabaseRows rows = executeQuery(sql, params);
    return rows.isEmpty() ? QVariant() : rows.first().first();
}

// The shop of Ahmedabad (Gujarat, 24) with one tile of HSN 6907 in stock and four buyers.
struct Shop
{
    // The ids stay 0 until the constructor has inserted the rows; the tests use them to name a
    // buyer or to change a record later.
    qint64 product = 0;
    qint64 local = 0;        // registered in Gujarat
    qint64 pune = 0;         // registered in Maharashtra
    qint64 unregistered = 0; // no GSTIN, chosen state Maharashtra
    qint64 plain = 0;        // no GSTIN, no state

    // Writes straight into the open database, so a ScratchDatabase has to be constructed before a
    // Shop.
    Shop()
    {
        executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Stonewick Tiles', address = 'Ring Road, "
                                       "Ahmedabad', state_code = '24', gstin = '24ABCDE1234F1Z5' WHERE id = 1"));
        const qint64 godown =
            executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')")).lastInsertId;
        // The product carries an HSN code of its own, 69072100, which the reprint test looks for
        // on the bill and then changes in the record.
        product = executeNonQuery(QStringLiteral("INSERT INTO products (design_no, size, category_id, "
                                                 "quantity_per_box, price, hsn_code) VALUES ('GVT-801', '600x600', "
                                                 "1, 4, 850, '69072100')"))
                      .lastInsertId;
        // Stock far above the 10 that one sale takes; the test of older invoices makes four sales
        // from it, 40 in all.
        StockLedger::addQuantity(product, godown, 500);
        // The GSTIN and the state are passed as QVariant so that an empty QVariant() is bound as
        // NULL, a buyer with nothing on record, and not as an empty string.
        const auto customer = [](const QString &name, const QVariant &gstin, const QVariant &state) {
            return executeNonQuery(QStringLiteral("INSERT INTO customers (name, address, gstin, state_code) VALUES "
                                                  "(?, 'Plot 7, GIDC', ?, ?)"),
                                   {name, gstin, state})
                .lastInsertId;
        };
        local = customer(QStringLiteral("Mehta Builders"), QStringLiteral("24AAACM1234F1Z5"), QStringLiteral("24"));
        pune = customer(QStringLiteral("Pune Interiors"), QStringLiteral("27AAACP1234F1Z3"), QStringLiteral("27"));
        unregistered = customer(QStringLiteral("Shinde Homes"), QVariant(), QStringLiteral("27"));
        plain = customer(QStringLiteral("Walk-up Contractor"), QVariant(), QVariant());
    }

    // Builds the one bill the tests share: 10 × 850 = 8500, and 18 % of that is 1530, so 10030 in
    // all. A walk-in pays the 10030 at once and a customer pays nothing yet; changing the
    // quantity, price or rate means changing that figure and the 1530 the tests compare with.
    SaleInput sale(std::optional<qint64> customerId) const
    {
        SaleInput input;
        input.customerId = customerId;
        input.saleDate = QStringLiteral("2026-04-10T05:30:00.000Z");
        SaleItemInput item;
        item.productId = product;
        item.quantity = 10;
        item.unitPrice = 850;
        input.items = {item};
        input.gstRate = 18;
        input.paid = customerId ? 0 : 10030;
        return input;
    }
};

} // namespace

// Each test builds its own ScratchDatabase, Shop, RecordingNotifier and SalesStore, in that order:
// the shop writes into the database, and the store is given the notifier by reference, so the
// notifier must outlive it. No test relies on rows left by another.
class IssuedInvoiceTest : public QObject
{
    Q_OBJECT

public:
    explicit IssuedInvoiceTest(TestEnvironment &) {}

private Q_SLOTS:
    void placeOfSupplyFollowsDeliveryThenBuyerThenShop_data();
    void placeOfSupplyFollowsDeliveryThenBuyerThenShop();
    void reprintIsTheSameAfterTheRecordsChange();
    void editIssuesTheBillAgainKeepingWhatWasTakenDown();
    void walkInBuyerTakenDownIsPrinted();
    void olderInvoicesTakeTheirDetailsOnceAndPrintAsBefore();
};

// The buyer column holds a key of the hash in the test below, not a name on record. The shop is in
// state 24 throughout, so a row is inter-state exactly when its place is 27.
void IssuedInvoiceTest::placeOfSupplyFollowsDeliveryThenBuyerThenShop_data()
{
    QTest::addColumn<QString>("buyer");
    QTest::addColumn<QString>("deliveryState");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("interState");

    QTest::newRow("registered within the state") << "local" << QString() << "24" << false;
    QTest::newRow("registered in another state") << "pune" << QString() << "27" << true;
    // Billed CGST+SGST until buyers had a state of their own.
    QTest::newRow("unregistered buyer in another state") << "unregistered" << QString() << "27" << true;
    // Neither the delivery nor the buyer names a state, so the place falls back to the shop's own
    // 24 and the bill stays within the state.
    QTest::newRow("buyer without a state") << "plain" << QString() << "24" << false;
    QTest::newRow("walk-in") << "walk-in" << QString() << "24" << false;
    // The delivery state comes before the buyer's: buyer 24, goods to 27, so the place is 27 and
    // the bill is inter-state. The next row turns this round.
    QTest::newRow("local buyer, goods sent to Pune") << "local"
                                                     << "27"
                                                     << "27" << true;
    QTest::newRow("Pune buyer, goods delivered in Gujarat") << "pune"
                                                            << "24"
                                                            << "24" << false;
    // 99 is passed over as if no delivery state were given, and the next in line, the buyer's 27,
    // decides.
    QTest::newRow("an unknown delivery state counts for nothing") << "pune"
                                                                  << "99"
                                                                  << "27" << true;
}

void IssuedInvoiceTest::placeOfSupplyFollowsDeliveryThenBuyerThenShop()
{
    QFETCH(QString, buyer);
    QFETCH(QString, deliveryState);
    QFETCH(QString, place);
    QFETCH(bool, interState);

    ScratchDatabase database;
    const Shop shop;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    // QHash::value() gives an empty optional for a key it lacks, the same as a walk-in, so a buyer
    // name added to the rows must be added here too.
    const QHash<QString, std::optional<qint64>> buyers{{QStringLiteral("local"), shop.local},
                                                       {QStringLiteral("pune"), shop.pune},
                                                       {QStringLiteral("unregistered"), shop.unregistered},
                                                       {QStringLiteral("plain"), shop.plain},
                                                       {QStringLiteral("walk-in"), std::nullopt}};
    SaleInput input = shop.sale(buyers.value(buyer));
    // The delivery address is given in every row, even where its state is empty, so the "Ship to"
    // line can be checked whatever decides the place.
    input.delivery = BillDelivery{QStringLiteral("Site 4, Hinjewadi"), deliveryState};
    const qint64 saleId = sales.createSale(input);
    // An id of 0 or less means the sale was refused; the errors the notifier gathered become the
    // failure message.
    QVERIFY2(saleId > 0, qPrintable(notifier.errors().join(QLatin1Char('\n'))));

    const std::optional<BillParties> issued = BillParties::issued(saleId);
    QVERIFY(issued);
    QVERIFY(issued->place.state);
    QCOMPARE(issued->place.state->code, place);
    QCOMPARE(issued->place.interState, interState);
    // ₹8,500 at 18 %: the tax heads follow the place of supply.
    const std::optional<Sale> sale = sales.getSaleById(saleId);
    // The sum is the same either way, 18 % IGST or 9 % CGST and 9 % SGST of 8500, so it cannot
    // tell the heads apart; the printed text checked next does.
    QCOMPARE(sale->tax, 1530.0);
    const QString text = printedInvoice(sales, saleId);
    // "IGST" is not part of "CGST" or "SGST", so a plain search is enough, and each head must be
    // present or absent to match the place.
    QVERIFY2(text.contains(QStringLiteral("IGST")) == interState, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("CGST")) == !interState, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Ship to: Site 4, Hinjewadi")), qPrintable(text));
}

// The customer moves and registers in another state, the product is renamed and recoded, the shop
// moves: the invoice reprints word for word as it was issued.
void IssuedInvoiceTest::reprintIsTheSameAfterTheRecordsChange()
{
    ScratchDatabase database;
    const Shop shop;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    const qint64 saleId = sales.createSale(shop.sale(shop.local));
    QVERIFY(saleId > 0);
    // The texts are kept in layout order, and the second pass goes through the same list in the
    // same order, because the two are compared by index.
    QStringList before;
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")})
        before.append(printedInvoice(sales, saleId, layout));
    // Shows that details about to change really are on the bill; otherwise equal texts before and
    // after would prove little.
    QVERIFY(before.first().contains(QStringLiteral("Plot 7, GIDC")));
    QVERIFY(before.first().contains(QStringLiteral("69072100")));

    executeNonQuery(QStringLiteral("UPDATE customers SET name = 'Mehta Infra', address = 'Baner, Pune', "
                                   "gstin = '27AAACM1234F1Z1', state_code = '27' WHERE id = ?"),
                    {shop.local});
    executeNonQuery(QStringLiteral("UPDATE products SET design_no = 'GVT-801 NEW', size = '800x800', "
                                   "hsn_code = '69079090' WHERE id = ?"),
                    {shop.product});
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Stonewick Stone', address = 'SG Highway', "
                                   "gstin = '27ABCDE1234F1Z3', state_code = '27' WHERE id = 1"));

    QStringList after;
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")})
        after.append(printedInvoice(sales, saleId, layout));
    for (int layout = 0; layout < before.size(); ++layout)
        QCOMPARE(after.at(layout), before.at(layout));
}

// Follows one bill through two edits. An edit takes the buyer's details from the record again,
// while a delivery the edit does not mention stays as it was taken down.
void IssuedInvoiceTest::editIssuesTheBillAgainKeepingWhatWasTakenDown()
{
    ScratchDatabase database;
    const Shop shop;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    // Shop gives each customer an address, so it is cleared here to make room for the one asked at
    // the counter.
    executeNonQuery(QStringLiteral("UPDATE customers SET address = NULL WHERE id = ?"), {shop.plain});
    SaleInput input = shop.sale(shop.plain);
    input.buyer.address = QStringLiteral("Survey 12, Sanand"); // the record had none; the counter asked
    input.delivery = BillDelivery{QStringLiteral("Site office, Baner"), QStringLiteral("27")};
    const qint64 saleId = sales.createSale(input);
    QVERIFY(saleId > 0);
    QCOMPARE(BillParties::issued(saleId)->buyer.address, QStringLiteral("Survey 12, Sanand"));

    // The customer's record gains an address; the edit changes only the notes.
    executeNonQuery(QStringLiteral("UPDATE customers SET address = 'Gota, Ahmedabad' WHERE id = ?"), {shop.plain});
    // The update sets neither buyer nor delivery. An unset delivery means "keep the old one",
    // which differs from the empty BillDelivery given further down.
    SaleUpdate update;
    update.saleId = saleId;
    update.customerId = shop.plain;
    update.items = input.items;
    update.gstRate = 18;
    update.notes = QStringLiteral("Deliver before noon");
    sales.updateSale(update);
    std::optional<BillParties> issued = BillParties::issued(saleId);
    // The record's new address wins over the one typed at the counter, which had only filled a
    // gap.
    QCOMPARE(issued->buyer.address, QStringLiteral("Gota, Ahmedabad"));
    QCOMPARE(issued->delivery.stateCode, QStringLiteral("27"));
    // The buyer has no state, so it is the kept delivery state 27 against the shop's 24 that makes
    // the bill inter-state.
    QVERIFY(issued->place.interState);

    // A new delivery given with the edit replaces the old one.
    update.delivery = BillDelivery{};
    sales.updateSale(update);
    issued = BillParties::issued(saleId);
    // An empty delivery clears the old one. With no delivery state and no buyer state the place is
    // the shop's 24 again, so the heads change while the tax stays 1530.
    QVERIFY(issued->delivery.address.isEmpty());
    QVERIFY(!issued->place.interState);
    QCOMPARE(sales.getSaleById(saleId)->tax, 1530.0);
}

// The buyer exists only on the bill, with no customer record behind it. State 27 against the
// shop's 24 makes it inter-state, hence the IGST looked for below.
void IssuedInvoiceTest::walkInBuyerTakenDownIsPrinted()
{
    ScratchDatabase database;
    const Shop shop;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    SaleInput input = shop.sale(std::nullopt);
    input.buyer = BillBuyer{QStringLiteral("Ketan Joshi"), QString(), QStringLiteral("12 Shanti Nagar, Nashik"),
                            QString(), QStringLiteral("27")};
    const qint64 saleId = sales.createSale(input);
    QVERIFY(saleId > 0);
    // What a bill of ₹50,000 and more to an unregistered buyer must carry, in every layout.
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        // simplified() turns line breaks into single spaces, so an address wrapped in a narrow
        // layout is still found whole.
        const QString text = printedInvoice(sales, saleId, layout).simplified();
        QVERIFY2(text.contains(QStringLiteral("Ketan Joshi")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("12 Shanti Nagar, Nashik")), qPrintable(text));
        // The input gave only the code 27; the state's name is worked out from it when the bill is
        // printed.
        QVERIFY2(text.contains(QStringLiteral("Maharashtra (27)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("IGST")), qPrintable(text));
    }
}

// A file of the shape before: its invoices hold none of their issued details. What they print
// before the upgrade (from the records) is what they print after it, and after the records change.
void IssuedInvoiceTest::olderInvoicesTakeTheirDetailsOnceAndPrintAsBefore()
{
    ScratchDatabase database;
    const Shop shop;
    RecordingNotifier notifier;
    SalesStore sales(notifier);
    // Bills of the old shape named a buyer's state only by its GSTIN.
    executeNonQuery(QStringLiteral("UPDATE customers SET gstin = ' 27aaacp1234f1z3 ' WHERE id = ?"), {shop.pune});
    QList<qint64> saleIds;
    // The order matters: index 1 is the Pune buyer, whose text is checked for IGST below.
    for (const std::optional<qint64> &buyer : {std::optional<qint64>(shop.local), std::optional<qint64>(shop.pune),
                                               std::optional<qint64>(shop.plain), std::optional<qint64>()})
        saleIds.append(sales.createSale(shop.sale(buyer)));
    forgetIssuedDetails();
    QStringList before;
    for (const qint64 saleId : saleIds) {
        // Makes sure the issued details are gone, so that the texts gathered here come from the
        // records.
        QVERIFY(!BillParties::issued(saleId));
        before.append(printedInvoice(sales, saleId));
    }
    // The spaces and small letters in the GSTIN must not hide its state, 27.
    QVERIFY(before.at(1).contains(QStringLiteral("IGST")));

    // Runs the upgrade on the stripped database. The checks after it want the current schema
    // version and no sale or line left without its details, the walk-in's sale included.
    initDatabase();
    QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")).toInt(), currentSchemaVersion);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE inter_state IS NULL")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE hsn_code IS NULL")).toInt(), 0);
    // The customer's own state code must read 27 in spite of the untidy GSTIN.
    QCOMPARE(scalar(QStringLiteral("SELECT state_code FROM customers WHERE id = ?"), {shop.pune}).toString(),
             QStringLiteral("27"));
    for (int index = 0; index < saleIds.size(); ++index)
        QCOMPARE(printedInvoice(sales, saleIds.at(index)), before.at(index));

    // With no WHERE clause these updates reach all customers and products, so a bill that still
    // read the records would no longer match its text from before the upgrade.
    executeNonQuery(QStringLiteral("UPDATE customers SET gstin = '', address = 'elsewhere'"));
    executeNonQuery(QStringLiteral("UPDATE products SET hsn_code = '1234'"));
    executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Renamed', state_code = '27'"));
    for (int index = 0; index < saleIds.size(); ++index)
        QCOMPARE(printedInvoice(sales, saleIds.at(index)), before.at(index));
}

// The moc file is included after this because a class with Q_OBJECT is defined in a .cpp, where
// its generated code needs the full definition.
STONEWICK_TEST_MAIN(IssuedInvoiceTest)
#include "tst_IssuedInvoice.moc"
