// Evaluation of report checks over the workbook that a reader has open: each
// active check selects its worksheet, reads its cell as text and compares it
// with the expected text exactly (case-sensitive). The intake calls this once
// per submitted file and lists the failures it returns.
#pragma once

#include "reportdef/checks/reportcheck.h"

#include <QString>
#include <QVector>

namespace nolt {

class TSpreadsheet;

// A check whose cell did not hold the expected text.
struct TCheckFailure {
    QString checkName;
    QString valueFound;
};

// Runs the active checks, in the given order, over the open workbook.
// A worksheet the workbook lacks ends the run with the reader's
// SpreadsheetError (the file does not have the report's layout at all); a
// cell that cannot be read (a malformed address) skips that check only.
QVector<TCheckFailure> EvaluateReportChecks(TSpreadsheet& reader,
                                            const QVector<TReportCheck>& checks);

// The findings line of one failure: a tab, the check's name, ": ", the value
// read, a line break.
QString FormatCheckFailure(const TCheckFailure& failure);

} // namespace nolt
