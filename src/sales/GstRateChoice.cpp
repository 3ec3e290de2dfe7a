// The GST rate a new bill starts at.
#include "sales/GstRateChoice.h"

#include "main/KeyValueStore.h"

namespace {

const QString key = QString::fromLatin1(GstRateChoice::lastUsedKey);

} // namespace

qint64 GstRateChoice::startingRate(const QList<GstRate> &rates, bool shopHasGstin, std::optional<qint64> lastUsed)
{
    if (!shopHasGstin)
        return noGstRateId;
    const GstRate *eighteen = nullptr;
    const GstRate *firstAboveNothing = nullptr;
    for (const GstRate &rate : rates) {
        if (!rate.active)
            continue;
        // A rate switched off since it was last used is not offered, so it cannot be the start.
        if (lastUsed && rate.id == *lastUsed)
            return rate.id;
        if (!eighteen && qFuzzyCompare(rate.rate, 18.0))
            eighteen = &rate;
        if (!firstAboveNothing && rate.rate > 0)
            firstAboveNothing = &rate;
    }
    if (eighteen)
        return eighteen->id;
    return firstAboveNothing ? firstAboveNothing->id : noGstRateId;
}

std::optional<qint64> GstRateChoice::lastUsed(const KeyValueStore &store)
{
    bool read = false;
    const qint64 id = store.getItem(key).value_or(QString()).toLongLong(&read);
    return read && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

void GstRateChoice::remember(KeyValueStore &store, qint64 rateId)
{
    store.setItem(key, QString::number(rateId));
}
