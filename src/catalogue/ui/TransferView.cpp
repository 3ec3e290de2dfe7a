// The transfer screen.
#include "catalogue/ui/TransferView.h"

#include "app/Localisation.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/FieldBox.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/NumberEntry.h"
#include "app/ui/TextArea.h"
#include "app/ui/ViewHeader.h"
#include "catalogue/ui/CatalogueChoices.h"
#include "main/OperationError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Turns one form into one stock move between two godowns. refresh() fills the product box and both
// godown boxes from the stores, and the user's choices are read back through the chosen…()
// methods. The submit button and Return in the quantity field both lead to submit(), which checks
// the entries in a fixed order, hands them to the stock store and empties the form only when the
// store did not throw. Texts and spacing are set apart from construction, so they can be set again
// on the same widgets.
ChoiceBox *choiceBox(const char *name)
{
    auto *box = new ChoiceBox;
    box->setAccessibleName(QLatin1String(name));
    return box;
}

} // namespace

// Members are built in the order the header declares them, not the order of this list, so each
// choice box must stay declared above the field box that wraps it.
TransferView::TransferView(const ViewContext &context, QWidget *parent)
    : DataView(DataKind::Catalogue | DataKind::Godowns, parent),
      m_context(context),
      m_products(context.notifier),
      m_stock(context.notifier),
      m_header(new ViewHeader),
      m_card(new Card),
      m_product(choiceBox("product")),
      m_productBox(new FieldBox(QString(), m_product)),
      m_from(choiceBox("from godown")),
      m_fromBox(new FieldBox(QString(), m_from)),
      m_to(choiceBox("to godown")),
      m_toBox(new FieldBox(QString(), m_to)),
      m_quantity(new LabelledInput),
      m_notes(new TextArea(3)),
      m_notesBox(new FieldBox(QString(), m_notes)),
      m_reset(new Button(QString(), Button::Variant::Secondary)),
      m_submit(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("transferView"));
    m_quantity->setObjectName(QStringLiteral("quantityInput"));
    m_notes->setObjectName(QStringLiteral("textArea"));
    NumberEntry::allow(m_quantity->lineEdit(), 0);
    m_submit->setDefault(true);

    // Source and destination side by side, as they are read: from, then to.
    auto *godowns = new QHBoxLayout;
    godowns->setContentsMargins(0, 0, 0, 0);
    // Equal stretch factors keep the two godown boxes the same width however wide the card is.
    godowns->addWidget(m_fromBox, 1);
    godowns->addWidget(m_toBox, 1);
    auto *buttons = new QHBoxLayout;
    // The stretch before the buttons takes the spare width and pushes both to the right.
    buttons->addStretch(1);
    buttons->addWidget(m_reset);
    buttons->addWidget(m_submit);

    // Passing the body as parent installs this layout on it, which is how applyTheme() finds it
    // again.
    auto *form = new QVBoxLayout(m_card->body());
    form->addWidget(m_productBox);
    form->addLayout(godowns);
    form->addWidget(m_quantity);
    form->addWidget(m_notesBox);
    form->addLayout(buttons);

    placeFormCard(m_header, m_card);

    // Each call places its second widget after its first, so the pairs form one chain and must
    // stay in this order. The quantity takes part through its inner line edit.
    setTabOrder(m_product, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_quantity->lineEdit());
    setTabOrder(m_quantity->lineEdit(), m_notes);
    setTabOrder(m_notes, m_reset);
    setTabOrder(m_reset, m_submit);

    connect(m_submit, &QPushButton::clicked, this, &TransferView::submit);
    connect(m_quantity, &LabelledInput::returnPressed, this, &TransferView::submit);
    connect(m_reset, &QPushButton::clicked, this, &TransferView::clear);
    setInitialFocus(m_product);
    // Stays last: refresh(), retranslate() and applyTheme() reach into the widgets and the layout
    // built above.
    finishSetup();
}

// submit() takes a 0 from this or either godown getter to mean that nothing is chosen.
qint64 TransferView::chosenProduct() const
{
    return m_product->value();
}

qint64 TransferView::chosenSource() const
{
    return m_from->value();
}

qint64 TransferView::chosenDestination() const
{
    return m_to->value();
}

void TransferView::refresh()
{
    // Both stores load before any options are set, since the boxes are filled from the lists they
    // hold.
    m_products.loadProducts();
    m_stock.loadGodowns();
    m_product->setOptions(CatalogueChoices::products(m_products.products(), CatalogueChoices::ProductLabel::DesignNo));
    // The godowns by name alone: the same godown on both sides must be plain to see.
    QList<SearchableSelect::Option> godowns;
    for (const Godown &godown : m_stock.godowns())
        godowns.append({godown.id, godown.name});
    // Both boxes get the same full list, so one godown can be picked twice; submit() catches that.
    m_from->setOptions(godowns);
    m_to->setOptions(godowns);
}

void TransferView::clear()
{
    // Relies on the first entry being the one without a value, whose text retranslate() sets.
    m_product->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_quantity->setText(QString());
    m_notes->clear();
}

bool TransferView::submit()
{
    // An entry that fails its own field's check ends the attempt here, without an alert from this
    // method.
    if (!FieldCheck::allValid(this))
        return false;
    const qint64 productId = chosenProduct();
    const qint64 from = chosenSource();
    const qint64 to = chosenDestination();
    const double quantity = NumberEntry::value(m_quantity->text());
    // Written as !(quantity > 0) so that a NaN is refused too, which quantity <= 0 would let
    // through: 0, -2 and NaN stop here, 0.5 passes.
    if (productId == 0 || from == 0 || to == 0 || !(quantity > 0)) {
        MessageBoxes::alert(
            this, t(QStringLiteral("fillAllRequiredFields"), QStringLiteral("Please fill all required fields")));
        return false;
    }
    // Must follow the check for missing fields: two unset boxes are both 0 and would otherwise be
    // reported as the same godown.
    if (from == to) {
        MessageBoxes::alert(this, t(QStringLiteral("sourceDestinationMustBeDifferent"),
                                    QStringLiteral("Source and destination godowns must be different")));
        return false;
    }
    try {
        // Only OperationError is handled; another kind of exception passes to the caller. Either
        // way clear() is skipped.
        m_stock.transferStock({productId, from, to, quantity, m_notes->text()});
    } catch (const OperationError &) {
        return false; // the store has said why ("Insufficient stock in source godown"); what was typed stays
    }
    clear();
    return true;
}

// The constructor gives the labels and buttons empty texts; they get their words here, so another
// run replaces them all in place.
void TransferView::retranslate()
{
    m_header->setTitle(t(QStringLiteral("transferStock"), QStringLiteral("Transfer Stock")));
    m_header->setSubtitle(
        t(QStringLiteral("transferStockBetweenGodowns"), QStringLiteral("Transfer stock between godowns")));
    m_productBox->setLabel(t(QStringLiteral("selectProductRequired"), QStringLiteral("Select Product *")));
    m_product->setNoneText(t(QStringLiteral("selectAProduct"), QStringLiteral("Select a product...")));
    m_fromBox->setLabel(t(QStringLiteral("fromGodownRequired"), QStringLiteral("From Godown *")));
    m_from->setNoneText(t(QStringLiteral("selectSource"), QStringLiteral("Select source...")));
    m_toBox->setLabel(t(QStringLiteral("toGodownRequired"), QStringLiteral("To Godown *")));
    m_to->setNoneText(t(QStringLiteral("selectDestination"), QStringLiteral("Select destination...")));
    m_quantity->setLabel(t(QStringLiteral("quantityRequired"), QStringLiteral("Quantity *")));
    m_notesBox->setLabel(t(QStringLiteral("notesOptional"), QStringLiteral("Notes (Optional)")));
    m_notes->setPlaceholderText(
        t(QStringLiteral("addNotesAboutTransfer"), QStringLiteral("Add any notes about this transfer...")));
    m_reset->setText(t(QStringLiteral("reset"), QStringLiteral("Reset")));
    m_submit->setText(t(QStringLiteral("transferStockBtn"), QStringLiteral("Transfer Stock")));
    m_submit->setToolTip(QStringLiteral("Enter"));
}

void TransferView::applyTheme(const Theme &theme)
{
    // Needs the layout that the constructor put on the card's body; without one, layout() is null.
    m_card->body()->layout()->setSpacing(theme.px(1));
}
