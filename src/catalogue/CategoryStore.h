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
    // The name a category is shown by: the four fixed ones in the user's language, the shop's own
    // as they were typed.
    static QString shownName(qint64 id, const QString &storedName);

    void loadCategories();
    void createCategory(const QString &name);
    void deleteCategory(qint64 id);
    // Sets the HSN code a category's products print unless they have their own: trimmed, none
    // when blank (NULL; an empty text for a fixed category, which would otherwise get its default
    // back at the next start); a text that is not a code (4, 6 or 8 digits) is refused and nothing
    // written. The fixed categories take a code too.
    void setCategoryHsnCode(qint64 id, const QString &code);

Q_SIGNALS:
    void categoriesChanged();

private:
    RecordList<Category> m_model;
};
