// Where a long document is cut into pages, so that what belongs together is read together.
#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// A piece of a document that is never cut, in the document's own coordinates (CSS pixels from its
// top). On a new page it starts at its top; after another piece on the same page it follows at
// whatever distance the document gives it.
struct PagePiece
{
    double top = 0;
    double bottom = 0;
    // The index of the table (in Pieces::tables) this piece is a later row of: a page that starts
    // with it repeats that table's header rows. -1 for anything else.
    int continuesTable = -1;
};

// The stretch of the document one page shows.
struct PageSpan
{
    double top = 0;
    double bottom = 0;
    int repeatedTable = -1; // the table whose header rows the page shows above its stretch, or -1
};

// The rules, for a document laid out in one long column:
//  - cuts fall only between the top-level blocks and tables of the document, or between the rows of a
//    top-level table with header rows; such a table's header rows are repeated on every page it goes on
//    to, and its first row stays with them;
//  - the top-level pieces that follow the last such table, up to and including the one that holds the
//    anchor named keepTogetherUntil, are one piece and never cut;
//  - what comes after that piece goes to the page with it whenever the two fit on one page together,
//    so it never stands alone;
//  - only a piece taller than a whole page is cut, where the page ends.
class DocumentPages
{
public:
    // The name of the anchor (<a name="…">) that ends the kept-together stretch.
    static inline const QString keepTogetherUntil = QStringLiteral("keep-together-until");

    struct Table
    {
        double top = 0;          // the table's top edge
        double headerBottom = 0; // where its header rows end and its first row begins
        double headerHeight() const { return headerBottom - top; }
    };

    struct Pieces
    {
        QList<PagePiece> pieces;
        QList<Table> tables;
        // The index of the piece kept together by the anchor, or -1; the pieces after it are the ones
        // that go along with it.
        int keptTogether = -1;
        double end = 0; // the bottom of the document, its own bottom padding included
    };

    // The pieces of a document already laid out at its printing width, with no page height.
    static Pieces pieces(QTextDocument &document);

    struct Room
    {
        double firstPage = 0;  // how far down the document the first page may reach
        double laterPages = 0; // how tall a stretch a later page can show, a repeated table header included
    };

    // The pages: the first starts at the document's top, every later one at the top of the piece it
    // starts with, and the last ends at the document's end.
    static QList<PageSpan> plan(const Pieces &pieces, const Room &room);
};
