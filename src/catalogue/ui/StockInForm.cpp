// The form that books stock into a godown.
#include "catalogue/ui/StockInForm.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "app/ui/ThemeManager.h"
#include "catalogue/GodownStockStore.h"
#include "main/OperationError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Gathers a product, a godown, a quantity and notes, and hands them to the store in submit(),
// which both the submit button and Return in the quantity field reach. The screen that owns the
// form supplies the choices through setProducts() and setGodowns() and may fix the godown instead.
// In both selects and in m_fixedGodown the value 0 stands for no choice. The store is held by
// reference, so it has to outlive every use of the form.
StockInForm::StockInForm(GodownStockStore &stock, CatalogueChoices::ProductLabel productLabel,
                         SecondaryAction secondary, QWidget *parent)
    : QWidget(parent),
      m_stock(stock),
      m_productLabel(productLabel),
      m_secondaryAction(secondary),
      m_heading(new QLabel),
      m_product(new SearchableSelect),
      m_productBox(new FieldBox(QString(), m_product)),
      m_godown(new SearchableSelect),
      m_godownBox(new FieldBox(QString(), m_godown)),
      m_quantity(new LabelledInput),
      m_notes(new TextArea(3)),
      m_notesBox(new FieldBox(QString(), m_notes)),
      m_secondary(new Button(QString(), Button::Variant::Secondary)),
      m_submit(new Button(QString(), Button::Variant::Primary))
{
    m_heading->setObjectName(QStringLiteral("sectionTitle"));
    // Hidden explicitly, so showing the form does not reveal an empty label; setHeading() does
    // that.
    m_heading->hide();
    m_product->setObjectName(QStringLiteral("productSelect"));
    m_godown->setObjectName(QStringLiteral("godownSelect"));
    m_quantity->setObjectName(QStringLiteral("quantityInput"));
    m_notes->setObjectName(QStringLiteral("textArea"));
    NumberEntry::allow(m_quantity->lineEdit(), 2);
    m_submit->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_secondary);
    buttons->addWidget(m_submit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Runs once for the current theme and again after each theme change. With the form as the
    // connection's context, Qt drops the connection when the form is destroyed, so the captured
    // layout is not used afterwards.
    const auto space = [layout](const Theme &theme) { layout->setSpacing(theme.px(1)); };
    space(ThemeManager::instance().theme());
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, space);
    layout->addWidget(m_heading);
    layout->addWidget(m_productBox);
    layout->addWidget(m_godownBox);
    layout->addWidget(m_quantity);
    layout->addWidget(m_notesBox);
    layout->addLayout(buttons);

    // Qt chains only widgets that share a window, so this has to follow the layout code above.
    setTabOrder(m_product, m_godown);
    setTabOrder(m_godown, m_quantity->lineEdit());
    setTabOrder(m_quantity->lineEdit(), m_notes);
    setTabOrder(m_notes, m_secondary);
    setTabOrder(m_secondary, m_submit);

    connect(m_submit, &QPushButton::clicked, this, &StockInForm::submit);
    connect(m_quantity, &LabelledInput::returnPressed, this, &StockInForm::submit);
    // The form is emptied before cancelled() goes out, so a listener finds it already blank. With
    // Reset no signal is sent.
    connect(m_secondary, &QPushButton::clicked, this, [this] {
        clear();
        if (m_secondaryAction == SecondaryAction::Cancel)
            Q_EMIT cancelled();
    });
    // The boxes and buttons were built with empty texts; this fills them in.
    retranslate();
}

void StockInForm::retranslate()
{
    m_productBox->setLabel(t(QStringLiteral("selectProductRequired"), QStringLiteral("Select Product *")));
    m_product->setPlaceholderText(t(QStringLiteral("selectAProduct"), QStringLiteral("Select a product...")));
    m_godownBox->setLabel(t(QStringLiteral("selectGodownRequired"), QStringLiteral("Select Godown *")));
    m_godown->setPlaceholderText(t(QStringLiteral("selectAGodown"), QStringLiteral("Select a godown...")));
    m_quantity->setLabel(t(QStringLiteral("quantityRequired"), QStringLiteral("Quantity *")));
    m_notesBox->setLabel(t(QStringLiteral("notesOptional"), QStringLiteral("Notes (Optional)")));
    m_notes->setPlaceholderText(
        t(QStringLiteral("addNotesAboutStock"), QStringLiteral("Add any notes about this stock entry...")));
    m_secondary->setText(m_secondaryAction == SecondaryAction::Reset ? t(QStringLiteral("reset"), QStringLiteral("Reset"))
                                                                     : t(QStringLiteral("cancel"), QStringLiteral("Cancel")));
    m_submit->setText(t(QStringLiteral("addStock"), QStringLiteral("Add Stock")));
    m_submit->setToolTip(QStringLiteral("Enter"));
}

void StockInForm::setHeading(const QString &heading)
{
    m_heading->setText(heading);
    m_heading->setVisible(!heading.isEmpty());
}

// The choice is read before the options are replaced and put back afterwards, so new data arriving
// while the user types does not depend on what setOptions() does to the selection.
void StockInForm::setProducts(const QList<Product> &products)
{
    const qint64 chosen = m_product->value();
    m_product->setOptions(CatalogueChoices::products(products, m_productLabel));
    m_product->setValue(chosen);
}

void StockInForm::setGodowns(const QList<Godown> &godowns)
{
    const qint64 chosen = m_godown->value();
    m_godown->setOptions(CatalogueChoices::godowns(godowns));
    m_godown->setValue(chosen);
}

// Passing 0 lifts the restriction and shows the select again.
void StockInForm::setFixedGodown(qint64 godownId)
{
    m_fixedGodown = godownId;
    m_godownBox->setVisible(godownId == 0);
}

// The fixed godown, the heading and the offered options stay, so the next entry can follow at
// once.
void StockInForm::clear()
{
    m_product->setValue(0);
    m_godown->setValue(0);
    m_quantity->setText(QString());
    m_notes->clear();
}

bool StockInForm::submit()
{
    if (!FieldCheck::allValid(this))
        return false;
    // A fixed godown wins over whatever the hidden select holds.
    const qint64 godownId = m_fixedGodown ? m_fixedGodown : m_godown->value();
    const double quantity = NumberEntry::value(m_quantity->text());
    // Written as !(quantity > 0) so that NaN is refused along with 0 and negative numbers.
    if (m_product->value() == 0 || godownId == 0 || !(quantity > 0)) {
        MessageBoxes::alert(this, t(QStringLiteral("fillAllRequiredFields"), QStringLiteral("Please fill all required fields")));
        return false;
    }
    try {
        m_stock.stockIn({m_product->value(), godownId, quantity, m_notes->text()});
    } catch (const OperationError &) {
        return false; // the store has shown "Failed to add stock"; what was typed stays
    }
    // Cleared before booked() is sent, so a listener may set new values without losing them.
    clear();
    Q_EMIT booked();
    return true;
}
