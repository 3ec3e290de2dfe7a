// Start-up time: how long until the window can be used, for a bare Qt window and for the program
// on a shop folder, each in fresh processes, when the check of the shop's file ends behind it, and
// when the start has nothing left running (the check and the day's copy ended): "start to idle".
//   stonewick-startup-bench <shop folder> [--runs N]
// The shop folder is the one stonewick-bench fills (its 235 MB shop), or any data folder.
#include "data/DataStartup.h"
#include "main/ui/ApplicationHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The child: shows its window, and once the event loop has painted it says "usable"; for the
// shop, "checked" follows when the file's check has ended.
int child(const QString &mode, const QString &folder)
{
    int argc = 1;
    char name[] = "stonewick-startup-bench";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    std::unique_ptr<QMainWindow> bare;
    std::unique_ptr<ApplicationHost> host;
    if (mode.startsWith(QLatin1String("bare"))) {
        bare = std::make_unique<QMainWindow>();
        bare->resize(1400, 900);
        // With one line of text, the window also pays for the font database, as any real one does.
        if (mode == QLatin1String("bare-text"))
            bare->setCentralWidget(new QLabel(QStringLiteral("Stonewick Manager")));
        bare->showMaximized();
    } else {
        ApplicationHost::describeApplication();
        host = std::make_unique<ApplicationHost>();
        if (!host->start(folder))
            return 1;
    }
    // "idle" once nothing of the start is left running: the check and the day's copy have ended.
    const auto checked = [&host] {
        std::printf("checked\n");
        std::fflush(stdout);
        QTimer::singleShot(0, [&host] {
            if (host)
                host->dataStartup()->waitForWorkers();
            std::printf("idle\n");
            std::fflush(stdout);
            QApplication::quit();
        });
    };
    QTimer::singleShot(0, [&host, checked] {
        std::printf("usable\n");
        std::fflush(stdout);
        if (host && host->dataStartup()->isChecking()) {
            QObject::connect(host->dataStartup(), &DataStartup::ready, checked);
            QObject::connect(host->dataStartup(), &DataStartup::failed, [] { QApplication::quit(); });
        } else {
            checked();
        }
    });
    const int status = QApplication::exec();
    if (host)
        host->dataStartup()->waitForWorkers();
    return status;
}

struct Times
{
    double usable = 0;
    double checked = 0;
    double idle = 0;
};

Times runOnce(const QString &mode, const QString &folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.info=false"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, folder});
    Times times;
    QByteArray seen;
    while (process.waitForReadyRead(60000)) {
        seen += process.readAllStandardOutput();
        if (times.usable == 0 && seen.contains("usable"))
            times.usable = double(timer.nsecsElapsed()) / 1e6;
        if (times.checked == 0 && seen.contains("checked"))
            times.checked = double(timer.nsecsElapsed()) / 1e6;
        if (seen.contains("idle")) {
            times.idle = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.waitForFinished(60000);
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: stonewick-startup-bench <shop folder> [--runs N]\n");
        return 2;
    }
    const QString folder = arguments.at(1);
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 && runsAt + 1 < arguments.size() ? std::max(1, arguments.at(runsAt + 1).toInt()) : 7;

    runOnce(QStringLiteral("shop"), folder); // the first run takes the day's backup and warms the cache
    std::vector<double> bare;
    std::vector<double> bareText;
    std::vector<double> shopUsable;
    std::vector<double> shopChecked;
    std::vector<double> shopIdle;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(runOnce(QStringLiteral("bare"), folder).usable);
        bareText.push_back(runOnce(QStringLiteral("bare-text"), folder).usable);
        const Times shop = runOnce(QStringLiteral("shop"), folder);
        shopUsable.push_back(shop.usable);
        shopChecked.push_back(shop.checked);
        shopIdle.push_back(shop.idle);
    }
    const double ratio = median(shopUsable) / median(bare);
    std::printf("startup bare_window_ms=%.1f bare_window_with_text_ms=%.1f shop_usable_ms=%.1f shop_checked_ms=%.1f "
                "shop_idle_ms=%.1f ratio=%.2f ratio_to_window_with_text=%.2f runs=%d\n",
                median(bare), median(bareText), median(shopUsable), median(shopChecked), median(shopIdle), ratio,
                median(shopUsable) / median(bareText), runs);
    std::printf("# target startup: %s (ratio %.2f, limit 1.3)\n", ratio <= 1.3 ? "met" : "MISSED", ratio);
    std::printf("# target start to idle: %s (%.0f ms, limit 1000)\n", median(shopIdle) <= 1000 ? "met" : "MISSED",
                median(shopIdle));
    return 0;
}
