// The GST rates an invoice or quotation picks from. The four rates the shop starts with stay.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "sales/BillingLookupRecords.h"

class GstRateStore : public Store
{
    Q_OBJECT

public:
    static constexpr qint64 noGstRateId = 1; // chosen when nothing else is

    explicit GstRateStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<GstRate> &gstRates() const { return m_model.records(); }
    RecordList<GstRate> *model() { return &m_model; }

    // Active rates, lowest percentage first.
    void loadGSTRates();
    void createGSTRate(const QString &name, double rate);
    void deleteGSTRate(qint64 id);

Q_SIGNALS:
    void gstRatesChanged();

private:
    RecordList<GstRate> m_model;
};
