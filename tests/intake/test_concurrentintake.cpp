// Several users at once on the Firebird server: connections creating the
// same typed period together share one row, and two nolt2005-cli intakes of
// disjoint divisions started together into one new period store every file
// under that one period, with the sums a sequential intake stores.
#include "db/connection.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "intake/intakelookups.h"
#include "schema/createdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace nolt;

namespace {

// The server the tests start (scripts/fbserver.sh), or none.
struct Server {
    QString host = qEnvironmentVariable("NOLT_FB_SERVER");
    QString dir = qEnvironmentVariable("NOLT_FB_SERVER_DIR");
    bool available() const { return !host.isEmpty() && !dir.isEmpty(); }
    db::ConnectionParams params(const QString& path) const
    {
        db::ConnectionParams p;
        p.database = host + QLatin1Char(':') + path;
        p.user = QStringLiteral("SYSDBA");
        p.password = qEnvironmentVariable("NOLT_FB_PASSWORD");
        return p;
    }
};

#define REQUIRE_SERVER(server)                                                                  \
    if (!(server).available())                                                                  \
    GTEST_SKIP() << "NOLT_FB_SERVER and NOLT_FB_SERVER_DIR are not set: no Firebird server "    \
                    "(scripts/test.sh starts one with scripts/fbserver.sh)"

// A folder the server may write into.
std::unique_ptr<QTemporaryDir> serverFolder(const Server& server)
{
    auto dir = std::make_unique<QTemporaryDir>(server.dir + QStringLiteral("/concurrent-XXXXXX"));
    QFile::setPermissions(dir->path(), QFileDevice::Permissions(0x7777));
    return dir;
}

qint64 count(db::Connection& connection, const QString& sql, const QVariantMap& params = {})
{
    db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    return db::Scalar::integer(tr, sql, params);
}

TEST(ConcurrentIntake, FourConnectionsTypingTheSamePeriodGetOneRow)
{
    const Server server;
    REQUIRE_SERVER(server);
    const auto dir = serverFolder(server);
    const db::ConnectionParams params = server.params(dir->filePath(QStringLiteral("periods.fdb")));
    db::Connection connection;
    CreateDatabase(connection, params);

    constexpr int kUsers = 4;
    for (const QString& name : {QStringLiteral("2026-Q4"), QStringLiteral("2027-Q1"), QStringLiteral("2027-Q2")}) {
        SCOPED_TRACE(name.toStdString());
        std::atomic<int> ready{0};
        std::vector<qint64> ids(kUsers, 0);
        std::vector<std::string> errors(kUsers);
        std::vector<std::thread> users;
        for (int u = 0; u < kUsers; ++u) {
            users.emplace_back([&, u] {
                try {
                    db::Connection own;
                    own.open(params);
                    // As the intake window and the command-line intake: read
                    // committed, no wait; the period goes with the first commit.
                    db::Transaction tr(own, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
                    tr.start();
                    ++ready;
                    while (ready < kUsers)
                        std::this_thread::yield();
                    ids[u] = AddTypedPeriod(tr, name);
                    QThread::msleep(200);   // the first file is read before the commit
                    tr.commit();
                } catch (const std::exception& e) {
                    errors[u] = e.what();
                }
            });
        }
        for (std::thread& t : users)
            t.join();
        for (int u = 0; u < kUsers; ++u) {
            EXPECT_EQ(errors[u], "") << "user " << u;
            EXPECT_EQ(ids[u], ids[0]) << "user " << u;
        }
        EXPECT_EQ(count(connection, QStringLiteral("select count(*) from PERIODS where PERIOD_NAME = :name"),
                        {{QStringLiteral("name"), name}}),
                  1);
    }
}

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    std::string text() const { return (out + err).toStdString(); }
};

QProcess* startCli(const QStringList& args, QObject* parent = nullptr)
{
    auto* p = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(NOLT_CLI_PATH), args);
    return p;
}

CliRun finish(QProcess* p)
{
    if (!p->waitForFinished(600000))
        p->kill();
    p->waitForFinished();
    CliRun run{p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
               QString::fromUtf8(p->readAllStandardOutput()), QString::fromUtf8(p->readAllStandardError())};
    delete p;
    return run;
}

CliRun runCli(const QStringList& args)
{
    return finish(startCli(args));
}

// Copies the intake folder's workbooks and archives into `parts` folders,
// dealing them out in turn, so each folder holds other divisions.
QStringList dealWorkbooks(const QString& from, const QString& to, int parts)
{
    QStringList folders;
    for (int i = 0; i < parts; ++i) {
        folders << QDir(to).filePath(QStringLiteral("part%1").arg(i));
        QDir().mkpath(folders.last());
    }
    const QStringList files = QDir(from).entryList({"*.xls", "*.xlsx", "*.ods", "*.zip"}, QDir::Files, QDir::Name);
    for (int i = 0; i < files.size(); ++i)
        QFile::copy(QDir(from).filePath(files[i]), QDir(folders[i % parts]).filePath(files[i]));
    return folders;
}

// Per data cell, the sum of the period's stored values ("cell=sum").
QStringList sumsOf(db::Connection& connection, const QString& period)
{
    db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    db::Query q(tr);
    q.execute(QStringLiteral("select c.DATACELL_ID, sum(c.CELL_VALUE) from CELL_DATA c "
                             "join FILES f on f.FILE_ID = c.FILE_ID join PERIODS p on p.PERIOD_ID = f.PERIOD_ID "
                             "where p.PERIOD_NAME = :name group by c.DATACELL_ID order by 1"),
              {{QStringLiteral("name"), period}});
    QStringList sums;
    while (q.next())
        sums << q.value(0).toString() + QLatin1Char('=') + QString::number(q.value(1).toDouble(), 'f', 4);
    return sums;
}

TEST(ConcurrentIntake, TwoIntakesOfDisjointDivisionsIntoOneNewPeriodStoreUnderOnePeriod)
{
    const Server server;
    REQUIRE_SERVER(server);
    QTemporaryDir work;
    const QString demo = QDir(work.path()).filePath(QStringLiteral("demo"));
    CliRun run = runCli({QStringLiteral("demo"), demo});
    ASSERT_EQ(run.exitCode, 0) << run.text();

    // The demo's database, with its divisions, moved to the server.
    const auto dir = serverFolder(server);
    const QString path = dir->filePath(QStringLiteral("intake.fdb"));
    ASSERT_TRUE(QFile::copy(QDir(demo).filePath(QStringLiteral("demo.fdb")), path));
    QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
    const db::ConnectionParams params = server.params(path);
    const QStringList login = {QStringLiteral("--db"), params.database, QStringLiteral("--password"), params.password};
    run = runCli(QStringList{QStringLiteral("import")} + login
                 + QStringList{QStringLiteral("--xml"), QDir(demo).filePath(QStringLiteral("report.xml"))});
    ASSERT_EQ(run.exitCode, 0) << run.text();
    db::Connection connection;
    connection.open(params);
    const QString report = [&] {
        db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
        return db::Scalar::value(tr, QStringLiteral("select first 1 REPORT_NAME from REPORT")).toString();
    }();

    const QString intake = QDir(demo).filePath(QStringLiteral("intake"));
    const QStringList together = dealWorkbooks(intake, QDir(work.path()).filePath(QStringLiteral("together")), 2);
    const QStringList alone = dealWorkbooks(intake, QDir(work.path()).filePath(QStringLiteral("alone")), 1);
    const auto intakeArgs = [&](const QString& folder, const QString& period) {
        return QStringList{QStringLiteral("intake")} + login
               + QStringList{QStringLiteral("--report"), report, QStringLiteral("--period"), period,
                             QStringLiteral("--dir"), folder};
    };

    std::vector<QProcess*> runs;
    for (const QString& folder : together)
        runs.push_back(startCli(intakeArgs(folder, QStringLiteral("2026-Q4"))));
    for (QProcess* p : runs) {
        run = finish(p);
        EXPECT_EQ(run.exitCode, 0) << run.text();
    }
    run = runCli(intakeArgs(alone.first(), QStringLiteral("2026-SEQ")));
    ASSERT_EQ(run.exitCode, 0) << run.text();

    const QVariantMap q4{{QStringLiteral("name"), QStringLiteral("2026-Q4")}};
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from PERIODS where PERIOD_NAME = :name"), q4), 1);
    const qint64 files = count(connection,
                               QStringLiteral("select count(*) from FILES f join PERIODS p on p.PERIOD_ID = f.PERIOD_ID "
                                              "where p.PERIOD_NAME = :name"),
                               q4);
    EXPECT_EQ(files, count(connection, QStringLiteral("select count(*) from FILES f join PERIODS p on "
                                                      "p.PERIOD_ID = f.PERIOD_ID where p.PERIOD_NAME = '2026-SEQ'")));
    EXPECT_GT(files, 20);
    const QStringList sums = sumsOf(connection, QStringLiteral("2026-Q4"));
    EXPECT_FALSE(sums.isEmpty());
    EXPECT_EQ(sums, sumsOf(connection, QStringLiteral("2026-SEQ")));
    connection.close();
}

} // namespace
