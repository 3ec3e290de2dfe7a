// Money collected after the sale: spread over a customer's pending bills oldest first, then over
// the opening balance, with any excess kept as advance; or booked against one chosen bill.
#pragma once

#include "app/Clock.h"
#include "app/Store.h"
#include "customers/PaymentRecords.h"
#include "sales/SalesVocabulary.h"

class PaymentStore : public Store
{
    Q_OBJECT

public:
    explicit PaymentStore(Notifier &notifier, Clock &clock = Clock::system(), QObject *parent = nullptr);

    const QList<PendingBill> &pendingBills() const { return m_pendingBills; }
    double openingBalance() const { return m_openingBalance; }
    const QList<Payment> &payments() const { return m_payments; }

    static QList<PaymentMethodOption> paymentMethods();
    // Lays an amount over the bills in order; `excess` receives what is left after the last one.
    static QList<BillShare> distribute(const QList<PendingBill> &bills, double amount, double *excess = nullptr);

    void loadPendingBills(qint64 customerId);
    // An empty date means today's date on the UTC clock. Both return true when the money was booked
    // and false when it was refused (the user has been told why); a failed write raises.
    bool collectPayment(qint64 customerId, double amount, const QString &notes = {},
                        const QString &method = PaymentMethod::cash, const QString &date = {});
    bool collectPaymentForSale(qint64 saleId, double amount, const QString &notes = {},
                               const QString &method = PaymentMethod::cash, const QString &date = {});
    void loadPaymentHistory(qint64 customerId);

Q_SIGNALS:
    void pendingBillsChanged();
    void paymentsChanged();

private:
    // The customer's pending sales and the opening-balance entry when the balance exceeds them.
    static QList<PendingBill> readPendingBills(qint64 customerId, double *openingBalance);
    QString paymentDate(const QString &date) const;
    // Tells the user and returns true when the amount is not money to collect.
    bool refusedAmount(double amount) const;

    Clock &m_clock;
    QList<PendingBill> m_pendingBills;
    double m_openingBalance = 0;
    QList<Payment> m_payments;
};
