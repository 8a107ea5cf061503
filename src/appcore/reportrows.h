// The rows of a report's tick lists — its sheets and its user-defined
// tables — as the intake and the consolidation read them and the windows
// show them with a tick each. Each run loads them its own way (which sheets
// and tables take part, ticked or not) into these same rows.
#pragma once

#include <QString>
#include <QtGlobal>

namespace nolt {

// One sheet of the report that owns data cells (SHEETS).
struct TSheetRow {
    qint64 id = 0;               // SHEET_ID
    bool active = true;          // ticked: the run reads or fills it
    QString xlsName;             // SHEET_XLS_NAME: the worksheet's name
    int dinFrom = 0;             // the dynamic area: DIN_FROM, DIN_TO,
    int dinTo = 0;               // DIN_STEP and DIN_COLUMN
    int dinStep = 0;
    int dinColumn = 0;
    QString dinKey;              // DIN_KEY: "Shif", "Name" or empty
};

// One user-defined table of the report (TABLES).
struct TTableRow {
    bool active = true;          // ticked: the run reads or lists it
    qint64 tblId = 0;
    QString tblName;
    int critCell = 0;            // CRIT_CELL and CRIT_EXP: which rows belong
    QString critExp;
    QString sheetName;           // the sheet the table's rows come from
    qint64 tblBegin = 0;
    qint64 tblEnd = 0;
    QString sheetSprName;        // the template sheet to list them on, when given
    qint64 sheetSprBegin = 0;    // the first template row, when in 1..65535
    int divCol = 0;              // the column of the division label, when in 1..255
};

} // namespace nolt
