// Fills an empty shop database with years of plausible business: catalogue, stock, customers, invoices, payments.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct ShopSize
{
    int companies = 40;
    int godowns = 8;
    int products = 20000;
    int customers = 5000;
    int invoices = 200000;
    int years = 5;
    // One customer runs an account and never settles it: exactly this many of their bills stay unpaid.
    int slowPayerBills = 200;
};

// What the generator wrote, for the report.
struct ShopCounts
{
    qint64 saleItems = 0;
    qint64 stockDeductions = 0;
    qint64 stockMovements = 0;
    qint64 payments = 0;
    qint64 walkInSales = 0;
    qint64 unpaidSales = 0;
    qint64 slowPayerId = 0;
};

class ShopGenerator
{
public:
    // The history ends just before `end` and reaches `years` back from it.
    ShopGenerator(ShopSize size, QDateTime end, quint32 seed = 20261215);

    // Writes through bare prepared statements on the shared connection, a few transactions in all.
    // The schema must exist and hold no business rows yet.
    ShopCounts generate();

private:
    ShopSize m_size;
    QDateTime m_end;
    quint32 m_seed;
};
