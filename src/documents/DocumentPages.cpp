// Where a long document is cut into pages: its top-level pieces, and the pages planned from them.
#include "documents/DocumentPages.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace {

// Where the named anchor stands in the document, or -1.
int anchorPosition(const QTextDocument &document, const QString &name)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.charFormat().anchorNames().contains(name))
            return block.position();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return fragment.fragment().position();
        }
    }
    return -1;
}

// A cell's own padding on one side (TableCellTopPadding or TableCellBottomPadding), or else its table's.
double cellPadding(const QTextTable &table, const QTextTableCell &cell, QTextFormat::Property side)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    return format.hasProperty(side) ? format.doubleProperty(side) : table.format().cellPadding();
}

// Where a row begins: the top of its cells' padding, so that the line above it belongs to the row
// before and closes that row on the page it ends.
double rowTop(const QTextTable &table, int row, const QAbstractTextDocumentLayout &layout)
{
    double top = std::numeric_limits<double>::max();
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid() || cell.row() != row)
            continue;
        const QRectF first = layout.blockBoundingRect(cell.firstCursorPosition().block());
        top = std::min(top, first.top() - cellPadding(table, cell, QTextFormat::TableCellTopPadding));
    }
    return top;
}

// What stands between a block's text and the outer edge of its top-level frame, above it or below
// it: the border, spacing and padding of every frame it is in.
double surround(const QTextBlock &block, bool above)
{
    double sum = 0;
    const QTextFrame *root = block.document()->rootFrame();
    for (QTextFrame *frame = QTextCursor(block).currentFrame(); frame && frame != root; frame = frame->parentFrame()) {
        if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
            const QTextTableCell cell = table->cellAt(block.position());
            const double padding = !cell.isValid() ? table->format().cellPadding()
                                                   : cellPadding(*table, cell,
                                                                 above ? QTextFormat::TableCellTopPadding
                                                                       : QTextFormat::TableCellBottomPadding);
            // A collapsed border is drawn across a cell's edge: a whole width is kept for it.
            sum += 2 * table->format().border() + table->format().cellSpacing() + padding;
        } else {
            const QTextFrameFormat format = frame->frameFormat();
            sum += format.border() + format.padding();
        }
    }
    return sum;
}

// The box a top-level frame takes on the page, worked out from the text it holds: the layout's own
// box of a table is reported moved down to where the table's first text begins.
QRectF frameExtent(const QTextDocument &document, const QAbstractTextDocumentLayout &layout, const QTextFrame &frame)
{
    double top = std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::lowest();
    for (QTextBlock block = document.findBlock(frame.firstPosition());
         block.isValid() && block.position() <= frame.lastPosition(); block = block.next()) {
        if (block.length() <= 1)
            continue;
        const QRectF rect = layout.blockBoundingRect(block);
        top = std::min(top, rect.top() - surround(block, true));
        bottom = std::max(bottom, rect.bottom() + surround(block, false));
    }
    if (top > bottom)
        return layout.frameBoundingRect(const_cast<QTextFrame *>(&frame));
    return QRectF(0, top, 1, bottom - top);
}

struct Item
{
    double top = 0;
    double bottom = 0;
    QTextTable *rowTable = nullptr; // a table with header rows
    bool holdsAnchor = false;
};

QList<Item> topLevelItems(QTextDocument &document, int anchor)
{
    const QAbstractTextDocumentLayout &layout = *document.documentLayout();
    QList<Item> items;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            auto *table = qobject_cast<QTextTable *>(frame);
            const QRectF rect = frameExtent(document, layout, *frame);
            const bool rows = table && table->format().headerRowCount() > 0 && table->rows() > 0;
            items.append({rect.top(), rect.bottom(), rows ? table : nullptr,
                          anchor >= frame->firstPosition() && anchor <= frame->lastPosition()});
            continue;
        }
        // An empty block holds nothing to keep or to cut around; those standing between two tables
        // are not even laid out where they seem to be.
        const QTextBlock block = it.currentBlock();
        if (block.length() <= 1)
            continue;
        const QRectF rect = layout.blockBoundingRect(block);
        items.append({rect.top(), rect.bottom(), nullptr,
                      anchor >= block.position() && anchor < block.position() + block.length()});
    }
    for (qsizetype i = 1; i < items.size(); ++i)
        items[i].top = std::max(items.at(i).top, items.at(i - 1).bottom);
    return items;
}

} // namespace

DocumentPages::Pieces DocumentPages::pieces(QTextDocument &document)
{
    const QAbstractTextDocumentLayout &layout = *document.documentLayout();
    const QList<Item> items = topLevelItems(document, anchorPosition(document, keepTogetherUntil));

    qsizetype lastRowTable = -1;
    qsizetype anchorItem = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).rowTable)
            lastRowTable = i;
        if (items.at(i).holdsAnchor)
            anchorItem = i;
    }

    Pieces result;
    result.end = layout.documentSize().height();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        if (QTextTable *table = item.rowTable) {
            const int header = std::min(table->format().headerRowCount(), table->rows());
            QList<double> cuts;
            for (int row = header; row < table->rows(); ++row)
                cuts.append(rowTop(*table, row, layout));
            cuts.append(item.bottom);
            const int index = int(result.tables.size());
            result.tables.append({item.top, cuts.first()});
            // The header and the first row stay together; every later row is a piece of its own.
            result.pieces.append({item.top, cuts.value(1, item.bottom), -1});
            for (qsizetype row = 1; row + 1 < cuts.size(); ++row)
                result.pieces.append({cuts.at(row), cuts.at(row + 1), index});
            continue;
        }
        if (lastRowTable >= 0 && i == lastRowTable + 1 && anchorItem > lastRowTable) {
            result.keptTogether = int(result.pieces.size());
            result.pieces.append({item.top, items.at(anchorItem).bottom, -1});
            i = anchorItem;
            continue;
        }
        result.pieces.append({item.top, item.bottom, -1});
    }
    return result;
}

QList<PageSpan> DocumentPages::plan(const Pieces &pieces, const Room &room)
{
    QList<PagePiece> list = pieces.pieces;
    // What follows the kept-together piece goes along with it when both fit on one page.
    const int kept = pieces.keptTogether;
    if (kept >= 0 && kept + 1 < list.size() && list.last().bottom - list.at(kept).top <= room.laterPages) {
        list[kept].bottom = list.last().bottom;
        list.resize(kept + 1);
    }

    // However small the page, every later page shows something of the document.
    constexpr double leastRoom = 8;
    const auto roomFrom = [&](const PagePiece &piece) {
        const double header = piece.continuesTable >= 0 ? pieces.tables.at(piece.continuesTable).headerHeight() : 0;
        return std::max(leastRoom, room.laterPages - header);
    };

    QList<PageSpan> spans;
    PageSpan page;
    double limit = room.firstPage;
    double last = 0;
    bool holdsAny = false;
    for (const PagePiece &piece : std::as_const(list)) {
        if (piece.bottom <= limit) {
            last = piece.bottom;
            holdsAny = true;
            continue;
        }
        if (holdsAny) {
            page.bottom = last;
            spans.append(page);
            page = PageSpan{piece.top, 0, piece.continuesTable};
            limit = piece.top + roomFrom(piece);
        }
        // Taller than a whole page: cut where the page ends.
        while (piece.bottom > limit) {
            page.bottom = limit;
            spans.append(page);
            page = PageSpan{limit, 0, -1};
            limit += std::max(leastRoom, room.laterPages);
        }
        last = piece.bottom;
        holdsAny = true;
    }
    page.bottom = std::max(pieces.end, page.top);
    spans.append(page);
    return spans;
}
