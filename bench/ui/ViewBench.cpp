// Timings of the screens through their real widgets, offscreen, on the benchmark's large shop:
//   QT_QPA_PLATFORM=offscreen stonewick-view-bench <shop folder> [route] [--runs N]
// The shop folder is one stonewick-bench filled and kept; with a route only its screen is timed.
#include "ViewBench.h"

#include "app/Notifier.h"
#include "app/ui/ThemeManager.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "main/TemporaryKeyValueStore.h"
#include "main/ui/ApplicationHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Times screens in one process against a shop's database and prints a line per figure. main()
// reads the folder, an optional route and the run count, opens the database, applies the theme and
// hands the route to five groups of measurements. These share one context, and measure() turns
// their timed work into a median and a 95th percentile. The run count is a global that main() sets
// before measuring starts.
constexpr int warmUpRuns = 3;
int runCount = 30;

class SilentNotifier : public Notifier
{
public:
    void notify(Kind, const QString &) override {}
};

} // namespace

ViewContext &ViewBench::context()
{
    // Statics are destroyed in reverse order, so the context goes before the notifier and storage
    // it was built from.
    static SilentNotifier notifier;
    static TemporaryKeyValueStore storage;
    static ViewContext context{notifier, storage, storage};
    return context;
}

int ViewBench::runs()
{
    return runCount;
}

void ViewBench::measure(const QString &figure, const std::function<void()> &work)
{
    std::vector<double> samples;
    // With the default count the work runs 33 times, and runs 0 to 2 leave no sample.
    for (int run = 0; run < warmUpRuns + runCount; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (run >= warmUpRuns)
            samples.push_back(ms);
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // Nearest rank: for 30 samples ceil(28.5) - 1 = 28, the second slowest; a single sample gives
    // index 0.
    const double p95 = samples[std::size_t(std::ceil(0.95 * double(n))) - 1];
    std::printf("%s median_ms=%.3f p95_ms=%.3f\n", qPrintable(figure), median, p95);
    std::fflush(stdout);
}

void ViewBench::showAndPaint(QWidget *view)
{
    view->resize(1400 - 256, 900);
    view->show();
    settle(view);
}

void ViewBench::settle(QWidget *view)
{
    QApplication::processEvents();
    // Without an event loop running, widgets let go with deleteLater() would pile up run after run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // repaint() paints at once, where update() would only queue it, so the painting falls inside
    // the time of the work that calls this.
    view->repaint();
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationHost::describeApplication();
    QLoggingCategory::setFilterRules(QStringLiteral("stonewick.database.info=false"));
    const QStringList arguments = application.arguments();
    QString folder;
    QString only;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (arguments.at(index) == QLatin1String("--runs") && index + 1 < arguments.size()) {
            // Text that is no number reads as 0 and becomes 1, so measure() never indexes an empty
            // list.
            runCount = std::max(1, arguments.at(++index).toInt());
        } else if (folder.isEmpty()) {
            folder = arguments.at(index);
        } else {
            only = arguments.at(index);
        }
    }
    if (folder.isEmpty() || !QFileInfo::exists(folder + QStringLiteral("/stonewick.db"))) {
        std::fprintf(stderr, "usage: stonewick-view-bench <shop folder filled by stonewick-bench> [route] [--runs N]\n");
        return 2;
    }
    configureDatabaseDirectory(folder);
    initDatabase();
    ThemeManager::instance().apply(Theme::light(16));
    measureCatalogueViews(only);
    measureCustomerViews(only);
    measureSalesViews(only);
    measureReportViews(only);
    measureSettingsViews(only);
    closeDatabase();
    return 0;
}
