// The GST rates card of the settings screen.
#include "settings/ui/GstRatesCard.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/Theme.h"
#include "app/ui/Button.h"
#include "app/ui/FieldCheck.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/NumberEntry.h"
#include "main/OperationError.h"
#include "settings/ui/RemovableItemGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// Rates reach the grid by one path only: the store sends gstRatesChanged and showRates() rebuilds
// the items from it. The button and the Enter key in either field lead to the same addRate().
GstRatesCard::GstRatesCard(const ViewContext &context, QWidget *parent)
    : SettingsCard(context, QStringLiteral("gstRates"), QStringLiteral("GST Rates"), parent),
      m_rates(context.notifier),
      m_grid(new RemovableItemGrid),
      m_name(new LabelledInput),
      m_rate(new LabelledInput),
      m_add(new Button(QString(), Button::Variant::Primary))
{
    setObjectName(QStringLiteral("gstRatesCard"));
    NumberEntry::allow(m_rate->lineEdit(), 2);
    m_rate->setText(QStringLiteral("0"));

    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_name, 3);
    addRow->addWidget(m_rate, 1);
    addRow->addWidget(m_add, 0, Qt::AlignBottom);
    column()->addWidget(m_grid);
    column()->addLayout(addRow);
    column()->addStretch(1);
    setTabOrder(m_name->lineEdit(), m_rate->lineEdit());
    setTabOrder(m_rate->lineEdit(), m_add);

    connect(&m_rates, &GstRateStore::gstRatesChanged, this, &GstRatesCard::showRates);
    connect(m_grid, &RemovableItemGrid::removeRequested, this, &GstRatesCard::deleteRate);
    connect(m_add, &QPushButton::clicked, this, &GstRatesCard::addRate);
    connect(m_name, &LabelledInput::returnPressed, this, &GstRatesCard::addRate);
    connect(m_rate, &LabelledInput::returnPressed, this, &GstRatesCard::addRate);
    retranslate();
}

void GstRatesCard::reload()
{
    // Only asks the store to load; the grid is filled when gstRatesChanged arrives.
    m_rates.loadGSTRates();
}

void GstRatesCard::showRates()
{
    QList<RemovableItemGrid::Item> items;
    // Each rate becomes an item with its number as text, so 28 reads "28%". The fourth value is
    // true for rates that are not default ones, which is what lets the user remove them.
    for (const GstRate &rate : m_rates.gstRates())
        items.append(
            {rate.id, rate.name, NumberText::plain(rate.rate) + QStringLiteral("%"), !rate.isDefault, QString()});
    m_grid->setItems(items);
}

void GstRatesCard::deleteRate(qint64 id)
{
    // The grid is not touched here: a successful deletion shows through the store's signal. The
    // exception must stop here, since this method runs as a slot and Qt does not support
    // exceptions passing through signal delivery.
    try {
        m_rates.deleteGSTRate(id);
    } catch (const OperationError &) {
        // The store has said what failed; the rate stays in the list.
    }
}

void GstRatesCard::addRate()
{
    if (!FieldCheck::allValid(this))
        return;
    // Trimming comes before the check, so a name of spaces alone counts as empty and is refused.
    const QString name = m_name->text().trimmed();
    // An empty rate counts as 0; a rate beyond 100 % is no GST rate.
    const double rate = NumberEntry::value(m_rate->text(), 0);
    // Both ends are allowed: 0 and 100 pass, 100.5 does not.
    if (name.isEmpty() || rate < 0 || rate > 100) {
        context().notifier.error(
            t(QStringLiteral("invalidGstRate"), QStringLiteral("Please enter a valid GST name and rate")));
        return;
    }
    try {
        m_rates.createGSTRate(name, rate);
    } catch (const OperationError &) {
        return; // the store has said why; the row keeps what was typed
    }
    // Reached only when the store accepted the rate. The row returns to its starting values and
    // the focus to the name, ready for the next entry.
    m_name->setText(QString());
    m_rate->setText(QStringLiteral("0"));
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void GstRatesCard::retranslate()
{
    SettingsCard::retranslate();
    m_name->setLabel(t(QStringLiteral("rateName"), QStringLiteral("Rate Name")));
    m_name->setPlaceholderText(t(QStringLiteral("rateNamePlaceholder"), QStringLiteral("e.g., GST 28%")));
    m_rate->setLabel(t(QStringLiteral("ratePercentShort"), QStringLiteral("Rate %")));
    m_add->setText(t(QStringLiteral("add"), QStringLiteral("Add")));
    m_grid->retranslate();
}

void GstRatesCard::applyTheme(const Theme &theme)
{
    SettingsCard::applyTheme(theme);
    m_grid->applyTheme(theme);
}
