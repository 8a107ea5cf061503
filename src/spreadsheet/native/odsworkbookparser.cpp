/*
 * Reads an OpenDocument spreadsheet package into a TXlsWorkbook. recognises checks the mimetype
 * part. parse reads content.xml and adds one sheet per table in document order. readRows walks the
 * rows of a table, descending into header rows, row lists and row groups up to a depth limit, and
 * hands each row with its repeat count to readRow, which expands repeated cells into sheet.cells.
 * m_cells adds up the expanded cells across sheets and raises tooLarge once it passes kMaxCells;
 * other bad content raises damaged.
 */
#include "spreadsheet/native/odsworkbookparser.h"

#include "spreadsheet/native/officetext.h"
#include "spreadsheet/native/xlsformaterror.h"
#include "spreadsheet/native/xmlpart.h"
#include "spreadsheet/native/zippackage.h"

#include <cstring>
#include <string>

namespace nolt {

using xmlpart::attribute;
using xmlpart::child;
using xmlpart::is;

namespace {

constexpr const char* kMimetype = "mimetype";
constexpr const char* kContent = "content.xml";
constexpr char kSpreadsheetMime[] = "application/vnd.oasis.opendocument.spreadsheet";
// Row groups nest; deeper nesting than this is no real workbook.
constexpr int kMaxDepth = 32;

// A missing or empty attribute, or a zero, counts as 1, e.g. number-rows-repeated="3" gives 3.
uint64_t repeatCount(const pugi::xml_node& node, const char* local)
{
    const pugi::xml_attribute a = attribute(node, local);
    if (!a)
        return 1;
    const unsigned long long n = a.as_ullong(1);
    return n == 0 ? 1 : n;
}

// The text of a cell: its paragraphs joined by line breaks, with the
// elements that stand for blanks, tabs and breaks, and the text of spans and
// links inside them.
void appendText(const pugi::xml_node& node, std::string& out, int depth)
{
    // Bounds the recursion through nested spans and links.
    if (depth > kMaxDepth)
        throw XlsFormatError::damaged();
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += n.value();
        } else if (is(n, "s")) {
            // Example: a spacing element with c="4" adds four spaces; counts above 65536 are
            // refused.
            const uint64_t count = repeatCount(n, "c");
            if (count > 65536)
                throw XlsFormatError::damaged();
            out.append(size_t(count), ' ');
        } else if (is(n, "tab")) {
            out += '\t';
        } else if (is(n, "line-break")) {
            out += '\n';
        } else if (is(n, "annotation") || is(n, "note")) {
            // comments are no part of the value
        } else if (n.type() == pugi::node_element) {
            // Other elements, such as spans and links, contribute their text.
            appendText(n, out, depth + 1);
        }
    }
}

// An error result is written as an empty string value whose paragraph
// shows the error's name ("#DIV/0!"); that name is the cell's text.
QString cellText(const pugi::xml_node& cell)
{
    // For an error cell, string-value is ignored and the text of its paragraphs is used.
    const bool error = std::strcmp(cell.attribute("calcext:value-type").value(), "error") == 0;
    if (const pugi::xml_attribute s = attribute(cell, "string-value"); s && !error)
        return QString::fromUtf8(s.value());
    std::string text;
    bool first = true;
    // Paragraphs are joined with '\n', so two paragraphs "a" and "b" give "a\nb"; children other
    // than paragraphs are skipped.
    for (pugi::xml_node p = cell.first_child(); p; p = p.next_sibling()) {
        if (!is(p, "p"))
            continue;
        if (!first)
            text += '\n';
        first = false;
        appendText(p, text, 0);
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

TOdsWorkbookParser::TOdsWorkbookParser(TZipPackage& package)
    : m_package(package)
{
}

bool TOdsWorkbookParser::recognises(TZipPackage& package)
{
    if (!package.contains(kMimetype) || !package.contains(kContent))
        return false;
    const auto parts = package.read({kMimetype});
    const auto it = parts.find(kMimetype);
    // A prefix match, so a spreadsheet template, whose mimetype begins with the same text, is
    // recognised too.
    return it != parts.end() && it->second.compare(0, sizeof kSpreadsheetMime - 1, kSpreadsheetMime) == 0;
}

void TOdsWorkbookParser::parse(TXlsWorkbook& book)
{
    m_book = &book;
    auto parts = m_package.read({kContent});
    std::string text = std::move(parts[kContent]);
    pugi::xml_document doc;
    xmlpart::parse(text, doc);
    const pugi::xml_node spreadsheet = child(child(child(doc, "document-content"), "body"), "spreadsheet");
    if (!spreadsheet)
        throw XlsFormatError::damaged();
    for (pugi::xml_node table = spreadsheet.first_child(); table; table = table.next_sibling()) {
        if (!is(table, "table"))
            continue;
        // The row counter starts again at 0 for each table.
        TXlsWorkbook::Sheet& sheet = book.addSheet(QString::fromUtf8(attribute(table, "name").value()));
        uint64_t row = 0;
        // The row counter is passed by pointer so that rows inside nested groups carry on the same
        // count.
        readRows(table, sheet, &row, 0);
    }
}

void TOdsWorkbookParser::readRows(const pugi::xml_node& parent, TXlsWorkbook::Sheet& sheet, uint64_t* row,
                                  int depth)
{
    if (depth > kMaxDepth)
        throw XlsFormatError::damaged();
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (is(n, "table-row")) {
            // Rows from kMaxRows on are not read, and the advance is clamped to kMaxRows, so a
            // huge repeat on a trailing filler row only moves the counter.
            const uint64_t repeat = repeatCount(n, "number-rows-repeated");
            // Rows past the grid may only be the empty filler writers add.
            if (*row < TXlsWorkbook::kMaxRows)
                readRow(n, sheet, *row, repeat);
            *row += std::min<uint64_t>(repeat, TXlsWorkbook::kMaxRows);
        } else if (is(n, "table-header-rows") || is(n, "table-rows") || is(n, "table-row-group")) {
            readRows(n, sheet, row, depth + 1);
        }
    }
}

void TOdsWorkbookParser::readRow(const pugi::xml_node& rowNode, TXlsWorkbook::Sheet& sheet, uint64_t row,
                                 uint64_t repeat)
{
    using Kind = TXlsWorkbook::CellKind;
    uint64_t column = 0;
    for (pugi::xml_node cell = rowNode.first_child(); cell; cell = cell.next_sibling()) {
        // Covered cells still take up columns.
        const bool covered = is(cell, "covered-table-cell");
        if (!covered && !is(cell, "table-cell"))
            continue;
        const uint64_t columns = repeatCount(cell, "number-columns-repeated");
        const char* type = attribute(cell, "value-type").value();
        // Covered cells of a merged area read empty, as the sheet shows them.
        if (!covered && *type && std::strcmp(type, "void") != 0) {
            // A repeated cell with a value must fit in the grid, e.g. row 10 repeated kMaxRows
            // times is refused.
            if (row + repeat > TXlsWorkbook::kMaxRows || column + columns > TXlsWorkbook::kMaxColumns)
                throw XlsFormatError::damaged();
            // The budget is charged before expansion: a cell repeated over 2 rows and 3 columns
            // adds 6.
            m_cells += repeat * columns;
            if (m_cells > TXlsWorkbook::kMaxCells)
                throw XlsFormatError::tooLarge();

            Kind kind = Kind::Number;
            double number = 0;
            uint32_t text = 0;
            bool ok = true;
            if (std::strcmp(type, "string") == 0) {
                kind = Kind::Text;
                text = m_book->addText(cellText(cell));
            } else if (std::strcmp(type, "date") == 0) {
                ok = officetext::parseIsoDateTime(attribute(cell, "date-value").value(), &number);
                // A date outside the calendar serial range is kept as a plain number.
                kind = ok && CellVariant::isCalendarSerial(number) ? Kind::Date : Kind::Number;
            } else if (std::strcmp(type, "time") == 0) {
                ok = officetext::parseDuration(attribute(cell, "time-value").value(), &number);
            } else if (std::strcmp(type, "boolean") == 0) {
                const char* b = attribute(cell, "boolean-value").value();
                // "true" or "1" gives 1, anything else 0, stored as a number.
                number = std::strcmp(b, "true") == 0 || std::strcmp(b, "1") == 0 ? 1 : 0;
            } else {
                // float, percentage, currency: the plain value.
                ok = officetext::parseNumber(attribute(cell, "value").value(), &number);
            }
            if (!ok)
                throw XlsFormatError::damaged();
            // The same value, including a text's index, is stored at each of the repeat × columns
            // positions.
            for (uint64_t r = 0; r < repeat; ++r)
                for (uint64_t c = 0; c < columns; ++c)
                    sheet.cells.push_back({TXlsWorkbook::cellKey(unsigned(row + r), unsigned(column + c)), kind,
                                           text, number});
        }
        // The advance is clamped so that a huge column repeat cannot overflow the counter.
        column += std::min<uint64_t>(columns, TXlsWorkbook::kMaxColumns);
    }
}

} // namespace nolt
