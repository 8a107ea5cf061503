// The definition of a user-defined table as TABLES and TBL_STRUCT hold it:
// which sheet and rows the intake reads, the criterion that ends the list,
// where the consolidation lists the rows, and the table's columns.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace nolt {

// One TBL_STRUCT row. Length and scale are 0 when empty.
struct TTableColumn {
    qint64 tsId = 0;
    qint64 tblId = 0;
    int cell = 0;          // TS_CELL: sheet column number, suffix of TBL_<c>
    QString type;          // TS_TYPE: VARCHAR, INTEGER, NUMERIC or DATE
    int size = 0;          // TS_SIZE
    int scale = 0;         // TS_SCALE
    QString name;          // TS_NAME: the user's caption
};

// One TABLES row.
struct TTableDefinition {
    qint64 tblId = 0;
    qint64 reportId = 0;
    QString name;                  // TBL_NAME
    QString sheetName;             // SHEET_NAME: the sheet the rows come from
    int orient = 0;                // TBL_ORIENT, stored only
    int critCell = 0;              // CRIT_CELL: column of the criterion cell
    QString critExp;               // CRIT_EXP: expression, or "*" for none
    std::optional<qint64> begin;   // TBL_BEGIN
    std::optional<qint64> end;     // TBL_END
    QString sprSheet;              // SHEET_SPR_NAME
    qint64 sprBegin = 0;           // SHEET_SPR_BEGIN
    int divInfoCol = 0;            // DIV_INFO_COL
    bool generated = false;        // GENERATED = 1: TBL_<n> exists
    bool active = false;           // TBL_ACTIVE = 1

    // A new row of a report: inactive, horizontal, rows 1 to 65536.
    static TTableDefinition New(qint64 reportId);
};

// The criterion choices the editor offers: "Има стойност" and "Всички записи".
inline QString CriterionHasValue() { return QStringLiteral(".+"); }
inline QString CriterionAllRows() { return QStringLiteral("*"); }

// The messages that refuse saving a table row, collected in one text
// ("Въведете Sheet !!!", "Въведете начало", "Въведете Край"); empty when the
// row may be saved.
QString TableRowErrors(const QString& sheetName, bool beginEmpty, bool endEmpty);

// The first message that refuses saving a column row (both fields, then
// "Дължина", then "Точност"); empty when the row may be saved. An empty
// cell or type is given as 0 and the empty text, an empty length or scale
// as 0.
QString ColumnRowError(int cell, const QString& type, int size, int scale);

// Messages shown by the editor.
namespace UserTableMessages {
inline QString ColumnExists() { return QStringLiteral("Колоната вече съществува !!!"); }
inline QString TableExists() { return QStringLiteral("Таблицата вече съществува !!!"); }
inline QString CannotDelete()
{
    return QStringLiteral("Не можете да изтриете записа проверете дали таблицата се използва !!! ");
}
} // namespace UserTableMessages

} // namespace nolt
