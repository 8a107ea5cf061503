// The shared cell table of tests/fixtures/cells.xls: the text every reader
// backend must give for each listed cell (CellVariant::toText of CellValue /
// RangeValue), and the real extent of each sheet (ContentArea). Any backend
// test runs the same table:
//
//     for (const FixtureCell& c : kFixtureCells) { select c.sheet; compare
//         reader.RangeValue(c.address).toText() with c.expected }
//
// How values cross the interface (every backend does the same):
//   - numbers are CellVariant numbers, whatever their display format
//     (percent, currency, "0.00" all give the plain value);
//   - a cell whose number format is a date (or date and time) is a
//     CellVariant date; a time of day alone stays a number;
//   - texts are texts; an empty text (a formula giving "") reads as empty;
//   - booleans, constants or formula results, are the numbers 1 and 0
//     (LibreOffice keeps no separate boolean type; .xls BOOLERR boolean
//     records and boolean formula results become 1 / 0);
//   - error values, constants or formula results, are texts with the
//     error's name: "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?",
//     "#NUM!", "#N/A";
//   - a formula cell reads as its calculated (cached) value.
// tests/fixtures/make_fixtures.py writes the workbook; keep the two in step.
#pragma once

#include "spreadsheet/spreadsheet.h"

namespace nolt::fixture {

struct FixtureCell {
    const char* sheet;     // UTF-8
    const char* address;   // A1
    const char* expected;  // UTF-8 text form
};

inline constexpr const char* kCellsWorkbook = "cells.xls";
// Sheets of cells.xls in workbook order.
inline constexpr const char* kCellsSheets[] = {"Числа", "Текстове", "Дати", "Формули", "Отместен",
                                               "Празен"};

inline constexpr FixtureCell kFixtureCells[] = {
    // Numbers: integers, decimals, negatives, large and small magnitudes.
    {"Числа", "A1", "42"},
    {"Числа", "A2", "-7"},
    {"Числа", "A3", "1234.5"},
    {"Числа", "A4", "-0.25"},
    {"Числа", "A5", "0"},
    {"Числа", "A6", "0.1"},
    {"Числа", "A7", "123456789012.34"},
    {"Числа", "A8", "1E20"},
    {"Числа", "A9", "1.5E-7"},
    {"Числа", "A10", "0.0001"},
    {"Числа", "A11", "123456789012345"},
    {"Числа", "A12", "-1E15"},
    {"Числа", "B1", "1.5"},   // shown as 1.50
    {"Числа", "B2", "0.15"},  // shown as 15%
    {"Числа", "B3", "3"},     // shown as 3.00 лв.
    {"Числа", "B4", ""},      // blank
    {"Числа", "C6", ""},      // blank column inside the used area
    {"Числа", "D11", ""},
    {"Числа", "D12", "9"},
    {"Числа", "$D$12", "9"},  // absolute form of the same cell
    {"Числа", "E13", ""},     // outside the used area
    // Texts.
    {"Текстове", "A1", "Общо"},
    {"Текстове", "A2", "Ёж и ѝ; „кавички“"},
    {"Текстове", "A3", "  отстъп  "},
    {"Текстове", "A4", "00123"},
    {"Текстове", "A5", ""},  // formula giving ""
    {"Текстове", "A6", "Line1\nLine2"},
    {"Текстове", "B1", "Latin text"},
    {"Текстове", "B2", ""},
    // Dates in built-in and custom formats; a time of day alone is a number.
    {"Дати", "A1", "31.03.2005"},           // DD.MM.YYYY
    {"Дати", "A2", "01.12.2005"},           // D MMMM YYYY
    {"Дати", "A3", "02.01.1999"},           // MM/DD/YY
    {"Дати", "A4", "29.02.2024 13:45:00"},  // DD.MM.YYYY HH:MM:SS
    {"Дати", "A5", "31.03.2005"},           // NNNND, D MMMM YYYY
    {"Дати", "B1", "0.5"},                  // HH:MM
    // Formulas read as their results; booleans as 1/0; errors as their names.
    {"Формули", "A1", "5"},
    {"Формули", "A2", "2.5"},
    {"Формули", "A3", "Общо за отчета"},
    {"Формули", "A4", "1"},  // =1=1
    {"Формули", "A5", "0"},  // =1=2
    {"Формули", "A6", "#DIV/0!"},
    {"Формули", "A7", "#N/A"},
    {"Формули", "A8", "43"},  // reference to another sheet
    {"Формули", "A9", ""},    // =""
    {"Формули", "A10", "7.5"},
    {"Формули", "A11", "31.03.2005"},  // =DATE(2005;3;31) in a date format
    {"Формули", "A12", "1E21"},
    {"Формули", "B1", "1"},  // boolean TRUE constant
    {"Формули", "B2", "0"},  // boolean FALSE constant
    // Cells away from A1.
    {"Отместен", "C5", "1"},
    {"Отместен", "D7", "2.5"},
    {"Отместен", "E9", "край"},
    {"Отместен", "A1", ""},
    {"Отместен", "D6", ""},
    {"Празен", "A1", ""},
};

// The real extent of each sheet's cells (ContentArea).
struct FixtureArea {
    const char* sheet;
    CellArea area;
};
inline const FixtureArea kFixtureContentAreas[] = {
    {"Числа", {1, 1, 12, 4}},    {"Текстове", {1, 1, 6, 2}}, {"Дати", {1, 1, 5, 2}},
    {"Формули", {1, 1, 12, 2}}, {"Отместен", {5, 3, 9, 5}}, {"Празен", {1, 1, 0, 0}},
};

} // namespace nolt::fixture
