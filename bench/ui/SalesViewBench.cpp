// Timings of the sales screens: the new sale and the line entry dialog it opens.
#include "ViewBench.h"

#include "app/ui/SearchableSelect.h"
#include "catalogue/ProductStore.h"
#include "data/Database.h"
#include "sales/CuttingTypeStore.h"
#include "sales/SalesStore.h"
#include "documents/InvoiceDocument.h"
#include "documents/StoredInvoice.h"
#include "documents/ui/InvoicePreview.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/InvoicesView.h"
#include "sales/ui/NewSaleView.h"
#include "sales/ui/PaymentReminderPanel.h"
#include "app/ui/LabelledInput.h"
#include "app/ChangeHub.h"
#include "sales/ui/InvoiceEditorDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

// The active product with the most godown rows holding stock: the slowest one to choose.
qint64 productWithMostGodowns()
{
    const DatabaseRows rows = executeQuery(QStringLiteral(
        "SELECT s.product_id AS product FROM stock s JOIN products p ON p.id = s.product_id "
        "WHERE s.quantity > 0 AND p.active = 1 AND (p.category_id IS NULL OR p.category_id NOT IN (2, 3)) "
        "GROUP BY s.product_id ORDER BY COUNT(*) DESC, s.product_id LIMIT 1"));
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("product")).toLongLong();
}

// ---- The line entry dialog ----
void measureLineEntryDialog()
{
    ProductStore products(ViewBench::context().notifier);
    products.loadProducts();
    CuttingTypeStore cuttingTypes(ViewBench::context().notifier);
    cuttingTypes.loadCuttingTypes();
    const qint64 chosen = productWithMostGodowns();
    std::fprintf(stderr, "line dialog: %lld products, product %lld\n", qlonglong(products.products().size()), chosen);

    QWidget window;
    window.resize(1400, 900);
    ViewBench::showAndPaint(&window);
    LineEntryDialog dialog(LineEntryDialog::Variant::Sale, cuttingTypes, &window);
    dialog.setProducts(products.products());
    dialog.openDialog();
    ViewBench::settle(&window);

    // One keystroke at a time in the open selector: "1", "12", "123", back to "12", ...
    SearchableSelect *select = dialog.productSelect();
    select->showPopup();
    ViewBench::settle(&window);
    QLineEdit *search = select->searchField();
    int keystroke = 0;
    ViewBench::measure(QStringLiteral("view:/sales:line-dialog-search"), [&] {
        if (keystroke++ % 4 == 3)
            QTest::keyClick(search, Qt::Key_Backspace);
        else
            QTest::keyClicks(search, QString::number(1 + keystroke % 9));
        ViewBench::settle(&window);
    });
    select->hidePopup();
    dialog.closeDialog();

    // Opening, pasting the product's design number into the selector's search and taking it with
    // Enter: the product with the most godowns, whose rows cost the most.
    const DatabaseRows design =
        executeQuery(QStringLiteral("SELECT design_no AS design FROM products WHERE id = ?"), {chosen});
    const QString designNo = design.isEmpty() ? QString() : design.first().value(QStringLiteral("design")).toString();
    ViewBench::measure(QStringLiteral("view:/sales:line-dialog-choose"), [&] {
        dialog.openDialog();
        ViewBench::settle(&window);
        select->showPopup();
        search->setText(designNo);
        QTest::keyClick(search, Qt::Key_Return);
        ViewBench::settle(&window);
        if (dialog.chosenProductId() == 0)
            std::fprintf(stderr, "line dialog: no product was chosen\n");
        dialog.closeDialog();
    });
    std::fprintf(stderr, "line dialog: %lld godown rows\n", qlonglong(dialog.godownFields().size()));
}

// ---- The invoices register ----
void measureInvoicesView()
{
    ViewBench::measure(QStringLiteral("view:/invoices:open"), [] {
        InvoicesView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
    });

    InvoicesView view(ViewBench::context());
    ViewBench::showAndPaint(&view);
    // The most frequent customer name's first letters, typed one keystroke at a time and taken back:
    // "s", "sh", "sha", "shah", "sha", ...
    const DatabaseRows names = executeQuery(QStringLiteral(
        "SELECT c.name AS name FROM customers c JOIN sales s ON s.customer_id = c.id GROUP BY c.id "
        "ORDER BY COUNT(*) DESC LIMIT 1"));
    const QString name = names.isEmpty() ? QStringLiteral("shah") : names.first().value(QStringLiteral("name")).toString();
    const QString word = name.section(QLatin1Char(' '), 0, 0).left(6);
    QLineEdit *search = view.searchInput()->lineEdit();
    search->setFocus();
    int keystroke = 0;
    ViewBench::measure(QStringLiteral("view:/invoices:search"), [&] {
        const int step = keystroke++ % (2 * word.size());
        if (step < word.size())
            QTest::keyClicks(search, word.mid(step, 1));
        else
            QTest::keyClick(search, Qt::Key_Backspace);
        ViewBench::settle(&view);
    });
    std::fprintf(stderr, "invoices: searched \"%s\", %d of %d listed\n", qPrintable(word),
                 view.invoiceRegister().matchCount(), view.invoiceRegister().allCount());
    search->clear();
    ViewBench::settle(&view);

    // A day chosen in the date filter, then the next day, and so on: one busy day's invoices each.
    const DatabaseRows days = executeQuery(QStringLiteral("SELECT substr(MAX(sale_date), 1, 10) AS day FROM sales"));
    QDate day = days.isEmpty() ? QDate(2026, 1, 1)
                               : QDate::fromString(days.first().value(QStringLiteral("day")).toString(), Qt::ISODate);
    ViewBench::measure(QStringLiteral("view:/invoices:filter-date"), [&] {
        view.setDateFilter(day);
        day = day.addDays(-1);
        ViewBench::settle(&view);
    });
    view.setDateFilter({});
    ViewBench::settle(&view);

    // Sorting is a click on the heading: each click turns the order, ascending then descending.
    const auto sortBy = [&view](const QString &figure, int column) {
        ViewBench::measure(figure, [&] {
            view.sortByColumn(column);
            ViewBench::settle(&view);
        });
    };
    sortBy(QStringLiteral("view:/invoices:sort-total"), InvoicesView::Total);
    sortBy(QStringLiteral("view:/invoices:sort-number"), InvoicesView::InvoiceNo);
    sortBy(QStringLiteral("view:/invoices:sort-customer"), InvoicesView::CustomerName);
    sortBy(QStringLiteral("view:/invoices:sort-status"), InvoicesView::Status);

    // "Edit Invoice" on the first row: the editor's lists (products, customers, rates) are read on
    // the first edit after a change, then the invoice itself.
    ViewBench::measure(QStringLiteral("view:/invoices:edit-open"), [&] {
        view.editRow(0);
        ViewBench::settle(&view);
        view.editor()->hide();
    });
    // The same after any change of the shop's data: the list is read again, and the editor's lists
    // with the first edit.
    ViewBench::measure(QStringLiteral("view:/invoices:edit-after-change"), [&] {
        ChangeHub::instance().record(DataKind::Sales);
        ViewBench::settle(&view);
        view.editRow(0);
        ViewBench::settle(&view);
        view.editor()->hide();
    });

    // A search while sorted by total, the order that reads the most for a rare match.
    view.sortByColumn(InvoicesView::Total);
    keystroke = 0;
    ViewBench::measure(QStringLiteral("view:/invoices:search-sorted-total"), [&] {
        const int step = keystroke++ % (2 * word.size());
        if (step < word.size())
            QTest::keyClicks(search, word.mid(step, 1));
        else
            QTest::keyClick(search, Qt::Key_Backspace);
        ViewBench::settle(&view);
    });
}

} // namespace

void measureSalesViews(const QString &only)
{
    const auto wanted = [&only](const QString &route) { return only.isEmpty() || route == only; };

    // ---- The line entry dialog (its own block: the new-sale view's figures go in theirs) ----
    if (wanted(QStringLiteral("/sales")) || wanted(QStringLiteral("line-dialog")))
        measureLineEntryDialog();

    if (wanted(QStringLiteral("/invoices")))
        measureInvoicesView();

    // ---- The panel of invoices to collect, read again after every change to invoices or payments ----
    if (wanted(QStringLiteral("payment-reminders"))) {
        QWidget window;
        window.resize(1400, 900);
        PaymentReminderPanel panel(ViewBench::context().notifier, &window);
        ViewBench::showAndPaint(&window);
        ViewBench::measure(QStringLiteral("panel:payment-reminders:reload"), [&panel] {
            panel.reload();
            QApplication::processEvents();
        });
        std::fprintf(stderr, "payment reminders: %lld due\n", qlonglong(panel.shown().size()));
        SalesStore sales(ViewBench::context().notifier);
        ViewBench::measure(QStringLiteral("store:sales:due-reminders"), [&sales] { sales.getDueReminders(); });
    }

    // ---- The A5 PDF of a stored bill of ten lines, as saved and shared ----
    if (wanted(QStringLiteral("invoice-pdf"))) {
        const DatabaseRows sales = executeQuery(QStringLiteral(
            "SELECT sale_id FROM sale_items GROUP BY sale_id HAVING COUNT(*) = 10 ORDER BY sale_id DESC LIMIT 1"));
        SalesStore store(ViewBench::context().notifier);
        const QVariantMap company{{QStringLiteral("name"), QStringLiteral("Shree Marble & Tiles")},
                                  {QStringLiteral("gstin"), QStringLiteral("24AAACS1234K1ZN")},
                                  {QStringLiteral("upi_id"), QStringLiteral("shreemarble@okaxis")},
                                  {QStringLiteral("bank_name"), QStringLiteral("State Bank of India")},
                                  {QStringLiteral("bank_ifsc"), QStringLiteral("SBIN0001234")}};
        const std::optional<InvoiceData> data =
            sales.isEmpty() ? std::nullopt
                            : StoredInvoice::load(store, sales.first().value(QStringLiteral("sale_id")).toLongLong(),
                                                  company, InvoiceDisplaySettings{});
        if (data) {
            for (const char *layout : {"classic", "professional", "executive"}) {
                InvoiceData bill = *data;
                bill.display.invoiceTemplate = QString::fromLatin1(layout);
                // Nothing paid yet, so the bill carries its payment code.
                bill.sale.paid = 0;
                bill.sale.balance = bill.sale.total;
                bill.sale.paymentStatus = PaymentStatus::pending;
                const InvoiceDocument document(bill);
                qsizetype bytes = 0;
                ViewBench::measure(QStringLiteral("document:invoice-pdf:10-lines:%1").arg(QLatin1String(layout)),
                                   [&] { bytes = document.pdf().size(); });
                std::fprintf(stderr, "%s: %lld bytes\n", layout, qlonglong(bytes));
            }
        }
    }

    // ---- The new-sale screen ----
    if (wanted(QStringLiteral("/sales"))) {
        ViewBench::measure(QStringLiteral("view:/sales:open"), [] {
            NewSaleView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });

        // "Complete Sale" to the invoice on screen: a walk-in sale of two boxes of the product with
        // the most stock; the PDF is saved a second later, off the measured time.
        const DatabaseRows stocked = executeQuery(QStringLiteral(
            "SELECT s.product_id, s.godown_id, g.name AS godown, s.quantity FROM stock s JOIN godowns g ON g.id = s.godown_id "
            "JOIN products p ON p.id = s.product_id WHERE p.active = 1 AND p.category_id = 1 "
            "ORDER BY s.quantity DESC LIMIT 1"));
        if (!stocked.isEmpty()) {
            const DatabaseRow &row = stocked.first();
            NewSaleView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
            ViewBench::measure(QStringLiteral("view:/sales:complete"), [&] {
                SaleLine line;
                line.productId = row.value(QStringLiteral("product_id")).toLongLong();
                line.productName = QStringLiteral("Bench line");
                line.categoryId = 1;
                line.quantity = 2;
                line.unitPrice = 500;
                line.total = 1000;
                line.godownAllocations = {{row.value(QStringLiteral("godown_id")).toLongLong(),
                                           row.value(QStringLiteral("godown")).toString(),
                                           row.value(QStringLiteral("quantity")).toDouble(), 2}};
                view.addLine(line);
                // Paid at the counter, as a walk-in bill must be.
                view.paidInput()->setText(QStringLiteral("1000"));
                view.completeSale();
                ViewBench::settle(&view);
                if (view.preview())
                    view.preview()->hide();
            });
        }
    }
}
