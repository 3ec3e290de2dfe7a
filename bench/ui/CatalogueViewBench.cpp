// Timings of the catalogue and stock screens.
#include "ViewBench.h"

#include "app/ChangeHub.h"
#include "app/ui/Card.h"
#include "app/ui/LabelledInput.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/RecordStockScreen.h"
#include "catalogue/ui/StockInView.h"
#include "data/Database.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>

namespace {

// The company whose stock screen has the most rows: the slowest one to open.
qint64 busiestCompany()
{
    const DatabaseRows rows = executeQuery(QStringLiteral(
        "SELECT p.company_id FROM stock s JOIN products p ON p.id = s.product_id JOIN companies c ON c.id = p.company_id "
        "WHERE c.active = 1 GROUP BY p.company_id ORDER BY COUNT(*) DESC LIMIT 1"));
    return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
}

// A key as the user types it: press and release through the application.
void typeKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

void measureCatalogueViews(const QString &only)
{
    const auto wanted = [&only](const QString &route) { return only.isEmpty() || route == only; };

    if (wanted(QStringLiteral("/stock-in"))) {
        ViewBench::measure(QStringLiteral("view:/stock-in:open"), [] {
            StockInView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
    }

    if (wanted(QStringLiteral("/companies"))) {
        ViewBench::measure(QStringLiteral("view:/companies:open"), [] {
            CompaniesView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });

        CompaniesView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        QApplication::setActiveWindow(&view);
        const qint64 company = busiestCompany();
        Card *card = view.cardFor(company);
        if (!card) {
            std::fprintf(stderr, "view:/companies: the shop has no company with stock\n");
            return;
        }
        // Enter on the company's card, each time after a change of stock was announced, so the
        // stock list is read again as on a first visit.
        ViewBench::measure(QStringLiteral("view:/companies:stock-screen"), [&view, company] {
            view.showList();
            ChangeHub::instance().record(DataKind::Stock);
            QApplication::processEvents();
            QApplication::processEvents();
            Card *card = view.cardFor(company);
            card->setFocus(Qt::OtherFocusReason);
            typeKey(card, Qt::Key_Return, QStringLiteral("\r"));
            ViewBench::settle(&view);
        });

        // One keystroke in the product filter: a digit typed, or taken away again.
        view.openStockScreen(company);
        ViewBench::settle(&view);
        QLineEdit *filter = view.stockScreen()->productFilter()->lineEdit();
        filter->setFocus(Qt::OtherFocusReason);
        ViewBench::measure(QStringLiteral("view:/companies:stock-search"), [&view, filter] {
            if (filter->text().isEmpty())
                typeKey(filter, Qt::Key_1, QStringLiteral("1"));
            else
                typeKey(filter, Qt::Key_Backspace, QString());
            ViewBench::settle(&view);
        });
    }

    if (wanted(QStringLiteral("/godowns"))) {
        ViewBench::measure(QStringLiteral("view:/godowns:open"), [] {
            GodownsView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
    }
}
