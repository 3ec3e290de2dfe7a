// Process entry: starts the host and runs the event loop until the main window closes.
#include "documents/PdfFileWriter.h"
#include "main/ApplicationHost.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationHost::describeApplication();
    ApplicationHost host;
    if (!host.start())
        return 1;
    const int status = QApplication::exec();
    // A PDF still being written when the window closed is finished here, before the application
    // object takes down the fonts and the platform it is drawn with.
    PdfFileWriter::threadPool().waitForDone();
    return status;
}
