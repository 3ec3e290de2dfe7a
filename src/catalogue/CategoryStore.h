// The product categories. The first four (Tiles, Marble, Granite, Kota) are fixed: sales, pricing,
// returns and documents recognise them by id.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "catalogue/CatalogueRecords.h"

namespace CategoryId {
inline constexpr qint64 tiles = 1;
inline constexpr qint64 marble = 2;
inline constexpr qint64 granite = 3;
inline constexpr qint64 kota = 4;
} // namespace CategoryId

class CategoryStore : public Store
{
    Q_OBJECT

public:
    explicit CategoryStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<Category> &categories() const { return m_model.records(); }
    RecordList<Category> *model() { return &m_model; }

    static bool isFixedCategory(qint64 id) { return id >= CategoryId::tiles && id <= CategoryId::kota; }

    void loadCategories();
    void createCategory(const QString &name);
    void deleteCategory(qint64 id);

Q_SIGNALS:
    void categoriesChanged();

private:
    RecordList<Category> m_model;
};
