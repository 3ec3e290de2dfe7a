// The invoice template, the elements printed invoices may show and how many copies a print makes.
// Each press goes to the window's settings store at once; the documents read the stored choice each
// time they are made.
#include "settings/ui/InvoiceDisplayCard.h"

#include "app/Localisation.h"
#include "app/SettingsStore.h"
#include "app/Theme.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/WidgetStyles.h"
#include "documents/InvoiceDocument.h"
#include "documents/ui/InvoicePreview.h"
#include "settings/ui/ToggleSwitch.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// One template as the card offers it. The id is what gets stored; the two keys look up
// translations, with the English text beside each as the fallback.
struct TemplateChoiceText
{
    const char *id;
    const char *titleKey;
    const char *title;
    const char *descriptionKey;
    const char *description;
};

// The order here is the order of the cards from left to right. The ids are compared with the names
// showState() derives from the document's layout, so a further template needs a case there too, or
// its card could not be marked.
const TemplateChoiceText templateTexts[] = {
    {"classic", "templateClassic", "Classic", "templateClassicDesc",
     "Original simple layout — quick to read on small paper."},
    {"professional", "templateProfessional", "Professional (India)", "templateProfessionalDesc",
     "Seller & bill-to blocks, GST framing, standard declaration line."},
    {"executive", "templateExecutive", "Executive", "templateExecutiveDesc",
     "Formal layout with payment summary — suited to corporate customers."},
};

// One switch of the card. The flag name ties it to a stored setting, while the translation key is
// separate and may differ, as it does for showAuthorizedSignature.
struct FlagText
{
    const char *flag;
    const char *labelKey;
    const char *label;
    const char *descriptionKey;
    const char *description;
};

// The order fills the grid row by row, two to a row. Each flag name has to match a comparison in
// changeOf() and, except for the last, one in flagValue().
const FlagText flagTexts[] = {
    {"showSubtotal", "showSubtotal", "Show Subtotal", "showSubtotalDesc", "Display subtotal line in invoice"},
    {"showDiscount", "showDiscount", "Show Discount", "showDiscountDesc", "Display discount line in invoice"},
    {"showInvoiceTerms", "showInvoiceTerms", "Show Terms & Conditions", "showInvoiceTermsDesc",
     "Display terms at bottom of invoice"},
    {"showReceiverSignature", "showReceiverSignature", "Show Receiver Signature", "showReceiverSignatureDesc",
     "Space for customer signature"},
    {"showAuthorizedSignature", "printAuthorisedSignatory", "Print authorised signatory",
     "printAuthorisedSignatoryDesc", "The shop's name over a space to sign, on every bill"},
    {"roundTotalToRupee", "roundTotalToRupee", "Round total to the rupee", "roundTotalToRupeeDesc",
     "New bills end on a whole rupee, with a Round off line"},
};

// Keys are plain ASCII, but the English texts hold characters such as the long dash and so must be
// read as UTF-8.
QString text(const char *key, const char *english)
{
    return t(QString::fromLatin1(key), QString::fromUtf8(english));
}

// Reads the setting a flag name stands for. The last return serves roundTotalToRupee and also
// every name not compared above, so a new flag without its own branch would show the rounding
// setting's state.
bool flagValue(const InvoiceDisplaySettings &display, const QString &flag)
{
    if (flag == QLatin1String("showSubtotal"))
        return display.showSubtotal;
    if (flag == QLatin1String("showDiscount"))
        return display.showDiscount;
    if (flag == QLatin1String("showInvoiceTerms"))
        return display.showInvoiceTerms;
    if (flag == QLatin1String("showReceiverSignature"))
        return display.showReceiverSignature;
    if (flag == QLatin1String("showAuthorizedSignature"))
        return display.showAuthorizedSignature;
    return display.roundTotalToRupee;
}

// Fills in only the member the flag names, so a press on one switch carries no values for the
// others. A name that matches nothing gives a change with nothing filled in, whereas flagValue()
// falls back to the rounding setting.
InvoiceDisplayChanges changeOf(const QString &flag, bool on)
{
    InvoiceDisplayChanges changes;
    if (flag == QLatin1String("showSubtotal"))
        changes.showSubtotal = on;
    else if (flag == QLatin1String("showDiscount"))
        changes.showDiscount = on;
    else if (flag == QLatin1String("showInvoiceTerms"))
        changes.showInvoiceTerms = on;
    else if (flag == QLatin1String("showReceiverSignature"))
        changes.showReceiverSignature = on;
    else if (flag == QLatin1String("showAuthorizedSignature"))
        changes.showAuthorizedSignature = on;
    else if (flag == QLatin1String("roundTotalToRupee"))
        changes.roundTotalToRupee = on;
    return changes;
}

// The object name is what style sheet rules select by, so several labels share one name on
// purpose. The label has no parent until a layout takes it in.
QLabel *styledLabel(const char *name, bool wrap)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(wrap);
    return label;
}

} // namespace

// Built from flagTexts on the first call and kept for the life of the program, so handing out a
// reference is fine and the order matches the table.
const QStringList &InvoiceDisplayCard::flagNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const FlagText &flag : flagTexts)
            list.append(QString::fromLatin1(flag.flag));
        return list;
    }();
    return names;
}

const QStringList &InvoiceDisplayCard::templateIds()
{
    static const QStringList ids = [] {
        QStringList list;
        for (const TemplateChoiceText &choice : templateTexts)
            list.append(QString::fromLatin1(choice.id));
        return list;
    }();
    return ids;
}

InvoiceDisplayCard::InvoiceDisplayCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("invoiceDisplaySettings"), QStringLiteral("Invoice Display Settings"),
                   parent),
      m_templateCaption(styledLabel("strongText", false)),
      m_templateNote(styledLabel("mutedText", true)),
      m_copiesPanel(new QFrame),
      m_copiesLabel(styledLabel("strongText", true)),
      m_copiesNote(styledLabel("mutedText", true)),
      m_copiesBox(new ChoiceBox)
{
    setObjectName(QStringLiteral("invoiceDisplayCard"));
    QVBoxLayout *layout = column();
    layout->addWidget(m_templateCaption);
    layout->addWidget(m_templateNote);

    // Collects the controls in the order they are built: template cards, switches, then the copies
    // box. The tab order is chained from it at the end.
    QList<QWidget *> order;
    auto *templateRow = new QHBoxLayout;
    for (const QString &id : templateIds()) {
        TemplateChoice choice;
        choice.card = new Card;
        choice.card->setObjectName(QStringLiteral("invoiceTemplateCard"));
        choice.card->setClickable(true);
        choice.mark = styledLabel("templateMark", false);
        choice.mark->setText(QStringLiteral("✓"));
        choice.title = styledLabel("strongText", true);
        choice.description = styledLabel("mutedText", true);
        auto *titleLine = new QHBoxLayout;
        titleLine->setContentsMargins(0, 0, 0, 0);
        titleLine->addWidget(choice.title, 1);
        titleLine->addWidget(choice.mark, 0, Qt::AlignTop);
        // The body gets its layout here, and applyTheme() later sets margins and spacing on it
        // without checking that it exists.
        auto *cardLayout = new QVBoxLayout(choice.card->body());
        cardLayout->addLayout(titleLine);
        cardLayout->addWidget(choice.description);
        cardLayout->addStretch(1);
        templateRow->addWidget(choice.card, 1);
        // The lambda keeps its own copy of the id, because the loop's reference does not outlive
        // the round.
        connect(choice.card, &Card::clicked, this, [this, id] { chooseTemplate(id); });
        m_templates.insert(id, choice);
        order.append(choice.card);
    }
    layout->addLayout(templateRow);

    auto *flagGrid = new QGridLayout;
    flagGrid->setColumnStretch(0, 1);
    flagGrid->setColumnStretch(1, 1);
    // Turns the running number into a grid place: number 3 goes to row 1, column 1, and six flags
    // fill three rows.
    int index = 0;
    for (const QString &flag : flagNames()) {
        FlagRow row;
        row.toggle = new ToggleSwitch;
        row.label = styledLabel("strongText", true);
        row.description = styledLabel("mutedText", true);
        auto *words = new QVBoxLayout;
        words->setContentsMargins(0, 0, 0, 0);
        words->setSpacing(0);
        words->addWidget(row.label);
        words->addWidget(row.description);
        auto *holder = new QWidget;
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addLayout(words, 1);
        line->addWidget(row.toggle, 0, Qt::AlignVCenter);
        // Level with its neighbour when that one wraps onto more lines.
        flagGrid->addWidget(holder, index / 2, index % 2, Qt::AlignTop);
        ++index;
        // A press is stored at once. showState() sets the same switches with their signals
        // blocked, so only the user's own presses arrive here.
        connect(row.toggle, &ToggleSwitch::toggled, this, [this, flag](bool on) { setFlag(flag, on); });
        m_flags.insert(flag, row);
        order.append(row.toggle);
    }
    layout->addLayout(flagGrid);

    // How many copies a print makes stands apart: it is about paper, not about what a bill shows.
    m_copiesPanel->setObjectName(QStringLiteral("printCopiesPanel"));
    auto *copiesWords = new QVBoxLayout;
    copiesWords->setContentsMargins(0, 0, 0, 0);
    copiesWords->setSpacing(0);
    copiesWords->addWidget(m_copiesLabel);
    copiesWords->addWidget(m_copiesNote);
    auto *copiesLine = new QHBoxLayout(m_copiesPanel);
    copiesLine->addLayout(copiesWords, 1);
    copiesLine->addWidget(m_copiesBox, 0, Qt::AlignVCenter);
    m_copiesLabel->setBuddy(m_copiesBox);
    // Box values lie one above the enum: value 1 is stored as InvoicePrintCopies(0). A value of 0
    // or less, as when nothing is selected, is ignored and leaves the stored setting alone.
    connect(m_copiesBox, &QComboBox::currentIndexChanged, this, [this] {
        if (m_copiesBox->value() > 0) {
            InvoiceDisplayChanges changes;
            changes.printCopies = InvoicePrintCopies(m_copiesBox->value() - 1);
            settings().setInvoiceDisplaySettings(changes);
        }
    });
    order.append(m_copiesBox);
    layout->addWidget(m_copiesPanel);
    layout->addStretch(1);
    // Chains each control to the one before it. This waits until the controls are in their
    // layouts, since Qt requires both widgets of a pair to be in the same window.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    // Whatever changes the settings, this card or other code using the same store, comes back
    // through this signal, so the controls follow the store.
    connect(&settings(), &SettingsStore::displaySettingsChanged, this, &InvoiceDisplayCard::showState);
    // The texts come first because retranslate() also sets up the entries of the copies box, and
    // showState() can select a value only once they are there.
    retranslate();
    showState();
}

void InvoiceDisplayCard::reload()
{
    showState();
}

void InvoiceDisplayCard::retranslate()
{
    SettingsCard::retranslate();
    setDescription(
        t(QStringLiteral("invoiceDisplayDesc"), QStringLiteral("Configure which elements appear on printed invoices")));
    m_templateCaption->setText(t(QStringLiteral("invoiceTemplateTitle"), QStringLiteral("Invoice template")));
    m_templateNote->setText(t(QStringLiteral("invoiceTemplateNote"),
                              QStringLiteral("Applies to print, Save Bill, and WhatsApp PDF. Line items, GST, UPI QR, "
                                             "and the options below apply to all templates.")));
    // value() returns a copy of the stored struct, but its members are pointers, so the calls
    // reach the real widgets. They are never null here, because the constructor made an entry for
    // each id in this same table.
    for (const TemplateChoiceText &choice : templateTexts) {
        const TemplateChoice &widgets = m_templates.value(QString::fromLatin1(choice.id));
        widgets.title->setText(text(choice.titleKey, choice.title));
        widgets.description->setText(text(choice.descriptionKey, choice.description));
        widgets.card->setAccessibleName(widgets.title->text());
        widgets.card->setAccessibleDescription(widgets.description->text());
    }
    for (const FlagText &flag : flagTexts) {
        const FlagRow &row = m_flags.value(QString::fromLatin1(flag.flag));
        row.label->setText(text(flag.labelKey, flag.label));
        row.description->setText(text(flag.descriptionKey, flag.description));
        // The switch carries no text of its own; without this a screen reader could not tell which
        // setting it belongs to.
        row.toggle->setAccessibleName(row.label->text());
        row.toggle->setAccessibleDescription(row.description->text());
    }
    m_copiesLabel->setText(t(QStringLiteral("printCopiesSetting"), QStringLiteral("Copies when printing")));
    m_copiesNote->setText(t(QStringLiteral("printCopiesSettingDesc"),
                            QStringLiteral("Original for the buyer, duplicate for the transporter, triplicate "
                                           "for the shop; two may share one A4 sheet")));
    m_copiesBox->setAccessibleName(m_copiesLabel->text());
    m_copiesBox->setAccessibleDescription(m_copiesNote->text());
    InvoicePreview::offerCopies(*m_copiesBox);
}

void InvoiceDisplayCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    const QColor soft = theme.primarySoft;
    QColor panelBorder = theme.primary;
    // The border is partly transparent, and stronger on a dark theme. QColor::name() leaves out
    // the alpha by default, which is why this colour is written through rgba() while the others
    // use their plain names.
    panelBorder.setAlphaF(theme.isDark ? 0.6f : 0.35f);
    const auto rgba = [](const QColor &colour) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alphaF());
    };
    // The selector chosen="true" reads the dynamic property that showState() sets on the cards.
    // The names in braces are replaced from the list at the end and from the theme. The ring is at
    // least 2 pixels wide, so the marked card stays recognisable when the theme's scale makes the
    // computed width smaller.
    setStyleSheet(WidgetStyles::expand(QStringLiteral(R"(
Card#invoiceTemplateCard[chosen="true"] { border: {ring}px solid {primary}; background: {soft}; padding: 0px; }
QLabel#templateMark { color: {primary}; font-weight: 700; }
QFrame#printCopiesPanel { background: {soft}; border: 1px solid {panelBorder}; border-radius: {px:0.625}; }
QFrame#printCopiesPanel QLabel { background: transparent; }
)"),
                                       theme,
                                       {{QStringLiteral("primary"), theme.primary.name()},
                                        {QStringLiteral("soft"), soft.name()},
                                        {QStringLiteral("panelBorder"), rgba(panelBorder)},
                                        {QStringLiteral("ring"), QString::number(std::max(2, theme.px(2.0 / 16)))}}));
    const int padding = theme.px(0.875);
    // as_const keeps the loop from detaching the shared container, which would copy it for
    // nothing.
    for (const TemplateChoice &choice : std::as_const(m_templates)) {
        choice.card->body()->layout()->setContentsMargins(padding, padding, padding, padding);
        choice.card->body()->layout()->setSpacing(theme.px(0.25));
    }
    m_copiesPanel->layout()->setContentsMargins(padding, padding, padding, padding);
}

// Reads the mark on the cards rather than the store, so it tells what the user sees. showState()
// has run by the end of the constructor and marks one card each time.
QString InvoiceDisplayCard::chosenTemplate() const
{
    for (auto it = m_templates.cbegin(); it != m_templates.cend(); ++it) {
        if (it.value().card->property("chosen").toBool())
            return it.key();
    }
    return QString();
}

// Brings all the controls in line with the store and writes nothing back. It runs at construction,
// on reload() and after each change the store reports.
void InvoiceDisplayCard::showState()
{
    const InvoiceDisplaySettings &display = settings().displaySettings();
    // The one the documents will print with, so that an empty stored choice shows as "classic".
    InvoiceData printed;
    // Only the display settings are filled in; the rest of the invoice stays at its defaults.
    // InvoiceDocument then decides the layout by its own rule, so that rule need not be repeated
    // here.
    printed.display = display;
    QString current = QStringLiteral("classic");
    switch (InvoiceDocument(printed).layout()) {
    case InvoiceDocument::Layout::Classic: break;
    case InvoiceDocument::Layout::Professional: current = QStringLiteral("professional"); break;
    case InvoiceDocument::Layout::Executive: current = QStringLiteral("executive"); break;
    }
    for (auto it = m_templates.cbegin(); it != m_templates.cend(); ++it) {
        const bool chosen = it.key() == current;
        it.value().mark->setVisible(chosen);
        // The property is unset at first and reads as false, which would look unchanged for a card
        // that is not chosen; the isValid() test makes sure it is set anyway. Qt does not reapply
        // property selectors by itself, hence the repolish, done only for cards whose mark
        // changed.
        if (it.value().card->property("chosen").toBool() != chosen || !it.value().card->property("chosen").isValid()) {
            it.value().card->setProperty("chosen", chosen);
            WidgetStyles::repolish(it.value().card);
        }
    }
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it) {
        // Without the blocker setChecked() would send toggled, and setFlag() would write the value
        // just read back to the store.
        const QSignalBlocker quiet(it.value().toggle);
        it.value().toggle->setChecked(flagValue(display, it.key()));
    }
    // The box needs the same protection, as setting its value would otherwise count as a choice by
    // the user. copiesValue() turns the stored enum into the box's numbering.
    const QSignalBlocker quiet(m_copiesBox);
    m_copiesBox->setValue(InvoicePreview::copiesValue(display.printCopies));
}

// Stores the choice without touching the cards; the mark moves when the store answers with
// displaySettingsChanged and showState() runs.
void InvoiceDisplayCard::chooseTemplate(const QString &id)
{
    InvoiceDisplayChanges changes;
    changes.invoiceTemplate = id;
    settings().setInvoiceDisplaySettings(changes);
}

void InvoiceDisplayCard::setFlag(const QString &flag, bool on)
{
    settings().setInvoiceDisplaySettings(changeOf(flag, on));
}
