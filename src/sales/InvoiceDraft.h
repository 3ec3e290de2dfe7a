// What the new-sale screen holds, and the draft that keeps it while the program runs: leaving the
// counter screen and coming back loses nothing.
#pragma once

#include "sales/InvoiceRecords.h"
#include "sales/SaleLine.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class KeyValueStore;

struct NewSaleState
{
    QString customerSearch;
    std::optional<qint64> customerId;
    bool walkIn = true;
    QList<SaleLine> lines;
    QString saleDate; // yyyy-MM-dd
    double discount = 0;
    qint64 gstRateId = 1;
    double paid = 0;
    QString paymentMethod = QStringLiteral("CASH");
    QString reference;
    QString notes;
    // What the bill must name and the buyer's record lacks, taken down at the counter.
    BillBuyer buyer;
    BillDelivery delivery;

    // A fresh screen on the given day.
    static NewSaleState fresh(const QString &saleDate);
    // Whether a draft of it is worth writing: lines, a customer, walk-in on, notes or a reference.
    bool worthKeeping() const;
    // Whether "Clear Draft" has anything to clear: lines, a customer, notes, a reference or a
    // delivery address or state.
    bool hasContent() const;
    // The sale as the store takes it: the day at midnight UTC, every line with its godown shares,
    // the GST amount as the sale's tax, the buyer and the delivery; no customer for a walk-in sale.
    SaleInput toSaleInput(double gstAmount) const;
};

namespace InvoiceDraft {

inline constexpr char storageKey[] = "stonewick_invoice_draft";

QJsonObject lineToJson(const SaleLine &line);
SaleLine lineFromJson(const QJsonObject &object);

QJsonObject toJson(const NewSaleState &state, const QDateTime &savedAt);
// Takes into `base` each field that is present and not empty or 0 (the walk-in flag whenever present).
NewSaleState fromJson(const QJsonObject &object, NewSaleState base);

// Writes the state when it is worth keeping; a failed write is ignored (the store logs it).
void save(KeyValueStore &store, const NewSaleState &state, const QDateTime &savedAt);
// The stored draft over `base`, or none when there is none or it cannot be read.
std::optional<NewSaleState> restore(const KeyValueStore &store, const NewSaleState &base);
void clear(KeyValueStore &store);

} // namespace InvoiceDraft
