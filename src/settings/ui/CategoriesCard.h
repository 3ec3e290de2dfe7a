// The product categories: added here, deleted unless they are default ones, and each one's HSN
// code shown and changed (the default ones' too).
#pragma once

#include "catalogue/CategoryStore.h"
#include "settings/ui/SettingsCard.h"

#include <QPointer>

class Button;
class CategoryHsnDialog;
class LabelledInput;
class RemovableItemGrid;

class CategoriesCard : public SettingsCard
{
    Q_OBJECT

public:
    explicit CategoriesCard(const ViewContext &context, QWidget *parent = nullptr);
    ~CategoriesCard() override;

    void reload() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    // Adds the category named in the field (trimmed); the field empties when it was added.
    void addCategory();
    // Opens the dialog that changes the category's HSN code.
    void editHsnCode(qint64 id);

    RemovableItemGrid *categoryGrid() const { return m_grid; }
    LabelledInput *nameInput() const { return m_name; }
    Button *addButton() const { return m_add; }
    // Made when first needed.
    CategoryHsnDialog *hsnDialog() const;

private:
    void showCategories();
    void deleteCategory(qint64 id);

    CategoryStore m_categories;
    RemovableItemGrid *m_grid;
    LabelledInput *m_name;
    Button *m_add;
    // A child of the window, not of the card; it uses the card's store, so it goes with the card.
    QPointer<CategoryHsnDialog> m_hsnDialog;
};
