// The catalogue and stock screens as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/ui/CardGrid.h"
#include "app/ui/LabelledInput.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "catalogue/ui/CompaniesView.h"
#include "catalogue/ui/GodownsView.h"
#include "catalogue/ui/RecordStockScreen.h"
#include "catalogue/ui/StockInForm.h"
#include "catalogue/ui/StockInView.h"

namespace {

template<typename View>
View *as(QWidget *view)
{
    return qobject_cast<View *>(view);
}

// Opens the stock screen of the first record that holds stock.
void openStockedRecord(RecordCardsView *view)
{
    for (QWidget *card : view->cardGrid()->cards()) {
        view->openStockScreen(card->property("recordId").toLongLong());
        if (view->stockScreen()->model()->shownCount() > 0)
            return;
    }
}

} // namespace

QList<ScreenShot> catalogueScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("stock-in"), QStringLiteral("/stock-in"), [](QWidget *view, MainLayout &) {
                      if (auto *stockIn = as<StockInView>(view)) {
                          StockInForm *form = stockIn->form();
                          const auto products = form->productSelect()->options();
                          if (!products.isEmpty())
                              form->productSelect()->setValue(products.first().value);
                          form->quantityInput()->setText(QStringLiteral("24.5"));
                          form->notesInput()->setText(QStringLiteral("Lorry GJ-01-AB-1234, bill 5521"));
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
