// The dashboard screen.
#include "reports/ui/DashboardView.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/ViewHeader.h"
#include "app/ui/WidgetStyles.h"
#include "documents/Formatting.h"
#include "reports/ui/DashboardChart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Draws the dashboard: eight clickable figure cards, the sales trend, a category pie and the
// best-selling products. A refresh stores three results from the reader, each of which may be
// missing on its own, and the cards, charts and hover tips are all filled from those stored
// results. A change of language therefore redraws everything without touching the database. Cards,
// table rows and values are matched by position alone, so a new or moved figure has to change in
// every one of those lists together. The cards rearrange themselves by the width they are given,
// and the two lower charts follow them.
struct FigureText
{
    const char *key;
    const char *english;
    const char *icon; // in icons/nav
    const char *route;
};

// In the order of DashboardView::Figure: the first row counts, the second is money.
const FigureText figureTexts[] = {
    {"totalProducts", "Total Products", "products", "/products"},
    {"totalStock", "Total Stock", "stock-view", "/stock-view"},
    {"lowStockItems", "Low Stock Items", "bell", "/stock-view"},
    {"totalCustomers", "Total Customers", "customers", "/customers"},
    {"todaysSales", "Today's Sales", "sales", "/invoices"},
    {"thisMonth", "This Month", "calendar", "/reports"},
    {"pendingPayments", "Pending Payments", "pending-debts", "/pending-debts"},
    {"totalRevenue", "Total Revenue", "rupee", "/reports"},
};

const QColor countColour(0x66, 0x7e, 0xea);   // #667eea
const QColor revenueColour(0x76, 0x4b, 0xa2); // #764ba2
const QColor sliceColours[] = {QColor(0x66, 0x7e, 0xea), QColor(0x76, 0x4b, 0xa2), QColor(0xf0, 0x93, 0xfb),
                               QColor(0x4f, 0xac, 0xfe), QColor(0x00, 0xc6, 0xfb)};

// Lets plain literals and the table above be used with t. The key is read as Latin-1 and the
// English as UTF-8, so only the English text may go beyond Latin-1.
QString text(const char *key, const char *english)
{
    return t(QString::fromLatin1(key), QString::fromUtf8(english));
}

QString noDataText()
{
    return t(QStringLiteral("noDataFound"), QStringLiteral("No data found"));
}

// A value axis from 0 to a little above the largest value, with round steps; 0 to 1 when every
// value is 0, so an empty week still draws its grid.
QValueAxis *valueAxis(double largest)
{
    auto *axis = new QValueAxis;
    axis->setRange(0, std::max(largest, 1.0));
    // Widens the range just set until its ends fall on round steps, so it has to follow setRange.
    axis->applyNiceNumbers();
    // %g drops padding zeros, so the same format serves steps of 200 and the 0.2 steps of an empty
    // chart.
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

void showTip(const QString &tip, bool hovering)
{
    if (hovering)
        QToolTip::showText(QCursor::pos(), tip);
    else
        QToolTip::hideText();
}

} // namespace

// Builds widgets and layouts only. Captions and titles are filled in by retranslate, icons and
// spacing by applyTheme, and the values by refresh.
DashboardView::DashboardView(const ViewContext &context, const Clock &clock, QWidget *parent)
    // It reads once each time it is opened: nothing it shows is read again while it stays open.
    : DataView(DataKinds(), parent),
      m_context(context),
      m_reader(context.notifier, clock),
      m_header(new ViewHeader),
      m_figureGrid(new QWidget),
      m_figureLayout(new QGridLayout(m_figureGrid)),
      m_figuresFailed(new Card),
      m_figuresFailedText(WidgetStyles::styledLabel(QStringLiteral("emptyState"))),
      m_retry(new Button(QString(), Button::Variant::Secondary)),
      m_trendCard(new Card),
      m_trendChart(new DashboardChart),
      m_categoryCard(new Card),
      m_categoryChart(new DashboardChart),
      m_productCard(new Card),
      m_productChart(new DashboardChart),
      m_chartRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("dashboardView"));
    m_figureLayout->setContentsMargins(0, 0, 0, 0);
    // The cards give up columns rather than push the page wider than the window.
    m_figureGrid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The column count depends on the grid's own width, so the view watches the grid's resize
    // events rather than its own.
    m_figureGrid->installEventFilter(this);
    // Cards are appended in index order, which is what lets m_figures.at(PendingPayments) find the
    // right one. They get the grid as parent here but enter its layout only in placeFigures.
    for (int index = 0; index < FigureCount; ++index) {
        FigureCard figure;
        figure.card = new Card(m_figureGrid);
        figure.card->setObjectName(QStringLiteral("figureCard"));
        figure.card->setClickable(true);
        figure.caption = WidgetStyles::styledLabel(QStringLiteral("figureCaption"));
        figure.value = WidgetStyles::styledLabel(QStringLiteral("figureValue"));
        figure.icon = new QLabel;
        figure.icon->setObjectName(QStringLiteral("figureIcon"));
        figure.icon->setAlignment(Qt::AlignCenter);
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->addWidget(figure.caption);
        texts->addWidget(figure.value);
        figure.note = WidgetStyles::styledLabel(QStringLiteral("mutedText"));
        figure.note->setWordWrap(true);
        // Only the pending payments card ever shows its note, and only while walk-in bills are
        // unpaid.
        figure.note->hide();
        texts->addWidget(figure.note);
        auto *layout = new QHBoxLayout(figure.card->body());
        layout->addLayout(texts, 1);
        layout->addWidget(figure.icon, 0, Qt::AlignVCenter);
        // Copied into the handler by value, because the loop's variables are gone by the time a
        // card is clicked.
        const QString route = routeOf(Figure(index));
        connect(figure.card, &Card::clicked, this, [this, route] { m_context.navigate(route); });
        m_figures.append(figure);
    }

    m_figuresFailedText->setWordWrap(true);
    m_figuresFailedText->setAlignment(Qt::AlignCenter);
    auto *failedLayout = new QVBoxLayout(m_figuresFailed->body());
    failedLayout->addWidget(m_figuresFailedText);
    failedLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    m_figuresFailed->hide();
    // The read is finished when refresh returns, so m_totals already tells the outcome. On success
    // the card holding this button is hidden, and the keyboard focus moves to the first figure
    // instead of being lost with it.
    connect(m_retry, &Button::clicked, this, [this] {
        refresh();
        if (m_totals)
            m_figures.first().card->setFocus(Qt::OtherFocusReason);
    });

    const auto chartBody = [](Card *card, DashboardChart *chart) {
        auto *layout = new QVBoxLayout(card->body());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(chart);
    };
    chartBody(m_trendCard, m_trendChart);
    chartBody(m_categoryCard, m_categoryChart);
    chartBody(m_productCard, m_productChart);

    m_chartRow->setContentsMargins(0, 0, 0, 0);
    m_chartRow->addWidget(m_categoryCard, 1);
    m_chartRow->addWidget(m_productCard, 1);

    QVBoxLayout *page = pageLayout();
    page->addWidget(m_header);
    page->addWidget(m_figureGrid);
    page->addWidget(m_figuresFailed);
    page->addWidget(m_trendCard);
    page->addLayout(m_chartRow);
    // Takes up spare height, so the cards stay at the top of a tall window.
    page->addStretch(1);

    setInitialFocus(m_figures.first().card);
    finishSetup();
}

// The figure must be below FigureCount; the table is indexed without a check.
QString DashboardView::routeOf(Figure figure)
{
    return QString::fromLatin1(figureTexts[figure].route);
}

// The three reads fail independently: unreadable totals swap the cards for the retry message,
// while a trend that was read is still drawn.
void DashboardView::refresh()
{
    m_totals = m_reader.totals();
    m_trend = m_reader.salesTrend();
    m_productSales = m_reader.productSales();
    // Set even when every read failed. It tells "not read yet" from "could not be read", which
    // look the same in the empty optionals.
    m_read = true;
    showFigures();
    showCharts();
    // With the figures unreadable, the way to read them again is where the keyboard starts.
    setInitialFocus(m_totals ? static_cast<QWidget *>(m_figures.first().card) : m_retry);
}

// Before the first read the grid is visible with captions but no values. After a failed read it
// gives way to the message with the retry button, and the labels keep their old values out of
// sight until a later read succeeds.
void DashboardView::showFigures()
{
    // Zeros would tell the shop it is empty; a failed read says so instead.
    const bool shown = !m_read || m_totals.has_value();
    m_figureGrid->setVisible(shown);
    m_figuresFailed->setVisible(!shown);
    if (!m_totals)
        return;
    const DashboardTotals &totals = *m_totals;
    // In the order of the cards. Stock is a sum of real quantities, so it goes through NumberText
    // rather than being printed as an integer.
    const QString values[] = {
        QString::number(totals.totalProducts),
        NumberText::grouped(totals.totalStock),
        QString::number(totals.lowStockProducts),
        QString::number(totals.totalCustomers),
        Formatting::formatCurrency(totals.todaysSales),
        Formatting::formatCurrency(totals.thisMonth),
        Formatting::formatCurrency(totals.pendingPayments),
        Formatting::formatCurrency(totals.totalRevenue),
    };
    for (int index = 0; index < FigureCount; ++index) {
        const FigureCard &figure = m_figures.at(index);
        figure.value->setText(values[index]);
        // Takes the caption as it stands on the label, so retranslate has to set the captions
        // before it calls showFigures.
        figure.card->setAccessibleName(figure.caption->text() + QStringLiteral(": ") + values[index]);
    }
    // What customers owe is one figure everywhere; money left on walk-in bills is nobody's balance.
    const FigureCard &pending = m_figures.at(PendingPayments);
    pending.card->setToolTip(t(QStringLiteral("pendingPaymentsMeaning"),
                               QStringLiteral("What customers owe: their balances, opening balances included")));
    // Decided by the number of bills, not by the amount.
    pending.note->setVisible(totals.walkInUnpaidBills > 0);
    pending.note->setText(t(QStringLiteral("walkInUnpaidNote"), QStringLiteral("+ %1 unpaid on %2 walk-in bill(s)"))
                              .arg(Formatting::formatCurrency(totals.walkInUnpaid))
                              .arg(totals.walkInUnpaidBills));
    // New values change how wide the cards want to be, so the number of columns may change without
    // any resize.
    placeFigures();
}

void DashboardView::showCharts()
{
    // Until something has been read the charts stay blank, rather than claim that no data was
    // found.
    if (!m_read)
        return;
    showTrend();
    showCategories();
    showProducts();
}

void DashboardView::showTrend()
{
    // Seven points even in an empty week: only a failed read leaves the chart out.
    if (!m_trend) {
        m_trendChart->showNoData(noDataText());
        return;
    }
    auto *chart = new QChart;
    auto *days = new QBarCategoryAxis;
    auto *revenue = new QLineSeries;
    auto *count = new QLineSeries;
    double largest = 0;
    // The index serves as the x value because a category axis centres its first name on 0, the
    // second on 1 and so on. The axis keeps one place per distinct name, so a trend longer than a
    // week would repeat weekdays and lose places.
    for (int index = 0; index < m_trend->size(); ++index) {
        const TrendPoint &point = m_trend->at(index);
        days->append(point.name);
        revenue->append(index, point.revenue);
        count->append(index, double(point.sales));
        // Money and number of sales share one vertical axis, so it must reach the larger of the
        // two: a day with 3 sales worth 4500 needs 4500.
        largest = std::max({largest, point.revenue, double(point.sales)});
    }
    const auto area = [this, chart](QLineSeries *line, const QString &name, const QColor &colour) {
        auto *series = new QAreaSeries(line);
        // The line is never added to the chart itself. As a child of the area it is deleted along
        // with it when the chart goes.
        line->setParent(series);
        series->setName(name);
        QColor fill = colour;
        // See-through, so that one area does not hide the other where they overlap.
        fill.setAlphaF(0.35);
        series->setBrush(fill);
        series->setPen(QPen(colour, 2));
        // The hover position lies anywhere along the area and is rounded to the nearest day: x =
        // 2.6 gives 3, the fourth point.
        connect(series, &QAreaSeries::hovered, this,
                [this](const QPointF &point, bool state) { showTip(trendTip(int(std::lround(point.x()))), state); });
        chart->addSeries(series);
        return series;
    };
    QAreaSeries *revenueArea = area(revenue, text("totalRevenue", "Total Revenue"), revenueColour);
    QAreaSeries *countArea = area(count, text("totalSales", "Total Sales"), countColour);
    QValueAxis *amounts = valueAxis(largest);
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    // A series can be attached only to axes its chart already has, so this comes after addSeries
    // and addAxis. Attaching both areas to the same axes keeps them on one scale.
    for (QAreaSeries *series : {revenueArea, countArea}) {
        series->attachAxis(days);
        series->attachAxis(amounts);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Comes last because showChart colours the axes it finds on the chart.
    m_trendChart->showChart(chart);
}

void DashboardView::showCategories()
{
    if (!m_productSales || m_productSales->categories.slices.isEmpty()) {
        m_categoryChart->showNoData(noDataText());
        return;
    }
    auto *chart = new QChart;
    auto *series = new QPieSeries;
    const QList<ChartSlice> &slices = m_productSales->categories.slices;
    for (int index = 0; index < slices.size(); ++index) {
        QPieSlice *slice = series->append(categoryLabel(index), slices.at(index).value);
        // There are as many colours as DashboardFigures::maximumSlices. The remainder keeps the
        // index inside the array should that limit grow, at the price of repeated colours.
        slice->setColor(sliceColours[index % std::size(sliceColours)]);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    // Less than the full plot area, leaving room around the pie for the outside labels.
    series->setPieSize(0.6);
    connect(series, &QPieSeries::hovered, this, [this, series](QPieSlice *slice, bool state) {
        slice->setExploded(state);
        // Slices were appended in the order of the stored list, so a slice's place in the series
        // is also its index there.
        showTip(categoryTip(int(series->slices().indexOf(slice))), state);
    });
    chart->addSeries(series);
    chart->legend()->hide();
    m_categoryChart->showChart(chart);
}

void DashboardView::showProducts()
{
    if (!m_productSales || m_productSales->topProducts.isEmpty()) {
        m_productChart->showNoData(noDataText());
        return;
    }
    auto *chart = new QChart;
    auto *set = new QBarSet(text("qty", "Qty"));
    set->setColor(countColour);
    set->setBorderColor(countColour);
    auto *names = new QBarCategoryAxis;
    QStringList shown;
    double largest = 0;
    for (const ChartSlice &product : std::as_const(m_productSales->topProducts)) {
        *set << product.value;
        largest = std::max(largest, product.value);
        // The axis keeps one place per distinct name: two products with the same design number
        // (in two sizes) are told apart by an invisible mark, so each bar keeps its name.
        QString name = product.name;
        // Marks are added until the name is unused: of three products called A12, the second gets
        // one mark and the third two.
        while (shown.contains(name))
            name += QChar(0x200B);
        shown.append(name);
    }
    names->append(shown);
    names->setLabelsAngle(-15);
    // The names are cut to a readable length already; the slant gives them the room to show whole.
    names->setTruncateLabels(false);
    auto *series = new QBarSeries;
    // The series takes the bar set, and the chart takes the series and both axes, so deleting the
    // chart in showChart frees them all.
    series->append(set);
    series->setBarWidth(0.6);
    // The index is the bar's place in the set, which was filled in the order of topProducts.
    connect(set, &QBarSet::hovered, this, [this](bool state, int index) { showTip(productTip(index), state); });
    chart->addSeries(series);
    QValueAxis *quantities = valueAxis(largest);
    chart->addAxis(names, Qt::AlignBottom);
    chart->addAxis(quantities, Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(quantities);
    chart->legend()->hide();
    m_productChart->showChart(chart);
}

// Needs product sales that were read and a slice within range. It checks neither, so categoryLabel
// and categoryTip do so before they call it.
QString DashboardView::categoryName(int slice) const
{
    const ChartSlice &category = m_productSales->categories.slices.at(slice);
    return category.uncategorised ? t(QStringLiteral("uncategorized"), QStringLiteral("Uncategorized")) : category.name;
}

QString DashboardView::categoryLabel(int slice) const
{
    if (!m_productSales || slice < 0 || slice >= m_productSales->categories.slices.size())
        return QString();
    // The whole is the sum of the slices shown, not of all categories, since the reader keeps only
    // the largest. Slices of 600, 300 and 100 are labelled 60%, 30% and 10%. Each share is rounded
    // by itself, so three equal slices read 33% each and add up to 99.
    double whole = 0;
    for (const ChartSlice &one : std::as_const(m_productSales->categories.slices))
        whole += one.value;
    const double share = m_productSales->categories.slices.at(slice).value;
    return QStringLiteral("%1 %2%").arg(categoryName(slice)).arg(std::lround(share * 100 / whole));
}

QString DashboardView::trendTip(int day) const
{
    // A rounded hover position can fall outside the list. The empty text returned then makes
    // QToolTip hide the tip.
    if (!m_trend || day < 0 || day >= m_trend->size())
        return QString();
    const TrendPoint &point = m_trend->at(day);
    return QStringLiteral("%1\n%2: %3\n%4: %5")
        .arg(point.name, text("totalRevenue", "Total Revenue"), Formatting::formatCurrency(point.revenue),
             text("totalSales", "Total Sales"), QString::number(point.sales));
}

QString DashboardView::categoryTip(int slice) const
{
    if (!m_productSales || slice < 0 || slice >= m_productSales->categories.slices.size())
        return QString();
    const double value = m_productSales->categories.slices.at(slice).value;
    // Sales sums are money; with nothing sold yet the slices count products.
    const QString shown =
        m_productSales->categories.productCounts ? NumberText::grouped(value) : Formatting::formatCurrency(value);
    return categoryName(slice) + QStringLiteral(": ") + shown;
}

QString DashboardView::productTip(int bar) const
{
    if (!m_productSales || bar < 0 || bar >= m_productSales->topProducts.size())
        return QString();
    const ChartSlice &product = m_productSales->topProducts.at(bar);
    // The texts go in with a single arg call, so a design number that itself contains "%2" is
    // shown as it is and not filled in. The name comes from the stored product, without the
    // invisible marks the axis may carry.
    return QStringLiteral("%1\n%2: %3").arg(product.name, text("qty", "Qty"), NumberText::grouped(product.value));
}

void DashboardView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("dashboard"), QStringLiteral("Dashboard")));
    m_header->setSubtitle(t(QStringLiteral("welcomeBack"),
                            QStringLiteral("Welcome back! Here's what's happening with your business today.")));
    // Has to run before showFigures below, which builds the accessible names from these captions.
    for (int index = 0; index < FigureCount; ++index)
        m_figures.at(index).caption->setText(text(figureTexts[index].key, figureTexts[index].english));
    m_figuresFailedText->setText(t(QStringLiteral("figuresUnreadable"),
                                   QStringLiteral("Could not read the shop's figures. Please try again; if this "
                                                  "keeps happening, close the program and open it again.")));
    m_retry->setText(t(QStringLiteral("tryAgain"), QStringLiteral("Try again")));
    m_trendCard->setTitle(QStringLiteral("%1 (%2)").arg(t(QStringLiteral("salesTrend"), QStringLiteral("Sales Trend")),
                                                        t(QStringLiteral("thisWeek"), QStringLiteral("This Week"))));
    m_categoryCard->setTitle(t(QStringLiteral("productCategories"), QStringLiteral("Product Categories")));
    m_productCard->setTitle(t(QStringLiteral("topSellingProducts"), QStringLiteral("Top Selling Products")));
    // The charts carry names and labels of their own: drawn again from what was read.
    showFigures();
    showCharts();
}

// Icons are drawn again here because both their colour and their pixel size come from the theme.
void DashboardView::applyTheme(const Theme &theme)
{
    const int iconSize = theme.px(1.5);
    for (int index = 0; index < FigureCount; ++index) {
        const FigureCard &figure = m_figures.at(index);
        figure.icon->setPixmap(
            ThemeManager::navigationIcon(QString::fromLatin1(figureTexts[index].icon), theme.primary, iconSize)
                .pixmap(iconSize, iconSize));
    }
    const int spacing = theme.px(1.25);
    m_figureLayout->setSpacing(spacing);
    m_chartRow->setSpacing(spacing);
    for (DashboardChart *chart : {m_trendChart, m_categoryChart, m_productChart})
        chart->applyTheme(theme);
    // Runs after the spacing is set, because the widths it compares include the gaps between
    // cards.
    placeFigures();
}

bool DashboardView::eventFilter(QObject *watched, QEvent *event)
{
    // The grid already has its new width when this event arrives. The event is passed on
    // afterwards, so the grid still handles its own resize.
    if (watched == m_figureGrid && event->type() == QEvent::Resize)
        placeFigures();
    return DataView::eventFilter(watched, event);
}

void DashboardView::placeFigures()
{
    // Four cards a row when every figure fits; else two, keeping the rows of counts and of money
    // apart; one on a very narrow window.
    int widest = 0;
    // Every column gets the same width, so the widest card decides for all. With a widest card of
    // 220 and a spacing of 20, four columns need 940 and two need 460; a grid 800 wide gets two.
    for (const FigureCard &figure : std::as_const(m_figures))
        widest = std::max(widest, figure.card->sizeHint().width());
    const int spacing = m_figureLayout->spacing();
    const int width = m_figureGrid->width();
    int columns = 1;
    if (width >= 4 * widest + 3 * spacing)
        columns = 4;
    else if (width >= 2 * widest + spacing)
        columns = 2;
    // Moving the cards can resize the grid and lead back here through eventFilter; an unchanged
    // count ends that, and spares a new layout on each small resize.
    if (columns == m_columns)
        return;
    // Where the figures do not fit four a row, the two charts would be too narrow for their
    // labels side by side: they go one under the other.
    m_chartRow->setDirection(columns == 4 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // This takes the cards out of the layout only; they stay children of the grid and are added
    // again below.
    for (const FigureCard &figure : std::as_const(m_figures))
        m_figureLayout->removeWidget(figure.card);
    // A grid layout remembers the stretch of columns that have become empty. Going from four
    // columns to two, the last two must go back to 0 or they would go on claiming half the width.
    for (int column = 0; column < 4; ++column)
        m_figureLayout->setColumnStretch(column, column < columns ? 1 : 0);
    // Fills row by row: figure 5 lands in the second row with four columns, in the third with two,
    // and in the sixth with one.
    for (int index = 0; index < FigureCount; ++index)
        m_figureLayout->addWidget(m_figures.at(index).card, index / columns, index % columns);
    m_columns = columns;
}
