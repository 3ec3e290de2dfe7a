// The invoice document in its three layouts, its PDF pages (also drawn on a worker thread and
// written to a file there) and how it is put on paper.
#include "TestEnvironment.h"

#include "documents/DocumentPdf.h"
#include "documents/Formatting.h"
#include "documents/InvoiceDocument.h"
#include "documents/InvoicePrintLayout.h"
#include "documents/PdfFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

// Makes the text of a ZXing result a UTF-8 std::string, which readQr hands to
// QString::fromStdString. It has to be defined before ReadBarcode.h is included, because the
// header chooses the return type from it.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

// The test tables carry these types in their columns and QFETCH takes them out again through the
// meta-type system. The macro has to stand at global scope, so these lines cannot move into the
// anonymous namespace below.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(InvoicePrintLayout::Mode)
Q_DECLARE_METATYPE(InvoicePrintCopies)
Q_DECLARE_METATYPE(PdfFileOutcome::Status)

namespace {

// The total is written out rather than worked out: 28 boxes at 255 make 7,140. The number only
// sets the product name, so tileLine(0) is D-100 and tileLine(58) is D-158, which lets a test look
// for each line on paper. "Sonara" stands once in each tile line and is counted as such by the
// page tests.
SaleLine tileLine(int number)
{
    SaleLine line;
    line.productName = QStringLiteral("D-%1").arg(100 + number);
    line.size = QStringLiteral("600x600");
    line.companyName = QStringLiteral("Sonara");
    line.quantity = 28;
    line.unitPrice = 255;
    line.total = 7140;
    line.unitType = QStringLiteral("BOX");
    return line;
}

// The figures agree with one another: 48 x 30 x 2 slabs is 2,880 square inches or 20 sq.ft, 36 x
// 24 x 1 is 6 sq.ft, together 26 sq.ft from 3 slabs. At 100 a foot that is 2,600, and 10 % wastage
// brings it to 2,860. Changing one value means changing the others, and the sums the tests spell
// out.
SaleLine marbleLine()
{
    SaleLine line;
    line.productName = QStringLiteral("Makrana White");
    line.companyName = QStringLiteral("RK Marble");
    line.unitType = QStringLiteral("SQFT");
    line.quantity = 3;
    line.unitPrice = 100;
    line.area = 26;
    line.wastagePercent = 10;
    line.slabSizes = QList<SlabSize>{{48, 30, 2, 20}, {36, 24, 1, 6}};
    line.total = 2860;
    return line;
}

// Subtotal 10,000 (with one tile line) less a discount gives the taxable value the GST is worked out on.
InvoiceData invoice(const QString &layout, double gstRate, double discount = 500, int tileLines = 1)
{
    InvoiceData data;
    data.sale.invoiceNumber = QStringLiteral("INV-0419");
    data.sale.saleDate = QStringLiteral("2025-03-14T10:20:00");
    // The marble line comes first. Tests that set lineHsn give 6802 and then 6907 in this order,
    // and those that fill in a cutting type do it on lines.first().
    data.lines.append(marbleLine());
    for (int i = 0; i < tileLines; ++i)
        data.lines.append(tileLine(i));
    // Summed from the lines so that it holds for any number of tiles: one tile gives 2,860 + 7,140
    // = 10,000, and 59 tiles give 424,120.
    data.sale.subtotal = 0;
    for (const SaleLine &line : data.lines)
        data.sale.subtotal += line.total;
    data.sale.discount = discount;
    // With the defaults at 18 % the tax is 9,500 x 0.18 = 1,710 and the total 11,210. The payment
    // tests write amounts such as 11210, 10610 and 11209.996 against that total, so a change here
    // shifts what they leave to pay.
    data.sale.tax = (data.sale.subtotal - discount) * gstRate / 100;
    data.sale.total = data.sale.subtotal - discount + data.sale.tax;
    data.sale.paid = 0;
    data.sale.balance = data.sale.total;
    data.sale.paymentStatus = PaymentStatus::pending;
    // The buyer's GSTIN starts with state code 24 and the shop's with 08. The two differ, so the
    // tax is IGST unless a test sets the shop's stateCode to 24.
    data.customer = DocumentCustomer{QStringLiteral("Mehta Constructions"), QStringLiteral("9825012345"),
                                     QStringLiteral("Vatva, Ahmedabad"), QStringLiteral("24AAACM1234F1Z5")};
    data.company.name = QStringLiteral("Stonewick Tiles");
    data.company.gstin = QStringLiteral("08ABCDE1234F1Z9");
    data.company.upiId = QStringLiteral("stonewick@okaxis");
    data.gstRate = gstRate;
    data.display.invoiceTemplate = layout;
    return data;
}

// Every paragraph and every line break becomes an entry of its own, trimmed but kept even when
// empty. Tests rely on this to compare whole entries and to read the value in the entry right
// after a label.
QStringList textLines(const InvoiceDocument &document)
{
    QStringList lines;
    for (const QString &line :
         document.plainText().split(QChar::ParagraphSeparator).join(QLatin1Char('\n')).split(QLatin1Char('\n')))
        lines.append(line.trimmed());
    return lines;
}

// Runs of white space, line breaks included, become one space. A phrase wrapped over two lines of
// a page can then be found as one string, provided the expected text has single spaces too.
QString flattened(const QString &text)
{
    return text.simplified();
}

// The cells of the table whose first cell reads the given text, row by row.
QList<QStringList> tableStartingWith(const QTextDocument &document, const QString &firstCell)
{
    // A table is itself a QTextFrame, so walking the frames from the root reaches tables nested in
    // the cells of other tables. Frames are taken from the front and their children added at the
    // back, so outer tables are looked at before the ones inside them.
    QList<QTextFrame *> frames{document.rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        frames.append(frame->childFrames());
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table || table->rows() == 0)
            continue;
        const QTextTableCell first = table->cellAt(0, 0);
        // A cell has no text of its own to ask for. The cursor is anchored at the cell's first
        // position and moved to its last one, and the selection between them is the cell's text.
        QTextCursor cursor = first.firstCursorPosition();
        cursor.setPosition(first.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        if (cursor.selectedText().trimmed() != firstCell)
            continue;
        QList<QStringList> rows;
        for (int row = 0; row < table->rows(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                QTextCursor text = cell.firstCursorPosition();
                text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells.append(text.selectedText().trimmed());
            }
            rows.append(cells);
        }
        return rows;
    }
    // No table matched. The empty result makes the caller's comparison with its expected rows
    // fail.
    return {};
}

// Owns the Poppler document read from a PDF's bytes. When the bytes could not be read the pointer
// is null and count() is 0, while text() and size() need a document and a page number from 0 to
// count() - 1. Tests therefore check the count before they ask for a page.
struct PdfPages
{
    std::unique_ptr<Poppler::Document> document;

    int count() const { return document ? document->numPages() : 0; }

    QString text(int page) const
    {
        // Poppler hands over a new page object on each call, and the unique_ptr frees it when the
        // text has been read.
        const std::unique_ptr<Poppler::Page> p(document->page(page));
        // The null rectangle asks Poppler for the text of the whole page.
        return flattened(p->text(QRectF()));
    }

    QSizeF size(int page) const
    {
        const std::unique_ptr<Poppler::Page> p(document->page(page));
        return p->pageSizeF();
    }

    QString all() const
    {
        QStringList pages;
        for (int i = 0; i < count(); ++i)
            pages.append(text(i));
        // The space keeps the last word of one page from running into the first word of the next,
        // which could hide or invent a match.
        return pages.join(QLatin1Char(' '));
    }
};

PdfPages readPdf(const QByteArray &bytes)
{
    return PdfPages{Poppler::Document::loadFromData(bytes)};
}

// The faces a PDF embeds, without the subset tag ("ABCDEF+NotoSans-Regular" is "NotoSans-Regular").
QStringList embeddedFaces(const PdfPages &pdf)
{
    QStringList faces;
    for (const Poppler::FontInfo &font : pdf.document->fonts()) {
        const QString name = font.name();
        // Without a plus sign indexOf gives -1, and mid(-1 + 1) keeps the whole name. With
        // "ABCDEF+NotoSans-Regular" the plus is at 6 and the name is taken from 7.
        const qsizetype plus = name.indexOf(QLatin1Char('+'));
        faces.append((font.isEmbedded() ? QString() : QStringLiteral("not embedded: ")) + name.mid(plus + 1));
    }
    // Sorted so that two PDFs using the same faces compare equal whatever order their fonts are
    // listed in.
    faces.sort();
    return faces;
}

QByteArray printed(const InvoiceDocument &document, const InvoicePrintLayout::Plan &plan)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer's life before the buffer is read, so everything the
        // writer puts out is in the bytes returned.
        QPdfWriter writer(&buffer);
        InvoicePrintLayout::paint(document, writer, plan);
    }
    return buffer.data();
}

// Page sizes in points: A5 is 419.5 × 595.3, A4 595.3 × 841.9.
bool isPage(QSizeF points, QPageSize::PageSizeId id)
{
    // Width is compared with width and height with height, so a page lying on its side does not
    // pass: A5 turned round would be about 175 points off. The 2 points allowed cover only the
    // rounding of page sizes.
    const QSizeF expected = QPageSize(id).size(QPageSize::Point);
    return std::abs(points.width() - expected.width()) < 2 && std::abs(points.height() - expected.height()) < 2;
}

// The text is empty and the width 0 when no code was found, so a comparison with the expected link
// fails.
struct DecodedQr
{
    QString text;
    double width = 0; // pixels between the symbol's left and right corners
};

DecodedQr readQr(const QImage &page)
{
    // One byte of brightness for each pixel, which is the layout ImageFormat::Lum stands for. The
    // view made below only points into this image, so the image must stay alive until the code has
    // been read.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    // Only QR codes are looked for, and the slower, more thorough search is switched on, so that a
    // weak picture of the code is still given a chance.
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    // QImage pads its rows to a multiple of four bytes, so the length of a row can be more than
    // the width. bytesPerLine() tells ZXing where each row starts; without it the picture would be
    // read skewed whenever the width is not a multiple of four.
    const ZXing::Result result = ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                                                     ZXing::ImageFormat::Lum, int(grey.bytesPerLine())),
                                                    hints);
    if (!result.isValid())
        return {};
    // The distance is measured between the two upper corners as a straight line, so it would hold
    // for a tilted symbol too.
    const auto left = result.position().topLeft();
    const auto right = result.position().topRight();
    return {QString::fromStdString(result.text()), std::hypot(double(right.x - left.x), double(right.y - left.y))};
}


// A shop's logo written as PNG: opaque blocks of colour, or a shape with soft, half-transparent
// edges as most logos have.
QString writeLogo(const QString &folder, bool softEdges)
{
    // The format has an alpha channel, which the soft variant needs for its clear background and
    // its half-transparent rim.
    QImage logo(160, 80, QImage::Format_ARGB32);
    logo.fill(softEdges ? QColor(Qt::transparent) : QColor(Qt::white));
    QPainter painter(&logo);
    painter.setPen(Qt::NoPen);
    if (softEdges) {
        // Antialiasing is what makes the rim soft: pixels the ellipse covers only in part get a
        // part of its opacity. The opaque variant fills whole pixels with solid colours and has
        // none of these.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1e, 0x40, 0xaf));
        painter.drawEllipse(QRectF(4.5, 4.5, 151, 71));
    } else {
        painter.fillRect(QRect(0, 0, 80, 80), QColor(0x1e, 0x40, 0xaf));
        painter.fillRect(QRect(80, 20, 60, 40), QColor(0x0f, 0x17, 0x2a));
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString path = folder + QStringLiteral("/logo.png");
    // An empty path tells the caller that the file could not be written. The tests check for it,
    // as otherwise they would go on to test a bill without a logo.
    return logo.save(path) ? path : QString();
}

// The largest difference of one colour channel between two pictures of the same size; -1 when
// their sizes differ.
int largestDifference(const QImage &first, const QImage &second)
{
    if (first.size() != second.size())
        return -1;
    // Both pictures are brought to 32 bits a pixel, so that a row can be read as QRgb values
    // whatever format they came in.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Alpha counts like the colours. The result lies between 0, for pictures equal in
            // every pixel, and 255. A single pixel is enough to raise it, so it shows a small
            // local change that an average would hide.
            largest =
                std::max({largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])), std::abs(qGreen(rowA[x]) - qGreen(rowB[x])),
                          std::abs(qBlue(rowA[x]) - qBlue(rowB[x])), std::abs(qAlpha(rowA[x]) - qAlpha(rowB[x]))});
        }
    }
    return largest;
}

} // namespace

// Each test builds an InvoiceData with invoice(), changes what its row is about, and makes an
// InvoiceDocument from it. It then reads the result back as plain text, as HTML, as the built
// QTextDocument, or as a PDF through Poppler. A failed QVERIFY or QCOMPARE leaves the function at
// once, so later lines may count on earlier checks. Q_OBJECT in a source file is why the .moc file
// is included at the end.
class InvoiceDocumentTest : public QObject
{
    Q_OBJECT

public:
    // The parameter has no name because none of the tests reads the environment.
    explicit InvoiceDocumentTest(TestEnvironment &) {}

private Q_SLOTS:
    // Qt Test pairs these slots by name: a slot ending in _data fills a table, and the slot
    // without the ending runs once for each row of it. Renaming one of the two without the other
    // breaks the pair.
    void layoutHeadings_data();
    void layoutHeadings();
    void taxSummary_data();
    void taxSummary();
    void billOfSupplyAndBankDetails_data();
    void billOfSupplyAndBankDetails();
    void totalsRows_data();
    void totalsRows();
    void paymentInTotals_data();
    void paymentInTotals();
    void olderBillPaymentAddsUpToThePrintedTotal_data();
    void olderBillPaymentAddsUpToThePrintedTotal();
    void termsLines_data();
    void termsLines();
    void termsShownOnlyWhenSwitchedOn();
    void companyFromSettingsRow();
    void logoPrintedOnlyWhenTheShopHasOne_data();
    void logoPrintedOnlyWhenTheShopHasOne();
    void upiBlock_data();
    void upiBlock();
    void upiLinkNamesTheInvoice_data();
    void upiLinkNamesTheInvoice();
    void cancelledInvoiceIsMarkedAndAsksForNothing_data();
    void cancelledInvoiceIsMarkedAndAsksForNothing();
    void upiCodeOnPaperCarriesAmountDue_data();
    void upiCodeOnPaperCarriesAmountDue();
    void signatures_data();
    void signatures();
    void buyerLines_data();
    void buyerLines();
    void pdfCarriesTheInvoice_data();
    void pdfCarriesTheInvoice();
    void longInvoiceRunsOverPages_data();
    void longInvoiceRunsOverPages();
    void pagesKeepWhatBelongsTogether_data();
    void pagesKeepWhatBelongsTogether();
    void printLayouts_data();
    void printLayouts();
    void everyPlaceholderFilled_data();
    void everyPlaceholderFilled();
    void userTextEscapedOnce_data();
    void userTextEscapedOnce();
    void pdfDrawnOnAWorkerMatchesThisThread_data();
    void pdfDrawnOnAWorkerMatchesThisThread();
    void pdfFileOutcome_data();
    void pdfFileOutcome();
};

void InvoiceDocumentTest::layoutHeadings_data()
{
    // Each row must stream its values in the order of these columns and with exactly their types.
    // A GST rate is therefore written 18.0, since an int in a double column is refused; a plain
    // string literal is accepted for a QString.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<QString>("title");
    // Given in the rows without GST as well, because the test then checks that this heading is
    // absent.
    QTest::addColumn<QString>("gstHeading");
    QTest::addColumn<QString>("finalLabel");
    QTest::addColumn<QString>("closing");

    const QString classicClosing = QStringLiteral("Thank you for your business!");
    const QString executiveClosing = QStringLiteral("Thank you for your valued business");
    QTest::newRow("classic with GST") << "classic" << 18.0 << "TAX INVOICE"
                                      << "GST%"
                                      << "Total" << classicClosing;
    QTest::newRow("classic without GST") << "classic" << 0.0 << "BILL OF SUPPLY"
                                         << "GST%"
                                         << "Total" << classicClosing;
    QTest::newRow("professional with GST") << "professional" << 18.0 << "TAX INVOICE"
                                           << "GST%"
                                           << "Grand Total (₹)" << classicClosing;
    QTest::newRow("professional without GST") << "professional" << 0.0 << "BILL OF SUPPLY"
                                              << "GST%"
                                              << "Grand Total (₹)" << classicClosing;
    QTest::newRow("executive with GST") << "executive" << 18.0 << "TAX INVOICE"
                                        << "GST"
                                        << "Grand Total (₹)" << executiveClosing;
    QTest::newRow("executive without GST") << "executive" << 0.0 << "BILL OF SUPPLY"
                                           << "GST"
                                           << "Grand Total (₹)" << executiveClosing;
    QTest::newRow("unknown layout prints the executive one") << "modern" << 0.0 << "BILL OF SUPPLY"
                                                             << "GST"
                                                             << "Grand Total (₹)" << executiveClosing;
    QTest::newRow("unset layout prints the classic one") << "" << 0.0 << "BILL OF SUPPLY"
                                                         << "GST%"
                                                         << "Total" << classicClosing;
}

void InvoiceDocumentTest::layoutHeadings()
{
    QFETCH(QString, layout);
    QFETCH(double, gstRate);
    QFETCH(QString, title);
    QFETCH(QString, gstHeading);
    QFETCH(QString, finalLabel);
    QFETCH(QString, closing);

    InvoiceData data = invoice(layout, gstRate);
    // One code for each line in the order of the lines: 6802 for the marble, 6907 for the tile.
    data.lineHsn = {QStringLiteral("6802"), QStringLiteral("6907")};
    const InvoiceDocument document(data);
    const QStringList lines = textLines(document);
    QVERIFY2(lines.contains(title), qPrintable(lines.join(QLatin1Char('|'))));
    // contains() on a list compares whole entries, so the plain "INVOICE" looked for here is not
    // found inside "TAX INVOICE". Searching the joined text instead would make this check fail on
    // a correct bill.
    for (const QString &other : {QStringLiteral("TAX INVOICE"), QStringLiteral("INVOICE"),
                                 QStringLiteral("BILL OF SUPPLY"), QStringLiteral("TAXABLE INVOICE")}) {
        if (other != title)
            QVERIFY2(!lines.contains(other), qPrintable(other));
    }
    QVERIFY(lines.contains(closing));
    QVERIFY(lines.contains(finalLabel));

    const bool gst = gstRate > 0;
    // Comparing with gst checks both ways: the heading has to be there at 18 % and has to be
    // missing at 0 %.
    QCOMPARE(lines.contains(gstHeading), gst);
    QCOMPARE(lines.contains(QStringLiteral("Tax Summary")), gst);
    // The buyer (Gujarat) is in another state than the shop (Rajasthan): the tax is IGST.
    QCOMPARE(lines.contains(QStringLiteral("IGST (18%)")), gst);
    // As an entry of its own "18%" is the rate in a goods line, apart from the "IGST (18%)" of the
    // totals.
    QCOMPARE(lines.contains(QStringLiteral("18%")), gst);
    QCOMPARE(lines.contains(QStringLiteral("Declaration: We declare that this invoice shows the actual price of the "
                                           "goods/services described and that all particulars are true and correct.")),
             layout == QStringLiteral("professional"));
    // A tax invoice says the buyer pays no tax on reverse charge; a bill of supply charges no tax at all.
    const QString reverseCharge = QStringLiteral("Whether tax is payable on reverse charge: No");
    QCOMPARE(lines.contains(reverseCharge), gst);
    QVERIFY(!document.plainText().contains(QStringLiteral("reverse charge: Yes")));
    // Every bill names its goods by HSN code, with GST or without.
    QVERIFY(lines.contains(QStringLiteral("HSN")));
    QVERIFY(lines.contains(QStringLiteral("6907")));
    // What is shown, saved and shared is the buyer's original.
    QCOMPARE(document.plainText().count(QStringLiteral("ORIGINAL FOR RECIPIENT")), 1);
    // Signed by default: no layout says the bill needs no signature.
    QVERIFY(!document.plainText().contains(QStringLiteral("valid without signature")));
}

// The discount of 500 splits into 143 for the marble (2,860 of 10,000) and 357 for the tile (7,140
// of 10,000), which leaves the taxable values 2,717 and 6,783. At 12 % each half is 6 %, so the
// marble row has 2,717 x 0.06 = 163.02 twice.
void InvoiceDocumentTest::taxSummary_data()
{
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<QString>("shopState");
    QTest::addColumn<QList<QStringList>>("expected");

    // The marble line (HSN 6802) is 2,860 of the lines' 10,000, the tile line (6907) the rest; the
    // discount of 500 is shared in the same proportion, so the taxable value is 9,500.
    QTest::newRow("12 percent within the state")
        << 12.0 << "24"
        << QList<QStringList>{{"HSN", "Taxable Amt", "CGST 6%", "SGST 6%", "Total"},
                              {"6802", "₹2,717.00", "₹163.02", "₹163.02", "₹326.04"},
                              {"6907", "₹6,783.00", "₹406.98", "₹406.98", "₹813.96"},
                              {"Total", "₹9,500.00", "₹570.00", "₹570.00", "₹1,140.00"}};
    // Each head is worked out on its row to the paisa (67.925 and 169.575 round up), so the bill's
    // tax is what its rows add up to, 2 paise above 5 % of the whole.
    QTest::newRow("5 percent within the state")
        << 5.0 << "24"
        << QList<QStringList>{{"HSN", "Taxable Amt", "CGST 2.5%", "SGST 2.5%", "Total"},
                              {"6802", "₹2,717.00", "₹67.93", "₹67.93", "₹135.86"},
                              {"6907", "₹6,783.00", "₹169.58", "₹169.58", "₹339.16"},
                              {"Total", "₹9,500.00", "₹237.51", "₹237.51", "₹475.02"}};
    // The shop's state is the one of its GSTIN (Rajasthan); the buyer is in Gujarat.
    QTest::newRow("18 percent to another state")
        << 18.0 << ""
        << QList<QStringList>{{"HSN", "Taxable Amt", "IGST 18%", "Total"},
                              {"6802", "₹2,717.00", "₹489.06", "₹489.06"},
                              {"6907", "₹6,783.00", "₹1,220.94", "₹1,220.94"},
                              {"Total", "₹9,500.00", "₹1,710.00", "₹1,710.00"}};
}

void InvoiceDocumentTest::taxSummary()
{
    QFETCH(double, gstRate);
    QFETCH(QString, shopState);
    QFETCH(QList<QStringList>, expected);

    // The figures must not depend on the layout, so the three are held against the same expected
    // table. The first layout that fails ends the row.
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        InvoiceData data = invoice(layout, gstRate);
        data.lineHsn = {QStringLiteral("6802"), QStringLiteral("6907")};
        data.company.stateCode = shopState;
        const InvoiceDocument document(data);
        const auto built = document.build();
        // The whole table is compared, so its shape is tested along with its amounts: four columns
        // with IGST, five with CGST and SGST, and no row beyond the codes and the total.
        QCOMPARE(tableStartingWith(*built, QStringLiteral("HSN")), expected);
        // Every line shows its code beside its rate; the buyer's state is the place of supply.
        const QStringList lines = textLines(document);
        QVERIFY2(lines.contains(QStringLiteral("6802")) && lines.contains(QStringLiteral("6907")), qPrintable(layout));
        QVERIFY2(flattened(lines.join(QLatin1Char(' '))).contains(QStringLiteral("Place of supply")), qPrintable(layout));
        QVERIFY2(lines.join(QLatin1Char(' ')).contains(QStringLiteral("Gujarat (24)")), qPrintable(layout));
    }
}

void InvoiceDocumentTest::billOfSupplyAndBankDetails_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("classic") << "classic";
    QTest::newRow("professional") << "professional";
    QTest::newRow("executive") << "executive";
}

void InvoiceDocumentTest::billOfSupplyAndBankDetails()
{
    QFETCH(QString, layout);
    InvoiceData data = invoice(layout, 0);
    data.company.bankName = QStringLiteral("State Bank of India");
    data.company.bankAccountNumber = QStringLiteral("30212345678");
    data.company.bankIfsc = QStringLiteral("SBIN0001234");
    const QString text = flattened(InvoiceDocument(data).plainText());
    // No tax, so no place of supply, no tax summary and never a word that tax is charged; the goods
    // still go by their HSN codes.
    QVERIFY(!text.contains(QStringLiteral("Place of supply")));
    QVERIFY(!text.contains(QStringLiteral("Tax Summary")));
    // The one "HSN" is the heading of the goods table. A tax summary would bring a second, since
    // its first column has the same heading.
    QCOMPARE(text.count(QStringLiteral("HSN")), 1);
    QVERIFY(!text.contains(QStringLiteral("Tax is charged")));
    QCOMPARE(text.contains(QStringLiteral("Composition/exempt supply — no tax charged")),
             layout == QStringLiteral("professional"));
    QVERIFY2(text.contains(QStringLiteral("Bank details: State Bank of India · A/c No. 30212345678 · IFSC SBIN0001234")),
             qPrintable(text));
    // Without a bank, no bank line.
    data.company.bankName.clear();
    // All three bank fields are emptied, so nothing is left that a bank line could be made of.
    data.company.bankAccountNumber.clear();
    data.company.bankIfsc.clear();
    QVERIFY(!flattened(InvoiceDocument(data).plainText()).contains(QStringLiteral("Bank details")));
}

void InvoiceDocumentTest::totalsRows_data()
{
    QTest::addColumn<double>("discount");
    QTest::addColumn<bool>("showSubtotal");
    QTest::addColumn<bool>("showDiscount");
    QTest::addColumn<QStringList>("labels");

    const QString total = QStringLiteral("Total");
    QTest::newRow("discount shown") << 500.0 << true << true
                                    << QStringList{"Subtotal", "Discount", "IGST (18%)", total, "Paid", "Balance"};
    // Without the discount the tax is 1,800 and the total 11,800. In the two rows below the
    // discount of 500 still lowers the total to 11,210; only a row of the table is hidden.
    QTest::newRow("no discount hides its row")
        << 0.0 << true << true << QStringList{"Subtotal", "IGST (18%)", total, "Paid", "Balance"};
    QTest::newRow("discount switched off")
        << 500.0 << true << false << QStringList{"Subtotal", "IGST (18%)", total, "Paid", "Balance"};
    QTest::newRow("subtotal switched off")
        << 500.0 << false << true << QStringList{"Discount", "IGST (18%)", total, "Paid", "Balance"};
}

void InvoiceDocumentTest::totalsRows()
{
    QFETCH(double, discount);
    QFETCH(bool, showSubtotal);
    QFETCH(bool, showDiscount);
    QFETCH(QStringList, labels);

    InvoiceData data = invoice(QStringLiteral("classic"), 18, discount);
    data.display.showSubtotal = showSubtotal;
    data.display.showDiscount = showDiscount;
    const InvoiceDocument document(data);
    const auto built = document.build();
    // The table is found by its first cell, so the first expected label also says where the table
    // must begin: "Discount" when the subtotal is switched off.
    const QString first = labels.first();
    const QList<QStringList> rows = tableStartingWith(*built, first);
    QStringList shown;
    for (const QStringList &row : rows)
        shown.append(row.first());
    QCOMPARE(shown, labels);
    // Counted from the end because the rows above the total vary. Paid and Balance always close
    // the expected lists, so the total is the third row from the bottom.
    QCOMPARE(rows.at(rows.size() - 3).last(), Formatting::formatCurrency(data.sale.total));
}

void InvoiceDocumentTest::paymentInTotals_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("paid");
    QTest::addColumn<bool>("stamped");

    for (const char *layout : {"classic", "professional", "executive"}) {
        QTest::addRow("%s, nothing paid", layout) << layout << PaymentStatus::pending << 0.0 << false;
        QTest::addRow("%s, part paid", layout) << layout << PaymentStatus::partial << 4000.0 << false;
        QTest::addRow("%s, settled", layout) << layout << PaymentStatus::paid << 11210.0 << true;
        // 11,210 less 11,209.996 leaves 0.004, under half a paisa, which would print as nothing
        // left to pay. The bill is expected to count as settled although its stored status is
        // still partial.
        QTest::addRow("%s, left under half a paisa", layout)
            << layout << PaymentStatus::partial << 11209.996 << true;
    }
}

// Every layout says what was paid and what is left (the executive one in its payment box, the
// others under the total), and stamps a settled bill.
void InvoiceDocumentTest::paymentInTotals()
{
    QFETCH(QString, layout);
    QFETCH(QString, status);
    QFETCH(double, paid);
    QFETCH(bool, stamped);

    InvoiceData data = invoice(layout, 18);
    data.sale.paymentStatus = status;
    data.sale.paid = paid;
    data.sale.balance = data.sale.total - paid;
    const InvoiceDocument document(data);
    const QStringList lines = textLines(document);

    // Gives the entry that follows a label, which is the cell beside it in the table. It is empty
    // when the label is missing, and value() also gives an empty string when the label is the last
    // entry, so neither case reads past the list.
    const auto after = [&lines](const QString &label) {
        const qsizetype at = lines.indexOf(label);
        return at < 0 ? QString() : lines.value(at + 1);
    };
    QCOMPARE(after(QStringLiteral("Paid")), Formatting::formatCurrency(paid));
    QCOMPARE(after(QStringLiteral("Balance")), Formatting::formatCurrency(data.sale.balance));
    // The payment is shown in one place only. The match is exact in its case as well, so the stamp
    // "PAID" looked for next is not mistaken for this label.
    QCOMPARE(lines.count(QStringLiteral("Paid")), 1);
    QCOMPARE(lines.contains(QStringLiteral("PAID")), stamped);
    // The stamp and settled() have to give the same answer for the same bill.
    QCOMPARE(document.settled(), stamped);
}

void InvoiceDocumentTest::olderBillPaymentAddsUpToThePrintedTotal_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<double>("storedOff"); // the stored total less the printed one
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("paidShare"); // of the stored total

    for (const char *layout : {"classic", "professional", "executive"}) {
        // Say the printed total is 11,210.00. The stored total is then 11,210.01, and so is the
        // stored balance of an unpaid bill, yet the paper has to say 11,210.00 as its balance, or
        // Paid and Balance would add up to a paisa more than the total above them.
        QTest::addRow("%s, a paisa above, unpaid", layout) << layout << 0.01 << PaymentStatus::pending << 0.0;
        QTest::addRow("%s, a paisa below, part paid", layout) << layout << -0.01 << PaymentStatus::partial << 0.5;
        QTest::addRow("%s, a paisa above, paid in full", layout) << layout << 0.01 << PaymentStatus::paid << 1.0;
        QTest::addRow("%s, a paisa below, paid in full", layout) << layout << -0.01 << PaymentStatus::paid << 1.0;
        QTest::addRow("%s, stored as printed", layout) << layout << 0.0 << PaymentStatus::partial << 0.25;
    }
}

// A bill stored before totals were kept to the paisa prints a total worked out again from its
// lines; what it prints as paid and left to pay still adds up to that total.
void InvoiceDocumentTest::olderBillPaymentAddsUpToThePrintedTotal()
{
    QFETCH(QString, layout);
    QFETCH(double, storedOff);
    QFETCH(QString, status);
    QFETCH(double, paidShare);

    InvoiceData data = invoice(layout, 18);
    // Taken from the unchanged bill first, because the stored total is moved away from it on the
    // next line. The check further down that this amount is still printed shows that the moved
    // total does not reach the paper.
    const double printedTotal = InvoiceDocument(data).figures().total;
    data.sale.total = printedTotal + storedOff;
    // Rounded to whole paise, as a payment is an amount of money: a quarter of 11,210.00 is
    // 2,802.50.
    data.sale.paid = std::round(data.sale.total * paidShare * 100) / 100;
    data.sale.balance = data.sale.total - data.sale.paid;
    data.sale.paymentStatus = status;
    const InvoiceDocument document(data);
    const QStringList lines = textLines(document);
    // Drops the currency sign and the commas and counts in whole paise, so "₹11,210.00" becomes
    // 1121000 and the sums are compared without the error of fractions. A missing label gives -1,
    // which no printed amount can give.
    const auto paiseAfter = [&lines](const QString &label) {
        const qsizetype at = lines.indexOf(label);
        QString digits = lines.value(at + 1);
        digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
        return at < 0 ? -1 : std::llround(digits.toDouble() * 100);
    };
    QVERIFY(lines.contains(Formatting::formatCurrency(printedTotal)));
    QCOMPARE(paiseAfter(QStringLiteral("Paid")) + paiseAfter(QStringLiteral("Balance")),
             std::llround(printedTotal * 100));
    // A bill with nothing to ask for has no amount due and skips this check. Where there is one,
    // it must be the printed balance and not the stored one.
    if (const std::optional<double> due = document.amountDue())
        QCOMPARE(std::llround(*due * 100), paiseAfter(QStringLiteral("Balance")));
    // A stored total that is a paisa off must neither keep a fully paid bill open nor close one
    // that is only part paid.
    QCOMPARE(document.settled(), status == PaymentStatus::paid);
}

void InvoiceDocumentTest::termsLines_data()
{
    // Optional, because absent and empty mean different things: absent terms give the standard
    // lines, while terms that are there but blank give none.
    QTest::addColumn<std::optional<QString>>("terms");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("absent gives the standard lines")
        << std::optional<QString>()
        << QStringList{"1. Warranty is as per the manufacturer's policy only.",
                       "2. Products once sold cannot be returned or exchanged unless defective.",
                       "3. Payment due within 15 days from invoice date"};
    QTest::newRow("blank lines dropped") << std::optional<QString>(
        QStringLiteral("No returns\n\nGoods at buyer's risk"))
                                         << QStringList{"No returns", "Goods at buyer's risk"};
    QTest::newRow("windows line ends") << std::optional<QString>(QStringLiteral("No returns\r\n\r\nCash only\r\n"))
                                       << QStringList{"No returns", "Cash only"};
    QTest::newRow("empty gives none") << std::optional<QString>(QString()) << QStringList{};
    QTest::newRow("blank gives none") << std::optional<QString>(QStringLiteral("  \n \t\n")) << QStringList{};
}

void InvoiceDocumentTest::termsLines()
{
    QFETCH(std::optional<QString>, terms);
    QFETCH(QStringList, lines);

    // The splitting is checked first by itself, then in the printed bill, so a failure shows which
    // of the two is wrong.
    QCOMPARE(InvoiceDocument::termsLines(terms), lines);

    InvoiceData data = invoice(QStringLiteral("professional"), 18);
    data.company.terms = terms;
    // With the switch on, the heading is expected in every row, even in those whose terms hold no
    // line at all.
    data.display.showInvoiceTerms = true;
    const QStringList text = textLines(InvoiceDocument(data));
    const qsizetype heading = text.indexOf(QStringLiteral("Terms & Conditions:"));
    QVERIFY(heading >= 0);
    // The lines must follow the heading directly and in order. For the rows without lines mid()
    // takes nothing, so only the heading is checked there.
    QCOMPARE(text.mid(heading + 1, lines.size()), lines);
}

void InvoiceDocumentTest::termsShownOnlyWhenSwitchedOn()
{
    InvoiceData data = invoice(QStringLiteral("classic"), 0);
    data.display.showInvoiceTerms = false;
    const QString text = InvoiceDocument(data).plainText();
    QVERIFY(!text.contains(QStringLiteral("Terms & Conditions:")));
    // "Warranty" comes from the first standard line. It is looked for besides the heading so that
    // terms printed without their heading would be noticed too.
    QVERIFY(!text.contains(QStringLiteral("Warranty")));
}

void InvoiceDocumentTest::companyFromSettingsRow()
{
    // Holds two null values on purpose: a null address becomes an empty string, while null terms
    // have to stay absent so that the standard lines are used.
    QVariantMap row{{QStringLiteral("name"), QStringLiteral("A & B Traders")},
                    {QStringLiteral("address"), QVariant()},
                    {QStringLiteral("upi_id"), QStringLiteral("ab@upi")},
                    {QStringLiteral("logo_path"), QStringLiteral("/nowhere/logo.png")},
                    {QStringLiteral("terms_conditions"), QVariant()}};
    DocumentCompany company = DocumentCompany::fromSettings(row);
    QCOMPARE(company.name, QStringLiteral("A & B Traders"));
    QVERIFY(company.address.isEmpty());
    QCOMPARE(company.upiId, QStringLiteral("ab@upi"));
    QVERIFY(!company.terms.has_value());

    // A shop that has blanked its terms keeps that choice. The space must come through as a value,
    // since turning it into an absent one would bring back the standard lines.
    row.insert(QStringLiteral("terms_conditions"), QStringLiteral(" "));
    company = DocumentCompany::fromSettings(row);
    QCOMPARE(company.terms, std::optional<QString>(QStringLiteral(" ")));

    // A logo that cannot be read prints nothing in its place.
    InvoiceData data = invoice(QStringLiteral("classic"), 0);
    data.company = company;
    QVERIFY(!textLines(InvoiceDocument(data)).contains(QStringLiteral("LOGO")));
}

void InvoiceDocumentTest::logoPrintedOnlyWhenTheShopHasOne_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("hasLogo");
    for (const char *layout : {"classic", "professional", "executive"}) {
        QTest::addRow("%s, no logo", layout) << QString::fromLatin1(layout) << false;
        QTest::addRow("%s, with logo", layout) << QString::fromLatin1(layout) << true;
    }
}

// Without a logo the bill shows nothing where one would stand, in every layout.
void InvoiceDocumentTest::logoPrintedOnlyWhenTheShopHasOne()
{
    QFETCH(QString, layout);
    QFETCH(bool, hasLogo);
    // Holds the logo file and deletes it at the end of its life. It is declared before the
    // document, so the file is there for as long as the document may read it.
    QTemporaryDir folder;
    InvoiceData data = invoice(layout, 18);
    if (hasLogo) {
        data.company.logoPath = writeLogo(folder.path(), false);
        QVERIFY(!data.company.logoPath.isEmpty());
    }
    const InvoiceDocument document(data);
    const QString html = document.html();
    QVERIFY2(!html.contains(QStringLiteral("LOGO")), qPrintable(layout));
    QVERIFY(!textLines(document).contains(QStringLiteral("LOGO")));
    // The logo appears in the markup as an image of this name. A bill with a logo must refer to
    // it, and one without must not, or it would point to an image that does not exist.
    QCOMPARE(html.contains(QStringLiteral("stonewick-invoice:logo")), hasLogo);
}

void InvoiceDocumentTest::upiBlock_data()
{
    QTest::addColumn<QString>("upiId");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("paid");
    QTest::addColumn<QString>("amount"); // empty: no block

    // What is left of the total of 11,210 decides each row: 10,610 paid leaves 600.00, 11,209.996
    // leaves 0.004 and 11,300 leaves -90. Only an amount that is at least a paisa may be asked
    // for.
    QTest::newRow("balance due") << "stonewick@okaxis" << PaymentStatus::partial << 10610.0 << "600.00";
    QTest::newRow("nothing paid") << "stonewick@okaxis" << PaymentStatus::pending << 0.0 << "11210.00";
    QTest::newRow("no UPI id") << "" << PaymentStatus::partial << 10610.0 << "";
    QTest::newRow("fully paid") << "stonewick@okaxis" << PaymentStatus::paid << 11210.0 << "";
    QTest::newRow("balance below half a paisa") << "stonewick@okaxis" << PaymentStatus::partial << 11209.996 << "";
    QTest::newRow("overpaid") << "stonewick@okaxis" << PaymentStatus::partial << 11300.0 << "";
}

void InvoiceDocumentTest::upiBlock()
{
    QFETCH(QString, upiId);
    QFETCH(QString, status);
    QFETCH(double, paid);
    QFETCH(QString, amount);

    InvoiceData data = invoice(QStringLiteral("classic"), 18);
    data.company.upiId = upiId;
    data.sale.paymentStatus = status;
    data.sale.paid = paid;
    data.sale.balance = data.sale.total - paid;
    const InvoiceDocument document(data);
    const QStringList lines = textLines(document);

    // No block means no trace of it: neither the link nor the heading nor the amount. The row is
    // done then, as the checks below need an amount.
    if (amount.isEmpty()) {
        QVERIFY(document.upiLink().isEmpty());
        QVERIFY(!lines.contains(QStringLiteral("Scan to Pay (UPI)")));
        QVERIFY(!lines.contains(QStringLiteral("Amount Due")));
        return;
    }
    // The first part is what Formatting makes for any payment. The document adds the note (tn) and
    // the reference (tr), both from the invoice number.
    QCOMPARE(document.upiLink(), Formatting::buildUpiLink(upiId, amount.toDouble(), data.company.name)
                                     + QStringLiteral("&tn=Invoice%20INV-0419&tr=INV-0419"));
    // The ampersand behind the amount makes the match exact, as "600.00" alone would also be found
    // at the start of a longer number.
    QVERIFY(document.upiLink().contains(QStringLiteral("&am=") + amount + QStringLiteral("&")));
    QVERIFY(lines.contains(QStringLiteral("Scan to Pay (UPI)")));
    QVERIFY(lines.contains(upiId));
    const qsizetype due = lines.indexOf(QStringLiteral("Amount Due"));
    QVERIFY(due >= 0);
    // The figure printed beside the code has to be the one the code asks for.
    QCOMPARE(lines.at(due + 1), Formatting::formatCurrency(amount.toDouble()));
}

void InvoiceDocumentTest::upiLinkNamesTheInvoice_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("note");      // as encoded in the link
    QTest::addColumn<QString>("reference"); // empty: no reference in the link

    QTest::newRow("a plain number") << "264"
                                    << "Invoice%20264"
                                    << "264";
    // The note keeps the slashes, encoded as %2F, while the reference has a dash in place of each.
    QTest::newRow("a prefix with separators") << "INV/25-26/0419"
                                              << "Invoice%20INV%2F25-26%2F0419"
                                              << "INV-25-26-0419";
    QTest::newRow("a walk-in bill") << "walking-40721"
                                    << "Invoice%20walking-40721"
                                    << "walking-40721";
    // The note encodes each Gujarati character as its three UTF-8 bytes, nine escapes for this
    // word. The reference leaves the word out and turns the run of blanks and "&" between the
    // numbers into a single dash.
    QTest::newRow("a prefix in Gujarati")
        << QStringLiteral("બિલ 12 & 13") << "Invoice%20%E0%AA%AC%E0%AA%BF%E0%AA%B2%2012%20%26%2013"
        << "12-13";
    // The number has 46 characters, of which the last 35 are kept: "SHREE-MARBL" goes and the
    // reference starts at the "E". Keeping the end saves the running number, which is what tells
    // one bill from the next.
    QTest::newRow("longer than a reference may be, the end kept")
        << "SHREE-MARBLE-AND-TILES-VADODARA-2026-27/000419"
        << "Invoice%20SHREE-MARBLE-AND-TILES-VADODARA-2026-27%2F000419"
        << "E-AND-TILES-VADODARA-2026-27-000419";
    // The number has 43 characters, so its last 35 would begin with the dash made from the slash.
    // That dash goes as well, which leaves 34.
    QTest::newRow("cut where a dash would lead") << "ABCDEFGH/1234567890123456789012345678901234"
                                                 << "Invoice%20ABCDEFGH%2F1234567890123456789012345678901234"
                                                 << "1234567890123456789012345678901234";
    // Nothing remains of a number made of separators, and the link then has no tr part at all
    // rather than an empty one. The note is still there.
    QTest::newRow("nothing a reference can use") << "//"
                                                 << "Invoice%20%2F%2F"
                                                 << "";
}

// The payment names the bill it pays: the shop's bank statement then says which invoice was paid.
void InvoiceDocumentTest::upiLinkNamesTheInvoice()
{
    QFETCH(QString, number);
    QFETCH(QString, note);
    QFETCH(QString, reference);

    InvoiceData data = invoice(QStringLiteral("classic"), 18);
    data.sale.invoiceNumber = number;
    const QString link = InvoiceDocument(data).upiLink();
    const QString payment = Formatting::buildUpiLink(data.company.upiId, data.sale.balance, data.company.name);
    QVERIFY2(link.startsWith(payment + QLatin1Char('&')), qPrintable(link));
    // Everything behind the plain payment link, which has just been shown to stand unchanged at
    // the front. Comparing the whole rest also shows that no other part has been added.
    const QString rest = link.mid(payment.size());
    QCOMPARE(rest,
             QStringLiteral("&tn=") + note + (reference.isEmpty() ? QString() : QStringLiteral("&tr=") + reference));
    // A check of the table itself: an expected reference longer than the limit would make the row
    // demand a wrong link.
    QVERIFY(reference.size() <= Formatting::upiReferenceLength);
    // Read back as an app reads it: the note is the words "Invoice" and the number.
    QCOMPARE(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("tn"), QUrl::FullyDecoded),
             QStringLiteral("Invoice ") + number);
}

void InvoiceDocumentTest::cancelledInvoiceIsMarkedAndAsksForNothing_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<double>("gstRate");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("status");
    QTest::newRow("classic with GST, unpaid")
        << "classic" << 18.0 << "CANCELLED — TAX INVOICE" << PaymentStatus::pending;
    QTest::newRow("professional without GST, paid")
        << "professional" << 0.0 << "CANCELLED — BILL OF SUPPLY" << PaymentStatus::paid;
    QTest::newRow("executive with GST, part paid")
        << "executive" << 18.0 << "CANCELLED — TAX INVOICE" << PaymentStatus::partial;
}

void InvoiceDocumentTest::cancelledInvoiceIsMarkedAndAsksForNothing()
{
    QFETCH(QString, layout);
    QFETCH(double, gstRate);
    QFETCH(QString, title);
    QFETCH(QString, status);
    InvoiceData data = invoice(layout, gstRate);
    // With a UPI id and, in the unpaid and part paid rows, a balance left, an open bill would show
    // the code. Its absence can then only come from the cancellation.
    data.company.upiId = QStringLiteral("stonewick@okaxis");
    data.sale.paymentStatus = status;
    // Full, part or no payment according to the status, so that the balance worked out next agrees
    // with it.
    data.sale.paid = status == PaymentStatus::paid ? data.sale.total : status == PaymentStatus::partial ? 100.0 : 0.0;
    data.sale.balance = data.sale.total - data.sale.paid;
    // The date is the only thing that sets this bill apart from an open one; its payment status
    // stays as it was.
    data.sale.cancelledAt = QStringLiteral("2026-03-17");
    const InvoiceDocument document(data);
    const QStringList lines = textLines(document);

    QVERIFY2(lines.contains(title), qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(document.upiLink().isEmpty());
    QVERIFY(!document.amountDue());
    // Holds for the row that was paid in full as well: a cancelled bill is neither due nor
    // settled, so it gets no PAID stamp.
    QVERIFY(!document.settled());
    QVERIFY(!lines.contains(QStringLiteral("Scan to Pay (UPI)")));
    QVERIFY(!lines.contains(QStringLiteral("PAID")));
}

void InvoiceDocumentTest::upiCodeOnPaperCarriesAmountDue_data()
{
    QTest::addColumn<QString>("layout");
    QTest::newRow("classic") << "classic";
    QTest::newRow("professional") << "professional";
    QTest::newRow("executive") << "executive";
}

// Read as a cheap phone would: from a 150 dpi picture of the A5 page, smoothed as a camera sees it.
void InvoiceDocumentTest::upiCodeOnPaperCarriesAmountDue()
{
    QFETCH(QString, layout);

    InvoiceData data = invoice(layout, 18);
    // The "&" of this name would end the pn part of the link early if it were not encoded. The
    // check below finds it as %26.
    data.company.name = QStringLiteral("A & B Traders");
    // Leaves exactly 600 to pay, which the code must carry as am=600.00.
    data.sale.paid = data.sale.total - 600;
    data.sale.balance = 600;
    data.sale.paymentStatus = PaymentStatus::partial;
    const InvoiceDocument document(data);

    // Kept in a variable because the raw bytes are searched again at the end.
    const QByteArray bytes = document.pdf();
    const PdfPages pdf = readPdf(bytes);
    QVERIFY(pdf.count() >= 1);
    const std::unique_ptr<Poppler::Page> page(pdf.document->page(0));
    constexpr double dpi = 150;
    // At 150 dpi a pixel is about 0.17 mm, so the 20 mm asked for below are about 118 pixels.
    const DecodedQr code = readQr(page->renderToImage(dpi, dpi));
    QCOMPARE(code.text, document.upiLink());
    QVERIFY(code.text.contains(QStringLiteral("pn=A+%26+B+Traders&am=600.00&cu=INR")));
    // At least 20 mm across its modules (a pixel of rounding either way).
    const double millimetres = code.width / dpi * 25.4;
    // Corners are found in whole pixels, so one pixel less than 20 mm is let through, which puts
    // the limit at about 19.83 mm.
    QVERIFY2(millimetres >= 20 - 25.4 / dpi, qPrintable(QString::number(millimetres)));
    // No image of the bill is squeezed as a JPEG, least of all the code.
    QVERIFY(!bytes.contains("/DCTDecode"));
}

void InvoiceDocumentTest::signatures_data()
{
    QTest::addColumn<bool>("receiver");
    QTest::addColumn<bool>("authorised");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("none") << false << false << "Stonewick Tiles" << QStringList{};
    QTest::newRow("receiver") << true << false << "Stonewick Tiles" << QStringList{"Customer's Signature"};
    QTest::newRow("authorised") << false << true << "Stonewick Tiles"
                                << QStringList{"For Stonewick Tiles", "Authorised Signatory"};
    QTest::newRow("both") << true << true << "Stonewick Tiles"
                          << QStringList{"Customer's Signature", "For Stonewick Tiles", "Authorised Signatory"};
    // An empty shop name must not leave a bare "For" above the signature.
    QTest::newRow("company without a name")
        << false << true << "" << QStringList{"For Business", "Authorised Signatory"};
    // The caption has to read as typed. Taken as markup, "<Sons>" would vanish from it as an
    // unknown tag.
    QTest::newRow("a shop name with markup")
        << false << true << "Shah & <Sons>" << QStringList{"For Shah & <Sons>", "Authorised Signatory"};
}

void InvoiceDocumentTest::signatures()
{
    QFETCH(bool, receiver);
    QFETCH(bool, authorised);
    QFETCH(QString, company);
    QFETCH(QStringList, captions);

    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        InvoiceData data = invoice(layout, 0);
        data.company.name = company;
        data.display.showReceiverSignature = receiver;
        data.display.showAuthorizedSignature = authorised;
        const QStringList lines = textLines(InvoiceDocument(data));
        // From the closing words on: the shop's own name stands in the header too.
        const qsizetype closing =
            lines.indexOf(QRegularExpression(QStringLiteral("Amount chargeable \\(in words\\):.*")));
        // Searching the list by pattern matches whole entries, hence the ".*" at the end of the
        // pattern that takes in the words themselves.
        QVERIFY2(closing >= 0, qPrintable(lines.join(QLatin1Char('|'))));
        QStringList shown;
        for (const QString &line : lines.mid(closing)) {
            // Collects every entry that looks like a signature caption and not just the expected
            // ones, so a caption too many fails the comparison as surely as a missing one.
            if (line.startsWith(QStringLiteral("For ")) || line.endsWith(QStringLiteral("Signature"))
                || line.endsWith(QStringLiteral("Signatory")))
                shown.append(line);
        }
        QCOMPARE(shown, captions);
        // The executive layout's word that no signature is needed holds only while none is printed.
        QCOMPARE(
            lines.contains(QStringLiteral("Computer generated document — valid without signature unless required.")),
            layout == QStringLiteral("executive") && !authorised);
    }
}

void InvoiceDocumentTest::buyerLines_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("walkIn");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("classic customer") << "classic" << false
                                      << QStringList{"Mehta Constructions", "Mobile: 9825012345", "Vatva, Ahmedabad",
                                                     "Customer GSTIN: 24AAACM1234F1Z5"};
    QTest::newRow("classic walk-in") << "classic" << true << QStringList{"Walk-in Customer"};
    QTest::newRow("professional customer")
        << "professional" << false
        << QStringList{"Mehta Constructions", "Vatva, Ahmedabad", "Mobile: 9825012345 · GSTIN: 24AAACM1234F1Z5"};
    QTest::newRow("professional walk-in") << "professional" << true << QStringList{"Walk-in / Unregistered"};
    QTest::newRow("executive customer") << "executive" << false
                                        << QStringList{"Mehta Constructions", "Vatva, Ahmedabad", "Phone 9825012345",
                                                       "GSTIN 24AAACM1234F1Z5"};
    QTest::newRow("executive walk-in") << "executive" << true << QStringList{"Walk-in Customer"};
}

void InvoiceDocumentTest::buyerLines()
{
    QFETCH(QString, layout);
    QFETCH(bool, walkIn);
    QFETCH(QStringList, expected);

    InvoiceData data = invoice(layout, 18);
    if (walkIn)
        data.customer.reset();
    const QStringList lines = textLines(InvoiceDocument(data));
    const qsizetype first = lines.indexOf(expected.first());
    QVERIFY2(first >= 0, qPrintable(lines.join(QLatin1Char('|'))));
    // The lines have to follow one another directly, so a line out of order, or an empty one
    // between them, is noticed. For a walk-in buyer only the one line is compared.
    QCOMPARE(lines.mid(first, expected.size()), expected);
}

void InvoiceDocumentTest::pdfCarriesTheInvoice_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("scriptFont"); // the face that must carry the buyer's script, if not Latin

    QTest::newRow("classic") << "classic"
                             << "Mehta Constructions"
                             << "";
    QTest::newRow("professional, Gujarati buyer")
        << "professional" << QString::fromUtf8("શ્રી રામ ટ્રેડર્સ") << "NotoSansGujarati";
    QTest::newRow("executive, Hindi buyer")
        << "executive" << QString::fromUtf8("श्री गणेश बिल्डर्स") << "NotoSansDevanagari";
}

void InvoiceDocumentTest::pdfCarriesTheInvoice()
{
    QFETCH(QString, layout);
    QFETCH(QString, customer);
    QFETCH(QString, scriptFont);

    InvoiceData data = invoice(layout, 18);
    // The arrow needs a customer to be there, which invoice() sees to.
    data.customer->name = customer;
    const InvoiceDocument document(data);
    const PdfPages pdf = readPdf(document.pdf());
    // A bill of two lines has to fit on one page; the checks below then read only page 0.
    QCOMPARE(pdf.count(), 1);
    QVERIFY(isPage(pdf.size(0), QPageSize::A5));

    const QString text = pdf.text(0);
    QVERIFY2(text.contains(QStringLiteral("INV-0419")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("600x600 | Sonara | D-100")));
    QVERIFY(text.contains(QStringLiteral("RK Marble | Makrana White")));
    QVERIFY(text.contains(QStringLiteral("26.00 sq.ft")));
    QVERIFY(text.contains(Formatting::formatCurrency(data.sale.total)));
    // The words can wrap on the narrow page. Page text comes back with its breaks turned into
    // single spaces, so the expected words are brought to the same form.
    QVERIFY(text.contains(flattened(Formatting::amountInWords(data.sale.total))));
    // The buyer's name is looked for in the document before it is drawn, where every script still
    // has its own letters.
    QVERIFY(document.plainText().contains(customer));

    const QList<Poppler::FontInfo> fonts = pdf.document->fonts();
    QVERIFY(!fonts.isEmpty());
    bool scriptFontUsed = false;
    for (const Poppler::FontInfo &font : fonts) {
        // An embedded face looks the same on a phone or computer that does not have the font
        // installed.
        QVERIFY2(font.isEmbedded(), qPrintable(font.name()));
        // Searched for as a part of the name, because an embedded face can carry a subset tag in
        // front and a style behind.
        scriptFontUsed = scriptFontUsed || (!scriptFont.isEmpty() && font.name().contains(scriptFont));
    }
    // Conjuncts of Indic scripts do not map back to their letters in extracted text, so a name in
    // those scripts is checked by the face that drew it.
    if (scriptFont.isEmpty())
        QVERIFY(text.contains(customer));
    else
        QVERIFY2(scriptFontUsed, qPrintable(scriptFont));
}

void InvoiceDocumentTest::longInvoiceRunsOverPages_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("finalLabel");

    QTest::newRow("classic") << "classic"
                             << "Particulars"
                             << "Total";
    QTest::newRow("professional") << "professional"
                                  << "Description"
                                  << "Grand Total";
    QTest::newRow("executive") << "executive"
                               << "Item"
                               << "Grand Total";
}

void InvoiceDocumentTest::longInvoiceRunsOverPages()
{
    QFETCH(QString, layout);
    QFETCH(QString, heading);
    QFETCH(QString, finalLabel);

    // With the marble line this makes 60 lines, whose tiles run from D-100 to D-158. The total is
    // 424,120 less 500 plus 18 %, which is 499,871.60.
    const InvoiceData data = invoice(layout, 18, 500, 59);
    const PdfPages pdf = readPdf(InvoiceDocument(data).pdf());
    QVERIFY(pdf.count() > 1);

    for (int page = 0; page < pdf.count(); ++page) {
        QVERIFY(isPage(pdf.size(page), QPageSize::A5));
        // The column headings have to be repeated on each page. Case is ignored, so headings
        // printed in capitals count too.
        QVERIFY2(pdf.text(page).contains(heading, Qt::CaseInsensitive), qPrintable(QString::number(page)));
    }
    const QString all = pdf.all();
    for (int line = 0; line < 59; ++line)
        QVERIFY2(all.contains(QStringLiteral("600x600 | Sonara | D-%1").arg(100 + line)),
                 qPrintable(QString::number(line)));

    const QString last = pdf.text(pdf.count() - 1);
    QVERIFY(last.contains(finalLabel + QLatin1Char(' ')));
    QVERIFY(last.contains(Formatting::formatCurrency(data.sale.total)));
    QVERIFY(last.contains(flattened(Formatting::amountInWords(data.sale.total))));
    // The words belong to the end of the bill, so finding them on the first page would mean that
    // the closing part had been drawn there.
    QVERIFY(!pdf.text(0).contains(flattened(Formatting::amountInWords(data.sale.total))));
}

void InvoiceDocumentTest::pagesKeepWhatBelongsTogether_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("heading");

    QTest::newRow("classic") << "classic" << "Particulars";
    QTest::newRow("professional") << "professional" << "Description";
    QTest::newRow("executive") << "executive" << "Item";
}

// Bills of 1 to 60 lines, every third one a marble line of three text lines, read back page by page.
// They are printed one after the other into one A5 PDF exactly as each bill's own PDF is painted, so
// that the fonts are embedded and the file read once rather than sixty times.
void InvoiceDocumentTest::pagesKeepWhatBelongsTogether()
{
    QFETCH(QString, layout);
    QFETCH(QString, heading);

    constexpr int mostLines = 60;
    QList<InvoiceData> bills;
    for (int lines = 1; lines <= mostLines; ++lines) {
        // Made with one marble line only, so the stored subtotal, tax and total belong to that
        // single line and no longer fit once the lines are replaced. The checks below therefore
        // take the total from figures(), which works it out from the lines.
        InvoiceData data = invoice(layout, 18, 500, 0);
        data.lines.clear();
        for (int line = 0; line < lines; ++line)
            data.lines.append(line % 3 == 2 ? marbleLine() : tileLine(line));
        bills.append(data);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QList<int> pagesOf;
    {
        QPdfWriter writer(&buffer);
        // The page has to be set up before the painter begins, as a later change would only take
        // effect from the next page. The bills share one layout, so the first bill's size and
        // margins stand for all.
        const PdfJob first = InvoiceDocument(bills.first()).pdfJob();
        writer.setPageSize(first.pageSize);
        writer.setPageMargins(first.marginsMillimetres, QPageLayout::Millimeter);
        // Declared after the writer and so destroyed before it. Both are gone when the scope
        // closes, and only then are the buffer's bytes a complete PDF.
        QPainter painter(&writer);
        for (const InvoiceData &bill : std::as_const(bills)) {
            if (!pagesOf.isEmpty())
                writer.newPage();
            const PdfJob job = InvoiceDocument(bill).pdfJob();
            // The document and its running header are held here while they are painted; paintPages
            // is given a plain reference and a pointer to them.
            const auto document = job.markup.build();
            const auto header = job.runningHeader.build();
            // The number of pages each bill took is the only record of where one bill ends and the
            // next begins in the common file.
            pagesOf.append(DocumentPdf::paintPages(*document, writer, painter, header.get()));
        }
    }
    const PdfPages pdf = readPdf(buffer.data());
    QStringList texts;
    for (int page = 0; page < pdf.count(); ++page)
        texts.append(pdf.text(page));
    // The bills' pages must add up to the pages of the file. If they did not, the slices taken
    // below would hold pages of a neighbouring bill.
    QCOMPARE(qsizetype(std::accumulate(pagesOf.cbegin(), pagesOf.cend(), 0)), texts.size());

    int firstPage = 0;
    for (int bill = 0; bill < mostLines; ++bill) {
        const int lines = bill + 1;
        const int pages = pagesOf.at(bill);
        // Takes this bill's pages out of the whole: firstPage is the sum of the pages of all bills
        // before it, and moves on after the slice is taken.
        const QStringList billPages = texts.mid(firstPage, pages);
        firstPage += pages;
        const QString context = QStringLiteral("%1 lines, %2 pages").arg(lines).arg(pages);
        QVERIFY2(pages >= 1, qPrintable(context));

        const InvoiceData &data = bills.at(bill);
        const QString words = flattened(Formatting::amountInWords(InvoiceDocument(data).figures().total));
        int rowsSeen = 0;
        for (int page = 0; page < pages; ++page) {
            const QString &text = billPages.at(page);
            const QString where = context + QStringLiteral(", page %1").arg(page + 1);
            // Every page after the first says whose bill it continues; every page of a longer bill
            // is numbered.
            QVERIFY2(text.contains(QStringLiteral("continued")) == (page > 0), qPrintable(where));
            if (page > 0) {
                QVERIFY2(text.contains(QStringLiteral("Stonewick Tiles")) && text.contains(QStringLiteral("INV-0419")),
                         qPrintable(where));
            }
            // Comparing the two sides makes this work both ways: a bill of one page must have no
            // "Page 1 of 1".
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages)) == (pages > 1),
                     qPrintable(where));

            // A row is never split: a marble line's title and its last line of text share a page.
            QVERIFY2(text.count(QStringLiteral("Makrana White")) == text.count(QStringLiteral("wastage)")),
                     qPrintable(where));
            // Each tile line names Sonara once and each marble line Makrana White once, so the two
            // counts together are the goods rows on this page.
            const int rows = int(text.count(QStringLiteral("Sonara")) + text.count(QStringLiteral("Makrana White")));
            rowsSeen += rows;
            if (rows > 0)
                QVERIFY2(text.contains(heading, Qt::CaseInsensitive), qPrintable(where));
            // The summary, the totals and the words stand together on the last page, with the closing.
            const bool last = page == pages - 1;
            // Has to be on the last page and must not be on an earlier one. The same goes for the
            // subtotal, so neither a closing part cut in two nor one printed twice gets through.
            QVERIFY2(text.contains(QStringLiteral("Tax Summary")) == last, qPrintable(where));
            QVERIFY2(text.contains(QStringLiteral("Subtotal")) == last, qPrintable(where));
        }
        // No row was lost at a page break and none was printed twice.
        QCOMPARE(rowsSeen, lines);
        const QString &last = billPages.last();
        QVERIFY2(last.contains(Formatting::formatCurrency(InvoiceDocument(data).figures().total)), qPrintable(context));
        QVERIFY2(last.contains(words), qPrintable(context));
        QVERIFY2(last.contains(QStringLiteral("Thank you"), Qt::CaseInsensitive), qPrintable(context));
    }
    // Sixty lines do run over several pages, and a bill's own PDF has the pages counted here.
    QVERIFY(pagesOf.last() >= 3);
    // Ties the shared file back to the real thing: if the painting above ever differed from what
    // pdf() does, the page counts would come apart here.
    QCOMPARE(readPdf(InvoiceDocument(bills.last()).pdf()).count(), pagesOf.last());
}

void InvoiceDocumentTest::printLayouts_data()
{
    QTest::addColumn<int>("tileLines");
    QTest::addColumn<InvoicePrintCopies>("copies");
    QTest::addColumn<InvoicePrintLayout::Mode>("mode");
    // How often the invoice number is expected on the first sheet: twice when both copies share
    // one A4, otherwise once.
    QTest::addColumn<int>("copiesOnFirstPage");

    using Mode = InvoicePrintLayout::Mode;
    QTest::newRow("short, two on one page: both on one A4")
        << 1 << InvoicePrintCopies::TwoOnOnePage << Mode::TwoCopiesOnA4 << 2;
    QTest::newRow("long, two on one page: a copy per A4")
        << 14 << InvoicePrintCopies::TwoOnOnePage << Mode::TwoCopiesOnTwoA4Pages << 1;
    QTest::newRow("very long, two on one page: each copy from a new page")
        << 70 << InvoicePrintCopies::TwoOnOnePage << Mode::TwoCopiesOnTwoA4Pages << 1;
    QTest::newRow("short, one copy: A5") << 1 << InvoicePrintCopies::One << Mode::EachCopyOnA5 << 1;
    QTest::newRow("long, one copy: A5 pages") << 40 << InvoicePrintCopies::One << Mode::EachCopyOnA5 << 1;
    QTest::newRow("short, two copies: an A5 each") << 1 << InvoicePrintCopies::Two << Mode::EachCopyOnA5 << 1;
    QTest::newRow("short, three copies: an A5 each") << 1 << InvoicePrintCopies::Three << Mode::EachCopyOnA5 << 1;
    QTest::newRow("long, three copies: A5 pages each") << 40 << InvoicePrintCopies::Three << Mode::EachCopyOnA5 << 1;
}

void InvoiceDocumentTest::printLayouts()
{
    QFETCH(int, tileLines);
    QFETCH(InvoicePrintCopies, copies);
    QFETCH(InvoicePrintLayout::Mode, mode);
    QFETCH(int, copiesOnFirstPage);

    // Two and TwoOnOnePage both mean two copies; they differ in how the copies are put on paper.
    const int count = copies == InvoicePrintCopies::One ? 1 : copies == InvoicePrintCopies::Three ? 3 : 2;
    // In the order of the copies, so copy number n carries entry n and a print of two copies stops
    // before the last.
    const QStringList marks{QStringLiteral("ORIGINAL FOR RECIPIENT"), QStringLiteral("DUPLICATE FOR TRANSPORTER"),
                            QStringLiteral("TRIPLICATE FOR SUPPLIER")};
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        const InvoiceDocument document(invoice(layout, 18, 500, tileLines));
        const InvoicePrintLayout::Plan plan = InvoicePrintLayout::choose(document, copies);
        QCOMPARE(plan.mode, mode);
        QCOMPARE(plan.copies, count);
        if (copies == InvoicePrintCopies::TwoOnOnePage) {
            // Ties the choice to the measurement behind it: both copies share an A4 exactly when
            // the duplicate's height is within the limit for half a page. Changing one without the
            // other fails here.
            QCOMPARE(InvoicePrintLayout::duplicateCopyHeight(document) <= InvoicePrintLayout::halfPageHeightLimit,
                     mode == InvoicePrintLayout::Mode::TwoCopiesOnA4);
        }

        const PdfPages pdf = readPdf(printed(document, plan));
        QVERIFY(pdf.count() >= 1);
        const QPageSize::PageSizeId paper =
            mode == InvoicePrintLayout::Mode::EachCopyOnA5 ? QPageSize::A5 : QPageSize::A4;
        for (int page = 0; page < pdf.count(); ++page)
            QVERIFY(isPage(pdf.size(page), paper));

        const QString number = QStringLiteral("INV-0419");
        QCOMPARE(pdf.text(0).count(number), copiesOnFirstPage);
        const QString words = flattened(Formatting::amountInWords(document.data().sale.total));
        // The amount in words closes each copy once, so counting it counts the copies that were
        // printed to their end.
        QCOMPARE(pdf.all().count(words), count);
        // Each copy says whose it is, in the order they are handed out; no mark of a copy not printed.
        qsizetype previous = -1;
        for (int copy = 0; copy < marks.size(); ++copy) {
            // Once for each copy printed, even when that copy runs over several pages, and not at
            // all for the others.
            QCOMPARE(pdf.all().count(marks.at(copy)), copy < count ? 1 : 0);
            if (copy < count) {
                // Marks are looked up by their place in the joined text. Each must stand behind
                // the one before it, which shows that the copies come out in order.
                QVERIFY2(pdf.all().indexOf(marks.at(copy)) > previous, qPrintable(marks.at(copy)));
                previous = pdf.all().indexOf(marks.at(copy));
            }
        }
        if (mode == InvoicePrintLayout::Mode::TwoCopiesOnA4) {
            // Both copies are on this one sheet, so the checks below on pages that belong to a
            // single copy do not apply.
            QCOMPARE(pdf.count(), 1);
            continue;
        }
        // Every copy starts at the top of a page of its own and counts its own pages.
        QCOMPARE(pdf.count() % count, 0);
        // Six pages for three copies, for example, are two pages a copy, and the copies start on
        // pages 0, 2 and 4. The check above makes sure that the division leaves no rest.
        const int pagesPerCopy = pdf.count() / count;
        // On A5 the rows of this table have either 1 or 40 tiles, and the 10 lies between them:
        // the short bill must fit on one page and the long one must not.
        if (mode == InvoicePrintLayout::Mode::EachCopyOnA5)
            QCOMPARE(pagesPerCopy > 1, tileLines > 10);
        for (int copy = 0; copy < count; ++copy) {
            const int first = copy * pagesPerCopy;
            QVERIFY(pdf.text(first).contains(number));
            QVERIFY(pdf.text(first).contains(marks.at(copy)));
            QVERIFY(pdf.text(first + pagesPerCopy - 1).contains(words));
            QCOMPARE(pdf.text(first).contains(QStringLiteral("continued")), false);
        }
        // Copies of one page have no page numbers. Otherwise "Page 1 of" has to come once for each
        // copy, since numbering right through would show it only once.
        QCOMPARE(pdf.all().count(QStringLiteral("Page 1 of %1").arg(pagesPerCopy)), pagesPerCopy > 1 ? count : 0);
    }
}

void InvoiceDocumentTest::everyPlaceholderFilled_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("everything");

    for (const char *layout : {"classic", "professional", "executive"}) {
        QTest::addRow("%s, everything optional shown", layout) << QString::fromLatin1(layout) << true;
        QTest::addRow("%s, nothing optional shown", layout) << QString::fromLatin1(layout) << false;
    }
}

// Each section of a layout's markup is filled only when the invoice shows it, so a value missing from
// one goes unseen unless every section is printed once.
void InvoiceDocumentTest::everyPlaceholderFilled()
{
    QFETCH(QString, layout);
    QFETCH(bool, everything);

    QTemporaryDir folder;
    InvoiceData data = invoice(layout, everything ? 18 : 0);
    if (everything) {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        data.company.logoPath = folder.filePath(QStringLiteral("logo.png"));
        QVERIFY(logo.save(data.company.logoPath));
        data.company.address = QStringLiteral("Plot 7, GIDC\nVadodara");
        data.company.phone = QStringLiteral("0265-2640000");
        data.company.email = QStringLiteral("sales@stonewick.in");
        data.sale.reference = QStringLiteral("PO 77");
        data.sale.notes = QStringLiteral("Deliver after 4 pm.");
        // Part paid with the whole balance still open, so the payment block with its code is
        // printed as well.
        data.sale.paymentStatus = PaymentStatus::partial;
        data.lines.first().cuttingType = QStringLiteral("Kitchen Top");
        data.lines.first().polishingCharge = 150;
        data.display.showInvoiceTerms = true;
        data.display.showReceiverSignature = true;
        data.display.showAuthorizedSignature = true;
    } else {
        // Empties the shop, the buyer and the goods and marks the bill as paid, so that the
        // optional parts have nothing to show. An empty shop has no UPI id, and the link checked
        // below is then empty.
        data.company = DocumentCompany{};
        data.customer.reset();
        data.lines.clear();
        data.sale.paymentStatus = PaymentStatus::paid;
        data.sale.balance = 0;
        data.display.showSubtotal = false;
        data.display.showDiscount = false;
    }
    const InvoiceDocument document(data);
    QCOMPARE(document.upiLink().isEmpty(), !everything);

    // Finds a pair of braces with neither blanks nor further braces between them, such as {accent}
    // or {size:13}. A style rule written with blanks inside its braces is not taken for one.
    static const QRegularExpression leftover(QStringLiteral(R"(\{[^{}\s]*\})"));
    // The markup depends on the font size, so it is checked at the size used on screen and at the
    // one used for a duplicate on paper.
    for (const double size : {InvoiceDocument::screenFontPixels, InvoicePrintLayout::duplicateFontPixels}) {
        const QString html = document.html(size);
        const QRegularExpressionMatch match = leftover.match(html);
        QVERIFY2(!match.hasMatch(),
                 qPrintable(match.captured() + QStringLiteral(" in ") + html.mid(match.capturedStart() - 80, 160)));
    }

    // The frame is painted from the look too, outside the markup.
    const QTextFrameFormat frame = document.build()->rootFrame()->frameFormat();
    // A value left out of the look would show up as a frame without a width or a colour, which no
    // search of the markup could find.
    QVERIFY(frame.border() > 0);
    QVERIFY(frame.borderBrush().color().isValid());
}

void InvoiceDocumentTest::userTextEscapedOnce_data()
{
    QTest::addColumn<QString>("layout");

    QTest::newRow("classic") << "classic";
    QTest::newRow("professional") << "professional";
    QTest::newRow("executive") << "executive";
}

// Text typed by the shop can hold markup and braces; it must print as typed, neither read as markup,
// escaped twice, nor taken for a placeholder of the templates ({accent} is a colour of every look,
// {companyName} a value of every page and {size:13} a measure).
void InvoiceDocumentTest::userTextEscapedOnce()
{
    QFETCH(QString, layout);

    InvoiceData data = invoice(layout, 18);
    // Every value starts with the name of its field, so a failure tells which one was altered. The
    // same function makes the text put in and the text expected, and the blank after the name
    // keeps "shop" from being found in "shop-address".
    const auto typed = [](const char *field) {
        return QStringLiteral("%1 <b>A & B</b> {accent} {companyName} {size:13}").arg(QLatin1String(field));
    };
    data.company.name = typed("shop");
    data.company.address = typed("shop-address");
    data.company.phone = typed("shop-phone");
    data.company.email = typed("shop-email");
    data.company.gstin = typed("shop-gstin");
    data.company.upiId = typed("upi");
    data.company.terms = typed("terms");
    data.sale.invoiceNumber = typed("number");
    data.sale.reference = typed("reference");
    data.sale.notes = typed("notes");
    data.customer =
        DocumentCustomer{typed("buyer"), typed("buyer-phone"), typed("buyer-address"), typed("buyer-gstin")};
    data.lines.first().productName = typed("product");
    data.lines.first().cuttingType = typed("cutting");
    data.display.showInvoiceTerms = true;
    data.display.showAuthorizedSignature = true;
    const InvoiceDocument document(data);

    const QString text = flattened(document.plainText());
    // Has to list the same names as the fields filled in above; a field added there is tested only
    // if it is named here too.
    for (const char *field :
         {"shop", "shop-address", "shop-phone", "shop-email", "shop-gstin", "upi", "terms", "number", "reference",
          "notes", "buyer", "buyer-phone", "buyer-address", "buyer-gstin", "product", "cutting"}) {
        QVERIFY2(text.contains(typed(field)), qPrintable(QString::fromLatin1(field) + QStringLiteral(": ") + text));
    }
    // Raw tags in the markup would mean that typed text had been put in without escaping. The
    // bill's own markup must not use this tag either, or the check would lose its meaning.
    QVERIFY2(!document.html().contains(QStringLiteral("<b>")), qPrintable(document.html()));
}

void InvoiceDocumentTest::pdfDrawnOnAWorkerMatchesThisThread_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("tileLines");
    QTest::addColumn<QString>("logo");  // "", "opaque" or "soft"
    // At 0 the two drawings have to agree in every pixel. Only the row with the soft logo allows a
    // difference.
    QTest::addColumn<int>("tolerance"); // of one colour channel, 0 to 255

    QTest::newRow("classic, opaque logo") << "classic"
                                          << "Mehta Constructions" << 1 << "opaque" << 0;
    QTest::newRow("professional, Gujarati buyer")
        << "professional" << QString::fromUtf8("શ્રી રામ ટ્રેડર્સ") << 1 << "" << 0;
    QTest::newRow("executive, Hindi buyer") << "executive" << QString::fromUtf8("श्री गणेश बिल्डर्स") << 1 << "" << 0;
    QTest::newRow("professional, several pages") << "professional"
                                                 << "Mehta Constructions" << 40 << "" << 0;
    // The UI thread draws a document's images through a QPixmap and a worker straight from the
    // QImage; the PDF then compresses slightly different pixels where the logo is half transparent.
    // Rounding, not a different drawing: a glyph moved or a face changed differs by far more.
    QTest::newRow("executive, logo with soft edges") << "executive"
                                                     << "Mehta Constructions" << 1 << "soft" << 16;
}

// A worker thread has font caches of its own: the PDF it draws must still be the one the UI thread
// draws, face for face and pixel for pixel.
void InvoiceDocumentTest::pdfDrawnOnAWorkerMatchesThisThread()
{
    QFETCH(QString, layout);
    QFETCH(QString, customer);
    QFETCH(int, tileLines);
    QFETCH(QString, logo);
    QFETCH(int, tolerance);

    QTemporaryDir folder;
    InvoiceData data = invoice(layout, 18, 500, tileLines);
    data.customer->name = customer;
    if (!logo.isEmpty()) {
        data.company.logoPath = writeLogo(folder.path(), logo == QStringLiteral("soft"));
        QVERIFY(!data.company.logoPath.isEmpty());
    }
    const InvoiceDocument document(data);
    const PdfPages here = readPdf(document.pdf());

    // A thread of its own: waiting on a pool's future may run a task not yet started right here.
    const PdfJob job = document.pdfJob();
    // The thread writes to these two through references, so they are declared before it and read
    // only after wait() has returned true.
    QByteArray workerBytes;
    QThread *drawnOn = nullptr;
    const std::unique_ptr<QThread> worker(QThread::create([&job, &workerBytes, &drawnOn] {
        drawnOn = QThread::currentThread();
        workerBytes = DocumentPdf::write(job);
    }));
    worker->start();
    QVERIFY(worker->wait(QDeadlineTimer(60000)));
    // Shows that the drawing really took place on another thread, without which the comparison
    // would prove nothing.
    QVERIFY(drawnOn && drawnOn != QThread::currentThread());
    const PdfPages there = readPdf(workerBytes);

    // A bill of 40 tiles has to fill at least two pages, or the row meant to test page breaks on a
    // worker would not do so.
    QVERIFY(here.count() >= (tileLines > 10 ? 2 : 1));
    QCOMPARE(there.count(), here.count());
    QCOMPARE(embeddedFaces(there), embeddedFaces(here));
    for (const PdfPages *pdf : {&here, &there}) {
        // Both files are drawn with the same smoothing, so a difference between the pictures comes
        // from the PDFs and not from the way they are shown.
        pdf->document->setRenderHint(Poppler::Document::Antialiasing, true);
        pdf->document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    }
    for (int page = 0; page < here.count(); ++page) {
        QCOMPARE(there.text(page), here.text(page));
        const std::unique_ptr<Poppler::Page> expected(here.document->page(page));
        const std::unique_ptr<Poppler::Page> drawn(there.document->page(page));
        const QImage expectedImage = expected->renderToImage(100, 100);
        // Two pictures that failed to render would have the same empty size and a difference of 0,
        // and would pass as equal.
        QVERIFY(!expectedImage.isNull());
        const int difference = largestDifference(drawn->renderToImage(100, 100), expectedImage);
        // A difference of -1 means that the pages are not even the same size, which the tolerance
        // must not let through.
        QVERIFY2(difference >= 0 && difference <= tolerance,
                 qPrintable(QStringLiteral("page %1 differs by %2").arg(page).arg(difference)));
    }
}

void InvoiceDocumentTest::pdfFileOutcome_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("folderBlocked");
    QTest::addColumn<PdfFileOutcome::Status>("expected");

    QTest::newRow("written") << "Mehta_Constructions-INV-0419.pdf" << false << PdfFileOutcome::Status::Saved;
    QTest::newRow("the folder cannot exist")
        << "Mehta_Constructions-INV-0419.pdf" << true << PdfFileOutcome::Status::WriteFailed;
    // The two dots lead from the Downloads folder up into its parent, where nothing may be
    // written.
    QTest::newRow("the name climbs out of the folder")
        << "../INV-0419.pdf" << false << PdfFileOutcome::Status::WriteFailed;
}

void InvoiceDocumentTest::pdfFileOutcome()
{
    QFETCH(QString, fileName);
    QFETCH(bool, folderBlocked);
    QFETCH(PdfFileOutcome::Status, expected);

    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("data")));
    // Downloads lies one level down inside the temporary folder, so even a file written to its
    // parent would stay in there and be deleted with it.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("shop/Downloads")));
    // An ordinary file, closed again at once; only its being there matters.
    QFile blocker(root.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder under a plain file cannot be made, so nothing can be written into it.
    const QString downloads = folderBlocked ? blocker.fileName() + QStringLiteral("/Downloads")
                                            : root.filePath(QStringLiteral("shop/Downloads"));
    const ScopedFileSystem files(root.filePath(QStringLiteral("data")), downloads);

    const InvoiceDocument document(invoice(QStringLiteral("classic"), 18));
    const PdfFileOutcome outcome =
        PdfFileWriter::start(document.pdfJob(), files, fileName, BaseDirectory::Download).result();
    QCOMPARE(outcome.status, expected);
    QCOMPARE(outcome.saved(), expected == PdfFileOutcome::Status::Saved);
    QCOMPARE(outcome.fileName, fileName);
    // There is a message exactly when the file was not saved.
    QCOMPARE(outcome.error.isEmpty(), outcome.saved());

    // Works out where the name really leads: for "../INV-0419.pdf" that is shop/INV-0419.pdf,
    // beside Downloads. The next line can then show that nothing was left there either.
    const QString target = QDir::cleanPath(downloads + QLatin1Char('/') + fileName);
    QCOMPARE(QFile::exists(target), outcome.saved());
    if (!outcome.saved())
        return;
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Read back from the disk, so the check covers the bytes that were stored and not only the
    // outcome reported.
    const PdfPages pdf = readPdf(written.readAll());
    QCOMPARE(pdf.count(), 1);
    QVERIFY(pdf.text(0).contains(QStringLiteral("INV-0419")));
}

// A QCoreApplication would not be enough here: laying out text with fonts and drawing through a
// QPixmap both need a QGuiApplication.
STONEWICK_TEST_MAIN_WITH(QGuiApplication, InvoiceDocumentTest)

#include "tst_InvoiceDocument.moc"
