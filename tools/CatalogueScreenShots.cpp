// The catalogue and stock screens as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/Localisation.h"
#include "app/ui/Button.h"
#include "app/ui/ChoiceBox.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/MainLayout.h"
#include "app/ui/NavigationList.h"
#include "app/ui/NavigationRow.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "app/ui/ToastArea.h"
#include "catalogue/ui/ProductFormDialog.h"
#include "catalogue/ui/ProductsView.h"
#include "catalogue/ui/StockAdjustView.h"
#include "app/ui/CardGrid.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/RecordStockScreen.h"
#include "catalogue/ui/StockInForm.h"
#include "catalogue/ui/StockInView.h"
#include "catalogue/ui/StockView.h"
#include "catalogue/ui/TransferView.h"
#include "data/Database.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTableView>

namespace {

// Gives null when the page is not a View, so a callback that tests the result leaves an unexpected
// page untouched instead of crashing. The cast relies on View having its own Q_OBJECT macro.
template<typename View>
View *as(QWidget *view)
{
    return qobject_cast<View *>(view);
}

// The first value the query gives, or an empty one.
QVariant first(const QString &sql)
{
    const DatabaseRows rows = executeQuery(sql);
    // The callers select a single column, so the first value of the row is that column. With no
    // row the result is an invalid QVariant, which the callers turn into 0 or an empty string.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void chooseText(QComboBox *box, const QString &text)
{
    // findText() gives -1 when no entry matches. Passing that on would clear the box, so the
    // current choice is kept instead.
    const int row = box->findText(text);
    if (row >= 0)
        box->setCurrentIndex(row);
}

// Opens the stock screen of the first record that holds stock.
void openStockedRecord(RecordCardsView *view)
{
    // The stock count belongs to the screen just opened, so each record has to be opened before it
    // can be judged. The loop stops at the first one that shows stock; if none does, the last
    // record opened stays on screen, and with no cards nothing is opened.
    for (QWidget *card : view->cardGrid()->cards()) {
        view->openStockScreen(card->property("recordId").toLongLong());
        if (view->stockScreen()->model()->shownCount() > 0)
            return;
    }
}

} // namespace

// Builds the list without touching a widget or the database: each entry holds a name, a page path
// and a callback that brings the page into the state to be pictured. The callbacks capture
// nothing, so they stay valid after this function returns, and they work only through the view and
// layout passed to them. An empty callback means the page needs no preparation. Queries inside a
// callback run when it is called, so they see the data of that moment.
QList<ScreenShot> catalogueScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("stock-in"), QStringLiteral("/stock-in"), [](QWidget *view, MainLayout &) {
                      if (auto *stockIn = as<StockInView>(view)) {
                          StockInForm *form = stockIn->form();
                          const auto products = form->productSelect()->options();
                          // first() may not be called on an empty list, so without products the
                          // select keeps its state and just the other fields are filled.
                          if (!products.isEmpty())
                              form->productSelect()->setValue(products.first().value);
                          form->quantityInput()->setText(QStringLiteral("24.5"));
                          form->notesInput()->setText(QStringLiteral("Lorry GJ-01-AB-1234, bill 5521"));
                      }
                  }});
    shots.append({QStringLiteral("products"), QStringLiteral("/products"), {}});
    // A sidebar row reached by Tab, and a notice, which stands clear of the header's button.
    shots.append({QStringLiteral("products-focus-toast"), QStringLiteral("/products"), [](QWidget *, MainLayout &layout) {
                      // Index 2 is the third row of the navigation, so the sidebar must have at
                      // least three. The focus reason is passed along with the focus event, which
                      // lets a widget tell keyboard focus from a click.
                      layout.navigation()->rows().at(2)->setFocus(Qt::TabFocusReason);
                      // Searched from the window rather than from the page, so the area is found
                      // wherever it sits among the window's children.
                      if (auto *toasts = layout.window()->findChild<ToastArea *>())
                          toasts->show(Notifier::Kind::Success,
                                      t(QStringLiteral("productCreated"), QStringLiteral("Product created successfully")));
                  }});
    shots.append({QStringLiteral("products-sorted"), QStringLiteral("/products"), [](QWidget *view, MainLayout &) {
                      if (auto *products = as<ProductsView>(view)) {
                          products->searchInput()->setText(QStringLiteral("1"));
                          // Price, highest first.
                          products->table()->horizontalHeader()->sectionClicked(4);
                          // sectionClicked is the header's signal, emitted here directly, so the
                          // connected slots run without a mouse event. Sections count from 0,
                          // which makes 4 the fifth column. The second emission is needed to get
                          // from the order of a first click to highest first.
                          products->table()->horizontalHeader()->sectionClicked(4);
                      }
                  }});
    shots.append({QStringLiteral("products-form"), QStringLiteral("/products"), [](QWidget *view, MainLayout &) {
                      if (auto *products = as<ProductsView>(view)) {
                          ProductFormDialog *form = products->form();
                          // Opened before the fields are filled, so nothing that opening sets up
                          // for a new product can overwrite the values below.
                          form->openForAdd();
                          form->designNoInput()->setText(QStringLiteral("Statuario 8012"));
                          form->sizeInput()->setText(QStringLiteral("80x120"));
                          form->companyBox()->setCurrentIndex(1);
                          form->categoryBox()->setCurrentIndex(1);
                          form->priceInput()->setText(QStringLiteral("1450"));
                          form->hsnCodeInput()->setText(QStringLiteral("690721"));
                          form->openingGodownBox()->setCurrentIndex(1);
                          form->openingQuantityInput()->setText(QStringLiteral("40"));
                          // The banner and the note are shown by hand, so both are in the picture
                          // whether or not a draft exists.
                          form->restoreBanner()->show();
                          form->autoSavedNote()->show();
                      }
                  }});
    shots.append({QStringLiteral("stock-adjust-empty"), QStringLiteral("/stock-adjust"), {}});
    shots.append({QStringLiteral("stock-adjust"), QStringLiteral("/stock-adjust"), [](QWidget *view, MainLayout &) {
                      if (auto *adjust = as<StockAdjustView>(view)) {
                          adjust->selectRow(0);
                          auto *grid = adjust->gridModel();
                          // Rows 0 and 1 are both written below, so a grid with a single row is
                          // left unedited.
                          if (grid->rowCount() > 1) {
                              // Goes through the model's setData() with text. The two rows show a
                              // plain new figure and a stock brought down to zero.
                              grid->setData(grid->index(0, AdjustGridModel::NewStock), QStringLiteral("48"));
                              grid->setData(grid->index(1, AdjustGridModel::NewStock), QStringLiteral("0"));
                          }
                      }
                  }});
    shots.append({QStringLiteral("stock-view-product"), QStringLiteral("/stock-view"), [](QWidget *view, MainLayout &) {
                      // A comparison in ORDER BY yields 1 or 0, so DESC puts products with exactly
                      // three stocked rows first, then those with two, then the rest by lowest id.
                      // With counts of 5, 2 and 3 the product with 3 is taken; with 5 and 2, the
                      // one with 2. If nothing is in stock, chooseProduct() receives 0.
                      if (auto *stock = as<StockView>(view)) {
                          // A product held in two or three godowns.
                          stock->chooseProduct(
                              first(QStringLiteral("SELECT s.product_id FROM stock s JOIN products p ON p.id = s.product_id "
                                                   "WHERE s.quantity > 0 AND p.active = 1 GROUP BY s.product_id "
                                                   "ORDER BY COUNT(*) = 3 DESC, COUNT(*) = 2 DESC, s.product_id LIMIT 1"))
                                  .toLongLong());
                      }
                  }});
    shots.append({QStringLiteral("stock-view-size"), QStringLiteral("/stock-view"), [](QWidget *view, MainLayout &) {
                      // COUNT(DISTINCT p.id) counts a product once however many godowns hold it:
                      // one product in four godowns counts 1, two products in one godown count 2.
                      // Blank sizes are left out, and with no match chooseSize() receives an empty
                      // string.
                      if (auto *stock = as<StockView>(view)) {
                          stock->setMode(StockView::Mode::BySize);
                          // The size held by the most products.
                          stock->chooseSize(
                              first(QStringLiteral("SELECT p.size FROM stock s JOIN products p ON p.id = s.product_id "
                                                   "WHERE s.quantity > 0 AND p.active = 1 AND p.size != '' "
                                                   "GROUP BY p.size ORDER BY COUNT(DISTINCT p.id) DESC LIMIT 1"))
                                  .toString());
                      }
                  }});
    shots.append({QStringLiteral("transfer-stock"), QStringLiteral("/transfer-stock"), [](QWidget *view, MainLayout &) {
                      if (auto *transfer = as<TransferView>(view)) {
                          // Asks for at least 5 in stock because the form is filled with a
                          // quantity of 5 below, so the transfer shown is one the source godown
                          // can cover. Product and godown must both be active.
                          const DatabaseRows held = executeQuery(QStringLiteral(
                              "SELECT p.design_no, g.name FROM stock s JOIN products p ON p.id = s.product_id "
                              "JOIN godowns g ON g.id = s.godown_id WHERE s.quantity >= 5 AND p.active = 1 "
                              "AND g.active = 1 ORDER BY p.design_no LIMIT 1"));
                          // Without a suitable stock row the form stays as it opened; first()
                          // below needs at least one row.
                          if (held.isEmpty())
                              return;
                          chooseText(transfer->productBox(), held.first().value(QStringLiteral("design_no")).toString());
                          chooseText(transfer->fromBox(), held.first().value(QStringLiteral("name")).toString());
                          // Reads the source index, so the source has to be chosen first. The
                          // destination index always differs from it: source 1 gives 2, source 3
                          // gives 1.
                          transfer->toBox()->setCurrentIndex(transfer->fromBox()->currentIndex() == 1 ? 2 : 1);
                          transfer->quantityInput()->setText(QStringLiteral("5"));
                          transfer->notesInput()->setText(QStringLiteral("For the Patel bungalow site"));
                      }
                  }});
    shots.append({QStringLiteral("companies"), QStringLiteral("/companies"), {}});
    shots.append({QStringLiteral("companies-form"), QStringLiteral("/companies"), [](QWidget *view, MainLayout &) {
                      if (auto *companies = as<CompaniesView>(view)) {
                          companies->openAddForm();
                          companies->nameInput()->setText(QStringLiteral("Orient Bell"));
                      }
                  }});
    shots.append({QStringLiteral("companies-stock"), QStringLiteral("/companies"), [](QWidget *view, MainLayout &) {
                      if (auto *companies = as<CompaniesView>(view))
                          openStockedRecord(companies);
                  }});
    shots.append({QStringLiteral("godowns"), QStringLiteral("/godowns"), {}});
    shots.append({QStringLiteral("godowns-stock-add"), QStringLiteral("/godowns"), [](QWidget *view, MainLayout &) {
                      if (auto *godowns = as<GodownsView>(view)) {
                          // Comes first because the form filled below belongs to the stock screen
                          // that this opens. The helper takes the base class RecordCardsView, so
                          // it serves companies and godowns alike.
                          openStockedRecord(godowns);
                          godowns->stockScreen()->showForm();
                          StockInForm *form = godowns->stockScreen()->form();
                          const auto products = form->productSelect()->options();
                          if (!products.isEmpty())
                              form->productSelect()->setValue(products.first().value);
                          form->quantityInput()->setText(QStringLiteral("40"));
                          form->notesInput()->setText(QStringLiteral("Unloaded from lorry GJ-05-XY-7788"));
                      }
                  }});
    return shots;
}
