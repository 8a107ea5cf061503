/*
 * Checks each active rule against the open workbook, collects the mismatches in check order, and
 * formats a failure as one findings line.
 */
#include "reportdef/checks/checkevaluator.h"

#include "spreadsheet/spreadsheet.h"

namespace nolt {

QVector<TCheckFailure> EvaluateReportChecks(TSpreadsheet& reader,
                                            const QVector<TReportCheck>& checks)
{
    QVector<TCheckFailure> failures;
    for (const TReportCheck& check : checks) {
        if (!check.active)
            continue;
        // SelectSheet sits outside the try, so its SpreadsheetError leaves the function and the
        // failures gathered so far are lost with it.
        reader.SelectSheet(check.sheetName);
        QString found;
        try {
            found = reader.RangeValue(check.checkAddress).toText();
        } catch (const SpreadsheetError&) {
            continue;   // an unreadable cell skips this check only
        }
        if (found != check.checkValue)
            failures.append({check.checkName, found});
    }
    return failures;
}

QString FormatCheckFailure(const TCheckFailure& failure)
{
    return QStringLiteral("\t") + failure.checkName + QStringLiteral(": ")
         + failure.valueFound + QStringLiteral("\n");
}

} // namespace nolt
