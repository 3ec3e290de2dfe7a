// How an invoice is put on paper: one, two or three copies each on A5, or two copies on one A4
// sheet (on two A4 sheets when they do not fit on one).
#pragma once

#include "app/SettingsStore.h"

#include <QList>
#include <QString>

class InvoiceDocument;
class QPagedPaintDevice;

class InvoicePrintLayout
{
public:
    enum class Mode { EachCopyOnA5, TwoCopiesOnA4, TwoCopiesOnTwoA4Pages };

    // What one print puts on paper: the mode and how many copies, marked original, duplicate and
    // triplicate in that order.
    struct Plan
    {
        Mode mode = Mode::EachCopyOnA5;
        int copies = 1;
        friend bool operator==(const Plan &, const Plan &) = default;
    };

    // Two copies share one A4 page when a copy laid out 200 mm wide with 8 px text is at most this
    // many CSS pixels tall: half the page less its margins and the cut line.
    static constexpr double halfPageHeightLimit = 538;
    static constexpr double duplicateWidthMillimetres = 200;
    static constexpr double duplicateFontPixels = 8;
    static constexpr double singleFontPixels = 10;

    static Plan choose(const InvoiceDocument &invoice, InvoicePrintCopies copies);
    // The height, in CSS pixels, of one copy as laid out for two copies on a page.
    static double duplicateCopyHeight(const InvoiceDocument &invoice);
    // Paper, orientation and margins of the mode; call before painting or showing a print dialog.
    static void configure(QPagedPaintDevice &device, Mode mode);
    // Configures the device and paints the copies of the plan on it.
    static void paint(const InvoiceDocument &invoice, QPagedPaintDevice &device, const Plan &plan);
    // The choices of copies in the order they are offered, and how each is named to the user.
    static const QList<InvoicePrintCopies> &copiesChoices();
    static QString copiesText(InvoicePrintCopies copies);

    // "Invoice - {invoice_number}", the name of the print job.
    static QString title(const InvoiceDocument &invoice);
};
