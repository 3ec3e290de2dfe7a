// Reads back what a spreadsheet file holds, for tests of the program's exports: the sheet names, each
// cell's text or number, the column widths, and whether a cell is bold. Only what the exports write
// is understood (shared and inline strings, numbers, one style sheet).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <pugixml.hpp>
#include <zip.h>

#include <memory>

// Opens the bytes as a zip archive, parses the needed parts once in the constructor and answers
// questions from those parsed documents. cellNode() finds a cell by its reference, and cell() and
// isBold() read on from there, into the shared strings or the style sheet. Cells, widths and rows
// come from sheet1.xml alone. When the archive cannot be opened the documents stay empty and
// lookups return empty values, so a test should check isValid() first.
class XlsxReader
{
public:
    explicit XlsxReader(const QByteArray &bytes) : m_bytes(bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the memory with the caller: libzip reads straight from m_bytes, which must
        // stay unchanged for as long as the archive is open.
        zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
        m_archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
        // An opened archive takes over the source; after a failed open it still belongs to this
        // code.
        if (!m_archive && source)
            zip_source_free(source);
        zip_error_fini(&error);
        if (!m_archive)
            return;
        load(QStringLiteral("xl/workbook.xml"), m_workbook);
        load(QStringLiteral("xl/worksheets/sheet1.xml"), m_sheet);
        load(QStringLiteral("xl/styles.xml"), m_styles);
        pugi::xml_document strings;
        // A file with inline strings alone may lack this part; the list then stays empty.
        if (load(QStringLiteral("xl/sharedStrings.xml"), strings)) {
            // Cells refer to these texts by position, so an item without a text is still added, as
            // an empty one, to keep later positions right.
            for (const pugi::xml_node item : strings.child("sst").children("si"))
                m_sharedStrings.append(QString::fromUtf8(item.child("t").text().get()));
        }
    }
    ~XlsxReader()
    {
        // Closes the archive without trying to write anything back.
        if (m_archive)
            zip_discard(m_archive);
    }
    // Two copies would discard the same archive twice.
    XlsxReader(const XlsxReader &) = delete;
    XlsxReader &operator=(const XlsxReader &) = delete;

    bool isValid() const { return m_archive && m_sheet.child("worksheet"); }

    QStringList sheetNames() const
    {
        QStringList names;
        for (const pugi::xml_node sheet : m_workbook.child("workbook").child("sheets").children("sheet"))
            names.append(QString::fromUtf8(sheet.attribute("name").value()));
        return names;
    }

    // The cell's value in the first sheet ("B3"): a QString for text, a double for a number, an
    // invalid QVariant for a cell that holds nothing. `isFormula` tells whether it holds a formula.
    QVariant cell(const QString &reference, bool *isFormula = nullptr) const
    {
        const pugi::xml_node node = cellNode(reference);
        // Set before the early returns, so the flag is written for a missing cell too, as false.
        if (isFormula)
            *isFormula = bool(node.child("f"));
        if (!node)
            return {};
        const QString type = QString::fromUtf8(node.attribute("t").value());
        // The cell holds a position in the shared strings: 2 means the third text. A position
        // outside the list gives an empty text.
        if (type == QLatin1String("s"))
            return m_sharedStrings.value(node.child("v").text().as_int());
        if (type == QLatin1String("inlineStr"))
            return QString::fromUtf8(node.child("is").child("t").text().get());
        // A cell that carries just a style has no value; without this check it would read as the
        // number 0.
        if (!node.child("v"))
            return {};
        return node.child("v").text().as_double();
    }

    // Follows two positions: the cell's style picks an entry of cellXfs, and that entry's fontId
    // picks a font. With s = 2 and fontId = 1, the third format and the second font decide. A cell
    // that is missing or names no style is judged by format 0.
    bool isBold(const QString &reference) const
    {
        const pugi::xml_node node = cellNode(reference);
        const int style = node.attribute("s").as_int();
        const pugi::xml_node styleSheet = m_styles.child("styleSheet");
        int index = 0;
        for (const pugi::xml_node format : styleSheet.child("cellXfs").children("xf")) {
            if (index++ != style)
                continue;
            int fontIndex = 0;
            for (const pugi::xml_node font : styleSheet.child("fonts").children("font")) {
                if (fontIndex++ == format.attribute("fontId").as_int())
                    return bool(font.child("b"));
            }
        }
        return false;
    }

    // The width Excel shows for a column (1 = A), as stored; 0 when none was set.
    double columnWidth(int column) const
    {
        // One entry can cover a range: min 2 and max 4 give the width of columns B to D.
        for (const pugi::xml_node col : m_sheet.child("worksheet").child("cols").children("col")) {
            if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int())
                return col.attribute("width").as_double();
        }
        return 0;
    }

    // Counts the rows present, not the last row's number: a sheet with rows 1 and 5 has 2.
    int rowCount() const
    {
        int rows = 0;
        for (const pugi::xml_node row : m_sheet.child("worksheet").child("sheetData").children("row")) {
            Q_UNUSED(row);
            ++rows;
        }
        return rows;
    }

private:
    // False when the archive has no such part or its content is not well-formed XML.
    bool load(const QString &name, pugi::xml_document &document) const
    {
        zip_file_t *file = zip_fopen(m_archive, name.toUtf8().constData(), 0);
        if (!file)
            return false;
        QByteArray content;
        char buffer[65536];
        zip_int64_t read = 0;
        while ((read = zip_fread(file, buffer, sizeof buffer)) > 0)
            content.append(buffer, qsizetype(read));
        zip_fclose(file);
        return bool(document.load_buffer(content.constData(), size_t(content.size())));
    }

    pugi::xml_node cellNode(const QString &reference) const
    {
        const QByteArray wanted = reference.toUtf8();
        for (const pugi::xml_node row : m_sheet.child("worksheet").child("sheetData").children("row")) {
            for (const pugi::xml_node cell : row.children("c")) {
                // The match is exact, so "b3" does not find "B3".
                if (wanted == cell.attribute("r").value())
                    return cell;
            }
        }
        // The empty node is safe to read from in pugixml: its children and attributes are empty
        // too, which spares the callers a check.
        return {};
    }

    QByteArray m_bytes;
    zip_t *m_archive = nullptr;
    pugi::xml_document m_workbook;
    pugi::xml_document m_sheet;
    pugi::xml_document m_styles;
    QStringList m_sharedStrings;
};
