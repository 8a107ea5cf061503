// The rows an OLAP inquiry over a user-defined table analyses: every row
// the table TBL_<n> holds for the files of one report and period, with the
// division's name and code and the report's name, and one field per
// column of the table.
#pragma once

#include "analysis/cubesession.h"
#include "analysis/pivotdata.h"

#include <QString>

namespace nolt {

namespace db { class Transaction; }

// The statement for the table's columns (TBL_<c>, in TS_CELL order). The
// columns keep their database names; the users' captions (TS_NAME) become
// the fields' captions and never enter the statement, so a caption with a
// double quote, or one longer than an identifier may be, cannot break it.
QString TableCubeSql(qint64 tableId, qint64 reportId, qint64 periodId, const QList<int>& cells);
// Reads the table's columns and runs the statement.
TPivotData LoadTableCube(db::Transaction& transaction, qint64 tableId, qint64 reportId, qint64 periodId);

// The report's tables an inquiry can read: created (GENERATED = 1) and
// active, ordered by name.
struct TCubeTable {
    qint64 id = 0;        // TBL_ID
    QString name;         // TBL_NAME
    QString sheetName;    // SHEET_NAME
};
QVector<TCubeTable> CubeTables(db::Transaction& transaction, qint64 reportId);

// The inquiry over one user table; its saved inquiries live in TBL_SPR.
class TTableCubeSession : public TCubeSession {
public:
    explicit TTableCubeSession(db::Transaction& transaction);

protected:
    TPivotData LoadRows(db::Transaction& transaction) override;
};

} // namespace nolt
