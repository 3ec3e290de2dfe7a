// Writes a laid-out text document as a vector PDF of as many pages as it needs.
#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

class DocumentPdf
{
public:
    // The document is paged to the printable area of the page; its text stays selectable and its
    // fonts are embedded. A frame on the document's root frame is drawn closed on every page.
    static QByteArray write(QTextDocument &document, const QPageSize &pageSize, const QMarginsF &marginsMillimetres);

    // Paints the document from the device's current page on, breaking it into pages of the device's
    // printable area, and returns the number of pages used. Documents are laid out in CSS pixels
    // (1/96 inch) and scaled to the device, so pixel font sizes keep their printed size whatever the
    // device's resolution.
    static int paintPages(QTextDocument &document, QPagedPaintDevice &device, QPainter &painter);

    // Device pixels per CSS pixel.
    static double deviceScale(const QPagedPaintDevice &device);
};
