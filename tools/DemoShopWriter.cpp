// The demo shop: the benchmark's generator writes half a year of history, then today's business goes
// through the stores and line rules the counter uses, so it is exactly what the program writes.
#include "DemoShopWriter.h"

#include "app/Money.h"
#include "app/Notifier.h"
#include "app/SettingsStore.h"
#include "catalogue/GodownStockStore.h"
#include "customers/CustomerStore.h"
#include "customers/PaymentStore.h"
#include "data/Database.h"
#include "data/DatabaseBridge.h"
#include "data/DatabaseSchema.h"
#include "main/AppInfo.h"
#include "main/AppPaths.h"
#include "main/OperationError.h"
#include "main/TemporaryKeyValueStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/LinePricing.h"
#include "sales/SalesStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// Builds a sample shop in a folder's database and counts what came out. write() checks the folder,
// clears an old database when asked to, points the data layer at the directory and generates the
// history; writeToday() then adds today's stock, bills and payments, and contents() reads the
// totals back. The query helpers and the stores take no folder: they work on the database the data
// layer has open, so the directory must be configured before they run. Opening balances travel
// from writeToday() to contents() for the check of the books. Faults found here are raised as
// OperationError.
constexpr double gstPercent = 18;

// Most store failures are raised; the few that are only told to the user are collected here, and
// any of them ends the demo: a half-written shop would mislead whoever opens it.
class CollectingNotifier : public Notifier
{
public:
    // Keeps the message and returns, so the store call that reported the error carries on; the
    // failure surfaces only at raiseAny(). Other kinds of message are dropped.
    void notify(Kind kind, const QString &message) override
    {
        if (kind == Kind::Error)
            m_errors.append(message);
    }
    // Throws one exception holding all the messages so far. An error reported after this call
    // would go unseen, which is why writeToday() calls it last.
    void raiseAny() const
    {
        if (!m_errors.isEmpty())
            throw OperationError(m_errors.join(QStringLiteral("; ")));
    }

private:
    QStringList m_errors;
};

// Returns the first column of the last row, or 0 when the query gives no row. Callers that look up
// an id read that 0 as "not found".
qint64 count(const QString &sql, const QVariantList &params = {})
{
    qint64 result = 0;
    executeQueryEach(sql, params, [&result](const SqliteStatement &row) { result = row.integer(0); });
    return result;
}

QString text(const QString &sql, const QVariantList &params = {})
{
    QString result;
    executeQueryEach(sql, params, [&result](const SqliteStatement &row) { result = row.text(0); });
    return result;
}

// The product of a category that sold the most pieces in the history, counting from `rank` 0.
PricedProduct bestSeller(qint64 categoryId, int rank)
{
    std::optional<PricedProduct> found;
    // The inner join on the summed sales leaves out products never sold, while the left join keeps
    // those without a company. Ordering by id after the quantity settles ties, so the same history
    // gives the same product for a rank, and ranks 0 and 1 are different products.
    executeQueryEach(
        QStringLiteral("SELECT p.id, p.design_no, p.size, c.name, p.category_id, p.price, p.quantity_per_box "
                       "FROM products p LEFT JOIN companies c ON c.id = p.company_id "
                       "JOIN (SELECT product_id, SUM(quantity) AS sold FROM sale_items GROUP BY product_id) s "
                       "ON s.product_id = p.id WHERE p.category_id = ? ORDER BY s.sold DESC, p.id LIMIT 1 OFFSET ?"),
        {categoryId, rank}, [&found](const SqliteStatement &row) {
            // A box quantity missing from the database stays missing in the product instead of
            // turning into a number.
            found = PricedProduct{row.integer(0),
                                  row.text(1),
                                  row.text(2),
                                  row.text(3),
                                  row.integer(4),
                                  row.real(5),
                                  row.isNull(6) ? std::nullopt : std::optional<double>(row.real(6))};
        });
    if (!found)
        throw OperationError(QStringLiteral("The generated history sold nothing of category %1").arg(categoryId));
    return *found;
}

// A line as the line entry dialog builds it; a refusal there is a fault of this writer.
SaleItemInput lineItem(const PricedProduct &product, const LineEntry &entry, QList<SaleLine> &lines)
{
    const LineOutcome outcome = LinePricing::buildLine(product, entry);
    if (!outcome.accepted())
        throw OperationError(QStringLiteral("Demo line for %1 refused: %2").arg(product.designNo, outcome.refusal));
    // Each line is kept in two forms: invoice() works out the GST from the SaleLine list, while
    // the store is given the returned item. Both lists of a bill must hold the same goods, or its
    // tax would not fit its items.
    lines.append(*outcome.line);
    return LinePricing::itemInput(*outcome.line);
}

GodownAllocation from(qint64 godownId, double quantity)
{
    return GodownAllocation{godownId, QString(), 0, quantity};
}

// An invoice's figures as the sale form works them out: GST on the discounted subtotal.
SaleInput invoice(std::optional<qint64> customerId, const QList<SaleItemInput> &items, const QList<SaleLine> &lines,
                  double discount)
{
    // Leaves `paid` untouched. A caller that takes money sets it afterwards, because the amount
    // comes from invoiceTotal(), which needs the discount and tax filled in here.
    SaleInput input;
    input.customerId = customerId;
    input.items = items;
    input.discount = discount;
    input.tax = LinePricing::invoiceTotals(lines, discount, gstPercent, 0).gstAmount;
    return input;
}

// Adds up the items by the store's own line rule and takes the tax as already worked out. Items of
// 10000 with a discount of 200 and a tax of 1764 (18% of 9800) come to 11564.
double invoiceTotal(const SaleInput &input)
{
    double subtotal = 0;
    for (const SaleItemInput &item : input.items)
        subtotal += SalesStore::lineTotal(item);
    return subtotal - input.discount + input.tax;
}

// Finds an account just created by its phone number, so the demo customers need different numbers.
// The lookup also proves that the save worked, since a store may only notify of a failure.
qint64 customerWithPhone(const QString &phone)
{
    const qint64 id = count(QStringLiteral("SELECT id FROM customers WHERE phone = ? AND active = 1"), {phone});
    if (id == 0)
        throw OperationError(QStringLiteral("The demo customer with phone %1 was not saved").arg(phone));
    return id;
}

bool isUsersOwnDataDirectory(const QString &directory)
{
    // Without a known data directory there is nothing to compare with, and the folder is accepted.
    const std::optional<QString> own = AppPaths::applicationDataDirectory();
    if (!own)
        return false;
    const QFileInfo ownInfo(*own);
    const QFileInfo given(directory);
    // Comparing the cleaned paths works even when neither folder exists yet. The canonical
    // comparison below needs both to exist, because canonicalFilePath() is empty for a missing
    // path and two empty results would count as equal.
    if (QDir::cleanPath(ownInfo.absoluteFilePath()) == QDir::cleanPath(given.absoluteFilePath()))
        return true;
    // The same folder reached through a link.
    return ownInfo.exists() && given.exists() && ownInfo.canonicalFilePath() == given.canonicalFilePath();
}

} // namespace

QString DemoShopContents::summary() const
{
    QStringList lines;
    lines << QStringLiteral("Demo shop written to %1").arg(databaseFile);
    lines << QStringLiteral("  %1 companies, %2 products, %3 godowns: %4 stock rows, %5 stock movements")
                 .arg(companies)
                 .arg(products)
                 .arg(godowns)
                 .arg(stockRows)
                 .arg(stockMovements);
    lines << QStringLiteral("  %1 customers: %2 owing, %3 with advance credit, %4 settled")
                 .arg(customers)
                 .arg(customersOwing)
                 .arg(customersWithCredit)
                 .arg(customersSettled);
    // Each arg() call fills the lowest marker left, so the calls must keep the order of the text.
    // The call with two dates fills %2 and %3 together, which makes the walk-in count %4.
    lines << QStringLiteral(
                 "  %1 invoices from %2 to %3: %4 walk-in; %5 paid, %6 partly paid, %7 pending; %8 lines by sq.ft")
                 .arg(invoices)
                 .arg(firstInvoiceDate, lastInvoiceDate)
                 .arg(walkInInvoices)
                 .arg(paidInvoices)
                 .arg(partialInvoices)
                 .arg(pendingInvoices)
                 .arg(measuredLines);
    lines << QStringLiteral("  %1 payments; %2 payment reminders due").arg(payments).arg(dueReminders);
    lines << (books.addUp() ? QStringLiteral("  The books add up.")
                            : QStringLiteral("  THE BOOKS DO NOT ADD UP: ") + books.summary());
    return lines.join(QLatin1Char('\n'));
}

DemoShopWriter::DemoShopWriter(Clock &clock) : m_clock(clock) {}

// Uses the same connection name as contents(), so the file tested for, removed and reported is the
// same one.
QString DemoShopWriter::databaseFile(const QString &folder)
{
    return DatabaseBridge(folder).filePath(AppInfo::databaseConnection);
}

DemoShopContents DemoShopWriter::write(const QString &folder, bool replaceExisting)
{
    if (folder.trimmed().isEmpty())
        throw OperationError(QStringLiteral("No folder was given for the demo shop"));
    // Made absolute before the comparison with the user's own directory, so a relative path or one
    // with ".." in it cannot slip past as a different text.
    const QString directory = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (isUsersOwnDataDirectory(directory)) {
        throw OperationError(QStringLiteral("%1 is this user's own data directory; the demo shop goes only into a "
                                            "folder of its own")
                                 .arg(QDir::toNativeSeparators(directory)));
    }
    const QString file = databaseFile(directory);
    if (QFileInfo::exists(file)) {
        if (!replaceExisting) {
            throw OperationError(QStringLiteral("%1 already holds a database; it is replaced only when asked to")
                                     .arg(QDir::toNativeSeparators(directory)));
        }
        // Closed first: an open connection would keep writing to the removed file.
        configureDatabaseDirectory(directory);
        // SQLite keeps its write-ahead log, shared memory and rollback journal beside the database
        // under these suffixes. They go with it, because a leftover log or journal could be taken
        // as belonging to the new file of the same name.
        for (const QString &suffix :
             {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
            if (QFileInfo::exists(file + suffix) && !QFile::remove(file + suffix))
                throw OperationError(
                    QStringLiteral("Unable to remove %1").arg(QDir::toNativeSeparators(file + suffix)));
        }
    }
    // Comes after the refusals, so a refused folder is not created. A directory that already
    // exists counts as success.
    if (!QDir().mkpath(directory))
        throw OperationError(QStringLiteral("Unable to create %1").arg(QDir::toNativeSeparators(directory)));

    // The call in the branch above runs only when an old database was found; this one covers a new
    // folder too. It has to precede initDatabase() and the generator, which are given no path.
    configureDatabaseDirectory(directory);
    initDatabase();
    // The generator gets its time from the clock that writeToday() hands to the stores, so the
    // history and today's business agree on what day it is.
    ShopGenerator(ShopSize::demo(), m_clock.now().toUTC()).generate();
    QHash<qint64, double> openingBalances;
    writeToday(openingBalances);
    checkpointDatabase();
    return contents(openingBalances);
}

void DemoShopWriter::writeToday(QHash<qint64, double> &openingBalances)
{
    CollectingNotifier notifier;
    // SettingsStore needs a preference store; this one lives only as long as the call.
    TemporaryKeyValueStore preferences;
    SettingsStore settings(preferences);
    CustomerStore customers(notifier);
    GodownStockStore stock(notifier);
    CuttingTypeStore cuttingTypes(notifier);
    SalesStore sales(notifier, m_clock);
    PaymentStore payments(notifier, m_clock);

    settings.updateCompanySettings({
        {QStringLiteral("name"), QStringLiteral("Shree Ambika Tiles & Marble")},
        {QStringLiteral("address"),
         QStringLiteral("14, Sarkhej–Gandhinagar Highway, near Sola Bridge, Ahmedabad, Gujarat 380060")},
        {QStringLiteral("phone"), QStringLiteral("+91 98250 41276")},
        {QStringLiteral("email"), QStringLiteral("accounts@shreeambika.example")},
        {QStringLiteral("gstin"), QStringLiteral("24AAPFA4821K1ZD")},
        {QStringLiteral("upi_id"), QStringLiteral("shreeambika@okaxis")},
        {QStringLiteral("terms_conditions"),
         QStringLiteral("Goods once sold will not be taken back. Breakage after delivery is at the buyer's risk. "
                        "Subject to Ahmedabad jurisdiction.")},
    });
    for (const QString &cut : {QStringLiteral("Straight Cut"), QStringLiteral("Bevel Edge"), QStringLiteral("Bullnose"),
                               QStringLiteral("Mirror Polish")})
        cuttingTypes.addCuttingType(cut);

    // Accounts opened today, carried over from the paper ledger: one owing, one who paid in
    // advance, one with an old debt and nothing bought since, one trade customer with a GSTIN.
    const QList<NewCustomer> newCustomers{
        {QStringLiteral("રમેશભાઈ પટેલ"),
         QStringLiteral("9898012345"),
         {},
         QStringLiteral("12, શાંતિનગર સોસાયટી, નારણપુરા, અમદાવાદ"),
         {},
         18500},
        {QStringLiteral("सुरेश शर्मा"),
         QStringLiteral("9879023456"),
         {},
         QStringLiteral("बी-4, गोकुलधाम, मणिनगर, अहमदाबाद"),
         {},
         -7500},
        {QStringLiteral("अनिल गुप्ता"), QStringLiteral("9714045678"), {}, QStringLiteral("सेक्टर 21, गांधीनगर"), {}, 3200},
        {QStringLiteral("Kiran Desai Interiors"), QStringLiteral("9825034567"),
         QStringLiteral("kiran@desaiinteriors.example"),
         QStringLiteral("Office 7, Shivalik Plaza, Ambawadi, Ahmedabad"), QStringLiteral("24ABKPD5573R1Z3"), 0},
    };
    // A balance above zero is owed to the shop and one below zero is credit: 18500 is a debt,
    // -7500 an advance. Only unsettled balances go into openingBalances, so the trade customer,
    // who starts at 0, gets no entry.
    for (const NewCustomer &customer : newCustomers) {
        customers.createCustomer(customer);
        const qint64 id = customerWithPhone(customer.phone);
        if (!Money::isSettled(customer.balance))
            openingBalances.insert(id, customer.balance);
    }
    // The phone numbers serve as keys into the list above. One changed in a single place makes
    // customerWithPhone() throw.
    const qint64 ramesh = customerWithPhone(QStringLiteral("9898012345"));
    const qint64 suresh = customerWithPhone(QStringLiteral("9879023456"));
    const qint64 kiran = customerWithPhone(QStringLiteral("9825034567"));

    // Chosen from the history before today's bills join it: the account that never settles, and the
    // regular with the most invoices besides it.
    const qint64 slowPayer =
        count(QStringLiteral("SELECT customer_id FROM sales WHERE customer_id IS NOT NULL AND "
                             "payment_status != 'PAID' GROUP BY customer_id ORDER BY COUNT(*) DESC, "
                             "customer_id LIMIT 1"));
    // Counts invoices of every status, where the query above counts only those not fully paid.
    // Leaving out slowPayer keeps the bill on account and the cheque further down on two different
    // customers.
    const qint64 regular = count(QStringLiteral("SELECT customer_id FROM sales WHERE customer_id IS NOT NULL AND "
                                                "customer_id != ? GROUP BY customer_id ORDER BY COUNT(*) DESC, "
                                                "customer_id LIMIT 1"),
                                 {slowPayer});

    QList<qint64> godowns;
    executeQueryEach(QStringLiteral("SELECT id FROM godowns ORDER BY id"), {},
                     [&godowns](const SqliteStatement &row) { godowns.append(row.integer(0)); });
    // Guards the indexes 0 to 2 used on this list from here on. Sorting by id keeps each index on
    // the same godown throughout.
    if (godowns.size() < 3)
        throw OperationError(QStringLiteral("The demo shop needs three godowns"));
    const PricedProduct tile = bestSeller(1, 0);
    // Rank 1 makes this a different product from `tile`. If the history sold only one product of
    // the category, bestSeller() throws here.
    const PricedProduct otherTile = bestSeller(1, 1);
    const PricedProduct marble = bestSeller(2, 0);
    const PricedProduct granite = bestSeller(3, 0);
    const PricedProduct kota = bestSeller(4, 0);
    // When the product's size gives no dimensions, 24 by 24 stands in, so both Kota lines below
    // still have a length and a width.
    const SizeDimensions kotaPiece =
        LinePricing::defaultDimensions(kota.size, ProductClass::Kota).value_or(SizeDimensions{24, 24});

    // This morning's trucks.
    stock.stockIn({tile.id, godowns[0], 60, QStringLiteral("Truck from Morbi")});
    // Stock comes in before the bills so that they do not depend on what the history left. The
    // bills take 6, 14 and 30 of this tile from godowns[1], 50 of the 120 arriving, and 10 of the
    // 60 arriving in godowns[0].
    stock.stockIn({tile.id, godowns[1], 120, QStringLiteral("Truck from Morbi")});
    stock.stockIn({otherTile.id, godowns[2], 80, QStringLiteral("Truck from Morbi")});
    // The two Kota lines below take 40 and 60 from this godown, 100 of the 250.
    stock.stockIn({kota.id, godowns[0], 250, QStringLiteral("Kota stone from Ramganj Mandi")});

    // A walk-in buyer pays by UPI at the counter.
    {
        QList<SaleLine> lines;
        QList<SaleItemInput> items;
        LineEntry boxes;
        boxes.allocations = {from(godowns[1], 6)};
        items.append(lineItem(tile, boxes, lines));
        // Reusing the entry is fine because lineItem() has already built the first line from it;
        // only the allocations change.
        boxes.allocations = {from(godowns[2], 4)};
        items.append(lineItem(otherTile, boxes, lines));
        SaleInput input = invoice(std::nullopt, items, lines, 0);
        // Paid to the last paisa: a sale without a customer has no account that could carry a
        // balance.
        input.paid = invoiceTotal(input);
        input.paymentMethod = QStringLiteral("UPI");
        sales.createSale(input);
    }
    // A house: tiles from two godowns, marble slabs in three sizes, Kota for the terrace; two per cent
    // off in round hundreds, part paid in cash and a reminder for the rest today.
    {
        QList<SaleLine> lines;
        QList<SaleItemInput> items;
        LineEntry boxes;
        // One line may draw on several godowns: 10 and 14 make a single line of 24 boxes.
        boxes.allocations = {from(godowns[0], 10), from(godowns[1], 14)};
        items.append(lineItem(tile, boxes, lines));
        LineEntry slabs;
        slabs.sizes = {LinePricing::slabSize(96, 48, 2, true), LinePricing::slabSize(84, 36, 1, true)};
        // The third size stays in the entry's own length, width and quantity fields instead of
        // joining the `sizes` list, so the line covers both ways of entering a slab.
        slabs.length = 110;
        slabs.width = 62;
        slabs.qty = 3;
        slabs.roundFigure = false;
        slabs.rate = marble.price;
        slabs.wastagePercent = 5;
        slabs.polishingCharge = 1500;
        items.append(lineItem(marble, slabs, lines));
        LineEntry pieces;
        pieces.length = kotaPiece.length;
        pieces.width = kotaPiece.width;
        pieces.allocations = {from(godowns[0], 40)};
        pieces.rate = kota.price;
        items.append(lineItem(kota, pieces, lines));
        // The discount depends on the subtotal and invoice() needs the discount, so the lines are
        // added up first.
        double subtotal = 0;
        for (const SaleLine &line : std::as_const(lines))
            subtotal += line.total;
        // Rounds two per cent to the nearest hundred: a subtotal of 87300 gives 1746, which
        // becomes 1700. Below 2500 the discount comes to 0.
        SaleInput input = invoice(ramesh, items, lines, std::round(subtotal * 0.02 / 100.0) * 100.0);
        // Takes forty per cent of the total, rounded down to a whole thousand: 101008 gives
        // 40403.20, so 40000 is paid. Rounding down keeps the payment below the total, so the bill
        // stays open; a total under 2500 would give no payment at all.
        input.paid = std::floor(invoiceTotal(input) * 0.4 / 1000.0) * 1000.0;
        input.reference = QStringLiteral("Bungalow, Shilaj");
        const qint64 saleId = sales.createSale(input);
        // The reminder is set by the sale's id, so the sale must be saved first. The day comes
        // from the writer's clock, not the system's.
        sales.setReminder(saleId, m_clock.todayLocal().toString(Qt::ISODate));
    }
    // A trade customer's granite counter tops with a bullnose edge, paid in full by bank transfer.
    {
        QList<SaleLine> lines;
        LineEntry slabs;
        slabs.sizes = {LinePricing::slabSize(108, 30, 4, true), LinePricing::slabSize(72, 24, 2, true)};
        slabs.rate = granite.price;
        // One of the cutting types added at the start of this method.
        slabs.cuttingType = QStringLiteral("Bullnose");
        slabs.edgeCuttingCharge = 800;
        const QList<SaleItemInput> items{lineItem(granite, slabs, lines)};
        SaleInput input = invoice(kiran, items, lines, 0);
        input.paid = invoiceTotal(input);
        input.paymentMethod = QStringLiteral("BANK_TRANSFER");
        sales.createSale(input);
    }
    // A few boxes for the customer who paid in advance: the store takes them from the credit,
    // which still covers them.
    {
        QList<SaleLine> lines;
        LineEntry boxes;
        // Finds how many boxes fit into 3500 with GST, well under the 7500 of credit. At a price
        // of 650 a box costs 767 with tax, so 4 boxes are taken for 3068. The lower bound of 1
        // keeps the line from being empty when a single box costs more than 3500.
        boxes.allocations = {
            from(godowns[2], std::max(1.0, std::floor(3500 / (otherTile.price * (1 + gstPercent / 100)))))};
        const QList<SaleItemInput> items{lineItem(otherTile, boxes, lines)};
        sales.createSale(invoice(suresh, items, lines, 0));
    }
    // A regular takes goods on account, to pay within the week.
    {
        QList<SaleLine> lines;
        QList<SaleItemInput> items;
        LineEntry boxes;
        boxes.allocations = {from(godowns[1], 30)};
        items.append(lineItem(tile, boxes, lines));
        LineEntry pieces;
        pieces.length = kotaPiece.length;
        pieces.width = kotaPiece.width;
        pieces.allocations = {from(godowns[0], 60)};
        pieces.rate = kota.price;
        items.append(lineItem(kota, pieces, lines));
        const qint64 saleId = sales.createSale(invoice(regular, items, lines, 0));
        sales.setReminder(saleId, m_clock.todayLocal().addDays(7).toString(Qt::ISODate));
    }

    // The account that never settles pays its oldest bill and half the next by cheque.
    payments.loadPendingBills(slowPayer);
    // Both indexes below need two open bills; with fewer, no cheque is written.
    if (payments.pendingBills().size() >= 2) {
        // With 12000 open on the first bill and 8000 on the second, the cheque is for 16000. It is
        // handed over as one sum, without naming the bills.
        const double amount = payments.pendingBills().at(0).balance + payments.pendingBills().at(1).balance / 2;
        payments.collectPayment(slowPayer, amount, QStringLiteral("Cheque 004512"), QStringLiteral("CHEQUE"));
    }
    // A settled customer pays ahead for an order: it stays with the shop as credit.
    const qint64 payingAhead =
        count(QStringLiteral("SELECT id FROM customers c WHERE abs(balance) < ? AND id NOT IN (?, ?, ?) AND "
                             "EXISTS (SELECT 1 FROM sales s WHERE s.customer_id = c.id) ORDER BY id LIMIT 1"),
              {Money::settledTolerance, slowPayer, regular, kiran});
    // Finding nobody is no error here, so the step is skipped. The query leaves out `kiran`
    // because the bill paid in full today leaves that account settled, and it would otherwise
    // qualify.
    if (payingAhead != 0)
        payments.collectPayment(payingAhead, 5000, QStringLiteral("For the bathroom tiles on order"),
                                QStringLiteral("UPI"));

    // The oldest unpaid bills without a reminder get one that fell due a fortnight after the sale.
    QList<QPair<qint64, QString>> overdue;
    // Runs after the payments, so bills they have settled are not picked, and after the reminders
    // set above, which the NULL test leaves alone. The rows are gathered first and updated
    // afterwards, because setReminder() changes the column this query filters on.
    executeQueryEach(QStringLiteral("SELECT id, substr(sale_date, 1, 10) FROM sales WHERE payment_status != 'PAID' AND "
                                    "customer_id IS NOT NULL AND reminder_date IS NULL ORDER BY sale_date, id LIMIT 3"),
                     {}, [&overdue](const SqliteStatement &row) {
                         overdue.append({row.integer(0), row.text(1)});
                     });
    // Only the day part of the sale date was read, so a sale of 2026-03-01 gets the reminder date
    // 2026-03-16.
    for (const auto &[saleId, saleDay] : std::as_const(overdue))
        sales.setReminder(saleId, QDate::fromString(saleDay, Qt::ISODate).addDays(15).toString(Qt::ISODate));

    notifier.raiseAny();
}

DemoShopContents DemoShopWriter::contents(const QHash<qint64, double> &openingBalances) const
{
    DemoShopContents contents;
    contents.databaseFile = databaseBridge().filePath(AppInfo::databaseConnection);
    contents.companies = count(QStringLiteral("SELECT COUNT(*) FROM companies"));
    contents.godowns = count(QStringLiteral("SELECT COUNT(*) FROM godowns"));
    contents.products = count(QStringLiteral("SELECT COUNT(*) FROM products"));
    contents.stockRows = count(QStringLiteral("SELECT COUNT(*) FROM stock WHERE quantity > 0"));
    contents.stockMovements = count(QStringLiteral("SELECT COUNT(*) FROM stock_transactions"));
    contents.customers = count(QStringLiteral("SELECT COUNT(*) FROM customers"));
    const double tolerance = Money::settledTolerance;
    // The tolerance itself counts as owing and its negative as credit. What lies strictly between
    // is settled, the same band from which writeToday() picks the customer paying ahead. The
    // settled count is found by subtraction, so the three add up to `customers`.
    contents.customersOwing = count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE balance >= ?"), {tolerance});
    contents.customersWithCredit =
        count(QStringLiteral("SELECT COUNT(*) FROM customers WHERE balance <= ?"), {-tolerance});
    contents.customersSettled = contents.customers - contents.customersOwing - contents.customersWithCredit;
    contents.invoices = count(QStringLiteral("SELECT COUNT(*) FROM sales"));
    contents.walkInInvoices = count(QStringLiteral("SELECT COUNT(*) FROM sales WHERE customer_id IS NULL"));
    // A sale with any other status would count in `invoices` but in none of these three.
    const QString byStatus = QStringLiteral("SELECT COUNT(*) FROM sales WHERE payment_status = ?");
    contents.paidInvoices = count(byStatus, {QStringLiteral("PAID")});
    contents.partialInvoices = count(byStatus, {QStringLiteral("PARTIAL")});
    contents.pendingInvoices = count(byStatus, {QStringLiteral("PENDING")});
    contents.measuredLines = count(QStringLiteral("SELECT COUNT(*) FROM sale_items WHERE unit_type = 'SQFT'"));
    contents.payments = count(QStringLiteral("SELECT COUNT(*) FROM payments"));
    CollectingNotifier notifier;
    contents.dueReminders = SalesStore(notifier, m_clock).getDueReminders().size();
    // The dates are stored as text beginning with year, month and day, so the smallest text is the
    // earliest date and its first ten characters are the day.
    contents.firstInvoiceDate = text(QStringLiteral("SELECT substr(MIN(sale_date), 1, 10) FROM sales"));
    contents.lastInvoiceDate = text(QStringLiteral("SELECT substr(MAX(sale_date), 1, 10) FROM sales"));
    contents.openingBalances = openingBalances;
    // The opening amounts of 18500, -7500 and 3200 come from no invoice or payment, so the check
    // has to be told of them.
    contents.books = checkShopBooks(openingBalances);
    return contents;
}
