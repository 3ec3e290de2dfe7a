// The screen shown in place of the shop when its data file cannot be used: it names the problem
// and the file, offers what helps, and leads back to the shop once the problem is gone.
#include "TestEnvironment.h"
#include "support/FileDigest.h"
#include "support/ScratchDatabase.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "data/DataStartup.h"
#include "data/TransactionGuard.h"
#include "main/ui/ApplicationHost.h"
#include "main/ui/DataProblemView.h"
#include "main/ui/MainWindow.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

// Lets the enum travel through the data table, where addColumn() and QFETCH pass values by their
// Qt meta type.
Q_DECLARE_METATYPE(DataFileProblem)

namespace {

// Finds a button by its object name and gives null if there is none. Callers use the result
// directly, so these names are part of what the tests rely on.
Button *buttonOf(QWidget *view, const char *name)
{
    return view->findChild<Button *>(QLatin1String(name));
}

// A missing label reads as empty text, so a comparison with it fails with a message and does not
// crash the test.
QString labelText(QWidget *view, const char *name)
{
    const auto *label = view->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

// Answers the next message box with `button` as soon as it shows.
void answerNextMessageBox(QMessageBox::StandardButton button)
{
    // Has to be called before the click that opens the box, because that click returns only once
    // the box is answered. The timer fires inside the box's own event loop. If no box is visible
    // yet, it sets itself up again for the next round, and goes on until one appears.
    QTimer::singleShot(0, [button] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                box->button(button)->click();
                return;
            }
        }
        answerNextMessageBox(button);
    });
}

// A shop of `customers` customers in `folder`, closed, with a daily backup of it.
void writeShopWithBackup(const QString &folder, int customers)
{
    configureDatabaseDirectory(folder);
    {
        DataStartup::Options options;
        // Leaves the explicit takeFromFile() call below as the one that makes the backup.
        options.dailyBackups = false;
        DataStartup startup(options);
        // QVERIFY leaves only this helper when it fails. The calling test goes on, although it is
        // already marked as failed.
        QVERIFY(startup.open());
        TransactionGuard transaction;
        for (int index = 0; index < customers; ++index)
            executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES (?)"),
                            {QStringLiteral("Customer %1").arg(index)});
        // Has to come before the backup, which is taken from the file and would not contain
        // uncommitted customers.
        transaction.commit();
        DatabaseBackups(startup.databasePath()).takeFromFile(BackupKind::Daily);
    }
    checkpointDatabase();
    configureDatabaseDirectory(QString());
}

// Takes no connection, so it counts in whichever database the program has open. Tests call it only
// once the shop is showing.
qint64 customerCount()
{
    return executeQuery(QStringLiteral("SELECT count(*) AS n FROM customers"))
        .first()
        .value(QStringLiteral("n"))
        .toLongLong();
}

} // namespace

class DataProblemScreenTest : public QObject
{
    Q_OBJECT

public:
    explicit DataProblemScreenTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void initTestCase() { ApplicationHost::describeApplication(); }
    void screenSaysWhatIsWrongAndWhatHelps_data();
    void screenSaysWhatIsWrongAndWhatHelps();
    void foreignFileShowsTheScreenAndStaysAsItWas();
    void restoringTheLatestBackupLeadsBackToTheShop();
    void tryingAgainOnceTheLockIsReleased();
    void keyboardAloneRestores();

private:
    TestEnvironment &m_environment;
    // Only builds the path and creates nothing. The root is shared by the whole run, so each test
    // passes a name of its own.
    QString freshFolder(const char *name) const
    {
        return m_environment.root() + QLatin1Char('/') + QLatin1String(name);
    }
};

void DataProblemScreenTest::screenSaysWhatIsWrongAndWhatHelps_data()
{
    QTest::addColumn<DataFileProblem>("problem");
    QTest::addColumn<bool>("hasBackup");
    QTest::addColumn<QString>("titleKey");
    QTest::addColumn<bool>("offersRestore");

    // A restore is offered only if there is a backup and the problem lies in the file itself. This
    // row and the next differ in the backup alone.
    QTest::newRow("empty, backup") << DataFileProblem::Empty << true << "dataProblemTitleEmpty" << true;
    QTest::newRow("empty, no backup") << DataFileProblem::Empty << false << "dataProblemTitleEmpty" << false;
    QTest::newRow("not a database") << DataFileProblem::NotADatabase << true << "dataProblemTitleNotADatabase" << true;
    QTest::newRow("damaged") << DataFileProblem::Damaged << true << "dataProblemTitleDamaged" << true;
    // From here to "copy failed" a backup exists but is not offered, since putting it in place
    // would not cure a write-protected, full or locked location.
    QTest::newRow("read-only") << DataFileProblem::ReadOnly << true << "dataProblemTitleReadOnly" << false;
    QTest::newRow("disk full") << DataFileProblem::DiskFull << true << "dataProblemTitleDiskFull" << false;
    QTest::newRow("locked") << DataFileProblem::Locked << true << "dataProblemTitleLocked" << false;
    QTest::newRow("copy failed") << DataFileProblem::CopyFailed << true << "dataProblemTitleCopyFailed" << false;
    QTest::newRow("unopenable") << DataFileProblem::Unopenable << true << "dataProblemTitleUnopenable" << true;
}

void DataProblemScreenTest::screenSaysWhatIsWrongAndWhatHelps()
{
    QFETCH(DataFileProblem, problem);
    QFETCH(bool, hasBackup);
    QFETCH(QString, titleKey);
    QFETCH(bool, offersRestore);

    // The view is tested by itself, without a host or a real data file. It has to be shown,
    // because isVisible() is false for the buttons of a hidden window.
    DataProblemView view;
    view.resize(1200, 700);
    view.show();
    // Nothing opens this path; it is only displayed, so it need not exist.
    const QString path = QStringLiteral("/home/shop/data/stonewick.db");
    view.present(DataFileVerdict::failure(problem, QStringLiteral("what SQLite said")), path,
                 hasBackup ? std::optional<QDateTime>(QDateTime(QDate(2026, 12, 14), QTime(9, 30))) : std::nullopt);

    // Every problem has words of its own, in the table of every language.
    const QString adviceKey = QString(titleKey).replace(QLatin1String("Title"), QLatin1String("Advice"));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("gu"), QStringLiteral("hi")}) {
        QVERIFY2(Localisation::instance().keys(language).contains(titleKey), qPrintable(language));
        QVERIFY2(Localisation::instance().keys(language).contains(adviceKey), qPrintable(language));
    }
    QCOMPARE(view.title(), t(titleKey));
    QCOMPARE(labelText(&view, "problemAdvice"), t(adviceKey));
    QCOMPARE(labelText(&view, "problemFile"), QDir::toNativeSeparators(path));
    QVERIFY(labelText(&view, "problemDetails").contains(QLatin1String("what SQLite said")));
    // Works in both directions: 2026-12-14 at 9:30 has to read "14 Dec 2026, 09:30" when there is
    // a backup, and must not appear when there is none.
    QCOMPARE(labelText(&view, "problemBackup").contains(QLatin1String("14 Dec 2026, 09:30")), hasBackup);

    Button *restore = buttonOf(&view, "restoreBackup");
    Button *retry = buttonOf(&view, "tryAgain");
    QCOMPARE(restore->isVisible(), offersRestore);
    QVERIFY(buttonOf(&view, "openDataFolder")->isVisible());
    QVERIFY(buttonOf(&view, "quit")->isVisible());
    // Enter takes the step most likely to help.
    QCOMPARE(restore->isDefault(), offersRestore);
    // Together with the line above, this demands that exactly one of the two buttons is the
    // default.
    QCOMPARE(retry->isDefault(), !offersRestore);

    // The screen follows the language.
    const QString english = view.title();
    Localisation::instance().setLanguage(QStringLiteral("gu"));
    QCOMPARE(view.title(), t(titleKey));
    // Comparing with t() alone would also pass if the Gujarati entry were just the English text.
    QVERIFY(view.title() != english);
    // The language belongs to one shared object, so it is set back for the rows and tests that
    // follow.
    Localisation::instance().setLanguage(QStringLiteral("en"));
}

void DataProblemScreenTest::foreignFileShowsTheScreenAndStaysAsItWas()
{
    const QString folder = freshFolder("foreign");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/stonewick.db");
    QFile foreign(file);
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("Name,Phone\nRamesh,98250\n");
    foreign.close();
    // Taken after close(), when all written bytes have reached the file.
    const QByteArray before = digestOf(file);

    {
        ApplicationHost host;
        // start() reports success although the shop cannot open: showing the problem screen counts
        // as a start.
        QVERIFY(host.start(folder));
        QVERIFY(!host.isShopShowing());
        QVERIFY(host.problemView()->isVisible());
        QCOMPARE(host.problemView()->problem(), DataFileProblem::NotADatabase);
        QCOMPARE(labelText(host.problemView(), "problemFile"), QDir::toNativeSeparators(file));
        QCOMPARE(labelText(host.problemView(), "problemBackup"), t(QStringLiteral("noBackupYet")));
        // Trying again changes nothing while the file is as it is.
        buttonOf(host.problemView(), "tryAgain")->click();
        QVERIFY(!host.isShopShowing());
        buttonOf(host.problemView(), "quit")->click();
        QVERIFY(!host.mainWindow()->isVisible());
    }
    // Compared after the host is gone, so anything written while it shut down would be noticed
    // too.
    QCOMPARE(digestOf(file), before);
    // The pattern also matches names such as "stonewick.db-wal" or "stonewick.db-journal", which
    // SQLite puts beside a database. None may be left next to the foreign file.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("stonewick.db*")}, QDir::Files),
             QStringList{QStringLiteral("stonewick.db")});
}

void DataProblemScreenTest::restoringTheLatestBackupLeadsBackToTheShop()
{
    const QString folder = freshFolder("restore");
    writeShopWithBackup(folder, 12);
    const QString file = folder + QStringLiteral("/stonewick.db");
    // Cuts the database down to 0 bytes. The file still exists, so this is the empty case and not
    // a first start, and the backup is untouched.
    QVERIFY(QFile::resize(file, 0));

    ApplicationHost host;
    QVERIFY(host.start(folder));
    QCOMPARE(host.problemView()->problem(), DataFileProblem::Empty);
    Button *restore = buttonOf(host.problemView(), "restoreBackup");
    QVERIFY(restore->isVisible());

    // Saying no to the question changes nothing.
    answerNextMessageBox(QMessageBox::No);
    restore->click();
    QVERIFY(!host.isShopShowing());
    QCOMPARE(QFileInfo(file).size(), 0);

    answerNextMessageBox(QMessageBox::Yes);
    // click() returns only after the question is answered and the restore is done, so the shop can
    // be checked straight away.
    restore->click();
    QVERIFY(host.isShopShowing());
    QCOMPARE(customerCount(), 12);
    // The empty file was kept, as it was, beside the backups.
    const QList<BackupCopy> copies = host.dataStartup()->backups().copies();
    QVERIFY(std::any_of(copies.begin(), copies.end(), [](const BackupCopy &copy) {
        return copy.kind == BackupKind::BeforeRestore && QFileInfo(copy.path).size() == 0;
    }));
    // Lets background work finish before the host goes out of scope at the end of the test.
    host.dataStartup()->waitForWorkers();
}

void DataProblemScreenTest::tryingAgainOnceTheLockIsReleased()
{
    const QString folder = freshFolder("locked");
    writeShopWithBackup(folder, 3);
    // A connection of the test's own, standing for another program that uses the same file.
    std::unique_ptr<SqliteConnection> other = SqliteConnection::open(folder + QStringLiteral("/stonewick.db"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // file is locked before the host starts.
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));

    ApplicationHost host;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(host.start(folder));
    // The start has to give up on the lock and show the screen within 5 seconds, and not wait for
    // as long as the lock is held.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(host.problemView()->problem(), DataFileProblem::Locked);
    QVERIFY(!buttonOf(host.problemView(), "restoreBackup")->isVisible());

    // Ends the transaction and with it the lock; the connection is then closed before the second
    // attempt.
    other->execute(QStringLiteral("ROLLBACK"));
    other.reset();
    buttonOf(host.problemView(), "tryAgain")->click();
    QVERIFY(host.isShopShowing());
    QCOMPARE(customerCount(), 3);
    host.dataStartup()->waitForWorkers();
}

// Enter on the screen takes the step most likely to help, Tab walks the buttons in reading order,
// and the question before a restore is answered from the keyboard too.
void DataProblemScreenTest::keyboardAloneRestores()
{
    const QString folder = freshFolder("keyboard");
    writeShopWithBackup(folder, 7);
    QVERIFY(QFile::resize(folder + QStringLiteral("/stonewick.db"), 0));

    ApplicationHost host;
    QVERIFY(host.start(folder));
    // Keyboard focus exists only in an active window, so the focus checks below would fail before
    // this point.
    QVERIFY(QTest::qWaitForWindowActive(host.mainWindow()));
    QTRY_COMPARE(QApplication::focusWidget(), buttonOf(host.problemView(), "restoreBackup"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), buttonOf(host.problemView(), "openDataFolder"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), buttonOf(host.problemView(), "tryAgain"));
    // Two steps back undo the two Tabs: from "tryAgain" over "openDataFolder" to "restoreBackup",
    // where Return is pressed next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), buttonOf(host.problemView(), "restoreBackup"));

    // Set up before Return is pressed, because that key press does not return until the question
    // is closed. The lambda runs in the question's event loop, waits for the box and presses
    // Return, which takes its default button.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(host.isShopShowing());
    // All 7 customers are back, which shows that the default answer to the question was the one
    // that restores.
    QCOMPARE(customerCount(), 7);
    host.dataStartup()->waitForWorkers();
}

STONEWICK_GUI_TEST_MAIN(DataProblemScreenTest)
#include "tst_DataProblemScreen.moc"
