// Backup and restore of a configured database through the server's service
// manager: which service manager serves an entry, and the runs themselves,
// whose log lines reach the run's feedback as the service writes them.
#pragma once

#include "db/servicemanager.h"

#include <QString>

namespace nolt {

class TDatabaseItem;
class TRunFeedback;

// Where a service runs and the database path as that server sees it.
struct TServiceTarget {
    QString serviceName; // "service_mgr", "host:service_mgr", "\\host\service_mgr", ...
    QString database;
};

// For an entry: a local connection for a Local entry, otherwise the entry's
// server by its protocol (TCP, named pipe, SPX).
TServiceTarget ServiceTarget(TDatabaseItem& entry);
// For a connection string as the command line takes it: "host:path" or
// "host/port:path" through that server, a plain path through the embedded engine.
TServiceTarget ServiceTarget(const QString& connectionString);

struct TServiceLogin {
    QString user;
    QString password;
};

// Backs the target's database up into backupFile (a path on the server) and
// waits for the end, repainting through feedback. With showLog every line of
// the service's log goes to feedback.InfoLine as it arrives. An empty
// backupFile does nothing. Throws db::DbError with the server's text.
void RunBackup(const TServiceTarget& target, const TServiceLogin& login, const QString& backupFile,
               const db::BackupOptions& options, bool showLog, TRunFeedback& feedback);

// Restores backupFile into the target's database, replacing it or creating a
// new one by the options; otherwise as RunBackup.
void RunRestore(const TServiceTarget& target, const TServiceLogin& login, const QString& backupFile,
                const db::RestoreOptions& options, bool showLog, TRunFeedback& feedback);

} // namespace nolt
