// The product categories card of the settings screen.
#include "settings/ui/CategoriesCard.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/LabelledInput.h"
#include "catalogue/CategoryStore.h"
#include "main/OperationError.h"
#include "settings/ui/CategoryHsnDialog.h"
#include "settings/ui/RemovableItemGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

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
    connect(m_grid, &RemovableItemGrid::editRequested, this, &CategoriesCard::editHsnCode);
    connect(m_add, &QPushButton::clicked, this, &CategoriesCard::addCategory);
    connect(m_name, &LabelledInput::returnPressed, this, &CategoriesCard::addCategory);
    retranslate();
}

CategoriesCard::~CategoriesCard()
{
    delete m_hsnDialog.data();
}

CategoryHsnDialog *CategoriesCard::hsnDialog() const
{
    return m_hsnDialog.data();
}

void CategoriesCard::reload()
{
    m_categories.loadCategories();
}

void CategoriesCard::showCategories()
{
    QList<RemovableItemGrid::Item> items;
    for (const Category &category : m_categories.categories()) {
        const QString code = category.hsnCode.trimmed();
        const QString shown = CategoryStore::shownName(category.id, category.name);
        const QString detail = code.isEmpty() ? t(QStringLiteral("noHsn"), QStringLiteral("No HSN"))
                                              : t(QStringLiteral("hsnCodeShown"), QStringLiteral("HSN %1")).arg(code);
        const QString editHint =
            t(QStringLiteral("changeCategoryHsn"), QStringLiteral("Change the HSN code of %1")).arg(shown);
        items.append({category.id, shown, detail, category.id > lastCategoryWithoutButton, editHint});
    }
    m_grid->setItems(items);
}

void CategoriesCard::editHsnCode(qint64 id)
{
    const QList<Category> &categories = m_categories.categories();
    const auto found = std::find_if(categories.cbegin(), categories.cend(),
                                    [id](const Category &category) { return category.id == id; });
    if (found == categories.cend())
        return;
    if (!m_hsnDialog) {
        m_hsnDialog = new CategoryHsnDialog(m_categories, window());
        // The tiles were made afresh by the save; the focus goes back to the same tile's button.
        connect(m_hsnDialog, &CategoryHsnDialog::saved, this, [this](qint64 savedId) {
            if (Button *edit = m_grid->editButton(savedId))
                edit->setFocus(Qt::OtherFocusReason);
        });
    }
    m_hsnDialog->open(*found);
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
    // The tiles' lines ("No HSN") are texts of the interface too.
    showCategories();
}

void CategoriesCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    m_grid->applyTheme(theme);
}
