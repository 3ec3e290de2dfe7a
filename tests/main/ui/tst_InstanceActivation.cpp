// Tests of bringing the running program's window forward when a later start asks for it.
#include "TestEnvironment.h"

#include "main/ui/InstanceActivation.h"

#include <QMainWindow>

// Each data row puts a window into one starting state, calls bringToFront once and expects it
// visible, unminimised and active. The row's flag adds that a window maximised beforehand must
// still be maximised afterwards.
enum class Before { MinimisedFromNormal, MinimisedFromMaximised, Hidden, BehindAnother };

class InstanceActivationTest : public QObject
{
    Q_OBJECT

public:
    explicit InstanceActivationTest(TestEnvironment &) {}

private Q_SLOTS:
    void windowComesForward_data();
    void windowComesForward();
};

void InstanceActivationTest::windowComesForward_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("maximisedAfter");
    QTest::newRow("minimised from normal") << Before::MinimisedFromNormal << false;
    QTest::newRow("minimised from maximised") << Before::MinimisedFromMaximised << true;
    QTest::newRow("hidden") << Before::Hidden << false;
    QTest::newRow("behind another window") << Before::BehindAnother << true;
}

void InstanceActivationTest::windowComesForward()
{
    QFETCH(Before, before);
    QFETCH(bool, maximisedAfter);

    QMainWindow window;
    QMainWindow other;
    switch (before) {
    case Before::MinimisedFromNormal:
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        break;
    case Before::MinimisedFromMaximised:
        window.showMaximized();
        // Adding the flag keeps WindowMaximized set beneath the minimised state; assigning
        // WindowMinimized alone would lose what the restore has to bring back.
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
        break;
    // Never shown, so bringToFront itself has to make it visible.
    case Before::Hidden: break;
    case Before::BehindAnother:
        window.showMaximized();
        other.show();
        other.activateWindow();
        // Without waiting for the other window to become active, the last check could pass on
        // activation left from showMaximized.
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        break;
    }

    bringToFront(&window);

    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QCOMPARE(window.isMaximized(), maximisedAfter);
    // Activation can arrive through later events, so this polls, while visibility and state must
    // hold immediately.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

STONEWICK_GUI_TEST_MAIN(InstanceActivationTest)
#include "tst_InstanceActivation.moc"
