// The table every screen lists its records in.
#include "app/ui/RecordTable.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

RecordTable::RecordTable(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the table for the next field, as in any form; the arrows move between rows.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void RecordTable::setStretchColumn(int column)
{
    m_stretchColumn = column;
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void RecordTable::setRowHeight(int pixels)
{
    verticalHeader()->setDefaultSectionSize(pixels);
}

void RecordTable::setColumnFitter(Fitter fitter)
{
    m_fitter = std::move(fitter);
    fitColumns();
}

void RecordTable::fitColumns()
{
    if (!m_fitter)
        return;
    QList<Width> fixed;
    QList<Width> flexible;
    m_fitter(fixed, flexible);
    int available = viewport()->width();
    for (const Width &width : std::as_const(fixed))
        available -= width.pixels;
    double wanted = 0;
    for (const Width &width : std::as_const(flexible))
        wanted += width.pixels;
    const double share = available > 0 && wanted > 0 ? std::min(1.0, available / wanted) : 0.3;
    QHeaderView *columns = horizontalHeader();
    for (const Width &width : std::as_const(fixed))
        columns->resizeSection(width.column, width.pixels);
    for (const Width &width : std::as_const(flexible)) {
        if (width.column != m_stretchColumn)
            columns->resizeSection(width.column, int(width.pixels * share));
    }
}

bool RecordTable::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitColumns();
    return handled;
}
