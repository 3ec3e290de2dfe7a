// A customer's invoices and the lines of the open one.
#include "customers/ui/CustomerHistoryModel.h"

#include "app/Localisation.h"
#include "app/NumberText.h"
#include "documents/Formatting.h"
#include "sales/ui/StatusBadge.h"

namespace {

// Top-level rows carry this as their internal id; the detail rows of the open sale carry its row.
constexpr quintptr topLevel = quintptr(-1);

QString money(double amount)
{
    return Formatting::formatCurrency(amount);
}

// The comparison is exact and case-sensitive: "SQFT" counts as measured, "sqft" does not.
bool isMeasured(const QString &unitType)
{
    return unitType == QLatin1String("SQFT") || unitType == QLatin1String("SQMETER") || unitType == QLatin1String("SLAB");
}

QString quantityText(double quantity)
{
    return NumberText::plain(quantity);
}

} // namespace

// Picks the unit word, then adds the area when there is one. A "SQFT" line with quantity 2 and
// area 31.5 gives "2 pcs" and "(31.50 sq.ft)"; a "BOX" line with quantity 5 gives "5 box" and no
// second text.
CustomerHistoryModel::Quantity CustomerHistoryModel::quantity(const SaleItemDetail &line)
{
    Quantity result;
    const bool measured = isMeasured(line.unitType);
    const QString unit = measured                  ? QStringLiteral("pcs")
                         : line.unitType.isEmpty() ? QStringLiteral("units")
                                                   : line.unitType.toLower();
    result.text = quantityText(line.quantity) + QLatin1Char(' ') + unit;
    // The area is optional and is dereferenced only after this test. A measured line without one
    // leaves areaLine empty, which detailData() turns into no second line.
    if (measured && line.area)
        result.areaLine = QStringLiteral("(%1 sq.ft)").arg(NumberText::twoDecimals(*line.area));
    return result;
}

CustomerHistoryModel::CustomerHistoryModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The headings and labels are translated when data() or headerData() is asked, so nothing
    // stored needs changing; views only have to be told to ask again.
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] {
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
        if (m_open >= 0 && !m_details.isEmpty()) {
            const QModelIndex sale = index(m_open, 0);
            Q_EMIT dataChanged(index(0, 0, sale), index(int(m_details.size()) - 1, ColumnCount - 1, sale));
        }
    });
}

// Replaces everything in one reset. The open row and its details refer to positions in the old
// list, so they must go in the same step.
void CustomerHistoryModel::setSales(QList<Sale> sales)
{
    beginResetModel();
    m_sales = std::move(sales);
    m_open = -1;
    m_lines.clear();
    m_details.clear();
    endResetModel();
}

void CustomerHistoryModel::closeSale()
{
    if (m_open < 0)
        return;
    // Kept because m_open is cleared before the sale's index is needed again for the last signal.
    const int was = m_open;
    if (!m_details.isEmpty()) {
        // The removal is announced while the rows still exist. Details and m_open are then cleared
        // before endRemoveRows(), so that rowCount() already answers 0 when views look again.
        beginRemoveRows(index(was, 0), 0, int(m_details.size()) - 1);
        m_details.clear();
        m_lines.clear();
        m_open = -1;
        endRemoveRows();
    }
    m_open = -1;
    // Tells views to repaint the sale row's arrow; no other role has changed.
    Q_EMIT dataChanged(index(was, 0), index(was, ColumnCount - 1), {OpenRole});
}

// Closes the previous sale first, even when the new row is out of range, so at most one sale has
// child rows. A sale with two lines, a tax and no discount gets six rows: heading, two lines,
// subtotal, tax and total, inserted as 0 to 5.
void CustomerHistoryModel::openSale(int row, QList<SaleItemDetail> lines)
{
    closeSale();
    if (row < 0 || row >= m_sales.size())
        return;
    const Sale &sale = m_sales.at(row);
    QList<DetailRow> details{{RowKind::LinesHeading}};
    // Each line row remembers its position in m_lines, because its own row number is one higher
    // due to the heading.
    for (int line = 0; line < lines.size(); ++line)
        details.append({RowKind::Line, line});
    details.append({RowKind::Subtotal});
    if (sale.tax > 0)
        details.append({RowKind::Tax});
    if (sale.discount > 0)
        details.append({RowKind::Discount});
    details.append({RowKind::Total});
    // The size has to be read here, before details is moved into the member. Until m_open is set
    // below, rowCount() still gives 0 for this sale, as Qt expects before an insertion.
    beginInsertRows(index(row, 0), 0, int(details.size()) - 1);
    m_open = row;
    m_lines = std::move(lines);
    m_details = std::move(details);
    endInsertRows();
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1), {OpenRole});
}

// The internal id tells the two levels apart. With sale 3 open, its second detail row in column 2
// becomes row 1, column 2, id 3, and parent() turns that id back into row 3. The topLevel value is
// the largest quintptr, so it cannot collide with a real row.
QModelIndex CustomerHistoryModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_sales.size() ? createIndex(row, column, topLevel) : QModelIndex();
    // Only the open sale has children. A detail row used as parent carries another id and gets an
    // invalid index, which ends the tree at two levels.
    if (parent.internalId() == topLevel && parent.row() == m_open && row < m_details.size())
        return createIndex(row, column, quintptr(m_open));
    return {};
}

// The parent is given in column 0, the only column for which rowCount() reports children.
QModelIndex CustomerHistoryModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == topLevel)
        return {};
    return createIndex(int(child.internalId()), 0, topLevel);
}

int CustomerHistoryModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_sales.size());
    if (parent.internalId() == topLevel && parent.column() == 0 && parent.row() == m_open)
        return int(m_details.size());
    return 0;
}

int CustomerHistoryModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

// Sends the request to the sale or the detail rows by internal id. The row is checked against the
// current list, so an index past its end gives an empty value.
QVariant CustomerHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == topLevel)
        return index.row() < m_sales.size() ? saleData(m_sales.at(index.row()), index.column(), role) : QVariant();
    return index.row() < m_details.size() ? detailData(m_details.at(index.row()), index.column(), role) : QVariant();
}

QVariant CustomerHistoryModel::saleData(const Sale &sale, int column, int role) const
{
    switch (role) {
    case KindRole: return QVariant::fromValue(RowKind::Sale);
    case StatusRole: return sale.shownStatus();
    // The sale is recognised by id, as the row is not passed in. The test of m_open comes first,
    // because at(-1) would be out of range.
    case OpenRole: return m_open >= 0 && m_sales.at(m_open).id == sale.id;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (column == Third ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::DisplayRole:
        switch (column) {
        case First: return QString(QStringLiteral("#") + sale.invoiceNumber);
        case Second: return Formatting::screenDate(sale.saleDate, QStringLiteral("dd/MM/yyyy"));
        case Third: return money(sale.total);
        case Fourth: return StatusBadge::label(sale.shownStatus());
        default: return {};
        }
    default: return {};
    }
}

// Answers for the rows under the open sale. The kind and the alignment need no sale; everything
// after them reads m_open, which is valid here because detail rows exist only while a sale is
// open.
QVariant CustomerHistoryModel::detailData(const DetailRow &row, int column, int role) const
{
    if (role == KindRole)
        return QVariant::fromValue(row.kind);
    // Applies to the heading row as well, so its labels stand over the right-aligned figures.
    const bool number = column == Second || column == Third || column == Fourth;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole && role != SecondLineRole)
        return {};
    const Sale &sale = m_sales.at(m_open);
    const bool second = role == SecondLineRole;
    // The totals: the label beside the rate, the amount under the line totals.
    const auto total = [&](const QString &label, const QString &amount) -> QVariant {
        // Totals have only a main text; an empty second line keeps the delegate from drawing one.
        if (second)
            return {};
        return column == Third ? QVariant(label) : column == Fourth ? QVariant(amount) : QVariant();
    };
    switch (row.kind) {
    case RowKind::LinesHeading:
        if (second)
            return {};
        switch (column) {
        case First: return t(QStringLiteral("product"), QStringLiteral("Product"));
        case Second: return t(QStringLiteral("qty"), QStringLiteral("Qty"));
        case Third: return t(QStringLiteral("rate"), QStringLiteral("Rate"));
        case Fourth: return t(QStringLiteral("total"), QStringLiteral("Total"));
        default: return {};
        }
    case RowKind::Line: {
        // row.line is a real position only for this kind; the other kinds leave it at -1.
        const SaleItemDetail &line = m_lines.at(row.line);
        switch (column) {
        case First: {
            if (!second)
                return line.productName;
            // The separator comes with the size: "60x60" and "Acme" give "60x60 • Acme", while a
            // line without a size shows the company alone.
            const QString size = line.size.isEmpty() ? QString() : line.size + QStringLiteral(" • ");
            const QString detail = size + line.companyName;
            return detail.isEmpty() ? QVariant() : QVariant(detail);
        }
        case Second: {
            const Quantity amount = quantity(line);
            return second ? (amount.areaLine.isEmpty() ? QVariant() : QVariant(amount.areaLine)) : QVariant(amount.text);
        }
        case Third: return second ? QVariant() : QVariant(money(line.unitPrice));
        case Fourth: return second ? QVariant() : QVariant(money(line.total));
        default: return {};
        }
    }
    case RowKind::Subtotal: return total(t(QStringLiteral("subtotal"), QStringLiteral("Subtotal")), money(sale.subtotal));
    // openSale() adds this row only for a tax above zero, and the discount row likewise, so the
    // sign put in front never meets a negative amount.
    case RowKind::Tax: return total(t(QStringLiteral("tax"), QStringLiteral("Tax")), QStringLiteral("+") + money(sale.tax));
    case RowKind::Discount:
        return total(t(QStringLiteral("discount"), QStringLiteral("Discount")), QStringLiteral("-") + money(sale.discount));
    case RowKind::Total: return total(t(QStringLiteral("total"), QStringLiteral("Total")), money(sale.total));
    // Sale rows are answered by saleData() and are not among the details; the case keeps the
    // switch complete.
    case RowKind::Sale: break;
    }
    return {};
}

// These headings describe the sale rows. The open sale's lines have different columns and bring
// their own headings in the LinesHeading row.
QVariant CustomerHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (section == Third ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case First: return t(QStringLiteral("invoiceNo"), QStringLiteral("Invoice No"));
    case Second: return t(QStringLiteral("date"), QStringLiteral("Date"));
    case Third: return t(QStringLiteral("total"), QStringLiteral("Total"));
    case Fourth: return t(QStringLiteral("status"), QStringLiteral("Status"));
    default: return {};
    }
}
