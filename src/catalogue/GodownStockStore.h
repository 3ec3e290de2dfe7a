// The godowns and the stock held in them, with every movement of stock and its history.
#pragma once

#include "app/RecordList.h"
#include "app/Store.h"
#include "catalogue/CatalogueRecords.h"

class GodownStockStore : public Store
{
    Q_OBJECT

public:
    explicit GodownStockStore(Notifier &notifier, QObject *parent = nullptr);

    const QList<Godown> &godowns() const { return m_godownModel.records(); }
    const QList<StockEntry> &stock() const { return m_stockModel.records(); }
    RecordList<Godown> *godownModel() { return &m_godownModel; }
    RecordList<StockEntry> *stockModel() { return &m_stockModel; }

    void loadGodowns();
    // Stock rows of active products in active godowns, any quantity, by design number and godown.
    void loadStock();
    // The rows of the stock list (same rule, same order) of one company's products, or held in one
    // godown: what a company's or a godown's stock screen shows, read without the whole list.
    // None when the read failed.
    std::optional<QList<StockEntry>> stockOfCompany(qint64 companyId);
    std::optional<QList<StockEntry>> stockInGodown(qint64 godownId);
    void createGodown(const QString &name, const QString &location = {});
    void updateGodown(qint64 id, const QString &name, const QString &location = {});
    void deleteGodown(qint64 id);

    // The product's rows holding stock, in every godown (deleted ones included), with godown names,
    // by godown name. Empty on failure; `ok` tells a failed read from a product without stock.
    QList<StockEntry> getStockByProduct(qint64 productId, bool *ok = nullptr);
    double getTotalStock(qint64 productId);

    void stockIn(const StockMovement &movement);
    // Books a supplier bill's lines in one transaction; lines without product, godown or a
    // positive quantity are skipped.
    void stockInBulk(const QList<StockMovement> &movements);
    void stockOut(const StockMovement &movement);
    void transferStock(const StockTransfer &transfer);
    // Sets the godown's quantity to a counted value; the caller reports the outcome.
    void adjustStock(qint64 productId, qint64 godownId, double newQuantity, const QString &notes = {});
    // Removes every stock row and history row of the products (bulk deletion of products).
    void deleteStockByProductIds(const QList<qint64> &productIds);
    // The rows that call removes, without reloading any list; in its own transaction, or as a step of
    // the caller's when one is open.
    static void removeStockOfProducts(const QList<qint64> &productIds);

Q_SIGNALS:
    void godownsChanged();
    void stockChanged();

private:
    // The stock list's rows that also meet `condition` ("AND ..." with `?` for `values`).
    std::optional<QList<StockEntry>> readStock(const QString &condition, const QVariantList &values,
                                               qsizetype expected = 0);
    using StockKey = QPair<qint64, qint64>; // product, godown

    // Brings the listed rows of these product/godown pairs up to date after a movement: one small
    // query per pair instead of reloading the whole list. Loads the list if it never was.
    void refreshStock(const QList<StockKey> &keys);

    // Refuses a movement the views would never send: a quantity that is not a finite number above
    // zero, or a product or godown that does not exist.
    void checkMovement(qint64 productId, const QList<qint64> &godownIds, double quantity) const;

    RecordList<Godown> m_godownModel;
    RecordList<StockEntry> m_stockModel;
    bool m_stockLoaded = false;
};
