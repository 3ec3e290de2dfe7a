// Changes the HSN code a product category gives its products that have none of their own.
#pragma once

#include "app/ui/ModalDialog.h"
#include "catalogue/CatalogueRecords.h"

class Button;
class CategoryStore;
class LabelledInput;
class QLabel;

class CategoryHsnDialog : public ModalDialog
{
    Q_OBJECT

public:
    CategoryHsnDialog(CategoryStore &categories, QWidget *window);

    // Shows the category's code, ready to be typed over.
    void open(const Category &category);
    // Stores the trimmed code (none when blank) and closes; a text that is not a code stays in the
    // field with the reason under it. True when stored.
    bool save();
    void cancel();

    qint64 categoryId() const { return m_category.id; }
    QLabel *categoryLabel() const { return m_categoryLabel; }
    LabelledInput *codeInput() const { return m_code; }
    QLabel *hintLabel() const { return m_hint; }
    Button *saveButton() const { return m_save; }
    Button *cancelButton() const { return m_cancel; }

    void retranslate();

Q_SIGNALS:
    void saved(qint64 categoryId);

private:
    CategoryStore &m_categories;
    Category m_category;
    QLabel *m_categoryLabel;
    LabelledInput *m_code;
    QLabel *m_hint;
    Button *m_cancel;
    Button *m_save;
};
