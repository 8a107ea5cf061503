// The intake window's in-memory lists: the files of the folder (mdFiles),
// the report's sheets (mdSheet) and its active user-defined tables
// (mdTable). They live as long as the window and drive the run.
#pragma once

#include "appcore/reportrows.h"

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
