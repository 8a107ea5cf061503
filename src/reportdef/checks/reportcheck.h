// TReportCheck: one row of CHECK_REPORT, the expectation that a cell of a
// worksheet in every division's workbook holds a given text.
#pragma once

#include <QString>

namespace nolt {

struct TReportCheck {
    qint64 id = 0;           // CR_ID
    qint64 reportId = 0;     // REPORT_ID
    bool active = true;      // ACT = 1
    QString sheetName;       // SHEET_NAME
    QString checkName;       // CHECK_NAME
    QString checkAddress;    // CHECK_ADDRESS, A1 style
    QString checkValue;      // CHECK_VALUE, compared exactly
};

} // namespace nolt
