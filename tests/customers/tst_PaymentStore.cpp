// Collections: an amount spread over pending bills oldest first, then the opening balance, the rest
// kept as advance; a payment against one bill; and nothing half-booked when a write fails.
#include "TestEnvironment.h"
#include "support/CustomerAccounts.h"
#include "support/Errors.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "customers/PaymentStore.h"

namespace {

// Ten March 2025, 04:00 UTC. Tests that hand this clock to the store can expect the literal date
// 2025-03-10 on a payment booked without a date of its own.
const QDateTime morning(QDate(2025, 3, 10), QTime(4, 0), Qt::UTC);

} // namespace

// Each test builds a ScratchDatabase first, because the account, query and balance helpers take no
// connection and work on the database that is current. The store comes after the data, and results
// are checked mostly through SQL helpers rather than through the store's own lists.
class PaymentStoreTest : public QObject
{
    Q_OBJECT

public:
    explicit PaymentStoreTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test pairs a slot with its rows by name, so a test and its _data slot have to be renamed
    // together.
    void pendingBillsEndWithTheOpeningBalance_data();
    void pendingBillsEndWithTheOpeningBalance();
    void collectionSpreadsOldestFirst_data();
    void collectionSpreadsOldestFirst();
    void refusedCollectionsWriteNothing_data();
    void refusedCollectionsWriteNothing();
    void collectionFailingHalfWayBooksNothing();
    void paymentAgainstOneBill_data();
    void paymentAgainstOneBill();
    void historyListsNewestFirstWithInvoiceNumbers();
};

void PaymentStoreTest::pendingBillsEndWithTheOpeningBalance_data()
{
    // The expected texts are "invoice balance" for each listed entry, in list order.
    QTest::addColumn<double>("balance");
    QTest::addColumn<QList<double>>("bills");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("expectedOpening");

    // 1500 owed less bills of 500 + 700 leaves 300 that no bill explains; that rest becomes the
    // opening entry.
    QTest::newRow("balance above the bills")
        << 1500.0 << QList<double>{500, 700}
        << QStringList{QStringLiteral("1 500"), QStringLiteral("2 700"), QStringLiteral("Opening Balance 300")}
        << 300.0;
    // 1000 - 1200 is -200. The entry is left out and openingBalance() reads 0, not the negative
    // rest.
    QTest::newRow("balance below the bills has no negative opening entry")
        << 1000.0 << QList<double>{500, 700} << QStringList{QStringLiteral("1 500"), QStringLiteral("2 700")} << 0.0;
    QTest::newRow("opening balance alone")
        << 250.0 << QList<double>{} << QStringList{QStringLiteral("Opening Balance 250")} << 250.0;
    QTest::newRow("advance customer") << -400.0 << QList<double>{} << QStringList{} << 0.0;
}

void PaymentStoreTest::pendingBillsEndWithTheOpeningBalance()
{
    QFETCH(double, balance);
    QFETCH(QList<double>, bills);
    QFETCH(QStringList, expected);
    QFETCH(double, expectedOpening);
    ScratchDatabase database;
    // The customer's stored balance is set apart from the bills, which is what lets a row have
    // more or less owed than its bills add up to.
    const Account customer = account(balance, bills);
    // A paid bill and a bill with only dust left are not pending.
    executeNonQuery(
        QStringLiteral(
            "INSERT INTO sales (invoice_number, customer_id, sale_date, total, paid, balance, payment_status) "
            "VALUES ('90', ?, '2024-01-01', 100, 100, 0, 'PAID'), ('91', ?, '2024-01-02', 100, 100, 0.001, 'PARTIAL')"),
        {customer.customer, customer.customer});
    RecordingNotifier notifier;
    PaymentStore store(notifier);

    store.loadPendingBills(customer.customer);

    QStringList listed;
    // QString::number prints six significant digits, so a balance of 500.0 reads "500". The
    // leftover of 0.001 on bill 91 would show up here as an extra entry.
    for (const PendingBill &bill : store.pendingBills())
        listed.append(bill.invoiceNumber + QLatin1Char(' ') + QString::number(bill.balance));
    QCOMPARE(listed, expected);
    // QCOMPARE on doubles tolerates a relative error, which shrinks to nothing at zero: an
    // expected 0.0 is met by an exact zero and not by a tiny remainder.
    QCOMPARE(store.openingBalance(), expectedOpening);
    // The opening entry stands last and carries no sale id, so code that walks the list must not
    // take every entry for a sale.
    if (expectedOpening > 0) {
        QVERIFY(store.pendingBills().last().isOpeningBalance);
        QVERIFY(!store.pendingBills().last().saleId);
        QCOMPARE(store.pendingBills().last().saleDate, QStringLiteral(""));
    }
}

void PaymentStoreTest::collectionSpreadsOldestFirst_data()
{
    // Bills read "paid balance status date" and payments "bill amount method notes date", with "-"
    // for a missing value. Bill ids 1 and 2 rely on the fresh database of each row.
    QTest::addColumn<double>("balance");
    QTest::addColumn<QList<double>>("bills");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QStringList>("expectedBills");
    QTest::addColumn<QStringList>("expectedPayments");
    QTest::addColumn<double>("expectedBalance");
    QTest::addColumn<QString>("expectedToast");

    // 600 pays bill 1 in full (500) and puts the remaining 100 on bill 2, leaving 600 there. The
    // customer's balance falls from 1500 to 900, and the paid bill loses its date.
    QTest::newRow("part of the bills") << 1500.0 << QList<double>{500, 700} << 600.0 << QString()
                                       << QStringList{QStringLiteral("500 0 PAID -"),
                                                      QStringLiteral("100 600 PARTIAL 2025-03-20")}
                                       << QStringList{QStringLiteral("1 500 UPI - 2025-03-10"),
                                                      QStringLiteral("2 100 UPI - 2025-03-10")}
                                       << 900.0 << QStringLiteral("₹600.00 collected and applied to 2 item(s)");
    // 2000 less the bills' 1200 leaves 800; the opening balance takes 300 and 500 stays as
    // advance, so the balance ends at 1500 - 2000 = -500. The two payments without a bill say in
    // their notes what they were for.
    QTest::newRow("bills, opening balance and an advance")
        << 1500.0 << QList<double>{500, 700} << 2000.0 << QStringLiteral("Cheque 4411")
        << QStringList{QStringLiteral("500 0 PAID -"), QStringLiteral("700 0 PAID -")}
        << QStringList{QStringLiteral("1 500 UPI Cheque 4411 2025-03-10"),
                       QStringLiteral("2 700 UPI Cheque 4411 2025-03-10"),
                       QStringLiteral("- 300 UPI Opening Balance: Cheque 4411 2025-03-10"),
                       QStringLiteral("- 500 UPI Advance Payment: Cheque 4411 2025-03-10")}
        << -500.0 << QStringLiteral("₹2000.00 collected. ₹500.00 added as Advance.");
    // The opening balance counts as one item in the message although no bill is behind it.
    QTest::newRow("opening balance only") << 300.0 << QList<double>{} << 300.0 << QString() << QStringList{}
                                          << QStringList{QStringLiteral("- 300 UPI Opening Balance 2025-03-10")} << 0.0
                                          << QStringLiteral("₹300.00 collected and applied to 1 item(s)");
    QTest::newRow("nothing pending: all of it is an advance")
        << 0.0 << QList<double>{} << 500.0 << QString() << QStringList{}
        << QStringList{QStringLiteral("- 500 UPI Advance Payment 2025-03-10")} << -500.0
        << QStringLiteral("₹500.00 collected. ₹500.00 added as Advance.");
    // The typed 117.99 is 0.0018 more than the stored 117.9882. The payment is booked as the
    // stored amount, so neither a tiny advance nor a balance of -0.0018 is left, while the message
    // repeats the amount typed. The texts show 117.988 because of the six digits.
    QTest::newRow("the amount shown pays the bill without dust")
        << 117.9882 << QList<double>{117.9882} << 117.99 << QString() << QStringList{QStringLiteral("117.988 0 PAID -")}
        << QStringList{QStringLiteral("1 117.988 UPI - 2025-03-10")} << 0.0
        << QStringLiteral("₹117.99 collected and applied to 1 item(s)");
}

void PaymentStoreTest::collectionSpreadsOldestFirst()
{
    QFETCH(double, balance);
    QFETCH(QList<double>, bills);
    QFETCH(double, amount);
    QFETCH(QString, notes);
    QFETCH(QStringList, expectedBills);
    QFETCH(QStringList, expectedPayments);
    QFETCH(double, expectedBalance);
    QFETCH(QString, expectedToast);
    ScratchDatabase database;
    const Account customer = account(balance, bills);
    RecordingNotifier notifier;
    FixedClock clock(morning);
    PaymentStore store(notifier, clock);

    // No date is passed, so the payment date has to come from the fixed clock.
    QVERIFY(store.collectPayment(customer.customer, amount, notes, QStringLiteral("UPI")));

    QCOMPARE(billStates(customer.bills), expectedBills);
    QCOMPARE(paymentRows(), expectedPayments);
    QCOMPARE(balanceOf(customer.customer), expectedBalance);
    // Comparing the whole list also proves that no second message was sent.
    QCOMPARE(notifier.all(), QStringList{expectedToast});
    // The list the dialog shows was read again after the collection.
    double stillPending = 0;
    // loadPendingBills() is not called in this test, so a filled list can come from the collection
    // itself. In the first row it holds 600 of bill 2 and the opening 300, which is the balance of
    // 900.
    for (const PendingBill &bill : store.pendingBills())
        stillPending += bill.balance;
    // With an advance the balance is negative but nothing is pending, hence the floor at zero.
    QCOMPARE(stillPending, std::max(0.0, expectedBalance));
}

void PaymentStoreTest::refusedCollectionsWriteNothing_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("forOneBill");
    QTest::addColumn<QString>("expectedToast");

    QTest::newRow("nothing collected") << 0.0 << false << QStringLiteral("Payment amount must be greater than 0");
    QTest::newRow("a negative amount") << -50.0 << false << QStringLiteral("Payment amount must be greater than 0");
    // Every ordered comparison with NaN is false, so a check written as amount <= 0 would let it
    // through. The row goes by the one-bill path, where the bill is marked paid as well: the
    // amount is judged before the bill.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << true
                                  << QStringLiteral("Payment amount must be greater than 0");
    QTest::newRow("a bill already paid") << 100.0 << true << QStringLiteral("This bill is already fully paid");
}

void PaymentStoreTest::refusedCollectionsWriteNothing()
{
    QFETCH(double, amount);
    QFETCH(bool, forOneBill);
    QFETCH(QString, expectedToast);
    ScratchDatabase database;
    const Account customer = account(500, {500});
    // Just the status changes; the bill's own balance stays at 500. The refusal of a paid bill
    // therefore rests on the status and not on an empty balance.
    executeNonQuery(QStringLiteral("UPDATE sales SET payment_status = 'PAID' WHERE id = ?"), {customer.bills.first()});
    RecordingNotifier notifier;
    PaymentStore store(notifier);
    // Taken after the setup's own writes, so that any difference later comes from the collection.
    const auto before = ScratchDatabase::snapshot();

    // Starts as true so that the false checked below must come from the call. A refusal returns
    // false without throwing, unlike a failed write.
    bool booked = true;
    QVERIFY(errorOf([&] {
                booked = forOneBill ? store.collectPaymentForSale(customer.bills.first(), amount)
                                    : store.collectPayment(customer.customer, amount);
            }).isEmpty());
    QVERIFY(!booked);

    QCOMPARE(notifier.all(), QStringList{expectedToast});
    QCOMPARE(ScratchDatabase::snapshot(), before);
}

void PaymentStoreTest::collectionFailingHalfWayBooksNothing()
{
    ScratchDatabase database;
    const Account customer = account(1200, {500, 700});
    // 1000 would go as 500 to each bill. The trigger lets the first payment in and aborts the
    // second; ABORT undoes just the failing statement, so the first one disappears only if the
    // store rolls back the whole collection.
    executeNonQuery(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON payments WHEN NEW.sale_id = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                        .arg(customer.bills.last()));
    RecordingNotifier notifier;
    PaymentStore store(notifier);
    const auto before = ScratchDatabase::snapshot();

    // The failure reaches the caller as an exception in addition to the message, and the message
    // leaves out the database's own text.
    QVERIFY(!errorOf([&] { store.collectPayment(customer.customer, 1000); }).isEmpty());

    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Failed to collect payment")});
    QCOMPARE(ScratchDatabase::snapshot(), before);
}

void PaymentStoreTest::paymentAgainstOneBill_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expectedBill");
    QTest::addColumn<double>("expectedBalance");
    QTest::addColumn<QStringList>("expectedToasts");

    // The bill takes 400 of the 1000 and the other 600 is not booked, neither on the second bill
    // nor as advance: the balance goes from 1000 to 600.
    QTest::newRow("more than the bill") << 1000.0 << QStringLiteral("400 0 PAID -") << 600.0
                                        << QStringList{QStringLiteral("Bill paid in full! ₹400.00 collected."),
                                                       QStringLiteral("Excess ₹600.00 not applied.")};
    QTest::newRow("part of the bill") << 100.0 << QStringLiteral("100 300 PARTIAL 2025-03-20") << 900.0
                                      << QStringList{QStringLiteral("₹100.00 collected. Remaining: ₹300.00")};
}

void PaymentStoreTest::paymentAgainstOneBill()
{
    QFETCH(double, amount);
    QFETCH(QString, expectedBill);
    QFETCH(double, expectedBalance);
    QFETCH(QStringList, expectedToasts);
    ScratchDatabase database;
    const Account customer = account(1000, {400, 600});
    RecordingNotifier notifier;
    FixedClock clock(morning);
    PaymentStore store(notifier, clock);

    // The date given, 8 March, wins over the clock's 10 March.
    QVERIFY(store.collectPaymentForSale(customer.bills.first(), amount, QStringLiteral("By hand"),
                                        QStringLiteral("CASH"), QStringLiteral("2025-03-08")));

    QCOMPARE(billState(customer.bills.first()), expectedBill);
    // The other bill keeps its amounts, status and date; paying one bill must not spill over as a
    // general collection does.
    QCOMPARE(billState(customer.bills.last()), QStringLiteral("0 600 PENDING 2025-03-20"));
    // The row records what was applied, at most the bill's 400, and not what was handed over.
    QCOMPARE(
        paymentRows(),
        QStringList{
            QStringLiteral("%1 %2 CASH By hand 2025-03-08").arg(customer.bills.first()).arg(std::min(amount, 400.0))});
    QCOMPARE(balanceOf(customer.customer), expectedBalance);
    QCOMPARE(notifier.all(), expectedToasts);

    // Cleared so that the next comparison sees just the message about the unknown sale.
    notifier.clear();
    QVERIFY(!store.collectPaymentForSale(999, 100));
    QCOMPARE(notifier.all(), QStringList{QStringLiteral("Sale not found")});
}

void PaymentStoreTest::historyListsNewestFirstWithInvoiceNumbers()
{
    ScratchDatabase database;
    const Account customer = account(1000, {400, 600});
    RecordingNotifier notifier;
    FixedClock clock(morning);
    PaymentStore store(notifier, clock);
    // The first 100 goes to bill 1 and leaves 300 of its 400.
    store.collectPayment(customer.customer, 100, {}, QStringLiteral("CASH"), QStringLiteral("2025-03-01"));
    // 300 closes bill 1, 600 closes bill 2 and the last 100 becomes an advance: three rows with
    // the same date.
    store.collectPayment(customer.customer, 1000, {}, QStringLiteral("CASH"), QStringLiteral("2025-03-05"));

    store.loadPaymentHistory(customer.customer);

    QStringList listed;
    for (const Payment &payment : store.payments())
        listed.append(payment.paymentDate + QLatin1Char(' ')
                      + (payment.invoiceNumber.isNull() ? QStringLiteral("-") : payment.invoiceNumber)
                      + QLatin1Char(' ') + QString::number(payment.amount));
    // Within one date the row booked last comes first, so the advance stands above bill 2 and bill
    // 1. It has no invoice number, which the loop above prints as "-".
    QCOMPARE(listed, (QStringList{QStringLiteral("2025-03-05 - 100"), QStringLiteral("2025-03-05 2 600"),
                                  QStringLiteral("2025-03-05 1 300"), QStringLiteral("2025-03-01 1 100")}));
}

// The Q_OBJECT class is declared in a source file, so its moc output has to be included here,
// after the class.
STONEWICK_TEST_MAIN(PaymentStoreTest)
#include "tst_PaymentStore.moc"
