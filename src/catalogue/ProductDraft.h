// The new-product form's contents, and the draft that keeps an unfinished new product across
// leaving the screen or closing the program.
#pragma once

#include "app/Clock.h"
#include "catalogue/CatalogueRecords.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <optional>

class KeyValueStore;

// What the product form holds, with the values a fresh form starts from.
struct ProductForm
{
    QString designNo;
    QString size;
    int quantityPerBox = 1;
    std::optional<qint64> companyId;
    std::optional<qint64> categoryId;
    double price = 0;
    int lowStockAlert = 10;
    QString description;
    QString hsnCode; // as typed; blank means the category's code

    // Whether the user has typed anything worth keeping: a design number, size, description, HSN
    // code, company, category or a price above 0. A box quantity, a low-stock alert or an opening
    // stock alone do not count.
    bool hasContent() const;
    // The form of an existing product, for editing: missing texts empty, box quantity 1 and
    // low-stock alert 10 when the product has none.
    static ProductForm of(const Product &product);
    NewProduct toNewProduct() const;

    QJsonObject toJson() const;
    static ProductForm fromJson(const QJsonObject &object);
    bool operator==(const ProductForm &other) const = default;
};

// An opening stock booked with a new product: a godown (0 = none) and a quantity.
struct OpeningStock
{
    qint64 godownId = 0;
    double quantity = 0;

    bool isWanted() const { return godownId > 0 && quantity > 0; }
    bool operator==(const OpeningStock &other) const = default;
};

struct ProductDraft
{
    ProductForm form;
    std::optional<OpeningStock> openingStock;
    bool modalOpen = false;
    QString savedAt; // ISO 8601, UTC
};

// Keeps the draft of the new-product form in the interface's persistent store. The form tells it
// of every change while it is in add mode; the keeper saves 300 ms after the last change, removes
// the draft at once when the form is left without content, and stays quiet for 500 ms after a
// restore or a Cancel (whose emptied form must not wipe the draft). Editing a product never
// reaches it.
class ProductDraftKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *storageKey = "stonewick_product_draft";
    static constexpr int saveDelayMs = 300;
    static constexpr int quietMs = 500;

    explicit ProductDraftKeeper(KeyValueStore &storage, const Clock &clock = Clock::system(),
                                QObject *parent = nullptr);

    // The stored draft when it can be read and its form has content; none otherwise.
    std::optional<ProductDraft> restorable() const;
    // The form was filled from a draft, or was reset by Cancel: no saving for the next 500 ms.
    void keepQuiet();
    bool isQuiet() const { return m_quiet.isActive(); }

    // A change of the form, its opening stock or its open state, in add mode.
    void formChanged(const ProductForm &form, const OpeningStock &openingStock, bool modalOpen);
    // After the product (and its opening stock) were saved.
    void remove();

    bool hasPendingSave() const { return m_pending.isActive(); }

Q_SIGNALS:
    // A draft was written: the form shows "Draft auto-saved" for a moment.
    void saved();

private:
    void save();

    KeyValueStore &m_storage;
    const Clock &m_clock;
    QTimer m_pending;
    QTimer m_quiet;
    ProductDraft m_latest;
};
