// The product categories; the first four are fixed.
#include "catalogue/CategoryStore.h"

#include "app/ChangeHub.h"
#include "data/ColumnReader.h"
#include "data/Database.h"

CategoryStore::CategoryStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

void CategoryStore::loadCategories()
{
    LoadingScope loading(*this);
    QList<Category> categories;
    const bool loaded = read(QString(), [&categories] {
        executeQueryEach(QStringLiteral("SELECT id, name, active, created_at FROM product_categories "
                                        "WHERE active = 1 ORDER BY id"),
                         {}, [&categories](const SqliteStatement &row) {
                             ColumnReader reader(row);
                             Category category;
                             category.id = reader.integer();
                             category.name = reader.text();
                             category.active = reader.flag();
                             category.createdAt = reader.text();
                             categories.append(category);
                         });
    });
    if (loaded) {
        m_model.setRecords(std::move(categories));
        Q_EMIT categoriesChanged();
    }
}

void CategoryStore::createCategory(const QString &name)
{
    write(QStringLiteral("Failed to add category. Name might already exist."), [&name] {
        executeNonQuery(QStringLiteral("INSERT INTO product_categories (name) VALUES (?)"), {name});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(QStringLiteral("Category added"));
    loadCategories();
}

void CategoryStore::deleteCategory(qint64 id)
{
    if (isFixedCategory(id)) {
        notifier().error(QStringLiteral("Cannot delete default categories"));
        return;
    }
    write(QStringLiteral("Failed to delete category"), [id] {
        executeNonQuery(QStringLiteral("UPDATE product_categories SET active = 0 WHERE id = ?"), {id});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(QStringLiteral("Category removed"));
    loadCategories();
}
