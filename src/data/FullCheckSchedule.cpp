// When the whole of the shop's file is read through for damage.
#include "data/FullCheckSchedule.h"

#include "main/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Decides from two marker files beside the database whether this start must check the whole file.
// The constructor looks for the running mark before markOpen() can write a new one, so the answer
// concerns the previous run. isDue() combines it with the stored date, and recordPassed() settles
// both.
QString besideDatabase(const QString &databasePath, const QString &suffix)
{
    const QFileInfo database(databasePath);
    // Only the last extension is dropped: shop.old.db gives shop.old.checked.
    return database.absoluteDir().filePath(database.completeBaseName() + suffix);
}

} // namespace

// m_runningPath must stay declared before m_uncleanStop, whose initialiser reads it.
FullCheckSchedule::FullCheckSchedule(const QString &databasePath, const Clock &clock)
    : m_checkedPath(besideDatabase(databasePath, QStringLiteral(".checked"))),
      m_runningPath(besideDatabase(databasePath, QStringLiteral(".running"))),
      m_clock(clock),
      m_uncleanStop(QFileInfo::exists(m_runningPath))
{}

bool FullCheckSchedule::isDue() const
{
    if (m_uncleanStop)
        return true;
    QFile file(m_checkedPath);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QDate passed = QDate::fromString(QString::fromLatin1(file.read(32).trimmed()), Qt::ISODate);
    // Empty or garbled text parses to an invalid date, which equals no real day, so the check is
    // due.
    return passed != m_clock.todayLocal();
}

void FullCheckSchedule::recordPassed()
{
    m_uncleanStop = false;
    QSaveFile file(m_checkedPath);
    // Not written means only that the next start checks the whole file again.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_clock.todayLocal().toString(Qt::ISODate).toLatin1()) < 0
        || !file.commit())
        qCWarning(lcDatabase) << "The date of the file's check could not be kept:" << file.errorString();
}

void FullCheckSchedule::markOpen()
{
    if (m_open)
        return;
    QFile file(m_runningPath);
    if (file.open(QIODevice::WriteOnly))
        m_open = true;
    else
        qCWarning(lcDatabase) << "The mark of an open file could not be written:" << file.errorString();
}

void FullCheckSchedule::markClosed()
{
    // A mark left by an earlier run stays unless markOpen() succeeded here.
    if (m_open && QFile::remove(m_runningPath))
        m_open = false;
}
