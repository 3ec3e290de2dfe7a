// One chart of the dashboard, or "No data found" in its place.
#include "reports/ui/DashboardChart.h"

#include "app/Theme.h"
#include "app/ui/ThemeManager.h"
#include "app/ui/WidgetStyles.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>

// Holds a chart view and a centred text label as two pages of one stack and switches between them.
// A chart handed over is coloured first and then put in the view, which owns it until the next one
// replaces it. Showing the text leaves the last chart in the hidden view, so a theme change
// restyles that one too. The view is added first and is therefore the current page at the start,
// with the empty chart that QChartView makes for itself.
DashboardChart::DashboardChart(QWidget *parent)
    : QStackedWidget(parent), m_view(new QChartView), m_noData(WidgetStyles::styledLabel(QStringLiteral("emptyState")))
{
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setStyleSheet(QStringLiteral("background: transparent;"));
    // Tooltips come from hovering; the chart needs no keyboard focus of its own.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setWordWrap(true);
    addWidget(m_view);
    addWidget(m_noData);
    applyTheme(ThemeManager::instance().theme());
}

void DashboardChart::showChart(QChart *chart)
{
    // Taken before setChart replaces it. The chart passed in must be a new one: handing over the
    // chart already shown would delete it below.
    QChart *previous = m_view->chart();
    style(chart, ThemeManager::instance().theme());
    m_view->setChart(chart);
    // The view gives up the earlier chart without deleting it.
    delete previous;
    setCurrentWidget(m_view);
}

void DashboardChart::showNoData(const QString &text)
{
    m_noData->setText(text);
    setCurrentWidget(m_noData);
}

bool DashboardChart::showsChart() const
{
    return currentWidget() == m_view;
}

QChart *DashboardChart::chart() const
{
    return m_view->chart();
}

void DashboardChart::applyTheme(const Theme &theme)
{
    // 300 pixels at the usual 16-pixel text, growing with larger text so labels keep their room.
    setFixedHeight(theme.px(18.75));
    style(m_view->chart(), theme);
}

void DashboardChart::style(QChart *chart, const Theme &theme) const
{
    if (!chart)
        return;
    QFont font = this->font();
    font.setFamilies(ThemeManager::fontFamilies());
    font.setPixelSize(theme.px(0.75));
    chart->setBackgroundBrush(theme.surface);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setLabelColor(theme.text);
    chart->legend()->setFont(font);
    chart->setTitleBrush(theme.text);
    // Only axes and series already on the chart are reached, so callers add them all before
    // showChart; later ones would keep Qt's own colours.
    const QList<QAbstractAxis *> axes = chart->axes();
    for (QAbstractAxis *axis : axes) {
        axis->setLabelsColor(theme.textMuted);
        axis->setLabelsFont(font);
        axis->setLinePenColor(theme.border);
        axis->setGridLineColor(theme.border);
        axis->setMinorGridLineColor(theme.border);
    }
    const QList<QAbstractSeries *> series = chart->series();
    for (QAbstractSeries *one : series) {
        if (auto *pie = qobject_cast<QPieSeries *>(one)) {
            const QList<QPieSlice *> slices = pie->slices();
            for (QPieSlice *slice : slices) {
                slice->setLabelColor(theme.text);
                slice->setLabelFont(font);
                // A border in the background colour shows as a gap between neighbouring slices.
                slice->setBorderColor(theme.surface);
            }
        }
    }
}
