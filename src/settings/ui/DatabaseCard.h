// The copies of the shop's data file kept beside it: their dates, kinds and sizes; one taken now,
// checked before it is listed; and one put back in place of the file, after a question, with the
// file it replaces kept as a copy first.
#pragma once

#include "app/RecordList.h"
#include "data/DatabaseBackups.h"
#include "settings/ui/SettingsCard.h"

template<typename Record>
class RecordTableModel;
class Button;
class QLabel;
class RecordTable;

// A copy as the list shows it: its place in the list and its size, read once.
struct ListedBackup
{
    qint64 id = 0;
    BackupCopy copy;
    qint64 bytes = 0;
};

class DatabaseCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit DatabaseCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // "12.4 MB", "820 KB".
    static QString sizeText(qint64 bytes);
    static QString kindText(BackupKind kind);

    RecordTable *table() const { return m_table; }
    Button *backupButton() const { return m_backupNow; }
    Button *restoreButton() const { return m_restore; }

private:
    void backUpNow();
    void restoreChosen();
    void showBackingUp(bool backingUp);
    void updateRestoreButton();

    QLabel *m_backupTitle;
    QLabel *m_backupText;
    Button *m_backupNow;
    QLabel *m_restoreTitle;
    QLabel *m_restoreText;
    Button *m_restore;
    RecordList<ListedBackup> m_copies;
    RecordTableModel<ListedBackup> *m_model;
    RecordTable *m_table;
    QLabel *m_empty;
    QLabel *m_folder;
};
