// Backup and restore through the service manager on real databases: the
// embedded engine's service manager for a Local entry, the test server for a
// Remote one; the service's log lines reach the feedback as they arrive.
#include "appcore/runfeedback.h"
#include "connection/databaselist.h"
#include "connection/databaseservices.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>

using namespace nolt;

namespace {

// The engine converts file names through the process locale, which it reads
// once; a Qt application takes the user's, a test program is left at "C".
const bool kUtf8Locale = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;

// Keeps the log lines; every question is a test error.
class LogFeedback : public TRunFeedback {
public:
    // Each InfoLine is appended in arrival order; the tests join the lines with newlines to search
    // the service's output.
    QStringList lines;
    // Counts ProcessEvents calls; the verbose backup test expects at least one call during a run.
    int repaints = 0;
    // Every question, warning, error or information message fails the test; Confirm also answers
    // false, so a run that asked would be told no.
    bool Confirm(const QString& q) override { ADD_FAILURE() << q.toStdString(); return false; }
    void Warning(const QString& t) override { ADD_FAILURE() << t.toStdString(); }
    void Error(const QString& t) override { ADD_FAILURE() << t.toStdString(); }
    void Information(const QString& t) override { ADD_FAILURE() << t.toStdString(); }
    void InfoLine(const QString& line) override { lines << line; }
    void ProcessEvents() override { ++repaints; }
};

// User SYSDBA with an empty password, used for every run on a local path; those runs are expected
// to succeed with it.
const TServiceLogin kSysdba{QStringLiteral("SYSDBA"), QString()};

// Inserts one period in its own transaction and commits it, so the row is on disk before the
// caller closes the database and backs it up.
void AddPeriod(db::Connection& connection, qint64 id, const QString& name)
{
    db::Transaction tr(connection);
    db::Query q(tr, QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (:id, :name)"));
    q.setParam(QStringLiteral("id"), id);
    q.setParam(QStringLiteral("name"), name);
    q.execute();
    tr.commit();
}

// Opens a fresh connection by file path, so it reads what a restore left on disk; ordering by
// PERIOD_ID keeps list comparisons stable, and a table without rows gives an empty list.
QStringList PeriodNames(const QString& path)
{
    db::ConnectionParams params;
    params.database = path;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    db::Query q(tr, QStringLiteral("select PERIOD_NAME from PERIODS order by PERIOD_ID"));
    q.execute();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

// A Local entry targets the plain service_mgr with the database name as given, even though a
// server is stored on it.
TEST(DatabaseServices, ServiceTargetFollowsTheEntryAndTheConnectionString)
{
    TDatabaseList list;
    TDatabaseItem* entry = list.AddItem();
    entry->SetDatabaseName(QStringLiteral("/data/a.fdb"));
    entry->SetConnectionType(TConnectionType::Local);
    entry->SetServer(QStringLiteral("srv")); // a Local entry ignores its server
    EXPECT_EQ(ServiceTarget(*entry).serviceName, QStringLiteral("service_mgr"));
    EXPECT_EQ(ServiceTarget(*entry).database, QStringLiteral("/data/a.fdb"));

    entry->SetConnectionType(TConnectionType::Remote);
    // Each protocol puts the server into the service name its own way: srv:service_mgr for TCP,
    // \\srv\service_mgr for NetBEU, srv@service_mgr for SPX; the database part stays the bare path
    // in every case.
    const struct {
        TProtocolType protocol;
        const char* service;
    } protocols[] = {{TProtocolType::TCP, "srv:service_mgr"},
                     {TProtocolType::NetBEU, "\\\\srv\\service_mgr"},
                     {TProtocolType::SPX, "srv@service_mgr"}};
    for (const auto& c : protocols) {
        entry->SetProtocol(c.protocol);
        EXPECT_EQ(ServiceTarget(*entry).serviceName, QString::fromLatin1(c.service));
        EXPECT_EQ(ServiceTarget(*entry).database, QStringLiteral("/data/a.fdb"));
    }

    // In these cases the host is what precedes the first colon, port suffix included as in
    // host/3051, and it goes in front of service_mgr; the rest is the database, so the drive colon
    // of host:C:\db\b.fdb stays in the path, and a string with no host gives the local service.
    const struct {
        const char* connection;
        const char* service;
        const char* database;
    } strings[] = {{"/data/b.fdb", "service_mgr", "/data/b.fdb"},
                   {"host:/data/b.fdb", "host:service_mgr", "/data/b.fdb"},
                   {"host/3051:/data/b.fdb", "host/3051:service_mgr", "/data/b.fdb"},
                   {"host:C:\\db\\b.fdb", "host:service_mgr", "C:\\db\\b.fdb"}};
    for (const auto& c : strings) {
        const TServiceTarget target = ServiceTarget(QString::fromLatin1(c.connection));
        EXPECT_EQ(target.serviceName, QString::fromLatin1(c.service)) << c.connection;
        EXPECT_EQ(target.database, QString::fromLatin1(c.database)) << c.connection;
    }
}

TEST(DatabaseServices, BackupThenRestoreRoundTripsTheData)
{
    // Stops the test when the C.UTF-8 locale could not be set, since the backup file name below is
    // Cyrillic.
    ASSERT_TRUE(kUtf8Locale);
    TestDatabase database;
    AddPeriod(database.connection(), 1, QStringLiteral("Януари 2026"));
    AddPeriod(database.connection(), 2, QStringLiteral("Февруари 2026"));
    database.close();
    const QString backup = QDir(database.folder()).filePath(QStringLiteral("архив.fbk"));

    LogFeedback log;
    // The bool before the feedback asks for the service log: true here fills log.lines, while the
    // restore below passes false and quiet stays empty.
    RunBackup(ServiceTarget(database.path()), kSysdba, backup, {}, true, log);
    ASSERT_TRUE(QFile::exists(backup));
    // Finding the table name PERIODS in the joined lines shows the service's output was forwarded;
    // the whole log is printed on failure.
    EXPECT_TRUE(log.lines.join('\n').contains(QStringLiteral("PERIODS"))) << log.lines.join('\n').toStdString();
    EXPECT_GT(log.repaints, 0);

    // Replace: the period deleted after the backup comes back.
    database.reopen();
    {
        db::Transaction tr(database.connection());
        // Removing period 2 after the backup lets the replace restore prove it rewrote the file:
        // both names are expected back.
        db::Query(tr).execute(QStringLiteral("delete from PERIODS where PERIOD_ID = 2"));
        tr.commit();
    }
    // Closed again before the restore; a replace over a database held open is refused, as
    // RestoreOntoADatabaseInUseGivesTheServersError shows.
    database.close();
    LogFeedback quiet;
    // Default options restore over the existing database at the path; the create-new runs below
    // turn replace off explicitly.
    RunRestore(ServiceTarget(database.path()), kSysdba, backup, {}, false, quiet);
    EXPECT_TRUE(quiet.lines.isEmpty()) << "no log asked for";
    EXPECT_EQ(PeriodNames(database.path()),
              QStringList({QStringLiteral("Януари 2026"), QStringLiteral("Февруари 2026")}));

    // Create new: a second database from the same backup.
    const QString copy = QDir(database.folder()).filePath(QStringLiteral("copy.fdb"));
    db::RestoreOptions create;
    create.replace = false;
    // Same backup, replace off, a path that does not exist yet: the restore creates copy.fdb, and
    // its rows are compared with the original's rather than a literal list.
    RunRestore(ServiceTarget(copy), kSysdba, backup, create, true, log);
    EXPECT_EQ(PeriodNames(copy), PeriodNames(database.path()));

    // Create new onto an existing file is refused and leaves it as it was.
    try {
        // copy.fdb now exists, so this create-new must throw a DbError carrying a server code and
        // text; FAIL is reached only when nothing is thrown.
        RunRestore(ServiceTarget(copy), kSysdba, backup, create, false, quiet);
        FAIL() << "restore created a database over an existing file";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode()) << e.text().toStdString();
        EXPECT_FALSE(e.text().isEmpty());
    }
    // The refused restore left both rows of the copy in place.
    EXPECT_EQ(PeriodNames(copy).size(), 2);
}

TEST(DatabaseServices, OptionsReachTheService)
{
    TestDatabase database;
    AddPeriod(database.connection(), 1, QStringLiteral("Март"));
    database.close();
    const QString backup = QDir(database.folder()).filePath(QStringLiteral("meta.fbk"));
    // A metadata-only backup is expected to carry the table but not its row; noGarbageCollection
    // is set too, but only the metadata effect is checked.
    db::BackupOptions metadataOnly;
    metadataOnly.metadataOnly = true;
    metadataOnly.noGarbageCollection = true;
    LogFeedback log;
    RunBackup(ServiceTarget(database.path()), kSysdba, backup, metadataOnly, false, log);

    const QString restored = QDir(database.folder()).filePath(QStringLiteral("meta.fdb"));
    db::RestoreOptions create;
    create.replace = false;
    // These restore flags are checked only for being accepted: the run must not throw.
    create.deactivateIndexes = true;
    create.noValidityCheck = true;
    create.oneRelationAtATime = true;
    create.noShadow = true;
    RunRestore(ServiceTarget(restored), kSysdba, backup, create, false, log);
    // The tables are there, their rows are not.
    EXPECT_TRUE(PeriodNames(restored).isEmpty());
}

TEST(DatabaseServices, RestoreOntoADatabaseInUseGivesTheServersError)
{
    TestDatabase database;
    AddPeriod(database.connection(), 1, QStringLiteral("Април"));
    database.close();
    const QString backup = QDir(database.folder()).filePath(QStringLiteral("use.fbk"));
    LogFeedback log;
    RunBackup(ServiceTarget(database.path()), kSysdba, backup, {}, false, log);

    database.reopen(); // the connection holds the database
    try {
        // Default options mean replace, which is refused while the database is attached; the error
        // text is expected to contain "in use".
        RunRestore(ServiceTarget(database.path()), kSysdba, backup, {}, true, log);
        FAIL() << "restore replaced a database in use";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode()) << e.text().toStdString();
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_TRUE(e.text().contains(QStringLiteral("in use"))) << e.text().toStdString();
    }
    // The database in use is untouched and still works.
    db::Transaction tr(database.connection());
    // The row still counts through the very connection that blocked the restore.
    EXPECT_EQ(db::Scalar::integer(tr, QStringLiteral("select count(*) from PERIODS")), 1);
}

TEST(DatabaseServices, FailuresCarryTheServersText)
{
    TestDatabase database;
    database.close();
    LogFeedback log;
    // A folder that does not exist cannot take the backup file.
    try {
        // The failure must surface as a DbError with a server code, not as a silent return.
        RunBackup(ServiceTarget(database.path()), kSysdba,
                  QDir(database.folder()).filePath(QStringLiteral("no/such/dir/x.fbk")), {}, false, log);
        FAIL() << "backup into a missing folder succeeded";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode()) << e.text().toStdString();
    }
    // A backup file that does not exist cannot be restored.
    try {
        RunRestore(ServiceTarget(QDir(database.folder()).filePath(QStringLiteral("new.fdb"))), kSysdba,
                   QDir(database.folder()).filePath(QStringLiteral("missing.fbk")), {}, false, log);
        FAIL() << "restore of a missing file succeeded";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode()) << e.text().toStdString();
    }
    // An empty backup file name does nothing at all.
    RunBackup(ServiceTarget(database.path()), kSysdba, QString(), {}, true, log);
    RunRestore(ServiceTarget(database.path()), kSysdba, QString(), {}, true, log);
    // Neither empty-name run reached the service: nothing was thrown and no log lines came, even
    // though both asked for the log.
    EXPECT_TRUE(log.lines.isEmpty());
}

// Through the test server (scripts/fbserver.sh): the refused login comes back
// with its code, and a backup and restore run in the server.
TEST(DatabaseServices, RemoteEntryThroughTheServer)
{
    // The password may be empty; only the server and the shared folder are required for the test
    // to run.
    const QString server = qEnvironmentVariable("NOLT_FB_SERVER");
    const QString password = qEnvironmentVariable("NOLT_FB_PASSWORD");
    const QString base = qEnvironmentVariable("NOLT_FB_SERVER_DIR");
    if (server.isEmpty() || base.isEmpty())
        GTEST_SKIP() << "no Firebird server (NOLT_FB_SERVER, NOLT_FB_SERVER_DIR)";
    // The same path string is used locally and sent to the server, so NOLT_FB_SERVER_DIR must name
    // a folder reachable under that path by both this process and the server.
    QTemporaryDir dir(base + QStringLiteral("/services-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // As QFileDevice permission flags, 0x7777 sets read, write and execute for owner, user, group
    // and others, so a server running under another account can create files in the folder.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    const QString path = dir.filePath(QStringLiteral("remote.fdb"));
    {
        db::ConnectionParams params;
        // server:path is the TCP form of a connection string, the same shape ServiceTarget splits
        // in the first test.
        params.database = server + QLatin1Char(':') + path;
        params.password = password;
        db::Connection connection;
        connection.create(params);
        db::Transaction tr(connection);
        db::Query(tr).execute(QStringLiteral("create table T (N integer)"));
        tr.commit();
        db::Transaction fill(connection);
        db::Query(fill).execute(QStringLiteral("insert into T values (42)"));
        fill.commit();
    }

    TDatabaseList list;
    TDatabaseItem* entry = list.AddItem();
    entry->SetConnectionType(TConnectionType::Remote);
    entry->SetServer(server);
    entry->SetDatabaseName(path);

    LogFeedback log;
    const QString backup = dir.filePath(QStringLiteral("remote.fbk"));
    try {
        // A wrong password must come back with the LoginRefused code specifically, not just any
        // error.
        RunBackup(ServiceTarget(*entry), {QStringLiteral("SYSDBA"), QStringLiteral("wrong")}, backup, {}, false, log);
        FAIL() << "wrong password accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), db::DbError::LoginRefused) << e.text().toStdString();
    }
    RunBackup(ServiceTarget(*entry), {QStringLiteral("SYSDBA"), password}, backup, {}, true, log);
    EXPECT_FALSE(log.lines.isEmpty());

    // Renaming the database retargets the same Remote entry, so the create-new restore writes
    // restored.fdb into the server-side folder.
    entry->SetDatabaseName(dir.filePath(QStringLiteral("restored.fdb")));
    db::RestoreOptions create;
    create.replace = false;
    RunRestore(ServiceTarget(*entry), {QStringLiteral("SYSDBA"), password}, backup, create, false, log);
    db::ConnectionParams params;
    // The entry's own connection string reaches the restored file through the server; reading 42
    // shows the row survived both runs.
    params.database = entry->ConnectionString();
    params.password = password;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    EXPECT_EQ(db::Scalar::integer(tr, QStringLiteral("select N from T")), 42);
}
