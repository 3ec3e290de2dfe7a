// The demo shop: a small shop holding every kind of record the screens show, written into a folder
// laid out as an application data directory, for trying the program by hand and for screenshots.
#pragma once

#include "ShopBooks.h"
#include "ShopGenerator.h"

#include "app/Clock.h"

#include <QString>

// What the finished shop holds, counted from its database.
struct DemoShopContents
{
    QString databaseFile;
    qint64 companies = 0;
    qint64 godowns = 0;
    qint64 products = 0;
    qint64 stockRows = 0;
    qint64 stockMovements = 0;
    qint64 customers = 0;
    qint64 customersOwing = 0;
    qint64 customersWithCredit = 0;
    qint64 customersSettled = 0;
    qint64 invoices = 0;
    qint64 walkInInvoices = 0;
    qint64 paidInvoices = 0;
    qint64 partialInvoices = 0;
    qint64 pendingInvoices = 0;
    qint64 measuredLines = 0;
    qint64 payments = 0;
    qint64 dueReminders = 0;
    QString firstInvoiceDate;
    QString lastInvoiceDate;
    // The signed opening balances of the accounts opened with one, by customer id, and the books
    // checked with them.
    QHash<qint64, double> openingBalances;
    ShopBooks books;

    // A few lines for the terminal.
    QString summary() const;
};

class DemoShopWriter
{
public:
    // `clock` is the shop's today: the history ends the day before, today's business is written
    // through the stores the counter uses.
    explicit DemoShopWriter(Clock &clock = Clock::system());

    // Writes the shop into `folder` (created when missing) and leaves the data layer pointed at it.
    // Raises OperationError, before anything is written, for the user's own application data
    // directory and for a folder that already holds a database, unless `replaceExisting`; then the
    // old database file is removed first and the folder's other files are left alone.
    DemoShopContents write(const QString &folder, bool replaceExisting = false);

    // The file the application would open in that folder as its data directory.
    static QString databaseFile(const QString &folder);
    // Counts what the database the data layer has open holds, reminders due by this writer's clock;
    // `openingBalances` as for checkShopBooks.
    DemoShopContents contents(const QHash<qint64, double> &openingBalances = {}) const;

private:
    void writeToday(QHash<qint64, double> &openingBalances);

    Clock &m_clock;
};
