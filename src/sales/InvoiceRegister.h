// The register of every invoice as the invoices screen lists it: searched, filtered, sorted, counted
// and summed in SQL, and read a page at a time, so that years of invoices answer each keystroke as
// quickly as the first day's.
#pragma once

#include "app/RecordList.h"
#include "sales/InvoiceRecords.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace RegisterSort {
inline const QString invoiceNumber = QStringLiteral("invoice_number");
inline const QString saleDate = QStringLiteral("sale_date");
inline const QString customer = QStringLiteral("customer");
inline const QString total = QStringLiteral("total");
inline const QString status = QStringLiteral("status");
} // namespace RegisterSort

namespace CustomerType {
inline const QString all = QStringLiteral("ALL");
inline const QString registered = QStringLiteral("REGISTERED");
inline const QString walkIn = QStringLiteral("WALKIN");
} // namespace CustomerType

struct InvoiceRegisterQuery
{
    QString search;                            // part of the invoice number or customer name, any case
    QString date;                              // "yyyy-MM-dd": sales whose stored date begins with it
    QString customerType = CustomerType::all;  // ALL, REGISTERED or WALKIN
    QString sortKey = RegisterSort::saleDate;  // one of RegisterSort
    bool ascending = false;

    // A click on a sortable heading: the current key, ascending, turns descending; anything else
    // becomes the key, ascending.
    void sortBy(const QString &key);
    bool sameFilter(const InvoiceRegisterQuery &other) const;
};

class InvoiceRegister : public RecordList<Sale>
{
public:
    static constexpr int pageSize = 100;

    explicit InvoiceRegister(QObject *parent = nullptr);

    // The names shown for a sale without customer and for one whose customer was deleted; they
    // are searched and sorted as shown.
    void setCustomerLabels(const QString &walkIn, const QString &unknown);
    QString customerNameOf(const Sale &sale) const;

    const InvoiceRegisterQuery &query() const { return m_query; }
    // Lists the first page for the query. Throws OperationError when the database cannot be read.
    void setQuery(const InvoiceRegisterQuery &query);
    // Reads the first page, the counts and the sum again, after invoices or customers changed.
    void reload();

    int matchCount() const { return m_matchCount; }
    double matchTotal() const { return m_matchTotal; }
    int allCount() const { return m_allCount; }

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Filter
    {
        QString where;
        QVariantList values;
    };

    Filter filter() const;
    void readCustomers();
    void rankCustomers();
    bool filtered() const;
    // Counts (the matches when asked, every invoice too when asked and not the same) and reads the
    // first page.
    void list(bool recount, bool countEverything);
    void count();
    QList<Sale> page(int offset) const;

    InvoiceRegisterQuery m_query;
    QString m_walkInLabel = QStringLiteral("Walk-in Customer");
    QString m_unknownLabel = QStringLiteral("Unknown");
    QList<QPair<qint64, QString>> m_customers; // id, name of the active customers
    QSet<qint64> m_activeCustomers;
    QList<qint64> m_inactiveCustomers; // deleted: shown as "Unknown"
    bool m_customersRead = false;
    bool m_ranked = false;
    bool m_counted = false; // the count and sum are those of the current filter and labels
    int m_matchCount = 0;
    double m_matchTotal = 0;
    int m_allCount = 0;
    bool m_exhausted = true;
};
