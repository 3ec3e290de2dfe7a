// The table every screen lists its records in.
#include "app/ui/RecordTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QShortcut>

#include <algorithm>

// Sets up a read-only table that chooses whole rows and shares its width among the columns. The
// owner names the stretching column and hands over a fitter; after that each resize of the
// viewport runs fitColumns(), which asks the fitter for the widths wanted and sets them on the
// horizontal header. Columns start out Interactive because the header ignores resizeSection() on a
// column in Stretch mode. The stretching column alone changes mode, between Stretch and
// Interactive, as room runs out and comes back.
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
    // The header must already have this column, so the model is set before this call.
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void RecordTable::enterWithDownFrom(QWidget *field)
{
    // The shortcut belongs to the field and goes with it; the connection ends with the table, so
    // either may be deleted first.
    auto *key = new QShortcut(QKeySequence(Qt::Key_Down), field);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    connect(key, &QShortcut::activated, this, [this] {
        setFocus(Qt::ShortcutFocusReason);
        // A row that is already current stays so, and an empty table only takes the focus.
        if (model() && model()->rowCount() > 0 && !currentIndex().isValid())
            setCurrentIndex(model()->index(0, 0));
    });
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
    // With 600 pixels left and flexible columns wanting 300 (the stretching one), 200 and 300, the
    // share is 600 / 800 = 0.75: the other two get 150 and 225, and the stretching one fills the
    // remaining 225. With no room left at all, 0.3 keeps the columns from vanishing.
    const double share = available > 0 && wanted > 0 ? std::min(1.0, available / wanted) : 0.3;
    QHeaderView *columns = horizontalHeader();
    // When the fixed columns leave the stretching one less than it asks for (large text in a small
    // window), it keeps what it asks for and the table scrolls sideways: nothing is cut off.
    int stretchWanted = 0;
    for (const Width &width : std::as_const(flexible)) {
        if (width.column == m_stretchColumn)
            stretchWanted = width.pixels;
    }
    const bool overflow = m_stretchColumn >= 0 && stretchWanted > 0 && available < stretchWanted;
    const QHeaderView::ResizeMode stretchMode = overflow ? QHeaderView::Interactive : QHeaderView::Stretch;
    if (m_stretchColumn >= 0 && columns->sectionResizeMode(m_stretchColumn) != stretchMode) {
        // The header places hidden columns wrongly after a change of mode: they are hidden again.
        QList<int> hidden;
        for (int column = 0; column < columns->count(); ++column) {
            if (columns->isSectionHidden(column))
                hidden.append(column);
        }
        for (const int column : std::as_const(hidden))
            columns->showSection(column);
        // Done before the widths are set: resizeSection() below takes effect on the stretching
        // column only in Interactive mode.
        columns->setSectionResizeMode(m_stretchColumn, stretchMode);
        for (const int column : std::as_const(hidden))
            columns->hideSection(column);
        setHorizontalScrollBarPolicy(overflow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    for (const Width &width : std::as_const(fixed))
        columns->resizeSection(width.column, width.pixels);
    for (const Width &width : std::as_const(flexible)) {
        if (width.column != m_stretchColumn)
            columns->resizeSection(width.column, int(width.pixels * share));
        else if (overflow)
            columns->resizeSection(width.column, width.pixels);
    }
}

bool RecordTable::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitColumns();
    return handled;
}
