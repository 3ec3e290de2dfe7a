// The base of the data screens: a view reads its data when shown, again when data it shows changes
// while it is on screen (once per turn of the event loop, however many writes), and not at all for
// other kinds of data or while hidden.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ui/DataView.h"
#include "catalogue/GodownStockStore.h"
#include "customers/CustomerStore.h"

#include <QStackedWidget>

namespace {

// A view of the stock that counts its reads and shows the total it read.
class StockTotalView : public DataView
{
public:
    explicit StockTotalView(QWidget *parent = nullptr) : DataView(DataKind::Stock, parent) {}

    int reads = 0;
    double total = 0;

protected:
    void refresh() override
    {
        ++reads;
        total = executeQuery(QStringLiteral("SELECT COALESCE(SUM(quantity), 0) FROM stock")).first().first().toDouble();
    }
};

} // namespace

class DataViewTest : public QObject
{
    Q_OBJECT

public:
    explicit DataViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void readsWhenShownAndWhenItsDataChanges();
};

void DataViewTest::readsWhenShownAndWhenItsDataChanges()
{
    ScratchDatabase database;
    RecordingNotifier notifier;
    GodownStockStore stock(notifier);
    CustomerStore customers(notifier);
    const qint64 product =
        executeNonQuery(QStringLiteral("INSERT INTO products (design_no) VALUES ('T-1')")).lastInsertId;
    const qint64 godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('A')")).lastInsertId;

    // Two screens in a stack, as the main layout keeps them: only one is on screen.
    QStackedWidget stack;
    auto *other = new QWidget;
    auto *view = new StockTotalView;
    stack.addWidget(other);
    stack.addWidget(view);
    stack.show();
    QCOMPARE(view->reads, 0);

    // Hidden: a change is not read now.
    stock.stockIn({product, godown, 5, {}});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(view->reads, 0);

    stack.setCurrentWidget(view);
    QCOMPARE(view->reads, 1);
    QCOMPARE(view->total, 5.0);

    // On screen: three movements in one turn are read once, after they are committed.
    stock.stockIn({product, godown, 1, {}});
    stock.stockIn({product, godown, 2, {}});
    stock.stockOut({product, godown, 0.5, {}});
    QCOMPARE(view->reads, 1);
    QTRY_COMPARE(view->reads, 2);
    QCOMPARE(view->total, 7.5);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(view->reads, 2);

    // Another kind of data is none of its business.
    customers.createCustomer({QStringLiteral("Shah"), {}, {}, {}, {}, 0});
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(view->reads, 2);

    // Shown again after another screen: read again.
    stack.setCurrentWidget(other);
    stack.setCurrentWidget(view);
    QCOMPARE(view->reads, 3);
}

STONEWICK_GUI_TEST_MAIN(DataViewTest)
#include "tst_DataView.moc"
