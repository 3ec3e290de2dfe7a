// The products list: filtered by a search text and sorted by one column, in memory.
#include "catalogue/ProductListing.h"

#include "app/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// Sort keys of a text column: texts other than the design number compare as the locale compares
// words; a missing size or company counts as empty.
std::vector<QCollatorSortKey> textKeys(const QList<Product> &products, QString (*textOf)(const Product &))
{
    QCollator collator{QLocale(QStringLiteral("en_IN"))};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(products.size()));
    for (const Product &product : products)
        keys.push_back(collator.sortKey(textOf(product)));
    return keys;
}

} // namespace

void ProductListing::setProducts(QList<Product> products)
{
    m_products = std::move(products);
    m_matcher.setProducts(m_products);
    for (auto &order : m_orders)
        order.reset();
    rebuild();
}

void ProductListing::setSearch(const QString &text)
{
    m_search = text;
    m_matcher.setText(text);
    rebuild();
}

void ProductListing::clickColumn(Column column)
{
    m_ascending = column == m_column ? !m_ascending : true;
    m_column = column;
    rebuild();
}

// Every column's order starts from the design number's, so products alike in the sorted column
// stay in design-number order, in either direction.
const std::vector<int> &ProductListing::orderOf(Column column, bool ascending)
{
    std::optional<std::vector<int>> &cached = m_orders[size_t(column) * 2 + (ascending ? 0 : 1)];
    if (cached)
        return *cached;
    if (column == Column::DesignNo) {
        if (!ascending) {
            const std::vector<int> &forward = orderOf(Column::DesignNo, true);
            cached = std::vector<int>(forward.rbegin(), forward.rend());
            return *cached;
        }
        // A key per design number, made once, rather than the collator's rules run for every
        // comparison of the sort.
        std::vector<NaturalOrder::Key> keys;
        keys.reserve(size_t(m_products.size()));
        for (const Product &product : std::as_const(m_products))
            keys.emplace_back(product.designNo);
        std::vector<int> order(size_t(m_products.size()));
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
        cached = std::move(order);
        return *cached;
    }
    // Negative, zero or positive as product a sorts before, with or after product b, ascending.
    std::function<int(int, int)> compare;
    std::vector<QCollatorSortKey> keys;
    switch (column) {
    case Column::Size:
    case Column::Company:
        keys = textKeys(
            m_products, column == Column::Size ? +[](const Product &product) { return product.size; }
                                               : +[](const Product &product) { return product.companyName; });
        compare = [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]); };
        break;
    case Column::QuantityPerBox:
        compare = [this](int a, int b) {
            return (m_products.at(a).quantityPerBox > m_products.at(b).quantityPerBox)
                   - (m_products.at(a).quantityPerBox < m_products.at(b).quantityPerBox);
        };
        break;
    case Column::Price:
        compare = [this](int a, int b) {
            return (m_products.at(a).price > m_products.at(b).price)
                   - (m_products.at(a).price < m_products.at(b).price);
        };
        break;
    case Column::DesignNo: break;
    }
    std::vector<int> order = orderOf(Column::DesignNo, true);
    std::stable_sort(order.begin(), order.end(),
                     [&compare, ascending](int a, int b) { return ascending ? compare(a, b) < 0 : compare(a, b) > 0; });
    cached = std::move(order);
    return *cached;
}

void ProductListing::rebuild()
{
    const std::vector<int> &order = orderOf(m_column, m_ascending);
    m_rows.clear();
    m_rows.reserve(order.size());
    std::copy_if(order.begin(), order.end(), std::back_inserter(m_rows),
                 [this](int index) { return m_matcher.matches(index); });
}
