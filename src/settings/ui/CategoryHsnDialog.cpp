// The dialog that changes a category's HSN code.
#include "settings/ui/CategoryHsnDialog.h"

#include "app/Localisation.h"
#include "app/ui/LabelledInput.h"
#include "catalogue/CategoryStore.h"
#include "catalogue/HsnCodes.h"
#include "main/OperationError.h"

#include <QLabel>
#include <QLineEdit>

// Edits one category's HSN code in a one-field dialog placed over the window. The category opened
// is kept as a copy, so it stays valid when the store's list is loaded again; the store itself is
// borrowed and must outlive the dialog. Saving checks the field, hands the code to the store,
// closes, and then announces the category's id.
CategoryHsnDialog::CategoryHsnDialog(CategoryStore &categories, QWidget *window)
    : OneFieldDialog(window), m_categories(categories)
{
    setObjectName(QStringLiteral("categoryHsnDialog"));
    categoryLabel()->setObjectName(QStringLiteral("strongText"));
    codeInput()->setObjectName(QStringLiteral("hsnCodeInput"));
    codeInput()->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    retranslate();
}

void CategoryHsnDialog::open(const Category &category)
{
    m_category = category;
    openWith(category.hsnCode);
}

void CategoryHsnDialog::cancel()
{
    OneFieldDialog::cancel();
    m_category = Category();
}

bool CategoryHsnDialog::save()
{
    // Nothing is stored while no category is kept (id 0) or the dialog is hidden.
    if (!m_category.id || !isVisible())
        return false;
    const QString code = codeInput()->text().trimmed();
    // A blank text passes as well and is stored as no code; "  6907 " is checked and stored as
    // "6907".
    if (!HsnCodes::isBlankOrValid(code)) {
        codeInput()->setError(HsnCodes::invalidText());
        codeInput()->lineEdit()->setFocus(Qt::OtherFocusReason);
        return false;
    }
    try {
        m_categories.setCategoryHsnCode(m_category.id, code);
    } catch (const OperationError &) {
        return false; // the store has said why; the field keeps what was typed
    }
    // Taken out first, because cancel() replaces the kept category with an empty one.
    const qint64 id = m_category.id;
    cancel();
    // Sent after closing, so that a receiver can move the focus into the window behind.
    Q_EMIT saved(id);
    return true;
}

void CategoryHsnDialog::retranslate()
{
    setTitle(t(QStringLiteral("categoryHsnTitle"), QStringLiteral("Category HSN Code")));
    categoryLabel()->setText(CategoryStore::shownName(m_category.id, m_category.name));
    codeInput()->setLabel(t(QStringLiteral("hsnSacCode"), QStringLiteral("HSN/SAC Code")));
    codeInput()->setPlaceholderText(t(QStringLiteral("categoryHsnPlaceholder"), QStringLiteral("e.g. 6907")));
    hintLabel()->setText(t(QStringLiteral("categoryHsnHint"),
                           QStringLiteral("Products of this category without a code of their own print this one. "
                                          "Leave blank for none.")));
    setButtonTexts();
}
