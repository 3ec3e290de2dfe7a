// The companies screen: the makers and brands as cards, each opening the stock of its products.
#pragma once

#include "catalogue/CompanyStore.h"
#include "catalogue/ui/RecordCardsView.h"

// Presents companies through the shared card screen, keeping them in a store of its own and taking
// stock from the inherited m_stock. The loading state and the stock rows are passed on inline from
// those two.
class CompaniesView : public RecordCardsView
{
    Q_OBJECT

public:
    explicit CompaniesView(const ViewContext &context, QWidget *parent = nullptr);

protected:
    void load() override;
    QList<CardRecord> cardRecords(bool searched) const override;
    bool isLoadingRecords() const override { return m_companies.isLoading(); }
    void saveRecord(qint64 id, const QString &name, const QString &location) override;
    void deleteRecord(qint64 id) override;
    QString stockSubtitle(const CardRecord &record) const override;
    std::optional<QList<StockEntry>> readStockRows(qint64 id) override { return m_stock.stockOfCompany(id); }
    void prepareStockForm(StockInForm &form, qint64 id) override;
    void searchChanged(const QString &text) override;

private:
    // Constructed after the RecordCardsView part, so nothing run by the base constructor may use
    // it.
    CompanyStore m_companies;
};
