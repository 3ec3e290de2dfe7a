// The GST rate a new bill at the counter starts at: a registered shop bills at its usual rate, the
// one of its last completed sale, else 18 %, else its first rate above nothing; a shop without a
// GSTIN starts at "No GST".
#pragma once

#include "sales/BillingLookupRecords.h"

#include <QList>
#include <QtGlobal>

#include <optional>

class KeyValueStore;

namespace GstRateChoice {

// The rate "No GST" the schema seeds, where every shop without a GSTIN starts.
inline constexpr qint64 noGstRateId = 1;
// In the interface's persistent store: the id of the rate of the last completed sale.
inline constexpr char lastUsedKey[] = "stonewick_last_gst_rate";

qint64 startingRate(const QList<GstRate> &rates, bool shopHasGstin, std::optional<qint64> lastUsed);

std::optional<qint64> lastUsed(const KeyValueStore &store);
void remember(KeyValueStore &store, qint64 rateId);

} // namespace GstRateChoice
