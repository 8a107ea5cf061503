// The rows an OLAP inquiry over report data analyses: every stored value of
// one sheet of one report for one period, with its file, row kind, column,
// division and data cell, under the captions users see.
#pragma once

#include "analysis/pivotdata.h"

#include <QHash>
#include <QString>

namespace nolt {

namespace db { class Transaction; }

struct TReportCubeKey {
    qint64 reportId = 0;
    qint64 periodId = 0;
    qint64 sheetId = 0;
};

// The data query as it is stored, with the parameters :report_id,
// :period_id and :sheet_id.
QString ReportCubeSql();
// Field name (upper case) -> caption ("VID_SHIF" -> "Вид - Шифър").
const QHash<QString, QString>& ReportCubeCaptions();
// Runs the data query in `transaction` and reads its rows.
TPivotData LoadReportCube(db::Transaction& transaction, const TReportCubeKey& key);

} // namespace nolt
