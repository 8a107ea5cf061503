#pragma once
// ServiceManager: one attachment to a Firebird service manager, through which
// the server (or the embedded engine, for "service_mgr" without a host) runs
// a backup or a restore of a database. The service works in the server; this
// object starts it and reads its output line by line until it ends. Errors
// of the service (a file that cannot be written, a database in use) arrive
// while reading that output, as DbError with the server's text.
#include <QString>

#include <functional>

namespace Firebird {
class IService;
}

namespace nolt::db {

struct BackupOptions {
    bool nonTransportable = false;
    bool metadataOnly = false;
    bool noGarbageCollection = false;
    bool ignoreLimbo = false;
    bool ignoreChecksums = false;
    bool convertExtTables = false;
};

struct RestoreOptions {
    // Replace an existing database; otherwise create a new one, which fails
    // when the file exists.
    bool replace = true;
    bool oneRelationAtATime = false;
    bool noShadow = false;
    bool deactivateIndexes = false;
    bool noValidityCheck = false;
};

class ServiceManager {
public:
    ServiceManager();
    ~ServiceManager();
    ServiceManager(const ServiceManager &) = delete;
    ServiceManager &operator=(const ServiceManager &) = delete;

    // serviceName: "service_mgr" for the embedded engine, "host:service_mgr"
    // (TCP), "\\host\service_mgr" (named pipe). Throws DbError.
    void attach(const QString &serviceName, const QString &user, const QString &password);
    // Detaches; a service still running goes on in the server.
    void detach();
    bool isAttached() const { return m_service != nullptr; }

    // Start the service. database is the path as the server sees it.
    void startBackup(const QString &database, const QString &backupFile, const BackupOptions &options);
    void startRestore(const QString &backupFile, const QString &database, const RestoreOptions &options);

    // Reads the running service's output until it has finished: every line of
    // its log goes to onLine (may be empty), idle is called between reads so
    // a window can repaint. Throws DbError when the service fails.
    void waitForEnd(const std::function<void(const QString &line)> &onLine,
                    const std::function<void()> &idle = {});

private:
    Firebird::IService *handle() const;
    void readOutput(const std::function<void(const QString &line)> &onLine,
                    const std::function<void()> &idle);
    void settle();

    Firebird::IService *m_service = nullptr;
    bool m_local = false; // the embedded engine's service manager
    QString m_user;
    QString m_database;
};

} // namespace nolt::db
