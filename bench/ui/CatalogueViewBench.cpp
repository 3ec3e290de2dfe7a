// Timings of the catalogue and stock screens.
#include "ViewBench.h"

#include "app/ui/LabelledInput.h"
#include "catalogue/ui/ProductListModel.h"
#include "catalogue/ui/ProductsView.h"
#include "catalogue/ui/StockAdjustView.h"
#include "catalogue/ui/StockInView.h"

#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

void measureCatalogueViews(const QString &only)
{
    const auto wanted = [&only](const QString &route) { return only.isEmpty() || route == only; };

    if (wanted(QStringLiteral("/products"))) {
        ViewBench::measure(QStringLiteral("view:/products:open"), [] {
            ProductsView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
        // One keystroke at a time, as typed: "1", "12", "123", back to "12", ... on a shown screen.
        ProductsView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        QLineEdit *search = view.searchInput()->lineEdit();
        int keystroke = 0;
        ViewBench::measure(QStringLiteral("view:/products:search"), [&] {
            if (keystroke++ % 4 == 3)
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString::number(keystroke % 10));
            ViewBench::settle(&view);
        });
        search->clear();
        ViewBench::measure(QStringLiteral("view:/products:sort-price"), [&] {
            view.table()->horizontalHeader()->sectionClicked(ProductListModel::Price);
            ViewBench::settle(&view);
        });
    }

    if (wanted(QStringLiteral("/stock-adjust"))) {
        ViewBench::measure(QStringLiteral("view:/stock-adjust:open"), [] {
            StockAdjustView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
        StockAdjustView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        int row = 0;
        ViewBench::measure(QStringLiteral("view:/stock-adjust:select"), [&] {
            view.selectRow(row);
            row = (row + 997) % std::max(1, view.productModel()->rowCount());
            ViewBench::settle(&view);
        });
        QLineEdit *search = view.searchInput()->lineEdit();
        int keystroke = 0;
        ViewBench::measure(QStringLiteral("view:/stock-adjust:search"), [&] {
            if (keystroke++ % 4 == 3)
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString::number(keystroke % 10));
            ViewBench::settle(&view);
        });
    }

    if (wanted(QStringLiteral("/stock-in"))) {
        ViewBench::measure(QStringLiteral("view:/stock-in:open"), [] {
            StockInView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });
    }
}
