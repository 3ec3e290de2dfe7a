// Timings of the catalogue and stock screens.
#include "ViewBench.h"

#include "app/ChangeHub.h"
#include "app/ui/Card.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/ProductListModel.h"
#include "catalogue/ui/ProductsView.h"
#include "catalogue/ui/RecordStockScreen.h"
#include "catalogue/ui/StockAdjustView.h"
#include "catalogue/ui/StockInView.h"
#include "catalogue/ui/StockView.h"
#include "catalogue/ui/TransferView.h"
#include "data/Database.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// The first value the query gives, or an empty one.
QVariant first(const QString &sql)
{
    // The row and its first value are both checked before they are read, so a query that finds
    // nothing gives an invalid QVariant. Callers convert the result at once, which turns that into
    // an empty string or 0.
    const DatabaseRows rows = executeQuery(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

// The size whose stock rows are nearest to `rows` in number (the largest for a huge number).
QString sizeWithAbout(int rows)
{
    // Stock rows are counted per size, and the size whose count differs least from the target
    // wins, with ties going to the size that sorts first. With sizes of 120, 480 and 900 rows, a
    // target of 500 gives differences of 380, 20 and 400 and picks the 480. A target of 1000000
    // gives 999880, 999520 and 999100 and picks the 900. Without matching stock the result is an
    // empty string.
    return first(QStringLiteral("SELECT p.size FROM stock s JOIN products p ON p.id = s.product_id "
                                "WHERE s.quantity > 0 AND p.active = 1 AND p.size != '' GROUP BY p.size "
                                "ORDER BY ABS(COUNT(*) - %1), p.size LIMIT 1")
                     .arg(rows))
        .toString();
}

// Points the download folder at a temporary home for the life of the object, so timing an export
// never writes into the user's own Downloads.
class TemporaryDownloads
{
public:
    // The old values are taken in the initialiser list, before the body overwrites the variables.
    // XDG_CONFIG_HOME has to move along with HOME, because on Linux Qt looks in the configuration
    // folder for a user-dirs file that can name another download folder.
    TemporaryDownloads() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", m_folder.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_folder.path() + QStringLiteral("/.config")).toUtf8());
        // writableLocation only names the folder and does not create it, so it is made here, after
        // both variables already point into the temporary home.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    }
    // The body runs before the members are destroyed, so the environment is put back first and
    // only then does QTemporaryDir delete the folder with the exported files.
    ~TemporaryDownloads()
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }
    // A copy would put the environment back a second time, at the end of its own life, so there is
    // one owner per change.
    TemporaryDownloads(const TemporaryDownloads &) = delete;
    TemporaryDownloads &operator=(const TemporaryDownloads &) = delete;

private:
    QTemporaryDir m_folder;
    QByteArray m_home;
    QByteArray m_config;
};

// The company whose stock screen has the most rows: the slowest one to open.
qint64 busiestCompany()
{
    // Rows are counted whatever their quantity, zero included, and inactive companies are left
    // out.
    const DatabaseRows rows = executeQuery(QStringLiteral(
        "SELECT p.company_id FROM stock s JOIN products p ON p.id = s.product_id JOIN companies c ON c.id = p.company_id "
        "WHERE c.active = 1 GROUP BY p.company_id ORDER BY COUNT(*) DESC LIMIT 1"));
    // 0 stands for no company at all. The caller passes it on to cardFor and checks the card it
    // gets.
    return rows.isEmpty() ? 0 : rows.first().first().toLongLong();
}

// A key as the user types it: press and release through the application.
void typeKey(QWidget *widget, int key, const QString &text)
{
    // sendEvent delivers directly and returns once the widget has handled the event, so both
    // events can live on the stack and the key's effect has begun before the caller settles the
    // view.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

// An empty filter runs every block, otherwise only the block whose route equals it exactly. A
// block times opening with a view built and destroyed inside the callback. Where it also times
// interactions, it keeps one shown view for them, with counters outside the callback so that each
// run carries on from the last.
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
            // The counter is raised before the digit is computed, so the first runs type 1, 2 and
            // 3 and the fourth removes the 3. The next three type 5, 6 and 7, giving "12567", so
            // the text grows by two characters every four runs.
            if (keystroke++ % 4 == 3)
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, QString::number(keystroke % 10));
            ViewBench::settle(&view);
        });
        // The text left by the search runs is removed so that sorting is not timed with it still
        // in the field.
        search->clear();
        ViewBench::measure(QStringLiteral("view:/products:sort-price"), [&] {
            // Emitting the header's signal directly runs what is connected to a click on the price
            // heading, without the cost of simulating the mouse.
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
            // A long stride selects rows far apart instead of neighbours. With 2500 rows the
            // selection goes 0, 997, 1994, 491. The lower bound of 1 keeps the remainder defined
            // when the list is empty.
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

    if (wanted(QStringLiteral("/stock-view"))) {
        ViewBench::measure(QStringLiteral("view:/stock-view:open"), [] {
            StockView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });

        StockView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        // A product held in the most godowns: the longest table this mode shows.
        const qint64 product = first(QStringLiteral("SELECT product_id FROM stock WHERE quantity > 0 "
                                                    "GROUP BY product_id ORDER BY COUNT(*) DESC, product_id LIMIT 1"))
                                   .toLongLong();
        ViewBench::measure(QStringLiteral("view:/stock-view:by-product"), [&view, product] {
            view.chooseProduct(product);
            ViewBench::settle(&view);
        });

        // The mode is switched once, outside the timing, and stays in force for the size and
        // export figures below.
        view.setMode(StockView::Mode::BySize);
        const QString largest = sizeWithAbout(1000000);
        ViewBench::measure(QStringLiteral("view:/stock-view:by-size"), [&view, &largest] {
            view.chooseSize(largest);
            ViewBench::settle(&view);
        });
        // The row count is printed because the figure means little without the amount of data
        // behind it.
        std::fprintf(stderr, "by-size: size %s, %lld rows\n", qPrintable(largest), qint64(view.sizeRows().size()));

        const QString medium = sizeWithAbout(500);
        // The size is chosen before the timing starts, so the export figure leaves out loading its
        // rows.
        view.chooseSize(medium);
        std::fprintf(stderr, "export: size %s, %lld rows\n", qPrintable(medium), qint64(view.sizeRows().size()));
        // Declared ahead of both export figures and alive until the block ends, so both write into
        // the temporary folder.
        TemporaryDownloads downloads;
        const auto exportOnce = [&view] {
            // A failed export is only reported; the timing goes on, so its figure should be read
            // together with this message.
            if (!view.exportSizeStock())
                std::fprintf(stderr, "export failed\n");
        };
        ViewBench::measure(QStringLiteral("view:/stock-view:export"), exportOnce);
        view.chooseSize(largest);
        ViewBench::measure(QStringLiteral("view:/stock-view:export-largest"), exportOnce);
    }

    if (wanted(QStringLiteral("/transfer-stock"))) {
        ViewBench::measure(QStringLiteral("view:/transfer-stock:open"), [] {
            TransferView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });

        // The product drop-down of every product, opened and painted.
        TransferView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        ViewBench::measure(QStringLiteral("view:/transfer-stock:product-list"), [&view] {
            view.productBox()->showPopup();
            QApplication::processEvents();
            // The popup is a window of its own, reached through the list's view. repaint draws it
            // at once, inside the timed run, instead of leaving the drawing to a later event.
            view.productBox()->view()->window()->repaint();
            // Closing the list is part of the run, so that the next one opens it from the closed
            // state again.
            view.productBox()->hidePopup();
            QApplication::processEvents();
        });
    }

    if (wanted(QStringLiteral("/companies"))) {
        ViewBench::measure(QStringLiteral("view:/companies:open"), [] {
            CompaniesView view(ViewBench::context());
            ViewBench::showAndPaint(&view);
        });

        CompaniesView view(ViewBench::context());
        ViewBench::showAndPaint(&view);
        // A widget receives keyboard focus only in the active window, and the runs below set focus
        // on a card and on the filter.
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
            // The list has to be showing before its card can be focused, since the previous run
            // ended on the stock screen.
            view.showList();
            ChangeHub::instance().record(DataKind::Stock);
            QApplication::processEvents();
            QApplication::processEvents();
            // The card is looked up again after the events have run, as the list may have been
            // rebuilt in answer to the change.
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
            // The field's own text decides the key, so the runs alternate between "1" and empty
            // and the filter never grows beyond one digit.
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
