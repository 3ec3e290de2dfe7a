// The dashboard through its real widgets: the figures as the shop reads them, the three charts and
// "No data found" where there is nothing to draw, the cards leading to their screens by mouse and
// keyboard, and the figures that could not be read said in words, never shown as zeros.
#include "TestEnvironment.h"
#include "support/FixedClock.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ViewHeader.h"
#include "main/TemporaryKeyValueStore.h"
#include "reports/ui/DashboardChart.h"
#include "reports/ui/DashboardView.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>

namespace {

// A Sunday, so the seven days up to it run from Monday 9 to Sunday 15 March: point 0 of the trend
// is Monday, point 3 Thursday, point 6 today. The sales of fillShop() are dated against this
// moment, so changing it moves them out of "today", the week or the month and breaks the expected
// figures.
const QDateTime sundayMorningUtc(QDate(2026, 3, 15), QTime(10, 0), Qt::UTC);

// Rows are inserted parents first: godowns and products before stock, customers before sales,
// sales before their items. Stock is 1200 + 34.5 + 6 + 4 = 1,244.5 and revenue 1500 + 2500.5 =
// 4,000.50. Both sales fall in March, but only the first is today's. KOTA-BLUE has neither stock
// nor sales. Any row added here changes the expectations of every test that calls this.
void fillShop()
{
    const QStringList statements{
        QStringLiteral("INSERT INTO godowns (id, name) VALUES (1, 'Main'), (2, 'Yard')"),
        QStringLiteral(
            "INSERT INTO products (id, design_no, category_id) VALUES (1, 'VITRIFIED-600X600-GLOSSY', NULL), "
            "(2, 'MK-WHITE', NULL), (3, 'KOTA-BLUE', 4)"),
        QStringLiteral("INSERT INTO stock (product_id, godown_id, quantity) VALUES (1, 1, 1200), (1, 2, 34.5), "
                       "(2, 1, 6), (2, 2, 4)"),
        // The part-paid bill's 500 is what Patel Tiles owes.
        QStringLiteral("INSERT INTO customers (id, name, balance) VALUES (1, 'Patel Tiles', 500)"),
        QStringLiteral("INSERT INTO sales (id, invoice_number, customer_id, sale_date, total, balance, payment_status) "
                       "VALUES (1, '1', 1, '2026-03-15T09:00:00.000Z', 1500, 500, 'PARTIAL'), "
                       "(2, '2', NULL, '2026-03-12T09:00:00.000Z', 2500.5, 0, 'PAID')"),
        QStringLiteral("INSERT INTO sale_items (sale_id, product_id, quantity, unit_price, total) VALUES "
                       "(1, 1, 3, 500, 1500), (2, 2, 5, 500.1, 2500.5)"),
    };
    for (const QString &statement : statements)
        executeNonQuery(statement);
}

// The slice labels of the chart's first series, in slice order. A chart without series, or with
// another kind first, gives an empty list, because value(0) is then null and the cast of null or
// of another type is null too. The caller's comparison then fails with a readable difference.
QStringList pieLabels(const DashboardChart *chart)
{
    QStringList labels;
    const auto *pie = qobject_cast<QPieSeries *>(chart->chart()->series().value(0));
    if (pie) {
        for (const QPieSlice *slice : pie->slices())
            labels.append(slice->label());
    }
    return labels;
}

} // namespace

// Each test fills a scratch database, opens a real DashboardView on it through makeView() and
// reads the widgets at once, without waiting, so the rows must be in place before the view is
// shown. The view is local to the test and goes away before cleanup() drops the database.
// Navigation is not carried out: the paths asked for are collected in m_visited.
class DashboardViewTest : public QObject
{
    Q_OBJECT

public:
    explicit DashboardViewTest(TestEnvironment &) {}

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheShop();
    void emptyShop();
    void unpaidWalkInBillsAreToldApart();
    void cardsLeadToTheirScreens_data();
    void cardsLeadToTheirScreens();
    void unreadableFiguresAreSaidNotZeroed();
    void unreadableChartsSayNoData();

private:
    std::unique_ptr<DashboardView> makeView();

    // Held by pointer so that init() can replace it: no test sees rows or dropped tables left by
    // another.
    std::unique_ptr<ScratchDatabase> m_database;
    RecordingNotifier m_notifier;
    TemporaryKeyValueStore m_storage;
    // Fixed, so that "today" and "this month" do not depend on the day the tests run.
    FixedClock m_clock{sundayMorningUtc};
    // Paths the view asked to open, in order; filled by the callback that makeView() hands over.
    QStringList m_visited;
};

void DashboardViewTest::initTestCase()
{
    // The total stock follows the user's digit grouping.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs before every test function and every data row. The visited paths must start empty, because
// cardsLeadToTheirScreens() compares the whole list with a single route.
void DashboardViewTest::init()
{
    m_database = std::make_unique<ScratchDatabase>();
    m_notifier.clear();
    m_visited.clear();
}

void DashboardViewTest::cleanup()
{
    m_database.reset();
}

// The callback captures this test object, so a view must not outlive it. The window is made active
// because a widget reports hasFocus() only inside the active window, and the keyboard tests depend
// on that.
std::unique_ptr<DashboardView> DashboardViewTest::makeView()
{
    ViewContext context{m_notifier, m_storage, m_storage, [this](const QString &path) { m_visited.append(path); }};
    auto view = std::make_unique<DashboardView>(context, m_clock);
    // Wide enough for the figures to stand in four columns, which showsTheShop() checks; a
    // narrower window could lay them out differently.
    view->resize(1200, 1400);
    view->show();
    QApplication::setActiveWindow(view.get());
    return view;
}

// One pass over everything the dashboard shows for a shop with two sales, one part-paid by a
// customer and one paid in full without a customer.
void DashboardViewTest::showsTheShop()
{
    fillShop();
    const auto view = makeView();
    QCOMPARE(view->header()->title(), QStringLiteral("Dashboard"));
    QCOMPARE(view->header()->subtitle(),
             QStringLiteral("Welcome back! Here's what's happening with your business today."));
    // In the order of the Figure enumeration, which the loop below uses as the index, so a new or
    // moved figure needs its text moved here as well. The one low stock item is MK-WHITE with 6 +
    // 4 = 10. KOTA-BLUE, having no stock row, is not counted, just as emptyShop() expects 0 for
    // three products without any.
    const QStringList expected{"3", "1,244.5", "1", "1", "₹1,500.00", "₹4,000.50", "₹500.00", "₹4,000.50"};
    for (int figure = 0; figure < DashboardView::FigureCount; ++figure)
        QCOMPARE(view->figureValue(DashboardView::Figure(figure))->text(), expected.at(figure));
    QVERIFY(view->figureCard(DashboardView::TotalProducts)->isVisible());
    QVERIFY(!view->figuresFailedCard()->isVisible());
    QCOMPARE(view->figureColumns(), 4);
    // Pending is what customers owe; the walk-in bill is paid, so nothing is told apart.
    QVERIFY(!view->figureNote(DashboardView::PendingPayments)->isVisible());

    // The week: Thursday's and Sunday's sales as revenue and count, on one axis.
    QVERIFY(view->trendChart()->showsChart());
    QCOMPARE(view->trendCard()->title(), QStringLiteral("Sales Trend (Last 7 Days) (This Week)"));
    const QList<QAbstractSeries *> trend = view->trendChart()->chart()->series();
    QCOMPARE(trend.size(), 2);
    QCOMPARE(trend.at(0)->name(), QStringLiteral("Total Revenue"));
    QCOMPARE(trend.at(1)->name(), QStringLiteral("Total Sales"));
    // Revenue is drawn as a filled area, so its daily values are the points of the area's upper
    // line.
    const QLineSeries *revenue = qobject_cast<QAreaSeries *>(trend.at(0))->upperSeries();
    // Days without a sale keep their point; otherwise index 3 would no longer be Thursday.
    QCOMPARE(revenue->count(), 7);
    QCOMPARE(revenue->at(3).y(), 2500.5);
    QCOMPARE(revenue->at(6).y(), 1500.0);
    QCOMPARE(view->trendTip(3), QStringLiteral("Thu\nTotal Revenue: ₹2,500.50\nTotal Sales: 1"));

    // Everything sold was uncategorised: one slice, its tooltip money.
    QCOMPARE(pieLabels(view->categoryChart()), QStringList{QStringLiteral("Uncategorized 100%")});
    // The tip shows the sum of both sales, 1500 + 2500.5, as an amount, since this chart is drawn
    // from what was sold.
    QCOMPARE(view->categoryTip(0), QStringLiteral("Uncategorized: ₹4,000.50"));

    // The bars: most sold first, a long design number cut to 15 characters.
    auto *names = qobject_cast<QBarCategoryAxis *>(view->productChart()->chart()->axes(Qt::Horizontal).value(0));
    // Stops here when the chart has no category axis, before the pointer is used.
    QVERIFY(names);
    // MK-WHITE sold 5 and the tiles 3, so it comes first although its id is higher.
    // "VITRIFIED-600X6" is exactly 15 characters, and the dots come on top of them. KOTA-BLUE sold
    // nothing and has no bar.
    QCOMPARE(names->categories(), (QStringList{QStringLiteral("MK-WHITE"), QStringLiteral("VITRIFIED-600X6...")}));
    QCOMPARE(names->labelsAngle(), -15);
    QCOMPARE(view->productTip(1), QStringLiteral("VITRIFIED-600X6...\nQty: 3"));
}

// A bill without a customer has no customer balance to carry its debt, so its 800 - 200 = 600
// appears in the note only. Bill 2 is a walk-in bill too, but with balance 0 it does not count
// towards the "1" in the text.
void DashboardViewTest::unpaidWalkInBillsAreToldApart()
{
    fillShop();
    executeNonQuery(QStringLiteral(
        "INSERT INTO sales (id, invoice_number, customer_id, sale_date, total, paid, balance, payment_status) "
        "VALUES (3, 'walking-10001', NULL, '2026-03-14T09:00:00.000Z', 800, 200, 600, 'PARTIAL')"));
    const auto view = makeView();
    // What customers owe stays their balances; the walk-in money is shown under it, apart.
    QCOMPARE(view->figureValue(DashboardView::PendingPayments)->text(), QStringLiteral("₹500.00"));
    QVERIFY(view->figureNote(DashboardView::PendingPayments)->isVisible());
    QCOMPARE(view->figureNote(DashboardView::PendingPayments)->text(),
             QStringLiteral("+ ₹600.00 unpaid on 1 walk-in bill(s)"));
}

// Products without stock or sales: the figures are true zeros and are shown as such, unlike the
// unreadable ones, which are hidden.
void DashboardViewTest::emptyShop()
{
    executeNonQuery(QStringLiteral("INSERT INTO products (id, design_no, category_id) VALUES (1, 'A', 2), (2, 'B', 2), "
                                   "(3, 'C', NULL)"));
    const auto view = makeView();
    const QStringList expected{"3", "0", "0", "0", "₹0.00", "₹0.00", "₹0.00", "₹0.00"};
    for (int figure = 0; figure < DashboardView::FigureCount; ++figure)
        QCOMPARE(view->figureValue(DashboardView::Figure(figure))->text(), expected.at(figure));
    // Seven zero days are still a chart; nothing sold: products per category, counted, not money.
    QVERIFY(view->trendChart()->showsChart());
    // Two of three products are 66.7 %, shown as 67 %, and one of three is 33 %. The name Marble
    // comes from the database itself, as this test adds no categories.
    QCOMPARE(pieLabels(view->categoryChart()),
             (QStringList{QStringLiteral("Marble 67%"), QStringLiteral("Uncategorized 33%")}));
    QCOMPARE(view->categoryTip(0), QStringLiteral("Marble: 2"));
    QVERIFY(!view->productChart()->showsChart());
    QVERIFY(view->productChart()->noDataLabel()->isVisible());
    QCOMPARE(view->productChart()->noDataLabel()->text(), QStringLiteral("No data found"));

    // With the products gone, the count per category has nothing to draw either, so the pie must
    // give way to the label. The same view is used again to show that slices of the first reading
    // do not stay.
    executeNonQuery(QStringLiteral("DELETE FROM products"));
    view->hide();
    view->show(); // opened again: read again
    QVERIFY(!view->categoryChart()->showsChart());
    QCOMPARE(view->categoryChart()->noDataLabel()->text(), QStringLiteral("No data found"));
}

// One row for each figure. Return and the keypad's Enter are different key codes in Qt, so both
// have a row beside Space.
void DashboardViewTest::cardsLeadToTheirScreens_data()
{
    // The figure travels as int, a type QVariant holds without registration, and is cast back in
    // the test.
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::addColumn<QString>("route");

    QTest::newRow("products, clicked") << int(DashboardView::TotalProducts) << 0 << "/products";
    QTest::newRow("stock, Enter") << int(DashboardView::TotalStock) << int(Qt::Key_Return) << "/stock-view";
    QTest::newRow("low stock, Space") << int(DashboardView::LowStockItems) << int(Qt::Key_Space) << "/stock-view";
    QTest::newRow("customers, clicked") << int(DashboardView::TotalCustomers) << 0 << "/customers";
    QTest::newRow("today, keypad Enter") << int(DashboardView::TodaysSales) << int(Qt::Key_Enter) << "/invoices";
    QTest::newRow("this month, clicked") << int(DashboardView::ThisMonth) << 0 << "/reports";
    QTest::newRow("pending, Enter") << int(DashboardView::PendingPayments) << int(Qt::Key_Return) << "/pending-debts";
    QTest::newRow("revenue, clicked") << int(DashboardView::TotalRevenue) << 0 << "/reports";
}

void DashboardViewTest::cardsLeadToTheirScreens()
{
    QFETCH(int, figure);
    QFETCH(int, key);
    QFETCH(QString, route);
    const auto view = makeView();
    Card *card = view->figureCard(DashboardView::Figure(figure));
    QCOMPARE(card->cursor().shape(), Qt::PointingHandCursor);
    if (key == 0) {
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    } else {
        // Reached with Tab from the first card, in reading order.
        QTRY_VERIFY(view->figureCard(DashboardView::TotalProducts)->hasFocus());
        // The figure's number is also its distance in Tab steps from the first card:
        // PendingPayments, at index 6, takes six. Focus moves with each press, so every key goes
        // to the widget that has it at that moment.
        for (int step = 0; step < figure; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Fails if the cards' Tab order departs from the enumeration, or if another widget takes
        // focus between them.
        QVERIFY(card->hasFocus());
        QTest::keyClick(card, Qt::Key(key));
    }
    // The whole list is compared, so a card that opened its screen twice for one click or key
    // would fail too.
    QCOMPARE(m_visited, QStringList{route});
}

// Losing one table hides all the figures, including those that come from sales alone, and puts a
// message with a retry button in their place.
void DashboardViewTest::unreadableFiguresAreSaidNotZeroed()
{
    fillShop();
    executeNonQuery(QStringLiteral("DROP TABLE stock"));
    const auto view = makeView();
    QVERIFY(view->figuresFailedCard()->isVisible());
    QCOMPARE(view->figuresFailedLabel()->text(),
             QStringLiteral("Could not read the shop's figures. Please try again; if this keeps happening, close the "
                            "program and open it again."));
    for (int figure = 0; figure < DashboardView::FigureCount; ++figure)
        QVERIFY(!view->figureValue(DashboardView::Figure(figure))->isVisible());
    // What could be read is still drawn.
    QVERIFY(view->trendChart()->showsChart());
    // Focus goes to the retry button, so a keyboard user can press Space at once.
    QVERIFY(view->retryButton()->hasFocus());

    // Once the books can be read again, the button brings the figures.
    executeNonQuery(QStringLiteral("CREATE TABLE stock (id INTEGER PRIMARY KEY, product_id INTEGER, godown_id INTEGER, "
                                   "quantity REAL)"));
    // The new stock table is empty, so the total is now a real "0" and is shown, while the revenue
    // comes back from the untouched sales.
    QTest::keyClick(view->retryButton(), Qt::Key_Space);
    QVERIFY(!view->figuresFailedCard()->isVisible());
    QVERIFY(view->figureValue(DashboardView::TotalStock)->isVisible());
    QCOMPARE(view->figureValue(DashboardView::TotalStock)->text(), QStringLiteral("0"));
    QCOMPARE(view->figureValue(DashboardView::TotalRevenue)->text(), QStringLiteral("₹4,000.50"));
}

// The category and product charts both need this table; the figures and the trend do not, and
// stay. The shop has products here, yet the pie does not fall back to counting them as in
// emptyShop(): that is for a shop that sold nothing, not for a reading that failed.
void DashboardViewTest::unreadableChartsSayNoData()
{
    fillShop();
    executeNonQuery(QStringLiteral("DROP TABLE product_sales_totals"));
    const auto view = makeView();
    QVERIFY(!view->figuresFailedCard()->isVisible());
    QVERIFY(view->trendChart()->showsChart());
    for (const DashboardChart *chart : {view->categoryChart(), view->productChart()}) {
        QVERIFY(!chart->showsChart());
        QCOMPARE(chart->noDataLabel()->text(), QStringLiteral("No data found"));
    }
}

STONEWICK_GUI_TEST_MAIN(DashboardViewTest)
#include "tst_DashboardView.moc"
