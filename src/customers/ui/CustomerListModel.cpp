// The customers table and its painted actions.
#include "customers/ui/CustomerListModel.h"

#include "app/Localisation.h"
#include "app/Money.h"
#include "app/Theme.h"
#include "app/ui/RowActionsDelegate.h"
#include "app/ui/ThemeManager.h"
#include "documents/Formatting.h"

namespace {

// This and the next two are handed to the actions delegate as functions, not as finished text, so
// the wording can be looked up in the language in use at the time of the call.
QString collectText()
{
    return t(QStringLiteral("collect"), QStringLiteral("Collect"));
}

QString editText()
{
    return t(QStringLiteral("edit"), QStringLiteral("Edit"));
}

QString deleteText()
{
    return t(QStringLiteral("delete"), QStringLiteral("Delete"));
}

// Shared by data() and headerData(), so a column's heading and its cells are aligned the same way.
bool isNumberColumn(int column)
{
    return column == CustomerListModel::Balance;
}

} // namespace

CustomerListModel::CustomerListModel(QObject *parent) : QAbstractTableModel(parent)
{
    connect(&Localisation::instance(), &Localisation::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
    // Balances are coloured from the theme.
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] {
        // Without rows the last index would be built from row -1 and be invalid.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, Balance), index(rowCount() - 1, Balance), {Qt::ForegroundRole});
    });
}

// To be called once m_listing has changed: the reset makes views read every row again. It also
// invalidates existing indexes, so attached views lose their selection and current row.
void CustomerListModel::listingChanged()
{
    beginResetModel();
    endResetModel();
}

// Pairs each action's id with its wording and tone. The delegate is handed the given parent, and
// the model keeps no pointer to it.
RowActionsDelegate *CustomerListModel::makeActionsDelegate(QObject *parent)
{
    return new RowActionsDelegate({{CollectAction, collectText, RowActionsDelegate::Tone::Success},
                                   {EditAction, editText, RowActionsDelegate::Tone::Primary},
                                   {DeleteAction, deleteText, RowActionsDelegate::Tone::Danger}},
                                  parent);
}

QString CustomerListModel::sortLabel(CustomerListing::Sort sort)
{
    const QString name = t(QStringLiteral("name"), QStringLiteral("Name"));
    const QString balance = t(QStringLiteral("balance"), QStringLiteral("Balance"));
    switch (sort) {
    case CustomerListing::Sort::NameAscending: return name + QStringLiteral(" (A-Z)");
    case CustomerListing::Sort::NameDescending: return name + QStringLiteral(" (Z-A)");
    case CustomerListing::Sort::BalanceHighLow:
        return balance + QLatin1Char(' ') + t(QStringLiteral("highToLow"), QStringLiteral("(High-Low)"));
    case CustomerListing::Sort::BalanceLowHigh:
        return balance + QLatin1Char(' ') + t(QStringLiteral("lowToHigh"), QStringLiteral("(Low-High)"));
    }
    // Reached only for a value outside the cases above; it gives the function a result on every
    // path.
    return name;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int CustomerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_listing.count();
}

int CustomerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or a row for which the listing gives no customer, ends in an empty value
    // for every role.
    const Customer *customer = index.isValid() ? m_listing.at(index.row()) : nullptr;
    if (!customer)
        return {};
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (isNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    // The customer's id is available from any column, so a caller can get from a clicked cell to
    // its customer.
    case Qt::UserRole: return QVariant::fromValue<qint64>(customer->id);
    case Qt::ForegroundRole: {
        if (index.column() != Balance)
            return {};
        // Owed in red, advance in green, settled in the normal colour.
        const Theme &theme = ThemeManager::instance().theme();
        // The sign is tested in two steps. A balance of -250 fails here, is negated to 250 below
        // and comes out as an advance. A balance that passes neither test returns nothing, which
        // leaves the view's normal text colour.
        if (Money::isPositive(customer->balance))
            return theme.danger;
        if (Money::isPositive(-customer->balance))
            return theme.success;
        return {};
    }
    case Qt::ToolTipRole:
        // The painted actions are not widgets with tooltips of their own, so one text for the
        // whole cell names all three with their keys.
        if (index.column() == Actions) {
            return QStringLiteral("%1 (F6) · %2 (Ctrl+E) · %3 (Delete)")
                .arg(t(QStringLiteral("collectPayment"), QStringLiteral("Collect Payment")), editText(), deleteText());
        }
        return t(QStringLiteral("clickToViewHistory"), QStringLiteral("Click to view history"));
    case Qt::DisplayRole:
        switch (index.column()) {
        case Name: return customer->name;
        case Phone: return customer->phone;
        case Gstin: return customer->gstin;
        // Uses the same settling and formatting as the customer's page, so both show the same
        // figure. The colour above is decided from the stored balance.
        case Balance: return Formatting::formatCurrency(Money::settled(customer->balance));
        default: return {};
        }
    default: return {};
    }
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers keep Qt's default, the row numbers.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (isNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name: return t(QStringLiteral("name"), QStringLiteral("Name"));
    case Phone: return t(QStringLiteral("phone"), QStringLiteral("Phone"));
    case Gstin: return QStringLiteral("GSTIN");
    case Balance: return t(QStringLiteral("balance"), QStringLiteral("Balance"));
    case Actions: return t(QStringLiteral("actions"), QStringLiteral("Actions"));
    default: return {};
    }
}
