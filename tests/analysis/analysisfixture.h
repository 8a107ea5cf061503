// A report with two sheets and stored values of three divisions for two
// periods, built with plain inserts, for the tests of the OLAP inquiries.
#pragma once

#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QString>
#include <QVariantMap>

namespace nolt {

class AnalysisFixture {
public:
    AnalysisFixture();

    void exec(const QString& sql, const QVariantMap& params = {});
    qint64 next(const char* generator);

    TestDatabase db;
    db::Transaction transaction;
    qint64 reportId = 0;
    qint64 otherReportId = 0;
    qint64 sheetId = 0;       // 4 row kinds x 3 columns, values of every division
    qint64 otherSheetId = 0;  // values too, never in the first sheet's pivot
    qint64 periodId = 0;      // the period with values
    qint64 emptyPeriodId = 0; // a period without values
    qint64 divisionIds[3] = {};
    QVector<qint64> fileIds;  // files of the first period
    double sheetTotal = 0;    // sum of the first sheet's values in the first period
    int sheetValues = 0;      // how many there are
};

} // namespace nolt
