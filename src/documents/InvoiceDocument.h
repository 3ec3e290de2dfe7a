// The printable invoice of one sale in the "classic", "professional" and "executive" layouts.
#pragma once

#include "app/SettingsStore.h"
#include "documents/DocumentMarkup.h"
#include "documents/DocumentParties.h"
#include "documents/DocumentPdf.h"
#include "sales/BillFigures.h"
#include "sales/GstStates.h"
#include "sales/InvoiceRecords.h"
#include "sales/SaleLine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <memory>
#include <optional>

// Which copy of a tax invoice a sheet is: the buyer's original, the transporter's duplicate or the
// shop's triplicate. A bill shown, saved or shared is the original.
enum class InvoiceCopy { Original, Duplicate, Triplicate };

struct InvoiceData
{
    Sale sale{};
    QList<SaleLine> lines{};
    QStringList lineHsn{}; // the HSN code each line shows, in the lines' order; empty for none
    std::optional<DocumentCustomer> customer{}; // none for a walk-in sale nobody was named for
    DocumentCompany company{};
    BillDelivery delivery{};
    // As the invoice was issued; none works it out from the parties above.
    std::optional<PlaceOfSupply> issuedPlace{};
    double gstRate = 0; // percent; 0 means no GST on this invoice
    InvoiceDisplaySettings display{};
    InvoiceCopy copy = InvoiceCopy::Original;
};

class InvoiceDocument
{
public:
    enum class Layout { Classic, Professional, Executive };

    // The size of body text on screen; the named sizes of the layouts scale with it.
    static constexpr double screenFontPixels = 15;
    // The size of body text in the A5 PDF.
    static constexpr double pdfFontPixels = 10;

    explicit InvoiceDocument(InvoiceData data);

    const InvoiceData &data() const { return m_data; }
    Layout layout() const;
    bool appliesGst() const { return m_data.gstRate > 0; }
    // "ORIGINAL FOR RECIPIENT", "DUPLICATE FOR TRANSPORTER" or "TRIPLICATE FOR SUPPLIER".
    QString copyMark() const;
    // The title: "TAX INVOICE" when GST applies, else "BILL OF SUPPLY"; a cancelled bill says so first.
    QString title() const;
    // The same bill as the given copy.
    InvoiceDocument asCopy(InvoiceCopy copy) const;
    // The place of supply the invoice was issued with; else the delivery state, the buyer's (its
    // GSTIN's, else the one chosen for it) or the shop's; whether the tax is IGST.
    PlaceOfSupply placeOfSupply() const;
    // Every figure the bill prints, each to the paisa, from its lines.
    BillFigures figures() const;
    // What the bill prints as paid and as left to pay. They add up to the printed total: a bill made
    // before totals were kept to the paisa may print a total a paisa away from the one stored, and
    // its balance (or, when it was paid in full, what was paid) moves with it.
    struct Payment
    {
        double paid = 0;
        double balance = 0;
    };
    Payment payment() const;
    // What the buyer still owes; none when the invoice is settled and no payment should be asked for.
    std::optional<double> amountDue() const;
    // Whether nothing is left to pay on a bill of some value: it is stamped "PAID".
    bool settled() const;
    // The UPI payment link for the amount due; empty without a UPI id or without anything due.
    QString upiLink() const;
    QStringList termsLines() const { return termsLines(m_data.company.terms); }

    // The invoice laid out with body text of the given size. A framed document: its root frame
    // carries the layout's border and padding.
    std::unique_ptr<QTextDocument> build(double baseFontPixels = screenFontPixels) const;
    // What build() makes the document from, as plain data: it may be built on another thread.
    DocumentMarkup markup(double baseFontPixels = screenFontPixels) const;
    QString html(double baseFontPixels = screenFontPixels) const;
    // The one line repeated at the top of every page after the first of a long bill.
    DocumentMarkup runningHeaderMarkup(double baseFontPixels) const;
    QString plainText() const;
    // The bill on A5 pages, as many as it needs.
    QByteArray pdf() const;
    // The same bill as a job made on this thread, for DocumentPdf::write on a worker.
    PdfJob pdfJob() const;

    // The non-blank lines of the shop's terms; the three standard lines when it has none at all.
    static QStringList termsLines(const std::optional<QString> &terms);
    // Gives the document the plain black 2 px frame with 10 px padding used on paper.
    static void applyPrintFrame(QTextDocument &document);

private:
    InvoiceData m_data;
};
