// The intake window's in-memory lists: the files of the folder (mdFiles),
// the report's sheets (mdSheet) and its active user-defined tables
// (mdTable). They live as long as the window and drive the run.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace nolt {

// Xls stands for a workbook of any format the reader takes (.xls, .xlsx, .ods).
enum class TFileType { Xls = 0, Zip = 1 };

// One listed file.
struct TFileRow {
    bool active = true;          // Active: ticked for processing
    QString fileName;            // FileName, without folder, as found
    TFileType fileType = TFileType::Xls;
    qint64 divId = 0;            // DivID; 0 when the file found no division
    QString divName;             // DIV_NAME, the text shown as the division
};

// One sheet of the report that owns data cells (SHEETS).
struct TSheetRow {
    qint64 id = 0;               // ID = SHEET_ID
    bool active = true;
    QString xlsName;             // XLS_NAME = SHEET_XLS_NAME
    int dinFrom = 0;
    int dinTo = 0;
    int dinStep = 0;
    int dinColumn = 0;
    QString dinKey;              // DIN_KEY: "Shif", "Name" or empty
};

// One generated, active user-defined table of the report (TABLES).
struct TTableRow {
    bool active = true;          // ACTIVE
    qint64 tblId = 0;
    QString tblName;
    int critCell = 0;
    QString critExp;
    QString sheetName;
    qint64 tblBegin = 0;
    qint64 tblEnd = 0;
};

struct TIntakeLists {
    QVector<TFileRow> files;
    QVector<TSheetRow> sheets;
    QVector<TTableRow> tables;
};

// Sets the active flag of every row of one list ("Всички" / "Никой").
template <typename Row>
void SetAllActive(QVector<Row>& rows, bool active)
{
    for (Row& row : rows)
        row.active = active;
}

} // namespace nolt
