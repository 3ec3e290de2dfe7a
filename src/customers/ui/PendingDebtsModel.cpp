// The pending-debts table and its painted actions.
#include "customers/ui/PendingDebtsModel.h"

#include "app/Localisation.h"
#include "app/Money.h"
#include "app/Theme.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ThemeManager.h"
#include "documents/Formatting.h"

// Serves the customers who owe as a flat four-column table and makes the delegates that paint its
// actions. The list in m_customers is the only state: setCustomers() swaps it whole, and data()
// and the delegates find a row's customer through customerAt(). Texts and colours are looked up at
// each call and never stored, so a change of language or theme needs only the signals sent from
// this constructor, not a new list.
PendingDebtsModel::PendingDebtsModel(QObject *parent) : QAbstractTableModel(parent)
{
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        // With no rows there is no valid cell to name in dataChanged; the header exists even then
        // and is announced regardless.
        if (!m_customers.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    });
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] {
        // Of all that data() returns, only the foreground colours come from the theme, so this one
        // role is enough.
        if (!m_customers.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ForegroundRole});
    });
}

void PendingDebtsModel::setCustomers(QList<Customer> owing)
{
    // The reset makes attached views drop their current index, and pointers from customerAt() go
    // stale here; carry a customer across by id and find it again with rowOf().
    beginResetModel();
    m_customers = std::move(owing);
    endResetModel();
}

const Customer *PendingDebtsModel::customerAt(int row) const
{
    // A row out of range gives null, so callers may pass the -1 that stands for "no row"
    // unchecked.
    return row >= 0 && row < m_customers.size() ? &m_customers.at(row) : nullptr;
}

int PendingDebtsModel::rowOf(qint64 customerId) const
{
    for (int row = 0; row < m_customers.size(); ++row) {
        if (m_customers.at(row).id == customerId)
            return row;
    }
    return -1;
}

RowActionsDelegate *PendingDebtsModel::makePhoneDelegate(QObject *parent) const
{
    // One action whose sign follows the row: the painted text is read per row through the model.
    auto *delegate = new RowActionsDelegate({{EditPhoneAction, [] { return QStringLiteral("✎"); }}}, parent);
    delegate->setBesideText(true);
    return delegate;
}

RowActionsDelegate *PendingDebtsModel::makeActionsDelegate(QObject *parent) const
{
    auto *delegate = new RowActionsDelegate(
        {{CollectAction, [] { return t(QStringLiteral("collect"), QStringLiteral("Collect")); }},
         {WhatsAppAction, [] { return t(QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")); },
          RowActionsDelegate::Tone::Success}},
        parent);
    // The function keeps `this`, so the model must be there whenever the delegate asks. Collect is
    // offered for any row; WhatsApp needs an existing customer with a phone.
    delegate->setOffered([this](int action, const QModelIndex &index) {
        const Customer *customer = customerAt(index.row());
        return action != WhatsAppAction || (customer && !customer->phone.isEmpty());
    });
    return delegate;
}

int PendingDebtsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_customers.size());
}

int PendingDebtsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PendingDebtsModel::data(const QModelIndex &index, int role) const
{
    const Customer *customer = index.isValid() ? customerAt(index.row()) : nullptr;
    if (!customer)
        return {};
    const bool hasPhone = !customer->phone.isEmpty();
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (index.column() == PendingAmount ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::UserRole: return QVariant::fromValue<qint64>(customer->id);
    // An empty variant leaves the colour to the view, so only the amount and the "No phone" text
    // are coloured here.
    case Qt::ForegroundRole: {
        const Theme &theme = ThemeManager::instance().theme();
        if (index.column() == PendingAmount)
            return theme.danger;
        if (index.column() == Phone && !hasPhone)
            return theme.textMuted;
        return {};
    }
    case Qt::ToolTipRole:
        if (index.column() == Phone) {
            // The explicit QString turns the concatenation into a plain string before it becomes a
            // QVariant, also where + yields a QStringBuilder.
            return QString((hasPhone ? t(QStringLiteral("editPhone"), QStringLiteral("Edit Phone"))
                                     : t(QStringLiteral("addPhone"), QStringLiteral("Add Phone")))
                           + QStringLiteral(" (Ctrl+E)"));
        }
        // One tooltip serves the whole cell, so it names both keys even on a row without a phone.
        if (index.column() == Actions) {
            return QStringLiteral("%1 (F6) · %2 (Ctrl+W)")
                .arg(t(QStringLiteral("collect"), QStringLiteral("Collect")),
                     t(QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")));
        }
        return {};
    case SecondLineRole: return index.column() == CustomerColumn ? customer->address : QString();
    case Qt::DisplayRole:
        switch (index.column()) {
        case CustomerColumn: return customer->name;
        case Phone: return hasPhone ? customer->phone : t(QStringLiteral("noPhone"), QStringLiteral("No phone"));
        case PendingAmount: return Formatting::formatCurrency(customer->balance);
        // The actions column has no text of its own, as its delegate paints the labels.
        default: return {};
        }
    default: return {};
    }
}

QVariant PendingDebtsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Headers align as their cells do in data(); change both together.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == PendingAmount ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CustomerColumn: return t(QStringLiteral("customer"), QStringLiteral("Customer"));
    case Phone: return t(QStringLiteral("phone"), QStringLiteral("Phone"));
    case PendingAmount: return t(QStringLiteral("pendingAmount"), QStringLiteral("Pending Amount"));
    case Actions: return t(QStringLiteral("actions"), QStringLiteral("Actions"));
    default: return {};
    }
}
