// nolt2005-cli upgrade-db: an old database upgraded step by step, a current
// one touched only by the steps that always run, a refused user's error.
#include "db/connection.h"
#include "db/transaction.h"
#include "schema/olddatabase.h"
#include "support/testdatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Unlike the shared runner's result, stdout here is split into its non-empty lines so whole
// outputs compare as lists; exitCode starts at -1.
struct CliRun
{
    int exitCode = -1;
    QStringList out;
    QString err;
};

// Starts the tool's upgrade-db directly as the given user and waits up to 120000 ms; a process
// that does not end normally reports exit code -1.
CliRun upgradeDb(const QString &path, const QString &user = "SYSDBA")
{
    QProcess p;
    p.start(NOLT_CLI_PATH, {"upgrade-db", "--db", path, "--user", user});
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}

// Reads the catalogue in a snapshot transaction set to roll back, so taking the snapshot leaves
// the database as it was.
QStringList snapshotOf(const db::ConnectionParams &params)
{
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    return catalogueSnapshot(tr);
}

// The whole stdout of an upgrade with nothing left to do: the steps listed here run every time,
// followed by the closing line.
const QStringList kAlwaysRunLines = {
    "Стъпка 1: DOM_XLS_NAME VARCHAR(50)", "Стъпка 2: DIVISIONS_BI0", "Стъпка 3: PROC_ADD_PERIOD",
    "Стъпка 5: PROC_SHEET", "Стъпка 7: PROC_VID", "Стъпка 26: COMMIT", "Стъпка 27: PROC_REPORT",
    "Базата данни е актуална.",
};

} // namespace

// The first run prints 31 lines, including steps only an old database needs; a second run over the
// now upgraded file must print just the always-run lines.
TEST(CliUpgradeDb, OldDatabaseIsUpgradedThenCurrent)
{
    OldDatabase old;
    old.close();
    const CliRun first = upgradeDb(old.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.size(), 31);
    EXPECT_TRUE(first.out.contains("Стъпка 29: UQ_PERIODS_NAME"));
    EXPECT_TRUE(first.out.contains("Стъпка 4: SHEETS.DIN_KEY (DOM_SHIF)"));
    EXPECT_TRUE(first.out.contains("Стъпка 25: CUBE_SPR_DATA"));

    const CliRun second = upgradeDb(old.path());
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out, kAlwaysRunLines);
}

// Catalogue snapshots taken before and after show the always-run steps leave a current database's
// metadata unchanged.
TEST(CliUpgradeDb, CurrentDatabaseRunsOnlyTheAlwaysRunStepsAndChangesNothing)
{
    TestDatabase database;
    database.close();
    const QStringList before = snapshotOf(database.params());
    const CliRun run = upgradeDb(database.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, kAlwaysRunLines);
    EXPECT_EQ(snapshotOf(database.params()), before);
}

// As CLERK the first step fails for lack of rights: exit 1, nothing on stdout, and stderr carries
// the server's message after the command name.
TEST(CliUpgradeDb, UserWithoutMetadataRightsExitsWithTheDatabaseError)
{
    TestDatabase database;
    database.close();
    const CliRun run = upgradeDb(database.path(), "CLERK");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.err.contains("upgrade-db: unsuccessful metadata update")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no permission for ALTER access to DOMAIN DOM_XLS_NAME"));
}
