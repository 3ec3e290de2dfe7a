// The products list as the products screen shows it: filtered by a search text and sorted by one
// column, over the whole catalogue held in memory. Each column's order is worked out once per
// catalogue and kept, so a keystroke in the search box only walks that order.
#pragma once

#include "catalogue/CatalogueRecords.h"
#include "catalogue/ProductSearch.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class ProductListing
{
public:
    enum class Column { DesignNo, Size, QuantityPerBox, Company, Price };

    // A new catalogue (after a load); the search and the sort stay as they were.
    void setProducts(QList<Product> products);
    const QList<Product> &products() const { return m_products; }

    // A product matches when the text, without regard to case, is part of its design number or of
    // its company's name; an empty text matches every product.
    void setSearch(const QString &text);
    QString search() const { return m_search; }

    // Clicking a column's header: the sorted column again reverses the direction, another column
    // sorts ascending. Starts on the design number, ascending.
    void clickColumn(Column column);
    Column sortColumn() const { return m_column; }
    bool ascending() const { return m_ascending; }

    // The matching products in order, as indexes into products().
    const std::vector<int> &rows() const { return m_rows; }
    const Product &productAt(int row) const { return m_products.at(m_rows.at(size_t(row))); }

private:
    const std::vector<int> &orderOf(Column column, bool ascending);
    void rebuild();

    QList<Product> m_products;
    ProductSearch m_matcher;
    // Per column, ascending and descending: products alike in the column stay in design-number
    // order either way.
    std::array<std::optional<std::vector<int>>, 10> m_orders;
    QString m_search;
    Column m_column = Column::DesignNo;
    bool m_ascending = true;
    std::vector<int> m_rows;
};
