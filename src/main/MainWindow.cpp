// The application's single main window.
#include "main/MainWindow.h"

#include "main/AppInfo.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>

// Sets up the window around a plain central widget, then filters events for the whole application,
// so that drags carrying URLs are stopped even over child widgets that accept drops.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_contentArea(new QWidget(this))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(AppInfo::productName);
    setWindowIcon(QApplication::windowIcon());
    setMinimumSize(minimumInnerSize);
    resize(restoredSize);
    setAcceptDrops(false);

    m_contentArea->setObjectName(QStringLiteral("contentArea"));
    setCentralWidget(m_contentArea);

    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // Drag-enter and drag-move events derive from QDropEvent, so one cast serves all three
        // types.
        const auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && drop->mimeData()->hasUrls()) {
            event->ignore();
            // True ends delivery here; a drag without URLs continues to its target.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
