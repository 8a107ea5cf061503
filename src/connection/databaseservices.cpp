/*
 * Maps a database entry or a connection string to the service manager that serves it, then runs a
 * backup or restore there. Each run attaches a fresh db::ServiceManager, starts the job and blocks
 * in WaitForService until the job ends, then detaches. Meanwhile TRunFeedback receives log lines
 * and keeps processing events.
 */
#include "connection/databaseservices.h"

#include "appcore/runfeedback.h"
#include "connection/databaseitem.h"
#include "db/connection.h"

namespace nolt {

namespace {

const QString kServiceManager = QStringLiteral("service_mgr");

// The first callback gets each log line and forwards it only when showLog is set. The second lets
// the feedback process events between reads.
void WaitForService(db::ServiceManager& service, bool showLog, TRunFeedback& feedback)
{
    service.waitForEnd(
        [&](const QString& line) {
            if (showLog)
                feedback.InfoLine(line);
        },
        [&] { feedback.ProcessEvents(); });
}

} // namespace

TServiceTarget ServiceTarget(TDatabaseItem& entry)
{
    TServiceTarget target;
    target.database = entry.DatabaseName();
    if (entry.ConnectionType() == TConnectionType::Local) {
        target.serviceName = kServiceManager;
        return target;
    }
    const QString server = entry.Server();
    switch (entry.Protocol()) {
    // Built like ConnectionString, with "service_mgr" in place of the path. For example, TCP
    // server "srv" gives "srv:service_mgr", while the path stays in database.
    case TProtocolType::TCP: target.serviceName = server + QLatin1Char(':') + kServiceManager; break;
    case TProtocolType::NetBEU: target.serviceName = QStringLiteral("\\\\") + server + QLatin1Char('\\') + kServiceManager; break;
    case TProtocolType::SPX: target.serviceName = server + QLatin1Char('@') + kServiceManager; break;
    }
    return target;
}

TServiceTarget ServiceTarget(const QString& connectionString)
{
    TServiceTarget target;
    if (!db::Connection::isRemoteConnectionString(connectionString)) {
        target.serviceName = kServiceManager;
        target.database = connectionString;
        return target;
    }
    // Everything up to and including the first ':' is the server part. For example,
    // "host/3050:/data/a.fdb" gives "host/3050:service_mgr" and database "/data/a.fdb".
    const qsizetype colon = connectionString.indexOf(QLatin1Char(':'));
    target.serviceName = connectionString.left(colon + 1) + kServiceManager;
    target.database = connectionString.mid(colon + 1);
    return target;
}

void RunBackup(const TServiceTarget& target, const TServiceLogin& login, const QString& backupFile,
               const db::BackupOptions& options, bool showLog, TRunFeedback& feedback)
{
    // An empty backup file returns before attaching, so no service connection is made.
    if (backupFile.isEmpty())
        return;
    db::ServiceManager service;
    service.attach(target.serviceName, login.user, login.password);
    service.startBackup(target.database, backupFile, options);
    WaitForService(service, showLog, feedback);
    service.detach();
}

void RunRestore(const TServiceTarget& target, const TServiceLogin& login, const QString& backupFile,
                const db::RestoreOptions& options, bool showLog, TRunFeedback& feedback)
{
    if (backupFile.isEmpty())
        return;
    db::ServiceManager service;
    service.attach(target.serviceName, login.user, login.password);
    // startRestore takes the backup file first and the database second, the reverse order of
    // startBackup.
    service.startRestore(backupFile, target.database, options);
    WaitForService(service, showLog, feedback);
    service.detach();
}

} // namespace nolt
