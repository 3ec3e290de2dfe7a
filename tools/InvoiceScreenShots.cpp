// The invoices register, its invoice preview and its delete dialog as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/Notifier.h"
#include "app/ui/LabelledInput.h"
#include "data/Database.h"
#include "sales/SalesStore.h"
#include "sales/ui/DocumentSummaryDialog.h"
#include "sales/ui/InvoiceDeleteDialog.h"
#include "sales/ui/InvoicesView.h"

#include <QCoreApplication>

namespace {

InvoicesView *asView(QWidget *view)
{
    return qobject_cast<InvoicesView *>(view);
}

// The row of the first listed invoice that matches the condition, or -1.
int rowWhere(InvoicesView *view, const std::function<bool(const Sale &)> &matches)
{
    for (int row = 0; row < view->invoiceRegister().rowCount(); ++row) {
        if (matches(*view->saleAt(row)))
            return row;
    }
    return -1;
}

// The outcome of the shop's own actions is not part of the picture.
class QuietNotifier : public Notifier
{
public:
    void notify(Kind, const QString &) override {}
};

} // namespace

QList<ScreenShot> invoiceScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("invoices"), QStringLiteral("/invoices"), {}});
    shots.append({QStringLiteral("invoices-walkin"), QStringLiteral("/invoices"), [](QWidget *view, MainLayout &) {
                      if (InvoicesView *invoices = asView(view))
                          invoices->searchInput()->setText(QStringLiteral("walk"));
                  }});
    shots.append({QStringLiteral("invoices-empty"), QStringLiteral("/invoices"), [](QWidget *view, MainLayout &) {
                      if (InvoicesView *invoices = asView(view))
                          invoices->searchInput()->setText(QStringLiteral("no such bill"));
                  }});
    // The preview of a bill: its buttons speak the interface's language, the bill itself prints as
    // the shop's papers do.
    shots.append({QStringLiteral("invoices-preview"), QStringLiteral("/invoices"), [](QWidget *view, MainLayout &) {
                      if (InvoicesView *invoices = asView(view))
                          invoices->viewRow(0);
                  }});
    shots.append({QStringLiteral("invoices-delete"), QStringLiteral("/invoices"), [](QWidget *view, MainLayout &) {
                      // The bill paid from an advance, when there is one: the dialog then says where
                      // that credit goes.
                      InvoicesView *invoices = asView(view);
                      if (!invoices)
                          return;
                      const DatabaseRows credit = executeQuery(QStringLiteral(
                          "SELECT sale_id FROM payments WHERE payment_method = 'ADVANCE' AND sale_id IS NOT NULL "
                          "ORDER BY id DESC LIMIT 1"));
                      const qint64 saleId = credit.isEmpty() ? 0 : credit.first().first().toLongLong();
                      int row = rowWhere(invoices, [saleId](const Sale &sale) { return sale.id == saleId; });
                      if (row < 0)
                          row = 0;
                      invoices->deleteRow(row);
                  }});
    // A cancelled tax invoice shown again: its title says so and it asks for no payment.
    shots.append(
        {QStringLiteral("invoices-preview-cancelled"), QStringLiteral("/invoices"), [](QWidget *view, MainLayout &) {
             InvoicesView *invoices = asView(view);
             if (!invoices)
                 return;
             const int row = rowWhere(
                 invoices, [](const Sale &sale) { return !sale.isCancelled() && sale.tax > 0 && sale.balance > 0; });
             if (row < 0)
                 return;
             const qint64 saleId = invoices->saleAt(row)->id;
             QuietNotifier quiet;
             SalesStore(quiet).cancelInvoice(saleId, QStringLiteral("Billed to the wrong customer"));
             QCoreApplication::processEvents();
             const int cancelled = rowWhere(invoices, [saleId](const Sale &sale) { return sale.id == saleId; });
             if (cancelled >= 0)
                 invoices->viewRow(cancelled);
         }});
    // The month's invoices by series, with a cancelled one counted apart.
    shots.append({QStringLiteral("invoices-document-summary"), QStringLiteral("/invoices"),
                  [](QWidget *view, MainLayout &) {
                      InvoicesView *invoices = asView(view);
                      if (!invoices)
                          return;
                      const int row = rowWhere(invoices, [](const Sale &sale) { return !sale.isCancelled(); });
                      if (row >= 0) {
                          QuietNotifier quiet;
                          SalesStore(quiet).cancelInvoice(invoices->saleAt(row)->id,
                                                          QStringLiteral("Billed to the wrong customer"));
                      }
                      invoices->summaryDialog()->openOnThisMonth();
                  }});
    return shots;
}
