// How an invoice is put on paper: one copy on A5, or two copies on one or two A4 pages.
#pragma once

#include <QString>

class InvoiceDocument;
class QPagedPaintDevice;

class InvoicePrintLayout
{
public:
    enum class Mode { SingleA5, TwoCopiesOnA4, TwoCopiesOnTwoA4Pages };

    // Two copies share one A4 page when a copy laid out 200 mm wide with 8 px text is at most this
    // many CSS pixels tall: half the page less its margins and the cut line.
    static constexpr double halfPageHeightLimit = 538;
    static constexpr double duplicateWidthMillimetres = 200;
    static constexpr double duplicateFontPixels = 8;
    static constexpr double singleFontPixels = 10;

    static Mode choose(const InvoiceDocument &invoice, bool duplicate);
    // The height, in CSS pixels, of one copy as laid out for two copies on a page.
    static double duplicateCopyHeight(const InvoiceDocument &invoice);
    // Paper, orientation and margins of the mode; call before painting or showing a print dialog.
    static void configure(QPagedPaintDevice &device, Mode mode);
    // Configures the device and paints the copies of the mode on it.
    static void paint(const InvoiceDocument &invoice, QPagedPaintDevice &device, Mode mode);
    // "Invoice - {invoice_number}", the name of the print job.
    static QString title(const InvoiceDocument &invoice);
};
