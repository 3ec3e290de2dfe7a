// The copies of the data file on the settings screen, through the real program: a copy taken with
// "Backup Now" is checked and listed; a chosen copy put back replaces the data after a question,
// keeps the data it replaced as a copy, and every screen reads the restored data; a copy that cannot
// be used changes nothing and says why.
#include "TestEnvironment.h"
#include "support/ui/MessageBoxAnswer.h"

#include "app/ui/ApplicationRoot.h"
#include "app/ui/Button.h"
#include "app/ui/MainLayout.h"
#include "app/ui/RecordTable.h"
#include "app/ui/ToastArea.h"
#include "data/DataStartup.h"
#include "data/Database.h"
#include "main/ui/ApplicationHost.h"
#include "settings/ui/DatabaseCard.h"
#include "settings/ui/SettingsView.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QScrollArea>

namespace {

qint64 customerCount()
{
    return executeQuery(QStringLiteral("SELECT count(*) AS n FROM customers")).first().value(QStringLiteral("n")).toLongLong();
}

void addCustomers(int count)
{
    for (int index = 0; index < count; ++index)
        executeNonQuery(QStringLiteral("INSERT INTO customers (name) VALUES (?)"), {QStringLiteral("Customer %1").arg(index)});
}

// The kinds the list shows, top to bottom.
QStringList listedKinds(DatabaseCard *card)
{
    QStringList kinds;
    const QAbstractItemModel *model = card->table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        kinds.append(model->index(row, 1).data().toString());
    return kinds;
}

int rowOfKind(DatabaseCard *card, const QString &kind)
{
    return int(listedKinds(card).indexOf(kind));
}

} // namespace

class DatabaseCardTest : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseCardTest(TestEnvironment &environment) : m_environment(environment) {}

private Q_SLOTS:
    void initTestCase() { ApplicationHost::describeApplication(); }
    void backUpThenRestoreAChosenCopy();
    void anUnusableCopyChangesNothing();
    void keyboardAloneBacksUpAndRestores();

private:
    // A started program on a folder of its own, showing the settings screen, with the start's own
    // work (the file's check, the day's copy) finished.
    DatabaseCard *openSettings(ApplicationHost &host, const char *name)
    {
        const QString folder = m_environment.root() + QLatin1Char('/') + QLatin1String(name);
        if (!host.start(folder))
            return nullptr;
        host.dataStartup()->waitForWorkers();
        QCoreApplication::processEvents();
        host.root()->layout()->navigate(QStringLiteral("/settings"));
        auto *scroll = qobject_cast<QScrollArea *>(host.root()->layout()->currentView());
        auto *view = scroll ? qobject_cast<SettingsView *>(scroll->widget()) : nullptr;
        return view ? view->card<DatabaseCard>() : nullptr;
    }

    TestEnvironment &m_environment;
};

void DatabaseCardTest::backUpThenRestoreAChosenCopy()
{
    ApplicationHost host;
    DatabaseCard *card = openSettings(host, "restore");
    QVERIFY(card);
    const QString daily = DatabaseCard::kindText(BackupKind::Daily);
    const QString byHand = DatabaseCard::kindText(BackupKind::OnDemand);
    QCOMPARE(listedKinds(card), QStringList{daily});
    // Nothing chosen, nothing to put back.
    QVERIFY(!card->restoreButton()->isEnabled());

    addCustomers(5);
    card->backupButton()->click();
    QVERIFY(!card->backupButton()->isEnabled());
    QTRY_VERIFY(card->backupButton()->isEnabled());
    QVERIFY(host.root()->toasts()->visibleMessages().contains(QStringLiteral("Backup successful!")));
    QCOMPARE(listedKinds(card).size(), 2);
    QVERIFY(listedKinds(card).contains(byHand));

    addCustomers(3);
    QCOMPARE(customerCount(), 8);
    card->table()->setCurrentIndex(card->table()->model()->index(rowOfKind(card, byHand), 0));
    QVERIFY(card->restoreButton()->isEnabled());

    // Saying no changes nothing.
    MessageBoxAnswer answer(MessageBoxAnswer::No);
    card->restoreButton()->click();
    QCOMPARE(answer.texts().size(), 1);
    QVERIFY(answer.texts().first().startsWith(QStringLiteral("Are you sure? This will replace your current database.")));
    QCOMPARE(customerCount(), 8);

    answer.setAnswer(MessageBoxAnswer::Yes);
    card->restoreButton()->click();
    QVERIFY(host.isShopShowing());
    QCOMPARE(customerCount(), 5);
    // The data it replaced is kept as a copy, and the list says so.
    QTRY_VERIFY(listedKinds(card).contains(DatabaseCard::kindText(BackupKind::BeforeRestore)));
    // The restored file takes writes.
    addCustomers(1);
    QCOMPARE(customerCount(), 6);
    host.dataStartup()->waitForWorkers();
}

void DatabaseCardTest::anUnusableCopyChangesNothing()
{
    ApplicationHost host;
    DatabaseCard *card = openSettings(host, "unusable");
    QVERIFY(card);
    addCustomers(4);
    // The day's copy is damaged after it was listed.
    const int row = rowOfKind(card, DatabaseCard::kindText(BackupKind::Daily));
    QVERIFY(row >= 0);
    const QList<BackupCopy> copies = host.dataStartup()->backups().copies();
    QFile copy(copies.at(row).path);
    QVERIFY(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
    copy.write(QByteArray(4096, 'x'));
    copy.close();

    card->table()->setCurrentIndex(card->table()->model()->index(row, 0));
    MessageBoxAnswer answer(MessageBoxAnswer::Yes);
    card->restoreButton()->click();
    QVERIFY(host.isShopShowing());
    const QStringList messages = host.root()->toasts()->visibleMessages();
    QVERIFY2(std::any_of(messages.begin(), messages.end(),
                         [](const QString &message) { return message.startsWith(QStringLiteral("Restore failed: ")); }),
             qPrintable(messages.join(QLatin1Char('|'))));
    // The data in use is the same and still takes writes.
    QCOMPARE(customerCount(), 4);
    addCustomers(1);
    QCOMPARE(customerCount(), 5);
    host.dataStartup()->waitForWorkers();
}

// Space on "Backup Now" takes a copy; arrows choose it in the list, Enter asks to put it back.
void DatabaseCardTest::keyboardAloneBacksUpAndRestores()
{
    ApplicationHost host;
    DatabaseCard *card = openSettings(host, "keyboard");
    QVERIFY(card);
    addCustomers(2);
    card->backupButton()->setFocus();
    QTest::keyClick(card->backupButton(), Qt::Key_Space);
    QTRY_VERIFY(card->backupButton()->isEnabled());
    const int byHand = rowOfKind(card, DatabaseCard::kindText(BackupKind::OnDemand));
    QVERIFY(byHand >= 0);
    addCustomers(3);

    card->table()->setFocus();
    for (int row = 0; row < card->table()->model()->rowCount(); ++row)
        QTest::keyClick(card->table(), Qt::Key_Up);
    for (int row = 0; row < byHand; ++row)
        QTest::keyClick(card->table(), Qt::Key_Down);
    QCOMPARE(card->table()->currentIndex().row(), byHand);
    MessageBoxAnswer answer(MessageBoxAnswer::Yes);
    QTest::keyClick(card->table(), Qt::Key_Return);
    QCOMPARE(answer.texts().size(), 1);
    QCOMPARE(customerCount(), 2);
    host.dataStartup()->waitForWorkers();
}

STONEWICK_GUI_TEST_MAIN(DatabaseCardTest)
#include "tst_DatabaseCard.moc"
