// All the stock of one size, product by product, and its spreadsheet.
#include "catalogue/StockBySize.h"

#include "app/Localisation.h"
#include "data/Database.h"
#include "documents/InvoiceSharing.h"
#include "main/OperationError.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

// Reads the stock rows of one size from the database, gathers them by product and turns them into
// the bytes of an xlsx file. The list from rows() feeds both groups() and workbook(), and nothing
// is kept between calls. While a sheet is written, Workbook owns the library's handle and check()
// turns an error code into an OperationError. The book has to be closed before its file is read
// back, since closing is what writes it.
struct Column
{
    const char *heading;
    double width;
};

// The order here is the order in the sheet. workbook() fills the cells by fixed index, 0 for SR NO
// up to 6 for PRICE, so an entry moved or inserted here needs the same change there.
constexpr Column columns[] = {
    {"SR NO", 8}, {"SIZE", 10}, {"DESIGN NO", 20}, {"QTY BOX", 10}, {"GODOWN", 15}, {"COMPANY", 15}, {"PRICE", 10},
};

// Closes the workbook however the writing ends; workbook_close() is what writes the file.
class Workbook
{
public:
    explicit Workbook(const QString &path) : m_book(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        // The pointer is null after close() or when the book could not be created. The result is
        // dropped here because a destructor that runs while an exception unwinds must not throw
        // another.
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return m_book; }
    lxw_error close()
    {
        // workbook_close() frees the book, so the member is cleared first; otherwise the
        // destructor would close the same handle again.
        lxw_workbook *book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook *m_book;
};

// A throw from here leaves workbook() through the destructors: the book is closed first, then the
// temporary folder is removed.
void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw OperationError(
            t(QStringLiteral("spreadsheetNotWritten"), QStringLiteral("The spreadsheet could not be written: %1"))
                .arg(QString::fromUtf8(lxw_strerror(error))));
}

// An empty text without a format writes no cell and is no error, so a product without a company
// leaves its COMPANY cell blank.
void writeText(lxw_worksheet *sheet, int row, int column, const QString &text, lxw_format *format = nullptr)
{
    // worksheet_write_string stores the text as it is: a leading "=" never becomes a formula.
    check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format));
}

void writeNumber(lxw_worksheet *sheet, int row, int column, double value)
{
    check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

} // namespace

QStringList StockBySize::sizes()
{
    // The sizes are compared as text, not as measures: "100x100" comes before "60x60" because "1"
    // sorts before "6".
    QStringList found;
    executeQueryEach(QStringLiteral("SELECT DISTINCT size FROM products WHERE active = 1 AND size IS NOT NULL "
                                    "AND size != '' ORDER BY size"),
                     {}, [&found](const SqliteStatement &row) { found.append(row.text(0)); });
    return found;
}

QList<SizeStockRow> StockBySize::rows(const QString &size, std::optional<qint64> companyId)
{
    // The left join keeps products that have no company; the inner joins drop a stock row whose
    // product or godown no longer exists.
    QString sql =
        QStringLiteral("SELECT p.id, p.design_no, p.size, p.price, g.name, c.id, c.name, s.quantity FROM stock s "
                       "JOIN products p ON p.id = s.product_id JOIN godowns g ON g.id = s.godown_id "
                       "LEFT JOIN companies c ON c.id = p.company_id "
                       "WHERE s.quantity > 0 AND p.active = 1 AND p.size = ?");
    QVariantList parameters{size};
    // The placeholders are filled by position, so the company's condition and its value are both
    // added after those of the size.
    if (companyId) {
        sql += QStringLiteral(" AND p.company_id = ?");
        parameters.append(*companyId);
    }
    sql += QStringLiteral(" ORDER BY p.design_no ASC, s.quantity DESC");
    QList<SizeStockRow> found;
    executeQueryEach(sql, parameters, [&found](const SqliteStatement &row) {
        SizeStockRow entry;
        entry.productId = row.integer(0);
        entry.designNo = row.text(1);
        entry.size = row.text(2);
        entry.price = row.real(3);
        entry.godownName = row.text(4);
        // Without a company the id stays unset instead of becoming 0.
        if (!row.isNull(5))
            entry.companyId = row.integer(5);
        entry.companyName = row.text(6);
        entry.quantity = row.real(7);
        found.append(entry);
    });
    return found;
}

QList<SizeStockGroup> StockBySize::groups(const QList<SizeStockRow> &rows)
{
    QList<SizeStockGroup> grouped;
    // Holds each product's position in the list, not a pointer to its group, because appending can
    // move the groups in memory.
    QHash<qint64, qsizetype> indexOf;
    for (const SizeStockRow &row : rows) {
        auto found = indexOf.constFind(row.productId);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(row.productId, grouped.size());
            grouped.append(SizeStockGroup{row.productId, row.designNo, {}, 0});
        }
        // Rows of products 7, 9, 7 with quantities 5, 3, 2 give two groups: product 7 with total
        // 7, then product 9 with total 3. Grouping goes by id, so two products sharing a design
        // number stay apart even when their rows alternate.
        SizeStockGroup &group = grouped[*found];
        group.rows.append(row);
        group.total += row.quantity;
    }
    return grouped;
}

QString StockBySize::exportFileName(const QString &size)
{
    QString part = size;
    part.replace(QLatin1Char('*'), QLatin1Char('_'));
    part.replace(QLatin1Char('x'), QLatin1Char('_'));
    return InvoiceSharing::safeFileName(QStringLiteral("stock_") + part + QStringLiteral(".xlsx"));
}

QByteArray StockBySize::workbook(const QList<SizeStockRow> &rows)
{
    // The library writes to a file; a folder of its own keeps that file out of everyone's way.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw OperationError(QStringLiteral("The spreadsheet could not be written: no temporary folder"));
    const QString path = folder.filePath(QStringLiteral("stock.xlsx"));
    {
        Workbook book(path);
        if (!book.get())
            throw OperationError(QStringLiteral("The spreadsheet could not be written: %1").arg(path));
        lxw_worksheet *sheet = workbook_add_worksheet(book.get(), "Stock");
        lxw_format *bold = workbook_add_format(book.get());
        if (!sheet || !bold)
            throw OperationError(QStringLiteral("The spreadsheet could not be written"));
        format_set_bold(bold);
        for (int column = 0; column < int(std::size(columns)); ++column) {
            check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), columns[column].width, nullptr));
            writeText(sheet, 0, column, QString::fromLatin1(columns[column].heading), bold);
        }
        // Serves as both sheet row and serial number: the heading takes row 0, so the first stock
        // row is in row 1 with SR NO 1. An empty list leaves just the headings.
        int line = 1;
        for (const SizeStockRow &row : rows) {
            writeNumber(sheet, line, 0, line);
            writeText(sheet, line, 1, row.size);
            writeText(sheet, line, 2, row.designNo);
            writeNumber(sheet, line, 3, row.quantity);
            writeText(sheet, line, 4, row.godownName);
            writeText(sheet, line, 5, row.companyName);
            writeNumber(sheet, line, 6, row.price);
            ++line;
        }
        // Closed explicitly so that a failure to write the file is raised; the destructor would
        // swallow it.
        check(book.close());
    }
    // Declared after the folder, so it is destroyed and closed before the folder is deleted; the
    // bytes are already in memory by then.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(
            t(QStringLiteral("spreadsheetNotReadBack"), QStringLiteral("The spreadsheet could not be read back: %1"))
                .arg(file.errorString()));
    return file.readAll();
}
