// nolt2005-cli backup and restore: a real database backed up and restored by
// the tool as a separate process, and the errors of the service on stderr.
#include "support/clirun.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

using test::CliRun;

// Runs the command-line tool with the given arguments through the shared runner; the exit code,
// stdout and stderr it returns are what every assertion below inspects.
CliRun runCli(const QStringList &args)
{
    return test::RunCli(args);
}

// Opens its own connection to the file at path and counts PERIODS rows in one transaction, so a
// backup or restore result is checked apart from the tool's process.
qint64 periodCount(const QString &path)
{
    db::ConnectionParams params;
    params.database = path;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    return db::Scalar::integer(tr, "select count(*) from PERIODS");
}

} // namespace

// Two rows are committed before the backup, so a restored database that counts two rows shows the
// data went through the round trip.
TEST(CliBackup, BackupAndRestoreRoundTrip)
{
    TestDatabase database;
    {
        db::Transaction tr(database.connection());
        db::Query(tr).execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, 'Май')");
        db::Query(tr).execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (2, 'Юни')");
        tr.commit();
    }
    // The test's own connection is released first, so the tool works on a database this process
    // does not hold open.
    database.close();
    const QString backup = QDir(database.folder()).filePath("nightly.fbk");
    // With --log the tool prints its log, which mentions the PERIODS table, and stdout must also
    // name the backup file.
    const CliRun saved = runCli({"backup", "--db", database.path(), "--file", backup, "--log"});
    // ASSERT stops the test at a failed backup, and the tool's stderr becomes the failure message.
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains("PERIODS")) << "the log is printed";
    EXPECT_TRUE(saved.out.contains(backup));
    ASSERT_TRUE(QFile::exists(backup));

    // Without --replace a new database is made, and an existing one refused.
    const QString copy = QDir(database.folder()).filePath("copy.fdb");
    const CliRun created = runCli({"restore", "--file", backup, "--db", copy});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_FALSE(created.out.contains("PERIODS")) << "no log without --log";
    EXPECT_EQ(periodCount(copy), 2);
    // The same restore again targets the copy it just made, so without --replace it must exit 1
    // with a message on stderr.
    const CliRun refused = runCli({"restore", "--file", backup, "--db", copy});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.isEmpty());

    // --replace over the original after a row went.
    database.reopen();
    {
        db::Transaction tr(database.connection());
        // Emptying the table makes the later count of 2 prove that the replace brought back the
        // backed-up rows.
        db::Query(tr).execute("delete from PERIODS");
        tr.commit();
    }
    // While this process holds the database, the server refuses to replace it.
    const CliRun inUse = runCli({"restore", "--file", backup, "--db", database.path(), "--replace"});
    EXPECT_EQ(inUse.exitCode, 1);
    EXPECT_FALSE(inUse.err.isEmpty());
    // Releasing the connection here is what lets the second --replace attempt succeed.
    database.close();
    const CliRun replaced = runCli({"restore", "--file", backup, "--db", database.path(), "--replace"});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(periodCount(database.path()), 2);
}

TEST(CliBackup, ErrorsAndUsage)
{
    TestDatabase database;
    database.close();
    // The folder no/dir is never made, so the backup cannot write its file and the tool exits 1 as
    // a failed operation.
    const CliRun missingFolder = runCli(
        {"backup", "--db", database.path(), "--file", QDir(database.folder()).filePath("no/dir/x.fbk")});
    EXPECT_EQ(missingFolder.exitCode, 1);
    EXPECT_FALSE(missingFolder.err.isEmpty());

    // Each case pairs an argument list with a fragment that must appear in stderr; the last one
    // gives --replace a value and only expects the word replace in the message.
    const struct
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"backup", "--db", database.path()}, "--file is required"},
        {{"restore", "--file", "x.fbk"}, "--db is required"},
        {{"restore", "--file", "x.fbk", "--db", "y.fdb", "--replace=yes"}, "replace"},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE adds the joined arguments to any failure inside the loop, naming the case
        // that failed.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        // Exit code 2 marks a refused command line, apart from the exit 1 of an operation that
        // failed.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}
