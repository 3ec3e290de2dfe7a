// One chart of the dashboard in its place: the chart itself, or a line saying there is nothing to
// draw. Its height and colours follow the theme.
#pragma once

#include <QStackedWidget>

class QChart;
class QChartView;
class QLabel;
struct Theme;

class DashboardChart : public QStackedWidget
{
    Q_OBJECT

public:
    explicit DashboardChart(QWidget *parent = nullptr);

    // Shows the chart (taking it, and deleting the one shown before) in the theme's colours.
    void showChart(QChart *chart);
    // Shows the text in the chart's place.
    void showNoData(const QString &text);

    bool showsChart() const;
    QChart *chart() const;
    QChartView *chartView() const { return m_view; }
    QLabel *noDataLabel() const { return m_noData; }

    void applyTheme(const Theme &theme);

private:
    void style(QChart *chart, const Theme &theme) const;

    QChartView *m_view;
    QLabel *m_noData;
};
