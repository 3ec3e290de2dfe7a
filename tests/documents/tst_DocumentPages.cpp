// Where long documents are cut into pages: the plan from measured pieces, and the pieces found in a
// laid-out document.
#include "documents/DocumentPages.h"

#include <QTest>
#include <QTextDocument>

Q_DECLARE_METATYPE(DocumentPages::Pieces)

namespace {

using Spans = QList<QList<double>>; // {top, bottom, repeated table} a page

Spans spans(const QList<PageSpan> &plan)
{
    Spans result;
    for (const PageSpan &span : plan)
        result.append({span.top, span.bottom, double(span.repeatedTable)});
    return result;
}

// A head from 0 to 100, a table at 100 whose header ends at 120 and whose rows are 20 tall, then
// the kept-together summary and the closing pieces, 10 apart.
DocumentPages::Pieces shop(int rows, double summaryHeight, QList<double> closingHeights)
{
    DocumentPages::Pieces pieces;
    pieces.pieces.append({0, 100, -1});
    pieces.tables.append({100, 120});
    pieces.pieces.append({100, 140, -1}); // the header with the first row
    double y = 140;
    for (int row = 1; row < rows; ++row, y += 20)
        pieces.pieces.append({y, y + 20, 0});
    pieces.keptTogether = int(pieces.pieces.size());
    pieces.pieces.append({y + 10, y + 10 + summaryHeight, -1});
    y += 10 + summaryHeight;
    for (double height : closingHeights) {
        pieces.pieces.append({y + 10, y + 10 + height, -1});
        y += 10 + height;
    }
    pieces.end = y + 12;
    return pieces;
}

} // namespace

class DocumentPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plan_data();
    void plan();
    void piecesOfALaidOutDocument();
};

void DocumentPagesTest::plan_data()
{
    QTest::addColumn<DocumentPages::Pieces>("pieces");
    QTest::addColumn<double>("firstPage");
    QTest::addColumn<double>("laterPages");
    QTest::addColumn<Spans>("expected");

    // 3 rows end at 180; summary 190–250; closing 260–290; end 302.
    QTest::newRow("all on one page") << shop(3, 60, {30}) << 400.0 << 380.0 << Spans{{0, 302, -1}};
    // 12 rows end at 360, the first page reaches 300: rows to 300 stay, the next page repeats the
    // header (20) before row 9 (300–320).
    QTest::newRow("rows run on under the repeated header")
        << shop(12, 40, {30}) << 300.0 << 300.0 << Spans{{0, 300, -1}, {300, 462, 0}};
    // Rows end at 180; the summary (190–290) does not fit under 260, so it moves whole, and the
    // closing (300–330) goes with it.
    QTest::newRow("summary moved whole, closing with it")
        << shop(3, 100, {30}) << 260.0 << 300.0 << Spans{{0, 180, -1}, {190, 342, -1}};
    // The summary fits (190–250 under 260) but the closing would stand alone on the next page:
    // both move.
    QTest::newRow("closing never alone") << shop(3, 60, {30}) << 260.0 << 300.0 << Spans{{0, 180, -1}, {190, 302, -1}};
    // Summary and closing (190–580) are taller than a later page, so the closing pieces flow after
    // the summary one by one instead.
    QTest::newRow("closing too long to go along")
        << shop(3, 60, {100, 100, 100}) << 300.0 << 300.0
        << Spans{{0, 250, -1}, {260, 470, -1}, {480, 592, -1}};
    // A piece taller than a page is cut where the pages end.
    QTest::newRow("a piece taller than a page")
        << shop(1, 500, {}) << 300.0 << 200.0
        << Spans{{0, 140, -1}, {150, 350, -1}, {350, 550, -1}, {550, 662, -1}};
}

void DocumentPagesTest::plan()
{
    QFETCH(DocumentPages::Pieces, pieces);
    QFETCH(double, firstPage);
    QFETCH(double, laterPages);
    QFETCH(Spans, expected);

    const QList<PageSpan> plan = DocumentPages::plan(pieces, {firstPage, laterPages});
    QCOMPARE(spans(plan), expected);
}

void DocumentPagesTest::piecesOfALaidOutDocument()
{
    QString rows;
    for (int row = 1; row <= 4; ++row)
        rows += QStringLiteral("<tr><td>Row %1</td><td>%2</td></tr>").arg(row).arg(row == 2 ? "two<br>lines" : "one");
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(QStringLiteral("<p>Head</p>"
                                    "<table border=\"1\" cellpadding=\"3\" style=\"margin-top:6px;\">"
                                    "<thead><tr><th>Name</th><th>Value</th></tr></thead>%1</table>"
                                    "<table><tr><td>Total</td></tr></table>"
                                    "<p><a name=\"keep-together-until\"></a>In words</p>"
                                    "<p>Terms</p><p>Thanks</p>")
                         .arg(rows));
    document.setTextWidth(400);

    const DocumentPages::Pieces pieces = DocumentPages::pieces(document);
    // The head; the header with row 1; rows 2, 3 and 4; the summary to the anchor; two closing lines.
    QCOMPARE(pieces.pieces.size(), 8);
    QCOMPARE(pieces.tables.size(), 1);
    QCOMPARE(pieces.keptTogether, 5);
    const DocumentPages::Table table = pieces.tables.first();
    QVERIFY(table.top >= pieces.pieces.at(0).bottom);
    QCOMPARE(pieces.pieces.at(1).top, table.top);
    QVERIFY(table.headerBottom > table.top);
    QVERIFY(pieces.pieces.at(1).bottom > table.headerBottom);
    for (int piece = 2; piece <= 4; ++piece) {
        QCOMPARE(pieces.pieces.at(piece).continuesTable, 0);
        QCOMPARE(pieces.pieces.at(piece).top, pieces.pieces.at(piece - 1).bottom);
    }
    // Row 2 holds two lines of text, so it is taller than row 3.
    const auto height = [&](int piece) { return pieces.pieces.at(piece).bottom - pieces.pieces.at(piece).top; };
    QVERIFY(height(2) > height(3) + 5);
    QVERIFY(pieces.pieces.at(5).top >= pieces.pieces.at(4).bottom);
    QVERIFY(pieces.pieces.at(6).top >= pieces.pieces.at(5).bottom);
    QCOMPARE(pieces.end, document.size().height());
    QVERIFY(pieces.pieces.last().bottom <= pieces.end);
}

QTEST_MAIN(DocumentPagesTest)
#include "tst_DocumentPages.moc"
