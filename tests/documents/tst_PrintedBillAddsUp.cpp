// Bills made at the counter, stored by the sales store and printed to PDF in every layout: the
// figures read back from the PDF's text add up to the paisa, and match what was stored; and the bill
// says what a tax invoice or a bill of supply must: its title, the HSN code of every line, whether
// tax is payable on reverse charge, which copy it is and who signs it.
#include "TestEnvironment.h"
#include "support/RecordingNotifier.h"
#include "support/ScratchDatabase.h"

#include "app/NumberText.h"
#include "catalogue/StockLedger.h"
#include "documents/Formatting.h"
#include "documents/InvoiceDocument.h"
#include "documents/StoredInvoice.h"
#include "sales/LinePricing.h"
#include "sales/SalesStore.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace {

// a × b / divisor to the nearest whole number, halves up, for amounts of 0 and more.
qint64 shareOf(qint64 a, qint64 b, qint64 divisor)
{
    // Adding half the divisor before the whole-number division rounds halves up. For 9 % of
    // ₹75,160.32: 7516032 × 1800 is 13528857600, plus 10000, divided by 20000 gives 676443, which
    // is ₹6,764.43. A negative amount would round wrongly, as the division cuts towards zero.
    return (a * b + divisor / 2) / divisor;
}

// One line as the counter enters it: a product of a category, and what the user typed.
struct EnteredLine
{
    // The bills below fill these fields by position, so {1, 433.33, 7} is category, rate and
    // boxes. A field added or moved in between would shift the values without any error.
    int category = 1; // 1 Tiles (6907), 2 Marble (6802), 4 Kota (6802); 5 a category with code 6810
    double rate = 0;
    double boxes = 0; // tiles: boxes from the godown; Kota: pieces
    // Length and width are in inches, and stay 0 for goods that are not billed by measure.
    double length = 0;
    double width = 0;
    double pieces = 1; // marble: pieces of the size
    bool roundFigure = false;
    bool bySqFt = false; // tiles billed by the square foot
};

// Filled by position too: lines, discount, GST rate, other state, round to rupee.
struct Bill
{
    QList<EnteredLine> lines;
    double discount = 0;
    // In percent. 0 makes the bill a bill of supply, which the test expects to have no GST row, no
    // tax summary check and no reverse charge line.
    double gstRate = 0;
    bool otherState = false;
    bool roundToRupee = false;
};

// Paise in a printed amount: "₹75,160.32" or "-₹0.40".
qint64 paiseIn(const QString &text)
{
    // The sign is read first because the pattern strips it along with "₹" and the commas: "-₹0.40"
    // becomes "0.40", then 40, then -40. Rounding is needed because a decimal amount times 100 may
    // fall just beside the whole number in a double.
    QString digits = text;
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    const qint64 paise = std::llround(digits.toDouble() * 100);
    return negative ? -paise : paise;
}

// Holds one capture group, sign included. Each use inside a larger pattern therefore adds one to
// the group numbers that follow.
const QString moneyPattern = QStringLiteral("(-?₹[0-9,]+\\.[0-9]{2})");

// The amount printed after a label in the totals box.
std::optional<qint64> labelled(const QString &text, const QString &label)
{
    // The label is escaped because some labels hold brackets, such as "GST (18%)". It is not
    // anchored, so that label is also found inside "IGST (18%)"; the test rules that case out
    // separately. A label that is not there gives nullopt, which callers read as a row not
    // printed.
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral("(?: \\(₹\\))? ")
                                     + moneyPattern);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return paiseIn(match.captured(1));
}

// Gives the text of the whole document on one line, or an empty string if the bytes do not load as
// a PDF, in which case the checks for printed rows fail.
QString pdfText(const QByteArray &pdf)
{
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(pdf));
    if (!document)
        return {};
    QStringList pages;
    for (int index = 0; index < document->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page(document->page(index));
        // An empty rectangle asks Poppler for the whole page. simplified() makes each run of
        // spaces and line breaks one space, which the patterns count on when they put a single
        // space between cells.
        pages.append(page->text(QRectF()).simplified());
    }
    // The faces set "ff" as one ligature glyph.
    return pages.join(QLatin1Char(' ')).replace(QStringLiteral("\uFB00"), QStringLiteral("ff"));
}

// Sets up the shop and turns entered lines into sale items the way the counter does, through
// LinePricing. It writes into the open database, so it comes after the ScratchDatabase.
class Shop
{
public:
    Shop()
    {
        executeNonQuery(QStringLiteral("UPDATE company_settings SET name = 'Stonewick Tiles', state_code = '24', "
                                       "gstin = '24ABCDE1234F1Z5' WHERE id = 1"));
        // The id is fixed at 5 so that an EnteredLine can name this category. The others it names,
        // 1, 2 and 4, are not inserted here and must already be in a fresh database.
        executeNonQuery(
            QStringLiteral("INSERT INTO product_categories (id, name, hsn_code) VALUES (5, 'Cladding', '6810')"));
        m_godown = executeNonQuery(QStringLiteral("INSERT INTO godowns (name) VALUES ('Main')")).lastInsertId;
        // Neither customer is given a state code; they are told apart by the first two digits of
        // the GSTIN, 24 like the shop's or 27.
        m_withinState = executeNonQuery(QStringLiteral("INSERT INTO customers (name, gstin) VALUES "
                                                       "('Mehta Builders', '24AAACM1234F1Z5')"))
                            .lastInsertId;
        m_otherState = executeNonQuery(QStringLiteral("INSERT INTO customers (name, gstin) VALUES "
                                                      "('Pune Interiors', '27AAACP1234F1Z3')"))
                           .lastInsertId;
    }

    // Inserts a new product on each call, so two lines of a bill never share a product or its
    // stock, even if they were entered alike.
    SaleItemInput item(const EnteredLine &entered)
    {
        PricedProduct product;
        product.designNo = QStringLiteral("P-%1").arg(++m_products);
        product.categoryId = entered.category;
        product.price = entered.rate;
        // Must agree with the 4 written into the INSERT below, or the line would be priced for
        // another box than the one stored.
        product.quantityPerBox = 4;
        product.id = executeNonQuery(QStringLiteral("INSERT INTO products (design_no, category_id, quantity_per_box, "
                                                    "price) VALUES (?, ?, 4, ?)"),
                                     {product.designNo, entered.category, entered.rate})
                         .lastInsertId;
        // The same 1000 is given as the stock in the allocation below; the two have to match.
        StockLedger::addQuantity(product.id, m_godown, 1000);

        LineEntry entry;
        entry.rate = entered.rate;
        entry.length = entered.length;
        entry.width = entered.width;
        entry.qty = entered.pieces;
        entry.roundFigure = entered.roundFigure;
        entry.billBySqFt = entered.bySqFt;
        // Only lines with boxes draw on the godown this way. A measured slab such as the marble
        // line leaves boxes at 0 and goes in without an allocation.
        if (entered.boxes > 0)
            entry.allocations = {GodownAllocation{m_godown, QStringLiteral("Main"), 1000, entered.boxes}};
        const LineOutcome outcome = LinePricing::buildLine(product, entry);
        // A refused line means the test's own data is wrong. This method returns a value, so it
        // cannot use QVERIFY, and it stops the program with the refusal instead.
        if (!outcome.accepted())
            qFatal("line refused: %s", qPrintable(outcome.refusal));
        return LinePricing::itemInput(*outcome.line);
    }

    qint64 customer(bool otherState) const { return otherState ? m_otherState : m_withinState; }

private:
    qint64 m_godown = 0;
    qint64 m_withinState = 0;
    qint64 m_otherState = 0;
    int m_products = 0;
};

} // namespace

// Makes Bill known to QVariant for the data table. The macro has to stand outside any namespace,
// so it comes after the unnamed one has closed.
Q_DECLARE_METATYPE(Bill)

class PrintedBillAddsUpTest : public QObject
{
    Q_OBJECT

public:
    explicit PrintedBillAddsUpTest(TestEnvironment &) {}

private Q_SLOTS:
    void everyPrintedFigureRecomputes_data();
    void everyPrintedFigureRecomputes();
};

// Each row mixes categories, discount, rate, state and rounding in another way. Only the first
// fixes its total by hand; the others leave it empty and rely on the printed figures agreeing with
// each other and with what was stored.
void PrintedBillAddsUpTest::everyPrintedFigureRecomputes_data()
{
    QTest::addColumn<Bill>("bill");
    QTest::addColumn<QString>("expectedTotal"); // empty: the total stored

    const EnteredLine tiles{1, 433.33, 7};
    // 110 × 186 / 144 is 142.0833 square feet, so the area is printed, and billed, as 142.08.
    const EnteredLine marble{2, 529, 0, 110, 186, 1};
    // 97" × 56" measured, billed as 99" × 57" by "Round Figure": 78.375 sq.ft billed as 78.38.
    const EnteredLine rounded{2, 529, 0, 97, 56, 2, true};
    const EnteredLine kota{4, 41.5, 10, 23, 23, 1, true};
    const EnteredLine cladding{5, 117.35, 3};
    const EnteredLine tilesBySqFt{1, 47.25, 3, 23.5, 23.5, 1, false, true};

    // 142.08 sq.ft × ₹529 is ₹75,160.32, not the ₹75,162.08 of the whole unrounded area; 9 % of it
    // is 6764.4288, 6764.43 for each half, so the tax is 13,528.86.
    QTest::newRow("the measured line of the complaint") << Bill{{marble}, 0, 18, false, false} << "₹88,689.18";
    QTest::newRow("intra-state, three codes, a discount")
        << Bill{{tiles, marble, cladding, kota}, 1234.56, 18, false, false} << QString();
    // The same goods and discount as the row before. Only the state differs, so the tax moves from
    // two halves into one IGST column.
    QTest::newRow("inter-state, three codes, a discount")
        << Bill{{tiles, marble, cladding, kota}, 1234.56, 18, true, false} << QString();
    QTest::newRow("round figure sizes") << Bill{{rounded, tilesBySqFt}, 0, 12, false, false} << QString();
    // Half of 5 % is 2.5 %, so the rate in the column heads has a decimal, and each half is
    // rounded by itself.
    QTest::newRow("5 % with odd halves") << Bill{{tiles, cladding}, 11.11, 5, false, false} << QString();
    QTest::newRow("rounded to the rupee") << Bill{{tiles, marble, cladding}, 99.99, 18, false, true} << QString();
    QTest::newRow("rounded to the rupee across states") << Bill{{tiles, rounded}, 0, 28, true, true} << QString();
    // A bill without GST still takes a discount and a round off, so those sums are checked with no
    // tax between them.
    QTest::newRow("no GST, rounded") << Bill{{tiles, kota}, 10, 0, false, true} << QString();
    QTest::newRow("no GST, to another state") << Bill{{marble, cladding}, 0, 0, true, false} << QString();
}

void PrintedBillAddsUpTest::everyPrintedFigureRecomputes()
{
    QFETCH(Bill, bill);
    QFETCH(QString, expectedTotal);

    ScratchDatabase database;
    // Not const, unlike the customer it looks up, because item() counts the products it makes.
    Shop shop;
    RecordingNotifier notifier;
    SalesStore sales(notifier);

    SaleInput input;
    input.customerId = shop.customer(bill.otherState);
    input.saleDate = QStringLiteral("2025-03-10T00:00:00.000Z");
    for (const EnteredLine &line : bill.lines)
        input.items.append(shop.item(line));
    input.discount = bill.discount;
    input.gstRate = bill.gstRate;
    input.roundToRupee = bill.roundToRupee;
    const qint64 saleId = sales.createSale(input);
    QVERIFY2(saleId > 0, qPrintable(notifier.errors().join(QLatin1Char('\n'))));

    const std::optional<Sale> stored = sales.getSaleById(saleId);
    QVERIFY(stored);
    if (!expectedTotal.isEmpty())
        QCOMPARE(Formatting::formatCurrency(stored->total), expectedTotal);

    // One stored sale is printed in all three layouts, so the figures must agree however a layout
    // arranges them.
    for (const QString &layout :
         {QStringLiteral("classic"), QStringLiteral("professional"), QStringLiteral("executive")}) {
        InvoiceDisplaySettings display;
        display.invoiceTemplate = layout;
        // These details go to the loader directly. They repeat what Shop wrote to the settings,
        // and the signatory check below looks for the same name.
        QVariantMap company{{QStringLiteral("name"), QStringLiteral("Stonewick Tiles")},
                            {QStringLiteral("state_code"), QStringLiteral("24")},
                            {QStringLiteral("gstin"), QStringLiteral("24ABCDE1234F1Z5")}};
        const std::optional<InvoiceData> data = StoredInvoice::load(sales, saleId, company, display);
        QVERIFY(data);
        const QString text = pdfText(InvoiceDocument(*data).pdf());
        // Puts the layout and the whole text into the message, so a failed pattern can be compared
        // with what was printed. The bytes are a temporary, which is why constData() is called
        // inside the check itself and not kept.
        const auto fail = [&](const char *what) {
            return QString(layout + QStringLiteral(": ") + QString::fromUtf8(what) + QLatin1Char('\n') + text).toUtf8();
        };

        // Each line: quantity × rate = amount, to the paisa (measured lines by the printed area).
        // A quantity's unit may wrap below it in a narrow cell, and so come later in the text.
        const QRegularExpression linePattern(QStringLiteral("([0-9]+(?:\\.[0-9]+)?)(?: sq\\.ft| box)? ") + moneyPattern
                                             + QStringLiteral("(?: /sq\\.ft)?( [0-9]{4})?(?: [0-9.]+%)? ")
                                             + moneyPattern);
        qint64 linesSum = 0;
        // Counted because a row the pattern fails to match is simply skipped; the comparison after
        // the loop brings that to light.
        int lineCount = 0;
        // The line table ends where the totals begin; the tax summary's rows look alike.
        const QString lineTable = text.left(text.indexOf(QStringLiteral("Subtotal")));
        for (auto match = linePattern.globalMatch(lineTable); match.hasNext();) {
            // The groups are 1 quantity, 2 rate, 3 HSN code with the space before it, and 4
            // amount. The code is optional in the pattern so that a line without one is still
            // matched, and then reported.
            const QRegularExpressionMatch line = match.next();
            const qint64 hundredths = std::llround(line.captured(1).toDouble() * 100);
            const qint64 rate = paiseIn(line.captured(2));
            const qint64 amount = paiseIn(line.captured(4));
            // A bill of supply names its goods by HSN code as a tax invoice does.
            QVERIFY2(!line.captured(3).isEmpty(), fail("a line without its HSN code").constData());
            // Quantity in hundredths times rate in paise is a hundred times too large, hence the
            // divisor: 14208 × 52900 / 100 = 7516032, which is ₹75,160.32.
            QVERIFY2(shareOf(hundredths, rate, 100) == amount, fail("quantity × rate ≠ amount").constData());
            linesSum += amount;
            ++lineCount;
        }
        QVERIFY2(lineCount == bill.lines.size(), fail("not every line was read").constData());

        const std::optional<qint64> subtotal = labelled(text, QStringLiteral("Subtotal"));
        // "Total" or "Grand Total (₹)" with one amount; the tax summary's total row has several.
        const QRegularExpressionMatch totalMatch = QRegularExpression(QStringLiteral("(?<![A-Za-z])Total(?: \\(₹\\))? ")
                                                                      + moneyPattern + QStringLiteral("(?! ₹)"))
                                                       .match(text);
        const std::optional<qint64> total =
            totalMatch.hasMatch() ? std::optional<qint64>(paiseIn(totalMatch.captured(1))) : std::nullopt;
        // Checked before either is read, since both are dereferenced from here on.
        if (!subtotal || !total)
            QFAIL(fail("subtotal or total missing").constData());
        QVERIFY2(*subtotal == linesSum, fail("lines ≠ subtotal").constData());
        // No discount row counts as 0. The amount is expected without a minus sign, as it is
        // subtracted on the next line.
        const qint64 discount = labelled(text, QStringLiteral("Discount")).value_or(0);
        const qint64 taxable = *subtotal - discount;

        qint64 tax = 0;
        if (bill.gstRate > 0) {
            // The rate in hundredths of a percent, 18 % being 1800, keeps the sums in whole
            // numbers. Dividing by 10000 gives the full tax and by 20000 one half, so 2.5 % needs
            // no fraction.
            const qint64 basisPoints = std::llround(bill.gstRate * 100);
            const QString rate = NumberText::plain(bill.gstRate);
            const QString half = NumberText::plain(bill.gstRate / 2);
            const std::optional<qint64> gst =
                labelled(text, (bill.otherState ? QStringLiteral("IGST (") : QStringLiteral("GST (")) + rate
                                   + QStringLiteral("%)"));
            QVERIFY2(gst, fail("the GST row does not name its kind and rate").constData());
            // Needed because the search for "GST (18%)" would also accept "IGST (18%)".
            QVERIFY2(bill.otherState || !text.contains(QStringLiteral("IGST")),
                     fail("IGST on a bill within the state").constData());
            tax = *gst;

            // The HSN summary: each row's heads are its rate × its taxable value; the rows add up.
            const QString head = bill.otherState ? QString(QStringLiteral("IGST ") + rate + QStringLiteral("% Total"))
                                                 : QString(QStringLiteral("CGST ") + half + QStringLiteral("% SGST ")
                                                           + half + QStringLiteral("% Total"));
            // Found by its whole row of column heads, which also proves that they name the right
            // tax and rate. Reading starts here, so earlier amounts cannot pass for summary rows.
            const qsizetype summary = text.indexOf(QStringLiteral("HSN Taxable Amt ") + head);
            QVERIFY2(summary >= 0, fail("no tax summary").constData());
            const QString rows = text.mid(summary);
            const QRegularExpression rowPattern(QStringLiteral("(\\d{4}|Total) ") + moneyPattern + QStringLiteral(" ")
                                                + moneyPattern
                                                + (bill.otherState ? QString() : QStringLiteral(" ") + moneyPattern)
                                                + QStringLiteral(" ") + moneyPattern);
            qint64 rowsTaxable = 0;
            qint64 rowsTax = 0;
            bool totalRowSeen = false;
            for (auto match = rowPattern.globalMatch(rows); match.hasNext() && !totalRowSeen;) {
                const QRegularExpressionMatch row = match.next();
                const qint64 rowTaxable = paiseIn(row.captured(2));
                const qint64 first = paiseIn(row.captured(3));
                // An inter-state row has one tax column, so its total is group 4. Within the state
                // CGST and SGST take groups 3 and 4, and the total moves to 5.
                const qint64 rowTax = paiseIn(row.captured(bill.otherState ? 4 : 5));
                if (row.captured(1) == QLatin1String("Total")) {
                    totalRowSeen = true;
                    // The total row is compared with the sums so far, so it has to come after the
                    // rows for the codes. Seeing it ends the loop, and nothing printed later is
                    // taken for a row.
                    QVERIFY2(rowTaxable == rowsTaxable && rowTax == rowsTax,
                             fail("summary rows ≠ total row").constData());
                    continue;
                }
                if (bill.otherState) {
                    QVERIFY2(first == shareOf(rowTaxable, basisPoints, 10000),
                             fail("IGST ≠ rate × taxable").constData());
                    QVERIFY2(rowTax == first, fail("row tax ≠ IGST").constData());
                } else {
                    const qint64 second = paiseIn(row.captured(4));
                    // Both halves are the same rounded figure, so the tax is twice one half and
                    // not the full rate rounded once: 676443 + 676443 = 1352886, or ₹13,528.86.
                    QVERIFY2(first == second, fail("CGST ≠ SGST").constData());
                    QVERIFY2(first == shareOf(rowTaxable, basisPoints, 20000),
                             fail("CGST ≠ rate × taxable").constData());
                    QVERIFY2(rowTax == first + second, fail("row tax ≠ CGST + SGST").constData());
                }
                rowsTaxable += rowTaxable;
                rowsTax += rowTax;
            }
            // Without this the loop could run out of rows and leave their sums uncompared with any
            // printed total.
            QVERIFY2(totalRowSeen, fail("no total row in the summary").constData());
            // The discount is shared out among the codes, so their taxable values must still add
            // up to the subtotal less the discount, with no paisa lost in the sharing.
            QVERIFY2(rowsTaxable == taxable, fail("summary taxable ≠ subtotal − discount").constData());
            QVERIFY2(rowsTax == tax, fail("summary tax ≠ the GST row").constData());
        } else {
            QVERIFY2(!text.contains(QStringLiteral("GST (")), fail("a GST row without GST").constData());
        }

        const std::optional<qint64> roundOff = labelled(text, QStringLiteral("Round off"));
        // The row may be missing even when rounding was asked for, so only the opposite case is an
        // error; the sum below takes a missing row as 0.
        QVERIFY2(bill.roundToRupee || !roundOff, fail("a round off nobody asked for").constData());
        // The round off keeps its sign from paiseIn(), so it is simply added, whether the total
        // went up or down.
        QVERIFY2(taxable + tax + roundOff.value_or(0) == *total, fail("taxable + tax + round off ≠ total").constData());
        if (bill.roundToRupee)
            QVERIFY2(*total % 100 == 0, fail("the total is not whole rupees").constData());
        // The stored total takes the same path through text into paise, so two whole numbers are
        // compared and not a double.
        QVERIFY2(*total == paiseIn(Formatting::formatCurrency(stored->total)),
                 fail("printed total ≠ stored total").constData());
        QVERIFY2(text.contains(Formatting::amountInWords(double(*total) / 100)),
                 fail("words of another total").constData());

        // What the bill is, said once: a tax invoice with GST, a bill of supply without.
        // The executive layout spaces the letters of its title apart.
        const bool gst = bill.gstRate > 0;
        const QString unspaced = QString(text).remove(QLatin1Char(' '));
        // A count of exactly one fails both a missing title and one printed twice.
        QVERIFY2(unspaced.count(gst ? QStringLiteral("TAXINVOICE") : QStringLiteral("BILLOFSUPPLY")) == 1,
                 fail("the title").constData());
        QVERIFY2(!unspaced.contains(gst ? QStringLiteral("BILLOFSUPPLY") : QStringLiteral("TAXINVOICE")),
                 fail("the other title").constData());
        // The line belongs to a tax invoice alone: exactly once with GST, not at all on a bill of
        // supply.
        QVERIFY2(text.count(QStringLiteral("Whether tax is payable on reverse charge: No")) == (gst ? 1 : 0),
                 fail("the reverse charge line").constData());
        // A bill saved as a PDF is the buyer's original, and the shop signs it.
        QVERIFY2(text.count(QStringLiteral("ORIGINAL FOR RECIPIENT")) == 1, fail("the copy's mark").constData());
        QVERIFY2(!text.contains(QStringLiteral("DUPLICATE")) && !text.contains(QStringLiteral("TRIPLICATE")),
                 fail("the mark of another copy").constData());
        // Searches from the last "For Stonewick Tiles", so the signatory's words must come after
        // the shop's name in the signing block.
        const qsizetype signatory = text.lastIndexOf(QStringLiteral("For Stonewick Tiles"));
        QVERIFY2(signatory >= 0 && text.indexOf(QStringLiteral("Authorised Signatory"), signatory) > signatory,
                 fail("the signatory").constData());
        QVERIFY2(!text.contains(QStringLiteral("valid without signature")),
                 fail("a signed bill called unsigned").constData());
    }
}

// Laying out text with Qt's fonts for the PDF needs a QGuiApplication, so this test names the
// application class it runs under.
STONEWICK_TEST_MAIN_WITH(QGuiApplication, PrintedBillAddsUpTest)
#include "tst_PrintedBillAddsUp.moc"
