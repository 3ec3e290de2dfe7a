// The one rule of the product searches.
#include "catalogue/ProductSearch.h"

// Folds each design number and company name into two lists kept in step, so one index in matches()
// reaches both texts.
void ProductSearch::setProducts(const QList<Product> &products)
{
    m_design.clear();
    m_company.clear();
    m_design.reserve(products.size());
    m_company.reserve(products.size());
    for (const Product &product : products) {
        m_design.append(product.designNo.toCaseFolded());
        m_company.append(product.companyName.toCaseFolded());
    }
}
