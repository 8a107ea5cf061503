// TSheetDescriptor: one data sheet of a template workbook as its "Sheets"
// worksheet describes it (an element-like text such as
// <sheet name="Баланс" MaxRow="120" MaxColumn="8">), read attribute by
// attribute the way the template's authors have always written them.
#pragma once

#include <QString>

namespace nolt {

struct TSheetDescriptor {
    QString name;
    int maxRow = 0;
    int maxColumn = 0;
    int dinFrom = 0;
    int dinTo = 0;
    int dinStep = 0;
    int dinColumn = 0;

    // True for a "Sheets" cell that holds a descriptor: its text, untrimmed,
    // begins with "<" and ends with ">".
    static bool IsDescriptor(const QString& cellText);

    // Reads every attribute from the cell text; a missing one reads "0".
    // A numeric attribute that is not an integer raises TReportDefError.
    static TSheetDescriptor Parse(const QString& cellText);

    // The value of one attribute: the first "<attribute> = "..."" anywhere
    // in the text, matched without regard to case; "0" when absent.
    static QString AttributeValue(const QString& cellText, const QString& attribute);
};

} // namespace nolt
