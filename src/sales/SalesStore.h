// Invoices: numbering, lines, the stock they take from the godowns, payments at the counter and the
// customer's balance — written together or not at all — and their edits, deletion and reminders.
#pragma once

#include "app/Clock.h"
#include "app/Store.h"
#include "sales/InvoiceRecords.h"
#include "sales/SalesList.h"

#include <QSet>

class SalesStore : public Store
{
    Q_OBJECT

public:
    explicit SalesStore(Notifier &notifier, Clock &clock = Clock::system(), QObject *parent = nullptr);

    // The loaded invoices, newest first; the model reads further pages as a view scrolls.
    const QList<Sale> &sales() const { return m_model.records(); }
    SalesList *model() { return &m_model; }

    void loadSales();
    QList<Sale> getSalesByCustomer(qint64 customerId);
    std::optional<Sale> getSaleById(qint64 id);
    qint64 createSale(const SaleInput &input);
    QList<SaleItemDetail> getSaleItems(qint64 saleId);
    // An invoice with returns keeps its lines: a change to them is refused, naming the returns.
    void updateSale(const SaleUpdate &update);
    // Deleting gives the customer back the advance credit the invoice used; money received for it
    // is not given back, and what the invoice still asked for leaves the customer's balance. Only an
    // invoice made today by mistake that carries the latest number of its series may be deleted; its
    // number is issued again, so the series keeps no gap. Any other is cancelled.
    void deleteSale(qint64 saleId, bool restoreStock = false);
    // Why the invoice may not be deleted, in words for the user; empty when it may. `latest` holds
    // the latest number of every series (InvoiceSeries::latestNumbers).
    QString deleteRefusal(const Sale &sale, const QSet<QString> &latest) const;
    // Cancels an issued invoice: it stays, marked with today's date and the reason, its stock goes
    // back and its money is handled as deletion handles it; it no longer counts as a sale.
    void cancelInvoice(qint64 saleId, const QString &reason);

    // The prefix new invoice numbers take (empty: plain numbers). A new prefix starts its count at 1.
    QString invoicePrefix();
    void setInvoicePrefix(const QString &prefix);
    // How the invoice was paid: from the customer's advance credit, and with money received.
    static SalePaidFrom paidFrom(qint64 saleId);
    // A null date clears the reminder.
    void setReminder(qint64 saleId, const QString &date);
    // The same date on several sales at once: one write, one message, one reload.
    void setReminders(const QList<qint64> &saleIds, const QString &date);
    // Unpaid invoices whose reminder date is today (local calendar) or earlier.
    QList<DueReminder> getDueReminders();

    // The amount stored as a line's total. Lines of an edited invoice carry no discount or tax.
    static double lineTotal(const SaleItemInput &item, bool withLineDiscountAndTax = true);

Q_SIGNALS:
    void salesChanged();

private:
    bool madeToday(const Sale &sale) const;
    // What deleting or cancelling does to the money of the invoice: the customer's balance forgets
    // what the bill still asked for and gets back the advance credit it used; its payments go.
    static void releaseMoney(const Sale &sale);
    void insertLines(qint64 saleId, const QList<SaleItemInput> &items, bool updating) const;
    // Whether the lines given are the invoice's stored lines, field for field.
    static bool sameLines(const QList<SaleItemDetail> &stored, const QList<SaleItemInput> &items);
    void reload();

    Clock &m_clock;
    SalesList m_model;
};
