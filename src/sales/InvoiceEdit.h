// A stored invoice while it is edited: its customer, date, lines with their godown shares, discount,
// GST rate and payment, the rules each change follows, and the update that saving writes.
#pragma once

#include "catalogue/CatalogueRecords.h"
#include "sales/BillingLookupRecords.h"
#include "sales/InvoiceRecords.h"
#include "sales/LineEntryRules.h"
#include "sales/LinePricing.h"
#include "sales/SaleLine.h"
#include "sales/SlabEdit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CuttingTypeStore;

class InvoiceEdit
{
public:
    // The current stock of a product in a godown; 0 when the godown holds no row for it.
    using StockLookup = std::function<double(qint64 productId, qint64 godownId)>;

    // The choice that keeps an invoice's own GST rate when no active rate has it.
    static constexpr qint64 ownGstRateId = -1;

    // `activeRates` are the rates offered; `returnNumbers` the returns booked against the invoice,
    // which lock its lines, discount and GST rate.
    static InvoiceEdit open(const Sale &sale, const QList<SaleItemDetail> &items, const QList<Product> &products,
                            const StockLookup &stockOf, const QList<GstRate> &activeRates,
                            const QStringList &returnNumbers = {});

    // Allocations after a line's quantity changed from `oldQuantity` to `newQuantity`: scaled in
    // proportion, the rounding left on the last godown, each capped at what its godown can give (so
    // the sum may stay below the new quantity).
    static QList<GodownAllocation> rescaledAllocations(const QList<GodownAllocation> &allocations,
                                                       double oldQuantity, double newQuantity);

    qint64 saleId() const { return m_saleId; }
    QString invoiceNumber() const { return m_invoiceNumber; }

    std::optional<qint64> customerId() const { return m_customerId; }
    void setCustomerId(std::optional<qint64> customerId) { m_customerId = customerId; }
    // "yyyy-MM-dd", or empty to keep the stored date.
    QString saleDate() const { return m_saleDate; }
    void setSaleDate(const QString &date) { m_saleDate = date; }
    double paid() const { return m_paid; }
    void setPaid(double paid);
    QString reference() const { return m_reference; }
    void setReference(const QString &reference) { m_reference = reference; }
    QString notes() const { return m_notes; }
    void setNotes(const QString &notes) { m_notes = notes; }
    // Where the goods go when not to the buyer: as issued until changed; its state is the place of
    // supply, so the tax heads follow it.
    const BillDelivery &delivery() const { return m_delivery; }
    void setDelivery(const BillDelivery &delivery) { m_delivery = delivery; }

    // Returns booked against the invoice keep its lines and the figures made from them as they are.
    bool linesLocked() const { return !m_returnNumbers.isEmpty(); }
    QStringList returnNumbers() const { return m_returnNumbers; }

    double discount() const { return m_discount; }
    // False (and nothing changed) when the lines are locked or the amount is negative.
    bool setDiscount(double discount);
    // The active rates, and the invoice's own rate after them when none of them has it.
    const QList<GstRate> &gstChoices() const { return m_gstChoices; }
    qint64 gstRateId() const { return m_gstRateId; }
    bool setGstRateId(qint64 id);
    double gstPercent() const;

    const QList<SaleLine> &lines() const { return m_lines; }
    // Marble, Granite and Kota quantities come from their sizes or godowns, never typed.
    bool quantityEditable(int row) const;
    // A new quantity: refused below 0, while the line's quantity is 0 or less, and where it is not
    // editable. The godown shares are rescaled, a tiles area billed by sq.ft follows the boxes, and
    // the total is worked out again.
    bool setQuantity(int row, double quantity);
    bool stepQuantity(int row, double step);
    bool setUnitPrice(int row, double price);
    bool removeLine(int row);
    bool addLine(const SaleLine &line);
    // The slab editor's save on a line: a non-empty cutting type joins the shop's list, then the
    // line takes the sizes. False (nothing changed) when no size is left.
    bool applySlabEdit(int row, const SlabEdit &edit, CuttingTypeStore &cuttingTypes);
    // What a line's godown shares leave of its quantity, which the store takes from other godowns;
    // 0 when the shares cover it or the line has none.
    double leftToOtherGodowns(int row) const;
    // What the invoice had taken from the godowns: it counts as available again while it is edited.
    const GodownShares &heldByInvoice() const { return m_heldByInvoice; }

    InvoiceTotals totals() const;
    bool canSave() const { return !m_lines.isEmpty(); }
    SaleUpdate update() const;
    // Everything a save would write, as one text: two edits with the same text save the same.
    QString fingerprint() const;

    // A measured line: billed by sq.ft or with an area, length or width above 0.
    static bool isMeasured(const SaleLine &line);
    // "slab" for Marble and Granite, "box" for Tiles, "pcs" otherwise.
    static QString noun(const SaleLine &line);

private:
    bool lineChangeable(int row) const;

    qint64 m_saleId = 0;
    QString m_invoiceNumber;
    std::optional<qint64> m_customerId;
    // What the invoice was issued to and where it goes: the sales store keeps them on an edit.
    std::optional<qint64> m_issuedCustomerId;
    BillBuyer m_issuedBuyer;
    BillDelivery m_issuedDelivery;
    BillDelivery m_delivery;
    QString m_saleDate;
    QList<SaleLine> m_lines;
    double m_discount = 0;
    QList<GstRate> m_gstChoices;
    qint64 m_gstRateId = 0;
    double m_paid = 0;
    bool m_roundToRupee = false; // the bill keeps the choice it was made with
    QString m_reference;
    QString m_notes;
    QStringList m_returnNumbers;
    GodownShares m_heldByInvoice;
};
