// Who owes: the list and the figures of the pending-debts screen, from stored balances, with dust
// left by arithmetic on unrounded amounts counted as paid.
#include "TestEnvironment.h"

#include "customers/PendingDebts.h"

// Works on plain lists of customers, so no database, clock or notifier is set up.
class PendingDebtsTest : public QObject
{
    Q_OBJECT

public:
    explicit PendingDebtsTest(TestEnvironment &) {}

private Q_SLOTS:
    void owing_data();
    void owing();
};

void PendingDebtsTest::owing_data()
{
    QTest::addColumn<QList<double>>("balances");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("average");
    // With nobody listed the average is 0 rather than the result of a division by zero.
    QTest::newRow("nobody owes") << QList<double>{0, -500} << QStringList{} << 0.0 << 0.0;
    // 1500 + 700 + 200 = 2400, and 2400 / 3 = 800: the advance of 50 lowers neither the total nor
    // the average.
    QTest::newRow("highest first, advances left out")
        << QList<double>{200, -50, 1500, 700} << QStringList{QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c0")}
        << 2400.0 << 800.0;
    // 0.004999 lies just under half a paisa and is dropped, while 0.01 stays.
    QTest::newRow("dust is paid, a paisa is owed")
        << QList<double>{0.004999, 0.01, 1e-12} << QStringList{QStringLiteral("c1")} << 0.01 << 0.01;
    // Equal balances need a stable order, or the list could shuffle between two readings.
    QTest::newRow("equal balances keep their order")
        << QList<double>{300, 300, 300} << QStringList{QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2")}
        << 900.0 << 300.0;
}

void PendingDebtsTest::owing()
{
    QFETCH(QList<double>, balances);
    QFETCH(QStringList, listed);
    QFETCH(double, total);
    QFETCH(double, average);
    QList<Customer> customers;
    for (qsizetype i = 0; i < balances.size(); ++i) {
        Customer customer;
        customer.id = i + 1;
        // The name holds the position in the input, so the expected lists show order and selection
        // at once.
        customer.name = QStringLiteral("c%1").arg(i);
        customer.balance = balances.at(i);
        customers.append(customer);
    }
    const QList<Customer> owing = PendingDebts::owing(customers);
    QStringList names;
    for (const Customer &customer : owing)
        names.append(customer.name);
    QCOMPARE(names, listed);
    // The summary is taken from the filtered list, not from all customers.
    const PendingDebts::Summary summary = PendingDebts::summary(owing);
    QCOMPARE(summary.customers, int(listed.size()));
    QCOMPARE(summary.total, total);
    QCOMPARE(summary.average, average);
}

STONEWICK_TEST_MAIN(PendingDebtsTest)
#include "tst_PendingDebts.moc"
