// The product categories; the first four are fixed.
#include "catalogue/CategoryStore.h"

#include "app/ChangeHub.h"
#include "app/Localisation.h"
#include "catalogue/HsnCodes.h"
#include "data/ColumnReader.h"
#include "data/Database.h"

// Reads the active product categories from the database into the list the views show, and writes
// changes to them. Each change runs inside write, records a Catalogue change with ChangeHub in the
// same callback, then reports success and calls loadCategories, so the list is always rebuilt from
// the table rather than patched. The code after write assumes the change was made, so a failure
// must leave the callback as an exception.
CategoryStore::CategoryStore(Notifier &notifier, QObject *parent) : Store(notifier, parent) {}

// Ids 1 to 4 are looked up by a fixed text key, with the stored name passed along as the second
// argument. Id 5 and above return the stored name unchanged.
QString CategoryStore::shownName(qint64 id, const QString &storedName)
{
    switch (id) {
    case CategoryId::tiles: return t(QStringLiteral("tiles"), storedName);
    case CategoryId::marble: return t(QStringLiteral("marble"), storedName);
    case CategoryId::granite: return t(QStringLiteral("granite"), storedName);
    case CategoryId::kota: return t(QStringLiteral("kota"), storedName);
    default: return storedName;
    }
}

// Collects the rows in a local list and hands it to the model only if the read succeeded, so a
// failed read leaves the shown list as it was and emits nothing.
void CategoryStore::loadCategories()
{
    LoadingScope loading(*this);
    QList<Category> categories;
    const bool loaded = read(QString(), [&categories] {
        executeQueryEach(QStringLiteral("SELECT id, name, active, created_at, hsn_code FROM product_categories "
                                        "WHERE active = 1 ORDER BY id"),
                         {}, [&categories](const SqliteStatement &row) {
                             // The reader takes the columns in the order of the SELECT above, so
                             // the two must be changed together.
                             ColumnReader reader(row);
                             Category category;
                             category.id = reader.integer();
                             category.name = reader.text();
                             category.active = reader.flag();
                             category.createdAt = reader.text();
                             category.hsnCode = reader.text();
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
    const QString failure =
        t(QStringLiteral("categoryAddFailed"), QStringLiteral("Failed to add category. Name might already exist."));
    write(failure, [&name] {
        executeNonQuery(QStringLiteral("INSERT INTO product_categories (name) VALUES (?)"), {name});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(t(QStringLiteral("categoryAdded"), QStringLiteral("Category added")));
    loadCategories();
}

// Only clears the active flag. The row stays, so products that refer to the category keep a valid
// id.
void CategoryStore::deleteCategory(qint64 id)
{
    if (isFixedCategory(id)) {
        notifier().error(
            t(QStringLiteral("categoryDefaultUndeletable"), QStringLiteral("Cannot delete default categories")));
        return;
    }
    write(t(QStringLiteral("categoryDeleteFailed"), QStringLiteral("Failed to delete category")), [id] {
        executeNonQuery(QStringLiteral("UPDATE product_categories SET active = 0 WHERE id = ?"), {id});
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(t(QStringLiteral("categoryRemoved"), QStringLiteral("Category removed")));
    loadCategories();
}

void CategoryStore::setCategoryHsnCode(qint64 id, const QString &code)
{
    // Checked before anything is written, so a refused text leaves both the table and the list
    // alone.
    if (!HsnCodes::isBlankOrValid(code))
        refuse(HsnCodes::invalidText());
    const QString trimmed = code.trimmed();
    const QString failure = t(QStringLiteral("categoryHsnSaveFailed"), QStringLiteral("Failed to save the HSN code"));
    // A fixed category without a code is given its default at the next start; one the shop cleared
    // keeps an empty code instead, so that it stays cleared.
    const QVariant stored = !trimmed.isEmpty()    ? QVariant(trimmed)
                            : isFixedCategory(id) ? QVariant(QStringLiteral(""))
                                                  : QVariant();
    // For example " 6907 " is stored as 6907, while a blank text becomes an empty string for
    // category 2 and NULL for category 9.
    write(failure, [id, &stored] {
        // SQLite counts the rows the WHERE clause matched, even if the value is the same, so
        // saving an unchanged code still gives 1. Zero means the category is missing or deleted.
        const qint64 changed =
            executeNonQuery(QStringLiteral("UPDATE product_categories SET hsn_code = ? WHERE id = ? AND active = 1"),
                            {stored, id})
                .rowsAffected;
        if (changed == 0)
            throw OperationError(QStringLiteral("no active category %1").arg(id));
        // Every product of the category without a code of its own now prints this one.
        ChangeHub::instance().record(DataKind::Catalogue);
    });
    notifier().success(t(QStringLiteral("categoryHsnSaved"), QStringLiteral("HSN code saved")));
    loadCategories();
}
