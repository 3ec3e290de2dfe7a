// Fills a database with a large, plausible shop: years of products, stock movements and sales.
#pragma once

#include <QString>

struct ShopSize
{
    int companies = 60;
    int godowns = 6;
    int products = 20000;
    int customers = 5000;
    int stockMovementsPerProduct = 10;
    int sales = 60000;
    int linesPerSale = 4;
};

class ShopGenerator
{
public:
    explicit ShopGenerator(ShopSize size, quint32 seed = 20261215);
    // Writes the rows through the data layer in one transaction; the schema must exist.
    void generate();

private:
    ShopSize m_size;
    quint32 m_seed;
};
