// The product categories: added here, and deleted unless they are default ones.
#pragma once

#include "catalogue/CategoryStore.h"
#include "settings/ui/SettingsCard.h"

class Button;
class LabelledInput;
class RemovableItemGrid;

class CategoriesCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit CategoriesCard(const ViewContext &context, QWidget *parent = nullptr);

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // Adds the category named in the field (trimmed); the field empties when it was added.
    void addCategory();

    RemovableItemGrid *categoryGrid() const { return m_grid; }
    LabelledInput *nameInput() const { return m_name; }
    Button *addButton() const { return m_add; }

private:
    void showCategories();
    void deleteCategory(qint64 id);

    CategoryStore m_categories;
    RemovableItemGrid *m_grid;
    LabelledInput *m_name;
    Button *m_add;
};
