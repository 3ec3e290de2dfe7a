// The application's single main window.
#include "main/ui/MainWindow.h"

#include "main/AppInfo.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_contentArea(new QWidget(this))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(AppInfo::productName);
    setWindowIcon(QApplication::windowIcon());
    setMinimumSize(minimumInnerSize);
    resize(restoredSize);
    setAcceptDrops(false);

    m_contentArea->setObjectName(QStringLiteral("contentArea"));
    setCentralWidget(m_contentArea);

    // Why a filter on the whole application: Qt hands a drag to the deepest widget under the pointer
    // that accepts drops, and every line and text edit does so by default, so a file dragged from
    // the desktop would land as its path in whatever field of any screen or dialog is below it. A filter on
    // this window sees none of its children's events, and a filter per widget would have to be
    // added by every screen still to come. The filter only compares the event type and returns at
    // once for everything that is not a drag of files.
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        const auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && drop->mimeData()->hasUrls()) {
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
