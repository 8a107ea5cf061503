// A small report with stored values, built with plain inserts, for the tests
// of the consolidated outputs.
#pragma once

#include "db/query.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QString>

namespace nolt {

class OutputsFixture {
public:
    OutputsFixture();

    // Runs one statement with named parameters in the fixture's transaction.
    void exec(const QString& sql, const QVariantMap& params = {});
    qint64 addReport(const QString& name);
    qint64 addSheet(qint64 reportId, const QString& xlsName, const QVariant& summary = QVariant(),
                    const QString& dinKey = QString());
    qint64 addVid(qint64 sheetId, const QString& shif, const QString& name, const QString& dinAddress = QString());
    qint64 addColumn(qint64 sheetId);
    qint64 addDataCell(qint64 sheetId, qint64 vidId, qint64 columnId, const QString& address);
    qint64 addDivision(const QString& shif, const QString& longName, bool fromIntake = false);
    qint64 addPeriod(const QString& name);
    qint64 addFile(qint64 divId, qint64 reportId, qint64 periodId);
    void addValue(qint64 fileId, qint64 cellId, double value);

    TestDatabase db;
    db::Transaction transaction;

private:
    qint64 next(const char* generator);
};

} // namespace nolt
