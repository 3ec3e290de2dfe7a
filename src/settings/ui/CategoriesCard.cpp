// The product categories card of the settings screen.
#include "settings/ui/CategoriesCard.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "main/OperationError.h"
#include "settings/ui/RemovableItemGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Tiles, Marble and Granite carry no delete button. Kota (4) does, though the store keeps it too
// and says so: the button is how the shop learns that the four first categories stay.
constexpr qint64 lastCategoryWithoutButton = CategoryId::granite;

} // namespace

CategoriesCard::CategoriesCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("productCategories"), QStringLiteral("Product Categories"), parent),
      m_categories(context.notifier),
      m_grid(new RemovableItemGrid),
      m_name(new LabelledInput),
      m_add(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("categoriesCard"));
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_name, 1);
    addRow->addWidget(m_add, 0, Qt::AlignBottom);
    column()->addWidget(m_grid);
    column()->addLayout(addRow);
    column()->addStretch(1);
    setTabOrder(m_name->lineEdit(), m_add);

    connect(&m_categories, &CategoryStore::categoriesChanged, this, &CategoriesCard::showCategories);
    connect(m_grid, &RemovableItemGrid::removeRequested, this, &CategoriesCard::deleteCategory);
    connect(m_add, &QPushButton::clicked, this, &CategoriesCard::addCategory);
    connect(m_name, &LabelledInput::returnPressed, this, &CategoriesCard::addCategory);
    retranslate();
}

void CategoriesCard::reload()
{
    m_categories.loadCategories();
}

void CategoriesCard::showCategories()
{
    QList<RemovableItemGrid::Item> items;
    for (const Category &category : m_categories.categories())
        items.append({category.id, category.name, QString(), category.id > lastCategoryWithoutButton});
    m_grid->setItems(items);
}

void CategoriesCard::deleteCategory(qint64 id)
{
    try {
        m_categories.deleteCategory(id);
    } catch (const OperationError &) {
        // The store has said what failed; the category stays in the list.
    }
}

void CategoriesCard::addCategory()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        context().notifier.error(
            t(QStringLiteral("enterCategoryName"), QStringLiteral("Please enter a category name")));
        return;
    }
    try {
        m_categories.createCategory(name);
    } catch (const OperationError &) {
        return; // the store has said why; the field keeps what was typed
    }
    m_name->setText(QString());
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void CategoriesCard::retranslate()
{
    SettingsCard::retranslate();
    m_name->setLabel(t(QStringLiteral("categoryName"), QStringLiteral("Category Name")));
    m_name->setPlaceholderText(t(QStringLiteral("categoryNamePlaceholder"), QStringLiteral("e.g., Mosaic, Slate")));
    m_add->setText(t(QStringLiteral("add"), QStringLiteral("Add")));
    m_grid->retranslate();
}

void CategoriesCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    m_grid->applyTheme(theme);
}
