/*
 * Writes workbooks as flat OpenDocument spreadsheet XML. FodsSheet keeps its cells in a map from
 * row to a map from column to cell, so the set methods may fill them in any order. Its toXml walks
 * both maps in ascending key order and pads the gaps with repeated empty rows and cells, so each
 * cell lands at its key. FodsDocument holds its sheets in insertion order and writes the shared
 * automatic styles once, before the sheets' tables. Among those styles is one column style per
 * distinct width across all sheets, and each sheet's column style names must match them, so both
 * sides round widths the same way.
 */
#include "demo/fodsdocument.h"

#include "spreadsheet/celladdress.h"

namespace nolt::demo {

namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Plain gives empty text, which cellXml takes as "no style attribute"; the other names must match
// the styles FodsDocument::toXml declares.
QString styleName(CellStyle style)
{
    switch (style) {
    case CellStyle::Plain:
        return {};
    case CellStyle::Bold:
        return QStringLiteral("ceBold");
    case CellStyle::Money:
        return QStringLiteral("ceMoney");
    case CellStyle::BoldMoney:
        return QStringLiteral("ceBoldMoney");
    case CellStyle::Date:
        return QStringLiteral("ceDate");
    }
    return {};
}

QString cellXml(const FodsCell& cell)
{
    QString attributes;
    const QString style = styleName(cell.style);
    if (!style.isEmpty())
        attributes += QStringLiteral(" table:style-name=\"%1\"").arg(style);
    switch (cell.kind) {
    case FodsCell::Kind::Text:
        // Text and formulas pass through HTML escaping; numbers, cached values and dates are
        // written as given, so they must hold no markup characters.
        return QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>")
            .arg(attributes, escaped(cell.text));
    case FodsCell::Kind::Number:
        return QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"><text:p>%2</text:p></table:table-cell>")
            .arg(attributes, cell.text);
    case FodsCell::Kind::Formula:
        // The cached value goes both into office:value and into the shown paragraph, so a reader
        // that does not recalculate still sees it.
        return QStringLiteral("<table:table-cell%1 table:formula=\"of:%2\" office:value-type=\"float\" office:value=\"%3\"><text:p>%3</text:p></table:table-cell>")
            .arg(attributes, escaped(cell.text), cell.cached);
    case FodsCell::Kind::Date:
        return QStringLiteral("<table:table-cell%1 office:value-type=\"date\" office:date-value=\"%2\"><text:p>%2</text:p></table:table-cell>")
            .arg(attributes, cell.text);
    }
    return {};
}

} // namespace

QString OdfCell(int row, int column)
{
    return QStringLiteral("[.%1%2]").arg(ColumnLetters(column)).arg(row);
}

QString OdfColumnRange(int column, int firstRow, int lastRow)
{
    const QString letters = ColumnLetters(column);
    // The same letters stand at both ends, so the range stays on one column.
    return QStringLiteral("[.%1%2:.%1%3]").arg(letters).arg(firstRow).arg(lastRow);
}

void FodsSheet::setText(int row, int column, const QString& text, CellStyle style)
{
    // operator[] creates the row map on first use and replaces any cell already at that position;
    // the other setters behave the same way.
    m_rows[row][column] = FodsCell{FodsCell::Kind::Text, text, {}, style};
}

void FodsSheet::setNumber(int row, int column, const QString& value, CellStyle style)
{
    m_rows[row][column] = FodsCell{FodsCell::Kind::Number, value, {}, style};
}

void FodsSheet::setDate(int row, int column, const QDate& date)
{
    // The date is stored as ISO text, which ODF's date-value needs; the ceDate style shows it as
    // day.month.year.
    m_rows[row][column] = FodsCell{FodsCell::Kind::Date, date.toString(QStringLiteral("yyyy-MM-dd")), {}, CellStyle::Date};
}

void FodsSheet::setFormula(int row, int column, const QString& formula, const QString& cached, CellStyle style)
{
    m_rows[row][column] = FodsCell{FodsCell::Kind::Formula, formula, cached, style};
}

const FodsCell* FodsSheet::cell(int row, int column) const
{
    // constFind keeps a lookup from inserting empty rows or cells, as operator[] would on a
    // non-const map.
    const auto r = m_rows.constFind(row);
    if (r == m_rows.constEnd())
        return nullptr;
    const auto c = r->constFind(column);
    return c == r->constEnd() ? nullptr : &*c;
}

QByteArray FodsSheet::toXml() const
{
    QString out = QStringLiteral("<table:table table:name=\"%1\">\n").arg(escaped(m_name));
    // Column elements are written only up to the highest column given a width; columns after it
    // get no column element.
    const int lastWidthColumn = m_widths.isEmpty() ? 0 : m_widths.lastKey();
    for (int c = 1; c <= lastWidthColumn; ++c) {
        // The width in centimetres times ten, rounded, names the style, so 2.5 cm gives cw25. A
        // column below the last one given a width but with none of its own gets coDefault, 2.3 cm.
        const QString style = m_widths.contains(c) ? QStringLiteral("cw%1").arg(qRound(m_widths[c] * 10))
                                                   : QStringLiteral("coDefault");
        out += QStringLiteral("<table:table-column table:style-name=\"%1\"/>\n").arg(style);
    }
    int nextRow = 1;
    for (auto r = m_rows.constBegin(); r != m_rows.constEnd(); ++r) {
        // Example: with cells only in rows 1 and 4, nextRow is 2 after row 1, so one element
        // repeating 2 empty rows comes before row 4.
        if (r.key() > nextRow)
            out += QStringLiteral("<table:table-row table:number-rows-repeated=\"%1\"><table:table-cell/></table:table-row>\n")
                       .arg(r.key() - nextRow);
        out += QStringLiteral("<table:table-row>");
        int nextColumn = 1;
        for (auto c = r->constBegin(); c != r->constEnd(); ++c) {
            // The same padding applies within a row: cells at columns 1 and 3 get one repeated
            // empty cell between them.
            if (c.key() > nextColumn)
                out += QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>").arg(c.key() - nextColumn);
            out += cellXml(*c);
            nextColumn = c.key() + 1;
        }
        out += QStringLiteral("</table:table-row>\n");
        nextRow = r.key() + 1;
    }
    out += QStringLiteral("</table:table>\n");
    // UTF-8, matching the declaration FodsDocument::toXml writes ahead of the sheets.
    return out.toUtf8();
}

FodsSheet& FodsDocument::sheet(const QString& name)
{
    // Lookup is linear and by exact name; the first match wins.
    for (FodsSheet& s : m_sheets)
        if (s.name() == name)
            return s;
    return addSheet(name);
}

FodsSheet& FodsDocument::addSheet(const QString& name)
{
    // The reference points into m_sheets, so appending another sheet may move it; take a fresh
    // reference after adding sheets.
    m_sheets.append(FodsSheet(name));
    return m_sheets.last();
}

QByteArray FodsDocument::toXml() const
{
    QByteArray out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
        " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
        " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\""
        " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:automatic-styles>\n"
        "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\""
        " number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>\n"
        "<number:date-style style:name=\"D1\"><number:day number:style=\"long\"/><number:text>.</number:text>"
        "<number:month number:style=\"long\"/><number:text>.</number:text><number:year number:style=\"long\"/>"
        "</number:date-style>\n"
        "<style:style style:name=\"ceDate\" style:family=\"table-cell\" style:data-style-name=\"D1\"/>\n"
        "<style:style style:name=\"ceBold\" style:family=\"table-cell\"><style:text-properties fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"ceMoney\" style:family=\"table-cell\" style:data-style-name=\"N2\"/>\n"
        "<style:style style:name=\"ceBoldMoney\" style:family=\"table-cell\" style:data-style-name=\"N2\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"coDefault\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"2.3cm\"/></style:style>\n";
    // One column style per width (in millimetres) that any sheet uses.
    QList<int> widths;
    // Widths are deduplicated across sheets by their rounded millimetre value, in first-seen
    // order, so two sheets sharing a width share one style.
    for (const FodsSheet& sheet : m_sheets)
        for (const double cm : sheet.columnWidths())
            if (!widths.contains(qRound(cm * 10)))
                widths.append(qRound(cm * 10));
    for (const int mm : widths)
        out += QStringLiteral("<style:style style:name=\"cw%1\" style:family=\"table-column\">"
                              "<style:table-column-properties style:column-width=\"%1mm\"/></style:style>\n")
                   .arg(mm)
                   .toUtf8();
    // Every style is declared before the body, which is why the sheets are written last.
    out += "</office:automatic-styles>\n<office:body><office:spreadsheet>\n";
    for (const FodsSheet& sheet : m_sheets)
        out += sheet.toXml();
    out += "</office:spreadsheet></office:body></office:document>\n";
    return out;
}

} // namespace nolt::demo
