// Vector PDF output of text documents, paged, with the root frame's border repeated on each page.
#include "documents/DocumentPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace {

// CSS pixels per inch: the unit every document size is given in.
constexpr double cssDpi = 96.0;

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
    return device.logicalDpiY() / cssDpi;
}

int DocumentPdf::paintPages(QTextDocument &document, QPagedPaintDevice &device, QPainter &painter)
{
    const double scale = deviceScale(device);
    const QSizeF page(device.width() / scale, device.height() / scale);

    const DetachedRootBorder border(document);
    document.setPageSize(page);
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const int pages = std::max(1, document.pageCount());
    const double contentBottom = layout->blockBoundingRect(document.lastBlock()).bottom();

    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            device.newPage();
        const double top = index * page.height();
        painter.save();
        painter.scale(scale, scale);
        painter.setClipRect(QRectF(QPointF(0, 0), page));
        painter.translate(0, -top);

        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, page.width(), page.height());
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);

        if (border.present()) {
            const QTextFrameFormat root = document.rootFrame()->frameFormat();
            const double inset = border.margin() + border.width() / 2;
            const double frameBottom =
                index == pages - 1 ? std::min(top + page.height(), contentBottom + root.padding() + border.margin())
                                   : top + page.height();
            const QRectF frame(QPointF(inset, top + inset), QPointF(page.width() - inset, frameBottom - inset));
            painter.setClipping(false);
            painter.setPen(QPen(border.brush(), border.width(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
        }
        painter.restore();
    }
    return pages;
}

QByteArray DocumentPdf::write(QTextDocument &document, const QPageSize &pageSize, const QMarginsF &marginsMillimetres)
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
        paintPages(document, writer, painter);
        painter.end();
    }
    return buffer.data();
}

QByteArray DocumentPdf::write(const PdfJob &job)
{
    const std::unique_ptr<QTextDocument> document = job.markup.build();
    return write(*document, job.pageSize, job.marginsMillimetres);
}
