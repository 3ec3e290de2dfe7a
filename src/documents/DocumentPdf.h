// Writes a laid-out text document as a vector PDF of as many pages as it needs.
#pragma once

#include "documents/DocumentMarkup.h"

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A PDF to be written, as plain data: it can be handed to a worker thread and written there.
struct PdfJob
{
    DocumentMarkup markup{};
    DocumentMarkup runningHeader{}; // empty markup: none
    QPageSize pageSize{QPageSize::A4};
    QMarginsF marginsMillimetres{};
};

class DocumentPdf
{
public:
    // The unit every document is laid out in: the CSS pixel, 1/96 inch.
    static constexpr double cssPixelsPerInch = 96.0;
    static constexpr double cssPixelsPerMillimetre = cssPixelsPerInch / 25.4;

    // The document is paged to the printable area of the page; its text stays selectable and its
    // fonts are embedded. A frame on the document's root frame is drawn closed on every page.
    static QByteArray write(QTextDocument &document, const QPageSize &pageSize, const QMarginsF &marginsMillimetres,
                            QTextDocument *runningHeader = nullptr);
    // Builds the job's document on the calling thread, which may be a worker, and writes it as above.
    // Empty when the PDF could not be painted.
    static QByteArray write(const PdfJob &job);

    // Paints the document from the device's current page on, breaking it into pages of the device's
    // printable area as DocumentPages plans them, and returns the number of pages used. Every page
    // after the first starts with the running header, when there is one, under a thin rule; when
    // there is more than one page, each ends with "Page x of y". Documents are laid out in CSS pixels
    // (1/96 inch) and scaled to the device, so pixel font sizes keep their printed size whatever the
    // device's resolution.
    static int paintPages(QTextDocument &document, QPagedPaintDevice &device, QPainter &painter,
                          QTextDocument *runningHeader = nullptr);

    // Device pixels per CSS pixel.
    static double deviceScale(const QPagedPaintDevice &device);
};
