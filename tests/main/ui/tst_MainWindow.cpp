// Tests of the start-up through the application host and of the main window's sizes and drop refusal.
#include "TestEnvironment.h"

#include "main/ui/ApplicationHost.h"
#include "main/ui/MainWindow.h"

#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// Sees an event only when no earlier filter has swallowed it.
class DeliveryRecorder : public QObject
{
public:
    using QObject::QObject;
    int delivered = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
            ++delivered;
        return false;
    }
};

enum class Payload { FileUrls, FileUrlsWithText, PlainText };

// Every entry under a folder with its size and modification time: equal snapshots mean nothing
// there was created, changed or removed.
QStringList snapshot(const QString &directory)
{
    QStringList entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

} // namespace

Q_DECLARE_METATYPE(Payload)

namespace {

std::unique_ptr<QMimeData> payload(Payload kind, const QString &home)
{
    auto mime = std::make_unique<QMimeData>();
    const QList<QUrl> files{QUrl::fromLocalFile(home + QStringLiteral("/Documents/price-list.pdf")),
                            QUrl::fromLocalFile(home + QStringLiteral("/Documents/photo.jpg"))};
    switch (kind) {
    case Payload::FileUrls: mime->setUrls(files); break;
    case Payload::FileUrlsWithText:
        // File managers also offer the paths as text, which a text field would paste.
        mime->setUrls(files);
        mime->setText(files.first().toLocalFile());
        break;
    case Payload::PlainText: mime->setText(QStringLiteral("Makrana white marble")); break;
    }
    return mime;
}

std::unique_ptr<QDropEvent> dragEvent(QEvent::Type type, const QMimeData *mime)
{
    const QPointF at(5, 5);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    switch (type) {
    case QEvent::DragEnter:
        return std::make_unique<QDragEnterEvent>(at.toPoint(), actions, mime, Qt::LeftButton, Qt::NoModifier);
    case QEvent::DragMove:
        return std::make_unique<QDragMoveEvent>(at.toPoint(), actions, mime, Qt::LeftButton, Qt::NoModifier);
    default: return std::make_unique<QDropEvent>(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    }
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

public:
    explicit MainWindowTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void startWithDataDirectoryKeepsEverythingThere_data();
    void startWithDataDirectoryKeepsEverythingThere();
    void startShowsMaximisedWindowAndCreatesDatabase();
    void newWindowHasRestoredAndMinimumSize();
    void secondStartHandsOverToTheFirst();
    void dragsCarryingFilesAreRefused_data();
    void dragsCarryingFilesAreRefused();

private:
    TestEnvironment &m_environment;
    // One window for every drag: Qt remembers the widget that last took a drag, so that widget
    // must outlive the cases.
    std::unique_ptr<MainWindow> m_window;
    QLineEdit *m_lineEdit = nullptr;
};

void MainWindowTest::initTestCase()
{
    ApplicationHost::describeApplication();

    m_window = std::make_unique<MainWindow>();
    // Stands for a view that takes drops of its own, which the window-wide refusal must still cover.
    m_window->contentArea()->setAcceptDrops(true);
    m_lineEdit = new QLineEdit(m_window->contentArea());
    (new QVBoxLayout(m_window->contentArea()))->addWidget(m_lineEdit);
}

void MainWindowTest::cleanupTestCase()
{
    m_window.reset();
}

void MainWindowTest::startWithDataDirectoryKeepsEverythingThere_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");

    const QString root = m_environment.root();
    QTest::newRow("absolute") << root + QStringLiteral("/shops/demo one") << root + QStringLiteral("/shops/demo one");
    // Taken as it stands when the program starts: a later change of working folder must not move it.
    QTest::newRow("relative to the working folder")
        << QStringLiteral("shops/../shops/demo two") << root + QStringLiteral("/shops/demo two");
}

void MainWindowTest::startWithDataDirectoryKeepsEverythingThere()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);

    // What the interface kept there on an earlier run must be found again.
    QVERIFY(QDir().mkpath(expected));
    QFile earlierState(expected + QStringLiteral("/ui-store.json"));
    QVERIFY(earlierState.open(QIODevice::WriteOnly));
    earlierState.write(R"({"sidebar-order": "kept"})");
    earlierState.close();
    const QString previousWorkingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_environment.root()));
    const QStringList defaultBefore = snapshot(m_environment.dataHome());

    ApplicationHost host;
    const bool started = host.start(given);
    QDir::setCurrent(previousWorkingFolder);
    QVERIFY(started);

    QCOMPARE(host.applicationDataDirectory(), expected);
    QVERIFY(QFileInfo(expected + QStringLiteral("/stonewick.db")).isFile());
    QCOMPARE(host.persistentStore().getItem(QStringLiteral("sidebar-order")),
             std::optional<QString>(QStringLiteral("kept")));
    QVERIFY(host.persistentStore().setItem(QStringLiteral("theme-probe"), QStringLiteral("dark")));
    QVERIFY(earlierState.open(QIODevice::ReadOnly));
    QVERIFY(earlierState.readAll().contains("theme-probe"));
    QCOMPARE(snapshot(m_environment.dataHome()), defaultBefore);
}

void MainWindowTest::secondStartHandsOverToTheFirst()
{
    const QString folder = m_environment.root() + QStringLiteral("/shops/one at a time");
    ApplicationHost first;
    QVERIFY(first.start(folder));
    first.mainWindow()->showMinimized();
    QTRY_VERIFY(first.mainWindow()->isMinimized());

    {
        ApplicationHost second;
        QVERIFY(!second.start(folder));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!second.mainWindow());
    }
    QTRY_VERIFY(!first.mainWindow()->isMinimized());
    QVERIFY(first.mainWindow()->isVisible());

    // Another shop's folder is another program's business.
    ApplicationHost elsewhere;
    QVERIFY(elsewhere.start(m_environment.root() + QStringLiteral("/shops/the other one")));
}

void MainWindowTest::startShowsMaximisedWindowAndCreatesDatabase()
{
    const QString dataDirectory = m_environment.applicationDataDirectory();
    QVERIFY(!QFileInfo::exists(dataDirectory));

    ApplicationHost host;
    QVERIFY(host.start());

    QCOMPARE(host.applicationDataDirectory(), dataDirectory);
    QVERIFY(QFileInfo(dataDirectory).isDir());
    QVERIFY(QFileInfo(dataDirectory + QStringLiteral("/stonewick.db")).isFile());

    MainWindow *window = host.mainWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
    QCOMPARE(window->windowTitle(), QStringLiteral("Stonewick Manager"));
    QCOMPARE(window->minimumSize(), QSize(1200, 700));
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(window->centralWidget(), window->contentArea());
}

void MainWindowTest::newWindowHasRestoredAndMinimumSize()
{
    // The size the window returns to when the user leaves the maximised state.
    MainWindow window;
    QCOMPARE(window.size(), QSize(1400, 900));
    QCOMPARE(window.minimumSize(), QSize(1200, 700));

    // Below the minimum is not allowed even when asked for.
    window.resize(800, 600);
    QCOMPARE(window.size(), QSize(1200, 700));
}

void MainWindowTest::dragsCarryingFilesAreRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<Payload>("kind");

    const QList<std::pair<Payload, const char *>> kinds{{Payload::FileUrls, "files"},
                                                        {Payload::FileUrlsWithText, "files with text"},
                                                        {Payload::PlainText, "plain text"}};
    for (const QString &target : {QStringLiteral("content area"), QStringLiteral("line edit")}) {
        for (const auto &[kind, kindName] : kinds)
            QTest::addRow("%s, %s", qPrintable(target), kindName) << target << kind;
    }
}

void MainWindowTest::dragsCarryingFilesAreRefused()
{
    QFETCH(QString, target);
    QFETCH(Payload, kind);

    QLineEdit *lineEdit = m_lineEdit;
    lineEdit->clear();
    QWidget *receiver =
        target == QStringLiteral("line edit") ? static_cast<QWidget *>(lineEdit) : m_window->contentArea();
    DeliveryRecorder recorder;
    receiver->installEventFilter(&recorder);
    const std::unique_ptr<QMimeData> mime = payload(kind, m_environment.home());

    // Entering decides the rest of a drag: Qt sends moves and the drop only where it was taken.
    const std::unique_ptr<QDropEvent> enter = dragEvent(QEvent::DragEnter, mime.get());
    QApplication::sendEvent(receiver, enter.get());

    const bool carriesFiles = kind != Payload::PlainText;
    QCOMPARE(recorder.delivered, int(!carriesFiles));
    // A text field takes text: what is refused is the files, not dragging as such.
    const bool textFieldTakesIt = !carriesFiles && receiver == lineEdit;
    QCOMPARE(enter->isAccepted(), textFieldTakesIt);

    if (textFieldTakesIt) {
        for (const QEvent::Type type : {QEvent::DragMove, QEvent::Drop}) {
            const std::unique_ptr<QDropEvent> next = dragEvent(type, mime.get());
            QApplication::sendEvent(receiver, next.get());
            QVERIFY(next->isAccepted());
        }
        QCOMPARE(recorder.delivered, 3);
        QCOMPARE(lineEdit->text(), mime->text());
    } else {
        QVERIFY(lineEdit->text().isEmpty());
    }
}

STONEWICK_GUI_TEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
