// Vector PDF output of text documents, paged, with the root frame's border repeated on each page.
#include "documents/DocumentPdf.h"

#include "documents/DocumentPages.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace {

// Below the running header of a later page: the rule and the space around it.
constexpr double runningHeaderGap = 6;
constexpr double clipInset = 0.5;

// A root frame border drawn by the layout would be one tall rectangle open at every page break;
// the border is taken off while painting and drawn per page instead. Its width stays reserved as
// padding so the text does not move.
class DetachedRootBorder
{
public:
    explicit DetachedRootBorder(QTextDocument &document)
        : m_document(document), m_original(document.rootFrame()->frameFormat())
    {
        m_width = m_original.border();
        m_brush = m_original.borderBrush();
        if (m_width <= 0 || m_original.borderStyle() == QTextFrameFormat::BorderStyle_None)
            return;
        QTextFrameFormat format = m_original;
        format.setBorder(0);
        format.setPadding(m_original.padding() + m_width);
        document.rootFrame()->setFrameFormat(format);
        m_detached = true;
    }

    ~DetachedRootBorder()
    {
        if (m_detached)
            m_document.rootFrame()->setFrameFormat(m_original);
    }

    DetachedRootBorder(const DetachedRootBorder &) = delete;
    DetachedRootBorder &operator=(const DetachedRootBorder &) = delete;

    bool present() const { return m_detached; }
    double width() const { return m_width; }
    QBrush brush() const { return m_brush.style() == Qt::NoBrush ? QBrush(Qt::black) : m_brush; }
    double margin() const { return m_original.margin(); }

private:
    QTextDocument &m_document;
    QTextFrameFormat m_original;
    double m_width = 0;
    QBrush m_brush;
    bool m_detached = false;
};

} // namespace

double DocumentPdf::deviceScale(const QPagedPaintDevice &device)
{
    return device.logicalDpiY() / cssPixelsPerInch;
}

int DocumentPdf::paintPages(QTextDocument &document, QPagedPaintDevice &device, QPainter &painter,
                            QTextDocument *runningHeader)
{
    const double scale = deviceScale(device);
    const QSizeF page(device.width() / scale, device.height() / scale);
    // Images go into a PDF without loss: a payment code squeezed as a JPEG blurs into grey.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    const DetachedRootBorder border(document);
    // One long column, cut into pages below.
    document.setTextWidth(page.width());
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    // From the page's edge to the text: the root frame's margin and padding (its border is in the padding now).
    const double inset = root.margin() + root.padding();
    const DocumentPages::Pieces pieces = DocumentPages::pieces(document);

    double headerHeight = 0;
    if (runningHeader && !runningHeader->isEmpty()) {
        runningHeader->setTextWidth(std::max(1.0, page.width() - 2 * inset));
        headerHeight = runningHeader->size().height() + runningHeaderGap;
    }
    QFont footerFont = document.defaultFont();
    footerFont.setPixelSize(std::max(6, int(std::lround(QFontInfo(footerFont).pixelSize() * 0.85))));
    const double footerHeight = QFontMetricsF(footerFont).height() + 4;

    const auto planWithFooter = [&](double footer) {
        DocumentPages::Room room;
        room.firstPage = page.height() - footer - inset;
        room.laterPages = page.height() - footer - 2 * inset - headerHeight;
        return DocumentPages::plan(pieces, room);
    };
    QList<PageSpan> spans = planWithFooter(0);
    const bool numbered = spans.size() > 1;
    if (numbered)
        spans = planWithFooter(footerHeight);
    const double footer = numbered ? footerHeight : 0;

    const auto drawStretch = [&](double top, double bottom, double at) {
        painter.save();
        painter.translate(0, at - top);
        const QRectF stretch(0, top, page.width(), bottom - top);
        painter.setClipRect(stretch);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout also draws what only touches its clip, which the painter's clip hides but a PDF
        // would still carry as text; half a pixel in from each edge leaves that out.
        context.clip = stretch.adjusted(0, clipInset, 0, -clipInset);
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
    };

    const int pages = int(spans.size());
    for (int index = 0; index < pages; ++index) {
        const PageSpan &span = spans.at(index);
        if (index > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);

        double y = 0;
        if (index > 0) {
            y = inset;
            if (headerHeight > 0) {
                painter.save();
                painter.translate(inset, inset);
                QAbstractTextDocumentLayout::PaintContext context;
                context.palette.setColor(QPalette::Text, Qt::black);
                runningHeader->documentLayout()->draw(&painter, context);
                painter.restore();
                const double rule = inset + headerHeight - runningHeaderGap + 2;
                painter.setPen(QPen(QColor(0x9c, 0xa3, 0xaf), 0.75));
                painter.drawLine(QPointF(inset, rule), QPointF(page.width() - inset, rule));
                y += headerHeight;
            }
            if (span.repeatedTable >= 0) {
                const DocumentPages::Table &table = pieces.tables.at(span.repeatedTable);
                drawStretch(table.top, table.headerBottom, y);
                y += table.headerHeight();
            }
        }
        drawStretch(span.top, span.bottom, y);
        const double contentBottom = y + span.bottom - span.top;

        if (border.present()) {
            const double edge = border.margin() + border.width() / 2;
            const double frameBottom = index == pages - 1 ? std::min(page.height() - footer, contentBottom)
                                                          : page.height() - footer;
            const QRectF frame(QPointF(edge, edge), QPointF(page.width() - edge, frameBottom - edge));
            painter.setPen(QPen(border.brush(), border.width(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
        if (numbered) {
            painter.setFont(footerFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, page.height() - footer, page.width() - inset, footer),
                             Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));
        }
        painter.restore();
    }
    return pages;
}

QByteArray DocumentPdf::write(QTextDocument &document, const QPageSize &pageSize, const QMarginsF &marginsMillimetres,
                              QTextDocument *runningHeader)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Stonewick Manager"));
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setPageSize(pageSize);
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(marginsMillimetres, QPageLayout::Millimeter);
        QPainter painter(&writer);
        if (!painter.isActive())
            return {};
        paintPages(document, writer, painter, runningHeader);
        painter.end();
    }
    return buffer.data();
}

QByteArray DocumentPdf::write(const PdfJob &job)
{
    const std::unique_ptr<QTextDocument> document = job.markup.build();
    const std::unique_ptr<QTextDocument> header = job.runningHeader.html.isEmpty() ? nullptr : job.runningHeader.build();
    return write(*document, job.pageSize, job.marginsMillimetres, header.get());
}
