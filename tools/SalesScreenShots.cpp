// The new-sale screen and its dialogs as the screenshot tool grabs them.
#include "ScreenShots.h"

#include "app/ui/LabelledInput.h"
#include "catalogue/ProductStore.h"
#include "data/Database.h"
#include "sales/LinePricing.h"

#include "app/ui/Button.h"
#include "app/ui/SearchableSelect.h"
#include "customers/CustomerStore.h"
#include "sales/CuttingTypeStore.h"
#include "sales/GstRateStore.h"
#include "sales/SalesStore.h"
#include "sales/ui/InvoiceEditorDialog.h"
#include "sales/ui/BuyerDetailsDialog.h"
#include "sales/ui/CustomerPicker.h"
#include "sales/ui/DeliverySection.h"
#include "sales/ui/LineEntryDialog.h"
#include "sales/ui/NewSaleView.h"
#include "sales/ui/QuickCustomerDialog.h"
#include "sales/ui/SlabEditorDialog.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Builds the list of new-sale pictures, each with a small function that brings the screen into the
// wanted state before it is grabbed. Those functions cast the screen to its own type and do
// nothing when the cast fails, so the picture then shows the screen as it stands. Product and
// customer ids are looked up in the demo shop's database instead of being fixed here, and an empty
// result skips that step. From there the helpers either add finished lines to the bill, fill the
// line dialog, or open an existing invoice in the editor. Dialogs have to open without blocking,
// because the picture is taken after the function returns.
NewSaleView *asView(QWidget *view)
{
    return qobject_cast<NewSaleView *>(view);
}

// A line of the first product of a category that the demo shop holds in stock, `boxes` from its
// fullest godown (Marble and Granite: two sizes).
void addDemoLine(NewSaleView *view, qint64 category, double boxes)
{
    // The stock condition sits in the join, not in WHERE, so a product without enough stock still
    // yields a row, with null godown columns. `s.quantity IS NULL` is 0 for a match and 1
    // otherwise, which puts stocked products first and the lowest id first among them. With
    // `boxes` 6, a product holding 5 is chosen only when no product of the category has a godown
    // with 6 or more.
    const DatabaseRows rows = executeQuery(
        QStringLiteral("SELECT p.id, p.design_no, p.size, p.price, p.quantity_per_box, c.name AS company, "
                       "s.godown_id, g.name AS godown, s.quantity FROM products p "
                       "LEFT JOIN companies c ON c.id = p.company_id "
                       "LEFT JOIN stock s ON s.product_id = p.id AND s.quantity >= ? "
                       "LEFT JOIN godowns g ON g.id = s.godown_id "
                       "WHERE p.active = 1 AND p.category_id = ? ORDER BY s.quantity IS NULL, p.id LIMIT 1"),
        {boxes, category});
    if (rows.isEmpty())
        return;
    const DatabaseRow &row = rows.first();
    PricedProduct product;
    product.id = row.value(QStringLiteral("id")).toLongLong();
    product.designNo = row.value(QStringLiteral("design_no")).toString();
    product.size = row.value(QStringLiteral("size")).toString();
    product.companyName = row.value(QStringLiteral("company")).toString();
    product.categoryId = category;
    product.price = row.value(QStringLiteral("price")).toDouble();
    product.quantityPerBox = row.value(QStringLiteral("quantity_per_box")).toDouble();
    LineEntry entry;
    entry.rate = product.price;
    if (LinePricing::isMarbleOrGranite(LinePricing::productClass(category))) {
        // Slab lines carry sizes and no allocations, so for them `boxes` matters only in the query
        // above; a caller passes 0 to accept any stock row that is not negative.
        entry.sizes = {LinePricing::slabSize(96, 48, 2, true), LinePricing::slabSize(72, 36, 3, true)};
    } else {
        // One allocation: the godown, what it holds, and the `boxes` taken from it. Without a
        // matching stock row the null columns turn into godown 0, an empty name and a quantity of
        // 0.
        entry.allocations = {{row.value(QStringLiteral("godown_id")).toLongLong(),
                              row.value(QStringLiteral("godown")).toString(),
                              row.value(QStringLiteral("quantity")).toDouble(), boxes}};
        // Set for category 1 as well as 4, since both take this branch; openLineDialog types the
        // same 23 by 23 for category 4.
        entry.length = 23;
        entry.width = 23;
    }
    // The line goes through the pricing code instead of being put together here. The outcome may
    // hold no line, and then the bill is left unchanged.
    const LineOutcome outcome = LinePricing::buildLine(product, entry);
    if (outcome.line)
        view->addLine(*outcome.line);
}

// Opens the line dialog on the first product of a category that has stock (any product of it for
// Marble and Granite) and fills what that kind of product asks for.
void openLineDialog(NewSaleView *view, qint64 category)
{
    // COUNT(s.id) skips the nulls of the left join, so it counts the stock rows above zero. Of
    // products with 0, 2 and 1 such rows, the one with 2 is opened; equal counts go to the lowest
    // id, and a product with none can still be chosen.
    const DatabaseRows rows = executeQuery(
        QStringLiteral("SELECT p.id FROM products p LEFT JOIN stock s ON s.product_id = p.id AND s.quantity > 0 "
                       "WHERE p.active = 1 AND p.category_id = ? GROUP BY p.id ORDER BY COUNT(s.id) DESC, p.id LIMIT 1"),
        {category});
    if (rows.isEmpty())
        return;
    const qint64 product = rows.first().first().toLongLong();
    LineEntryDialog *dialog = view->lineDialog();
    dialog->openDialog();
    dialog->productSelect()->setValue(product);
    // Emitted explicitly so that whatever listens for a choice of product reacts to it. This has
    // to come before the godown fields are read, as those belong to the chosen product.
    Q_EMIT dialog->productSelect()->valueChanged(product);
    const QList<QLineEdit *> godowns = dialog->godownFields();
    // Typed as the user would, so the quantities count.
    if (!godowns.isEmpty())
        godowns.first()->insert(QStringLiteral("4"));
    if (category == 4) {
        // insert() replaces the selected text, so selecting everything first keeps the digits from
        // joining what the field already holds: a 0 there could otherwise become 023. Unlike
        // setText(), insert() also counts as an edit by the user.
        dialog->kotaLengthInput()->lineEdit()->selectAll();
        dialog->kotaLengthInput()->lineEdit()->insert(QStringLiteral("23"));
        dialog->kotaWidthInput()->lineEdit()->selectAll();
        dialog->kotaWidthInput()->lineEdit()->insert(QStringLiteral("23"));
        dialog->cuttingTypeInput()->lineEdit()->insert(QStringLiteral("Mandir"));
    } else if (category == 2) {
        dialog->slabLengthInput()->lineEdit()->selectAll();
        dialog->slabLengthInput()->lineEdit()->insert(QStringLiteral("96"));
        dialog->slabWidthInput()->lineEdit()->selectAll();
        dialog->slabWidthInput()->lineEdit()->insert(QStringLiteral("48"));
        dialog->slabQtyInput()->lineEdit()->selectAll();
        dialog->slabQtyInput()->lineEdit()->insert(QStringLiteral("2"));
        // Adds the first size, 96 by 48 with a quantity of 2, before the fields are used again.
        // The second, 72 by 36, is typed but not added, so the picture has a size still being
        // entered.
        dialog->addSizeButton()->click();
        dialog->slabLengthInput()->lineEdit()->selectAll();
        dialog->slabLengthInput()->lineEdit()->insert(QStringLiteral("72"));
        dialog->slabWidthInput()->lineEdit()->selectAll();
        dialog->slabWidthInput()->lineEdit()->insert(QStringLiteral("36"));
    }
}

// The stores' messages have nowhere to go while a picture is taken.
class QuietNotifier : public Notifier
{
public:
    void notify(Kind, const QString &) override {}
};

// Opens the editor, at the smallest window it is made for, on the demo invoice with the most kinds
// of line (a stone line among them when there is one).
InvoiceEditorDialog *openInvoiceEditor(QWidget *view)
{
    // Static because the stores below are children of the window and outlive this call; a local
    // notifier would be gone while they could still report to it.
    static QuietNotifier notifier;
    QWidget *window = view->window();
    // The tool builds a new window for each look, so this size does not carry over to later
    // pictures.
    window->resize(1100, 700);
    // MAX over the IN test is 1 as soon as one line's product is in category 2, 3 or 4, and it
    // outranks the other keys. A sale with categories 1 and 2 therefore beats one with 1, 5 and 6.
    // After that come the number of different categories, the number of lines and the lowest sale
    // id.
    const DatabaseRows rows = executeQuery(QStringLiteral(
        "SELECT si.sale_id FROM sale_items si JOIN products p ON p.id = si.product_id GROUP BY si.sale_id "
        "ORDER BY MAX(p.category_id IN (2, 3, 4)) DESC, COUNT(DISTINCT p.category_id) DESC, COUNT(*) DESC, si.sale_id "
        "LIMIT 1"));
    // Without any sale lines there is no invoice to open; the window is already resized, and
    // callers must expect null.
    if (rows.isEmpty())
        return nullptr;
    // The window owns the stores and the editor, which refers to them, so nothing is deleted here.
    auto *products = new ProductStore(notifier, window);
    auto *customers = new CustomerStore(notifier, window);
    auto *gstRates = new GstRateStore(notifier, window);
    auto *cuttingTypes = new CuttingTypeStore(notifier, window);
    auto *sales = new SalesStore(notifier, Clock::system(), window);
    // Loaded before the editor is made and opened, so that it finds the lists filled.
    products->loadProducts();
    customers->loadCustomers();
    gstRates->loadGSTRates();
    cuttingTypes->loadCuttingTypes();
    auto *editor = new InvoiceEditorDialog(*sales, *products, *customers, *gstRates, *cuttingTypes, window);
    editor->openFor(rows.first().first().toLongLong());
    // Lets posted events and layout work run first, as a caller may look at the editor's rows
    // straight away.
    QApplication::processEvents();
    return editor;
}

} // namespace

QList<ScreenShot> salesScreenShots()
{
    QList<ScreenShot> shots;
    shots.append({QStringLiteral("sales-empty"), QStringLiteral("/sales"), {}});
    shots.append({QStringLiteral("sales-lines"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      if (NewSaleView *sale = asView(view)) {
                          // Takes the active customer with the lowest balance, so -500 comes
                          // before 0. With no active customer the buyer is left as it was.
                          const DatabaseRows owing = executeQuery(
                              QStringLiteral("SELECT id FROM customers WHERE active = 1 ORDER BY balance LIMIT 1"));
                          if (!owing.isEmpty())
                              sale->chooseCustomer(owing.first().first().toLongLong());
                          addDemoLine(sale, 1, 6);
                          addDemoLine(sale, 2, 0);
                          addDemoLine(sale, 4, 4);
                          sale->discountInput()->setText(QStringLiteral("250"));
                      }
                  }});
    shots.append({QStringLiteral("sales-delivery"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      // Goods to a site in another state: the tax is IGST.
                      if (NewSaleView *sale = asView(view)) {
                          addDemoLine(sale, 1, 6);
                          sale->deliverySection()->setOpen(true);
                          sale->deliverySection()->setDelivery(
                              {QStringLiteral("Survey No. 112, Near Bus Stand\nNashik Road"), QStringLiteral("27")});
                          // Emitted once the address and state are both in place, so listeners
                          // never see half a delivery.
                          Q_EMIT sale->deliverySection()->deliveryChanged();
                      }
                  }});
    shots.append({QStringLiteral("sales-buyer-details"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      // A walk-in bill of ₹50,000 or more asks for the buyer's details.
                      if (NewSaleView *sale = asView(view)) {
                          sale->chooseWalkIn();
                          BuyerDetailsNeeded needed;
                          // Three details are asked for but just the name is supplied, so the
                          // picture shows the dialog with some of its answers still missing.
                          needed.name = needed.address = needed.state = true;
                          BillBuyer typed;
                          typed.name = QStringLiteral("Kiran Shah");
                          sale->buyerDialog()->ask(needed, typed, false);
                      }
                  }});
    shots.append({QStringLiteral("sales-customer-dialog"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      if (NewSaleView *sale = asView(view))
                          sale->customerDialog()->openWithName(QStringLiteral("Bhavesh Solanki"));
                  }});
    shots.append({QStringLiteral("sales-customer-list"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      if (NewSaleView *sale = asView(view)) {
                          QLineEdit *field = sale->customerPicker()->field()->lineEdit();
                          // Focus given as if by Tab makes a line edit select its text, so the
                          // letter inserted next replaces it. The list is opened last, after the
                          // search text is in.
                          field->setFocus(Qt::TabFocusReason);
                          field->insert(QStringLiteral("a"));
                          sale->customerPicker()->showList();
                      }
                  }});
    shots.append({QStringLiteral("sales-line-tiles"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      if (NewSaleView *sale = asView(view))
                          openLineDialog(sale, 1);
                  }});
    shots.append({QStringLiteral("sales-line-tiles-sqft"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      // Billed by the area: the size read in its unit, a piece's area and the total.
                      if (NewSaleView *sale = asView(view)) {
                          openLineDialog(sale, 1);
                          // Ticked after the product and the quantity of 4 are in, so the switch
                          // acts on a filled dialog.
                          sale->lineDialog()->billBySqFtCheck()->setChecked(true);
                      }
                  }});
    shots.append({QStringLiteral("sales-line-marble"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      if (NewSaleView *sale = asView(view))
                          openLineDialog(sale, 2);
                  }});
    shots.append({QStringLiteral("sales-line-kota"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      if (NewSaleView *sale = asView(view))
                          openLineDialog(sale, 4);
                  }});
    shots.append({QStringLiteral("invoice-editor"), QStringLiteral("/sales"),
                  [](QWidget *view, MainLayout &) { openInvoiceEditor(view); }});
    shots.append({QStringLiteral("invoice-editor-slab"), QStringLiteral("/sales"), [](QWidget *view, MainLayout &) {
                      InvoiceEditorDialog *editor = openInvoiceEditor(view);
                      if (!editor)
                          return;
                      for (int row = 0; row < editor->lineRowCount(); ++row) {
                          // isVisibleTo() asks whether the details would show if the editor did,
                          // so the answer does not depend on the editor being on screen. The first
                          // such row is used; if there is none, the picture shows the editor
                          // alone.
                          if (editor->lineWidgets(row).details->isVisibleTo(editor)) {
                              // The click comes first so that the slab dialog is opened for this
                              // row before its fields are filled. The 47 by 29 is typed but not
                              // added.
                              editor->lineWidgets(row).editSizes->click();
                              editor->slabDialog()->lengthInput()->lineEdit()->insert(QStringLiteral("47"));
                              editor->slabDialog()->widthInput()->lineEdit()->insert(QStringLiteral("29"));
                              break;
                          }
                      }
                  }});
    return shots;
}
