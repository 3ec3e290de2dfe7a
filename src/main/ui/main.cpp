// Process entry: starts the host and runs the event loop until the main window closes.
#include "main/ui/ApplicationHost.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationHost::describeApplication();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    // For trying things on a demo shop without touching the user's own data.
    const QCommandLineOption dataDirectory(QStringLiteral("data-dir"),
                                           QStringLiteral("Keep the database and the interface's state in <folder> "
                                                          "instead of the application data directory."),
                                           QStringLiteral("folder"));
    parser.addOption(dataDirectory);
    parser.process(application);
    if (parser.isSet(dataDirectory) && parser.value(dataDirectory).isEmpty())
        parser.showHelp(2);

    ApplicationHost host;
    if (!host.start(parser.isSet(dataDirectory) ? std::optional<QString>(parser.value(dataDirectory)) : std::nullopt))
        return 1;
    return QApplication::exec();
}
