// What "Create Product" and "Update Product" do, step by step.
#include "catalogue/ProductSubmission.h"

#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "data/Database.h"
#include "main/OperationError.h"

namespace {

// Neither the image path nor the attributes are among these changes, so an edit leaves both as
// stored. The HSN code goes in as typed because updateProduct() trims and checks it.
FieldChanges changesOf(const ProductForm &form)
{
    const auto idOrNull = [](const std::optional<qint64> &id) { return id ? QVariant(*id) : QVariant(); };
    return {
        {QStringLiteral("design_no"), form.designNo},
        {QStringLiteral("size"), textOrNull(form.size)},
        {QStringLiteral("quantity_per_box"), form.quantityPerBox},
        {QStringLiteral("company_id"), idOrNull(form.companyId)},
        {QStringLiteral("category_id"), idOrNull(form.categoryId)},
        {QStringLiteral("price"), form.price},
        {QStringLiteral("low_stock_alert"), form.lowStockAlert},
        {QStringLiteral("description"), textOrNull(form.description)},
        {QStringLiteral("hsn_code"), form.hsnCode},
    };
}

} // namespace

// The stores and the draft keeper are referred to, not owned, so they must outlive this object.
ProductSubmission::ProductSubmission(ProductStore &products, GodownStockStore &stock, ProductDraftKeeper *draft)
    : m_products(products), m_stock(stock), m_draft(draft)
{}

// No stock wanted counts as success, so submit() can treat false as one thing only: a booking that
// failed.
bool ProductSubmission::bookOpeningStock(qint64 productId, const OpeningStock &openingStock)
{
    if (!openingStock.isWanted())
        return true;
    try {
        m_stock.stockIn(
            StockMovement{productId, openingStock.godownId, openingStock.quantity, QLatin1String(openingStockNotes)});
        return true;
    } catch (const OperationError &) {
        return false;
    }
}

ProductSubmission::Result ProductSubmission::submit(const State &state, const ProductForm &form,
                                                    const OpeningStock &openingStock)
{
    Result result;
    // Starting from the given state means an early return leaves the form as it was, ready for
    // another press.
    result.state = state;
    if (state.mode == Mode::Edit && state.productId) {
        try {
            m_products.updateProduct(*state.productId, changesOf(form));
        } catch (const OperationError &) {
            return result;
        }
        // A failure here keeps the pending flag, so the next press saves the fields again and
        // retries the booking. Without the flag, an ordinary edit never books stock.
        if (state.openingStockPending && !bookOpeningStock(*state.productId, openingStock))
            return result;
        result.done = true;
        return result;
    }

    qint64 id = 0;
    try {
        id = m_products.createProduct(form.toNewProduct());
    } catch (const OperationError &) {
        return result;
    }
    // The product exists from here on: the draft of it must never bring it back as a new one.
    if (m_draft)
        m_draft->remove();
    // If the new product got id 42 and its booking fails, the form continues as an edit of 42 with
    // stock pending. The next press then takes the update branch above and creates nothing.
    if (!bookOpeningStock(id, openingStock)) {
        result.state = State{Mode::Edit, id, true};
        return result;
    }
    result.done = true;
    return result;
}
