// The shop's own names of stone cuts, offered as suggestions; the list grows as lines use new ones.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "sales/BillingLookupRecords.h"

class CuttingTypeStore : public Store
{
    Q_OBJECT

public:
    explicit CuttingTypeStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<CuttingType> &cuttingTypes() const { return m_model.records(); }
    RecordList<CuttingType> *model() { return &m_model; }

    void loadCuttingTypes();
    // Adds a trimmed name unless it is empty or already known in any letter case.
    void addCuttingType(const QString &name);
    // Names containing the typed text, ignoring case; all names for empty text; in list order.
    QStringList suggestions(const QString &typed) const;

Q_SIGNALS:
    void cuttingTypesChanged();

private:
    RecordList<CuttingType> m_model;
    bool m_loaded = false;
};
