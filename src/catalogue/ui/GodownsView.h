// The godowns screen: the storage places as cards, each opening the stock it holds.
#pragma once

#include "catalogue/ui/RecordCardsView.h"

class GodownsView : public RecordCardsView
{
    Q_OBJECT

public:
    explicit GodownsView(const ViewContext &context, QWidget *parent = nullptr);

protected:
    void load() override;
    QList<CardRecord> cardRecords(bool searched) const override;
    void saveRecord(qint64 id, const QString &name, const QString &location) override;
    void deleteRecord(qint64 id) override;
    QString stockSubtitle(const CardRecord &record) const override;
    std::optional<QList<StockEntry>> readStockRows(qint64 id) override { return m_stock.stockInGodown(id); }
    void prepareStockForm(StockInForm &form, qint64 id) override;
};
