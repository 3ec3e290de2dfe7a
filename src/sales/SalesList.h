// The invoices for the views, newest sale date first, read a page at a time: years of invoices
// cost no more to open or to refresh after a sale than the first screen of them.
#pragma once

#include "app/RecordList.h"
#include "sales/InvoiceRecords.h"

class SqliteStatement;

class SalesList : public RecordList<Sale>
{
public:
    static constexpr int pageSize = 100;

    explicit SalesList(QObject *parent = nullptr);

    // Reads the first page again (after a change, or to start). Throws OperationError on failure.
    void reload();

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The columns of a sale row with its customer's name, for every query that reads sales.
    static QString selectSql();
    static Sale readSale(const SqliteStatement &row);

private:
    QList<Sale> page(const Sale *after) const;

    bool m_exhausted = true;
};
