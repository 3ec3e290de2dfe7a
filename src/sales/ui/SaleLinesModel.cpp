// The new-sale screen's line table.
#include "sales/ui/SaleLinesModel.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "app/ui/RowActionsDelegate.h"
#include "documents/Formatting.h"

#include <QStringList>

namespace {

// Presents the lines of a sale to a table view from a list that setLines() replaces as a whole.
// The view asks data() for cells and headerData() for headings, and both use isNumber() for
// alignment, so figures and their headings share the right edge. Texts are translated and
// formatted when asked for, not stored. The actions column has no text here; makeActionsDelegate()
// supplies the delegate with its remove button.
bool isNumber(int column)
{
    return column == SaleLinesModel::Quantity || column == SaleLinesModel::Price || column == SaleLinesModel::Total;
}

} // namespace

SaleLinesModel::SaleLinesModel(QObject *parent) : QAbstractTableModel(parent)
{
    // Headings are translated when the view asks for them, so after a change of language it has to
    // be told to ask again, for all sections from 0 to ColumnCount - 1.
    connect(&Localisation::instance(), &Localisation::languageChanged, this,
            [this] { Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); });
}

// The reset tells views that all earlier indexes are void, so a selection does not survive it. The
// list must change between the two calls, or a view could read rows that no longer match.
void SaleLinesModel::setLines(const QList<SaleLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

// Offers a single action, known by RemoveAction. The model removes nothing itself; whoever handles
// the action has to pass the shortened list to setLines().
RowActionsDelegate *SaleLinesModel::makeActionsDelegate(QObject *parent)
{
    return new RowActionsDelegate(
        {{RemoveAction, [] { return QStringLiteral("✕"); },
          RowActionsDelegate::Tone::Danger}},
        parent);
}

// Joins each godown with its allocated quantity, such as "Main: 5, Annex: 3". A line without
// allocations gives an empty text.
QString SaleLinesModel::godownText(const SaleLine &line)
{
    QStringList parts;
    for (const GodownAllocation &allocation : line.godownAllocations)
        parts.append(allocation.godownName + QStringLiteral(": ") + NumberText::plain(allocation.allocated));
    return parts.join(QStringLiteral(", "));
}

// A table has no child rows, so a valid parent gives 0; columnCount() follows the same rule.
int SaleLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int SaleLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SaleLinesModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index that points past the end of the current list.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const SaleLine &line = m_lines.at(index.row());
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (isNumber(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    // The smaller text under the product name, made of size and company. Empty parts are skipped
    // before joining, so a line with only a size shows no stray bullet.
    case SecondLineRole: {
        if (index.column() != Product)
            return {};
        QStringList tags;
        if (!line.size.isEmpty())
            tags.append(line.size);
        if (!line.companyName.isEmpty())
            tags.append(line.companyName);
        return tags.join(QStringLiteral(" • "));
    }
    case Qt::ToolTipRole:
        return index.column() == Actions
                   ? QStringLiteral("%1 (Delete)").arg(t(QStringLiteral("remove"), QStringLiteral("Remove")))
                   : QVariant();
    case Qt::DisplayRole:
        switch (index.column()) {
        // The number is the row's position counted from 1, so the lines are numbered without gaps
        // after one is removed.
        case Number: return index.row() + 1;
        case Product: return line.productName;
        case Godowns: return godownText(line);
        case Quantity: return NumberText::plain(line.quantity);
        case Price: return Formatting::formatCurrency(line.unitPrice);
        case Total: return Formatting::formatCurrency(line.total);
        default: return {};
        }
    default: return {};
    }
}

QVariant SaleLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers stay empty, since the Number column already counts the lines.
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (isNumber(section) ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Number: return QStringLiteral("#");
    case Product: return t(QStringLiteral("product"), QStringLiteral("Product"));
    case Godowns: return t(QStringLiteral("godowns"), QStringLiteral("Godowns"));
    case Quantity: return t(QStringLiteral("qty"), QStringLiteral("Qty"));
    case Price: return t(QStringLiteral("price"), QStringLiteral("Price"));
    case Total: return t(QStringLiteral("total"), QStringLiteral("Total"));
    // The actions column falls through to here and has a blank heading.
    default: return {};
    }
}
