// Announcements of what a committed write changed, once per commit.
#include "app/ChangeHub.h"
#include "data/Database.h"
#include "data/TransactionGuard.h"
#include "main/LogCategories.h"

// Collects the kinds of data that writes touch and emits them as one signal after the commit.
// record() either adds to the pending set or announces at once, and the end of a transaction,
// heard through the listener set in the constructor, empties that set.
ChangeHub &ChangeHub::instance()
{
    static ChangeHub hub;
    return hub;
}

ChangeHub::ChangeHub()
{
    qRegisterMetaType<DataKinds>();
    TransactionGuard::setEndListener([this](bool committed) { transactionEnded(committed); });
}

void ChangeHub::record(DataKinds kinds)
{
    if (!kinds)
        return;
    // Kinds add up as flags: Sales, then Stock, then Sales again end as one announcement of Sales
    // and Stock.
    if (databaseConnection().inTransaction())
        m_pending |= kinds;
    else
        announce(kinds);
}

void ChangeHub::transactionEnded(bool committed)
{
    // Emptied whatever the outcome, or kinds from a rolled-back transaction would be announced
    // with the next commit.
    const DataKinds kinds = m_pending;
    m_pending = {};
    if (committed && kinds)
        announce(kinds);
}

void ChangeHub::announce(DataKinds kinds)
{
    qCDebug(lcStores) << "Changed:" << names(kinds);
    // The kinds are captured by value, since the call runs after this function has returned.
    QMetaObject::invokeMethod(
        this, [this, kinds] { Q_EMIT changed(kinds); }, Qt::QueuedConnection);
}

QStringList ChangeHub::names(DataKinds kinds)
{
    static const QList<QPair<DataKind, QString>> known{
        {DataKind::Sales, QStringLiteral("sales")},         {DataKind::Stock, QStringLiteral("stock")},
        {DataKind::Customers, QStringLiteral("customers")}, {DataKind::Payments, QStringLiteral("payments")},
        {DataKind::Catalogue, QStringLiteral("catalogue")}, {DataKind::Godowns, QStringLiteral("godowns")},
        {DataKind::Settings, QStringLiteral("settings")},   {DataKind::Reminders, QStringLiteral("reminders")},
        {DataKind::Returns, QStringLiteral("returns")},     {DataKind::Quotations, QStringLiteral("quotations")},
    };
    QStringList result;
    for (const auto &[kind, name] : known) {
        if (kinds.testFlag(kind))
            result.append(name);
    }
    return result;
}
