// The intake's value writer: values sent in EXECUTE BLOCK batches to the
// Firebird server store exactly what one insert per value stores, on the
// running test server (scripts/fbserver.sh) and on the embedded engine.
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "intake/celldatawriter.h"
#include "schema/createdatabase.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace nolt;

namespace {

constexpr int kCells = 600;   // two full batches and a tail of 100

// A report with kCells data cells and two files of one period.
void Prepare(db::Transaction& tr)
{
    db::Query q(tr);
    q.execute("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'R')");
    q.execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, 'P')");
    q.execute("insert into DIVISIONS (DIV_ID, DIV_SHIF) values (1, '1')");
    q.execute("insert into SHEETS (SHEET_ID, SHEET_NAME, REPORT_ID) values (1, 'S', 1)");
    q.execute("insert into VID (VID_ID, SHEET_ID) values (1, 1)");
    q.execute("insert into COLUMNS (COLUMN_ID, SHEET_ID) values (1, 1)");
    q.prepare("insert into DATA_CELLS (CELL_ID, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) values (:id, :a, 1, 1, 1)");
    for (int i = 1; i <= kCells; ++i) {
        q.setParams({{"id", i}, {"a", QStringLiteral("$B$%1").arg(i)}});
        q.execute();
    }
    for (int f = 1; f <= 2; ++f)
        q.execute("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME) values (:f, 1, 1, 1, 'x')",
                  {{"f", f}});
}

// Values that round in every direction at two decimals, large and small.
double ValueFor(int i)
{
    static const double edge[] = {0.005, 1.005, -2.675, 0.125, -0.125, 1e15 + 0.015, -99999999.995,
                                  12.345, 1.0 / 3.0, 2.0 / 3.0, 0.01, -0.01, 123456789.125};
    constexpr int n = sizeof edge / sizeof edge[0];
    return i <= n ? edge[i - 1] : (i * 7919 % 100003) / 7.0 - 5000;
}

// DATACELL_ID -> stored value as exact text, for one file.
QMap<qint64, QString> Stored(db::Transaction& tr, qint64 file)
{
    db::Query q(tr);
    q.execute("select DATACELL_ID, CELL_VALUE from CELL_DATA where FILE_ID = :f", {{"f", file}});
    QMap<qint64, QString> out;
    while (q.next())
        out.insert(q.value(0).toLongLong(), q.numeric(1).toString());
    return out;
}

void ExpectBatchedSameAsPerRow(db::Connection& connection)
{
    db::Transaction tr(connection);
    Prepare(tr);
    {
        TCellDataWriter perRow(tr, false);
        TCellDataWriter batched(tr, true);
        for (int i = 1; i <= kCells; ++i) {
            perRow.Add(1, i, ValueFor(i));
            batched.Add(2, i, ValueFor(i));
        }
        perRow.Flush();
        batched.Flush();
        // Nothing waits after a flush; a discarded tail is never sent.
        batched.Add(2, 1, 42);
        batched.Discard();
        batched.Flush();
    }
    tr.commitRetaining();
    const QMap<qint64, QString> expected = Stored(tr, 1);
    ASSERT_EQ(expected.size(), kCells);
    EXPECT_EQ(expected.value(1), "0.01");
    EXPECT_EQ(expected.value(3), "-2.68");
    EXPECT_EQ(Stored(tr, 2), expected);
}

TEST(CellDataWriter, BatchesStoreWhatSingleInsertsStoreOnTheServer)
{
    const QString server = qEnvironmentVariable("NOLT_FB_SERVER");
    const QString base = qEnvironmentVariable("NOLT_FB_SERVER_DIR");
    if (server.isEmpty() || base.isEmpty())
        GTEST_SKIP() << "NOLT_FB_SERVER and NOLT_FB_SERVER_DIR are not set: no Firebird server "
                        "(scripts/test.sh starts one with scripts/fbserver.sh)";
    QTemporaryDir dir(base + QStringLiteral("/intake-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));   // the server writes here
    db::ConnectionParams params;
    params.database = server + QLatin1Char(':') + dir.filePath(QStringLiteral("intake.fdb"));
    params.user = QStringLiteral("SYSDBA");
    params.password = qEnvironmentVariable("NOLT_FB_PASSWORD");
    db::Connection connection;
    CreateDatabase(connection, params);
    ASSERT_TRUE(connection.isRemote());
    ExpectBatchedSameAsPerRow(connection);
    {
        // The writer batches unless told otherwise.
        db::Transaction tr(connection);
        TCellDataWriter writer(tr);
        writer.Add(1, 1, 5);   // waits for its batch
        EXPECT_EQ(Stored(tr, 1).size(), kCells);
        writer.Flush();
    }
    connection.close();
}

TEST(CellDataWriter, BatchesStoreWhatSingleInsertsStoreEmbedded)
{
    TestDatabase db;
    ExpectBatchedSameAsPerRow(db.connection());
}

} // namespace
