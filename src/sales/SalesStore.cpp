// Invoices: numbering, lines, stock deductions, counter payments, customer balances, edits,
// deletion and reminders.
#include "sales/SalesStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/Money.h"
#include "app/NumberText.h"
#include "catalogue/HsnCodes.h"
#include "catalogue/StockLedger.h"
#include "customers/CustomerBalance.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "data/TransactionGuard.h"
#include "sales/BillParties.h"
#include "sales/InvoiceSeries.h"
#include "sales/LinePricing.h"
#include "sales/SaleBill.h"
#include "sales/SaleReturns.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Tests for zero, not for sign: negative measures have already been turned away by badFigure
// before a line is written. A 0 is stored as NULL, and sameLines treats none and 0 alike, so a
// line still matches itself after this change.
QVariant positiveOrNull(const std::optional<double> &value)
{
    return value && *value != 0 ? QVariant(*value) : QVariant();
}

QString statusFor(double balance, double paid)
{
    // The balance is tested first, so a bill with a total of 0 counts as paid although no money
    // came in. For a total of 1000, paying 0 gives pending, 400 gives partial and 1000 gives paid.
    if (!Money::isPositive(balance))
        return PaymentStatus::paid;
    return Money::isPositive(paid) ? PaymentStatus::partial : PaymentStatus::pending;
}

// Empty text, never NULL: a line's kept description is told from one that was never kept.
QString keptText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QVariant optionalId(const std::optional<qint64> &id)
{
    return id ? QVariant(*id) : QVariant();
}

bool isAmount(double value)
{
    // The finite test turns away infinity as well as NaN; a comparison with 0 alone would let
    // infinity through.
    return std::isfinite(value) && value >= 0;
}

bool isAmount(const std::optional<double> &value)
{
    // A measure that was not given is sound, since counted lines have no length, width or area.
    return !value || isAmount(*value);
}

// The first figure of a sale that no screen would send, in words for the user; empty when all are
// sound. Every number must be finite, every quantity above 0, and money and measures not below 0.
// The tax alone may fall below 0, when a discount larger than the subtotal makes the taxable value
// negative.
QString badFigure(const QList<SaleItemInput> &items, double discount, double tax, double paid,
                  bool withLineDiscountAndTax)
{
    // Summed along the way because the tax check at the end needs to know whether the discount
    // exceeds the subtotal.
    double subtotal = 0;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const SaleItemInput &item = items.at(index);
        const auto line = [index](const QString &what) {
            return t(QStringLiteral("saleLineProblem"), QStringLiteral("Line %1: %2")).arg(index + 1).arg(what);
        };
        if (!std::isfinite(item.quantity) || !(item.quantity > 0))
            return line(
                t(QStringLiteral("lineQuantityAboveZero"), QStringLiteral("quantity must be a number above 0")));
        // Each pair holds a field's name and whether its value is sound. The loop below stops at
        // the first unsound one, so this order decides which field the message names when several
        // are wrong.
        const QList<QPair<QString, bool>> amounts{
            {t(QStringLiteral("lineFieldRate"), QStringLiteral("rate")), isAmount(item.unitPrice)},
            {t(QStringLiteral("lineFieldDiscount"), QStringLiteral("discount")), isAmount(item.discount)},
            {t(QStringLiteral("lineFieldTax"), QStringLiteral("tax")), isAmount(item.tax)},
            {t(QStringLiteral("lineFieldLength"), QStringLiteral("length")), isAmount(item.length)},
            {t(QStringLiteral("lineFieldWidth"), QStringLiteral("width")), isAmount(item.width)},
            {t(QStringLiteral("lineFieldArea"), QStringLiteral("area")), isAmount(item.area)},
            {t(QStringLiteral("lineFieldWastage"), QStringLiteral("wastage")), isAmount(item.wastagePercent)},
            {t(QStringLiteral("lineFieldPolishing"), QStringLiteral("polishing charge")),
             isAmount(item.polishingCharge)},
            {t(QStringLiteral("lineFieldEdgeCutting"), QStringLiteral("edge cutting charge")),
             isAmount(item.edgeCuttingCharge)},
        };
        for (const auto &[name, sound] : amounts) {
            if (!sound)
                return line(t(QStringLiteral("lineFieldNotNegative"), QStringLiteral("%1 must be a number, 0 or more"))
                                .arg(name));
        }
        // A line without slab sizes is checked like one with an empty list.
        for (const SlabSize &size : item.slabSizes.value_or(QList<SlabSize>{})) {
            if (!isAmount(size.length) || !isAmount(size.width) || !isAmount(size.qty) || !isAmount(size.area))
                return line(t(QStringLiteral("lineSlabSizesNotNegative"),
                              QStringLiteral("slab sizes must be numbers, 0 or more")));
        }
        for (const AllocationInput &allocation : item.godownAllocations.value_or(QList<AllocationInput>{})) {
            if (!isAmount(allocation.quantity))
                return line(t(QStringLiteral("lineGodownQuantitiesNotNegative"),
                              QStringLiteral("godown quantities must be numbers, 0 or more")));
        }
        // Uses the same line total that is stored later, with the same choice about line discount
        // and tax, so the check and the bill agree on the subtotal.
        subtotal += SalesStore::lineTotal(item, withLineDiscountAndTax);
    }
    if (!isAmount(discount))
        return t(QStringLiteral("discountNotNegative"), QStringLiteral("Discount must be a number, 0 or more"));
    // A subtotal of 1000 with a discount of 1200 leaves a taxable value of -200, and a tax of -36
    // at 18% is then accepted. With a discount of 1000 or less the same -36 is refused.
    if (!std::isfinite(tax) || (tax < 0 && !(discount > subtotal)))
        return t(QStringLiteral("taxNotNegative"), QStringLiteral("Tax must be a number, 0 or more"));
    if (!isAmount(paid))
        return t(QStringLiteral("amountPaidNotNegative"), QStringLiteral("Amount paid must be a number, 0 or more"));
    return {};
}

// The bill's figures, each to the paisa. A caller that gives no rate passes the tax it worked out;
// the rate is read back from it, and the tax worked out again by HSN code like every other bill's.
// The tax goes by the HSN code each line is issued with and by the place of supply.
BillFigures billOf(const QList<SaleItemInput> &items, bool withLineDiscountAndTax, const QStringList &hsnCodes,
                   bool interState, double discount, double tax, std::optional<double> gstRate, bool roundToRupee)
{
    QList<double> amounts;
    double subtotal = 0;
    for (const SaleItemInput &item : items) {
        amounts.append(SalesStore::lineTotal(item, withLineDiscountAndTax));
        subtotal += amounts.last();
    }
    // A given rate is used as it is. Otherwise the rate comes from the tax: a subtotal of 1000, a
    // discount of 100 and a tax of 162 give 162 / 900, which is 18%. At a rate of 0 neither the
    // HSN codes nor the other state matter, so both are left out below.
    const double rate = gstRate ? *gstRate : LinePricing::recoveredGstRate(subtotal, discount, tax);
    return BillFigures::of(amounts, rate > 0 ? hsnCodes : QStringList(), discount, rate, rate > 0 && interState,
                           roundToRupee);
}

// Gives one product id per line, repeats included, so that the codes line up with the lines by
// index. Unlike SaleBill::hsnCodes it does not catch a failed read: the error reaches the
// surrounding write, and no bill is stored with its codes missing.
QStringList productHsnCodes(const QList<SaleItemInput> &items)
{
    QList<qint64> productIds;
    for (const SaleItemInput &item : items)
        productIds.append(item.productId);
    return HsnCodes::inOrder(productIds);
}

QVariant roundOffColumn(const BillFigures &figures)
{
    // NULL says the bill was not rounded to the rupee, while 0 says it was rounded and the
    // rounding added nothing.
    return figures.roundedToRupee ? QVariant(figures.roundOff) : QVariant();
}

} // namespace

SalesStore::SalesStore(Notifier &notifier, Clock &clock, QObject *parent) : Store(notifier, parent), m_clock(clock) {}

// The one rule for a line's amount, shared by the checks, the bill's figures and the stored row.
// The flag is true for a new sale and false for an edit, where insertLines also stores the line's
// discount and tax as 0, so that the stored total matches its columns.
double SalesStore::lineTotal(const SaleItemInput &item, bool withLineDiscountAndTax)
{
    // A line with an area above 0 is priced by area: quantity, line discount and line tax play no
    // part. An area of 20.5 at 100 with 10% wastage and charges of 150 comes to 2050 + 205 + 150 =
    // 2405.
    if (item.area && *item.area > 0)
        return LinePricing::measuredLineTotal(*item.area, item.unitPrice, item.wastagePercent, item.polishingCharge,
                                              item.edgeCuttingCharge);
    // Ten boxes at 450 with a discount of 200, a tax of 50 and a polishing charge of 100 come to
    // 4450 on a new sale and to 4600 on an edit. Rounding to the paisa waits until all parts are
    // added.
    double amount = item.quantity * item.unitPrice;
    if (withLineDiscountAndTax)
        amount = amount - item.discount + item.tax;
    return BillFigures::toPaisa(amount + item.polishingCharge + item.edgeCuttingCharge);
}

void SalesStore::reload()
{
    // The signal follows the model's reload, so that listeners find the new rows; when the reload
    // throws, it is not sent.
    m_model.reload();
    Q_EMIT salesChanged();
}

void SalesStore::loadSales()
{
    LoadingScope loading(*this);
    read(t(QStringLiteral("salesLoadFailed"), QStringLiteral("Failed to load sales")), [this] { reload(); });
}

// Reads the customer's whole history without paging, cancelled invoices included, in the same
// order as the paged list.
QList<Sale> SalesStore::getSalesByCustomer(qint64 customerId)
{
    QList<Sale> sales;
    read(QString(), [customerId, &sales] {
        executeQueryEach(
            SalesList::selectSql() + QStringLiteral("WHERE s.customer_id = ? ORDER BY s.sale_date DESC, s.id DESC"),
            {customerId}, [&sales](const SqliteStatement &row) { sales.append(SalesList::readSale(row)); });
    });
    return sales;
}

// Gives none when no row has the id. The writing methods call it inside their transaction, so that
// their checks and their changes rest on the same state of the invoice.
std::optional<Sale> SalesStore::getSaleById(qint64 id)
{
    std::optional<Sale> found;
    read(QString(), [id, &found] {
        executeQueryEach(SalesList::selectSql() + QStringLiteral("WHERE s.id = ?"), {id},
                         [&found](const SqliteStatement &row) { found = SalesList::readSale(row); });
    });
    return found;
}

// Runs inside the caller's transaction and after the sale's row exists, since the lines carry its
// id. Each line is written first and its stock taken next, because the deductions are booked
// against the new line's id. An edit must have restored the old stock and deleted the old lines
// before calling this.
void SalesStore::insertLines(qint64 saleId, const QList<SaleItemInput> &items, bool updating) const
{
    for (const SaleItemInput &item : items) {
        // The line keeps the product's description and HSN code as it was billed.
        std::optional<qint64> categoryId;
        // When the product is not found the row callback does not run, and these texts stay null;
        // keptText then stores them as empty.
        QString designNo;
        QString size;
        QString company;
        QString hsnCode;
        executeQueryEach(QStringLiteral("SELECT p.category_id, p.design_no, p.size, c.name, p.hsn_code, k.hsn_code "
                                        "FROM products p LEFT JOIN companies c ON c.id = p.company_id "
                                        "LEFT JOIN product_categories k ON k.id = p.category_id WHERE p.id = ?"),
                         {item.productId}, [&](const SqliteStatement &row) {
                             // The reader moves one column forward with each call, so the reads
                             // must follow the order of the SELECT.
                             ColumnReader reader(row);
                             categoryId = reader.optionalInteger();
                             // A stored 0 counts as no category, so that productClass sees one
                             // form of "none".
                             if (categoryId == 0)
                                 categoryId.reset();
                             designNo = reader.text();
                             size = reader.text();
                             company = reader.text();
                             // The product's own code is read in a statement of its own because
                             // C++ does not fix the order in which arguments are evaluated. Two
                             // reads inside the call could swap the product's code with the
                             // category's.
                             const QString own = reader.text();
                             hsnCode = HsnCodes::effective(own, reader.text());
                         });
        const qint64 saleItemId =
            executeNonQuery(
                QStringLiteral(
                    "INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, discount, tax, total, "
                    "unit_type, length, width, area, wastage_percent, polishing_charge, edge_cutting_charge, "
                    "cutting_type, slab_sizes, item_name, item_size, item_company, hsn_code) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {saleId,
                 item.productId,
                 item.quantity,
                 item.unitPrice,
                 updating ? 0.0 : item.discount,
                 updating ? 0.0 : item.tax,
                 lineTotal(item, !updating),
                 item.unitType.isEmpty() ? QStringLiteral("BOX") : item.unitType,
                 positiveOrNull(item.length),
                 positiveOrNull(item.width),
                 positiveOrNull(item.area),
                 item.wastagePercent,
                 item.polishingCharge,
                 item.edgeCuttingCharge,
                 textOrNull(item.cuttingType),
                 item.slabSizes ? QVariant(LinePricing::slabSizesToJson(*item.slabSizes)) : QVariant(),
                 keptText(designNo),
                 keptText(size),
                 keptText(company),
                 keptText(hsnCode)})
                .lastInsertId;
        // Shares below 0 add nothing to the sum; badFigure has refused them already. A line
        // without allocations has a sum of 0.
        QList<GodownShare> shares;
        double shared = 0;
        for (const AllocationInput &allocation : item.godownAllocations.value_or(QList<AllocationInput>{})) {
            shares.append({allocation.godownId, allocation.quantity});
            shared += std::max(0.0, allocation.quantity);
        }
        // Marble and granite leave the godowns by the slabs the line names; the pieces billed may be
        // cut from them, so the line's own count says nothing about slabs.
        const double leaving =
            LinePricing::deductsUnallocatedStock(LinePricing::productClass(categoryId)) ? item.quantity : shared;
        try {
            // For a class that also deducts what was not allocated, a line of 10 with shares of 6
            // passes 10. A marble or granite line with the same figures passes 6.
            StockLedger::deductForSaleLine(saleId, saleItemId, item.productId, designNo, leaving, shares);
        } catch (const StockShortage &shortage) {
            // Named after the product, so the user knows which line to change; the whole sale is undone.
            refuse(shortage.message());
        }
    }
}

// Checks the figures, then issues the number, stores the bill and its lines, and settles the
// customer's balance and payment rows in one transaction. A failure at any step leaves none of it
// behind, the invoice number included.
qint64 SalesStore::createSale(const SaleInput &input)
{
    // The number and the applied credit are declared outside the write because the success message
    // needs them once it has finished.
    QString invoiceNumber;
    double applied = 0;
    const QString failure = t(QStringLiteral("saleCreateFailed"), QStringLiteral("Failed to create sale"));
    const qint64 saleId = write(failure, [&] {
        // Checked before the transaction opens, so a bad figure does not use up an invoice number.
        if (const QString bad = badFigure(input.items, input.discount, input.tax, input.paid, true); !bad.isEmpty())
            refuse(failure + QStringLiteral(". ") + bad);
        TransactionGuard transaction;
        ChangeHub::instance().record(DataKind::Sales);
        // Walk-in and customer invoices alike: one series, advanced inside this transaction.
        invoiceNumber = InvoiceSeries::issueNext();

        const BillParties parties = BillParties::current(input.customerId, input.buyer, input.delivery);
        // The stored figures are worked out here from the lines; the tax the caller passed serves
        // only to recover the rate when none was given.
        const BillFigures figures = billOf(input.items, true, productHsnCodes(input.items), parties.place.interState,
                                           input.discount, input.tax, input.gstRate, input.roundToRupee);
        const double total = figures.total;

        // "Paid from advance" is the customer's own credit, not money received: the credit is
        // applied once, automatically, and only money received counts as paid at the counter.
        const QString method = input.paymentMethod.isEmpty() ? PaymentMethod::cash : input.paymentMethod;
        // With the advance method the amount the screen sent as paid is ignored, since the credit
        // below covers it; counting both would pay the bill twice.
        const double received = method == PaymentMethod::advance ? 0.0 : input.paid;
        // A balance below 0 is the customer's credit: -500 gives 500. It has to be read before
        // this sale changes the balance. A walk-in has none.
        const double credit = input.customerId ? std::max(0.0, -CustomerBalance::of(*input.customerId)) : 0.0;
        // The credit covers no more than what is still open: for a total of 1000 with 300
        // received, a credit of 500 is used whole and one of 900 only up to 700. When more than
        // the total is received this falls below 0: 1200 for a bill of 1000 gives -200, so the
        // sale stores 1000 as paid and the extra 200 goes to the customer's balance below.
        applied = std::min(credit, total - received);
        const double paidStored = received + applied;
        const double balance = Money::settled(BillFigures::toPaisa(total - paidStored));

        // created_at is written in UTC in the very format madeToday parses; changing it here alone
        // would make new invoices impossible to delete. The sale date falls back to the present
        // moment when the caller gives none.
        const qint64 id =
            executeNonQuery(
                QStringLiteral("INSERT INTO sales (invoice_number, customer_id, sale_date, subtotal, discount, "
                               "tax, total, paid, balance, payment_status, reference, notes, created_at, gst_rate, "
                               "round_off) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {invoiceNumber, optionalId(input.customerId),
                 input.saleDate.isEmpty() ? m_clock.now().toUTC().toString(Qt::ISODateWithMs) : input.saleDate,
                 figures.subtotal, figures.discount, figures.tax, total, paidStored, balance,
                 statusFor(balance, paidStored), textOrNull(input.reference), textOrNull(input.notes),
                 m_clock.now().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), figures.gstRate,
                 roundOffColumn(figures)})
                .lastInsertId;
        // The buyer and delivery details are kept against the sale's id, so this has to wait for
        // the insert.
        parties.keep(id);
        insertLines(id, input.items, false);

        if (input.customerId) {
            // The applied credit is left out on purpose, because it already sits in the balance as
            // a negative amount. From -500, a bill of 1000 with 300 received adds 700 and leaves
            // 200, which is also the balance stored on the sale. Subtracting the credit here would
            // count it twice.
            const double change = total - received;
            if (!Money::isSettled(change))
                CustomerBalance::add(*input.customerId, change);
            if (Money::isPositive(applied) || Money::isPositive(received))
                ChangeHub::instance().record(DataKind::Payments);
            if (Money::isPositive(applied)) {
                // The credit gets a payment row of its own under the advance method. paidFrom
                // later tells credit from money received by that method, and releaseMoney relies
                // on it to give the credit back.
                executeNonQuery(
                    QStringLiteral("INSERT INTO payments (sale_id, customer_id, amount, payment_method, notes) "
                                   "VALUES (?, ?, ?, ?, 'Auto-applied from advance credit')"),
                    {id, *input.customerId, applied, PaymentMethod::advance});
            }
            // Money received has a separate row, so one sale can have two. Both rows are written
            // for a sale with a customer only; a walk-in's payment is held in the sale's own paid
            // column.
            if (Money::isPositive(received)) {
                executeNonQuery(QStringLiteral("INSERT INTO payments (sale_id, customer_id, amount, payment_method) "
                                               "VALUES (?, ?, ?, ?)"),
                                {id, *input.customerId, received, method});
            }
        }
        transaction.commit();
        return id;
    });
    // Reported after the write has committed, so a failed sale does not announce a number.
    notifier().success(Money::isPositive(applied)
                           ? t(QStringLiteral("saleCreatedWithCredit"),
                               QStringLiteral("Sale created: %1. ₹%2 paid from advance credit."))
                                 .arg(invoiceNumber, Money::plain(applied))
                           : t(QStringLiteral("saleCreated"), QStringLiteral("Sale created: %1")).arg(invoiceNumber));
    loadSales();
    return saleId;
}

// Reads the lines first and then attaches the godown deductions by line id. The name, size and
// company kept on the line win over the product's present ones; COALESCE falls back only on NULL,
// so a kept empty text stays empty.
QList<SaleItemDetail> SalesStore::getSaleItems(qint64 saleId)
{
    QList<SaleItemDetail> items;
    read(QString(), [saleId, &items] {
        executeQueryEach(
            QStringLiteral(
                "SELECT si.id, si.product_id, COALESCE(si.item_name, p.design_no), si.quantity, si.unit_price, "
                "si.total, COALESCE(si.item_size, p.size), COALESCE(si.item_company, c.name), si.unit_type, "
                "si.length, si.width, si.area, si.wastage_percent, si.polishing_charge, si.edge_cutting_charge, "
                "si.cutting_type, si.slab_sizes, si.hsn_code FROM sale_items si "
                "LEFT JOIN products p ON p.id = si.product_id LEFT JOIN companies c ON c.id = p.company_id "
                "WHERE si.sale_id = ? ORDER BY si.id"),
            {saleId}, [&items](const SqliteStatement &row) {
                // Reads by position in the order of the SELECT, as readSale does.
                ColumnReader reader(row);
                SaleItemDetail item;
                item.saleItemId = reader.integer();
                item.productId = reader.integer();
                item.productName = reader.text();
                item.quantity = reader.real();
                item.unitPrice = reader.real();
                item.total = reader.real();
                item.size = reader.text();
                item.companyName = reader.text();
                item.unitType = reader.text();
                // Keeps NULL apart from 0, which a plain real read would not show.
                const auto optionalReal = [&reader]() -> std::optional<double> {
                    const QVariant value = reader.value();
                    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
                };
                item.length = optionalReal();
                item.width = optionalReal();
                item.area = optionalReal();
                item.wastagePercent = reader.real();
                item.polishingCharge = reader.real();
                item.edgeCuttingCharge = reader.real();
                item.cuttingType = reader.text();
                // A null column means the line had no size list and leaves the field unset, while
                // "[]" reads back as an empty list.
                const QString slabSizes = reader.text();
                if (!slabSizes.isNull())
                    item.slabSizes = LinePricing::slabSizesFromJson(slabSizes);
                // Left unset when the line never kept a code; updateSale then falls back to the
                // product's code of today. A kept empty code counts as kept.
                const QString hsnCode = reader.text();
                if (!hsnCode.isNull())
                    item.hsnCode = hsnCode;
                items.append(item);
            });
        executeQueryEach(
            QStringLiteral("SELECT d.sale_item_id, d.godown_id, g.name, d.quantity FROM sale_item_stock_deductions d "
                           "JOIN sale_items si ON si.id = d.sale_item_id JOIN godowns g ON g.id = d.godown_id "
                           "WHERE si.sale_id = ? ORDER BY d.id"),
            {saleId}, [&items](const SqliteStatement &row) {
                for (SaleItemDetail &item : items) {
                    if (item.saleItemId != row.integer(0))
                        continue;
                    // The list is created with the first deduction, so a line that took no stock
                    // has none rather than an empty list.
                    if (!item.stockDeductions)
                        item.stockDeductions.emplace();
                    item.stockDeductions->append({row.integer(1), row.text(2), row.real(3)});
                    break;
                }
            });
    });
    return items;
}

// Compares by position, so the same lines in another order count as changed. Totals, line discount
// and tax, and godown shares are not compared.
bool SalesStore::sameLines(const QList<SaleItemDetail> &stored, const QList<SaleItemInput> &items)
{
    if (stored.size() != items.size())
        return false;
    const auto same = [](const std::optional<double> &a, const std::optional<double> &b) {
        // None and 0 are equal here because zero measures are stored as NULL. The small tolerance
        // absorbs the noise of floating-point arithmetic.
        const double left = a.value_or(0);
        const double right = b.value_or(0);
        return std::abs(left - right) < 1e-9;
    };
    for (qsizetype index = 0; index < items.size(); ++index) {
        const SaleItemDetail &was = stored.at(index);
        const SaleItemInput &now = items.at(index);
        // An empty unit is compared as "BOX", the value insertLines stores for it; otherwise an
        // untouched line would look changed.
        const QString unit = now.unitType.isEmpty() ? QStringLiteral("BOX") : now.unitType;
        // Sizes are compared as the JSON they are stored as, so a missing list (empty text)
        // differs from an empty one ("[]").
        const QString sizesWere = was.slabSizes ? LinePricing::slabSizesToJson(*was.slabSizes) : QString();
        const QString sizesNow = now.slabSizes ? LinePricing::slabSizesToJson(*now.slabSizes) : QString();
        if (was.productId != now.productId || !same(was.quantity, now.quantity) || !same(was.unitPrice, now.unitPrice)
            || was.unitType != unit || !same(was.length, now.length) || !same(was.width, now.width)
            || !same(was.area, now.area) || !same(was.wastagePercent, now.wastagePercent)
            || !same(was.polishingCharge, now.polishingCharge) || !same(was.edgeCuttingCharge, now.edgeCuttingCharge)
            || was.cuttingType != now.cuttingType || sizesWere != sizesNow)
            return false;
    }
    return true;
}

// Issues the invoice again under its old number. Without returns the old stock goes back, the old
// lines are deleted and the new ones take their stock; with returns the lines and their stock
// stay, and only the bill's other details change.
void SalesStore::updateSale(const SaleUpdate &update)
{
    const QString failure = t(QStringLiteral("invoiceUpdateFailed"), QStringLiteral("Failed to update invoice"));
    write(failure, [&] {
        if (const QString bad = badFigure(update.items, update.discount, update.tax, update.paid, false);
            !bad.isEmpty())
            refuse(failure + QStringLiteral(". ") + bad);
        TransactionGuard transaction;
        ChangeHub::instance().record(DataKind::Sales);
        // The state before the edit is read ahead of the UPDATE, because the customer's balance is
        // corrected by the difference from the old balance.
        const std::optional<Sale> before = getSaleById(update.saleId);
        if (!before)
            throw OperationError(QStringLiteral("Sale not found"));
        if (before->isCancelled())
            refuse(t(QStringLiteral("cancelledInvoiceUnchangeable"),
                     QStringLiteral("A cancelled invoice cannot be changed")));

        // Returns point at the invoice's lines: an invoice with returns keeps its lines, and the stock
        // they took, exactly as they are.
        const QStringList returns = SaleReturns::numbersFor(update.saleId);
        const bool keepLines = !returns.isEmpty();
        const QList<SaleItemDetail> kept = keepLines ? getSaleItems(update.saleId) : QList<SaleItemDetail>();
        // Refused before any stock moves. Past this point the kept lines and the given ones match
        // in number and order, and the HSN codes below are paired by index on that ground.
        if (keepLines && !sameLines(kept, update.items))
            refuse(SaleReturns::linesLockedMessage(returns));
        // The old stock has to go back before the old lines are deleted, since the deductions are
        // tied to them, and before insertLines takes stock again. Otherwise a line of 10 left
        // unchanged could fail for want of the very 10 it already holds.
        if (!keepLines)
            StockLedger::restoreSaleDeductions(update.saleId, QStringLiteral("SALE_EDIT"),
                                               QStringLiteral("Stock restored before invoice edit"));

        // An edit issues the bill again with the records as they stand; what was taken down at the
        // counter, and the delivery, stay unless the edit gives them anew.
        const std::optional<BillParties> issued = BillParties::issued(update.saleId);
        // Buyer details given with the edit win, even when they are empty. The issued ones are
        // carried over only while the customer is the same, so that one customer's details do not
        // end up on another's bill.
        BillBuyer takenDown = update.buyer.value_or(BillBuyer{});
        if (!update.buyer && issued && before->customerId == update.customerId)
            takenDown = issued->buyer;
        const BillParties parties = BillParties::current(
            update.customerId, takenDown, update.delivery.value_or(issued ? issued->delivery : BillDelivery{}));
        QStringList hsnCodes;
        // Lines that stay keep the code they were billed with, so a later change to the product
        // does not alter their tax. Today's code fills in only where the line never kept one.
        if (keepLines) {
            const QStringList today = productHsnCodes(update.items);
            for (qsizetype index = 0; index < kept.size(); ++index)
                hsnCodes.append(kept.at(index).hsnCode.value_or(today.value(index)));
        } else {
            hsnCodes = productHsnCodes(update.items);
        }
        const BillFigures figures = billOf(update.items, false, hsnCodes, parties.place.interState, update.discount,
                                           update.tax, update.gstRate, update.roundToRupee);
        const double total = figures.total;
        // The paid figure is the whole amount paid on the invoice, not an addition to it. With
        // 1200 paid on a total of 1000 the balance is -200 and the status is paid.
        const double balance = Money::settled(BillFigures::toPaisa(total - update.paid));

        // An edit without a sale date keeps the stored one through COALESCE. The invoice number
        // and created_at are not touched.
        executeNonQuery(
            QStringLiteral("UPDATE sales SET customer_id = ?, subtotal = ?, discount = ?, tax = ?, total = ?, "
                           "paid = ?, balance = ?, payment_status = ?, reference = ?, notes = ?, "
                           "sale_date = COALESCE(?, sale_date), gst_rate = ?, round_off = ? WHERE id = ?"),
            {optionalId(update.customerId), figures.subtotal, figures.discount, figures.tax, total, update.paid,
             balance, statusFor(balance, update.paid), textOrNull(update.reference), textOrNull(update.notes),
             textOrNull(update.saleDate), figures.gstRate, roundOffColumn(figures), update.saleId});
        parties.keep(update.saleId);
        if (!keepLines) {
            executeNonQuery(QStringLiteral("DELETE FROM sale_items WHERE sale_id = ?"), {update.saleId});
            insertLines(update.saleId, update.items, true);
        }

        const double oldBalance = before->balance;
        // For the same customer the difference is enough: a balance going from 300 to 500 adds
        // 200. A walk-in has no balance to correct.
        if (before->customerId == update.customerId) {
            if (update.customerId && !Money::isSettled(balance - oldBalance))
                CustomerBalance::add(*update.customerId, balance - oldBalance);
        } else {
            // When the customer changes, the old one is relieved of what the bill still asked and
            // the new one takes on the new balance: 300 leaves the first and 500 goes to the
            // second. A balance of 0 or less moves nothing.
            if (before->customerId && Money::isPositive(oldBalance))
                CustomerBalance::add(*before->customerId, -oldBalance);
            if (update.customerId && Money::isPositive(balance))
                CustomerBalance::add(*update.customerId, balance);
        }
        transaction.commit();
    });
    notifier().success(t(QStringLiteral("invoiceUpdated"), QStringLiteral("Invoice updated successfully")));
    loadSales();
}

// Goes by when the invoice was entered, not by its sale date, which the user may set to another
// day.
bool SalesStore::madeToday(const Sale &sale) const
{
    QDateTime made = QDateTime::fromString(sale.createdAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A creation time that cannot be read counts as not today, so the invoice can be cancelled but
    // not deleted.
    if (!made.isValid())
        return false;
    // The text holds UTC but parses as local time. Setting the zone relabels it without moving the
    // clock, and only then does the conversion give the shop's day: 20:00 UTC is 01:30 of the next
    // day at UTC+5:30.
    made.setTimeZone(QTimeZone::utc());
    return made.toLocalTime().date() == m_clock.todayLocal();
}

// Gives the reason why an invoice may not be deleted, or an empty text when it may. The first
// reason that applies is the one told, so a cancelled invoice is not advised to be cancelled.
QString SalesStore::deleteRefusal(const Sale &sale, const QSet<QString> &latest) const
{
    if (sale.isCancelled()) {
        return t(QStringLiteral("cancelledInvoiceStays"),
                 QStringLiteral("A cancelled invoice stays on record and cannot be deleted"));
    }
    if (!madeToday(sale)) {
        return t(QStringLiteral("deleteOnlyToday"),
                 QStringLiteral("Only an invoice made today by mistake can be deleted. Cancel this invoice instead."));
    }
    // The latest numbers come as a set, and the invoice passes when its number is any one of them.
    if (!latest.contains(sale.invoiceNumber)) {
        return t(QStringLiteral("deleteOnlyLatest"),
                 QStringLiteral("Only the latest invoice can be deleted, so that no number is missing. Cancel this "
                                "invoice instead."));
    }
    return {};
}

// Has to run while the sale's payment rows still exist, because the credit used is read from them.
// After they are deleted it would find 0 and the customer would lose that credit.
void SalesStore::releaseMoney(const Sale &sale)
{
    // What the bill still asked for leaves the customer's balance, and the advance credit it used
    // goes back to them: that is the customer's own money, which the shop still holds. Money
    // received for it stays the shop's.
    const double credit = paidFrom(sale.id).fromCredit;
    // A bill of 1000 with 500 from credit and 300 received has a balance of 200, so 700 leaves the
    // customer's balance. That takes it from 200 back to -500, where it stood before the sale. A
    // balance below 0 counts as 0.
    const double change = (Money::isPositive(sale.balance) ? sale.balance : 0.0) + credit;
    if (sale.customerId && Money::isPositive(change))
        CustomerBalance::add(*sale.customerId, -change);
}

// Removes the invoice for good and gives its number back. The caller chooses whether the stock
// returns, while the customer's money is released either way.
void SalesStore::deleteSale(qint64 saleId, bool restoreStock)
{
    write(t(QStringLiteral("invoiceDeleteFailed"), QStringLiteral("Failed to delete invoice")), [&] {
        TransactionGuard transaction;
        // The invoice's payments go with it.
        ChangeHub::instance().record(DataKind::Sales | DataKind::Payments);
        const std::optional<Sale> sale = getSaleById(saleId);
        if (!sale)
            throw OperationError(QStringLiteral("Sale not found"));
        // Tested inside the transaction against the latest numbers as they stand now, so an
        // invoice issued since the screen was drawn blocks the deletion.
        if (const QString refusal = deleteRefusal(*sale, InvoiceSeries::latestNumbers()); !refusal.isEmpty())
            refuse(refusal);
        // The stock and the money are both worked out from rows tied to the sale, so these steps
        // come before the sale is deleted.
        if (restoreStock) {
            StockLedger::restoreSaleDeductions(saleId, QStringLiteral("INVOICE_DELETE"),
                                               QStringLiteral("Stock restored due to invoice deletion"));
        }
        releaseMoney(*sale);
        executeNonQuery(QStringLiteral("DELETE FROM sales WHERE id = ?"), {saleId});
        // Takes the number back from its series, so that the numbering has no gap where the
        // deleted invoice was.
        if (const std::optional<QString> series = InvoiceSeries::seriesWhoseLatestIs(sale->invoiceNumber))
            InvoiceSeries::withdrawLatest(*series);
        transaction.commit();
    });
    notifier().success(restoreStock ? t(QStringLiteral("invoiceDeletedStockRestored"),
                                        QStringLiteral("Invoice deleted and stock restored"))
                                    : t(QStringLiteral("invoiceDeleted"), QStringLiteral("Invoice deleted")));
    loadSales();
}

// Keeps the invoice and its lines on record but undoes their effect on stock, customer balance,
// payments and reminders. Unlike deletion it always restores the stock, and it leaves the number
// in use.
void SalesStore::cancelInvoice(qint64 saleId, const QString &reason)
{
    QString invoiceNumber;
    write(t(QStringLiteral("failedToCancelInvoice"), QStringLiteral("Failed to cancel invoice")), [&] {
        // Trimmed first, so a reason made of spaces counts as none; the trimmed text is what gets
        // stored.
        const QString why = reason.trimmed();
        if (why.isEmpty())
            refuse(t(QStringLiteral("cancelReasonRequired"),
                     QStringLiteral("Give the reason for cancelling the invoice")));
        TransactionGuard transaction;
        ChangeHub::instance().record(DataKind::Sales | DataKind::Payments | DataKind::Reminders);
        const std::optional<Sale> sale = getSaleById(saleId);
        if (!sale)
            throw OperationError(QStringLiteral("Sale not found"));
        // Without this test a second cancellation would run the stock and balance corrections
        // again.
        if (sale->isCancelled())
            refuse(t(QStringLiteral("invoiceAlreadyCancelled"), QStringLiteral("This invoice is already cancelled")));
        invoiceNumber = sale->invoiceNumber;
        StockLedger::restoreSaleDeductions(saleId, QStringLiteral("INVOICE_CANCEL"),
                                           QStringLiteral("Stock restored due to invoice cancellation"));
        // Comes before the payments are deleted, since releaseMoney reads the used credit from
        // them.
        releaseMoney(*sale);
        // As deletion does: the payment rows leave the records; the invoice keeps what was paid on it.
        executeNonQuery(QStringLiteral("DELETE FROM payments WHERE sale_id = ?"), {saleId});
        // The reminder is cleared with the cancellation, and setReminders passes over cancelled
        // invoices, so none can come back. The total, paid, balance and status columns keep their
        // last values, so queries must look at cancelled_at to leave such an invoice out.
        executeNonQuery(
            QStringLiteral("UPDATE sales SET cancelled_at = ?, cancel_reason = ?, reminder_date = NULL WHERE id = ?"),
            {m_clock.todayLocal().toString(Qt::ISODate), why, saleId});
        transaction.commit();
    });
    notifier().success(
        t(QStringLiteral("invoiceCancelled"), QStringLiteral("Invoice %1 cancelled")).arg(invoiceNumber));
    loadSales();
}

QString SalesStore::invoicePrefix()
{
    QString prefix;
    read(QString(), [&prefix] { prefix = InvoiceSeries::prefix(); });
    return prefix;
}

// A prefix with a problem is refused with the series' own message before the transaction opens.
// The sales list is not loaded again, because no stored invoice changes here.
void SalesStore::setInvoicePrefix(const QString &prefix)
{
    write(t(QStringLiteral("failedToSaveInvoicePrefix"), QStringLiteral("Failed to save the invoice prefix")), [&] {
        if (const QString problem = InvoiceSeries::prefixProblem(prefix); !problem.isEmpty())
            refuse(problem);
        TransactionGuard transaction;
        ChangeHub::instance().record(DataKind::Settings);
        InvoiceSeries::setPrefix(prefix);
        transaction.commit();
    });
    notifier().success(t(QStringLiteral("invoicePrefixSaved"), QStringLiteral("Invoice prefix saved")));
}

// Splits the payments of a sale by method: an advance row of 500 and a cash row of 300 give 500
// from credit and 300 received. It queries without the read wrapper, so a failure reaches the
// caller and stops a cancellation or deletion instead of passing for a credit of 0.
SalePaidFrom SalesStore::paidFrom(qint64 saleId)
{
    SalePaidFrom paid;
    // SQLite's TOTAL gives 0.0 when there are no rows, where SUM would give NULL. A row without a
    // method falls to the ELSE and counts as received. The advance method is bound twice, once for
    // each CASE.
    executeQueryEach(QStringLiteral("SELECT TOTAL(CASE WHEN payment_method = ? THEN amount END), "
                                    "TOTAL(CASE WHEN payment_method = ? THEN 0 ELSE amount END) "
                                    "FROM payments WHERE sale_id = ?"),
                     {PaymentMethod::advance, PaymentMethod::advance, saleId}, [&paid](const SqliteStatement &row) {
                         paid.fromCredit = row.real(0);
                         paid.received = row.real(1);
                     });
    return paid;
}

void SalesStore::setReminder(qint64 saleId, const QString &date)
{
    setReminders({saleId}, date);
}

// Sets one date on several invoices, or clears it when the date is empty. They share a
// transaction, so either the whole selection changes or none of it.
void SalesStore::setReminders(const QList<qint64> &saleIds, const QString &date)
{
    // An empty selection returns early, so no success message appears for nothing.
    if (saleIds.isEmpty())
        return;
    write(t(QStringLiteral("reminderSetFailed"), QStringLiteral("Failed to set reminder")), [&] {
        TransactionGuard transaction;
        // Cancelled invoices in the selection are passed over by the condition, without an error.
        for (const qint64 saleId : saleIds)
            executeNonQuery(QStringLiteral("UPDATE sales SET reminder_date = ? WHERE id = ? AND cancelled_at IS NULL"),
                            {textOrNull(date), saleId});
        ChangeHub::instance().record(DataKind::Sales | DataKind::Reminders);
        transaction.commit();
    });
    notifier().success(date.isEmpty()
                           ? t(QStringLiteral("paymentReminderCleared"), QStringLiteral("Payment reminder cleared"))
                           : t(QStringLiteral("paymentReminderSet"), QStringLiteral("Payment reminder set")));
    loadSales();
}

// Lists reminders due today and those from earlier days, oldest first, for invoices that are
// neither paid nor cancelled.
QList<DueReminder> SalesStore::getDueReminders()
{
    QList<DueReminder> due;
    // The dates are compared as text in SQL, which follows the calendar only because the year
    // comes first and the parts have a fixed width. The day is the shop's local one.
    const QString today = m_clock.todayLocal().toString(QStringLiteral("yyyy-MM-dd"));
    read(QString(), [&due, &today] {
        executeQueryEach(
            SalesList::selectSql()
                + QStringLiteral("WHERE s.reminder_date IS NOT NULL AND s.reminder_date <= ? AND s.payment_status != ")
                + SalesVocabulary::sqlLiteral(PaymentStatus::paid)
                + QStringLiteral(" AND s.cancelled_at IS NULL ORDER BY s.reminder_date, s.id"),
            {today}, [&due](const SqliteStatement &row) {
                DueReminder reminder;
                reminder.sale = SalesList::readSale(row);
                // The walk-in name stands in both for a sale without a customer and for one whose
                // customer row gives no name.
                reminder.customerName = reminder.sale.customerId && !reminder.sale.customerName.isNull()
                                            ? reminder.sale.customerName
                                            : SalesVocabulary::walkInCustomer;
                due.append(reminder);
            });
    });
    return due;
}
