// Changes the HSN code a product category gives its products that have none of their own.
#pragma once

#include "app/ui/OneFieldDialog.h"
#include "catalogue/CatalogueRecords.h"

class CategoryStore;

class CategoryHsnDialog : public OneFieldDialog
{
    Q_OBJECT

public:
    CategoryHsnDialog(CategoryStore &categories, QWidget *window);

    // Shows the category's code, ready to be typed over.
    void open(const Category &category);
    // Stores the trimmed code (none when blank) and closes; a text that is not a code stays in the
    // field with the reason under it. True when stored.
    bool save() override;
    void cancel() override;
    void retranslate() override;

    qint64 categoryId() const { return m_category.id; }
    QLabel *categoryLabel() const { return subjectLabel(); }
    LabelledInput *codeInput() const { return input(); }

Q_SIGNALS:
    void saved(qint64 categoryId);

private:
    CategoryStore &m_categories;
    Category m_category;
};
