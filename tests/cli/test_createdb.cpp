// nolt2005-cli create-db and the tool's handling of bad command lines.
#include "support/clirun.h"
#include "db/connection.h"
#include "db/scalar.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

using test::CliRun;

// Runs the command-line tool through the shared runner and returns its exit code and captured
// output.
CliRun runCli(const QStringList &args)
{
    return test::RunCli(args);
}

} // namespace

TEST(CliCreateDb, CreatesAnOpenableDatabase)
{
    // The client library converts file names through the process locale,
    // which a test program (unlike a Qt application) leaves at "C".
    std::setlocale(LC_ALL, "C.UTF-8");
    QTemporaryDir dir;
    // A Cyrillic file name, so the test fails if the locale set above is not in effect when the
    // name is converted.
    const QString path = QDir(dir.path()).filePath("отчети.fdb");
    // User and password are given explicitly; on success stdout must name the created file.
    const CliRun run = runCli({"create-db", "--db", path, "--user", "SYSDBA", "--password", "x"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(path)) << run.out.toStdString();

    // Only the path is set, showing the new file opens as a database with default connection
    // parameters.
    db::ConnectionParams params;
    params.database = path;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    // The exact EX row count checks that the new database was filled, not only created.
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from EX"), 702);
}

// A file with known bytes stands at the target path; the tool must exit 1 and leave those bytes as
// written.
TEST(CliCreateDb, ExistingFileIsAnErrorAndStaysUntouched)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("data.fdb");
    {
        // The QFile is scoped so its bytes are written and the file closed before the tool runs.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    const CliRun run = runCli({"create-db", "--db", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Файлът вече съществува")) << run.err.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
}

TEST(CliCreateDb, BadCommandLinesAreRefusedWithUsage)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("x.fdb");
    // Every case is a command-line error that must exit 2 with the quoted fragment in stderr; a
    // misspelt option is reported as an unexpected argument.
    const struct
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"create-db"}, "--db is required"},
        {{"create-db", "--db"}, "--db needs a value"},
        {{"create-db", "--db", path, "--pasword", "x"}, "unexpected argument --pasword"},
        {{"create-db", "--db", path, "extra"}, "unexpected argument extra"},
        {{"no-such-command"}, "unknown command"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // None of the refused command lines may create the file, even those that name it with --db.
    EXPECT_FALSE(QFile::exists(path));

    // --help alone exits 0 and prints the general usage, which lists create-db, to stdout.
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("create-db --db FILE"));

    // Every command answers "--help" with its own usage, without asking for
    // its required options first.
    for (const char *command : {"create-db", "import", "intake", "consolidate", "status"}) {
        SCOPED_TRACE(command);
        // Each command's --help must exit 0, start stdout with its own usage line and leave stderr
        // empty.
        const CliRun usage = runCli({command, "--help"});
        EXPECT_EQ(usage.exitCode, 0) << usage.err.toStdString();
        EXPECT_TRUE(usage.out.startsWith(QStringLiteral("usage: nolt2005-cli %1").arg(command))) << usage.out.toStdString();
        EXPECT_TRUE(usage.err.isEmpty());
    }
}
