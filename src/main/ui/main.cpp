// Process entry: starts the host and runs the event loop until the main window closes.
#include "main/ui/ApplicationHost.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    ApplicationHost::describeApplication();
    ApplicationHost host;
    if (!host.start())
        return 1;
    return QApplication::exec();
}
