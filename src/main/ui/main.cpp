// Process entry: starts the host and runs the event loop until the main window closes.
#include "documents/PdfFileWriter.h"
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
        return host.exitCode();
    const int status = QApplication::exec();
    // A PDF still being written when the window closed is finished here, before the application
    // object takes down the fonts and the platform it is drawn with.
    PdfFileWriter::threadPool().waitForDone();
    return status;
}
