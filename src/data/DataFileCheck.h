// Judging the shop's database file at start-up without writing to it: what is wrong, in terms the
// start-up screen can put into plain words.
#pragma once

#include <QString>

enum class DataFileProblem {
    None,
    Empty,        // the file is there but holds nothing (0 bytes)
    NotADatabase, // some other kind of file, or one whose first page is gone
    Damaged,      // a database with broken or missing pages
    ReadOnly,     // the file or its folder cannot be written to
    DiskFull,     // no room left to write
    Locked,       // another program holds the write lock
    CopyFailed,   // the copy taken before an upgrade could not be made, so the upgrade did not run
    Unopenable,   // anything else that stops the file from opening
};

struct DataFileVerdict
{
    DataFileProblem problem = DataFileProblem::None;
    // SQLite's own words, or the first line of the integrity check: for the log and the screen's
    // small print.
    QString detail;
    // True when there was no file yet: nothing to check, nothing to back up.
    bool isNewFile = false;

    bool ok() const { return problem == DataFileProblem::None; }
    static DataFileVerdict failure(DataFileProblem problem, const QString &detail)
    {
        return DataFileVerdict{problem, detail, false};
    }
};

namespace DataFileCheck {

// The problem an SQLite (extended) result code stands for; None for codes that say nothing about
// the file itself (a constraint, a syntax error).
DataFileProblem problemOf(int extendedCode);

// A failure with that code as its verdict; a code that names no problem of the file counts as
// Unopenable, since the file was not usable all the same.
DataFileVerdict failureOf(int extendedCode, const QString &detail);

// The fast look taken before the data layer opens the file: size and header, whether it opens
// for writing, the table catalogue, and whether another program holds the write lock (waiting at
// most `lockWaitMs`). Reads only; a missing file is reported as new. A file that is not a
// database is never opened by SQLite at all.
DataFileVerdict inspect(const QString &path, int lockWaitMs = 2000);

// SQLite's quick_check over every page, on a read-only connection of its own: safe to run on a
// worker thread while the data layer reads on the main one.
DataFileVerdict quickCheck(const QString &path);

} // namespace DataFileCheck
