/*
 * Shows the kept copies of the data in a table, takes a further copy on request and puts a chosen
 * one back. Button presses go to the LocalBackups object of the context, and its signals bring the
 * outcome: a copy taken, a restore done and a restore failed each reread the list through
 * reload(), while a failed backup just resets the button and reports. The model and
 * restoreChosen() both work from m_copies, so a table row number is also an index into its
 * records. The backups pointer may be null; the list is then empty and both actions return at
 * once.
 */
#include "settings/ui/DatabaseCard.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/RecordTable.h"
#include "app/ui/RecordTableModel.h"
#include "documents/Formatting.h"
#include "settings/LocalBackups.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Shared by the table's first column and the restore question, so the user meets the same wording
// for a copy in both places.
QString takenText(const BackupCopy &copy)
{
    return Formatting::screenDateTime(copy.takenAt);
}

// A titled panel of the card: its title, its line, and its buttons at the right.
QHBoxLayout *panelHead(QLabel *title, QLabel *text, QWidget *action)
{
    title->setObjectName(QStringLiteral("sectionTitle"));
    text->setObjectName(QStringLiteral("mutedText"));
    text->setWordWrap(true);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(title);
    words->addWidget(text);
    // The words take all the spare width through the stretch of 1, which keeps the action at the
    // right edge. The layout is returned without a parent; the caller's addLayout() takes it over.
    auto *head = new QHBoxLayout;
    head->addLayout(words, 1);
    head->addWidget(action, 0, Qt::AlignVCenter);
    return head;
}

} // namespace

DatabaseCard::DatabaseCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("databaseManagement"), QStringLiteral("Database Management"), parent),
      m_backupTitle(new QLabel),
      m_backupText(new QLabel),
      m_backupNow(new Button),
      m_restoreTitle(new QLabel),
      m_restoreText(new QLabel),
      m_restore(new Button(QString(), Button::Variant::Danger)),
      m_table(new RecordTable),
      m_empty(new QLabel),
      m_folder(new QLabel)
{
    setObjectName(QStringLiteral("databaseCard"));
    m_backupNow->setObjectName(QStringLiteral("backupNow"));
    m_restore->setObjectName(QStringLiteral("restoreBackup"));
    m_table->setObjectName(QStringLiteral("backupCopies"));
    m_empty->setObjectName(QStringLiteral("emptyState"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_folder->setObjectName(QStringLiteral("mutedText"));
    m_folder->setWordWrap(true);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The model is given the address of m_copies, so reload() changes the rows by setting records
    // there. The column order (0 taken, 1 kind, 2 size) is relied on by the stretch column, the
    // fitter below and the header refresh in retranslate().
    m_model = new RecordTableModel<ListedBackup>(
        &m_copies,
        {{QStringLiteral("backupTaken"), QStringLiteral("Taken"),
          [](const ListedBackup &listed) { return QVariant(takenText(listed.copy)); }},
         {QStringLiteral("backupKind"), QStringLiteral("Kind"),
          [](const ListedBackup &listed) { return QVariant(kindText(listed.copy.kind)); }},
         {QStringLiteral("backupSize"), QStringLiteral("Size"),
          [](const ListedBackup &listed) { return QVariant(sizeText(listed.bytes)); }, Qt::AlignRight | Qt::AlignVCenter}},
        this);
    m_table->setModel(m_model);
    m_table->setStretchColumn(1);
    // Columns 0 and 2 get widths measured from the widest text expected in the table's present
    // font, plus 32 pixels; column 1 stretches over the rest. The samples follow the formats of
    // takenText() and sizeText() and have to change with them.
    m_table->setColumnFitter([this](QList<RecordTable::Width> &fixed, QList<RecordTable::Width> &) {
        const QFontMetrics metrics(m_table->font());
        fixed.append(
            {0, metrics.horizontalAdvance(Formatting::widestScreenDate(m_table->font()) + QStringLiteral(", 00:00"))
                    + 32});
        fixed.append({2, metrics.horizontalAdvance(QStringLiteral("0000.0 MB")) + 32});
    });

    column()->addLayout(panelHead(m_backupTitle, m_backupText, m_backupNow));
    column()->addSpacing(8);
    column()->addLayout(panelHead(m_restoreTitle, m_restoreText, m_restore));
    column()->addWidget(m_table);
    column()->addWidget(m_empty);
    column()->addWidget(m_folder);

    connect(m_backupNow, &QPushButton::clicked, this, &DatabaseCard::backUpNow);
    connect(m_restore, &QPushButton::clicked, this, &DatabaseCard::restoreChosen);
    // Must come after setModel(), because a Qt view gets a new selection model along with its
    // model and a connection to the earlier one would stay silent.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DatabaseCard::updateRestoreButton);
    // Enter on a chosen copy asks to put it back, as the button does.
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), m_table, nullptr, nullptr, Qt::WidgetShortcut);
    // The widget context limits the shortcut to when the table itself has the focus. With no row
    // chosen restoreChosen() simply returns.
    connect(enter, &QShortcut::activated, this, &DatabaseCard::restoreChosen);

    if (LocalBackups *backups = context.backups) {
        // reload() asks the backups again whether one is running, so its answer is the one the
        // button ends up showing. The lambdas reach context() through this because the
        // constructor's parameter of the same name hides the method.
        connect(backups, &LocalBackups::backupTaken, this, [this](const QString &) {
            showBackingUp(false);
            reload();
            this->context().notifier.success(t(QStringLiteral("backupSuccess"), QStringLiteral("Backup successful!")));
        });
        // The list is not reread here; only the button goes back to its normal state before the
        // reason is shown.
        connect(backups, &LocalBackups::backupFailed, this, [this](const QString &message) {
            showBackingUp(false);
            this->context().notifier.error(t(QStringLiteral("backupFailed"), QStringLiteral("Backup failed"))
                                           + QStringLiteral(": ") + message);
        });
        connect(backups, &LocalBackups::restored, this, [this] {
            reload();
            this->context().notifier.success(
                t(QStringLiteral("localRestoreDone"),
                  QStringLiteral("The backup was restored. The data as it was before is kept as a backup too.")));
        });
        // Unlike a failed backup, a failed restore rereads the list, so that a copy made before
        // the failure would appear.
        connect(backups, &LocalBackups::restoreFailed, this, [this](const QString &message) {
            reload();
            this->context().notifier.error(t(QStringLiteral("restoreFailed"), QStringLiteral("Restore failed"))
                                           + QStringLiteral(": ") + message);
        });
    }
    retranslate();
}

// Rebuilds the rows while keeping the user's choice. The choice is remembered by file path, not by
// row: if a new copy comes in ahead of the chosen one in row 0, the loop finds it again in row 1.
// The path has to be read before setRecords() replaces the records.
void DatabaseCard::reload()
{
    const LocalBackups *backups = context().backups;
    const QString chosen = m_table->currentIndex().isValid()
                               ? m_copies.records().value(m_table->currentIndex().row()).copy.path
                               : QString();
    QList<ListedBackup> listed;
    // Ids are just positions counted from 1, so the same copy may get another id at the next
    // reload. Sizes are read here once, and the table then shows the stored number.
    for (const BackupCopy &copy : backups ? backups->copies() : QList<BackupCopy>())
        listed.append({qint64(listed.size()) + 1, copy, LocalBackups::sizeOf(copy)});
    m_copies.setRecords(listed);
    const QList<ListedBackup> &copies = m_copies.records();
    for (int row = 0; row < copies.size(); ++row) {
        if (copies.at(row).copy.path == chosen)
            m_table->setCurrentIndex(m_model->index(row, 0));
    }
    m_table->setVisible(!copies.isEmpty());
    m_empty->setVisible(copies.isEmpty());
    // The folder is derived from the first copy's path, so it can be named only when there is a
    // copy; otherwise the line is hidden below.
    if (!copies.isEmpty())
        m_folder->setText(t(QStringLiteral("backupFolder"), QStringLiteral("Kept in %1"))
                              .arg(QDir::toNativeSeparators(QFileInfo(copies.first().copy.path).absolutePath())));
    m_folder->setVisible(!copies.isEmpty());
    // As many rows as there are copies, up to eight; more scroll.
    const int rows = int(std::min<qsizetype>(copies.size(), 8));
    // Header, rows and both frame edges add up to the height: 3 copies give three rows, 12 give
    // eight and a scroll bar.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height()
                            + rows * m_table->verticalHeader()->defaultSectionSize() + 2 * m_table->frameWidth());
    showBackingUp(backups && backups->isBackingUp());
    // Called directly because a model reset clears the current row without sending
    // currentRowChanged, which would leave the button in its old state.
    updateRestoreButton();
}

void DatabaseCard::retranslate()
{
    SettingsCard::retranslate();
    setDescription(t(QStringLiteral("databaseManagementDesc"),
                     QStringLiteral("Copies of the shop's data are kept on this computer: one each day the program "
                                    "starts, one before each update, and the ones you take here.")));
    m_backupTitle->setText(t(QStringLiteral("backupDatabase"), QStringLiteral("Backup Database")));
    m_backupText->setText(t(QStringLiteral("backupDatabaseDesc"), QStringLiteral("Create a backup of your database")));
    m_restoreTitle->setText(t(QStringLiteral("restoreDatabase"), QStringLiteral("Restore Database")));
    m_restoreText->setText(t(QStringLiteral("restoreDatabaseChosen"),
                             QStringLiteral("Choose a backup in the list to put it in place of the current data")));
    m_restore->setText(t(QStringLiteral("restoreBackup"), QStringLiteral("Restore")));
    m_empty->setText(t(QStringLiteral("noBackupsYet"), QStringLiteral("No backups yet")));
    // Makes the view ask again for the titles of columns 0 to 2, which it would otherwise keep
    // showing in the former language.
    m_model->headerDataChanged(Qt::Horizontal, 0, 2);
    const LocalBackups *backups = context().backups;
    // The button's text depends on whether a backup is running, so a language change in the middle
    // of one keeps the busy wording and the disabled state.
    showBackingUp(backups && backups->isBackingUp());
}

void DatabaseCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    // The fitter measures with the table's font, so the widths are worked out again once the base
    // class has applied the theme.
    m_table->fitColumns();
}

// From 1,048,576 bytes up the size is given in MB with one decimal; below that it is rounded up to
// whole KB. So 1 byte gives "1 KB", 839,680 bytes give "820 KB" and 0 gives "0 KB". The fixed
// locale keeps the digits and separators the same whatever the system's language.
QString DatabaseCard::sizeText(qint64 bytes)
{
    const QLocale english(QLocale::English, QLocale::India);
    if (bytes >= 1024 * 1024)
        return english.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return english.toString((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

QString DatabaseCard::kindText(BackupKind kind)
{
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // out a kind added later. The empty text is reached only by a value outside these cases.
    switch (kind) {
    case BackupKind::Daily: return t(QStringLiteral("backupKindDaily"), QStringLiteral("Daily"));
    case BackupKind::PreUpgrade: return t(QStringLiteral("backupKindPreUpgrade"), QStringLiteral("Before an update"));
    case BackupKind::OnDemand: return t(QStringLiteral("backupKindOnDemand"), QStringLiteral("Taken by hand"));
    case BackupKind::BeforeRestore:
        return t(QStringLiteral("backupKindBeforeRestore"), QStringLiteral("Before a restore"));
    }
    return QString();
}

void DatabaseCard::backUpNow()
{
    LocalBackups *backups = context().backups;
    if (!backups)
        return;
    // False means that no backup was started, and the button is left alone. True means only that
    // one has begun; the signals connected in the constructor report how it ended and free the
    // button.
    if (!backups->backUpNow()) {
        context().notifier.info(t(QStringLiteral("backupBusy"),
                                  QStringLiteral("A backup is being taken already. Please try again in a moment.")));
        return;
    }
    showBackingUp(true);
}

void DatabaseCard::restoreChosen()
{
    LocalBackups *backups = context().backups;
    const QModelIndex current = m_table->currentIndex();
    if (!backups || !current.isValid() || current.row() >= m_copies.records().size())
        return;
    // Taken by value, because the question below waits for the user and a backup finishing
    // meanwhile would run reload() and replace the records a reference points into.
    const BackupCopy copy = m_copies.records().at(current.row()).copy;
    const QString question =
        t(QStringLiteral("confirmRestore"), QStringLiteral("Are you sure? This will replace your current database."))
        + QStringLiteral("\n\n")
        + t(QStringLiteral("restoreBackupOf"), QStringLiteral("Backup of %1 (%2)")).arg(takenText(copy), kindText(copy.kind));
    if (!MessageBoxes::confirm(window(), question))
        return;
    // Nothing is reported here; the outcome arrives through the restored and restoreFailed
    // signals.
    backups->restore(copy);
}

void DatabaseCard::showBackingUp(bool backingUp)
{
    m_backupNow->setEnabled(!backingUp);
    m_backupNow->setText(backingUp ? t(QStringLiteral("backingUp"), QStringLiteral("Backing up..."))
                                   : t(QStringLiteral("backupNow"), QStringLiteral("Backup Now")));
}

void DatabaseCard::updateRestoreButton()
{
    m_restore->setEnabled(m_table->currentIndex().isValid());
}
