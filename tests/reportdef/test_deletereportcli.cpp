// nolt2005-cli delete-report: the collected data only, then the whole report;
// an unknown report is an error that changes nothing.
#include "reportsettingsfixture.h"

#include "db/scalar.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Runs the delete-report command as a child process on the fixture database, first for an unknown
// report, then for the data only, then for the whole report, reopening the database between runs
// to count rows. deleteReport returns the exit code, or -1 when the process did not end normally,
// and can hand back the error stream.
int deleteReport(const QString& db, const QStringList& more, QString* err = nullptr)
{
    QProcess p;
    p.start(NOLT_CLI_PATH, QStringList{"delete-report", "--db", db} + more);
    p.waitForFinished(60000);
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

qint64 countOf(TestDatabase& database, const char* sql)
{
    db::Transaction tr(database.connection(), db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    return db::Scalar::integer(tr, QString::fromUtf8(sql));
}

} // namespace

TEST(DeleteReportCli, DataOnlyThenTheWholeReport)
{
    TestDatabase database;
    addFixture(database.connection());
    database.close();

    QString err;
    EXPECT_EQ(deleteReport(database.path(), {"--report", "Няма такъв"}, &err), 1);
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(deleteReport(database.path(), {"--report", "Баланс", "--data-only"}, &err), 0) << err.toStdString();
    database.reopen();
    // Data-only removes report 1's file and its two values but keeps report 2's file and value and
    // all six data-cell definitions.
    EXPECT_EQ(countOf(database, "select count(*) from FILES"), 1);
    EXPECT_EQ(countOf(database, "select count(*) from CELL_DATA"), 1);
    EXPECT_EQ(countOf(database, "select count(*) from DATA_CELLS"), 6);
    database.close();

    EXPECT_EQ(deleteReport(database.path(), {"--report", "Баланс"}, &err), 0) << err.toStdString();
    database.reopen();
    // Only report 2 remains, with its sheet 20 and cell 320.
    EXPECT_EQ(countOf(database, "select count(*) from REPORT"), 1);
    EXPECT_EQ(countOf(database, "select count(*) from SHEETS"), 1);
    EXPECT_EQ(countOf(database, "select count(*) from DATA_CELLS"), 1);
}
