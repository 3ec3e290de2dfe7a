// Grabs the shell and every screen with the demo shop loaded in both themes, the three languages and
// the font sizes to PNG files, with a toast and an open dialog, so their look can be checked by eye:
//   QT_QPA_PLATFORM=offscreen stonewick-screenshots <output folder> [name]
// With a name, only the screens whose picture names start with it are grabbed.
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/QuickTour.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "data/Database.h"
#include "data/DatabaseSchema.h"
#include "main/TemporaryKeyValueStore.h"
#include "main/ui/ApplicationHost.h"
#include "main/ui/DataProblemView.h"
#include "settings/LocalBackups.h"

#include "DemoShopWriter.h"
#include "ScreenShots.h"
#include "app/Localisation.h"
#include "customers/CustomerStore.h"
#include "customers/ui/ReminderBell.h"
#include "documents/Formatting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// A window of the shop's size with the program's root in one look, its first-run setup done.
// The copies in the backups folder of the shop the pictures are taken on; nothing is taken or put back.
class FolderBackups : public LocalBackups
{
public:
    QList<BackupCopy> copies() const override { return DatabaseBackups(databaseFilePath()).copies(); }
    bool backUpNow() override { return false; }
    bool isBackingUp() const override { return false; }
    void restore(const BackupCopy &) override {}
};

struct ShotFrame
{
    ShotFrame(const QString &theme, const QString &language, int fontSize)
    {
        root.setLocalBackups(&backups);
        persistent.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
        window.resize(1400, 900);
        root.settings().setTheme(theme);
        root.settings().setLanguage(language);
        root.settings().setFontSize(fontSize);
    }

    FolderBackups backups;
    TemporaryKeyValueStore persistent;
    TemporaryKeyValueStore temporary;
    QWidget window;
    ApplicationRoot root{&window, persistent, temporary};
};

// Lets the window settle (layouts, toasts, fonts), then writes it to `name`.
void saveShot(QWidget &window, const QString &name)
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QApplication::processEvents();
    window.grab().save(name);
    std::printf("%s\n", qPrintable(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QApplication application(argc, argv);
    ApplicationHost::describeApplication();
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(output);
    // The demo shop as its own tool writes it, in a folder of its own.
    try {
        std::printf("%s\n", qPrintable(DemoShopWriter().write(home.path() + QStringLiteral("/demo-shop")).summary()));
        QDir().mkpath(home.path() + QStringLiteral("/empty-shop"));
        // Two copies for the settings screen's list.
        configureDatabaseDirectory(home.path() + QStringLiteral("/demo-shop"));
        DatabaseBackups(databaseFilePath()).takeFromFile(BackupKind::Daily);
        DatabaseBackups(databaseFilePath()).takeFromFile(BackupKind::OnDemand);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "stonewick-screenshots: the demo shop was not written: %s\n", error.what());
        return 1;
    }

    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    struct Look
    {
        QString theme;
        QString language;
        int fontSize;
    };
    QList<Look> looks;
    for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("gu"), QStringLiteral("hi")}) {
            for (const int fontSize : {16, 24})
                looks.append({theme, language, fontSize});
        }
    }
    const QString demoShop = home.path() + QStringLiteral("/demo-shop");
    const QString emptyShop = home.path() + QStringLiteral("/empty-shop");
    for (const ScreenShot &screen : catalogueScreenShots() + customerScreenShots() + salesScreenShots()
                                        + invoiceScreenShots() + reportScreenShots() + settingsScreenShots()) {
        if (!screen.name.startsWith(only))
            continue;
        configureDatabaseDirectory(screen.emptyShop ? emptyShop : demoShop);
        if (screen.emptyShop)
            initDatabase();
        for (const Look &look : looks) {
            ShotFrame frame(look.theme, look.language, look.fontSize);
            QWidget &window = frame.window;
            ApplicationRoot &root = frame.root;
            root.start();
            window.show();
            root.layout()->navigate(screen.route);
            auto *area = qobject_cast<QScrollArea *>(root.layout()->currentView());
            QApplication::processEvents();
            if (screen.prepare && area)
                screen.prepare(area->widget(), *root.layout());
            saveShot(screen.wholePage && area ? *area->widget() : window,
                     QStringLiteral("%1/%2-%3-%4-%5.png")
                         .arg(output, screen.name, look.theme, look.language)
                         .arg(look.fontSize));
        }
    }
    configureDatabaseDirectory(demoShop);
    // The bell with its badge and list, a due reminder's notice and the panel of invoices to collect,
    // over the invoices screen; the bell's list is a window of its own and is written beside it.
    if (QStringLiteral("reminders").startsWith(only) || only.isEmpty()) {
        for (const Look &look : looks) {
            // The reminder made due by the picture before is a week ahead again, so only this
            // picture's round announces it.
            executeNonQuery(QStringLiteral("UPDATE reminders SET reminder_date = ? WHERE status = 'PENDING'"),
                            {QDateTime::currentDateTimeUtc().addDays(7).toString(Qt::ISODateWithMs)});
            ShotFrame frame(look.theme, look.language, look.fontSize);
            QWidget &window = frame.window;
            ApplicationRoot &root = frame.root;
            root.start();
            window.show();
            root.layout()->navigate(QStringLiteral("/invoices"));
            auto *bell = qobject_cast<ReminderBell *>(root.layout()->reminderBell());
            if (!bell)
                return 1;
            // The watcher's first round, which gives every customer who owes a reminder.
            QElapsedTimer firstRound;
            firstRound.start();
            while (bell->badgeCount() == 0 && firstRound.elapsed() < 2000)
                QApplication::processEvents();
            // One reminder of the week ahead has come due.
            executeNonQuery(QStringLiteral("UPDATE reminders SET reminder_date = ? WHERE id = (SELECT MIN(id) FROM "
                                           "reminders WHERE status = 'PENDING')"),
                            {QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs)});
            bell->runWatcherRound();
            const QString name = QStringLiteral("%1/reminders-%2-%3-%4").arg(output, look.theme, look.language).arg(look.fontSize);
            saveShot(window, name + QStringLiteral(".png"));
            bell->openDropDown();
            if (bell->dropDown())
                saveShot(*bell->dropDown(), name + QStringLiteral("-bell.png"));
        }
    }

    // The first-run setup (empty form, and the page after saving) and a step of the tour over the
    // screen it talks about.
    for (const QString &stage :
         {QStringLiteral("first-run-setup"), QStringLiteral("first-run-saved"), QStringLiteral("first-run-tour")}) {
        if (!stage.startsWith(only))
            continue;
        for (const Look &look : looks) {
            ShotFrame frame(look.theme, look.language, look.fontSize);
            QWidget &window = frame.window;
            ApplicationRoot &root = frame.root;
            root.start();
            window.show();
            if (stage == QLatin1String("first-run-tour")) {
                auto *tour = new QuickTour(*root.layout(), frame.persistent, &window);
                tour->start();
                tour->goToStep(2);
            } else {
                auto *dialog = new BusinessSetupDialog(root.settings(), root.notifier(), frame.persistent, &window);
                dialog->open();
                if (stage == QLatin1String("first-run-saved")) {
                    // The demo shop's own details typed in again, so saving leaves them as they were.
                    root.settings().loadSettings();
                    const QVariantMap shop = root.settings().companySettings().value_or(QVariantMap());
                    dialog->nameInput()->setText(shop.value(QStringLiteral("name")).toString());
                    dialog->phoneInput()->setText(shop.value(QStringLiteral("phone")).toString());
                    dialog->emailInput()->setText(shop.value(QStringLiteral("email")).toString());
                    dialog->addressInput()->setText(shop.value(QStringLiteral("address")).toString());
                    dialog->gstinInput()->setText(shop.value(QStringLiteral("gstin")).toString());
                    dialog->upiInput()->setText(shop.value(QStringLiteral("upi_id")).toString());
                    dialog->save();
                }
            }
            saveShot(
                window,
                QStringLiteral("%1/%2-%3-%4-%5.png").arg(output, stage, look.theme, look.language).arg(look.fontSize));
        }
    }
    if (!only.isEmpty())
        return 0;

    struct Shot
    {
        QString theme;
        QString language;
        int fontSize;
        bool withDialog;
    };
    // Both themes, the three languages and the font sizes 16 and 24, a dialog open on half of them,
    // and the smallest font size once.
    QList<Shot> shots;
    for (const Look &look : looks)
        shots.append({look.theme, look.language, look.fontSize,
                      (look.fontSize == 24) == (look.theme == QLatin1String("dark"))});
    shots.append({QStringLiteral("light"), QStringLiteral("en"), 12, false});
    for (const Shot &shot : shots) {
        ShotFrame frame(shot.theme, shot.language, shot.fontSize);
        QWidget &window = frame.window;
        ApplicationRoot &root = frame.root;
        root.start();
        root.layout()->navigate(QStringLiteral("/customers"));
        // While no customers screen fills this area, a plain table of the demo's customers stands in,
        // so that names in the three scripts are seen in the shell's fonts.
        auto *area = qobject_cast<QScrollArea *>(root.layout()->currentView());
        if (area && area->widget() && area->widget()->findChildren<QWidget *>().isEmpty()) {
            CustomerStore customers(root.notifier());
            customers.loadCustomers();
            // In the order the accounts were opened, so the three scripts mix on the first screen.
            QList<Customer> byPhone = customers.customers();
            std::sort(byPhone.begin(), byPhone.end(),
                      [](const Customer &a, const Customer &b) { return a.phone < b.phone; });
            auto *table = new QTableView;
            auto *rows = new QStandardItemModel(0, 3, table);
            rows->setHorizontalHeaderLabels({t(QStringLiteral("name"), QStringLiteral("Name")),
                                             t(QStringLiteral("phone"), QStringLiteral("Phone")),
                                             t(QStringLiteral("balance"), QStringLiteral("Balance"))});
            for (const Customer &customer : std::as_const(byPhone)) {
                auto *balance = new QStandardItem(Formatting::formatCurrency(customer.balance));
                balance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                rows->appendRow({new QStandardItem(customer.name), new QStandardItem(customer.phone), balance});
            }
            table->setModel(rows);
            table->verticalHeader()->hide();
            table->resizeColumnsToContents();
            (new QVBoxLayout(area->widget()))->addWidget(table);
        }
        window.show();
        root.notifier().success(QStringLiteral("Sale created: 12"));
        root.notifier().error(QStringLiteral("Failed to load sales"));
        if (shot.withDialog) {
            auto *dialog = new ModalDialog(&window);
            dialog->setTitle(QStringLiteral("Add Customer"));
            auto *body = new QWidget;
            auto *layout = new QVBoxLayout(body);
            layout->addWidget(new QLabel(QStringLiteral("Choose a product")));
            auto *select = new SearchableSelect;
            select->setOptions({{1, QStringLiteral("Agra Granite")},
                                {2, QStringLiteral("Granite")},
                                {3, QStringLiteral("Green Marble")}});
            layout->addWidget(select);
            layout->addWidget(new Button(QStringLiteral("Save")));
            auto *bodyLayout = new QVBoxLayout(dialog->body());
            bodyLayout->setContentsMargins(0, 0, 0, 0);
            bodyLayout->addWidget(body);
            dialog->open();
        }
        saveShot(window,
                 QStringLiteral("%1/shell-%2-%3-%4.png").arg(output, shot.theme, shot.language).arg(shot.fontSize));
    }

    // The screen shown in place of the shop when its data file cannot be used, with a different
    // problem on each picture so every kind of advice is seen in some language.
    struct ProblemShot
    {
        QString theme;
        QString language;
        int fontSize;
        DataFileProblem problem;
    };
    const DataFileProblem problems[] = {DataFileProblem::Damaged,    DataFileProblem::NotADatabase,
                                        DataFileProblem::DiskFull,   DataFileProblem::Locked,
                                        DataFileProblem::ReadOnly,   DataFileProblem::Empty,
                                        DataFileProblem::CopyFailed, DataFileProblem::Unopenable};
    QList<ProblemShot> problemShots;
    for (const Look &look : looks)
        problemShots.append(
            {look.theme, look.language, look.fontSize, problems[problemShots.size() % std::size(problems)]});
    for (const auto &shot : problemShots) {
        ShotFrame frame(shot.theme, shot.language, shot.fontSize);
        QWidget &window = frame.window;
        ApplicationRoot &root = frame.root;
        root.applyPreferences();
        auto *view = new DataProblemView;
        (new QVBoxLayout(&window))->addWidget(view);
        view->present(DataFileVerdict::failure(shot.problem, QStringLiteral("database disk image is malformed")),
                      QStringLiteral("C:/Users/Shop/AppData/Roaming/com.stonewick.manager/stonewick.db"),
                      QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        window.show();
        saveShot(
            window,
            QStringLiteral("%1/data-problem-%2-%3-%4.png").arg(output, shot.theme, shot.language).arg(shot.fontSize));
    }
    return 0;
}
