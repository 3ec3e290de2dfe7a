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
    int months = 60;
    // Bills younger than this are the ones customers have not got round to paying yet; older ones
    // are nearly all settled.
    int unpaidDays = 180;
    // One customer runs an account and never settles it: exactly this many of their bills stay unpaid.
    int slowPayerBills = 200;
    // Names as a shop in Gujarat writes them: most in English, some in Gujarati or Hindi script.
    bool mixedScripts = false;

    // A small shop to try the program on by hand: half a year of business, a few hundred products
    // and invoices, a few godowns, some forty customers.
    static ShopSize demo();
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
    // The history ends before the day of `end` (UTC) begins and reaches `months` back from it.
    ShopGenerator(ShopSize size, QDateTime end, quint32 seed = 20261215);

    // Writes through bare prepared statements on the shared connection, a few transactions in all.
    // The schema must exist and hold no business rows yet.
    ShopCounts generate();

private:
    ShopSize m_size;
    QDateTime m_end;
    quint32 m_seed;
};
