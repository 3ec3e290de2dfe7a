// Invoices: numbering, lines, the stock they take from the godowns, payments at the counter and the
// customer's balance — written together or not at all — and their edits, deletion and reminders.
#pragma once

#include "app/Clock.h"
#include "app/Store.h"
#include "sales/InvoiceRecords.h"
#include "sales/SalesList.h"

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
    void updateSale(const SaleUpdate &update);
    void deleteSale(qint64 saleId, bool restoreStock = false);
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
    QString nextCustomerInvoiceNumber() const;
    QString freeWalkInInvoiceNumber() const;
    void insertLines(qint64 saleId, const QList<SaleItemInput> &items, bool updating) const;
    void reload();

    Clock &m_clock;
    SalesList m_model;
};
