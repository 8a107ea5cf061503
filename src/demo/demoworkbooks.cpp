/*
 * Writes the demo's three kinds of spreadsheet document: the marked-up template, the consolidation
 * template and one workbook per division. All three use writeFrame for the title, header and
 * column-number rows and writeLines for the lines. Purpose decides whether item cells get markup
 * tags, stay empty or get numbers. Group and total rows get a formula from lineFormula, with a
 * cached result from DemoValues when values are passed. The vehicle table is written after the
 * report sheets, because it goes on the first report sheet, which is looked up by name.
 */
#include "demo/demoworkbooks.h"

#include "demo/demousertable.h"

#include <algorithm>

namespace nolt::demo {

namespace {

// Markup writes tags in place of codes and data, Consolidation leaves data cells empty, and
// Division fills them in.
enum class Purpose { Markup, Consolidation, Division };

CellStyle numberStyle(const DemoColumn& column, bool bold)
{
    if (column.money)
        return bold ? CellStyle::BoldMoney : CellStyle::Money;
    return bold ? CellStyle::Bold : CellStyle::Plain;
}

QString joinRows(const QList<int>& rows, int column, QChar sign)
{
    QString out;
    for (const int r : rows)
        out += sign + OdfCell(r, column);
    return out;
}

// The formula of a group or total line in a column.
QString lineFormula(const DemoSheet& sheet, const DemoLine& line, int column)
{
    if (line.kind == LineKind::Group) {
        const QList<const DemoLine*> items = sheet.children(line.code);
        // Takes the first and last child rows, so the items must sit on consecutive rows below the
        // group, as addGroup places them.
        return QStringLiteral("=SUM(%1)").arg(OdfColumnRange(column, items.first()->row, items.last()->row));
    }
    const QList<int>& plus = line.plusRows;
    // Needs no subtractions and more than two consecutive rows. Sales' rows 5 to 12 (8 rows, 12 -
    // 5 = 7) become one range sum; personnel's 5, 8 and 12 are not consecutive.
    const bool contiguous = line.minusRows.isEmpty() && plus.size() > 2 && plus.last() - plus.first() == plus.size() - 1;
    if (contiguous)
        return QStringLiteral("=SUM(%1)").arg(OdfColumnRange(column, plus.first(), plus.last()));
    // mid(1) drops the leading '+'. Finance's result becomes row 5's cell minus row 9's.
    QString expression = joinRows(plus, column, QLatin1Char('+')).mid(1);
    expression += joinRows(line.minusRows, column, QLatin1Char('-'));
    return QLatin1Char('=') + expression;
}

void writeFrame(FodsSheet& out, const DemoSheet& sheet, const QString& divisionText, Purpose purpose)
{
    // The markup template gets wider columns to fit the tags.
    out.setColumnWidth(DemoSheet::kCodeColumn, purpose == Purpose::Markup ? 9.0 : 1.6);
    out.setColumnWidth(DemoSheet::kLabelColumn, 8.5);
    for (const DemoColumn& c : sheet.columns)
        out.setColumnWidth(c.column, purpose == Purpose::Markup ? 9.0 : 3.6);
    out.setText(DemoSheet::kTitleRow, 1, sheet.title, CellStyle::Bold);
    out.setText(DemoSheet::kDivisionRow, 1, QStringLiteral("Поделение:"));
    out.setText(DemoSheet::kDivisionRow, DemoSheet::kLabelColumn, divisionText, CellStyle::Bold);
    out.setText(DemoSheet::kHeaderRow, DemoSheet::kCodeColumn, QStringLiteral("Код"), CellStyle::Bold);
    out.setText(DemoSheet::kHeaderRow, DemoSheet::kLabelColumn, sheet.lineHeader, CellStyle::Bold);
    out.setText(DemoSheet::kNumberRow, DemoSheet::kCodeColumn, QStringLiteral("А"));
    out.setText(DemoSheet::kNumberRow, DemoSheet::kLabelColumn, QStringLiteral("Б"));
    for (int i = 0; i < sheet.columns.size(); ++i) {
        const DemoColumn& c = sheet.columns[i];
        out.setText(DemoSheet::kHeaderRow, c.column, c.name, CellStyle::Bold);
        if (purpose == Purpose::Markup)
            out.setText(DemoSheet::kNumberRow, c.column,
                        QStringLiteral("<column name=\"@[0,-1]\" shif=\"%1\"/>").arg(c.code));
        else
            out.setNumber(DemoSheet::kNumberRow, c.column, QString::number(i + 1));
    }
}

// The markup of a line's code cell: a group declares itself with its items
// nested inside (names taken from the labels beside them); a top-level item
// declares itself, with its key cell when the sheet has a dynamic area.
QString rowKindMarkup(const DemoSheet& sheet, const DemoLine& line)
{
    const QString self = QStringLiteral("<vid name=\"@[1,0]\" shif=\"%1\"").arg(line.code);
    if (line.kind == LineKind::Group) {
        QString text = self + QLatin1Char('>');
        for (const DemoLine* item : sheet.children(line.code))
            text += QStringLiteral("<vid name=\"@[1,%1]\" shif=\"%2\"/>").arg(item->row - line.row).arg(item->code);
        return text + QStringLiteral("</vid>");
    }
    if (sheet.dynamic)
        return self + QStringLiteral(" DinAddress=\"@this\"/>");
    return self + QStringLiteral("/>");
}

QString dataCellMarkup(const DemoLine& item, const DemoColumn& column)
{
    // The row offset runs from the item's row to the header row: an item on row 6 gets 3 - 6 = -3.
    // After %1 is filled, the three-argument arg fills %2, %3 and %4 in order.
    return QStringLiteral("<datacell name=\"@[col=B], @[0,%1]\" shif=\"%2\" address=\"@this\" vid=\"%3\" column=\"%4\"/>")
        .arg(DemoSheet::kHeaderRow - item.row)
        .arg(DataCellCode(item, column), item.code, column.code);
}

void writeLines(FodsSheet& out, const DemoReport& report, int sheetIndex, Purpose purpose,
                const DemoValues* values, bool reordered)
{
    const DemoSheet& sheet = report.sheets.at(sheetIndex);
    // Which line each row shows: a reordering division lists the items of a
    // dynamic area bottom up.
    QList<const DemoLine*> shown;
    for (const DemoLine& l : sheet.lines)
        shown.append(&l);
    if (reordered && sheet.dynamic) {
        QList<const DemoLine*> items = sheet.items();
        std::reverse(items.begin(), items.end());
        int next = 0;
        // Item slots, in line order, take the reversed items, so sales' rows 5 to 12 show P08 down
        // to P01. The total keeps its range, so its sum is unchanged.
        for (const DemoLine*& l : shown)
            if (l->kind == LineKind::Item)
                l = items[next++];
    }
    for (int i = 0; i < sheet.lines.size(); ++i) {
        const int row = sheet.lines[i].row;
        const DemoLine& line = *shown[i];
        const bool bold = line.kind != LineKind::Item;
        // Nested items declare nothing, since their group's tag covers them; they only get their
        // code.
        const bool declares = line.kind == LineKind::Group || (line.kind == LineKind::Item && line.parent.isEmpty());
        if (purpose == Purpose::Markup && declares)
            out.setText(row, DemoSheet::kCodeColumn, rowKindMarkup(sheet, line));
        else if (line.kind != LineKind::Total)
            out.setText(row, DemoSheet::kCodeColumn, line.code, bold ? CellStyle::Bold : CellStyle::Plain);
        out.setText(row, DemoSheet::kLabelColumn, line.name, bold ? CellStyle::Bold : CellStyle::Plain);
        for (const DemoColumn& c : sheet.columns) {
            if (line.kind == LineKind::Item) {
                if (purpose == Purpose::Markup)
                    out.setText(row, c.column, dataCellMarkup(line, c));
                else if (values && values->has(sheetIndex, line.code, c.code))
                    out.setNumber(row, c.column, CentsText(values->cents(sheetIndex, line.code, c.code)),
                                  numberStyle(c, false));
                continue;
            }
            // Without values the cached result is 0.
            const qint64 cached = values ? values->lineCents(report, sheetIndex, line, c) : 0;
            out.setFormula(row, c.column, lineFormula(sheet, line, c.column), CentsText(cached), numberStyle(c, true));
        }
    }
}

void writeSheetsSheet(FodsDocument& document, const DemoReport& report)
{
    // This sheet comes first in the template and holds one descriptor per report sheet from row 2.
    // Personnel, for example, gets MaxRow 15 and MaxColumn 5, and sales also gets DinFrom 5 and
    // DinTo 12.
    FodsSheet& out = document.addSheet(kSheetsSheet);
    out.setColumnWidth(1, 14.0);
    out.setText(1, 1, QStringLiteral("Листове на отчета"), CellStyle::Bold);
    int row = 2;
    for (const DemoSheet& sheet : report.sheets) {
        QString descriptor = QStringLiteral("<sheet name=\"%1\" MaxRow=\"%2\" MaxColumn=\"%3\"")
                                 .arg(sheet.name)
                                 .arg(sheet.maxRow())
                                 .arg(sheet.maxColumn());
        if (sheet.dynamic)
            descriptor += QStringLiteral(" DinFrom=\"%1\" DinTo=\"%2\"").arg(sheet.dinFrom()).arg(sheet.dinTo());
        out.setText(row++, 1, descriptor + QLatin1Char('>'));
    }
}

} // namespace

FodsDocument MarkedUpTemplate(const DemoReport& report)
{
    FodsDocument document;
    writeSheetsSheet(document, report);
    for (int i = 0; i < report.sheets.size(); ++i) {
        FodsSheet& out = document.addSheet(report.sheets[i].name);
        // The division text is empty in the markup template.
        writeFrame(out, report.sheets[i], QString(), Purpose::Markup);
        writeLines(out, report, i, Purpose::Markup, nullptr, false);
    }
    return document;
}

FodsDocument ConsolidationTemplate(const DemoReport& report)
{
    FodsDocument document;
    for (int i = 0; i < report.sheets.size(); ++i) {
        FodsSheet& out = document.addSheet(report.sheets[i].name);
        writeFrame(out, report.sheets[i], QStringLiteral("Всички клонове, ") + report.periodName,
                   Purpose::Consolidation);
        writeLines(out, report, i, Purpose::Consolidation, nullptr, false);
    }
    // The user table's rows are listed under this frame.
    const DemoVehicleTable vehicles = DemoVehicleTable::Standard(report);
    // Must follow the loop, because the vehicle sheet is looked up among the sheets just added.
    vehicles.WriteFrame(document.sheet(vehicles.sheet), true);
    return document;
}

FodsDocument DivisionWorkbook(const DemoReport& report, const DemoDivision& division, const DemoValues& values)
{
    FodsDocument document;
    for (int i = 0; i < report.sheets.size(); ++i) {
        FodsSheet& out = document.addSheet(report.sheets[i].name);
        writeFrame(out, report.sheets[i], division.longName + QStringLiteral(", ") + report.periodName,
                   Purpose::Division);
        writeLines(out, report, i, Purpose::Division, &values, division.reordered);
    }
    const DemoVehicleTable vehicles = DemoVehicleTable::Standard(report);
    FodsSheet& listSheet = document.sheet(vehicles.sheet);
    vehicles.WriteFrame(listSheet, false);
    // The index is looked up by code so DivisionVehicles gets the division's position in the
    // report's list. An unknown code writes no rows.
    for (int i = 0; i < report.divisions.size(); ++i)
        if (report.divisions[i].code == division.code)
            vehicles.WriteRows(listSheet, DivisionVehicles(i));
    return document;
}

} // namespace nolt::demo
