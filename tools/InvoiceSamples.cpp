// Writes sample invoices — each layout, short and long, with and without GST, English and Gujarati
// buyers — as PDF files, and screenshots of the preview dialog, to check their look by eye:
//   QT_QPA_PLATFORM=offscreen stonewick-invoice-samples <output folder>
#include "app/ui/ApplicationRoot.h"
#include "app/ui/BusinessSetupDialog.h"
#include "data/Database.h"
#include "documents/InvoiceDocument.h"
#include "documents/InvoicePrintLayout.h"
#include "documents/ui/InvoicePreview.h"
#include "main/TemporaryKeyValueStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Renders made-up invoices to PDF files and one screenshot, for judging by eye. sample() builds a
// complete invoice from a layout, a line count, a GST rate and a buyer, with totals that follow
// from its lines. main() renders it in three passes: each layout with several sizes and buyers,
// then copy choices and special cases made by altering a sample, and last the preview dialog
// inside a real application window. A temporary home directory, set before Qt starts, holds the
// database of that window.
InvoiceData sample(const QString &layout, int lines, double gstRate, const QString &customer)
{
    InvoiceData data;
    data.sale.invoiceNumber = QStringLiteral("128");
    data.sale.saleDate = QStringLiteral("2026-12-14T10:30:00.000Z");
    data.sale.reference = QStringLiteral("Patel Architects");
    data.sale.notes = QStringLiteral("Deliver to the site gate after 4 pm.");
    double subtotal = 0;
    for (int index = 0; index < lines; ++index) {
        SaleLine line;
        line.productId = index + 1;
        // Every third line is marble sold by area and the others are tiles: 3 lines give one of
        // marble, 40 give 13.
        line.categoryId = index % 3 == 2 ? 2 : 1;
        if (index % 3 == 2) {
            line.productName = QStringLiteral("Statuario Marble");
            line.unitType = QStringLiteral("SQFT");
            // The first size measured 47" × 29", billed as 48" × 30" by "Round Figure".
            line.slabSizes = QList<SlabSize>{{47, 29, 2, 20}, {36, 24, 1, 6}};
            // Adds up the billed areas of the two sizes: 48 × 30 × 2 / 144 is 20 sq.ft and 36 × 24
            // / 144 is 6. The quantity below is the 2 + 1 slabs.
            line.area = 26;
            line.quantity = 3;
            line.unitPrice = 240;
            line.wastagePercent = 10;
            line.cuttingType = QStringLiteral("Kitchen Top");
            // Area times rate, plus ten per cent wastage: 6240 becomes 6864.
            line.total = 26 * 240 * 1.1;
        } else {
            line.productName = QStringLiteral("GVT Carrara %1").arg(index + 1);
            line.size = QStringLiteral("600x1200");
            line.companyName = QStringLiteral("Kavira");
            line.quantity = 12;
            line.unitPrice = 1150;
            line.total = 12 * 1150;
        }
        subtotal += line.total;
        data.lines.append(line);
        // Runs parallel to data.lines, so exactly one code must be added per line.
        data.lineHsn.append(index % 3 == 2 ? QStringLiteral("6802") : QStringLiteral("6907"));
    }
    data.sale.subtotal = subtotal;
    data.sale.discount = 500;
    // GST is charged after the discount. Three lines make 13800 + 13800 + 6864 = 34464; less 500
    // that is 33964, the tax at 18% is 6113.52, the total 40077.52 and the balance 30077.52.
    data.sale.tax = (subtotal - 500) * gstRate / 100;
    data.sale.total = subtotal - 500 + data.sale.tax;
    data.sale.paid = 10000;
    data.sale.balance = data.sale.total - 10000;
    data.sale.paymentStatus = QStringLiteral("PARTIAL");
    // The shop rounds its totals to the rupee: the bill shows its round off.
    data.sale.roundOff = 0.0;
    // An empty name leaves the invoice without a customer.
    if (!customer.isEmpty())
        data.customer =
            DocumentCustomer{customer, QStringLiteral("+91 98765 43210"), QStringLiteral("12, Station Road, Vadodara"),
                             QStringLiteral("24ABCDE1234F1Z5")};
    data.company.name = QStringLiteral("Shree Marble & Tiles");
    data.company.address = QStringLiteral("Plot 7, GIDC Makarpura, Vadodara 390010");
    data.company.phone = QStringLiteral("0265-2640000");
    data.company.email = QStringLiteral("sales@shreemarble.in");
    data.company.gstin = QStringLiteral("24AAACS1234K1Z2");
    data.company.upiId = QStringLiteral("shreemarble@okaxis");
    data.company.bankName = QStringLiteral("State Bank of India");
    data.company.bankAccountNumber = QStringLiteral("30212345678");
    data.company.bankIfsc = QStringLiteral("SBIN0001234");
    data.company.bankBranch = QStringLiteral("Makarpura");
    data.gstRate = gstRate;
    data.display.invoiceTemplate = layout;
    data.display.showInvoiceTerms = true;
    data.display.showReceiverSignature = true;
    data.display.showAuthorizedSignature = true;
    return data;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    // Must come before QApplication, so that paths Qt derives from the home directory lead into
    // the temporary one and not to the user's own files. The directory is deleted when main()
    // returns.
    qputenv("HOME", home.path().toUtf8());
    QApplication application(argc, argv);
    // QApplication has already taken its own options out of argv, so the first argument left is
    // the output folder. Without one, "invoices" in the current directory is used.
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("invoices");
    QDir().mkpath(output);
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        for (const auto &[lines, gst, customer] :
             {std::tuple{3, 18.0, QStringLiteral("A & B Traders")}, std::tuple{3, 0.0, QStringLiteral("શ્રી રામ ટ્રેડર્સ")},
              std::tuple{40, 18.0, QStringLiteral("राम बिल्डर्स")}}) {
            // The printed time spans building the sample, rendering it and writing the file, so
            // the 40-line bills can be compared with the short ones.
            QElapsedTimer timer;
            timer.start();
            const QByteArray pdf = InvoiceDocument(sample(layout, lines, gst, customer)).pdf();
            // Gives names such as classic-3lines-gst18.pdf and classic-3lines-gst0.pdf, so the
            // rate tells apart the two short bills of a layout.
            const QString name = QStringLiteral("%1/%2-%3lines-gst%4.pdf").arg(output, layout).arg(lines).arg(gst);
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(pdf);
            std::printf("%s %lld ms\n", qPrintable(name), timer.elapsed());
        }
    }

    // Every choice of copies for a short bill, each copy marked; a bill to another state (IGST), a
    // cancelled one and one printed without the signatory block.
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        // One document per layout serves all three choices of copies; only the print layout chosen
        // for it differs.
        const InvoiceDocument document(sample(layout, 3, 18, QStringLiteral("A & B Traders")));
        for (const auto &[copies, suffix] :
             {std::pair{InvoicePrintCopies::TwoOnOnePage, "two-on-one-page"},
              std::pair{InvoicePrintCopies::Two, "two-copies"}, std::pair{InvoicePrintCopies::Three, "three-copies"}}) {
            const QString name = QStringLiteral("%1/%2-%3.pdf").arg(output, layout, QLatin1String(suffix));
            QPdfWriter writer(name);
            InvoicePrintLayout::paint(document, writer, InvoicePrintLayout::choose(document, copies));
            std::printf("%s\n", qPrintable(name));
        }
        // Each special case starts from a fresh sample, so a change made for one does not show up
        // in the next.
        InvoiceData otherState = sample(layout, 3, 18, QStringLiteral("Pune Interiors"));
        // The first two digits of a GSTIN are the state code: 27 here against the company's 24
        // makes this a sale between states. sample() was given a name, so `customer` is set and
        // may be dereferenced.
        otherState.customer->gstin = QStringLiteral("27AAACP1234F1Z3");
        otherState.company.stateCode = QStringLiteral("24");
        // An unregistered buyer named with its state, the goods sent to a site in another state.
        InvoiceData unregistered = sample(layout, 3, 18, QStringLiteral("Ketan Joshi"));
        // Without a GSTIN there is no state to read from it, so the buyer's state is given by
        // itself. It equals the company's 24, and only the delivery address lies in 27.
        unregistered.customer->gstin.clear();
        unregistered.customer->stateCode = QStringLiteral("24");
        unregistered.delivery = BillDelivery{QStringLiteral("Site 4, Hinjewadi Phase 2, Pune"), QStringLiteral("27")};
        unregistered.company.stateCode = QStringLiteral("24");
        InvoiceData cancelled = sample(layout, 3, 18, QStringLiteral("A & B Traders"));
        cancelled.sale.cancelledAt = QStringLiteral("2026-12-15");
        // Has a GST rate of 0 as well, so this file also shows a bill without tax.
        InvoiceData withoutSignatures = sample(layout, 3, 0, QStringLiteral("A & B Traders"));
        withoutSignatures.display.showAuthorizedSignature = false;
        withoutSignatures.display.showReceiverSignature = false;
        for (const auto &[data, suffix] : {std::pair{otherState, "igst"}, std::pair{unregistered, "ship-to"},
                                           std::pair{cancelled, "cancelled"},
                                           std::pair{withoutSignatures, "unsigned"}}) {
            const QString name = QStringLiteral("%1/%2-%3.pdf").arg(output, layout, QLatin1String(suffix));
            QFile file(name);
            file.open(QIODevice::WriteOnly);
            file.write(InvoiceDocument(data).pdf());
            std::printf("%s\n", qPrintable(name));
        }
    }

    // The preview dialog as the user sees it.
    configureDatabaseDirectory(home.path());
    TemporaryKeyValueStore persistent;
    // Set before root.start(), which works with this store, so that the business setup counts as
    // already done when the window comes up.
    persistent.setItem(BusinessSetupDialog::doneKey, QStringLiteral("true"));
    TemporaryKeyValueStore temporary;
    QWidget window;
    window.resize(1400, 900);
    // Holds on to the window and both stores, so it is declared after them and destroyed before
    // them.
    ApplicationRoot root(&window, persistent, temporary);
    root.start();
    window.show();
    InvoicePreview preview(&window, root.notifier(),
                           sample(QStringLiteral("professional"), 3, 18, QStringLiteral("A & B Traders")), false);
    preview.openPreview();
    QElapsedTimer settle;
    settle.start();
    // Layout and painting happen through queued events, so the loop keeps processing them for 300
    // ms before the picture is taken. Merely sleeping would leave them undone.
    while (settle.elapsed() < 300)
        QApplication::processEvents();
    window.grab().save(output + QStringLiteral("/preview.png"));
    return 0;
}
