// TTableRowsLoader: the step of a file's processing that copies the rows of
// the ticked user-defined tables from the open workbook into their TBL_<n>
// tables (LoadTableRows). The file processor calls it once per file, after
// the cell values and before the workbook is closed, inside the file's
// transaction; without a loader no table rows are read.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }
class TRunFeedback;
class TSpreadsheet;
struct TTableRow;

struct TTableRowsContext {
    db::Transaction& transaction;
    TSpreadsheet& reader;             // the workbook is open
    const QVector<TTableRow>& tables; // mdTable, ticked rows are read
    qint64 fileId = 0;                // FILES.FILE_ID the rows are tagged with
    QString fileName;                 // FileName, for the information lines
    TRunFeedback& feedback;        // information lines, the tables bar
};

class TTableRowsLoader {
public:
    virtual ~TTableRowsLoader() = default;
    virtual void LoadTableRows(const TTableRowsContext& context) = 0;
};

} // namespace nolt
