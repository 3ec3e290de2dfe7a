// The catalogue and stock screens as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/ui/LabelledInput.h"
#include "app/ui/SearchableSelect.h"
#include "app/ui/TextArea.h"
#include "catalogue/ui/StockInForm.h"
#include "catalogue/ui/StockInView.h"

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
    return shots;
}
