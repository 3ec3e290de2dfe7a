// The summary of invoices issued over a period, as the monthly GST return asks for it: for each
// series its first and last number, how many were issued, how many of them were cancelled and how
// many stand.
#pragma once

#include "app/ui/ModalDialog.h"
#include "sales/InvoiceSeries.h"

#include <QDate>
#include <QList>

class Clock;
class DateField;
class QLabel;
class QTableWidget;

class DocumentSummaryDialog : public ModalDialog
{
    Q_OBJECT

public:
    DocumentSummaryDialog(Clock &clock, QWidget *window);

    // Opens on the current month, from its first day to today.
    void openOnThisMonth();
    void setPeriod(const QDate &first, const QDate &last);
    const QList<DocumentSeriesSummary> &rows() const { return m_rows; }
    QTableWidget *table() const { return m_table; }
    QLabel *message() const { return m_message; }

private:
    void reload();
    void retranslate();

    Clock &m_clock;
    DateField *m_from;
    DateField *m_to;
    QLabel *m_fromLabel;
    QLabel *m_toLabel;
    QTableWidget *m_table;
    QLabel *m_message;
    QLabel *m_totals;
    QList<DocumentSeriesSummary> m_rows;
};
