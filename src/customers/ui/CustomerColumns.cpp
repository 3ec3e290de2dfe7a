// The columns the customers' table shows over the store's record list.
#include "customers/ui/CustomerColumns.h"

// Pairs each column's key and heading with a function that reads the value from a Customer. The
// balance goes out unformatted, and it is the one column that sets its own alignment, so that its
// figures line up at the right.
QList<RecordTableModel<Customer>::Column> CustomerColumns::customers()
{
    return {
        {QStringLiteral("name"), QStringLiteral("Name"), [](const Customer &c) { return QVariant(c.name); }},
        {QStringLiteral("phone"), QStringLiteral("Phone"), [](const Customer &c) { return QVariant(c.phone); }},
        {QStringLiteral("email"), QStringLiteral("Email"), [](const Customer &c) { return QVariant(c.email); }},
        {QStringLiteral("gstin"), QStringLiteral("GSTIN"), [](const Customer &c) { return QVariant(c.gstin); }},
        {QStringLiteral("balance"), QStringLiteral("Balance"), [](const Customer &c) { return QVariant(c.balance); },
         Qt::AlignRight | Qt::AlignVCenter},
    };
}
