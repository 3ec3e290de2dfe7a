// Money collected after the sale, spread oldest bill first, or booked against one bill.
#include "customers/PaymentStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "app/Money.h"
#include "customers/CustomerBalance.h"
#include "data/ColumnReader.h"
#include "data/Database.h"
#include "data/TransactionGuard.h"

#include <cmath>

namespace {

// Joins a fixed label to the user's notes, giving "Advance Payment: by cheque", or the label alone
// when the notes are empty. In a row without a sale the label tells an advance from
// opening-balance money.
QString withPrefix(const QString &prefix, const QString &notes)
{
    return notes.isEmpty() ? prefix : prefix + QStringLiteral(": ") + notes;
}

// Writes one payment row. An empty optional is bound as NULL: the sale for opening-balance and
// advance money, the customer for a sale that has none. The row alone changes no balance, so
// callers must also update the sale and the customer in the same transaction.
void insertPayment(const std::optional<qint64> &saleId, const std::optional<qint64> &customerId, double amount,
                   const QString &method, const QString &notes, const QString &date)
{
    executeNonQuery(
        QStringLiteral("INSERT INTO payments (sale_id, customer_id, amount, payment_method, notes, payment_date) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {saleId ? QVariant(*saleId) : QVariant(), customerId ? QVariant(*customerId) : QVariant(), amount, method,
         textOrNull(notes), date});
}

// Books a share against a sale: PAID (and no reminder) when nothing is left, else PARTIAL.
void applyShare(qint64 saleId, double balance, double share)
{
    // The new balance comes from the value the caller read, while `paid` is added to in SQL, so
    // the caller must read the balance in the same transaction. A balance of 500 with a share of
    // 200 leaves 300 and PARTIAL; a share of 500 leaves nothing and PAID.
    const double left = Money::settled(balance - share);
    if (Money::isPositive(left)) {
        executeNonQuery(
            QStringLiteral("UPDATE sales SET paid = paid + ?, balance = ?, payment_status = ? WHERE id = ?"),
            {share, left, PaymentStatus::partial, saleId});
    } else {
        // The balance is written as a literal 0, so a remainder too small to count as money does
        // not stay on a paid bill.
        executeNonQuery(QStringLiteral("UPDATE sales SET paid = paid + ?, balance = 0, payment_status = ?, "
                                       "reminder_date = NULL WHERE id = ?"),
                        {share, PaymentStatus::paid, saleId});
    }
}

} // namespace

// The clock is kept by reference and must outlive the store.
PaymentStore::PaymentStore(Notifier &notifier, Clock &clock, QObject *parent) : Store(notifier, parent), m_clock(clock)
{}

// The code is what a payment is booked with, the label what the user reads. Only labels go through
// t(); UPI is shown the same in every language.
QList<PaymentMethodOption> PaymentStore::paymentMethods()
{
    return {
        {PaymentMethod::cash, t(QStringLiteral("cashMethod"), QStringLiteral("Cash"))},
        {PaymentMethod::upi, QStringLiteral("UPI")},
        {PaymentMethod::card, t(QStringLiteral("cardMethod"), QStringLiteral("Card"))},
        {PaymentMethod::cheque, t(QStringLiteral("chequeMethod"), QStringLiteral("Cheque"))},
        {PaymentMethod::bankTransfer, t(QStringLiteral("bankTransferMethod"), QStringLiteral("Bank Transfer"))},
    };
}

// Fills each bill from what the earlier ones left over, so the order of the list decides who is
// paid first. With bills of 100 and 250, an amount of 300 gives shares of 100 (covered) and 200
// (not covered) and no excess; an amount of 400 covers both and leaves an excess of 50. It writes
// nothing.
QList<BillShare> PaymentStore::distribute(const QList<PendingBill> &bills, double amount, double *excess)
{
    QList<BillShare> shares;
    double remaining = amount;
    for (int index = 0; index < bills.size() && Money::isPositive(remaining); ++index) {
        const double share = std::min(remaining, bills.at(index).balance);
        // A bill with a zero or negative balance gets no share; subtracting a negative share would
        // make the remaining amount grow.
        if (!(share > 0))
            continue;
        // The index points into the list passed in, so the caller must look the bill up in that
        // same list.
        shares.append({index, share, !Money::isPositive(bills.at(index).balance - share)});
        remaining -= share;
    }
    if (excess)
        *excess = Money::settled(remaining);
    return shares;
}

// Both collect methods ask this before opening a transaction, so a refused amount touches no row.
// The finite test is needed because infinity is above zero and would pass the second one.
bool PaymentStore::refusedAmount(double amount) const
{
    // Below half a paisa is no money: it would move the balance without a payment row to show for it.
    if (!std::isfinite(amount) || !Money::isPositive(amount)) {
        notifier().error(
            t(QStringLiteral("paymentAmountAboveZero"), QStringLiteral("Payment amount must be greater than 0")));
        return true;
    }
    return false;
}

// Called once per collection, so that the rows booked for one amount carry the same day.
QString PaymentStore::paymentDate(const QString &date) const
{
    return date.isEmpty() ? m_clock.todayUtc().toString(QStringLiteral("yyyy-MM-dd")) : date;
}

// Works out the opening balance as what the customer owes beyond the pending sales, and puts it
// last so that sales are paid first. It reads the database each time; `openingBalance` may be null
// when the caller needs only the list.
QList<PendingBill> PaymentStore::readPendingBills(qint64 customerId, double *openingBalance)
{
    QList<PendingBill> bills;
    double owed = 0;
    // The order by date makes distribute() pay the oldest bill first, with the id deciding between
    // sales of one date. Cancelled sales and balances under the tolerance are left out and so do
    // not count towards `owed`.
    executeQueryEach(
        QStringLiteral("SELECT id, invoice_number, sale_date, total, paid, balance, reminder_date FROM sales "
                       "WHERE customer_id = ? AND payment_status != ")
            + SalesVocabulary::sqlLiteral(PaymentStatus::paid)
            + QStringLiteral(" AND balance >= ? AND cancelled_at IS NULL ORDER BY sale_date, id"),
        {customerId, Money::settledTolerance}, [&bills, &owed](const SqliteStatement &row) {
            // The reader takes the columns one after the other, so these lines must stay in the
            // order of the SELECT.
            ColumnReader reader(row);
            PendingBill bill;
            bill.saleId = reader.integer();
            bill.invoiceNumber = reader.text();
            bill.saleDate = reader.text();
            bill.total = reader.real();
            bill.paid = reader.real();
            bill.balance = reader.real();
            bill.reminderDate = reader.text();
            owed += bill.balance;
            bills.append(bill);
        });
    // A customer balance of 1000 with pending sales of 300 and 450 gives an opening entry of 250.
    // When an advance has brought the balance below the sum of the sales, the difference is
    // negative and counts as 0.
    const double opening = Money::settled(std::max(0.0, CustomerBalance::of(customerId) - owed));
    if (opening > 0) {
        PendingBill entry;
        entry.invoiceNumber = QStringLiteral("Opening Balance");
        entry.saleDate = QStringLiteral("");
        entry.total = opening;
        entry.balance = opening;
        // This entry has no saleId, so code that walks the list must test the flag before it
        // dereferences the id.
        entry.isOpeningBalance = true;
        bills.append(entry);
    }
    if (openingBalance)
        *openingBalance = opening;
    return bills;
}

// Reads into locals and replaces the members only when the read succeeded, so a failed one leaves
// the earlier list and opening balance in place. Both are set before the signal, so a listener
// sees them matching.
void PaymentStore::loadPendingBills(qint64 customerId)
{
    LoadingScope loading(*this);
    QList<PendingBill> bills;
    double opening = 0;
    if (read(QString(), [&] { bills = readPendingBills(customerId, &opening); })) {
        m_pendingBills = bills;
        m_openingBalance = opening;
        Q_EMIT pendingBillsChanged();
    }
}

// Books one amount as several payment rows. With sales of 300 and 200, an opening balance of 100
// and an amount of 700, it writes rows of 300, 200 and 100 and an advance of 100. The user is told
// only after the write, which raises on failure.
bool PaymentStore::collectPayment(qint64 customerId, double amount, const QString &notes, const QString &method,
                                  const QString &date)
{
    const QString day = paymentDate(date);
    if (refusedAmount(amount))
        return false;
    int itemsPaid = 0;
    double advance = 0;
    write(t(QStringLiteral("paymentCollectFailed"), QStringLiteral("Failed to collect payment")), [&] {
        TransactionGuard transaction;
        ChangeHub::instance().record(DataKind::Payments | DataKind::Sales);
        // Read again inside the transaction instead of using m_pendingBills, which may be out of
        // date or belong to another customer.
        const QList<PendingBill> bills = readPendingBills(customerId, nullptr);
        // With nothing owed the whole amount is an advance, booked as any excess is.
        const QList<BillShare> shares = distribute(bills, amount, &advance);
        for (const BillShare &share : shares) {
            const PendingBill &bill = bills.at(share.billIndex);
            if (bill.isOpeningBalance) {
                insertPayment({}, customerId, share.share, method, withPrefix(QStringLiteral("Opening Balance"), notes),
                              day);
            } else {
                applyShare(*bill.saleId, bill.balance, share.share);
                insertPayment(bill.saleId, customerId, share.share, method, notes, day);
            }
        }
        // Counts the bills that got a share, a partly paid one and the opening balance included,
        // but not the advance.
        itemsPaid = int(shares.size());
        if (Money::isPositive(advance))
            insertPayment({}, customerId, advance, method, withPrefix(QStringLiteral("Advance Payment"), notes), day);
        // The whole amount comes off, advance included, so the balance can fall below zero: owing
        // 500 and paying 600 leaves -100. Taking off only the shares would lose the advance.
        CustomerBalance::add(customerId, -amount);
        transaction.commit();
    });
    if (Money::isPositive(advance)) {
        notifier().success(
            t(QStringLiteral("paymentCollectedWithAdvance"), QStringLiteral("₹%1 collected. ₹%2 added as Advance."))
                .arg(Money::plain(amount), Money::plain(advance)));
    } else {
        notifier().success(
            t(QStringLiteral("paymentCollectedApplied"), QStringLiteral("₹%1 collected and applied to %2 item(s)"))
                .arg(Money::plain(amount))
                .arg(itemsPaid));
    }
    loadPendingBills(customerId);
    return true;
}

// Pays one sale and never more than its balance; unlike collectPayment() it keeps no advance and
// does not reload m_pendingBills. The sale is read inside the transaction, and every refusal
// returns before anything is written.
bool PaymentStore::collectPaymentForSale(qint64 saleId, double amount, const QString &notes, const QString &method,
                                         const QString &date)
{
    const QString day = paymentDate(date);
    if (refusedAmount(amount))
        return false;
    // Carries the result out of the lambda. `done` is set only after the commit, so a refusal
    // inside the lambda, already reported there, makes the method return false.
    struct Booked
    {
        bool done = false;
        double share = 0;
        double left = 0;
    } booked;
    write(t(QStringLiteral("paymentCollectFailed"), QStringLiteral("Failed to collect payment")), [&] {
        TransactionGuard transaction;
        std::optional<qint64> customerId;
        QString status;
        double balance = 0;
        bool found = false;
        bool cancelled = false;
        executeQueryEach(
            QStringLiteral(
                "SELECT customer_id, payment_status, balance, cancelled_at IS NOT NULL FROM sales WHERE id = ?"),
            {saleId}, [&](const SqliteStatement &row) {
                found = true;
                // A sale may have no customer; the id then stays empty, the payment row holds NULL
                // and no customer balance is changed.
                if (!row.isNull(0))
                    customerId = row.integer(0);
                status = row.text(1);
                balance = row.real(2);
                cancelled = row.integer(3) != 0;
            });
        if (!found) {
            notifier().error(t(QStringLiteral("saleNotFound"), QStringLiteral("Sale not found")));
            return;
        }
        // Tested before the paid check, so that a cancelled sale with no balance is reported as
        // cancelled and not as paid.
        if (cancelled) {
            notifier().error(t(QStringLiteral("cancelledInvoiceNotPayable"),
                               QStringLiteral("This invoice is cancelled; nothing is due on it")));
            return;
        }
        if (status == PaymentStatus::paid || !Money::isPositive(balance)) {
            notifier().error(t(QStringLiteral("billFullyPaid"), QStringLiteral("This bill is already fully paid")));
            return;
        }
        // Recorded only after the checks, so a refused payment announces no change.
        ChangeHub::instance().record(DataKind::Payments | DataKind::Sales);
        booked.share = std::min(amount, balance);
        booked.left = Money::settled(balance - booked.share);
        applyShare(saleId, balance, booked.share);
        insertPayment(saleId, customerId, booked.share, method, notes, day);
        // Only the booked share comes off, to match the sale; the excess was not taken.
        if (customerId)
            CustomerBalance::add(*customerId, -booked.share);
        transaction.commit();
        booked.done = true;
    });
    if (!booked.done)
        return false;
    if (Money::isPositive(booked.left)) {
        notifier().success(
            t(QStringLiteral("paymentCollectedRemaining"), QStringLiteral("₹%1 collected. Remaining: ₹%2"))
                .arg(Money::plain(booked.share), Money::plain(booked.left)));
    } else {
        notifier().success(t(QStringLiteral("billPaidInFull"), QStringLiteral("Bill paid in full! ₹%1 collected."))
                               .arg(Money::plain(booked.share)));
    }
    // A second message beside the first: with a balance of 300 and an amount of 500, 300 is booked
    // and 200 is reported as not applied.
    if (Money::isPositive(amount - booked.share))
        notifier().success(t(QStringLiteral("paymentExcessNotApplied"), QStringLiteral("Excess ₹%1 not applied."))
                               .arg(Money::plain(amount - booked.share)));
    return true;
}

// The LEFT JOIN keeps payments without a sale, such as advances, with no invoice number. Payments
// of one day are ordered by id, newest first. A failed read keeps the earlier list.
void PaymentStore::loadPaymentHistory(qint64 customerId)
{
    QList<Payment> payments;
    const bool loaded = read(QString(), [customerId, &payments] {
        executeQueryEach(
            QStringLiteral("SELECT p.id, p.sale_id, p.customer_id, p.amount, p.payment_date, p.payment_method, "
                           "p.notes, p.created_at, s.invoice_number FROM payments p "
                           "LEFT JOIN sales s ON s.id = p.sale_id WHERE p.customer_id = ? "
                           "ORDER BY p.payment_date DESC, p.id DESC"),
            {customerId}, [&payments](const SqliteStatement &row) {
                ColumnReader reader(row);
                Payment payment;
                payment.id = reader.integer();
                payment.saleId = reader.optionalInteger();
                payment.customerId = reader.optionalInteger();
                payment.amount = reader.real();
                payment.paymentDate = reader.text();
                payment.paymentMethod = reader.text();
                payment.notes = reader.text();
                payment.createdAt = reader.text();
                payment.invoiceNumber = reader.text();
                payments.append(payment);
            });
    });
    if (loaded) {
        m_payments = payments;
        Q_EMIT paymentsChanged();
    }
}
