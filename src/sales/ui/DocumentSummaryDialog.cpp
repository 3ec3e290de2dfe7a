// The dialog that lists the invoices issued over a period, by series.
#include "sales/ui/DocumentSummaryDialog.h"

#include "app/Clock.h"
#include "app/Localisation.h"
#include "app/ui/DateField.h"
#include "app/ui/WidgetStyles.h"
#include "main/LogCategories.h"
#include "main/OperationError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match the headings listed in retranslate(). Columns from Issued on are counts,
// which the alignment there relies on, so a new text column belongs before Issued.
enum Column { Series, From, To, Issued, Cancelled, Net, ColumnCount };

// Leaves out the editable flag, so a cell can be selected but not changed. Counts stand right and
// text left, like their headings.
QTableWidgetItem *cell(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

} // namespace

DocumentSummaryDialog::DocumentSummaryDialog(Clock &clock, QWidget *window)
    : ModalDialog(window),
      m_clock(clock),
      m_from(new DateField),
      m_to(new DateField),
      m_fromLabel(WidgetStyles::styledLabel(QStringLiteral("inputLabel"))),
      m_toLabel(WidgetStyles::styledLabel(QStringLiteral("inputLabel"))),
      m_table(new QTableWidget(0, ColumnCount)),
      m_message(WidgetStyles::styledLabel(QStringLiteral("mutedText"))),
      m_totals(WidgetStyles::styledLabel(QStringLiteral("strongText")))
{
    setObjectName(QStringLiteral("documentSummaryDialog"));
    setDialogSize(Size::ExtraLarge2);
    m_from->setObjectName(QStringLiteral("summaryFrom"));
    m_to->setObjectName(QStringLiteral("summaryTo"));
    m_fromLabel->setBuddy(m_from->lineEdit());
    m_toLabel->setBuddy(m_to->lineEdit());
    m_table->setObjectName(QStringLiteral("documentSummaryTable"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The series' name is read whole: its column is as wide as its longest name, with room beside it.
    m_table->horizontalHeader()->setSectionResizeMode(Series, QHeaderView::Interactive);
    // Keeps room for about eight lines of text, even when the table is empty.
    m_table->setMinimumHeight(m_table->fontMetrics().height() * 8);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);

    auto *period = new QHBoxLayout;
    period->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, field] : {std::pair{m_fromLabel, m_from}, std::pair{m_toLabel, m_to}}) {
        auto *box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(label);
        box->addWidget(field);
        period->addLayout(box);
    }
    period->addStretch(1);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(period);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_totals);
    layout->addWidget(m_message);
    setTabOrder(m_from->lineEdit(), m_to->lineEdit());
    setTabOrder(m_to->lineEdit(), m_table);

    // A change to either date reads the summary again for both, through reload().
    for (DateField *field : {m_from, m_to}) {
        connect(field, &DateField::dateChanged, this, [this](const QDate &date) {
            // A half-typed date changes nothing.
            if (date.isValid())
                reload();
        });
    }
    connect(&Localisation::instance(), &Localisation::languageChanged, this, [this] { retranslate(); });
    retranslate();
}

// On 17 March this shows 1 to 17 March. The table is filled before the dialog opens.
void DocumentSummaryDialog::openOnThisMonth()
{
    const QDate today = m_clock.todayLocal();
    setPeriod(QDate(today.year(), today.month(), 1), today);
    open();
}

// Sets both dates as one change. Without the blockers, setting the first date would start a reload
// of the new first day with the old last day, which may be a backward period; this way there is a
// single reload once both are in place.
void DocumentSummaryDialog::setPeriod(const QDate &first, const QDate &last)
{
    const QSignalBlocker fromBlocked(m_from);
    const QSignalBlocker toBlocked(m_to);
    m_from->setDate(first);
    m_to->setDate(last);
    reload();
}

// Empties the rows, table and totals before anything can go wrong, so no early return leaves
// figures of another period on screen. Every way out sets the message: a bad period, a failed
// read, no invoices, or the hint on how invoices are counted.
void DocumentSummaryDialog::reload()
{
    const QDate first = m_from->date();
    const QDate last = m_to->date();
    m_rows.clear();
    m_table->setRowCount(0);
    m_totals->clear();
    // A period of one day, with both dates the same, is accepted.
    if (!first.isValid() || !last.isValid() || last < first) {
        m_message->setText(t(QStringLiteral("summaryPeriodInvalid"),
                             QStringLiteral("Choose a period whose last day is not before its first.")));
        return;
    }
    try {
        m_rows = InvoiceSeries::documentSummary(first, last);
    } catch (const OperationError &error) {
        // The log gets the error's message, while the user sees its translated text. m_rows is
        // still empty here, since the assignment did not take place.
        qCWarning(lcStores) << "Reading the document summary failed:" << error.message();
        m_message->setText(t(QStringLiteral("summaryNotRead"), QStringLiteral("The invoices could not be read: %1"))
                               .arg(t(error.text())));
        return;
    }
    int issued = 0;
    int cancelled = 0;
    // The rows must exist before the cells are set, as the table takes no item for a row outside
    // its count.
    m_table->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const DocumentSeriesSummary &series = m_rows.at(row);
        // Invoices numbered without a prefix form a series of their own, which gets a translated
        // name in place of an empty cell.
        m_table->setItem(row, Series,
                         cell(series.prefix.isEmpty() ? t(QStringLiteral("seriesWithoutPrefix"),
                                                          QStringLiteral("Numbers without prefix"))
                                                      : series.prefix,
                              false));
        m_table->setItem(row, From, cell(series.firstNumber, false));
        m_table->setItem(row, To, cell(series.lastNumber, false));
        m_table->setItem(row, Issued, cell(QString::number(series.issued), true));
        m_table->setItem(row, Cancelled, cell(QString::number(series.cancelled), true));
        m_table->setItem(row, Net, cell(QString::number(series.netIssued()), true));
        issued += series.issued;
        cancelled += series.cancelled;
    }
    // Measured only now that the names are in place, then widened by two average characters. The
    // column's Interactive mode keeps this width, while the stretched columns share what remains.
    m_table->resizeColumnToContents(Series);
    m_table->setColumnWidth(Series, m_table->columnWidth(Series) + 2 * m_table->fontMetrics().averageCharWidth());
    // The totals were cleared at the start and stay empty here, so no line of zeros shows beside
    // the message.
    if (m_rows.isEmpty()) {
        m_message->setText(t(QStringLiteral("summaryNoInvoices"), QStringLiteral("No invoices in this period.")));
        return;
    }
    // Cancelled invoices are within the issued count, so the net is the difference: 12 issued with
    // 2 cancelled gives 10.
    m_totals->setText(t(QStringLiteral("summaryTotals"), QStringLiteral("Issued %1 · Cancelled %2 · Net issued %3"))
                          .arg(issued)
                          .arg(cancelled)
                          .arg(issued - cancelled));
    m_message->setText(t(QStringLiteral("summaryHint"),
                         QStringLiteral("Invoices by their date. Cancelled invoices keep their numbers and count as "
                                        "issued and cancelled.")));
}

// The headings come before their alignment, because setting the labels creates the header items
// that the loop then reaches for.
void DocumentSummaryDialog::retranslate()
{
    setTitle(t(QStringLiteral("documentSummary"), QStringLiteral("Document Summary")));
    m_fromLabel->setText(t(QStringLiteral("fromDate"), QStringLiteral("From Date")));
    m_toLabel->setText(t(QStringLiteral("toDate"), QStringLiteral("To Date")));
    m_table->setHorizontalHeaderLabels({t(QStringLiteral("summarySeries"), QStringLiteral("Series")),
                                        t(QStringLiteral("summaryFirstNumber"), QStringLiteral("From No.")),
                                        t(QStringLiteral("summaryLastNumber"), QStringLiteral("To No.")),
                                        t(QStringLiteral("summaryIssued"), QStringLiteral("Issued")),
                                        t(QStringLiteral("summaryCancelled"), QStringLiteral("Cancelled")),
                                        t(QStringLiteral("summaryNetIssued"), QStringLiteral("Net Issued"))});
    // Counts stand right, under headings that stand right; names and numbers of invoices left.
    for (int column = 0; column < ColumnCount; ++column)
        m_table->horizontalHeaderItem(column)->setTextAlignment(
            (column >= Issued ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // The message, the totals and the name for numbers without a prefix are written by reload(),
    // so a change of language needs it to run again, which also reads the invoices anew. Without a
    // valid first date there is nothing to refresh.
    if (m_from->date().isValid())
        reload();
}
