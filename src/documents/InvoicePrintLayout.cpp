// Printing an invoice: choosing between one and two copies per sheet, page setup and painting.
#include "documents/InvoicePrintLayout.h"

#include "app/Localisation.h"
#include "documents/DocumentPdf.h"
#include "documents/InvoiceDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

namespace {

// Space above and below the cut line between two copies.
constexpr double cutLineSpace = 4;

// Builds one copy with the print frame on it. A width above zero, in CSS pixels, fixes the line
// breaks and with them the height, which is what makes a copy measurable; zero leaves the width to
// whoever pages the document.
std::unique_ptr<QTextDocument> printCopy(const InvoiceDocument &invoice, double fontPixels, double width = 0)
{
    std::unique_ptr<QTextDocument> document = invoice.build(fontPixels);
    InvoiceDocument::applyPrintFrame(*document);
    if (width > 0)
        document->setTextWidth(width);
    return document;
}

// Paints one copy from the device's current page on, with its running header on later pages.
void paintCopy(const InvoiceDocument &invoice, QPagedPaintDevice &device, QPainter &painter)
{
    const auto document = printCopy(invoice, InvoicePrintLayout::singleFontPixels);
    const auto header = invoice.runningHeaderMarkup(InvoicePrintLayout::singleFontPixels).build();
    DocumentPdf::paintPages(*document, device, painter, header.get());
}

// Draws a laid-out copy with its top left corner at the origin, given in the painter's current
// units, so the caller has to scale the painter to CSS pixels first. Saving and restoring keeps
// the shift from adding up between copies.
void drawCopy(QTextDocument &document, QPainter &painter, QPointF origin)
{
    painter.save();
    painter.translate(origin);
    QAbstractTextDocumentLayout::PaintContext context;
    // A fresh context takes its colours from the application's palette, where a dark theme may
    // have light text; black is set so that text without a colour of its own shows on paper.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF(QPointF(0, 0), document.size());
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

double InvoicePrintLayout::duplicateCopyHeight(const InvoiceDocument &invoice)
{
    // Measured with its mark, as it prints.
    const auto document = printCopy(invoice.asCopy(InvoiceCopy::Duplicate), duplicateFontPixels,
                                    duplicateWidthMillimetres * DocumentPdf::cssPixelsPerMillimetre);
    return document->size().height();
}

InvoicePrintLayout::Plan InvoicePrintLayout::choose(const InvoiceDocument &invoice, InvoicePrintCopies copies)
{
    switch (copies) {
    case InvoicePrintCopies::One: return {Mode::EachCopyOnA5, 1};
    case InvoicePrintCopies::Two: return {Mode::EachCopyOnA5, 2};
    case InvoicePrintCopies::Three: return {Mode::EachCopyOnA5, 3};
    case InvoicePrintCopies::TwoOnOnePage: break;
    }
    // The limit itself still fits: a copy 538 pixels tall shares the sheet, one of 538.5 sends
    // both copies to sheets of their own. The count is two either way.
    return {duplicateCopyHeight(invoice) <= halfPageHeightLimit ? Mode::TwoCopiesOnA4 : Mode::TwoCopiesOnTwoA4Pages, 2};
}

void InvoicePrintLayout::configure(QPagedPaintDevice &device, Mode mode)
{
    const bool a5 = mode == Mode::EachCopyOnA5;
    // With 3 mm margins an A4 sheet keeps 204 mm of its 210 mm width, enough for copies 200 mm
    // wide with a little to spare.
    const double margin = mode == Mode::TwoCopiesOnA4 ? 3 : 5;
    device.setPageSize(QPageSize(a5 ? QPageSize::A5 : QPageSize::A4));
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

void InvoicePrintLayout::paint(const InvoiceDocument &invoice, QPagedPaintDevice &device, const Plan &plan)
{
    // Comes before the painter is opened, because opening it starts the first page with the size
    // and margins set by then.
    configure(device, plan.mode);
    QPainter painter(&device);
    // The painter stays inactive when the device cannot be opened, for example for a print job
    // that fails to start; nothing is painted then and the caller gets no sign of it.
    if (!painter.isActive())
        return;
    painter.setRenderHint(QPainter::LosslessImageRendering);

    // The first copy is the buyer's, the second goes with the goods, the third stays with the shop.
    const InvoiceCopy marks[] = {InvoiceCopy::Original, InvoiceCopy::Duplicate, InvoiceCopy::Triplicate};
    // Keeps the index inside the marks: a plan of 0 copies prints one, a plan of 5 prints three.
    const int copies = std::clamp(plan.copies, 1, int(std::size(marks)));
    switch (plan.mode) {
    case Mode::EachCopyOnA5:
    case Mode::TwoCopiesOnTwoA4Pages:
        // Each copy from the top of a page of its own.
        for (int copy = 0; copy < copies; ++copy) {
            // The painter already stands on a first page, so only later copies ask for a new one;
            // asking every time would put a blank sheet in front.
            if (copy > 0)
                device.newPage();
            paintCopy(invoice.asCopy(marks[copy]), device, painter);
        }
        break;
    // This mode paints exactly two copies, whatever count the plan carries.
    case Mode::TwoCopiesOnA4: {
        // Both copies keep the width they were measured at, so they fit as the measurement promised.
        const double width = duplicateWidthMillimetres * DocumentPdf::cssPixelsPerMillimetre;
        const auto document = printCopy(invoice.asCopy(InvoiceCopy::Original), duplicateFontPixels, width);
        const auto duplicate = printCopy(invoice.asCopy(InvoiceCopy::Duplicate), duplicateFontPixels, width);
        // Device units per CSS pixel. Dividing by it gives the page width in the units of the
        // layout, and scaling the painter by it lets everything below be placed in CSS pixels.
        const double scale = DocumentPdf::deviceScale(device);
        const double pageWidth = device.width() / scale;
        // Centres the copies; on a page narrower than a copy they start at the left edge instead
        // of at a negative offset.
        const double left = std::max(0.0, (pageWidth - width) / 2);
        const double height = document->size().height();

        painter.save();
        painter.scale(scale, scale);
        drawCopy(*document, painter, QPointF(left, 0));
        // The half pixel centres the one-pixel pen in its own row. For a copy 500 tall the line
        // covers 504 to 505, and the second copy starts at 509, leaving 4 pixels on each side.
        const double cutLine = height + cutLineSpace + 0.5;
        painter.setPen(QPen(QColor(0x9c, 0xa3, 0xaf), 1, Qt::DashLine));
        painter.drawLine(QPointF(0, cutLine), QPointF(pageWidth, cutLine));
        drawCopy(*duplicate, painter, QPointF(left, height + 2 * cutLineSpace + 1));
        painter.restore();
        break;
    }
    }
    painter.end();
}

const QList<InvoicePrintCopies> &InvoicePrintLayout::copiesChoices()
{
    static const QList<InvoicePrintCopies> choices{InvoicePrintCopies::One, InvoicePrintCopies::Two,
                                                   InvoicePrintCopies::Three, InvoicePrintCopies::TwoOnOnePage};
    return choices;
}

QString InvoicePrintLayout::copiesText(InvoicePrintCopies copies)
{
    switch (copies) {
    case InvoicePrintCopies::One: return t(QStringLiteral("printCopiesOne"), QStringLiteral("1 copy"));
    case InvoicePrintCopies::Two: return t(QStringLiteral("printCopiesTwo"), QStringLiteral("2 copies"));
    case InvoicePrintCopies::Three: return t(QStringLiteral("printCopiesThree"), QStringLiteral("3 copies"));
    case InvoicePrintCopies::TwoOnOnePage: break;
    }
    return t(QStringLiteral("printCopiesTwoOnOnePage"), QStringLiteral("2 copies on one page"));
}

QString InvoicePrintLayout::title(const InvoiceDocument &invoice)
{
    return QStringLiteral("Invoice - ") + invoice.data().sale.invoiceNumber;
}
