// The invoice layouts as rich text: the markup and the look of each layout are templates compiled in
// as resources (src/documents/templates); this file works out the values they are filled with.
#include "documents/InvoiceDocument.h"

#include "app/Money.h"
#include "app/NumberText.h"
#include "documents/DocumentPdf.h"
#include "documents/DocumentTemplate.h"
#include "documents/Formatting.h"
#include "sales/LinePricing.h"

#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPageSize>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// These three URLs are only names. invoiceTemplate() hands their text to the templates as image
// sources, and markup() registers the pictures under the same constants, so the markup and the
// images cannot drift apart.
const QUrl qrResource(QStringLiteral("stonewick-invoice:upi-qr"));
const QUrl logoResource(QStringLiteral("stonewick-invoice:logo"));
const QUrl spacerResource(QStringLiteral("stonewick-invoice:spacer"));

// The UPI payment code: drawn from a one-bit image, which a PDF keeps without loss, of whole pixels
// per module with a quiet zone of its own, shown at least the width that scans reliably.
namespace UpiCode {

// image() enlarges by this factor and modulesAcross() divides by it again, so the two must keep
// sharing one constant.
constexpr int pixelsPerModule = 8;
// Counted per side: the frame adds twice this, 4 modules, to the width and to the height.
constexpr int quietModules = 2;
// The code's modules, without the quiet zone, are at least 20 mm across on paper.
constexpr double leastCodeMillimetres = 20;

// Turns a payment link into the picture that markup() registers. For a code of 33 modules the
// framed image is 37 pixels square, and the enlarged one 296 pixels square.
QImage image(const QString &link)
{
    // A pixel a module, framed in white, then every pixel made a square of whole pixels.
    const QImage modules = Formatting::qrCode(link, 1);
    // Without a code image the null result goes back to markup(), which then registers nothing
    // under qrResource and counts 0 modules.
    if (modules.isNull())
        return {};
    QImage framed(modules.width() + 2 * quietModules, modules.height() + 2 * quietModules,
                  QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, so the white has to be laid down before the code is
    // drawn; what stays uncovered is the quiet zone.
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(quietModules, quietModules, modules);
    // The painter must let go of the image before it is read for scaling.
    painter.end();
    // Fast transformation repeats pixels instead of blending them, so the edges of the modules
    // stay hard. The threshold then makes each pixel plainly black or white, where another dither
    // could scatter dots.
    return framed.scaled(framed.size() * pixelsPerModule, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// Modules across the image, its quiet zone included.
int modulesAcross(const QImage &image)
{
    // Exact only for an image made by image(), whose width is a multiple of pixelsPerModule: 296 /
    // 8 gives 37.
    return image.isNull() ? 0 : image.width() / pixelsPerModule;
}

// The CSS pixels the image is shown across, so that its code is at least the least width.
int displaySize(int modulesAcross)
{
    // With 4 modules or fewer nothing is left inside the quiet zone, and the division below would
    // be by zero or a negative number. The 0 lets upiWidth() fall back on the size its style
    // names.
    if (modulesAcross <= 2 * quietModules)
        return 0;
    const double code = leastCodeMillimetres * DocumentPdf::cssPixelsPerMillimetre;
    // The least width applies to the code alone, so it is widened by the share of the quiet zone:
    // for 37 modules across, 20 mm becomes 20 * 37 / 33, about 22.4 mm. Rounding up keeps the code
    // from falling under the minimum.
    return int(std::ceil(code * modulesAcross / (modulesAcross - 2 * quietModules)));
}

} // namespace UpiCode

const QStringList sansFamilies{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Gujarati"),
                               QStringLiteral("Noto Sans Devanagari")};

// A document in the invoice's faces with body text of the given size, and nothing in it yet.
DocumentMarkup emptyMarkup(double baseFontPixels)
{
    DocumentMarkup markup;
    markup.fontFamilies = sansFamilies;
    // The markup takes a whole number of pixels, so 8.5 becomes 9. A size that rounds to 0 or less
    // is raised to 1.
    markup.fontPixels = std::max(1, int(std::lround(baseFontPixels)));
    return markup;
}

// Joins the blocks shared by all layouts with the markup and the style of one layout; Classic, for
// example, reads invoice-classic.html and invoice-classic.style. The file names are built from the
// name chosen here, so a new layout needs a case below and both resources.
DocumentTemplate invoiceTemplate(InvoiceDocument::Layout layout, double baseFontPixels)
{
    QString name;
    switch (layout) {
    case InvoiceDocument::Layout::Classic: name = QStringLiteral("classic"); break;
    case InvoiceDocument::Layout::Professional: name = QStringLiteral("professional"); break;
    case InvoiceDocument::Layout::Executive: name = QStringLiteral("executive"); break;
    }
    const QString folder = QStringLiteral(":/documents/templates/");
    // The image URLs are given once here, so the methods that fill sections need not pass them
    // each time.
    return DocumentTemplate(
        {folder + QStringLiteral("invoice-blocks.html"), folder + QStringLiteral("invoice-%1.html").arg(name)},
        folder + QStringLiteral("invoice-%1.style").arg(name), baseFontPixels, InvoiceDocument::screenFontPixels,
        {{QStringLiteral("spacer"), spacerResource.toString()},
         {QStringLiteral("logoImage"), logoResource.toString()},
         {QStringLiteral("qrImage"), qrResource.toString()}});
}

// Makes data fit for the markup. It must be applied exactly once to a text: a second pass would
// turn the ampersands of the first into visible entities.
QString escaped(const QString &text)
{
    // Escaping comes before the line breaks are put in, or the break tags themselves would be
    // escaped and printed as text.
    QString html = text.trimmed().toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// A multi-line text as one line, for the contact line of the professional header.
QString oneLine(const QString &text)
{
    // The result is still plain text, so callers escape it afterwards. An address of "12 Main
    // Road", a blank line and " Surat " becomes "12 Main Road, Surat".
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char('\n'))) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.join(QStringLiteral(", "));
}

// The amounts in the tables, the payment figures and the line texts all pass through here;
// lineRows() hands this function on as the formatter, so one bill shows one form of currency.
QString money(double amount)
{
    return Formatting::formatCurrency(amount);
}

// Reads the logo at its own pixel size. The size it is shown at is worked out later by
// InvoiceHtml::logo().
QImage scaledLogo(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    QImageReader reader(path);
    // A photo may store its rotation beside the pixels. Applying it on reading makes both the
    // picture and the size used for the layout upright.
    reader.setAutoTransform(true);
    // A file that is missing or cannot be decoded gives a null image, which callers treat just
    // like having no logo.
    return reader.read();
}

// Every value that comes from the shop's or the buyer's data is escaped here, before it reaches a
// template; the templates themselves are trusted markup.
class InvoiceHtml
{
public:
    // Keeps references into the invoice, so an object of this class must not outlive it; the
    // methods of InvoiceDocument use one only within a single call. The logo and the payment code
    // are known here by size alone, since the pictures travel separately in the DocumentMarkup.
    // Leaving upiModules at 0 means the code's size is not checked against the least width.
    InvoiceHtml(const InvoiceDocument &invoice, double baseFontPixels, bool hasLogo, QSize logoSize, int upiModules = 0)
        : m_invoice(invoice),
          m_data(invoice.data()),
          m_layout(invoice.layout()),
          m_figures(invoice.figures()),
          m_template(invoiceTemplate(m_layout, baseFontPixels)),
          m_base(baseFontPixels),
          m_hasLogo(hasLogo),
          m_logoSize(logoSize),
          m_upiModules(upiModules)
    {}

    // The look's definition of the given name, for what is painted outside the markup (the frame).
    QString style(const QString &name) const { return m_template.style(name); }

    // The line at the top of every page after the first: whose bill it is, its number and date.
    QString runningHeader() const
    {
        return m_template.fill(QStringLiteral("runningHeader"),
                               {{QStringLiteral("companyName"), escaped(companyName(QStringLiteral("Business")))},
                                {QStringLiteral("invoiceNumber"), escaped(m_data.sale.invoiceNumber)},
                                {QStringLiteral("invoiceDate"), invoiceDate()}});
    }

    QString document() const
    {
        // The values that the layouts share are gathered first. Optional parts are entered as
        // empty strings rather than left out, so the page template gets a value for each of these
        // names in every layout.
        QHash<QString, QString> values{
            {QStringLiteral("invoiceNumber"), escaped(m_data.sale.invoiceNumber)},
            {QStringLiteral("title"), m_invoice.title().toHtmlEscaped()},
            // A bill of supply names the goods by HSN code too; only the rate column is the tax's.
            {QStringLiteral("hsnHeading"), m_template.fill(QStringLiteral("hsnHeading"))},
            {QStringLiteral("gstHeading"),
             m_invoice.appliesGst() ? m_template.fill(QStringLiteral("gstHeading")) : QString()},
            {QStringLiteral("lineRows"), lineRows()},
            {QStringLiteral("placeOfSupplyLine"), placeOfSupplyLine()},
            {QStringLiteral("buyerStateLine"), buyerStateLine()},
            {QStringLiteral("deliveryLine"), deliveryLine()},
            {QStringLiteral("reverseChargeLine"),
             m_invoice.appliesGst() ? m_template.fill(QStringLiteral("reverseChargeLine")) : QString()},
            {QStringLiteral("copyMark"), escaped(m_invoice.copyMark())},
            // The professional layout sets its mark in the title box instead of on a line of its own.
            {QStringLiteral("copyMarkLine"),
             m_layout == InvoiceDocument::Layout::Professional
                 ? QString()
                 : m_template.fillIf(QStringLiteral("copyMarkLine"), QStringLiteral("mark"),
                                     escaped(m_invoice.copyMark()))},
            {QStringLiteral("bankDetails"), bankDetails()},
            {QStringLiteral("upiCell"), upiCell()},
            {QStringLiteral("invoiceDate"), invoiceDate()},
            {QStringLiteral("totals"), totalsBlock()},
            {QStringLiteral("amountInWords"),
             m_template.fill(QStringLiteral("amountInWords"),
                             {{QStringLiteral("words"), Formatting::amountInWords(m_figures.total).toHtmlEscaped()}})},
            {QStringLiteral("notes"),
             detailLine(QStringLiteral("notes"), QStringLiteral("notes"), m_data.sale.notes.trimmed())},
            {QStringLiteral("terms"), terms()},
            {QStringLiteral("signatures"), signatures()},
            // A layout's note that the bill stands without a signature holds only while none is asked for.
            {QStringLiteral("unsignedNote"),
             m_layout == InvoiceDocument::Layout::Executive && !m_data.display.showAuthorizedSignature
                 ? m_template.fill(QStringLiteral("unsignedNote"))
                 : QString()},
        };
        // Adds what only this layout's page needs. These calls insert into the same hash, so a
        // name used again here would replace the shared value above.
        switch (m_layout) {
        case InvoiceDocument::Layout::Classic: classic(values); break;
        case InvoiceDocument::Layout::Professional: professional(values); break;
        case InvoiceDocument::Layout::Executive: executive(values); break;
        }
        return m_template.fill(QStringLiteral("page"), values);
    }

private:
    QString companyName(const QString &fallback) const
    {
        // The fallback is the caller's because the layouts word it differently, "My Business" in
        // classic and "Company Name" in executive. The name is returned unescaped.
        return m_data.company.name.isEmpty() ? fallback : m_data.company.name;
    }

    QString customerName(const QString &walkIn) const
    {
        // A sale without a customer and a customer with a blank name are treated alike, so the
        // buyer's place on the bill is never empty.
        if (!m_data.customer || m_data.customer->name.trimmed().isEmpty())
            return walkIn;
        return m_data.customer->name;
    }

    QString customerField(QString DocumentCustomer::*field) const
    {
        // Takes a pointer to the wanted member, as in customerField(&DocumentCustomer::phone), so
        // the test for a missing customer stands in one place. A walk-in sale gives an empty
        // string, which the callers already treat as "leave the line out".
        return m_data.customer ? ((*m_data.customer).*field).trimmed() : QString();
    }

    // The sale's date as the layout writes it.
    QString invoiceDate() const
    {
        // 5 March 2025 is written 05/03/2025, while the executive layout spells the month out.
        const bool executive = m_layout == InvoiceDocument::Layout::Executive;
        return Formatting::formatDate(m_data.sale.saleDate,
                                      executive ? QStringLiteral("dd MMMM yyyy") : QStringLiteral("dd/MM/yyyy"));
    }

    // A line of the shop's, the sale's or the buyer's details, left out when the text is empty.
    QString detailLine(const QString &section, const QString &name, const QString &text) const
    {
        // The text must come in raw, since it is escaped here. It is tested as given, so text of
        // spaces alone counts as content; that is why notes, references and the customer's fields
        // are trimmed before they get here.
        return text.isEmpty() ? QString() : m_template.fill(section, {{name, escaped(text)}});
    }

    // Contact details joined on one line, left out when there are none.
    QString contactLine(const QString &section, const QStringList &details, const QString &separator) const
    {
        // The details are joined as they are, because they may hold filled sections and the
        // separator may be markup. Each one must therefore be escaped before it is added to the
        // list.
        return details.isEmpty() ? QString()
                                 : m_template.fill(section, {{QStringLiteral("contact"), details.join(separator)}});
    }

    // The logo fitted into the layout's square box; nothing at all when the shop has none, since a
    // printed stand-in would look like a logo that failed to print.
    QString logo() const
    {
        if (!m_hasLogo)
            return {};
        // The box is scaled by the template along with the text, so the logo keeps its proportion
        // to the lettering on each paper or screen size.
        const int box = m_template.scaled(m_template.style(QStringLiteral("logoSize")).toDouble());
        // Fits the longer side to the box: a logo of 400 by 200 in a box of 48 is shown at 48 by
        // 24.
        QSize shown = m_logoSize.scaled(box, box, Qt::KeepAspectRatio);
        // A very long, thin logo can lose its short side to whole numbers: 2000 by 10 in a box of
        // 48 comes to 48 by 0. The full box is used then, so that the image does not vanish.
        if (shown.isEmpty())
            shown = QSize(box, box);
        return m_template.fill(QStringLiteral("logo"),
                               {{QStringLiteral("logoWidth"), QString::number(shown.width())},
                                {QStringLiteral("logoHeight"), QString::number(shown.height())}});
    }

    // The layout's column for the logo, left out when there is no logo so the shop's name takes
    // its room.
    QString logoCell() const
    {
        return m_hasLogo ? m_template.fill(QStringLiteral("logoCell"), {{QStringLiteral("logo"), logo()}}) : QString();
    }

    // ---- shared blocks -------------------------------------------------------------------------

    // The QR code keeps a scannable size on paper: it grows with the text but never shrinks, and
    // its modules are never under the width a cheap phone's camera reads from arm's length.
    QString upiWidth() const
    {
        // Two widths compete and the larger wins. A named size of 100 becomes 200 at twice the
        // screen's font size but stays 100 at half of it. The second width comes from the number
        // of modules, so a longer link with a denser code may be shown larger.
        const double named = m_template.style(QStringLiteral("upiCodeSize")).toDouble();
        return QString::number(
            std::max(int(std::lround(named * std::max(1.0, m_base / InvoiceDocument::screenFontPixels))),
                     UpiCode::displaySize(m_upiModules)));
    }

    QString upiBlock(const QString &section) const
    {
        // upiLink() is empty both when the shop has no UPI id and when nothing is due, so this one
        // test covers both cases.
        if (m_invoice.upiLink().isEmpty())
            return {};
        // A link exists only when amountDue() has a value, so the 0 is never printed. The amount
        // is the same one the link asks the payer's app for.
        return m_template.fill(section, {{QStringLiteral("qrSize"), upiWidth()},
                                         {QStringLiteral("upiId"), escaped(m_data.company.upiId)},
                                         {QStringLiteral("amountDue"), money(m_invoice.amountDue().value_or(0))}});
    }

    // The payment code in a column of its own beside the buyer, or nothing when nothing is due.
    QString upiCell() const
    {
        // The executive layout has its own form of the panel; the other two share the compact one.
        const bool executive = m_layout == InvoiceDocument::Layout::Executive;
        const QString upi = upiBlock(executive ? QStringLiteral("upiCode") : QStringLiteral("upiCompact"));
        // The column gets the same width as the code inside it, so both have to come from
        // upiWidth().
        return upi.isEmpty() ? QString()
                             : m_template.fill(QStringLiteral("upiCell"), {{QStringLiteral("upiPanel"), upi},
                                                                           {QStringLiteral("qrCellWidth"), upiWidth()}});
    }

    // The place of supply on a tax invoice; a bill without GST names none.
    QString placeOfSupplyLine() const
    {
        if (!m_invoice.appliesGst())
            return {};
        const QString place = m_invoice.placeOfSupply().text();
        // A tax invoice keeps this line even when the place has no text, and shows a dash in its
        // stead.
        return m_template.fill(QStringLiteral("placeOfSupplyLine"),
                               {{QStringLiteral("place"), place.isEmpty() ? QStringLiteral("—") : escaped(place)}});
    }

    // A buyer without a GSTIN is named with its state and code, which its GSTIN says for the others.
    QString buyerStateLine() const
    {
        if (!customerField(&DocumentCustomer::gstin).isEmpty())
            return {};
        // A code that belongs to no known state gives no value, and the line is then left out.
        const std::optional<GstState> state = GstStates::byCode(customerField(&DocumentCustomer::stateCode));
        return state ? m_template.fillIf(QStringLiteral("buyerStateLine"), QStringLiteral("state"),
                                         escaped(state->label()))
                     : QString();
    }

    // Where the goods go, when not to the buyer's address.
    QString deliveryLine() const
    {
        // Address and state are collected as plain text and escaped once, after joining. Either
        // may be missing, and the comma appears only when both are there.
        QStringList parts;
        if (const QString address = oneLine(m_data.delivery.address.trimmed()); !address.isEmpty())
            parts.append(address);
        if (const std::optional<GstState> state = GstStates::byCode(m_data.delivery.stateCode))
            parts.append(state->label());
        return m_template.fillIf(QStringLiteral("deliveryLine"), QStringLiteral("delivery"),
                                 escaped(parts.join(QStringLiteral(", "))));
    }

    QString bankDetails() const
    {
        const DocumentCompany &company = m_data.company;
        QStringList parts;
        // A label is added only together with its value, so a missing branch leaves no bare
        // "Branch" behind. Labels go in as written; only the value is escaped.
        const auto add = [&parts](const QString &label, const QString &value) {
            if (!value.isEmpty())
                parts.append(label + value.toHtmlEscaped());
        };
        // The bank's name speaks for itself and gets no label. The order of these calls is the
        // order on paper.
        add(QString(), company.bankName);
        add(QStringLiteral("A/c No. "), company.bankAccountNumber);
        add(QStringLiteral("IFSC "), company.bankIfsc);
        add(QStringLiteral("Branch "), company.bankBranch);
        if (parts.isEmpty())
            return {};
        return m_template.fill(QStringLiteral("bankDetails"), {{QStringLiteral("details"), parts.join(QStringLiteral(" · "))}});
    }

    // Builds one table row per sale line. The HSN code and the worked-out amount are found by the
    // line's index, so the lists in the data and in the figures must keep the order of the lines.
    QString lineRows() const
    {
        const bool gst = m_invoice.appliesGst();
        // The rate belongs to the whole bill, so its text is made once, outside the loop.
        const QString gstRate = LinePricing::gstCellText(m_data.gstRate).toHtmlEscaped();
        QString rows;
        for (qsizetype index = 0; index < m_data.lines.size(); ++index) {
            // value() gives an empty string past the end of the list, so a bill with fewer codes
            // than lines still prints, with a dash in the column.
            const QString hsn = m_data.lineHsn.value(index).trimmed();
            const QString hsnCell =
                m_template.fill(QStringLiteral("lineHsnCell"),
                                {{QStringLiteral("hsn"), hsn.isEmpty() ? QStringLiteral("-") : escaped(hsn)}});
            // Follows the same test as gstHeading in document(). If the two differed, the rows
            // would have more or fewer cells than the heading.
            const QString gstCell =
                gst ? m_template.fill(QStringLiteral("lineGstCell"), {{QStringLiteral("gstRate"), gstRate}})
                    : QString();
            // The amount as the bill adds it up, to the paisa.
            SaleLine line = m_data.lines.at(index);
            // Only the local copy of the line is changed. When the figures hold no amount for this
            // index, the stored total stands.
            line.total = m_figures.lineAmounts.value(index, line.total);
            const DocumentLineText text = LinePricing::documentLineText(line, &money);
            // Builds the note under the title in reading order: the cutting tag, the measurements
            // on lines of their own, then the wastage. The parts are escaped one by one because
            // the result already contains markup.
            QString details;
            if (!text.cuttingType.isEmpty())
                details += m_template.fill(QStringLiteral("cuttingTag"),
                                           {{QStringLiteral("cuttingType"), text.cuttingType.toHtmlEscaped()}})
                           + QLatin1Char(' ');
            QStringList measurements;
            for (const QString &measurement : text.measurements)
                measurements.append(measurement.toHtmlEscaped());
            details += measurements.join(QStringLiteral("<br>"));
            // The wastage follows the last measurement on the same line, parted by a space.
            // Without measurements no space is needed, since the cutting tag brings its own.
            if (!text.wastage.isEmpty())
                details += (measurements.isEmpty() ? QString() : QStringLiteral(" ")) + text.wastage.toHtmlEscaped();

            rows += m_template.fill(
                QStringLiteral("lineRow"),
                {{QStringLiteral("number"), QString::number(index + 1)},
                 {QStringLiteral("title"), text.title.toHtmlEscaped()},
                 {QStringLiteral("details"),
                  m_template.fillIf(QStringLiteral("lineNote"), QStringLiteral("note"), details)},
                 {QStringLiteral("charges"),
                  m_template.fillIf(QStringLiteral("lineNote"), QStringLiteral("note"), text.charges.toHtmlEscaped())},
                 {QStringLiteral("quantity"), text.quantity.toHtmlEscaped()},
                 {QStringLiteral("rate"), text.rate.toHtmlEscaped()},
                 {QStringLiteral("rateUnit"),
                  m_template.fillIf(QStringLiteral("rateUnit"), QStringLiteral("unit"), text.rateUnit.toHtmlEscaped())},
                 {QStringLiteral("hsnCell"), hsnCell},
                 {QStringLiteral("gstCell"), gstCell},
                 {QStringLiteral("amount"), text.amount.toHtmlEscaped()}});
        }
        return rows;
    }

    // Builds the rows above the grand total and then the table around them. The display settings
    // only hide rows: the total comes ready from the figures, so a hidden discount is still taken
    // off.
    QString totalsTable() const
    {
        const BillFigures &figures = m_figures;
        const InvoiceDisplaySettings &display = m_data.display;
        QString rows;
        // Each call appends one row, so the order of the calls below is the order the customer
        // reads.
        const auto row = [&](const QString &label, double amount) {
            rows += m_template.fill(QStringLiteral("totalRow"), {{QStringLiteral("label"), label.toHtmlEscaped()},
                                                                 {QStringLiteral("amount"), money(amount)}});
        };
        if (display.showSubtotal)
            row(QStringLiteral("Subtotal"), figures.subtotal);
        // Needs both the setting and a real discount, so a bill without one shows no zero row.
        if (display.showDiscount && Money::isPositive(figures.discount))
            row(QStringLiteral("Discount"), figures.discount);
        // The tax is one row even within a state, where the summary table splits it into CGST and
        // SGST. The label carries the rate, as in "GST (18%)", or "IGST (18%)" for a sale to
        // another state.
        if (m_invoice.appliesGst())
            row((figures.interState ? QStringLiteral("IGST (") : QStringLiteral("GST ("))
                    + NumberText::plain(m_data.gstRate) + QStringLiteral("%)"),
                figures.tax);
        // Printed only for a bill rounded to the rupee, and only when the rounding changed
        // something that shows.
        if (figures.roundedToRupee && !Money::isSettled(figures.roundOff))
            row(QStringLiteral("Round off"), figures.roundOff);
        // What has been paid and what is left, under the total (the executive layout shows them in its
        // payment box); a settled bill is stamped as paid.
        QString payment;
        // Taken from payment() and not straight from the sale, because the grand total below is
        // worked out anew and these two amounts have to add up to it.
        const InvoiceDocument::Payment paid = m_invoice.payment();
        for (const auto &[label, amount] : {std::pair{QStringLiteral("Paid"), paid.paid},
                                            std::pair{QStringLiteral("Balance"), paid.balance}}) {
            payment += m_template.fill(QStringLiteral("paymentRow"), {{QStringLiteral("label"), label},
                                                                     {QStringLiteral("amount"), money(amount)}});
        }
        return m_template.fill(
            QStringLiteral("totalsTable"),
            {{QStringLiteral("totalRows"), rows},
             {QStringLiteral("grandTotalLabel"), m_template.fill(QStringLiteral("grandTotalLabel"))},
             {QStringLiteral("grandTotal"), money(figures.total)},
             {QStringLiteral("paymentRows"), m_layout == InvoiceDocument::Layout::Executive ? QString() : payment},
             {QStringLiteral("paidMark"),
              m_invoice.settled() ? m_template.fill(QStringLiteral("paidMark")) : QString()}});
    }

    QString totalsBlock() const
    {
        // The tax summary has nothing to show on a bill without GST, so the totals then use a
        // block of their own.
        if (!m_invoice.appliesGst())
            return m_template.fill(QStringLiteral("totalsWithoutTax"),
                                   {{QStringLiteral("totalsTable"), totalsTable()}});
        return m_template.fill(QStringLiteral("totalsWithTax"), {{QStringLiteral("taxSummaryTable"), taxSummaryTable()},
                                                                 {QStringLiteral("totalsTable"), totalsTable()}});
    }

    // By HSN code: the rate, the taxable value and the tax, as CGST and SGST or as IGST.
    QString taxSummaryTable() const
    {
        // Decides the columns of both the heading and the rows: four between states (HSN, taxable
        // amount, IGST, total), five within one, where CGST and SGST take the place of IGST.
        const bool interState = m_figures.interState;
        // The text goes into the cell as it is, so anything from the data must be escaped by the
        // caller, as is done for the HSN code below.
        const auto cell = [this](const QString &block, const QString &text, const char *align) -> QString {
            return m_template.fill(block, {{QStringLiteral("cellText"), text}, {QStringLiteral("align"), QLatin1String(align)}});
        };
        const QString rate = QString(NumberText::plain(m_data.gstRate) + QLatin1Char('%')).toHtmlEscaped();
        // Within a state the tax is shared equally between CGST and SGST, so 18% is headed 9%
        // twice, and 5% is headed 2.5% twice.
        const QString halfRate = QString(NumberText::plain(m_data.gstRate / 2) + QLatin1Char('%')).toHtmlEscaped();
        QString head = cell(QStringLiteral("taxHeadCell"), QStringLiteral("HSN"), "left")
                       + cell(QStringLiteral("taxHeadCell"), QStringLiteral("Taxable Amt"), "right");
        if (interState) {
            head += cell(QStringLiteral("taxHeadCell"), QStringLiteral("IGST ") + rate, "right");
        } else {
            head += cell(QStringLiteral("taxHeadCell"), QStringLiteral("CGST ") + halfRate, "right")
                    + cell(QStringLiteral("taxHeadCell"), QStringLiteral("SGST ") + halfRate, "right");
        }
        head += cell(QStringLiteral("taxHeadCell"), QStringLiteral("Total"), "right");
        // Used for the HSN rows and for the closing row alike, which keeps their cells in step
        // with the heading. A column added to the heading has to be added here too.
        const auto rowCells = [&](const TaxSummaryRow &row, const QString &label) -> QString {
            QString cells = cell(QStringLiteral("taxCell"), label, "left")
                            + cell(QStringLiteral("taxCell"), money(row.taxable), "right");
            if (interState) {
                cells += cell(QStringLiteral("taxCell"), money(row.igst), "right");
            } else {
                cells += cell(QStringLiteral("taxCell"), money(row.cgst), "right")
                         + cell(QStringLiteral("taxCell"), money(row.sgst), "right");
            }
            // The last column is the tax of the row, not the taxable amount and the tax together.
            return cells + cell(QStringLiteral("taxCell"), money(row.tax), "right");
        };
        QString rows;
        for (const TaxSummaryRow &row : m_figures.rows)
            rows += m_template.fill(QStringLiteral("taxRow"),
                                    {{QStringLiteral("cells"), rowCells(row, row.hsn.isEmpty() ? QStringLiteral("-")
                                                                                               : escaped(row.hsn))}});
        // The closing row is not summed here: it is the total that BillFigures kept beside its
        // rows.
        rows += m_template.fill(QStringLiteral("taxTotalRow"),
                                {{QStringLiteral("cells"), rowCells(m_figures.taxTotal, QStringLiteral("Total"))}});
        return m_template.fill(QStringLiteral("taxSummaryTable"),
                               {{QStringLiteral("headCells"), head}, {QStringLiteral("rows"), rows}});
    }

    QString terms() const
    {
        // The setting removes the whole block, its surrounding markup included, and not just the
        // lines.
        if (!m_data.display.showInvoiceTerms)
            return {};
        QString lines;
        for (const QString &line : m_invoice.termsLines())
            lines += m_template.fill(QStringLiteral("termsLine"), {{QStringLiteral("line"), line.toHtmlEscaped()}});
        return m_template.fill(QStringLiteral("terms"), {{QStringLiteral("termsLines"), lines}});
    }

    QString signatures() const
    {
        const InvoiceDisplaySettings &display = m_data.display;
        // Each place to sign: what stands over the space, and the caption under its line.
        QList<std::pair<QString, QString>> places;
        // The receiver is added first, so that place comes before the shop's when both are asked
        // for.
        if (display.showReceiverSignature)
            places.append({QString(), QStringLiteral("Customer's Signature")});
        if (display.showAuthorizedSignature)
            places.append(
                {m_template.fill(QStringLiteral("signatureFor"),
                                 {{QStringLiteral("shop"), escaped(companyName(QStringLiteral("Business")))}}),
                 QStringLiteral("Authorised Signatory")});
        // With nobody to sign, the whole block goes.
        if (places.isEmpty())
            return {};

        QString cells;
        for (const auto &[above, caption] : places) {
            // One place alone gets a width of 50; two get 46 each, 92 together. The text above the
            // space is filled markup or empty and must not be escaped again, while the caption is
            // plain text.
            cells += m_template.fill(QStringLiteral("signature"),
                                     {{QStringLiteral("width"), QString::number(places.size() == 1 ? 50 : 46)},
                                      {QStringLiteral("above"), above},
                                      {QStringLiteral("caption"), caption.toHtmlEscaped()}});
        }
        return m_template.fill(QStringLiteral("signatures"), {{QStringLiteral("signatureCells"), cells}});
    }

    // ---- layouts -------------------------------------------------------------------------------

    // Adds the optional line of the layout's markup that shows the text, or nothing for an empty text.
    void addLine(QHash<QString, QString> &values, const QString &section, const QString &name,
                 const QString &text) const
    {
        // The section's name is also the key under which the page finds it. An empty text still
        // inserts an empty value, so the page has something to put in the line's place.
        values.insert(section, detailLine(section, name, text));
    }

    // Gives each detail of the shop and the buyer a line of its own, unlike the other two layouts,
    // which gather the shop's contact details into one. The logo is passed directly, without a
    // column around it.
    void classic(QHash<QString, QString> &values) const
    {
        const DocumentCompany &company = m_data.company;
        values.insert(QStringLiteral("logo"), logo());
        values.insert(QStringLiteral("companyName"), escaped(companyName(QStringLiteral("My Business"))));
        addLine(values, QStringLiteral("companyAddressLine"), QStringLiteral("address"), company.address);
        addLine(values, QStringLiteral("companyPhoneLine"), QStringLiteral("phone"), company.phone);
        addLine(values, QStringLiteral("companyEmailLine"), QStringLiteral("email"), company.email);
        addLine(values, QStringLiteral("companyGstinLine"), QStringLiteral("gstin"), company.gstin);
        addLine(values, QStringLiteral("referenceLine"), QStringLiteral("reference"), m_data.sale.reference.trimmed());
        values.insert(QStringLiteral("customerName"), escaped(customerName(SalesVocabulary::walkInCustomer)));
        addLine(values, QStringLiteral("customerPhoneLine"), QStringLiteral("phone"),
                customerField(&DocumentCustomer::phone));
        addLine(values, QStringLiteral("customerAddressLine"), QStringLiteral("address"),
                customerField(&DocumentCustomer::address));
        addLine(values, QStringLiteral("customerGstinLine"), QStringLiteral("gstin"),
                customerField(&DocumentCustomer::gstin));
    }

    // Gathers the shop's address, phone and e-mail into one contact line, and the buyer's phone
    // and GSTIN into another.
    void professional(QHash<QString, QString> &values) const
    {
        const DocumentCompany &company = m_data.company;
        values.insert(QStringLiteral("logoCell"), logoCell());
        values.insert(QStringLiteral("companyName"), escaped(companyName(QStringLiteral("Business Name"))));
        QStringList contact;
        // The address is made one line before it is escaped; a line break kept here would split
        // the contact line.
        if (!company.address.isEmpty())
            contact.append(oneLine(company.address).toHtmlEscaped());
        if (!company.phone.isEmpty())
            contact.append(
                m_template.fill(QStringLiteral("companyPhone"), {{QStringLiteral("phone"), escaped(company.phone)}}));
        if (!company.email.isEmpty())
            contact.append(escaped(company.email));
        values.insert(QStringLiteral("companyContactLine"),
                      contactLine(QStringLiteral("companyContactLine"), contact, QStringLiteral(" · ")));

        // The shop's GSTIN has a fixed place in this layout, so a missing one is shown as a dash
        // instead of dropping the line.
        values.insert(QStringLiteral("sellerGstin"),
                      company.gstin.isEmpty() ? QStringLiteral("—") : escaped(company.gstin));
        addLine(values, QStringLiteral("referenceLine"), QStringLiteral("reference"), m_data.sale.reference.trimmed());

        values.insert(QStringLiteral("customerName"), escaped(customerName(QStringLiteral("Walk-in / Unregistered"))));
        addLine(values, QStringLiteral("customerAddressLine"), QStringLiteral("address"),
                customerField(&DocumentCustomer::address));
        // These entries are finished markup with the values already escaped, as contactLine()
        // requires.
        QStringList customerContact;
        const QString phone = customerField(&DocumentCustomer::phone);
        const QString gstin = customerField(&DocumentCustomer::gstin);
        if (!phone.isEmpty())
            customerContact.append(
                m_template.fill(QStringLiteral("customerPhone"), {{QStringLiteral("phone"), escaped(phone)}}));
        if (!gstin.isEmpty())
            customerContact.append(
                m_template.fill(QStringLiteral("customerGstin"), {{QStringLiteral("gstin"), escaped(gstin)}}));
        values.insert(QStringLiteral("customerContactLine"),
                      contactLine(QStringLiteral("customerContactLine"), customerContact, QStringLiteral(" ")));

        // A bill of supply charges no tax and must not say that it does.
        values.insert(QStringLiteral("taxNote"),
                      !m_invoice.appliesGst()   ? m_template.fill(QStringLiteral("taxNoteExempt"))
                      : company.gstin.isEmpty() ? m_template.fill(QStringLiteral("taxNote"))
                                                : m_template.fill(QStringLiteral("taxNoteWithGstin"),
                                                                  {{QStringLiteral("gstin"), escaped(company.gstin)}}));
    }

    QString paymentState() const
    {
        // Only the two known states are tested for, so any other status, an empty one included,
        // reads as pending.
        const QString &status = m_data.sale.paymentStatus;
        if (status == PaymentStatus::paid)
            return QStringLiteral("Fully paid");
        if (status == PaymentStatus::partial)
            return QStringLiteral("Partially paid");
        return QStringLiteral("Payment pending");
    }

    // Adds the values for the coloured band, the contact line and the payment box, which in this
    // layout takes over the paid and balance rows that totalsTable() leaves out.
    void executive(QHash<QString, QString> &values) const
    {
        const DocumentCompany &company = m_data.company;
        const Sale &sale = m_data.sale;

        // The band never thins below 2 px, or it would vanish on the smallest sheet.
        const double bandHeight = m_template.style(QStringLiteral("bandHeight")).toDouble();
        // The band follows the text size: a height of 6 at the screen's font size becomes 3 at
        // half of it, and at a sixth it would be 1 and is held at 2.
        const QString height =
            QString::number(std::max(2, int(std::lround(bandHeight * m_base / InvoiceDocument::screenFontPixels))));
        // The style lists the colours with spaces between them, and each becomes one cell. Empty
        // parts are skipped, so a doubled space in the style makes no cell without a colour.
        QString band;
        for (const QString &colour :
             m_template.style(QStringLiteral("band")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            band += m_template.fill(QStringLiteral("bandCell"),
                                    {{QStringLiteral("colour"), colour}, {QStringLiteral("height"), height}});
        }
        values.insert(QStringLiteral("bandCells"), band);

        values.insert(QStringLiteral("logoCell"), logoCell());
        values.insert(QStringLiteral("companyName"), escaped(companyName(QStringLiteral("Company Name"))));
        addLine(values, QStringLiteral("companyAddressLine"), QStringLiteral("address"), company.address);
        QStringList contact;
        if (!company.phone.isEmpty())
            contact.append(
                m_template.fill(QStringLiteral("companyPhone"), {{QStringLiteral("phone"), escaped(company.phone)}}));
        if (!company.email.isEmpty())
            contact.append(escaped(company.email));
        if (!company.gstin.isEmpty())
            contact.append(
                m_template.fill(QStringLiteral("companyGstin"), {{QStringLiteral("gstin"), escaped(company.gstin)}}));
        values.insert(QStringLiteral("companyContactLine"),
                      contactLine(QStringLiteral("companyContactLine"), contact, QStringLiteral(" &nbsp;·&nbsp; ")));
        addLine(values, QStringLiteral("referenceLine"), QStringLiteral("reference"), sale.reference.trimmed());

        values.insert(QStringLiteral("customerName"), escaped(customerName(SalesVocabulary::walkInCustomer)));
        addLine(values, QStringLiteral("customerAddressLine"), QStringLiteral("address"),
                customerField(&DocumentCustomer::address));
        addLine(values, QStringLiteral("customerPhoneLine"), QStringLiteral("phone"),
                customerField(&DocumentCustomer::phone));
        addLine(values, QStringLiteral("customerGstinLine"), QStringLiteral("gstin"),
                customerField(&DocumentCustomer::gstin));
        values.insert(QStringLiteral("paymentStatus"), paymentState().toHtmlEscaped());
        // payment() may move a rounding difference into either of the two amounts, so both are
        // taken from the same result.
        const InvoiceDocument::Payment paid = m_invoice.payment();
        values.insert(QStringLiteral("paid"), money(paid.paid).toHtmlEscaped());
        values.insert(QStringLiteral("balance"), money(paid.balance).toHtmlEscaped());
    }

    // Not owned: m_invoice and m_data stay usable only as long as the invoice that was passed in.
    const InvoiceDocument &m_invoice;
    const InvoiceData &m_data;
    // Members are initialised in the order they are declared, and m_template is built from
    // m_layout, so this one has to stay above it.
    InvoiceDocument::Layout m_layout;
    // InvoiceDocument::figures() works everything out again on each call. One result is kept here,
    // so the rows, the totals and the amount in words all use the same numbers.
    BillFigures m_figures;
    DocumentTemplate m_template;
    // The body text size asked for. Measured against screenFontPixels, it scales the payment code
    // and the band.
    double m_base;
    bool m_hasLogo;
    // The logo's own pixel size, of which only the proportions matter.
    QSize m_logoSize;
    int m_upiModules; // across the payment code, its quiet zone included
};

} // namespace

// Takes the data by value, so a caller that is done with its own can move it in, as asCopy() does.
InvoiceDocument::InvoiceDocument(InvoiceData data) : m_data(std::move(data)) {}

InvoiceDocument::Layout InvoiceDocument::layout() const
{
    // No name means classic. Any name that is not recognised falls through to executive, so a new
    // layout has to be tested for before the last return.
    const QString &name = m_data.display.invoiceTemplate;
    if (name.isEmpty() || name == QStringLiteral("classic"))
        return Layout::Classic;
    if (name == QStringLiteral("professional"))
        return Layout::Professional;
    return Layout::Executive;
}

QString InvoiceDocument::copyMark() const
{
    // The original leaves the switch and takes the last return, which also serves any value that
    // has no case.
    switch (m_data.copy) {
    case InvoiceCopy::Duplicate: return QStringLiteral("DUPLICATE FOR TRANSPORTER");
    case InvoiceCopy::Triplicate: return QStringLiteral("TRIPLICATE FOR SUPPLIER");
    case InvoiceCopy::Original: break;
    }
    return QStringLiteral("ORIGINAL FOR RECIPIENT");
}

QString InvoiceDocument::title() const
{
    // A bill that charges no tax is a bill of supply in every layout; calling it a tax invoice, or a
    // taxable one, would say the opposite.
    const QString title = appliesGst() ? QStringLiteral("TAX INVOICE") : QStringLiteral("BILL OF SUPPLY");
    // A cancelled invoice printed again must not pass for one that stands.
    return m_data.sale.isCancelled() ? QStringLiteral("CANCELLED — ") + title : title;
}

// Leaves this invoice as it is and returns a second one that differs only in its copy mark.
// Amounts, title and layout come out the same because they are worked out from the same data.
InvoiceDocument InvoiceDocument::asCopy(InvoiceCopy copy) const
{
    InvoiceData data = m_data;
    data.copy = copy;
    return InvoiceDocument(std::move(data));
}

PlaceOfSupply InvoiceDocument::placeOfSupply() const
{
    // A place recorded with the bill comes before anything worked out, so a later change to the
    // buyer's or the shop's details does not turn a printed CGST and SGST bill into an IGST one.
    if (m_data.issuedPlace)
        return *m_data.issuedPlace;
    // Without a customer, empty strings stand in for the GSTIN and the state code.
    return PlaceOfSupply::of(m_data.delivery.stateCode, m_data.customer ? m_data.customer->gstin : QString(),
                             m_data.customer ? m_data.customer->stateCode : QString(), m_data.company.stateCode,
                             m_data.company.gstin);
}

// The source of the numbers that the layouts, payment() and amountDue() rely on. A bill without
// GST is worked out at a rate of 0. Whether to round to the rupee depends on a round off being
// recorded at all, not on its value, so a recorded 0 still means a rounded bill.
BillFigures InvoiceDocument::figures() const
{
    // Keeps the order of the lines, because the HSN codes are matched by position and lineRows()
    // reads the results back by index.
    QList<double> amounts;
    for (const SaleLine &line : m_data.lines)
        amounts.append(line.total);
    // Worked out again from the lines, as the bill was made: a bill made before its figures were
    // kept to the paisa prints figures that add up all the same.
    return BillFigures::of(amounts, m_data.lineHsn, m_data.sale.discount, appliesGst() ? m_data.gstRate : 0,
                           placeOfSupply().interState, m_data.sale.roundOff.has_value());
}

// The single answer to whether money is still asked for: upiLink(), the payment panel and
// settled() all follow it. No value means nothing to pay.
std::optional<double> InvoiceDocument::amountDue() const
{
    const Sale &sale = m_data.sale;
    // A settled or overpaid bill asks for nothing; printing its total as due would invite paying twice.
    // Nothing is due on a cancelled one.
    if (sale.isCancelled() || sale.paymentStatus == PaymentStatus::paid || !Money::isPositive(sale.balance))
        return std::nullopt;
    // The balance is tested again once payment() has adjusted it. A stored balance of 0.30 on a
    // total of 1000.30 becomes 0 when the lines add up to 1000.00, and nothing is asked for.
    const double balance = payment().balance;
    return Money::isPositive(balance) ? std::optional<double>(balance) : std::nullopt;
}

// Fits the stored paid and balance amounts to the total that is printed, which may differ from the
// stored total by a rounding. Exactly one of the two takes up the difference.
InvoiceDocument::Payment InvoiceDocument::payment() const
{
    const Sale &sale = m_data.sale;
    Payment shown{sale.paid, sale.balance};
    // Positive when the printed total is the higher one. With a stored total of 1180.00 and lines
    // that come to 1180.40 the shift is 0.40.
    const double shift = BillFigures::toPaisa(figures().total - sale.total);
    // More than a rupee apart is not rounding: the stored figures are shown as they are.
    if (Money::isSettled(shift) || std::abs(shift) >= 1)
        return shown;
    // On a bill paid in full the paid amount takes the shift, 1180.00 becoming 1180.40, so that no
    // balance appears from rounding alone. Otherwise the money received stays as recorded and the
    // balance moves: 500 paid and 680 left are shown as 500 and 680.40.
    if (sale.paymentStatus == PaymentStatus::paid && Money::isSettled(sale.paid - sale.total))
        shown.paid = BillFigures::toPaisa(sale.paid + shift);
    else
        shown.balance = BillFigures::toPaisa(sale.balance + shift);
    return shown;
}

bool InvoiceDocument::settled() const
{
    // amountDue() has no value for a cancelled bill either, so that case is ruled out first, or
    // the bill would be stamped as paid. A bill with a total of zero gets no stamp, as nothing was
    // paid on it.
    return !m_data.sale.isCancelled() && !amountDue() && Money::isPositive(m_data.sale.total);
}

QString InvoiceDocument::upiLink() const
{
    // Trimmed, so an id of spaces counts as none and no code is made for it.
    const QString upiId = m_data.company.upiId.trimmed();
    const std::optional<double> due = amountDue();
    // An empty link is the signal for no payment code: markup() then makes no image and upiBlock()
    // no panel. The two must agree, or the page would point to an image that is not registered.
    if (upiId.isEmpty() || !due)
        return {};
    // The link needs someone to pay, so a shop without a name is given a neutral word.
    const QString payee = m_data.company.name.isEmpty() ? QStringLiteral("Payment") : m_data.company.name;
    // The payment names the bill it pays, so the shop can match the credit in its bank to the invoice.
    const QString &number = m_data.sale.invoiceNumber;
    return Formatting::buildUpiLink(upiId, *due, payee, QStringLiteral("Invoice ") + number,
                                    Formatting::upiReference(number));
}

// Splits the shop's terms into trimmed lines without the blank ones. Terms that were never set
// differ from terms set to an empty text: the first gives the three standard lines, the second
// gives none.
QStringList InvoiceDocument::termsLines(const std::optional<QString> &terms)
{
    if (!terms) {
        return {QStringLiteral("1. Warranty is as per the manufacturer's policy only."),
                QStringLiteral("2. Products once sold cannot be returned or exchanged unless defective."),
                QStringLiteral("3. Payment due within 15 days from invoice date")};
    }
    QStringList lines;
    QString text = *terms;
    // The pair is replaced before the lone carriage return, so a line end made of two characters
    // counts as one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

// Gives the markup alone, without the images its URLs name. The logo is still read, as its
// proportions are written into the markup; the payment code is not drawn, so its width comes from
// the style only.
QString InvoiceDocument::html(double baseFontPixels) const
{
    const QImage logo = scaledLogo(m_data.company.logoPath);
    return InvoiceHtml(*this, baseFontPixels, !logo.isNull(), logo.size()).document();
}

std::unique_ptr<QTextDocument> InvoiceDocument::build(double baseFontPixels) const
{
    return markup(baseFontPixels).build();
}

// Puts together everything a document needs: the images, the markup and the frame. The images come
// first, because the markup is written with the logo's size and the number of modules in the
// payment code.
DocumentMarkup InvoiceDocument::markup(double baseFontPixels) const
{
    DocumentMarkup markup = emptyMarkup(baseFontPixels);
    markup.title = QStringLiteral("Invoice - ") + m_data.sale.invoiceNumber;

    const QImage logo = scaledLogo(m_data.company.logoPath);
    // The same test is passed to InvoiceHtml below, so the markup refers to the logo only when it
    // is registered here.
    if (!logo.isNull())
        markup.images.append({logoResource, logo});
    const QString link = upiLink();
    // Stays null when nothing is due or no id is set; modulesAcross() then counts 0.
    const QImage upiCode = link.isEmpty() ? QImage() : UpiCode::image(link);
    if (!upiCode.isNull())
        markup.images.append({qrResource, upiCode});
    // One transparent pixel, registered for every invoice because the templates are always given
    // its URL.
    QImage spacer(1, 1, QImage::Format_ARGB32);
    spacer.fill(Qt::transparent);
    markup.images.append({spacerResource, spacer});

    const InvoiceHtml html(*this, baseFontPixels, !logo.isNull(), logo.size(), UpiCode::modulesAcross(upiCode));
    markup.html = html.document();

    markup.rootFrame.margin = 0;
    // The frame belongs to the document's root and is not part of the markup, so its width and
    // colour are read from the layout's style here.
    markup.rootFrame.border = html.style(QStringLiteral("frameWidth")).toDouble();
    markup.rootFrame.borderColour = QColor(html.style(QStringLiteral("frame")));
    // The padding follows the text size: 14 at the screen's size, 7 at half of it, and never under
    // 4, so small print does not touch the frame.
    markup.rootFrame.padding = std::max(4.0, std::round(14 * baseFontPixels / screenFontPixels));
    markup.rootFrame.background = Qt::white;
    return markup;
}

// Changes a built document in place. The solid black border of 2 and the padding of 10 replace
// what the layout's style gave and do not depend on the font size; the root frame's other
// settings, such as its margin, are kept.
void InvoiceDocument::applyPrintFrame(QTextDocument &document)
{
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setBorder(2);
    root.setBorderBrush(Qt::black);
    root.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    root.setPadding(10);
    root.setBackground(Qt::white);
    // frameFormat() returned a copy, so the changes take effect only when it is set back.
    document.rootFrame()->setFrameFormat(root);
}

DocumentMarkup InvoiceDocument::runningHeaderMarkup(double baseFontPixels) const
{
    DocumentMarkup markup = emptyMarkup(baseFontPixels);
    // Made without a logo and with no images registered, since the header is a line of text only.
    markup.html = InvoiceHtml(*this, baseFontPixels, false, {}).runningHeader();
    return markup;
}

QString InvoiceDocument::plainText() const
{
    // Goes through the finished document, so the text comes from the same markup as the printed
    // bill.
    return build()->toPlainText();
}

QByteArray InvoiceDocument::pdf() const
{
    return DocumentPdf::write(pdfJob());
}

// The page and its running header are made at the same font size, so the header matches the body
// on later pages. The paper is A5 with equal margins on all four sides.
PdfJob InvoiceDocument::pdfJob() const
{
    return PdfJob{markup(pdfFontPixels), runningHeaderMarkup(pdfFontPixels), QPageSize(QPageSize::A5),
                  QMarginsF(5, 5, 5, 5)};
}
