// The one rule of the product searches (the products screen, the stock-adjustment list): a product
// matches when the typed text, without regard to case, is part of its design number or of its
// company's name. The products' texts are folded once, so a keystroke only compares.
#pragma once

#include "catalogue/CatalogueRecords.h"

#include <QList>
#include <QString>

class ProductSearch
{
public:
    void setProducts(const QList<Product> &products);
    // The text as typed becomes the search; an empty one matches every product.
    void setText(const QString &text) { m_folded = text.toCaseFolded(); }
    // Whether the product at this index of the list given to setProducts() matches.
    bool matches(qsizetype index) const
    {
        return m_folded.isEmpty() || m_design.at(index).contains(m_folded) || m_company.at(index).contains(m_folded);
    }

private:
    QList<QString> m_design;
    QList<QString> m_company;
    QString m_folded;
};
