// The phone and GSTIN among changed fields, checked before a store writes them.
#include "customers/ContactCheck.h"

#include "customers/GstinCheck.h"
#include "customers/PhoneNumber.h"

// Checks the phone and GSTIN in a list of field changes, then rewrites each GSTIN in its stored
// form, leaving other columns alone.
QString ContactCheck::prepare(FieldChanges &changes)
{
    for (const auto &[column, value] : changes) {
        const QString why = column == QLatin1String("phone")   ? PhoneNumber::refusal(value.toString())
                            : column == QLatin1String("gstin") ? GstinCheck::refusal(value.toString())
                                                               : QString();
        if (!why.isEmpty())
            return why;
    }
    // A separate pass, so a refusal leaves the whole list as it was given.
    for (auto &[column, value] : changes) {
        if (column == QLatin1String("gstin") && !value.toString().trimmed().isEmpty())
            value = GstinCheck::normalised(value.toString());
    }
    return {};
}
