// The screen shown in place of the shop when its data file cannot be used: what is wrong in plain
// words, which file, the latest backup, and what can be done about it.
#pragma once

#include "data/DataFileCheck.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class Button;
class QLabel;

class DataProblemView : public QWidget
{
    Q_OBJECT

public:
    explicit DataProblemView(QWidget *parent = nullptr);

    // `latestBackup` is when the newest usable backup was taken; none when there is no backup.
    void present(const DataFileVerdict &verdict, const QString &databasePath,
                 const std::optional<QDateTime> &latestBackup);

    DataFileProblem problem() const { return m_verdict.problem; }
    QString title() const;
    // When a backup was taken, as the screen and its questions say it.
    static QString momentText(const QDateTime &moment);

Q_SIGNALS:
    void restoreRequested();
    void openFolderRequested();
    void retryRequested();
    void quitRequested();

private:
    void relabel();
    static QString problemKey(DataFileProblem problem);

    DataFileVerdict m_verdict;
    QString m_path;
    std::optional<QDateTime> m_latestBackup;
    QLabel *m_title;
    QLabel *m_advice;
    QLabel *m_fileCaption;
    QLabel *m_file;
    QLabel *m_details;
    QLabel *m_backup;
    Button *m_restore;
    Button *m_openFolder;
    Button *m_retry;
    Button *m_quit;
};
