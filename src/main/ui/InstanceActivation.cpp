// Bringing the running program's window forward when a later start on the same data folder asks.
#include "main/ui/InstanceActivation.h"

#include <QWidget>

void bringToFront(QWidget *window)
{
    if (!window)
        return;
    // Clearing only the minimised flag keeps a maximised window maximised; showNormal() would not.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
