// What "Create Product" and "Update Product" do, step by step, and what the form shows afterwards.
//
// A new product is created, then its opening stock is booked. When the stock cannot be booked the
// product exists all the same, so the form must not offer to create it again (a second press would
// make a duplicate): it turns into editing that product, with the opening stock still there to try
// again.
#pragma once

#include "catalogue/ProductDraft.h"

#include <optional>

class GodownStockStore;
class ProductStore;

class ProductSubmission
{
public:
    enum class Mode { Add, Edit };

    // The form's state between presses.
    struct State
    {
        Mode mode = Mode::Add;
        std::optional<qint64> productId; // the product being edited
        // An opening stock still to book for a product created by this form (shown in edit mode
        // only in that case).
        bool openingStockPending = false;
    };

    struct Result
    {
        bool done = false; // everything was saved: the form closes and resets
        State state;       // what the form shows when it stays open
    };

    // The draft keeper may be null (editing never touches a draft).
    ProductSubmission(ProductStore &products, GodownStockStore &stock, ProductDraftKeeper *draft);

    // Runs the steps of one press. Every failure has been told to the user by the store in its own
    // words; what was saved before it stays saved.
    Result submit(const State &state, const ProductForm &form, const OpeningStock &openingStock);

    static constexpr const char *openingStockNotes = "Opening stock";

private:
    bool bookOpeningStock(qint64 productId, const OpeningStock &openingStock);

    ProductStore &m_products;
    GodownStockStore &m_stock;
    ProductDraftKeeper *m_draft;
};
