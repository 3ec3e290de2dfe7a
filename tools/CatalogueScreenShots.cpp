// The catalogue and stock screens as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/ui/LabelledInput.h"
#include "app/ui/Button.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "catalogue/ui/StockInForm.h"
#include "app/ui/ChoiceBox.h"
#include "catalogue/ui/ProductFormDialog.h"
#include "catalogue/ui/ProductsView.h"
#include "catalogue/ui/StockAdjustView.h"
#include "catalogue/ui/StockInView.h"
#include <QListView>

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace {

template<typename View>
View *as(QWidget *view)
{
    return qobject_cast<View *>(view);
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
    shots.append({QStringLiteral("products"), QStringLiteral("/products"), {}});
    shots.append({QStringLiteral("products-sorted"), QStringLiteral("/products"), [](QWidget *view, MainLayout &) {
                      if (auto *products = as<ProductsView>(view)) {
                          products->searchInput()->setText(QStringLiteral("1"));
                          // Price, highest first.
                          products->table()->horizontalHeader()->sectionClicked(4);
                          products->table()->horizontalHeader()->sectionClicked(4);
                      }
                  }});
    shots.append({QStringLiteral("products-form"), QStringLiteral("/products"), [](QWidget *view, MainLayout &) {
                      if (auto *products = as<ProductsView>(view)) {
                          ProductFormDialog *form = products->form();
                          form->openForAdd();
                          form->designNoInput()->setText(QStringLiteral("Statuario 8012"));
                          form->sizeInput()->setText(QStringLiteral("80x120"));
                          form->companyBox()->setCurrentIndex(1);
                          form->categoryBox()->setCurrentIndex(1);
                          form->priceInput()->setText(QStringLiteral("1450"));
                          form->openingGodownBox()->setCurrentIndex(1);
                          form->openingQuantityInput()->setText(QStringLiteral("40"));
                          form->restoreBanner()->show();
                          form->autoSavedNote()->show();
                      }
                  }});
    shots.append({QStringLiteral("stock-adjust-empty"), QStringLiteral("/stock-adjust"), {}});
    shots.append({QStringLiteral("stock-adjust"), QStringLiteral("/stock-adjust"), [](QWidget *view, MainLayout &) {
                      if (auto *adjust = as<StockAdjustView>(view)) {
                          adjust->selectRow(0);
                          auto *grid = adjust->gridModel();
                          if (grid->rowCount() > 1) {
                              grid->setData(grid->index(0, AdjustGridModel::NewStock), QStringLiteral("48"));
                              grid->setData(grid->index(1, AdjustGridModel::NewStock), QStringLiteral("0"));
                          }
                      }
                  }});
    return shots;
}
