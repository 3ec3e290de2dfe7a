// The dashboard as the screenshot tool grabs it: on the demo shop, and on a shop with nothing in it
// yet, as on the first day; each also scrolled down to its charts.
#include "ScreenShots.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Scrolls the screen to its end once its layout has settled.
void scrollToCharts(QWidget *view, MainLayout &)
{
    for (QWidget *parent = view->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent)) {
            QTimer::singleShot(50, area,
                               [area] { area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum()); });
            return;
        }
    }
}

} // namespace

QList<ScreenShot> reportScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("dashboard"), QStringLiteral("/"), {}});
    shots.append({QStringLiteral("dashboard-charts"), QStringLiteral("/"), scrollToCharts});
    shots.append({QStringLiteral("dashboard-empty"), QStringLiteral("/"), {}, true});
    shots.append({QStringLiteral("dashboard-empty-charts"), QStringLiteral("/"), scrollToCharts, true});
    return shots;
}
