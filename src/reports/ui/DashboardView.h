// The dashboard, the first screen: eight figures of the business on cards that lead to the screens
// behind them, the last seven days of sales, the categories that sell and the best-selling products.
// It reads the books once each time it is opened and changes nothing.
#pragma once

#include "app/Clock.h"
#include "app/ui/DataView.h"
#include "app/ui/ViewContext.h"
#include "reports/DashboardFigures.h"

#include <QList>

#include <optional>

class Button;
class Card;
class DashboardChart;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class ViewHeader;

class DashboardView : public DataView
{
    Q_OBJECT

public:
    enum Figure {
        TotalProducts,
        TotalStock,
        LowStockItems,
        TotalCustomers,
        TodaysSales,
        ThisMonth,
        PendingPayments,
        TotalRevenue,
        FigureCount
    };

    explicit DashboardView(const ViewContext &context, const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    ViewHeader *header() const { return m_header; }
    Card *figureCard(Figure figure) const { return m_figures.at(figure).card; }
    QLabel *figureValue(Figure figure) const { return m_figures.at(figure).value; }
    QLabel *figureNote(Figure figure) const { return m_figures.at(figure).note; }
    static QString routeOf(Figure figure);
    // Shown in the cards' place when the figures could not be read.
    Card *figuresFailedCard() const { return m_figuresFailed; }
    QLabel *figuresFailedLabel() const { return m_figuresFailedText; }
    Button *retryButton() const { return m_retry; }
    int figureColumns() const { return m_columns; }

    DashboardChart *trendChart() const { return m_trendChart; }
    DashboardChart *categoryChart() const { return m_categoryChart; }
    DashboardChart *productChart() const { return m_productChart; }
    Card *trendCard() const { return m_trendCard; }
    Card *categoryCard() const { return m_categoryCard; }
    Card *productCard() const { return m_productCard; }

    // What hovering shows over a day of the trend, a category slice and a product's bar.
    QString trendTip(int day) const;
    QString categoryTip(int slice) const;
    QString productTip(int bar) const;
    // A category slice's label: "{name} {percent}%".
    QString categoryLabel(int slice) const;

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FigureCard
    {
        Card *card = nullptr;
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
        QLabel *icon = nullptr;
        QLabel *note = nullptr; // under the value: what the figure leaves out, when there is any
    };

    void showFigures();
    void showCharts();
    void showTrend();
    void showCategories();
    void showProducts();
    void placeFigures();
    QString categoryName(int slice) const;

    ViewContext m_context;
    DashboardFigures m_reader;
    ViewHeader *m_header;
    QWidget *m_figureGrid;
    QGridLayout *m_figureLayout;
    QList<FigureCard> m_figures;
    int m_columns = 0;
    Card *m_figuresFailed;
    QLabel *m_figuresFailedText;
    Button *m_retry;
    Card *m_trendCard;
    DashboardChart *m_trendChart;
    Card *m_categoryCard;
    DashboardChart *m_categoryChart;
    Card *m_productCard;
    DashboardChart *m_productChart;
    QHBoxLayout *m_chartRow;

    // What was read when the screen was opened: nothing for a part that could not be read.
    bool m_read = false;
    std::optional<DashboardTotals> m_totals;
    std::optional<QList<TrendPoint>> m_trend;
    std::optional<DashboardFigures::ProductSales> m_productSales;
};
