// Shows a document as the paper it will be printed on: white pages with a soft edge on grey.
#include "documents/ui/DocumentView.h"

#include "documents/DocumentPdf.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>

namespace {

// Paints a QTextDocument as a vertical stack of paper sheets. setDocument takes ownership, lays
// the text out at its unzoomed size and stores the sheet size and margin in zoomed widget pixels;
// sizeHint, pageRect and paintEvent then work from those stored values. Zoom is applied only while
// painting, so it never changes where lines or pages break.
constexpr int gap = 24; // grey between pages and around them

} // namespace

DocumentView::DocumentView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("documentView"));
    setAutoFillBackground(false);
}

DocumentView::~DocumentView() = default;

void DocumentView::setDocument(std::unique_ptr<QTextDocument> document, const QSizeF &pageMillimetres,
                               double marginMillimetres, double zoom)
{
    m_document = std::move(document);
    m_zoom = zoom;
    // Laid out in CSS pixels on the paper's size, as the PDF and the printer lay it out.
    const QSizeF page = pageMillimetres * DocumentPdf::cssPixelsPerMillimetre;
    const double margin = marginMillimetres * DocumentPdf::cssPixelsPerMillimetre;
    // The document's page is the sheet less a margin on both sides: 148 x 210 mm with a 5 mm
    // margin leaves 138 x 200 mm for text.
    if (m_document)
        m_document->setPageSize(QSizeF(page.width() - 2 * margin, page.height() - 2 * margin));
    m_pageSize = (page * zoom).toSize();
    m_margin = int(margin * zoom);
    updateGeometry();
    // The minimum size stops a resizable scroll area from squeezing the view, so it scrolls
    // instead.
    setMinimumSize(sizeHint());
    update();
}

int DocumentView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

QSize DocumentView::sizeHint() const
{
    // An empty view still reserves room for one sheet. With sheets 1000 pixels high, two pages
    // need 2 * 1024 + 24 = 2072.
    const int pages = std::max(1, pageCount());
    return QSize(m_pageSize.width() + 2 * gap, pages * (m_pageSize.height() + gap) + gap);
}

QRect DocumentView::pageRect(int page) const
{
    const int left = (width() - m_pageSize.width()) / 2;
    return QRect(QPoint(left, gap + page * (m_pageSize.height() + gap)), m_pageSize);
}

void DocumentView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xE5, 0xE7, 0xEB));
    if (!m_document)
        return;
    const QSizeF content = m_document->pageSize();
    for (int page = 0; page < pageCount(); ++page) {
        const QRect sheet = pageRect(page);
        // Sheets outside the exposed area are skipped; the 4 extra pixels cover the shadow, which
        // is shifted by 2 and 3.
        if (!sheet.adjusted(-4, -4, 4, 4).intersects(event->rect()))
            continue;
        painter.fillRect(sheet.translated(2, 3), QColor(0, 0, 0, 40));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The order matters: the margin is already in zoomed pixels, so it is applied before
        // scaling, while the page offset is in document units and comes after. With a content
        // height of 200, page index 2 is the slice from 400 to 600, moved up by 400.
        painter.translate(sheet.topLeft() + QPoint(m_margin, m_margin));
        painter.scale(m_zoom, m_zoom);
        const QRectF visible(0, page * content.height(), content.width(), content.height());
        painter.translate(0, -visible.top());
        m_document->drawContents(&painter, visible);
        // Undoes the scaling and shifts, as the next sheet is placed in plain widget pixels.
        painter.restore();
    }
}
