// Announcements of what a committed write changed. A sale moves stock and a customer's balance as
// well as its own rows; every view that shows any of these hears of it and refreshes, so no screen
// kept alive by the main layout is ever stale, and no store reaches into another to refresh it.
#pragma once

#include <QFlags>
#include <QObject>
#include <QStringList>

enum class DataKind : unsigned {
    Sales = 1u << 0,     // invoices and their lines
    Stock = 1u << 1,     // quantities in the godowns and their history
    Customers = 1u << 2, // customers and their balances
    Payments = 1u << 3,  // money received
    Catalogue = 1u << 4, // products, companies, categories
    Godowns = 1u << 5,
    Settings = 1u << 6, // the shop's details, GST rates, cutting types, invoice layout
    Reminders = 1u << 7,
    Returns = 1u << 8,
    Quotations = 1u << 9,
};
Q_DECLARE_FLAGS(DataKinds, DataKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataKinds)

// Every kind: what changed when the whole data file was put back from a copy.
inline constexpr DataKinds allDataKinds = DataKind::Sales | DataKind::Stock | DataKind::Customers | DataKind::Payments
                                          | DataKind::Catalogue | DataKind::Godowns | DataKind::Settings
                                          | DataKind::Reminders | DataKind::Returns | DataKind::Quotations;

class ChangeHub : public QObject
{
    Q_OBJECT

public:
    static ChangeHub &instance();

    // Notes that the write in progress changes these kinds. Inside a transaction they are
    // announced once, after the outermost transaction commits, and forgotten if it rolls back;
    // outside a transaction the write has already happened and they are announced now.
    void record(DataKinds kinds);

    // "sales", "stock", ... in the order of DataKind: for logs and tests.
    static QStringList names(DataKinds kinds);

Q_SIGNALS:
    // Delivered from the event loop, never from inside the write, so a listener that reads the
    // database sees the committed rows and a listener that fails cannot fail the write.
    void changed(DataKinds kinds);

private:
    ChangeHub();
    void transactionEnded(bool committed);
    void announce(DataKinds kinds);

    DataKinds m_pending;
};

Q_DECLARE_METATYPE(DataKinds)
