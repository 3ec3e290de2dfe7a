// The invoice layouts as rich text: shared blocks (payment QR strip, line table, totals, closing
// texts) and the header arrangement of each layout.
#include "documents/InvoiceDocument.h"

#include "app/Money.h"
#include "documents/DocumentPdf.h"
#include "documents/Formatting.h"
#include "sales/LinePricing.h"

#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPageSize>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QUrl>

#include <cmath>

namespace {

const QUrl qrResource(QStringLiteral("stonewick-invoice:upi-qr"));
const QUrl logoResource(QStringLiteral("stonewick-invoice:logo"));
const QUrl spacerResource(QStringLiteral("stonewick-invoice:spacer"));

// The QR code is drawn from a large bitmap so it stays sharp when printed.
constexpr int qrBitmapSize = 400;

const QStringList sansFamilies{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Gujarati"),
                               QStringLiteral("Noto Sans Devanagari")};
const QString serifFamily = QStringLiteral("'Noto Serif'");
const QString monoFamily = QStringLiteral("'Noto Sans Mono'");

struct Look
{
    QString text;
    QString muted;
    QString accent;
    QString headingBackground;
    QString headingText;
    QString grid;
    QString panel;
    QString panelBorder;
    QString frame;
    double frameWidth = 2;
    bool compactUpi = true;
};

Look lookOf(InvoiceDocument::Layout layout)
{
    switch (layout) {
    case InvoiceDocument::Layout::Classic:
        return Look{QStringLiteral("#000000"), QStringLiteral("#374151"), QStringLiteral("#000000"),
                    QStringLiteral("#e5e7eb"), QStringLiteral("#000000"), QStringLiteral("#000000"),
                    QStringLiteral("#f3f4f6"), QStringLiteral("#9ca3af"), QStringLiteral("#000000"), 2, false};
    case InvoiceDocument::Layout::Professional:
        return Look{QStringLiteral("#111827"), QStringLiteral("#4b5563"), QStringLiteral("#1e40af"),
                    QStringLiteral("#1e40af"), QStringLiteral("#ffffff"), QStringLiteral("#bfdbfe"),
                    QStringLiteral("#eff6ff"), QStringLiteral("#bfdbfe"), QStringLiteral("#1e40af"), 2, true};
    case InvoiceDocument::Layout::Executive:
        break;
    }
    return Look{QStringLiteral("#1e293b"), QStringLiteral("#64748b"), QStringLiteral("#0f172a"),
                QStringLiteral("#f1f5f9"), QStringLiteral("#334155"), QStringLiteral("#e2e8f0"),
                QStringLiteral("#f8fafc"), QStringLiteral("#e2e8f0"), QStringLiteral("#cbd5e1"), 1, true};
}

QString escaped(const QString &text)
{
    QString html = text.trimmed().toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}

// A multi-line text as one line, for the contact line of the professional header.
QString oneLine(const QString &text)
{
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char('\n'))) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.join(QStringLiteral(", "));
}

QString money(double amount)
{
    return Formatting::formatCurrency(amount);
}

QImage scaledLogo(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

class InvoiceHtml
{
public:
    InvoiceHtml(const InvoiceDocument &invoice, double baseFontPixels, bool hasLogo, QSize logoSize)
        : m_invoice(invoice)
        , m_data(invoice.data())
        , m_layout(invoice.layout())
        , m_look(lookOf(m_layout))
        , m_base(baseFontPixels)
        , m_hasLogo(hasLogo)
        , m_logoSize(logoSize)
    {
    }

    QString document() const
    {
        QString html = QStringLiteral("<html><body style=\"font-size:%1px; color:%2;\">").arg(px(15)).arg(m_look.text);
        switch (m_layout) {
        case InvoiceDocument::Layout::Classic:
            html += classic();
            break;
        case InvoiceDocument::Layout::Professional:
            html += professional();
            break;
        case InvoiceDocument::Layout::Executive:
            html += executive();
            break;
        }
        return html + QStringLiteral("</body></html>");
    }

private:
    // Sizes are named at the on-screen body size of 15 px and follow the base size.
    int px(double screenPixels) const { return std::max(1, int(std::lround(screenPixels * m_base / 15.0))); }

    // Fine print stays legible on the two-copies sheet, where the base size is smallest.
    QString size(double screenPixels) const { return QStringLiteral("font-size:%1px;").arg(std::max(6, px(screenPixels))); }

    QString span(const QString &style, const QString &html) const
    {
        return QStringLiteral("<span style=\"%1\">%2</span>").arg(style, html);
    }

    QString muted(const QString &html, double screenPixels = 12) const
    {
        return span(size(screenPixels) + QStringLiteral("color:") + m_look.muted + QLatin1Char(';'), html);
    }

    QString paragraph(const QString &html, const QString &style = {}) const
    {
        return QStringLiteral("<p style=\"margin:0; %1\">%2</p>").arg(style, html);
    }

    // A coloured bar of the given height; a 1 px font keeps the line from growing to text height.
    QString rule(const QString &colour, double screenPixels, double topSpace = 0, double bottomSpace = 0) const
    {
        return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:%4px; "
                              "margin-bottom:%5px;\"><tr><td bgcolor=\"%1\" style=\"font-size:1px;\">"
                              "<img src=\"%2\" width=\"1\" height=\"%3\"></td></tr></table>")
            .arg(colour, spacerResource.toString())
            .arg(std::max(1, int(std::lround(screenPixels * m_base / 15.0))))
            .arg(px(topSpace))
            .arg(px(bottomSpace));
    }

    // Rich text paints a table's background only from its bgcolor attribute, not from CSS.
    static QString background(const QString &colour)
    {
        return colour.isEmpty() ? QString() : QStringLiteral(" bgcolor=\"%1\"").arg(colour);
    }

    QString openTable(const QString &extra = {}, double padding = 0, double topSpace = 0, const QString &colour = {}) const
    {
        return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\"%4 "
                              "style=\"border-collapse:collapse; margin-top:%2px; %3\">")
            .arg(px(padding))
            .arg(px(topSpace))
            .arg(extra, background(colour));
    }

    QString boxedTable(const QString &border, double padding, double topSpace, const QString &extra = {},
                       const QString &colour = {}) const
    {
        return QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"%1\"%5 "
                              "style=\"border-collapse:collapse; border-style:solid; border-color:%2; "
                              "margin-top:%3px; %4\">")
            .arg(px(padding))
            .arg(border)
            .arg(px(topSpace))
            .arg(extra, background(colour));
    }

    QString companyName(const QString &fallback) const
    {
        return m_data.company.name.isEmpty() ? fallback : m_data.company.name;
    }

    QString customerName(const QString &walkIn) const
    {
        if (!m_data.customer || m_data.customer->name.trimmed().isEmpty())
            return walkIn;
        return m_data.customer->name;
    }

    QString customerField(QString DocumentCustomer::*field) const
    {
        return m_data.customer ? ((*m_data.customer).*field).trimmed() : QString();
    }

    QString invoiceTitle(const QString &withoutGst) const
    {
        return m_invoice.appliesGst() ? QStringLiteral("TAX INVOICE") : withoutGst;
    }

    QString saleDate(const QString &pattern) const { return Formatting::formatDate(m_data.sale.saleDate, pattern); }

    QString logo(double screenPixels) const
    {
        const int box = px(screenPixels);
        QSize shown = m_logoSize.scaled(box, box, Qt::KeepAspectRatio);
        if (shown.isEmpty())
            shown = QSize(box, box);
        return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
            .arg(logoResource.toString())
            .arg(shown.width())
            .arg(shown.height());
    }

    QString logoPlaceholder(double screenPixels) const
    {
        const int box = px(screenPixels);
        const int textHeight = px(14);
        const int vertical = std::max(0, (box - textHeight) / 2);
        return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" border=\"1\" style=\"border-collapse:collapse; "
                              "border-style:solid; border-color:#9ca3af;\"><tr><td width=\"%1\" bgcolor=\"#e5e7eb\" "
                              "align=\"center\" style=\"padding-top:%2px; padding-bottom:%2px; %3 color:#6b7280; "
                              "font-weight:bold;\">LOGO</td></tr></table>")
            .arg(box)
            .arg(vertical)
            .arg(size(11));
    }

    // ---- shared blocks -------------------------------------------------------------------------

    QString upiBlock() const
    {
        const QString link = m_invoice.upiLink();
        if (link.isEmpty())
            return {};
        const bool compact = m_look.compactUpi;
        // The code keeps a scannable size on paper, whatever the text size.
        const int qr = int(std::lround((compact ? 44.0 : 50.0) * std::max(1.0, m_base / 15.0)));
        QString html = boxedTable(m_look.panelBorder, compact ? 4 : 6, 6, QString(), m_look.panel);
        html += QStringLiteral("<tr><td>") + openTable() + QStringLiteral("<tr>");
        html += QStringLiteral("<td width=\"%1\" bgcolor=\"#ffffff\" style=\"padding:3px;\"><img src=\"%2\" width=\"%3\" "
                               "height=\"%3\"></td>")
                    .arg(qr + 6)
                    .arg(qrResource.toString())
                    .arg(qr);
        html += QStringLiteral("<td valign=\"middle\" style=\"padding-left:%1px;\">").arg(px(10));
        html += paragraph(QStringLiteral("Scan to Pay (UPI)"), QStringLiteral("font-weight:bold;") + size(compact ? 13 : 14));
        html += paragraph(muted(escaped(m_data.company.upiId), compact ? 12 : 13));
        html += QStringLiteral("</td><td valign=\"middle\" align=\"right\">");
        html += paragraph(muted(QStringLiteral("Amount Due"), 12), QStringLiteral("text-align:right;"));
        html += paragraph(money(m_invoice.amountDue().value_or(0)),
                          QStringLiteral("text-align:right; font-weight:bold; color:%1;").arg(m_look.accent) + size(compact ? 16 : 18));
        html += QStringLiteral("</td></tr></table></td></tr></table>");
        return html;
    }

    QString headingCell(const QString &text, const QString &align, int widthPercent) const
    {
        QString style = QStringLiteral("font-weight:bold; color:%1;").arg(m_look.headingText) + size(13);
        if (m_layout == InvoiceDocument::Layout::Executive)
            style += QStringLiteral("font-variant:small-caps;");
        QString width = widthPercent > 0 ? QStringLiteral(" width=\"%1%\"").arg(widthPercent) : QString();
        return QStringLiteral("<th%1 align=\"%2\" bgcolor=\"%3\" style=\"%4\">%5</th>")
            .arg(width, align, m_look.headingBackground, style, text.toHtmlEscaped());
    }

    QString lineTable() const
    {
        QStringList headings;
        switch (m_layout) {
        case InvoiceDocument::Layout::Classic:
            headings = {QStringLiteral("S.No"), QStringLiteral("Particulars"), QStringLiteral("Qty"),
                        QStringLiteral("Rate"), QStringLiteral("GST%"), QStringLiteral("Amount")};
            break;
        case InvoiceDocument::Layout::Professional:
            headings = {QStringLiteral("Sr."), QStringLiteral("Description"), QStringLiteral("Qty"),
                        QStringLiteral("Rate"), QStringLiteral("GST%"), QStringLiteral("Amount (₹)")};
            break;
        case InvoiceDocument::Layout::Executive:
            headings = {QStringLiteral("#"), QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Rate"),
                        QStringLiteral("GST"), QStringLiteral("Total")};
            break;
        }
        const bool gst = m_invoice.appliesGst();
        QString html = boxedTable(m_look.grid, 4, m_layout == InvoiceDocument::Layout::Professional ? 3 : 8);
        html += QStringLiteral("<thead><tr>");
        html += headingCell(headings.at(0), QStringLiteral("center"), 6);
        html += headingCell(headings.at(1), QStringLiteral("left"), 0);
        html += headingCell(headings.at(2), QStringLiteral("right"), 12);
        html += headingCell(headings.at(3), QStringLiteral("right"), 13);
        if (gst)
            html += headingCell(headings.at(4), QStringLiteral("center"), 7);
        html += headingCell(headings.at(5), QStringLiteral("right"), 15);
        html += QStringLiteral("</tr></thead>");

        const QString gstText = LinePricing::gstCellText(m_data.gstRate);
        for (qsizetype index = 0; index < m_data.lines.size(); ++index) {
            const DocumentLineText text = LinePricing::documentLineText(m_data.lines.at(index), &money);
            QString description = span(QStringLiteral("font-weight:bold;"), text.title.toHtmlEscaped());
            QString details;
            if (!text.cuttingType.isEmpty())
                details += span(QStringLiteral("background-color:#e5e7eb; color:#374151;"),
                                QStringLiteral("&nbsp;") + text.cuttingType.toHtmlEscaped() + QStringLiteral("&nbsp;"))
                    + QLatin1Char(' ');
            QStringList measurements;
            for (const QString &measurement : text.measurements)
                measurements.append(measurement.toHtmlEscaped());
            details += measurements.join(QStringLiteral("<br>"));
            if (!text.wastage.isEmpty())
                details += (measurements.isEmpty() ? QString() : QStringLiteral(" ")) + text.wastage.toHtmlEscaped();
            if (!details.isEmpty())
                description += QStringLiteral("<br>") + muted(details, 12);
            if (!text.charges.isEmpty())
                description += QStringLiteral("<br>") + muted(text.charges.toHtmlEscaped(), 12);

            QString rate = text.rate.toHtmlEscaped();
            if (!text.rateUnit.isEmpty())
                rate += QStringLiteral("<br>") + muted(text.rateUnit.toHtmlEscaped(), 11);

            html += QStringLiteral("<tr>");
            html += QStringLiteral("<td align=\"center\" valign=\"top\">%1</td>").arg(index + 1);
            html += QStringLiteral("<td valign=\"top\">%1</td>").arg(description);
            html += QStringLiteral("<td align=\"right\" valign=\"top\">%1</td>").arg(text.quantity.toHtmlEscaped());
            html += QStringLiteral("<td align=\"right\" valign=\"top\">%1</td>").arg(rate);
            if (gst)
                html += QStringLiteral("<td align=\"center\" valign=\"top\">%1</td>").arg(gstText.toHtmlEscaped());
            html += QStringLiteral("<td align=\"right\" valign=\"top\" style=\"font-weight:bold;\">%1</td>")
                        .arg(text.amount.toHtmlEscaped());
            html += QStringLiteral("</tr>");
        }
        return html + QStringLiteral("</table>");
    }

    QString taxSummary() const
    {
        const Sale &sale = m_data.sale;
        const double taxable = sale.subtotal - sale.discount;
        const double half = sale.tax / 2;
        const QString halfRate = LinePricing::plainNumber(m_data.gstRate / 2) + QLatin1Char('%');
        const QString cell = QStringLiteral("<td align=\"%1\">%2</td>");
        const auto row = [&](const QStringList &cells, bool bold) -> QString {
            QString html = bold ? QStringLiteral("<tr style=\"font-weight:bold;\">") : QStringLiteral("<tr>");
            for (qsizetype i = 0; i < cells.size(); ++i)
                html += cell.arg(i == 0 ? QStringLiteral("left") : QStringLiteral("right"), cells.at(i).toHtmlEscaped());
            return html + QStringLiteral("</tr>");
        };

        QString html = paragraph(QStringLiteral("Tax Summary"),
                                 QStringLiteral("font-weight:bold; text-decoration:underline; margin-bottom:%1px;").arg(px(3))
                                     + size(13));
        html += boxedTable(m_look.grid, 3, 0, size(12));
        html += QStringLiteral("<tr>");
        for (const QString &heading : {QStringLiteral("GST%"), QStringLiteral("Taxable Amt"), QStringLiteral("CGST"),
                                       QStringLiteral("SGST"), QStringLiteral("Total")}) {
            html += QStringLiteral("<th bgcolor=\"%1\" style=\"color:%2;\" align=\"%3\">%4</th>")
                        .arg(m_look.headingBackground, m_look.headingText,
                             heading == QStringLiteral("GST%") ? QStringLiteral("left") : QStringLiteral("right"),
                             heading.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
        html += row({halfRate, money(taxable), money(half), QStringLiteral("-"), money(half)}, false);
        html += row({halfRate, money(taxable), QStringLiteral("-"), money(half), money(half)}, false);
        html += row({QStringLiteral("Total"), money(taxable), money(half), money(half), money(sale.tax)}, true);
        return html + QStringLiteral("</table>");
    }

    QString totalsTable() const
    {
        const Sale &sale = m_data.sale;
        const InvoiceDisplaySettings &display = m_data.display;
        const auto row = [this](const QString &label, double amount) {
            return QStringLiteral("<tr><td style=\"color:%1;\">%2</td><td align=\"right\">%3</td></tr>")
                .arg(m_look.muted, label.toHtmlEscaped(), money(amount));
        };
        QString html = openTable(QString(), 3);
        if (display.showSubtotal)
            html += row(QStringLiteral("Subtotal"), sale.subtotal);
        if (display.showDiscount && Money::isPositive(sale.discount))
            html += row(QStringLiteral("Discount"), sale.discount);
        if (m_invoice.appliesGst())
            html += row(QStringLiteral("GST (") + LinePricing::plainNumber(m_data.gstRate) + QStringLiteral("%)"), sale.tax);

        const bool classic = m_layout == InvoiceDocument::Layout::Classic;
        const QString label = classic ? QStringLiteral("Total")
                                      : QStringLiteral("Grand Total ")
                + span(QStringLiteral("font-weight:normal;") + size(11), QStringLiteral("(₹)"));
        const QString background = m_layout == InvoiceDocument::Layout::Executive ? QStringLiteral("#0f172a")
                                   : classic                                       ? QStringLiteral("#e5e7eb")
                                                                                   : QStringLiteral("#dbeafe");
        const QString colour = m_layout == InvoiceDocument::Layout::Executive ? QStringLiteral("#ffffff") : m_look.accent;
        html += QStringLiteral("<tr style=\"font-weight:bold; %1 color:%2;\"><td bgcolor=\"%3\" style=\"padding:%4px;\">%5</td>"
                               "<td bgcolor=\"%3\" align=\"right\" style=\"padding:%4px;\">%6</td></tr>")
                    .arg(size(17), colour, background)
                    .arg(px(6))
                    .arg(label, money(sale.total));
        return html + QStringLiteral("</table>");
    }

    QString totalsBlock() const
    {
        QString html = openTable(QString(), 0, 8) + QStringLiteral("<tr>");
        if (m_invoice.appliesGst()) {
            html += QStringLiteral("<td width=\"55%\" valign=\"top\">") + taxSummary() + QStringLiteral("</td>");
            html += QStringLiteral("<td width=\"5%\"></td><td width=\"40%\" valign=\"top\">") + totalsTable()
                + QStringLiteral("</td>");
        } else {
            html += QStringLiteral("<td width=\"50%\"></td><td width=\"50%\" valign=\"top\">") + totalsTable()
                + QStringLiteral("</td>");
        }
        return html + QStringLiteral("</tr></table>");
    }

    QString shadedBox(const QString &html, double topSpace = 8) const
    {
        return boxedTable(m_look.panelBorder, 5, topSpace) + QStringLiteral("<tr><td bgcolor=\"%1\">").arg(m_look.panel)
            + html + QStringLiteral("</td></tr></table>");
    }

    QString closingBlock() const
    {
        const Sale &sale = m_data.sale;
        QString html = shadedBox(span(QStringLiteral("font-weight:bold;"), QStringLiteral("Amount chargeable (in words):"))
                                 + QLatin1Char(' ')
                                 + span(QStringLiteral("font-style:italic;"),
                                        Formatting::amountInWords(sale.total).toHtmlEscaped()));

        if (m_layout == InvoiceDocument::Layout::Professional) {
            html += openTable(QString(), 0, 6) + QStringLiteral("<tr><td width=\"3\" bgcolor=\"%1\" style=\"font-size:1px;\">"
                                                                "<img src=\"%2\" width=\"3\" height=\"1\"></td>")
                                                     .arg(m_look.accent, spacerResource.toString());
            html += QStringLiteral("<td style=\"padding-left:%1px; font-style:italic; color:%2; %3\">")
                        .arg(px(8))
                        .arg(m_look.muted, size(12));
            html += QStringLiteral("Declaration: We declare that this invoice shows the actual price of the goods/services "
                                   "described and that all particulars are true and correct.");
            html += QStringLiteral("</td></tr></table>");
        }

        if (!sale.notes.trimmed().isEmpty()) {
            html += shadedBox(span(QStringLiteral("font-weight:bold;"), QStringLiteral("Remarks / Notes:"))
                                  + QLatin1Char(' ') + escaped(sale.notes),
                              6);
        }

        if (m_data.display.showInvoiceTerms) {
            const QStringList lines = m_invoice.termsLines();
            html += paragraph(QStringLiteral("Terms &amp; Conditions:"),
                              QStringLiteral("font-weight:bold; margin-top:%1px;").arg(px(8)) + size(13));
            for (const QString &line : lines)
                html += paragraph(line.toHtmlEscaped(), size(12) + QStringLiteral("color:") + m_look.muted + QLatin1Char(';'));
        }

        html += signatures();

        if (m_layout == InvoiceDocument::Layout::Executive) {
            html += openTable(QString(), 6, 10) + QStringLiteral("<tr><td bgcolor=\"#0f172a\" align=\"center\" "
                                                                 "style=\"color:#ffffff; font-weight:bold; %1\">"
                                                                 "Thank you for your valued business</td></tr></table>")
                                                      .arg(size(14));
            html += paragraph(QStringLiteral("Computer generated document — valid without signature unless required."),
                              QStringLiteral("text-align:center; color:#94a3b8; margin-top:%1px;").arg(px(4)) + size(10));
        } else {
            html += boxedTable(QStringLiteral("#6b7280"), 5, 10)
                + QStringLiteral("<tr><td bgcolor=\"#e5e7eb\" align=\"center\" style=\"color:#000000; font-weight:bold; "
                                 "%1\">Thank you for your business!</td></tr></table>")
                      .arg(size(14));
        }
        return html;
    }

    QString signatures() const
    {
        const InvoiceDisplaySettings &display = m_data.display;
        if (!display.showReceiverSignature && !display.showAuthorizedSignature)
            return {};
        QStringList captions;
        if (display.showReceiverSignature)
            captions.append(QStringLiteral("Customer's Signature"));
        if (display.showAuthorizedSignature)
            captions.append(QStringLiteral("For ") + companyName(QStringLiteral("Business"))
                            + QStringLiteral(" — Authorised Signatory"));

        QString html = openTable(QString(), 0, 22) + QStringLiteral("<tr><td></td>");
        for (const QString &caption : captions) {
            html += QStringLiteral("<td width=\"%1%\" valign=\"bottom\" align=\"center\">").arg(captions.size() == 1 ? 50 : 46);
            html += rule(m_look.text, 1);
            html += paragraph(caption.toHtmlEscaped(), QStringLiteral("text-align:center; margin-top:%1px; color:%2;")
                                                            .arg(px(3))
                                                            .arg(m_look.muted)
                                                            + size(12));
            html += QStringLiteral("</td><td width=\"2%\"></td>");
        }
        return html + QStringLiteral("</tr></table>");
    }

    // ---- layouts -------------------------------------------------------------------------------

    QString classic() const
    {
        const DocumentCompany &company = m_data.company;
        const Sale &sale = m_data.sale;
        QString html = openTable() + QStringLiteral("<tr>");
        html += QStringLiteral("<td width=\"%1\" valign=\"middle\">%2</td>")
                    .arg(px(64))
                    .arg(m_hasLogo ? logo(60) : logoPlaceholder(60));
        html += QStringLiteral("<td align=\"center\" valign=\"middle\">");
        html += paragraph(escaped(companyName(QStringLiteral("My Business"))),
                          QStringLiteral("text-align:center; font-weight:bold;") + size(28));
        if (!company.address.isEmpty())
            html += paragraph(escaped(company.address), QStringLiteral("text-align:center;") + size(13));
        if (!company.phone.isEmpty())
            html += paragraph(QStringLiteral("Phone: ") + escaped(company.phone), QStringLiteral("text-align:center;") + size(13));
        if (!company.email.isEmpty())
            html += paragraph(QStringLiteral("Email: ") + escaped(company.email), QStringLiteral("text-align:center;") + size(13));
        if (!company.gstin.isEmpty())
            html += paragraph(QStringLiteral("GSTIN: ") + span(QStringLiteral("font-family:%1;").arg(monoFamily), escaped(company.gstin)),
                              QStringLiteral("text-align:center;") + size(13));
        html += QStringLiteral("</td><td width=\"%1\" align=\"right\" valign=\"middle\">").arg(px(120));
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" style=\"border-collapse:collapse; "
                               "border-style:solid; border-color:#000000;\"><tr><td align=\"center\" style=\"font-weight:bold; "
                               "%2\">%3</td></tr></table>")
                    .arg(px(6))
                    .arg(size(14), invoiceTitle(QStringLiteral("INVOICE")));
        html += QStringLiteral("</td></tr></table>");
        html += rule(QStringLiteral("#000000"), 3, 5, 5);

        html += openTable() + QStringLiteral("<tr><td valign=\"top\">");
        html += paragraph(span(QStringLiteral("font-weight:bold;"), QStringLiteral("Invoice No:")) + QLatin1Char(' ')
                          + escaped(sale.invoiceNumber));
        if (!sale.reference.trimmed().isEmpty())
            html += paragraph(span(QStringLiteral("font-weight:bold;"), QStringLiteral("Ref:")) + QLatin1Char(' ')
                              + escaped(sale.reference));
        html += QStringLiteral("</td><td valign=\"top\" align=\"right\">");
        html += paragraph(span(QStringLiteral("font-weight:bold;"), QStringLiteral("Invoice Date:")) + QLatin1Char(' ')
                              + saleDate(QStringLiteral("dd/MM/yyyy")),
                          QStringLiteral("text-align:right;"));
        html += QStringLiteral("</td></tr></table>");

        html += upiBlock();

        html += QStringLiteral("<div style=\"margin-top:%1px;\">").arg(px(8));
        html += paragraph(escaped(customerName(QStringLiteral("Walk-in Customer"))), QStringLiteral("font-weight:bold;"));
        const QString phone = customerField(&DocumentCustomer::phone);
        const QString address = customerField(&DocumentCustomer::address);
        const QString gstin = customerField(&DocumentCustomer::gstin);
        if (!phone.isEmpty())
            html += paragraph(QStringLiteral("Mobile: ") + escaped(phone));
        if (!address.isEmpty())
            html += paragraph(escaped(address));
        if (!gstin.isEmpty())
            html += paragraph(span(QStringLiteral("font-weight:bold;"), QStringLiteral("Customer GSTIN:")) + QLatin1Char(' ')
                              + span(QStringLiteral("font-family:%1;").arg(monoFamily), escaped(gstin)));
        html += QStringLiteral("</div>");

        html += lineTable();
        html += totalsBlock();
        html += closingBlock();
        return html;
    }

    QString professional() const
    {
        const DocumentCompany &company = m_data.company;
        const Sale &sale = m_data.sale;
        const QString white = QStringLiteral("#ffffff");

        QString html = openTable(QString(), 8, 0, m_look.accent) + QStringLiteral("<tr>");
        if (m_hasLogo)
            html += QStringLiteral("<td width=\"%1\" valign=\"middle\" bgcolor=\"%3\"><table cellspacing=\"0\" "
                                   "cellpadding=\"2\"><tr><td bgcolor=\"#ffffff\">%2</td></tr></table></td>")
                        .arg(px(56))
                        .arg(logo(48), m_look.accent);
        html += QStringLiteral("<td valign=\"middle\" bgcolor=\"%2\" style=\"color:%1;\">").arg(white, m_look.accent);
        html += paragraph(escaped(companyName(QStringLiteral("Business Name"))), QStringLiteral("font-weight:bold;") + size(20));
        QStringList contact;
        if (!company.address.isEmpty())
            contact.append(oneLine(company.address).toHtmlEscaped());
        if (!company.phone.isEmpty())
            contact.append(QStringLiteral("Ph: ") + escaped(company.phone));
        if (!company.email.isEmpty())
            contact.append(escaped(company.email));
        if (!contact.isEmpty())
            html += paragraph(contact.join(QStringLiteral(" · ")), size(12) + QStringLiteral("color:#dbeafe;"));
        html += QStringLiteral("</td><td width=\"%1\" align=\"right\" valign=\"middle\" bgcolor=\"%2\">")
                    .arg(px(150))
                    .arg(m_look.accent);
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\" style=\"border-collapse:collapse; "
                               "border-style:solid; border-color:#ffffff;\"><tr><td align=\"center\" style=\"color:#ffffff;\">")
                    .arg(px(6));
        html += paragraph(invoiceTitle(QStringLiteral("BILL OF SUPPLY")),
                          QStringLiteral("text-align:center; font-weight:bold;") + size(14));
        html += paragraph(QStringLiteral("ORIGINAL FOR RECIPIENT"), QStringLiteral("text-align:center; color:#dbeafe;") + size(9));
        html += QStringLiteral("</td></tr></table></td></tr></table>");

        // Seller and invoice boxes share one bordered row so they stand at the same height.
        const QString label = QStringLiteral("color:%1;").arg(m_look.muted) + size(12);
        html += boxedTable(m_look.panelBorder, 5, 6) + QStringLiteral("<tr>");
        html += QStringLiteral("<td width=\"38%\" valign=\"top\" bgcolor=\"%1\">").arg(m_look.panel);
        html += paragraph(QStringLiteral("Seller GSTIN"), label);
        html += paragraph(company.gstin.isEmpty() ? QStringLiteral("—") : escaped(company.gstin),
                          QStringLiteral("font-family:%1; font-weight:bold;").arg(monoFamily) + size(14));
        html += QStringLiteral("</td><td width=\"62%\" valign=\"top\" bgcolor=\"%1\">").arg(m_look.panel);
        html += openTable(size(13), 1);
        const auto infoRow = [&](const QString &name, const QString &value) {
            return QStringLiteral("<tr><td width=\"40%\" style=\"%1\">%2</td><td style=\"font-weight:bold;\">%3</td></tr>")
                .arg(label, name.toHtmlEscaped(), value);
        };
        html += infoRow(QStringLiteral("Invoice No."), escaped(sale.invoiceNumber));
        html += infoRow(QStringLiteral("Invoice Date"), saleDate(QStringLiteral("dd/MM/yyyy")));
        if (!sale.reference.trimmed().isEmpty())
            html += infoRow(QStringLiteral("Reference / PO"), escaped(sale.reference));
        html += QStringLiteral("<tr><td colspan=\"2\" style=\"%1\">Place of supply — (as per shop / billing address)</td></tr>")
                    .arg(label);
        html += QStringLiteral("</table></td></tr></table>");

        html += boxedTable(m_look.panelBorder, 4, 6);
        html += QStringLiteral("<tr><td bgcolor=\"%1\" style=\"color:%2; font-weight:bold; %3\">DETAILS OF RECEIVER (BILL TO)</td></tr>")
                    .arg(m_look.panel, m_look.accent, size(12));
        html += QStringLiteral("<tr><td>");
        html += paragraph(escaped(customerName(QStringLiteral("Walk-in / Unregistered"))), QStringLiteral("font-weight:bold;"));
        const QString address = customerField(&DocumentCustomer::address);
        if (!address.isEmpty())
            html += paragraph(escaped(address), size(13));
        QStringList contactLine;
        const QString phone = customerField(&DocumentCustomer::phone);
        const QString gstin = customerField(&DocumentCustomer::gstin);
        if (!phone.isEmpty())
            contactLine.append(QStringLiteral("Mobile: ") + escaped(phone));
        if (!gstin.isEmpty())
            contactLine.append(QStringLiteral("· GSTIN: ")
                               + span(QStringLiteral("font-family:%1;").arg(monoFamily), escaped(gstin)));
        if (!contactLine.isEmpty())
            html += paragraph(contactLine.join(QLatin1Char(' ')), size(13));
        html += QStringLiteral("</td></tr></table>");

        html += upiBlock();

        html += paragraph(QStringLiteral("DESCRIPTION OF GOODS / SERVICES"),
                          QStringLiteral("font-weight:bold; color:%1; margin-top:%2px;").arg(m_look.accent).arg(px(8))
                              + size(12));
        html += lineTable();
        html += totalsBlock();

        QString taxNote;
        if (!company.gstin.isEmpty())
            taxNote = QStringLiteral("Tax is charged under GST. Seller GSTIN: ") + escaped(company.gstin) + QStringLiteral(". ");
        html += paragraph(taxNote + QStringLiteral("E. &amp; O.E."),
                          QStringLiteral("color:#6b7280; margin-top:%1px;").arg(px(4)) + size(11));
        html += closingBlock();
        return html;
    }

    QString paymentState() const
    {
        const QString &status = m_data.sale.paymentStatus;
        if (status == PaymentStatus::paid)
            return QStringLiteral("Fully paid");
        if (status == PaymentStatus::partial)
            return QStringLiteral("Partially paid");
        return QStringLiteral("Payment pending");
    }

    QString executive() const
    {
        const DocumentCompany &company = m_data.company;
        const Sale &sale = m_data.sale;

        // A stepped band stands in for a gradient, which rich text cannot paint.
        static const QStringList stripe{QStringLiteral("#0f172a"), QStringLiteral("#162032"), QStringLiteral("#1e293b"),
                                        QStringLiteral("#263244"), QStringLiteral("#2e3b4e"), QStringLiteral("#364458"),
                                        QStringLiteral("#3e4d62"), QStringLiteral("#46566c"), QStringLiteral("#4e5f76"),
                                        QStringLiteral("#566880"), QStringLiteral("#5e718a"), QStringLiteral("#64748b")};
        QString html = openTable() + QStringLiteral("<tr>");
        for (const QString &colour : stripe)
            html += QStringLiteral("<td bgcolor=\"%1\" style=\"font-size:1px;\"><img src=\"%2\" width=\"1\" height=\"%3\"></td>")
                        .arg(colour, spacerResource.toString())
                        .arg(std::max(2, int(std::lround(5 * m_base / 15.0))));
        html += QStringLiteral("</tr></table>");

        html += openTable(QString(), 0, 12) + QStringLiteral("<tr>");
        html += QStringLiteral("<td width=\"%1\" valign=\"top\">%2</td>")
                    .arg(px(74))
                    .arg(m_hasLogo ? logo(64) : logoPlaceholder(64));
        html += QStringLiteral("<td valign=\"top\">");
        html += paragraph(escaped(companyName(QStringLiteral("Company Name"))),
                          QStringLiteral("font-family:%1; font-weight:bold; color:#0f172a;").arg(serifFamily) + size(24));
        if (!company.address.isEmpty())
            html += paragraph(escaped(company.address), QStringLiteral("color:%1;").arg(m_look.muted) + size(13));
        QStringList contact;
        if (!company.phone.isEmpty())
            contact.append(QStringLiteral("Tel: ") + escaped(company.phone));
        if (!company.email.isEmpty())
            contact.append(escaped(company.email));
        if (!company.gstin.isEmpty())
            contact.append(QStringLiteral("GSTIN ")
                           + span(QStringLiteral("font-weight:600; color:#0f172a;"), escaped(company.gstin)));
        if (!contact.isEmpty())
            html += paragraph(contact.join(QStringLiteral(" &nbsp;·&nbsp; ")),
                              QStringLiteral("color:%1;").arg(m_look.muted) + size(12));
        html += QStringLiteral("</td><td valign=\"top\" align=\"right\" width=\"%1\">").arg(px(210));
        html += paragraph(invoiceTitle(QStringLiteral("TAXABLE INVOICE")),
                          QStringLiteral("text-align:right; letter-spacing:1px; font-weight:bold; color:%1;").arg(m_look.muted)
                              + size(11));
        html += paragraph(QStringLiteral("#") + escaped(sale.invoiceNumber),
                          QStringLiteral("text-align:right; font-weight:bold; color:#0f172a; white-space:nowrap;") + size(22));
        html += paragraph(saleDate(QStringLiteral("dd MMMM yyyy")), QStringLiteral("text-align:right;") + size(13));
        if (!sale.reference.trimmed().isEmpty())
            html += paragraph(QStringLiteral("Reference: ") + escaped(sale.reference),
                              QStringLiteral("text-align:right; color:%1;").arg(m_look.muted) + size(12));
        html += QStringLiteral("</td></tr></table>");
        html += rule(QStringLiteral("#0f172a"), 2, 8, 2);

        const QString caption = QStringLiteral("font-weight:bold; letter-spacing:1px; color:%1; margin-bottom:%2px;")
                                     .arg(m_look.muted)
                                     .arg(px(3))
            + size(11);
        html += boxedTable(m_look.panelBorder, 8, 10) + QStringLiteral("<tr>");
        html += QStringLiteral("<td width=\"55%\" valign=\"top\" bgcolor=\"%1\">").arg(m_look.panel);
        html += paragraph(QStringLiteral("BILL TO"), caption);
        html += paragraph(escaped(customerName(QStringLiteral("Walk-in Customer"))), QStringLiteral("font-weight:bold;"));
        const QString address = customerField(&DocumentCustomer::address);
        const QString phone = customerField(&DocumentCustomer::phone);
        const QString gstin = customerField(&DocumentCustomer::gstin);
        if (!address.isEmpty())
            html += paragraph(escaped(address), size(13));
        if (!phone.isEmpty())
            html += paragraph(QStringLiteral("Phone ") + escaped(phone), size(13));
        if (!gstin.isEmpty())
            html += paragraph(span(QStringLiteral("font-weight:600;"), QStringLiteral("GSTIN")) + QLatin1Char(' ')
                                  + span(QStringLiteral("font-family:%1;").arg(monoFamily), escaped(gstin)),
                              size(13));
        html += QStringLiteral("</td><td width=\"45%\" valign=\"top\" bgcolor=\"%1\">").arg(m_look.panel);
        html += paragraph(QStringLiteral("PAYMENT"), caption);
        html += openTable(size(13), 1);
        const auto paymentRow = [this](const QString &name, const QString &value) {
            return QStringLiteral("<tr><td style=\"color:%1;\">%2</td><td align=\"right\" style=\"font-weight:bold;\">%3</td></tr>")
                .arg(m_look.muted, name.toHtmlEscaped(), value.toHtmlEscaped());
        };
        html += paymentRow(QStringLiteral("Status"), paymentState());
        html += paymentRow(QStringLiteral("Paid"), money(sale.paid));
        html += paymentRow(QStringLiteral("Balance"), money(sale.balance));
        html += QStringLiteral("</table></td></tr></table>");

        html += upiBlock();
        html += lineTable();
        html += totalsBlock();
        html += closingBlock();
        return html;
    }

    const InvoiceDocument &m_invoice;
    const InvoiceData &m_data;
    InvoiceDocument::Layout m_layout;
    Look m_look;
    double m_base;
    bool m_hasLogo;
    QSize m_logoSize;
};

} // namespace

InvoiceDocument::InvoiceDocument(InvoiceData data)
    : m_data(std::move(data))
{
}

InvoiceDocument::Layout InvoiceDocument::layout() const
{
    const QString &name = m_data.display.invoiceTemplate;
    if (name.isEmpty() || name == QStringLiteral("classic"))
        return Layout::Classic;
    if (name == QStringLiteral("professional"))
        return Layout::Professional;
    return Layout::Executive;
}

std::optional<double> InvoiceDocument::amountDue() const
{
    const Sale &sale = m_data.sale;
    // A settled or overpaid bill asks for nothing; printing its total as due would invite paying twice.
    if (sale.paymentStatus == PaymentStatus::paid || !Money::isPositive(sale.balance))
        return std::nullopt;
    return sale.balance;
}

QString InvoiceDocument::upiLink() const
{
    const QString upiId = m_data.company.upiId.trimmed();
    const std::optional<double> due = amountDue();
    if (upiId.isEmpty() || !due)
        return {};
    const QString payee = m_data.company.name.isEmpty() ? QStringLiteral("Payment") : m_data.company.name;
    return Formatting::buildUpiLink(upiId, *due, payee);
}

QStringList InvoiceDocument::termsLines(const std::optional<QString> &terms)
{
    if (!terms) {
        return {QStringLiteral("1. Warranty is as per the manufacturer's policy only."),
                QStringLiteral("2. Products once sold cannot be returned or exchanged unless defective."),
                QStringLiteral("3. Payment due within 15 days from invoice date")};
    }
    QStringList lines;
    QString text = *terms;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

QString InvoiceDocument::html(double baseFontPixels) const
{
    const QImage logo = scaledLogo(m_data.company.logoPath);
    return InvoiceHtml(*this, baseFontPixels, !logo.isNull(), logo.size()).document();
}

std::unique_ptr<QTextDocument> InvoiceDocument::build(double baseFontPixels) const
{
    return markup(baseFontPixels).build();
}

DocumentMarkup InvoiceDocument::markup(double baseFontPixels) const
{
    DocumentMarkup markup;
    markup.fontFamilies = sansFamilies;
    markup.fontPixels = std::max(1, int(std::lround(baseFontPixels)));
    markup.title = QStringLiteral("Invoice - ") + m_data.sale.invoiceNumber;

    const QImage logo = scaledLogo(m_data.company.logoPath);
    if (!logo.isNull())
        markup.images.append({logoResource, logo});
    const QString link = upiLink();
    if (!link.isEmpty())
        markup.images.append({qrResource, Formatting::qrCode(link, qrBitmapSize)});
    QImage spacer(1, 1, QImage::Format_ARGB32);
    spacer.fill(Qt::transparent);
    markup.images.append({spacerResource, spacer});

    markup.html = InvoiceHtml(*this, baseFontPixels, !logo.isNull(), logo.size()).document();

    const Look look = lookOf(layout());
    markup.rootFrame.margin = 0;
    markup.rootFrame.border = look.frameWidth;
    markup.rootFrame.borderColour = QColor(look.frame);
    markup.rootFrame.padding = std::max(4.0, std::round(14 * baseFontPixels / screenFontPixels));
    markup.rootFrame.background = Qt::white;
    return markup;
}

void InvoiceDocument::applyPrintFrame(QTextDocument &document)
{
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setBorder(2);
    root.setBorderBrush(Qt::black);
    root.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    root.setPadding(10);
    root.setBackground(Qt::white);
    document.rootFrame()->setFrameFormat(root);
}

QString InvoiceDocument::plainText() const
{
    return build()->toPlainText();
}

QByteArray InvoiceDocument::pdf() const
{
    return DocumentPdf::write(pdfJob());
}

PdfJob InvoiceDocument::pdfJob() const
{
    return PdfJob{markup(10), QPageSize(QPageSize::A5), QMarginsF(5, 5, 5, 5)};
}
